#pragma once

#include <string>

class UserPreferences;

// The About box's version text: the program's name, then its version and build.
std::string AboutVersionText(const UserPreferences& preferences);
