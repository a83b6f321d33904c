#pragma once

// Loads the OpenGL entry points and extension flags through GLEW. Call it
// with a context current; every context of the program shares the driver,
// so the first success serves them all. Returns GLEW's error number, 0 on
// success.
unsigned LoadGlEntryPoints();
