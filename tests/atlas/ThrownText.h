#pragma once

#include <string>

// The text of the exception of type Exception that `call` throws, or a note
// that it threw nothing. Other exception types pass to the test.
template <typename Exception, typename Call> std::string ThrownText(Call call)
{
    try {
        call();
    } catch (const Exception& error) {
        return error.what();
    }
    return "(nothing thrown)";
}
