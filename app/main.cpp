#include "core/ProgramVersion.h"

#include <iostream>

int main()
{
    ProgramVersion version = GetProgramVersion();
    std::cout << "Corvane 2 version " << version.major << "." << version.minor << "." << version.patch
              << " (build " << version.build << ")\n"
              << "The program's window is not there yet: this build reads atlases and data, "
                 "but shows nothing on screen.\n";
    return 0;
}
