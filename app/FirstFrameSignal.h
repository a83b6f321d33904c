#pragma once

// Start-up timing for benchmarks: when the environment variable
// CORVANE_FIRST_FRAME_FD names an open descriptor, the program writes one
// byte to it after its first buffer swap and closes it.

// Takes the descriptor from the environment before anything else starts,
// so that programs started later neither see the variable nor inherit it.
void TakeFirstFrameDescriptor();

// After a buffer swap; only the first call after the take writes.
void SignalFirstFrame();
