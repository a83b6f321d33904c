#pragma once

#include "platform/InstanceChannel.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

class GuiDispatcher;

// Where the lock and the socket of the running instance live: the session's
// $XDG_RUNTIME_DIR, else a folder of this user's alone under /tmp. Nothing
// when neither can be had.
std::optional<std::filesystem::path> InstanceChannelFolder();

// The first instance holds a lock file, which the system lets go when its
// process ends however it ends, and listens on a local socket beside it. A
// later start connects, sends one message and waits for a one-byte answer.
// The listening thread hands each message to the GUI thread through the
// dispatcher.
class SocketInstanceChannel : public InstanceChannel
{
public:
    static constexpr std::chrono::milliseconds kAnswerTimeout{20000};

    SocketInstanceChannel(std::filesystem::path folder, std::shared_ptr<GuiDispatcher> dispatcher,
                          std::chrono::milliseconds answerTimeout = kAnswerTimeout);
    ~SocketInstanceChannel() override;
    SocketInstanceChannel(const SocketInstanceChannel&) = delete;
    SocketInstanceChannel& operator=(const SocketInstanceChannel&) = delete;

    // A process that holds the lock but does not listen yet is still
    // starting: it is not found, and this start runs on without the role.
    bool IsAnotherRunning() override;
    bool Send(const InstanceMessage& message) override;
    bool Listen(InstanceMessageListener* listener) override;
    void Close() override;

private:
    struct Lock;
    struct Listening;

    static void Serve(std::shared_ptr<Listening> listening);
    // Takes the lock when no other process holds it.
    bool LockHeldElsewhere();
    std::filesystem::path SocketPath() const;

    std::filesystem::path folder;
    std::shared_ptr<GuiDispatcher> dispatcher;
    std::chrono::milliseconds answerTimeout;
    std::unique_ptr<Lock> lock;
    std::shared_ptr<Listening> listening;
    std::thread server;
};
