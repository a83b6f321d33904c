/*
 * Checks RunStartup, which drives the program's start through the StartupServices interface and
 * returns whether the program should go on running. RecordingStartup implements every step by
 * logging a short name into one events list and returning a preset answer. A case gives arguments,
 * adjusts the answers and lists the exact steps expected. The table covers the normal order, each
 * failing step that stops the sequence, and hand-off to an instance already running.
 */
#include "app/application/StartupSequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::ElementsAreArray;

// Records every step in one list; each answer can be set by a test.
class RecordingStartup : public StartupServices
{
public:
    bool StartNetworkLibrary() override { return Record("network", networkStarts); }
    void LoadSettings() override { events.push_back("settings"); }
    // Counts are numbered from 1 within one run, so countAtlases can answer the first and second
    // calls differently; when it is unset, every count finds one atlas.
    int CountAtlases() override
    {
        events.push_back("count");
        if (countAtlases)
            return countAtlases(++counts);
        return 1;
    }
    bool InstallFirstAtlases() override { return Record("install", installerInstalls); }
    bool MakeDocumentTemplate() override { return Record("template", true); }
    bool FindRunningInstance() override { return Record("find", anotherRunning); }
    void ForwardLinkToRunningInstance(const std::string& link) override { events.push_back("forward link " + link); }
    void ForwardFileToRunningInstance(const std::string& file) override { events.push_back("forward file " + file); }
    void ActivateRunningInstance() override { events.push_back("activate"); }
    void RegisterShellFileTypes() override { events.push_back("register"); }
    void OpenUrl(const std::string& link) override { events.push_back("url " + link); }
    void OpenNewWindow() override { events.push_back("new"); }
    bool OpenAtlasWindow(int atlasId) override { return Record("atlas " + std::to_string(atlasId), windowOpens); }
    bool OpenFile(const std::string& file) override { return Record("open " + file, windowOpens); }
    void RunOpenCommand(const std::string& file) override { events.push_back("command " + file); }
    // Shares windowOpens, so a failed first window also reports no main window.
    bool HasMainWindow() override { return windowOpens; }
    void ShowMainWindow() override { events.push_back("show"); }
    void PublishMainWindow() override { events.push_back("publish"); }
    void ReplayQueuedDdeCommands() override { events.push_back("replay"); }
    void StartQueries() override { events.push_back("queries"); }
    void ShowMessage(const std::string& text) override { events.push_back("message " + text); }

    bool networkStarts = true;
    bool installerInstalls = true;
    bool anotherRunning = false;
    bool windowOpens = true;
    // The answer to the n-th count, from 1.
    std::function<int(int)> countAtlases;
    std::vector<std::string> events;

private:
    // Logs the step and returns the preset answer, keeping each bool step to one line.
    bool Record(const std::string& event, bool answer)
    {
        events.push_back(event);
        return answer;
    }

    int counts = 0;
};

const std::vector<std::string> kUpToTemplate = {"network", "settings", "count", "template"};

