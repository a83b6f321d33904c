#pragma once

#include <string>

// The text of the exception of type Exception that `call` throws; empty when
// it throws nothing. Other exception types pass to the test.
template <typename Exception, typename Call> std::string ThrownText(Call call)
{
    try {
        call();
    } catch (const Exception& error) {
        return error.what();
    }
    return {};
}
