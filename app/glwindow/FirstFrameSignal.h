#pragma once

// Start-up timing for benchmarks: when the environment variable
// CORVANE_FIRST_FRAME_FD names an open descriptor, the program writes one
// byte to it once its first frame that shows the scene has reached the X
// server, and closes it.

// Takes the descriptor from the environment before anything else starts,
// so that programs started later neither see the variable nor inherit it.
void TakeFirstFrameDescriptor();

// Whether a descriptor was taken and has not been written to yet: the
// display then makes sure the frame has reached the server first.
bool IsFirstFrameAwaited();

// After a frame has reached the server; only the first call after the take
// writes.
void SignalFirstFrame();
