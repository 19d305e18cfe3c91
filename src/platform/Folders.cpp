/*
 * Decides where the app's data and assets live, from the environment and the program's location
 * unless a folder has been set. Setting either folder raises the revision.
 */
#include "platform/Folders.h"

#include <atomic>
#include <cstdlib>

namespace qel::Folders {
namespace {

Path chosenPersistent;
Path chosenAssets;
std::atomic<uint64_t> revision{0};

Path UserDataFolder()
{
    // A relative XDG_DATA_HOME is ignored, as if unset.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && Path(data).is_absolute())
        return data;
    const char* home = std::getenv("HOME");
    return Path(home ? home : ".") / ".local" / "share";
}

} // namespace

Path Persistent()
{
    // Going through SetPersistent creates the folder, and also raises the revision at this first
    // call.
    if (chosenPersistent.empty())
        SetPersistent(UserDataFolder() / "qel");
    return chosenPersistent;
}

Path Assets()
{
    // For a program at /opt/game/bin/app this is /opt/game/assets.
    static const Path besideProgram =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
    return chosenAssets.empty() ? besideProgram : chosenAssets;
}

Path Overlay()
{
    return Assets().parent_path() / "GameDataOverlay";
}

void SetPersistent(Path folder)
{
    chosenPersistent = std::move(folder);
    ++revision;
    std::error_code ignored; // Whoever writes there will report it.
    std::filesystem::create_directories(chosenPersistent, ignored);
}

void SetAssets(Path folder)
{
    chosenAssets = std::move(folder);
    ++revision;
}

uint64_t Revision()
{
    return revision;
}

} // namespace qel::Folders
