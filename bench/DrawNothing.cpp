// Linked into the interface benchmarks, whose budgets are for the CPU time of our own code on the main thread.
//
// The software GL driver of a headless machine rasterises on its own threads but bins every triangle of a frame,
// faults in the memory for it and runs its shaders on the calling thread: at 1000 widgets over a 1918 x 876
// window that is nine tenths of the main thread's time, work that a phone's GPU does itself. The driver's no-op
// mode keeps its GL front end (state, validation, buffer and texture uploads) and drops the drawing, so a frame's
// main-thread time is ours and the GL calls we make. It is read once, when the first context is made, so it is
// set before anything runs.
//
// The no-op mode also runs its calls through the driver's command thread, whose staging copy of a partial
// update of a buffer still in use writes past the end of the transfer record the no-op mode hands it (the
// address checker shows the write landing just after a block the driver allocated in the same call) and then
// releases a reference through that garbage: about one run in two crashed inside `glBufferSubData`. Without
// the thread the same calls copy on the calling thread, which is also where a phone's driver takes them.

#include <cstdlib>

namespace {

const bool drawNothing = [] {
    setenv("GALLIUM_NOOP", "1", 0);
    setenv("GALLIUM_THREAD", "0", 0);
    return true;
}();

} // namespace
