#pragma once

#include <functional>
#include <string>
#include <vector>

// One of the objects that live for the whole run of the program.
struct GlobalObject
{
    std::string name;
    // Empty for an object that is found on first use.
    std::function<void()> create;
    std::function<void()> release;
};

// The program's process-wide caches and queues, in the order they are made:
// the two expression caches, the two tile caches, the folder caches and the
// request queue. (The application object comes after the tile caches; the
// window system's entry makes and destroys it, so the request queue outlives
// the queries that the application cancels at its end.)
std::vector<GlobalObject> ProgramGlobalObjects();

// Makes the objects in their order before the program starts, and releases
// them in the reverse order once it has ended.
class ProgramGlobals
{
public:
    ProgramGlobals() : ProgramGlobals(ProgramGlobalObjects()) {}
    explicit ProgramGlobals(std::vector<GlobalObject> objects);
    ~ProgramGlobals();
    ProgramGlobals(const ProgramGlobals&) = delete;
    ProgramGlobals& operator=(const ProgramGlobals&) = delete;

private:
    void ReleaseAll();

    // Those made so far.
    std::vector<GlobalObject> objects;
};
