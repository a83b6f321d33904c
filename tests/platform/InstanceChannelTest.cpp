/*
 * Checks the channel that lets a later start hand messages to the first instance watching a
 * folder. The first SocketInstanceChannel listens, and its listener runs only when its dispatcher
 * is pumped; a sender opens its own channel on the same folder, sends, and gets true only if the
 * listener acknowledged within the answer timeout. Each test shares one temporary folder, one
 * pumped dispatcher and one recording listener. The tests cover acknowledged, unacknowledged, hung
 * and absent first instances, a first instance in another process that gets killed, one that has
 * not started listening yet, and the encoding's rejection of partial or unknown messages.
 */
#include "platform/InstanceMessage.h"
#include "platform/PumpedGuiDispatcher.h"
#include "platform/SocketInstanceChannel.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

InstanceMessage Link(const std::u16string& text)
{
    // A CopyData message with a fixed identifier, which the first test expects to arrive
    // unchanged.
    return {InstanceMessage::Kind::CopyData, 9812331, text};
}

// Acknowledges (or not) and keeps what it heard, with what the sender knew
// when the message ran.
class RecordingListener : public InstanceMessageListener
{
public:
    // Acknowledges before it waits, so a sender released by the acknowledgement can return while
    // this still runs.
    void InstanceMessageReceived(const InstanceMessage& message, InstanceAnswer& answer) override
    {
        if (acknowledge)
            answer.Acknowledge();
        if (runAfterSenderReturned)
            senderHadReturned = senderReturned.wait_for(5s) == std::future_status::ready;
        heard.push_back(message);
    }

    bool acknowledge = true;
    bool runAfterSenderReturned = false;
    std::shared_future<bool> senderReturned;
    bool senderHadReturned = false;
    std::vector<InstanceMessage> heard;
};

class InstanceChannelTest : public ::testing::Test
{
protected:
    // Each send gets its own channel with no dispatcher on an async thread, acting as a separate
    // start; the lambda captures this, so the fixture must outlive the future.
    std::future<bool> SendFromAnotherStart(const InstanceMessage& message,
                                           std::chrono::milliseconds timeout = SocketInstanceChannel::kAnswerTimeout)
    {
        return std::async(std::launch::async, [this, message, timeout] {
            SocketInstanceChannel later(folder.Path(), nullptr, timeout);
            return later.Send(message);
        });
    }

    bool PumpUntilReady(const std::future<bool>& result)
    {
        // Pumps the shared dispatcher, running listener calls on this thread, until the sender's
        // result is ready or 10 s pass.
        return dispatcher->PumpUntil([&] { return result.wait_for(0s) == std::future_status::ready; }, 10s);
    }

    TemporaryFolder folder;
    // Held by shared pointer because the channels take the dispatcher that way.
    std::shared_ptr<PumpedGuiDispatcher> dispatcher = std::make_shared<PumpedGuiDispatcher>();
    RecordingListener listener;
};

TEST_F(InstanceChannelTest, TheFirstInstanceAcknowledgesALinkBeforeItRunsIt)
{
    SocketInstanceChannel first(folder.Path(), dispatcher);
    // Before Listen nothing else holds the folder, so no other instance is seen.
    EXPECT_FALSE(first.IsAnotherRunning());
    ASSERT_TRUE(first.Listen(&listener));

    // The text mixes ASCII, a Latin-1 letter, quotes and a character outside the basic plane,
    // which takes a surrogate pair in UTF-16.
    std::u16string text = u"zeph://atlas/350?genes=\"Ca\u00df\"\U0001F9E0";
    std::future<bool> sent = SendFromAnotherStart(Link(text));
    // The sender's own result tells the listener when it returned.
    listener.runAfterSenderReturned = true;
    std::promise<bool> returned;
    listener.senderReturned = returned.get_future().share();
    // The relay blocks on the sender's result and passes it to the promise the listener waits on;
    // had the sender returned only after the listener finished, the listener would wait 5 s and
    // record false.
    std::thread relay([&] { returned.set_value(sent.get()); });
    ASSERT_TRUE(dispatcher->PumpUntil([&] { return !listener.heard.empty(); }, 10s));
    // Joined only after pumping, because the sender cannot return until the listener has
    // acknowledged.
    relay.join();

    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].kind, InstanceMessage::Kind::CopyData);
    EXPECT_EQ(listener.heard[0].identifier, 9812331u);
    EXPECT_EQ(listener.heard[0].text, text);
    // The sender had returned while the listener was still running, so the acknowledgement came
    // before the message was handled.
    EXPECT_TRUE(listener.senderHadReturned);
}

