#include "platform/SocketInstanceChannel.h"

#include "platform/GuiDispatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/snglinst.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBaseName = "Corvane2InterprocessComm";
// A sender that connects and then says nothing is given up after this, so
// it cannot keep the next one waiting for long.
constexpr std::chrono::milliseconds kReadTimeout{5000};
constexpr unsigned char kAcknowledged = 1;

class Descriptor
{
public:
    explicit Descriptor(int value = -1) : value(value) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return value; }
    void Reset(int next = -1)
    {
        if (value >= 0)
            ::close(value);
        value = next;
    }

private:
    int value;
};

int MillisecondsUntil(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Waits until `descriptor` is ready for `events`; false at the deadline, on
// an error, or when `wake` (if any) becomes readable first.
bool WaitFor(int descriptor, short events, Clock::time_point deadline, int wake = -1)
{
    for (;;) {
        pollfd polled[2] = {{descriptor, events, 0}, {wake, POLLIN, 0}};
        int count = ::poll(polled, wake >= 0 ? 2 : 1, MillisecondsUntil(deadline));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0 || (wake >= 0 && polled[1].revents != 0))
            return false;
        return polled[0].revents != 0;
    }
}

// Moves `length` bytes, `step` sending or receiving from the offset it is
// given, while the descriptor is ready for `events` before the deadline.
template <typename Step>
bool MoveAll(int descriptor, short events, std::size_t length, Clock::time_point deadline, int wake, Step step)
{
    std::size_t done = 0;
    while (done < length) {
        if (!WaitFor(descriptor, events, deadline, wake))
            return false;
        ssize_t count = step(done);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

bool ReadExactly(int descriptor, unsigned char* data, std::size_t length, Clock::time_point deadline, int wake)
{
    return MoveAll(descriptor, POLLIN, length, deadline, wake,
                   [&](std::size_t done) { return ::recv(descriptor, data + done, length - done, 0); });
}

bool WriteAll(int descriptor, const std::string& data, Clock::time_point deadline)
{
    return MoveAll(descriptor, POLLOUT, data.size(), deadline, -1, [&](std::size_t done) {
        return ::send(descriptor, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    });
}

std::optional<sockaddr_un> SocketAddress(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

bool ConnectTo(const std::filesystem::path& path, Descriptor& connection)
{
    std::optional<sockaddr_un> address = SocketAddress(path);
    if (!address)
        return false;
    connection.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    return connection.Get() >= 0 &&
           ::connect(connection.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0;
}

// A folder that no other user can reach into: ours, a real folder and not
// a link to one, closed to group and others.
bool IsPrivateFolder(const std::filesystem::path& folder)
{
    struct stat status{};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 077) == 0;
}

class SocketAnswer : public InstanceAnswer
{
public:
    explicit SocketAnswer(int connection) : connection(connection) {}

    void Acknowledge() override
    {
        if (answered)
            return;
        answered = true;
        ::send(connection, &kAcknowledged, 1, MSG_NOSIGNAL);
    }

private:
    int connection;
    bool answered = false;
};

}

std::optional<std::filesystem::path> InstanceChannelFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    if (runtime && runtime[0] == '/' && std::filesystem::is_directory(runtime, error))
        return std::filesystem::path(runtime);
    std::filesystem::path folder = "/tmp/corvane2-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    if (!IsPrivateFolder(folder))
        return std::nullopt;
    return folder;
}

struct SocketInstanceChannel::Lock
{
    wxSingleInstanceChecker checker;
};

struct SocketInstanceChannel::Listening
{
    Descriptor socket;
    Descriptor wakeRead;
    Descriptor wakeWrite;
    InstanceMessageListener* listener = nullptr;
    std::shared_ptr<GuiDispatcher> dispatcher;
    // Written and read on the GUI thread but for the server's own checks,
    // which the mutex orders with Close.
    std::atomic<bool> closed{false};
    std::mutex mutex;
    bool dispatching = false;
};

SocketInstanceChannel::SocketInstanceChannel(std::filesystem::path folder, std::shared_ptr<GuiDispatcher> dispatcher,
                                             std::chrono::milliseconds answerTimeout)
    : folder(std::move(folder))
    , dispatcher(std::move(dispatcher))
    , answerTimeout(answerTimeout)
{
}

SocketInstanceChannel::~SocketInstanceChannel()
{
    Close();
}

std::filesystem::path SocketInstanceChannel::SocketPath() const
{
    return folder / (std::string(kBaseName) + ".socket");
}

bool SocketInstanceChannel::LockHeldElsewhere()
{
    // The checker reports its file errors through wx's log, which would show
    // them in a box; a failure here only makes this the first instance.
    wxLogNull quiet;
    if (!lock) {
        lock = std::make_unique<Lock>();
        if (!lock->checker.Create(std::string(kBaseName) + ".lock", folder.string())) {
            lock.reset();
            return false;
        }
    }
    return lock->checker.IsAnotherRunning();
}

bool SocketInstanceChannel::IsAnotherRunning()
{
    Descriptor probe;
    return LockHeldElsewhere() && ConnectTo(SocketPath(), probe);
}

bool SocketInstanceChannel::Send(const InstanceMessage& message)
{
    Clock::time_point deadline = Clock::now() + answerTimeout;
    Descriptor connection;
    if (!ConnectTo(SocketPath(), connection) || !WriteAll(connection.Get(), EncodeInstanceMessage(message), deadline))
        return false;
    unsigned char answer = 0;
    return ReadExactly(connection.Get(), &answer, 1, deadline, -1) && answer == kAcknowledged;
}

bool SocketInstanceChannel::Listen(InstanceMessageListener* listener)
{
    if (listening)
        return true;
    // Another process may hold the role while it is still starting, before
    // it listens: this one then runs on without the role.
    if (LockHeldElsewhere() || !lock)
        return false;
    std::filesystem::path path = SocketPath();
    std::optional<sockaddr_un> address = SocketAddress(path);
    if (!address)
        return false;
    auto state = std::make_shared<Listening>();
    state->socket.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (state->socket.Get() < 0)
        return false;
    // Whatever socket file is there was left by an instance that ended
    // without cleaning up: the lock is ours.
    ::unlink(path.c_str());
    if (::bind(state->socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0)
        return false;
    ::chmod(path.c_str(), 0600);
    int wake[2];
    if (::listen(state->socket.Get(), 16) != 0 || ::pipe2(wake, O_CLOEXEC) != 0) {
        ::unlink(path.c_str());
        return false;
    }
    state->wakeRead.Reset(wake[0]);
    state->wakeWrite.Reset(wake[1]);
    state->listener = listener;
    state->dispatcher = dispatcher;
    listening = state;
    server = std::thread(&SocketInstanceChannel::Serve, std::move(state));
    return true;
}

void SocketInstanceChannel::Close()
{
    if (listening) {
        bool busy = false;
        {
            std::lock_guard guard(listening->mutex);
            listening->closed = true;
            busy = listening->dispatching;
        }
        unsigned char wake = 0;
        [[maybe_unused]] ssize_t written = ::write(listening->wakeWrite.Get(), &wake, 1);
        // A server waiting for the GUI thread, which may be this very
        // thread, finishes on its own once the call is taken or refused; the
        // call then finds the channel closed.
        if (busy)
            server.detach();
        else
            server.join();
        listening.reset();
        ::unlink(SocketPath().c_str());
    }
    lock.reset();
}

void SocketInstanceChannel::Serve(std::shared_ptr<Listening> state)
{
    for (;;) {
        if (!WaitFor(state->socket.Get(), POLLIN, Clock::time_point::max(), state->wakeRead.Get()))
            return;
        Descriptor connection(::accept4(state->socket.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (connection.Get() < 0)
            continue;
        Clock::time_point deadline = Clock::now() + kReadTimeout;
        std::vector<unsigned char> bytes(kInstanceMessageHeaderSize);
        if (!ReadExactly(connection.Get(), bytes.data(), bytes.size(), deadline, state->wakeRead.Get()))
            continue;
        std::optional<std::uint32_t> textBytes = InstanceMessageTextBytes(bytes.data());
        if (!textBytes)
            continue;
        bytes.resize(kInstanceMessageHeaderSize + *textBytes);
        if (!ReadExactly(connection.Get(), bytes.data() + kInstanceMessageHeaderSize, *textBytes, deadline,
                         state->wakeRead.Get()))
            continue;
        std::optional<InstanceMessage> message = DecodeInstanceMessage(bytes.data(), bytes.size());
        if (!message)
            continue;
        {
            std::lock_guard guard(state->mutex);
            if (state->closed)
                return;
            state->dispatching = true;
        }
        SocketAnswer answer(connection.Get());
        state->dispatcher->RunOnGuiThread([&] {
            if (!state->closed)
                state->listener->InstanceMessageReceived(*message, answer);
        });
        connection.Reset();
        std::lock_guard guard(state->mutex);
        state->dispatching = false;
        if (state->closed)
            return;
    }
}
