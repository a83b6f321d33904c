#pragma once

#include <stdexcept>
#include <string>

// The text of the std::runtime_error that a call throws; empty when it
// throws nothing.
template <typename Call>
std::string ErrorText(Call call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}
