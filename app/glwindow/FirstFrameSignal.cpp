/*
 * Tells a benchmark when the first visible frame is out through a descriptor passed in the
 * environment. TakeFirstFrameDescriptor runs first and stores a checked descriptor in one atomic;
 * IsFirstFrameAwaited reads it, and SignalFirstFrame swaps in -1 so that a single caller writes
 * the byte and closes it.
 */
#include "app/glwindow/FirstFrameSignal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr const char* kVariable = "CORVANE_FIRST_FRAME_FD";

// -1 means no descriptor was taken, or the signal was already sent.
std::atomic<int> descriptor{-1};

}

void TakeFirstFrameDescriptor()
{
    const char* text = std::getenv(kVariable);
    if (!text)
        return;
    int value = -1;
    const char* end = text + std::strlen(text);
    // The whole string must parse: "12x" leaves last short of end and is refused.
    auto [last, error] = std::from_chars(text, end, value);
    // Removed even when the value is refused, so programs started later never see it.
    unsetenv(kVariable);
    // Close-on-exec keeps the descriptor from being inherited; if fcntl fails the number is not an
    // open descriptor and is dropped.
    if (error != std::errc() || last != end || value < 0 || fcntl(value, F_SETFD, FD_CLOEXEC) != 0)
        return;
    descriptor = value;
}

bool IsFirstFrameAwaited()
{
    return descriptor.load(std::memory_order_relaxed) >= 0;
}

void SignalFirstFrame()
{
    // The exchange makes the take atomic: of two concurrent callers only one gets a non-negative
    // value.
    int taken = descriptor.exchange(-1);
    if (taken < 0)
        return;
    // A reader that has gone must not end the program: the broken pipe's
    // signal is held back on this thread and then taken.
    sigset_t brokenPipe;
    sigset_t previous;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);
    const char byte = 1;
    if (write(taken, &byte, 1) < 0 && errno == EPIPE) {
        const timespec noWait{};
        // Takes the pending SIGPIPE without waiting, so restoring the old mask cannot deliver it.
        sigtimedwait(&brokenPipe, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(taken);
}
