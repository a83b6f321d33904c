#pragma once

#include <string>
#include <sys/types.h>

// A private virtual X server for the life of the object, with GLX, on a
// display number the server picks itself, so that test processes running side
// by side never meet. The server dies with the process that started it, also
// when that process crashes.
class XvfbServer
{
public:
    // Throws std::runtime_error when the server cannot be started.
    XvfbServer();
    ~XvfbServer();

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& GetDisplayName() const { return displayName; }

private:
    pid_t pid = -1;
    std::string displayName;
};
