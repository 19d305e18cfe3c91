#include "testbed/support/Headless.h"

#include <csignal>
#include <cstdlib>

/// What the graphics driver, SDL, the font library and the loader keep for the life of the process is not ours to
/// free. The crypto library keeps its per-thread error state in thread-local storage, which the check below does
/// not walk.
extern "C" const char* __lsan_default_suppressions() // NOLINT: the sanitizer chooses the name.
{
    return "leak:_dri.so\nleak:libEGL\nleak:libLLVM\nleak:libfontconfig\nleak:libdbus\n"
           "leak:libSDL2\nleak:add_to_global_resize\nleak:_dl_map_object_deps\nleak:libcrypto\n";
}

/// The leak check's walk of the threads' local storage can trip over the graphics driver's and crash after a
/// test has passed; nothing of ours lives only there.
extern "C" const char* __lsan_default_options() // NOLINT
{
    return "print_suppressions=0:use_tls=0";
}

/// Keeps the driver mapped to the end, or the leak check could no longer tell its memory from ours.
extern "C" int dlclose(void*) // NOLINT
{
    return 0;
}

namespace qel::testbed {

void RunHeadless(const Path& persistentFolder)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("LP_NUM_THREADS", "2", 0); // Tests run side by side.
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("no_proxy", "*", 1);
    std::signal(SIGPIPE, SIG_IGN);
    Folders::SetPersistent(persistentFolder);
}

} // namespace qel::testbed
