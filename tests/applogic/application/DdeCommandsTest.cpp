/*
 * Checks how commands from other instances reach the application. DdeCommandRouter turns wrapped
 * links into link opens and passes everything else on as a bracketed shell command. It queues
 * commands while the main window cannot take them and replays them in order later.
 * OpenDocumentCommand builds open commands and OpenDocumentCommandFile reads them back.
 * InstanceMessageReceiver acknowledges the sender before it acts and drops overlong commands.
 * RecordingApplication logs target calls and acknowledgements in one list, so their order can be
 * checked.
 */
#include "app/application/DdeCommandRouter.h"
#include "app/application/InstanceMessageReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records, in one list, what reached the application and when the sender
// was answered.
class RecordingApplication : public DdeCommandTarget, public InstanceAnswer
{
public:
    // Tests switch this off to make the router queue commands instead of running them.
    bool HasUsableMainWindow() override { return usable; }
    void OpenUrl(const std::u16string& url) override { events.push_back(u"url " + url); }
    bool ExecuteShellCommand(const std::u16string& command) override
    {
        events.push_back(u"shell " + command);
        // The result of the shell command becomes the router's result, as the refusing case at the
        // end of the test shows.
        return understood;
    }
    void Acknowledge() override { events.push_back(u"ack"); }

    bool usable = true;
    bool understood = true;
    std::vector<std::u16string> events;
};

TEST(DdeCommandRouter, SortsCommandsByTheirText)
{
    struct Case
    {
        std::u16string command;
        std::u16string reached;
    };
    // Only the openUrl wrapper yields a link, and an empty link is still opened. Every other text
    // goes to the shell, and an unbracketed command gains its brackets.
    const Case cases[] = {
        {u"[openUrl(\"zeph://atlas/350?x=1\")]", u"url zeph://atlas/350?x=1"},
        {u"[openUrl(\"\")]", u"url "},
        {u"open(\"/home/u/a b.xpz\")", u"shell [open(\"/home/u/a b.xpz\")]"},
        {u"[open(\"/home/u/a b.xpz\")]", u"shell [open(\"/home/u/a b.xpz\")]"},
        {u"[print(\"x\")]", u"shell [print(\"x\")]"},
        // Too short to hold a link between the prefix and the suffix: the
        // ends overlap, so it is no link at all.
        {u"[openUrl(\")]", u"shell [openUrl(\")]"},
        {u"[openUrl(\"", u"shell [openUrl(\""},
        {u"", u"shell "},
    };
    for (const Case& item : cases) {
        RecordingApplication application;
        DdeCommandRouter router(application);
        // The router reports true for every case here; it reports false only when the shell
        // refuses the command.
        EXPECT_TRUE(router.OnDDECommand(item.command));
        EXPECT_EQ(application.events, std::vector<std::u16string>{item.reached});
    }
    RecordingApplication refusing;
    refusing.understood = false;
    DdeCommandRouter router(refusing);
    EXPECT_FALSE(router.OnDDECommand(u"[print(\"x\")]"));
}

TEST(DdeCommandRouter, QueuesWhileNoMainWindowTakesInputAndReplaysOnceInArrivalOrder)
{
    RecordingApplication application;
    application.usable = false;
    DdeCommandRouter router(application);
    // Queued commands are accepted with true, but nothing reaches the application yet.
    EXPECT_TRUE(router.OnDDECommand(u"open(\"/a.xpz\")"));
    EXPECT_TRUE(router.OnDDECommand(u"[openUrl(\"zeph://atlas/1\")]"));
    EXPECT_TRUE(application.events.empty());

    // Still disabled (a modal dialog is up) at the replay: the commands
    // wait, and the replay ends.
    router.ReplayQueuedDdeCommands();
    EXPECT_TRUE(application.events.empty());
    ASSERT_EQ(router.QueuedCommands().size(), 2u);

    // One replay delivers the commands in arrival order and empties the queue.
    application.usable = true;
    router.ReplayQueuedDdeCommands();
    EXPECT_EQ(application.events, (std::vector<std::u16string>{u"shell [open(\"/a.xpz\")]", u"url zeph://atlas/1"}));
    EXPECT_TRUE(router.QueuedCommands().empty());
}

TEST(DdeCommandRouter, OpenCommandsNameTheirFileWhateverItHolds)
{
    // The file name holds a quote and the closing bracket. Reading back takes everything between
    // the fixed prefix and suffix, so the name survives the round trip unchanged.
    std::u16string file = u"/home/u/\"odd\")] name.xpz";
    EXPECT_EQ(OpenDocumentCommand(file), u"[open(\"" + file + u"\")]");
    EXPECT_EQ(OpenDocumentCommandFile(OpenDocumentCommand(file)), file);
    // A command too short to hold the prefix and suffix, or one with another verb, yields an empty
    // name.
    EXPECT_EQ(OpenDocumentCommandFile(u"[open(\")]"), u"");
    EXPECT_EQ(OpenDocumentCommandFile(u"[print(\"/a.xpz\")]"), u"");
}

TEST(InstanceMessageReceiver, AnswersBeforeItRunsAndDropsOverlongCommandsUnanswered)
{
    struct Case
    {
        InstanceMessage message;
        std::vector<std::u16string> events;
    };
    // Execute commands of up to 519 characters are answered and routed. One character more drops
    // the message with no acknowledgement.
    std::u16string longest(519, u'x');
    const Case cases[] = {
        {{InstanceMessage::Kind::CopyData, 9812331, u"zeph://atlas/350"}, {u"ack", u"url zeph://atlas/350"}},
        {{InstanceMessage::Kind::CopyData, 9812332, u"zeph://atlas/350"}, {u"ack"}},
        {{InstanceMessage::Kind::CopyData, 9812331, u""}, {u"ack"}},
        {{InstanceMessage::Kind::Execute, 0, u"[open(\"/a.xpz\")]"}, {u"ack", u"shell [open(\"/a.xpz\")]"}},
        {{InstanceMessage::Kind::Execute, 0, longest}, {u"ack", u"shell " + longest}},
        {{InstanceMessage::Kind::Execute, 0, longest + u"x"}, {}},
        // The command ends at its terminating zero.
        {{InstanceMessage::Kind::Execute, 0, u"[open(\"/a.xpz\")]" + std::u16string(1, u'\0') + std::u16string(600, u'y')},
         {u"ack", u"shell [open(\"/a.xpz\")]"}},
        {{InstanceMessage::Kind::Activate, 0, u""}, {u"ack", u"activate"}},
    };
    for (const Case& item : cases) {
        RecordingApplication application;
        DdeCommandRouter router(application);
        // The receiver gets three callbacks: one opens a link, one routes a command through the
        // router, and one records activation.
        InstanceMessageReceiver receiver({[&](const std::u16string& url) { application.OpenUrl(url); },
                                          [&](const std::u16string& command) { router.OnDDECommand(command); },
                                          [&] { application.events.push_back(u"activate"); }});
        // The recording application also serves as the answer, so each acknowledgement lands in
        // the same list as the actions.
        receiver.InstanceMessageReceived(item.message, application);
        EXPECT_EQ(application.events, item.events);
    }
}

}
