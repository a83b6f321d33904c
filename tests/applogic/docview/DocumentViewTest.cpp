/*
 * Tests the document/view framework. It covers command routing from view to document, frame and
 * application, update handlers that enable and check items, hints broadcast to views, and the
 * template that wires a document, frame and view for each opened file. It also covers the recent
 * file list kept in settings. Window builds one wired window through
 * DocumentTemplate::CreateNewFrame and names each target, so handlers can log which one ran. Tests
 * that touch settings set XDG_CONFIG_HOME to a temporary folder and reset process state on both
 * ends.
 */
#include "app/docview/CommandRoute.h"
#include "app/docview/CommandState.h"
#include "app/docview/CommandTarget.h"
#include "app/docview/Document.h"
#include "app/docview/DocumentFrame.h"
#include "app/docview/DocumentTemplate.h"
#include "app/docview/RecentFileList.h"
#include "app/docview/View.h"

#include "platform/SettingsStore.h"

#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Starts enabled and unchecked, so a test sees whether an update handler changed either.
class RecordingState : public CommandState
{
public:
    void Enable(bool on) override { enabled = on; }
    void SetCheck(bool on) override { checked = on; }

    bool enabled = true;
    bool checked = false;
};

class SpyView : public View
{
public:
    // Records the hint and the sender, then runs the optional callback, so a test can change views
    // or the document in the middle of a broadcast.
    void OnUpdate(View* sender, int hint) override
    {
        hints.push_back(hint);
        senders.push_back(sender);
        if (onUpdate)
            onUpdate();
    }

    std::vector<int> hints;
    std::vector<View*> senders;
    std::function<void()> onUpdate;
};

// Records each title the document reports, and whether the frame was shown or destroyed.
class SpyFrame : public DocumentFrame
{
public:
    void OnDocumentTitleChanged(const std::string& title) override { titles.push_back(title); }
    void ShowFrame() override { shown = true; }
    void DestroyFrame() override { destroyed = true; }

    std::vector<std::string> titles;
    bool shown = false;
    bool destroyed = false;
};

// Who handles a command, in route order: the view, its document, the frame,
// the application.
struct Window
{
    // The factories capture by reference, so document is read when they run. It must be assigned
    // before CreateNewFrame is called below.
    Window()
        : frameTemplate([&] { return document; }, [&] { return &frame; }, [&](DocumentFrame&) { return &view; },
                        &application, nullptr)
    {
        document = std::make_shared<Document>();
        EXPECT_EQ(frameTemplate.CreateNewFrame(document), &frame);
        // The names follow route order: view, document, frame, application.
        for (auto [target, name] : {std::pair<CommandTarget*, const char*>{&view, "view"},
                                    {document.get(), "document"},
                                    {&frame, "frame"},
                                    {&application, "application"}})
            names.emplace_back(target, name);
    }

    void Handle(CommandTarget& target, int id, Calls& calls)
    {
        const std::string name = NameOf(target);
        // Registers a handler that logs "<name> runs <id>", with the name copied into the lambda.
        target.OnCommand(id, [&calls, name](int command) { calls.push_back(name + " runs " + std::to_string(command)); });
    }

    std::string NameOf(const CommandTarget& target) const
    {
        for (const auto& [candidate, name] : names)
            if (candidate == &target)
                return name;
        // A target this window did not build.
        return "?";
    }

    SpyView view;
    SpyFrame frame;
    CommandTarget application;
    std::shared_ptr<Document> document;
    // Declared after view, frame, application and document, so they exist before the template that
    // returns them is built.
    DocumentTemplate frameTemplate;
    std::vector<std::pair<const CommandTarget*, std::string>> names;
};

