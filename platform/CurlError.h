#pragma once

#include <stdexcept>

// A transfer failed inside libcurl; the text is libcurl's own description.
class CurlError : public std::runtime_error
{
public:
    explicit CurlError(const char* text, bool noConnection = false)
        : std::runtime_error(text), noConnection(noConnection)
    {
    }
    // The server took no connection: nothing listens, or it refused.
    bool IsNoConnection() const { return noConnection; }

private:
    bool noConnection;
};
