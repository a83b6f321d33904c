/*
 * Checks that ProgramGlobals builds its global objects in list order and releases them in reverse.
 * This holds both on normal destruction and when a later object fails to build. Each GlobalObject
 * carries a name, a create and a release function. The tests wrap or write these so that they log
 * into a shared events vector, then compare the log with the order derived from the names. Process
 * state is reset around each test.
 */
#include "app/application/ProgramGlobals.h"

#include "scene/tiles/TileCaches.h"
#include "support/ProcessState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class ProgramGlobalsTest : public testing::Test
{
protected:
    ProgramGlobalsTest() { ResetProcessState(); }
    ~ProgramGlobalsTest() override { ResetProcessState(); }
};

TEST_F(ProgramGlobalsTest, TheProgramsObjectsAreMadeInOrderAndReleasedInReverse)
{
    std::vector<std::string> events;
    std::vector<GlobalObject> objects = ProgramGlobalObjects();
    std::vector<std::string> names;
    for (GlobalObject& object : objects) {
        names.push_back(object.name);
        // Copies are taken before the members are reassigned, since the new lambdas replace the
        // very functions they must call. The wrapper skips an empty create but calls release
        // unconditionally, so each listed object here needs a release.
        auto create = object.create;
        auto release = object.release;
        object.create = [&events, name = object.name, create] {
            events.push_back("make " + name);
            if (create)
                create();
        };
        object.release = [&events, name = object.name, release] {
            events.push_back("release " + name);
            release();
        };
    }
    // The five objects must come in this order; the expected log below is derived from it.
    EXPECT_THAT(names, ElementsAre("graph thumbnail expression cache", "gallery thumbnail expression cache",
                                   "tile caches", "folder caches", "request queue"));
    // optional lets the test end the globals' lifetime at a chosen point with reset, then check
    // that both tile caches are gone.
    std::optional<ProgramGlobals> globals(std::move(objects));
    EXPECT_NE(ImageTileCache(), nullptr);
    EXPECT_NE(OverlayTileCache(), nullptr);
    globals.reset();
    EXPECT_EQ(ImageTileCache(), nullptr);
    EXPECT_EQ(OverlayTileCache(), nullptr);

    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.push_back("make " + name);
    // The expected log is every make in list order, then every release from last to first: ten
    // events for the five names.
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        expected.push_back("release " + *name);
    EXPECT_THAT(events, ElementsAreArray(expected));
}

TEST_F(ProgramGlobalsTest, AnObjectThatCannotBeMadeReleasesThoseMadeBefore)
{
    std::vector<std::string> events;
    // The failing create throws before it logs, so a failed object never appears as made.
    auto object = [&events](const std::string& name, bool fails) {
        return GlobalObject{name,
                            [&events, name, fails] {
                                if (fails)
                                    throw std::runtime_error("no memory");
                                events.push_back("make " + name);
                            },
                            [&events, name] { events.push_back("release " + name); }};
    };
    // c fails: a and b were made, c logs nothing, d is never tried, and only a and b are released,
    // b first.
    EXPECT_THROW(ProgramGlobals({object("a", false), object("b", false), object("c", true), object("d", false)}),
                 std::runtime_error);
    EXPECT_THAT(events, ElementsAre("make a", "make b", "release b", "release a"));
}

}