TEST_F(InstanceChannelTest, AnUnacknowledgedMessageEndsTheSendersWaitAtOnce)
{
    SocketInstanceChannel first(folder.Path(), dispatcher);
    ASSERT_TRUE(first.Listen(&listener));
    // Without an acknowledgement the sender gets false as soon as the listener returns.
    listener.acknowledge = false;
    auto start = std::chrono::steady_clock::now();
    // An Execute message with 600 characters of text.
    std::future<bool> sent = SendFromAnotherStart({InstanceMessage::Kind::Execute, 0, std::u16string(600, u'x')});
    ASSERT_TRUE(PumpUntilReady(sent));
    EXPECT_FALSE(sent.get());
    // Well under 5 s, so the sender did not sit out a timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(InstanceChannelTest, ASenderGivesUpOnAHungInstanceAfterItsTimeOut)
{
    SocketInstanceChannel first(folder.Path(), dispatcher);
    ASSERT_TRUE(first.Listen(&listener));
    auto start = std::chrono::steady_clock::now();
    // Nothing pumps: the first instance's GUI thread is busy elsewhere.
    std::future<bool> sent = SendFromAnotherStart(Link(u"zeph://atlas/1"), 300ms);
    EXPECT_FALSE(sent.get());
    auto waited = std::chrono::steady_clock::now() - start;
    // The sender waited at least its own timeout and then gave up.
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 5s);
    // Closing while the message waits for the GUI thread neither blocks nor
    // lets the message through later.
    first.Close();
    dispatcher->Pump();
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(InstanceChannelTest, WithoutAFirstInstanceNothingIsDelivered)
{
    // Nothing listens in the folder, so the send fails once its 200 ms are up.
    EXPECT_FALSE(SendFromAnotherStart(Link(u"zeph://atlas/1"), 200ms).get());
    // A closed first instance gives its role to the next start.
    {
        SocketInstanceChannel first(folder.Path(), dispatcher);
        ASSERT_TRUE(first.Listen(&listener));
    }
    // After that, sending still fails and a new channel can take the role with Listen.
    EXPECT_FALSE(SendFromAnotherStart(Link(u"zeph://atlas/1"), 200ms).get());
    SocketInstanceChannel next(folder.Path(), dispatcher);
    EXPECT_TRUE(next.Listen(&listener));
}

// A first instance in a process of its own, acknowledging every message and
// reporting its text's length through a pipe, until it is killed; or one
// that has taken the role but does not listen yet.
pid_t StartFirstInstanceProcess(const std::filesystem::path& folder, int* lengths, bool listen = true)
{
    // ready carries one byte telling whether the child took the role; heard carries one byte per
    // message, the length of its text.
    int ready[2];
    int heard[2];
    if (::pipe(ready) != 0 || ::pipe(heard) != 0)
        return -1;
    pid_t child = ::fork();
    // The child never leaves this branch: it pumps forever until it is killed.
    if (child == 0) {
        auto childDispatcher = std::make_shared<PumpedGuiDispatcher>();
        struct Reporter : InstanceMessageListener
        {
            int out;
            void InstanceMessageReceived(const InstanceMessage& message, InstanceAnswer& answer) override
            {
                answer.Acknowledge();
                // The length is cut to one byte, so texts longer than 255 code units wrap.
                auto length = static_cast<unsigned char>(message.text.size());
                [[maybe_unused]] ssize_t written = ::write(out, &length, 1);
            }
        } reporter;
        reporter.out = heard[1];
        SocketInstanceChannel channel(folder, childDispatcher);
        // With listen set this reports Listen's result; otherwise it reports whether
        // IsAnotherRunning found no other instance, and Listen is never called.
        unsigned char listening = (listen ? channel.Listen(&reporter) : !channel.IsAnotherRunning()) ? 1 : 0;
        [[maybe_unused]] ssize_t written = ::write(ready[1], &listening, 1);
        // Pumps in one-second slices so the listener keeps running messages.
        for (;;)
            childDispatcher->PumpUntil([] { return false; }, 1000ms);
    }
    ::close(ready[1]);
    ::close(heard[1]);
    unsigned char listening = 0;
    // The parent waits for the child's one byte; only a 1 counts as started.
    bool started = ::read(ready[0], &listening, 1) == 1 && listening == 1;
    ::close(ready[0]);
    *lengths = heard[0];
    return started ? child : -1;
}

TEST_F(InstanceChannelTest, AnotherProcessHoldsTheRoleUntilItIsKilledAndThenNoLinkIsSwallowed)
{
    int lengths = -1;
    pid_t child = StartFirstInstanceProcess(folder.Path(), &lengths);
    ASSERT_GT(child, 0);

    SocketInstanceChannel second(folder.Path(), dispatcher);
    EXPECT_TRUE(second.IsAnotherRunning());
    EXPECT_FALSE(second.Listen(&listener));
    // The send succeeds from this thread because the child process pumps its own listener.
    EXPECT_TRUE(second.Send(Link(u"zeph://atlas/350")));
    unsigned char length = 0;
    ASSERT_EQ(::read(lengths, &length, 1), 1);
    EXPECT_EQ(length, 16);
    ::close(lengths);

    // A crash leaves the lock file and the socket file behind.
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    SocketInstanceChannel next(folder.Path(), dispatcher);
    // The leftover files do not count as a running instance once the process is dead.
    EXPECT_FALSE(next.IsAnotherRunning());
    ASSERT_TRUE(next.Listen(&listener));
    // Sent from an async thread, so this thread can pump the new first instance's listener.
    std::future<bool> sent = SendFromAnotherStart(Link(u"zeph://atlas/378"));
    ASSERT_TRUE(PumpUntilReady(sent));
    EXPECT_TRUE(sent.get());
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].text, u"zeph://atlas/378");
}

