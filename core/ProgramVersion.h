#pragma once

// The program's own version numbers, fixed when it is built.
struct ProgramVersion
{
    int major;
    int minor;
    int patch;
    int build;
};

ProgramVersion GetProgramVersion();
