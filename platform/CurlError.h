#pragma once

#include <stdexcept>

// A transfer failed inside libcurl; the text is libcurl's own description.
class CurlError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
