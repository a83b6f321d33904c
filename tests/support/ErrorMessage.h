#pragma once

#include <exception>
#include <functional>
#include <string>

// The text of the exception that an action throws, "" when it throws none;
// for comparing the sentences users see.
inline std::string ErrorMessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}
