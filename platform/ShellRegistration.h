#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The program's place in the user's desktop: the document type ("*.xpz",
// opened as `program /dde FILE`) and the link scheme `zeph` (opened as
// `program /url LINK`), each with a desktop entry, and a MIME package for the
// file name. Everything goes to the user's own folders through the xdg
// tools, never system-wide.
namespace ShellRegistration {

constexpr const char* kDocumentType = "application/x-corvane2-document";
constexpr const char* kLinkType = "x-scheme-handler/zeph";
constexpr const char* kDocumentEntry = "orvex-corvane2-document.desktop";
constexpr const char* kLinkEntry = "orvex-corvane2-url.desktop";
constexpr const char* kMimePackage = "orvex-corvane2.xml";

// The program's path as one argument of a desktop entry's Exec line: as it
// stands when it needs no quoting, else quoted and escaped; nothing for a
// path that no entry can hold.
std::optional<std::string> QuoteExecArgument(const std::filesystem::path& program);

std::string DocumentEntry(const std::string& quotedProgram);
std::string LinkEntry(const std::string& quotedProgram);
std::string MimePackage();

// Installs what is missing or differs from what is installed, and makes the
// program the default for both types where another program is. Every
// failure is ignored; false when anything failed.
bool Register(const std::filesystem::path& program);

}
