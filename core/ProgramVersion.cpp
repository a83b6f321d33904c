/*
 * Returns the version numbers that the build defines as macros.
 */
#include "core/ProgramVersion.h"

ProgramVersion GetProgramVersion()
{
    return {CORVANE_VERSION_MAJOR, CORVANE_VERSION_MINOR, CORVANE_VERSION_PATCH, CORVANE_VERSION_BUILD};
}
