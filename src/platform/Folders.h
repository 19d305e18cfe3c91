#pragma once

#include <cstdint>
#include <filesystem>

namespace qel {

using Path = std::filesystem::path;

/// Where the app keeps things.
namespace Folders {

/// Private and writable: $XDG_DATA_HOME/qel, or ~/.local/share/qel. Created when first asked for.
Path Persistent();

/// What ships with the app, read-only: "assets" beside the program's folder.
Path Assets();

/// The optional tree whose files override the PC data: "GameDataOverlay" beside the asset folder.
Path Overlay();

/// Puts a folder somewhere else; an empty path restores the default.
void SetPersistent(Path folder);
void SetAssets(Path folder);

/// Counts the calls of the two above, so that what was worked out from the folders can tell when to look again.
uint64_t Revision();

} // namespace Folders
} // namespace qel
