#include "app/application/DdeCommandRouter.h"

namespace {

const std::u16string kUrlPrefix = u"[openUrl(\"";
const std::u16string kUrlSuffix = u"\")]";
const std::u16string kBareOpenPrefix = u"open(\"";
const std::u16string kOpenPrefix = u"[open(\"";
const std::u16string kOpenSuffix = u"\")]";

bool StartsWith(const std::u16string& text, const std::u16string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::u16string& text, const std::u16string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}

bool DdeCommandRouter::OnDDECommand(const std::u16string& command)
{
    if (!target.HasUsableMainWindow()) {
        queued.push_back(command);
        return true;
    }
    // A command too short to hold both the prefix and the suffix apart is
    // no link, whatever its ends look like.
    if (command.size() >= kUrlPrefix.size() + kUrlSuffix.size() && StartsWith(command, kUrlPrefix) &&
        EndsWith(command, kUrlSuffix)) {
        target.OpenUrl(command.substr(kUrlPrefix.size(), command.size() - kUrlPrefix.size() - kUrlSuffix.size()));
        return true;
    }
    if (StartsWith(command, kBareOpenPrefix))
        return target.ExecuteShellCommand(u"[" + command + u"]");
    return target.ExecuteShellCommand(command);
}

void DdeCommandRouter::ReplayQueuedDdeCommands()
{
    // Only what waits now: a command that finds the main window still
    // unusable goes back to the queue and waits there, instead of coming
    // round again and again.
    std::deque<std::u16string> waiting;
    waiting.swap(queued);
    for (const std::u16string& command : waiting)
        OnDDECommand(command);
}

std::u16string OpenDocumentCommand(const std::u16string& file)
{
    return kOpenPrefix + file + kOpenSuffix;
}

std::u16string OpenDocumentCommandFile(const std::u16string& command)
{
    if (command.size() < kOpenPrefix.size() + kOpenSuffix.size() || !StartsWith(command, kOpenPrefix) ||
        !EndsWith(command, kOpenSuffix))
        return std::u16string();
    return command.substr(kOpenPrefix.size(), command.size() - kOpenPrefix.size() - kOpenSuffix.size());
}