TEST(CommandRouteTest, TheFirstTargetOnTheRouteFromViewToApplicationRunsACommand)
{
    struct Case
    {
        const char* what;
        std::vector<int> handlers; // 0 view, 1 document, 2 frame, 3 application
        Calls expected;
    };
    const Case cases[] = {
        {"everyone carries it", {0, 1, 2, 3}, {"view runs 100"}},
        {"document before frame", {1, 2, 3}, {"document runs 100"}},
        {"frame before application", {3, 2}, {"frame runs 100"}},
        {"application last", {3}, {"application runs 100"}},
        {"nobody", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calls calls;
        Window window;
        // handlers holds indices into this array. Only the first target in route order that
        // carries the command runs it, whatever the order of registration; {3, 2} gives the frame.
        CommandTarget* targets[] = {&window.view, window.document.get(), &window.frame, &window.application};
        for (int index : c.handlers)
            window.Handle(*targets[index], 100, calls);
        // Run reports whether any target handled the command.
        EXPECT_EQ(window.frame.GetCommandRoute().Run(100), !c.expected.empty());
        EXPECT_EQ(calls, c.expected);
    }
}

TEST(CommandRouteTest, UpdateHandlersDecideAndADisabledCommandDoesNotRun)
{
    Calls calls;
    Window window;
    window.Handle(window.application, 7, calls);
    window.Handle(window.view, 8, calls);
    // Only the document's update for 7 runs: the frame's handler for 7 is never called. Run(7)
    // consults it again, which explains the second "document updates 7", and the disable stops the
    // application's handler.
    window.document->OnUpdateCommand(7, [&](int, CommandState& state) {
        calls.push_back("document updates 7");
        state.Enable(false);
    });
    window.frame.OnUpdateCommand(7, [&](int, CommandState&) { calls.push_back("frame updates 7"); });
    // One range handler covers 8 and 9 and receives the actual id.
    window.frame.OnUpdateCommandRange(8, 9, [&](int id, CommandState& state) {
        calls.push_back("frame updates " + std::to_string(id));
        state.SetCheck(true);
    });
    const CommandRoute route = window.frame.GetCommandRoute();

    RecordingState state;
    route.Update(7, state);
    EXPECT_FALSE(state.enabled);
    EXPECT_FALSE(route.Run(7));

    RecordingState checked;
    route.Update(8, checked);
    EXPECT_TRUE(checked.enabled);
    EXPECT_TRUE(checked.checked);
    // Run(8) calls the frame's range update once more before the view runs it, which gives the
    // last entries in calls.
    EXPECT_TRUE(route.Run(8));

    // Without update handler: enabled exactly when some target carries it.
    RecordingState handled;
    // Registered after the route was taken, yet Update sees it, so the route reaches the targets'
    // current handlers.
    window.Handle(*window.document, 20, calls);
    route.Update(20, handled);
    EXPECT_TRUE(handled.enabled);
    RecordingState unhandled;
    route.Update(21, unhandled);
    EXPECT_FALSE(unhandled.enabled);

    EXPECT_EQ(calls, (Calls{"document updates 7", "document updates 7", "frame updates 8", "frame updates 8",
                            "view runs 8"}));
}

TEST(CommandRouteTest, AHandlerMayDestroyItsTarget)
{
    // The handler resets the unique_ptr and destroys its own target while it runs. Run must still
    // return true and call it exactly once.
    auto target = std::make_unique<CommandTarget>();
    int runs = 0;
    target->OnCommand(5, [&](int) {
        target.reset();
        ++runs;
    });
    CommandRoute route({target.get()});
    EXPECT_TRUE(route.Run(5));
    EXPECT_EQ(runs, 1);
}

TEST(DocumentTest, UpdateHintsReachEveryViewButTheSenderWhileViewsComeAndGo)
{
    auto document = std::make_shared<Document>();
    SpyView first;
    SpyView second;
    auto third = std::make_unique<SpyView>();
    SpyView late;
    document->AddView(first);
    document->AddView(second);
    document->AddView(*third);

    // The sender, second, is skipped. The other views get hint 1 with second as sender.
    document->UpdateAllViews(1, &second);
    EXPECT_EQ(first.hints, std::vector<int>{1});
    EXPECT_TRUE(second.hints.empty());
    EXPECT_EQ(third->hints, std::vector<int>{1});
    EXPECT_EQ(first.senders, std::vector<View*>{&second});

    // The first view removes the third and adds another: neither is told.
    first.onUpdate = [&] {
        third.reset();
        document->AddView(late);
    };
    document->UpdateAllViews(2);
    EXPECT_EQ(second.hints, std::vector<int>{2});
    EXPECT_TRUE(late.hints.empty());
    EXPECT_EQ(document->GetViews(), (std::vector<View*>{&first, &second, &late}));

    // A view that closes the window ends the round.
    first.onUpdate = [&] { document.reset(); };
    second.hints.clear();
    document->UpdateAllViews(3);
    EXPECT_TRUE(second.hints.empty());
    EXPECT_EQ(first.GetDocument(), nullptr);
    EXPECT_EQ(second.GetDocument(), nullptr);
}

TEST(DocumentTemplateTest, MakesWiredWindowsAndDestroysOnesWhoseDocumentRefusesTheFile)
{
    TemporaryFolder folder;
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", folder.Path().string());
    ResetProcessState();

    class FileDocument : public Document
    {
    public:
        // Accepts only .xpz paths, so opening notes.txt makes the template destroy its new frame.
        bool OnOpenDocument(const std::filesystem::path& path) override { return path.extension() == ".xpz"; }
    };
    std::vector<std::unique_ptr<SpyFrame>> frames;
    std::vector<std::unique_ptr<SpyView>> views;
    RecentFileList recent;
    CommandTarget application;
    DocumentTemplate documents(
        [] { return std::make_shared<FileDocument>(); },
        [&] { return frames.emplace_back(std::make_unique<SpyFrame>()).get(); },
        [&](DocumentFrame&) { return views.emplace_back(std::make_unique<SpyView>()).get(); }, &application, &recent);

    Document* opened = documents.OpenDocumentFile("/data/one.xpz");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTemplate(), &documents);
    EXPECT_EQ(frames[0]->GetActiveDocument(), opened);
    EXPECT_EQ(frames[0]->GetActiveView(), views[0].get());
    EXPECT_EQ(views[0]->GetDocument(), opened);
    EXPECT_EQ(views[0]->GetFrame(), frames[0].get());
    // The new view gets hint 0 once, and the frame first hears an empty title.
    EXPECT_EQ(views[0]->hints, std::vector<int>{0});
    EXPECT_TRUE(frames[0]->shown);
    EXPECT_EQ(frames[0]->titles, std::vector<std::string>{""});

    opened->SetTitle("Mouse Brain");
    EXPECT_EQ(frames[0]->titles.back(), "Mouse Brain");
    // ComposeTitle puts " - " and the application name after a non-empty title, and gives the bare
    // application name otherwise.
    EXPECT_EQ(DocumentFrame::ComposeTitle("Mouse Brain"), "Mouse Brain - Corvane 2");
    EXPECT_EQ(DocumentFrame::ComposeTitle(""), "Corvane 2");

    // The refused file's frame is destroyed without being shown. Only the accepted file reaches
    // the recent list.
    EXPECT_EQ(documents.OpenDocumentFile("/data/notes.txt"), nullptr);
    EXPECT_TRUE(frames[1]->destroyed);
    EXPECT_FALSE(frames[1]->shown);

    EXPECT_EQ(recent.GetFiles(), std::vector<std::filesystem::path>{"/data/one.xpz"});
    ResetProcessState();
}

