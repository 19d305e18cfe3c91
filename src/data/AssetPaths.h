#pragma once

#include "platform/Folders.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

/// Where the PC data lies, and the lookup of its files whatever the letter case of the names asked for.
///
/// The data root holds a "Data" tree and a "Textures" tree. An optional overlay tree of the same layout
/// (Folders::Overlay) overrides any file. A lookup tries the name as given, in lower case and in upper case in each
/// folder (the overlay's twin first), then a per-folder index of lower-cased file names.
///
/// Names come from data files and are not trusted: one that is absolute or climbs with ".." is looked up by its
/// file-name part only, and backslashes separate folders like slashes, so no lookup leaves the data trees.
///
/// Indexes and answers are kept, so a repeated lookup, found or not, touches no disk. They are dropped when the data
/// root changes and by Reset, which whoever installs or merges data files must call. All operations may run on
/// any thread. A missing or empty name finds nothing; nothing here logs.
class AssetPaths {
public:
    /// Lower-cased file name to full path.
    using Index = std::unordered_map<std::string, Path>;

    /// The configured data root; an empty path or a missing folder falls back to the installed and then the
    /// shipped copy. Setting it drops everything kept.
    static void SetDataRoot(Path root);
    static Path DataRoot();
    /// Forgets every index and answer, after data files were installed or merged.
    static void Reset();
    /// Rises whenever the kept answers are dropped: after Reset or a change of the data folders. Caches of what
    /// was read from the data may keep their misses while it stays the same.
    static uint64_t Generation();

    /// The configured root if it exists; else Persistent/"VEVOZI" when it holds "Data"; else Assets/"VEVOZI" when
    /// it exists; else empty, and every lookup under it finds nothing.
    static Path Root();
    /// Folders::Overlay when it exists, else empty.
    static Path OverlayRoot();

    // The standard folders under Root, or empty when there is no root.
    static Path Skin();
    static Path SkinObject();
    static Path Skeleton();
    static Path Animation();
    static Path Map();
    static Path Effect();
    static Path EffectChar();
    static Path Piece();
    static Path Textures();
    static Path TexturesChar();
    static Path TexturesMap();
    static Path TexturesItem();

    /// `folder` joined with a name from a data file, through the rule above. Empty for an empty name.
    static Path Join(const Path& folder, std::string_view name);

    /// The general lookup: in each folder in order, its overlay twin and then itself with the three spellings;
    /// then the index of each, by the name's lower-cased file-name part. Empty when nothing is found.
    static Path FindFile(std::string_view name, const std::vector<Path>& folders);
    /// One folder, three spellings, no index.
    static Path FindInFolder(const Path& folder, std::string_view name);
    /// The folder of the overlay that mirrors `folder` under Root; empty without an overlay or outside Root.
    static Path OverlayTwin(const Path& folder);
    /// The folder's top-level files by lower-cased name, the first of a name winning; empty for a folder that is
    /// missing or cannot be listed.
    static std::shared_ptr<const Index> FolderIndex(const Path& folder);

    /// Character, piece, attachment-link and attachment-bone files.
    static Path FindChf(std::string_view name) { return FindFile(name, {SkinObject()}); }
    static Path FindCps(std::string_view name) { return FindFile(name, {SkinObject()}); }
    static Path FindAbl(std::string_view name) { return FindFile(name, {SkinObject()}); }
    static Path FindAbf(std::string_view name) { return FindFile(name, {SkinObject()}); }
    static Path FindSkeleton(std::string_view name) { return FindFile(name, {Skeleton()}); }
    /// Placed-object piece files of maps.
    static Path FindPiece(std::string_view name) { return FindFile(name, {Piece()}); }
    /// In Skin, then SkinObject; a ".mxf" name that is not found is tried again as ".x".
    static Path FindX(std::string_view name);
    /// An animation named by its ".x" name is stored as ".bin" in Animation.
    static Path FindAnimationBin(std::string_view name);

    /// A texture by name or relative path: the item folder, the five texture folders, the ".dds" form, the
    /// recursive index of all texture trees, then the same stem as ".png", ".jpg", ".jpeg" or ".tga".
    static Path FindTexture(std::string_view name);
    /// Every file under the overlay's, the shipped copy's and the root's texture trees, by lower-cased name; the
    /// first of a name wins, in that order. The trees are listed without the lock held, so lookups on other
    /// threads are not kept waiting by a large tree.
    static std::shared_ptr<const Index> TextureIndex();

    /// Called, when set, with each texture tree just before it is listed; lets a test hold a listing up.
    static std::function<void(const Path&)>& TreeListingStarts();
};

} // namespace qel
