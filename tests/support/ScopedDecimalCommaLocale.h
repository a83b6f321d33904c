#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <locale>
#include <string>

// Gives the process a decimal comma for the life of the object, as a GUI
// toolkit does for a German user: the C locale becomes German, compiled with
// localedef into a temporary folder so the machine needs no installed German
// locale, and the global C++ locale punctuates numbers the same way.
// Active() is false when the German locale could not be made.
class ScopedDecimalCommaLocale
{
public:
    ScopedDecimalCommaLocale();
    ~ScopedDecimalCommaLocale();
    ScopedDecimalCommaLocale(const ScopedDecimalCommaLocale&) = delete;
    ScopedDecimalCommaLocale& operator=(const ScopedDecimalCommaLocale&) = delete;

    bool Active() const { return active; }

private:
    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::string previousCLocale;
    std::locale previousLocale;
    bool active = false;
};