TEST_F(InstanceChannelTest, AnInstanceStillStartingIsNotFoundAndKeepsItsRole)
{
    int lengths = -1;
    pid_t child = StartFirstInstanceProcess(folder.Path(), &lengths, false);
    ASSERT_GT(child, 0);
    SocketInstanceChannel second(folder.Path(), dispatcher);
    // The child holds the role without listening, so it is not found as running, yet Listen here
    // still fails.
    EXPECT_FALSE(second.IsAnotherRunning());
    EXPECT_FALSE(second.Listen(&listener));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(lengths);
}

TEST(InstanceMessage, DecodesOnlyWholeMessagesOfAKnownKind)
{
    // A known kind with a two-character text encodes to a block that decodes back to the same
    // text.
    std::string link = EncodeInstanceMessage({InstanceMessage::Kind::CopyData, 9812331, u"ab"});
    auto decode = [](const std::string& bytes) {
        return DecodeInstanceMessage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    };
    ASSERT_TRUE(decode(link));
    EXPECT_EQ(decode(link)->text, u"ab");

    std::string unknownKind = link;
    // The first byte carries the kind, so 9 makes it unknown.
    unknownKind[0] = 9;
    std::string oddLength = link.substr(0, 8) + std::string("\x03\0\0\0a\0b", 7);
    std::string huge = link.substr(0, 8) + std::string("\xff\xff\xff\x7f", 4);
    // An unknown kind, one byte short, one byte extra and the block named huge are each rejected.
    EXPECT_FALSE(decode(unknownKind));
    EXPECT_FALSE(decode(link.substr(0, link.size() - 1)));
    EXPECT_FALSE(decode(link + "x"));
    EXPECT_FALSE(decode(huge));
    ASSERT_TRUE(decode(oddLength));
    // The oddLength block still decodes, and the test expects its text to be u"a".
    EXPECT_EQ(decode(oddLength)->text, u"a");
}

}