// first is taken by value and extended, so nested Then calls build new lists without changing the
// shared constants.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST(StartupSequence, RunsItsStepsInOrderAndEndsAtTheFirstThatFails)
{
    // The steps that follow whichever first window opened.
    const std::vector<std::string> opened = {"show", "publish", "replay", "queries"};
    // With no other instance found, file types are registered and the atlases are counted a second
    // time.
    const std::vector<std::string> firstInstance = {"find", "register", "count"};
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        std::function<void(RecordingStartup&)> arrange;
        bool runs;
        std::vector<std::string> events;
    };
    // A failed network start stops before settings, with a message. A count that throws stops with
    // a message, adding the exception text after a blank line only for a std::exception. A dde
    // open both runs the command and opens an atlas window. An empty link fails right after find,
    // with the parser's message. With another instance running, a link or dde file is forwarded,
    // and anything else, even a plain file, only activates it.
    const Case cases[] = {
        {"no argument", {}, nullptr, true, Then(Then(kUpToTemplate, firstInstance), Then({"new"}, opened))},
        {"a link",
         {"/url", "zeph://x/?a=1"},
         nullptr,
         true,
         Then(Then(kUpToTemplate, firstInstance), Then({"url zeph://x/?a=1"}, opened))},
        {"for the desktop's open command",
         {"/dde", "a.xpz"},
         nullptr,
         true,
         Then(Then(kUpToTemplate, firstInstance), Then({"command a.xpz", "atlas 350"}, opened))},
        {"a file", {"a.xpz"}, nullptr, true, Then(Then(kUpToTemplate, firstInstance), Then({"open a.xpz"}, opened))},
        {"the first window fails",
         {"a.xpz"},
         [](RecordingStartup& s) { s.windowOpens = false; },
         false,
         Then(Then(kUpToTemplate, firstInstance), {"open a.xpz"})},
        {"no network", {}, [](RecordingStartup& s) { s.networkStarts = false; }, false,
         {"network", "message The network library could not be started."}},
        {"no atlas and none installed",
         {},
         [](RecordingStartup& s) {
             // Every count finds none, so the installer runs, and its failure ends the start
             // without a message.
             s.countAtlases = [](int) { return 0; };
             s.installerInstalls = false;
         },
         false,
         {"network", "settings", "count", "install"}},
        {"no atlas until the installer",
         {},
         [](RecordingStartup& s) { s.countAtlases = [](int n) { return n == 1 ? 0 : 1; }; },
         true,
         Then({"network", "settings", "count", "install", "template"}, Then(firstInstance, Then({"new"}, opened)))},
        {"unreadable atlases",
         {},
         [](RecordingStartup& s) { s.countAtlases = [](int) -> int { throw std::runtime_error("Disk gone."); }; },
         false,
         {"network", "settings", "count", "message Could not initialize Corvane atlases.\n\nDisk gone."}},
        {"unreadable atlases without a reason",
         {},
         [](RecordingStartup& s) { s.countAtlases = [](int) -> int { throw 7; }; },
         false,
         {"network", "settings", "count", "message Could not initialize Corvane atlases."}},
        {"atlases gone at the second look",
         {},
         [](RecordingStartup& s) {
             // Only the second count, after registering, throws; its reason is dropped for a
             // reinstall message.
             s.countAtlases = [](int n) {
                 if (n == 2)
                     throw std::runtime_error("gone");
                 return 1;
             };
         },
         false,
         Then(Then(kUpToTemplate, firstInstance),
              {"message Corvane could not launch because one or more files are missing. Please try reinstalling "
               "the application."})},
        {"an unreadable link", {"/url", ""}, nullptr, false,
         Then(kUpToTemplate, {"find", "message Could not interpret command: /url \"\""})},
        {"a link for the running instance",
         {"/url", "zeph://x y"},
         [](RecordingStartup& s) { s.anotherRunning = true; },
         false,
         Then(kUpToTemplate, {"find", "forward link zeph://x y"})},
        {"an open command for the running instance",
         {"/dde", "a.xpz"},
         [](RecordingStartup& s) { s.anotherRunning = true; },
         false,
         Then(kUpToTemplate, {"find", "forward file a.xpz"})},
        {"a second start without arguments",
         {},
         [](RecordingStartup& s) { s.anotherRunning = true; },
         false,
         Then(kUpToTemplate, {"find", "activate"})},
        {"a file while another instance runs",
         {"a.xpz"},
         [](RecordingStartup& s) { s.anotherRunning = true; },
         false,
         Then(kUpToTemplate, {"find", "activate"})},
    };
    // A fresh recorder per case, so neither answers nor the count numbering carry over.
    for (const Case& c : cases) {
        RecordingStartup startup;
        if (c.arrange)
            c.arrange(startup);
        // Both the return value and the exact step list are checked: a failing step returns false
        // and runs nothing after it.
        EXPECT_EQ(RunStartup(startup, c.arguments), c.runs) << c.name;
        EXPECT_THAT(startup.events, ElementsAreArray(c.events)) << c.name;
    }
}

}
