#pragma once

// Starts the HTTP library for the whole process. The program does so first
// thing at start-up; transfers call it too, so that code which never went
// through the program's start still works. Only the first call does the
// work; every call answers whether it succeeded.
bool StartNetworkLibrary();
