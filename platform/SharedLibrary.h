#pragma once

#include <memory>
#include <string>

// A shared library opened at run time, closed with the object.
class SharedLibrary
{
public:
    // Null when the library cannot be opened (missing, unreadable, or not a
    // library of this platform).
    static std::unique_ptr<SharedLibrary> Open(const std::string& path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of an exported symbol; null when there is none.
    void* FindSymbol(const char* name) const;

private:
    explicit SharedLibrary(void* handle) : handle(handle) {}

    void* handle;
};
