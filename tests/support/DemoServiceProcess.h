#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// tools/corvane-demo-service in a process of its own on a free loopback
// port. Its data is kept in the build tree and shared by every service that
// the tests start, so the atlases are built once. The constructor returns once
// the service has printed its address; the destructor stops it (SIGTERM)
// and waits for it. Throws std::runtime_error when the service does not
// start.
class DemoServiceProcess
{
public:
    explicit DemoServiceProcess(const std::vector<std::string>& extraArguments = {});
    ~DemoServiceProcess();
    DemoServiceProcess(const DemoServiceProcess&) = delete;
    DemoServiceProcess& operator=(const DemoServiceProcess&) = delete;

    // "http://127.0.0.1:<port>", without a closing "/".
    const std::string& Base() const { return base; }
    std::string Url(const std::string& path) const { return base + path; }

    // Stops the service and returns its exit status (-1 when it did not exit
    // normally). Later calls return the same.
    int Stop();

private:
    pid_t child = -1;
    int exitStatus = -1;
    std::string base;
};

// The path of tools/make-demo-atlas, for installing the service's atlases.
std::string DemoAtlasMakerPath();