TEST(RecentFileListTest, KeepsTheTenNewestFilesOnceEachInItsSettingsSection)
{
    TemporaryFolder folder;
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", folder.Path().string());
    ResetProcessState();

    // Stored as the program's first platform kept them; "File4" is missing.
    SettingsStore& settings = SettingsStore::Instance();
    // Writes File1 to File10 in the section the list reads, skipping File4.
    for (int index = 1; index <= 10; ++index)
        if (index != 4)
            settings.WriteProfileString("Recent File List", "File" + std::to_string(index),
                                        "/data/" + std::to_string(index) + ".xpz");
    RecentFileList recent;
    // Load keeps the stored order and closes the gap: nine files, with 5.xpz right after 3.xpz.
    recent.Load();
    std::vector<std::filesystem::path> expected = {"/data/1.xpz", "/data/2.xpz", "/data/3.xpz", "/data/5.xpz",
                                                   "/data/6.xpz", "/data/7.xpz", "/data/8.xpz", "/data/9.xpz",
                                                   "/data/10.xpz"};
    EXPECT_EQ(recent.GetFiles(), expected);

    // A tenth file fills the list, an eleventh pushes the oldest out, and a
    // file opened again moves to the front.
    recent.Add("/data/new.xpz");
    // new.xpz brings the list to ten. newer.xpz drops the oldest, 10.xpz. Adding 7.xpz again moves
    // it to the front without a duplicate.
    recent.Add("/data/newer.xpz");
    recent.Add("/data/7.xpz");
    expected = {"/data/7.xpz", "/data/newer.xpz", "/data/new.xpz", "/data/1.xpz", "/data/2.xpz",
                "/data/3.xpz", "/data/5.xpz",     "/data/6.xpz",   "/data/8.xpz", "/data/9.xpz"};
    EXPECT_EQ(recent.GetFiles(), expected);
    // Each Add rewrites the section, with File1 the newest and File10 the oldest.
    EXPECT_EQ(settings.GetProfileString("Recent File List", "File1"), "/data/7.xpz");
    EXPECT_EQ(settings.GetProfileString("Recent File List", "File10"), "/data/9.xpz");

    // A fresh list loads the same ten paths in the same order.
    RecentFileList reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.GetFiles(), expected);
    ResetProcessState();
}

}
