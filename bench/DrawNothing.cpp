// Linked into the interface benchmarks, whose budgets are for the CPU time of our own code on the main thread.
//
// The software GL driver of a headless machine rasterises on its own threads but bins every triangle of a frame,
// faults in the memory for it and runs its shaders on the calling thread: at 1000 widgets over a 1918 x 876
// window that is nine tenths of the main thread's time, work that a phone's GPU does itself. The driver's no-op
// mode keeps its GL front end (state, validation, buffer and texture uploads) and drops the drawing, so a frame's
// main-thread time is ours and the GL calls we make. It is read once, when the first context is made, so it is
// set before anything runs.

#include <cstdlib>

namespace {

const bool drawNothing = [] {
    setenv("GALLIUM_NOOP", "1", 0);
    return true;
}();

} // namespace
