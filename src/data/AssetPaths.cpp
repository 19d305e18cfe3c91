/*
 * Finds data files by name and remembers what it found. One static Kept holds the roots, indexes
 * and answers, is used under its lock, and is brought up to date by Current, which drops stale
 * answers when the folders have changed. A looked-up name first passes SafeName; FindFile then
 * tries Probe's three spellings in each folder and turns to the lower-cased indexes only after
 * that. FindFile holds the lock for the whole lookup, while FindTexture and TextureIndex release
 * it for slow disk work and compare the generation before they store a result.
 */
#include "data/AssetPaths.h"

#include "base/Text.h"
#include "platform/Files.h"

#include <algorithm>
#include <functional>
#include <mutex>

namespace qel {
namespace {

struct Kept {
    // Recursive because FindFile keeps it while FindUncached calls OverlayTwin and FolderIndex,
    // which take it again on the same thread.
    std::recursive_mutex Lock;
    // As given to SetDataRoot, even if no such folder exists; Root below is the one in use.
    Path ConfiguredRoot;
    /// What Root and OverlayRoot were worked out from; a change drops everything below.
    std::string Signature;
    /// The folders' revision when the signature was taken: while it stands, so does the signature.
    uint64_t FoldersRevision = 0;
    /// Counts the times that everything kept was dropped.
    uint64_t Generation = 0;
    Path Root;
    Path Overlay;
    // Keyed by the folder's path text as passed, so two spellings of one folder get an index each.
    std::unordered_map<std::string, std::shared_ptr<const AssetPaths::Index>> Folders;
    std::shared_ptr<const AssetPaths::Index> Textures;
    // Keyed by AnswerKey; an empty path is a remembered miss.
    std::unordered_map<std::string, Path> Answers;
    /// Folders under the root by their parts, as Under made them.
    std::unordered_map<std::string, Path> Subfolders;
};

Kept& State()
{
    static Kept kept;
    return kept;
}

// The caller holds the lock. Indexes already handed out live on through their shared pointers; the
// raised generation tells a lookup that ran without the lock that its result is out of date.
void DropAnswers(Kept& kept)
{
    kept.Folders.clear();
    kept.Textures.reset();
    kept.Answers.clear();
    kept.Subfolders.clear();
    ++kept.Generation;
}

/// Brings Root and OverlayRoot up to date with the configured folders. The caller holds the lock.
Kept& Current()
{
    Kept& kept = State();
    // Asked before every lookup: while no folder was set anew, the signature stands.
    if (!kept.Signature.empty() && kept.FoldersRevision == Folders::Revision())
        return kept;
    const Path persistent = Folders::Persistent();
    const Path assets = Folders::Assets();
    // Noted even if the signature turns out the same, so that later calls take the short way out
    // above.
    kept.FoldersRevision = Folders::Revision();
    // The two bars keep this from ever being empty, so a signature cleared by SetDataRoot or Reset
    // cannot match and the roots are worked out afresh.
    std::string signature = kept.ConfiguredRoot.string() + '|' + persistent.string() + '|' + assets.string();
    if (signature == kept.Signature)
        return kept;

    DropAnswers(kept);
    kept.Signature = std::move(signature);
    if (!kept.ConfiguredRoot.empty() && Files::IsFolder(kept.ConfiguredRoot))
        kept.Root = kept.ConfiguredRoot;
    else if (Files::IsFolder(persistent / "VEVOZI" / "Data"))
        kept.Root = persistent / "VEVOZI";
    else if (Files::IsFolder(assets / "VEVOZI"))
        kept.Root = assets / "VEVOZI";
    else
        kept.Root.clear();
    const Path overlay = Folders::Overlay();
    kept.Overlay = Files::IsFolder(overlay) ? overlay.lexically_normal() : Path();
    return kept;
}

/// A data-given name made safe to join: folders split at either slash, and a name that is absolute or climbs
/// reduced to its file-name part.
std::string SafeName(std::string_view name)
{
    // For example, "..\fx\a.dds" becomes "../fx/a.dds", climbs, and is cut to "a.dds", while
    // "fx\a.dds" is kept as "fx/a.dds".
    std::string safe = ReplaceAll(name, "\\", "/");
    // A colon in second place marks a drive, as in "C:/a.dds". Joining an absolute path with
    // operator/ would throw the folder away.
    const bool absolute = safe.starts_with('/') || (safe.size() >= 2 && safe[1] == ':');
    const auto parts = Split(safe, "/");
    // Whole parts are compared, so a name such as "a..b" does not count as climbing.
    const bool climbs = std::ranges::any_of(parts, [](std::string_view part) { return part == ".."; });
    if (absolute || climbs)
        return std::string(FileName(safe));
    return safe;
}

// Joins the parts to Root once and hands out copies afterwards. Without a root the result is empty
// and nothing is kept.
Path Under(std::initializer_list<std::string_view> parts)
{
    std::lock_guard lock(State().Lock);
    Kept& kept = Current();
    if (kept.Root.empty())
        return {};
    // The parts "Data", "effect", "char" give the key "Data/effect/char/".
    std::string key;
    for (const std::string_view part : parts)
        key.append(part).push_back('/');
    auto [known, fresh] = kept.Subfolders.try_emplace(std::move(key));
    if (fresh) {
        known->second = kept.Root;
        for (const std::string_view part : parts)
            known->second /= part;
    }
    return known->second;
}

/// The three spellings of an already safe name, without touching an index.
Path Probe(const Path& folder, const std::string& name)
{
    if (folder.empty() || name.empty() || !Files::IsFolder(folder))
        return {};
    const std::string lower = ToLower(name);
    const std::string upper = ToUpper(name);
    // Folder parts, stem and extension change case together: "Fx/Hat.X" is tried as such, as
    // "fx/hat.x" and as "FX/HAT.X". Where the file system minds case, a file stored as "Hat.x" is
    // missed here and left to an index.
    for (const std::string* spelling : {&name, &lower, &upper}) {
        if (Path path = folder / *spelling; Files::IsFile(path))
            return path;
    }
    return {};
}

// Kind 'F', folders "/a" and "/b" and name "x" give "F/a", a zero byte, "/b", a zero byte, a
// newline and "x". The zero bytes keep neighbouring folders apart, and the kind keeps lookups with
// different rules from sharing an answer.
std::string AnswerKey(char kind, std::string_view name, const std::vector<Path>& folders)
{
    std::string key(1, kind);
    for (const Path& folder : folders)
        key.append(folder.string()).push_back('\0');
    key.push_back('\n');
    key.append(name);
    return key;
}

// The caller holds the lock. Misses are stored like hits, which is what spares the disk on a
// repeated failing lookup.
template <class Find>
Path Remembered(std::string key, Find&& find)
{
    Kept& kept = Current();
    if (const auto known = kept.Answers.find(key); known != kept.Answers.end())
        return known->second;
    // This may itself call Current and drop the answers, so the map is searched by key again on
    // storing, and no iterator is carried across.
    Path found = find();
    kept.Answers.emplace(std::move(key), found);
    return found;
}

// The key must already be lower-cased, like those of the index.
Path FromIndex(const AssetPaths::Index& index, const std::string& key)
{
    const auto found = index.find(key);
    return found == index.end() ? Path() : found->second;
}

Path FindUncached(const std::string& name, const std::vector<Path>& folders)
{
    // All folders are probed before any index is built, so a file spelled as asked in the second
    // folder beats one in the first that only matches regardless of case.
    for (const Path& folder : folders) {
        if (Path found = Probe(AssetPaths::OverlayTwin(folder), name); !found.empty())
            return found;
        if (Path found = Probe(folder, name); !found.empty())
            return found;
    }
    // An index holds bare file names, so folder parts are dropped: "fx/Hat.X" is looked up as
    // "hat.x" directly in each folder.
    const std::string key = ToLower(FileName(name));
    for (const Path& folder : folders) {
        for (const Path& place : {AssetPaths::OverlayTwin(folder), folder}) {
            if (place.empty())
                continue;
            if (Path found = FromIndex(*AssetPaths::FolderIndex(place), key); !found.empty())
                return found;
        }
    }
    return {};
}

} // namespace

// Only marks the kept state as stale; the next Current looks at the disk and drops the answers,
// even if the same root was set again.
void AssetPaths::SetDataRoot(Path root)
{
    std::lock_guard lock(State().Lock);
    State().ConfiguredRoot = std::move(root);
    State().Signature.clear();
}

// The path as configured, which may differ from Root when that folder is missing.
Path AssetPaths::DataRoot()
{
    std::lock_guard lock(State().Lock);
    return State().ConfiguredRoot;
}

// Answers go at once, and the cleared signature makes the next Current look for the roots again.
// That call drops once more, so one Reset raises the generation by two; compare it for equality,
// not by steps.
void AssetPaths::Reset()
{
    std::lock_guard lock(State().Lock);
    State().Signature.clear();
    DropAnswers(State());
}

// Goes through Current so that a pending change of folders is counted before the number is
// returned.
uint64_t AssetPaths::Generation()
{
    std::lock_guard lock(State().Lock);
    return Current().Generation;
}

Path AssetPaths::Root()
{
    std::lock_guard lock(State().Lock);
    return Current().Root;
}

Path AssetPaths::OverlayRoot()
{
    std::lock_guard lock(State().Lock);
    return Current().Overlay;
}

Path AssetPaths::Skin()
{
    return Under({"Data", "skin"});
}

Path AssetPaths::SkinObject()
{
    return Under({"Data", "skinobject"});
}

Path AssetPaths::Skeleton()
{
    return Under({"Data", "skeleton"});
}

Path AssetPaths::Animation()
{
    return Under({"Data", "animation"});
}

Path AssetPaths::Map()
{
    return Under({"Data", "map"});
}

Path AssetPaths::Effect()
{
    return Under({"Data", "effect"});
}

Path AssetPaths::EffectChar()
{
    return Under({"Data", "effect", "char"});
}

Path AssetPaths::Piece()
{
    return Under({"Data", "piece"});
}

Path AssetPaths::Textures()
{
    return Under({"Textures"});
}

Path AssetPaths::TexturesChar()
{
    return Under({"Textures", "Char"});
}

Path AssetPaths::TexturesMap()
{
    return Under({"Textures", "Map"});
}

Path AssetPaths::TexturesItem()
{
    return Under({"Textures", "Item"});
}

Path AssetPaths::Join(const Path& folder, std::string_view name)
{
    const std::string safe = SafeName(name);
    return safe.empty() ? Path() : folder / safe;
}

Path AssetPaths::FindInFolder(const Path& folder, std::string_view name)
{
    if (name.empty())
        return {};
    std::lock_guard lock(State().Lock);
    const std::string safe = SafeName(name);
    // Kept under its own kind, since FindFile with the same folder and name also asks the overlay
    // and the index and may answer differently.
    return Remembered(AnswerKey('P', safe, {folder}), [&] { return Probe(folder, safe); });
}

// With Root "/r" and the overlay "/o", "/r/Data/skin" becomes "/o/Data/skin", and "/r" itself
// becomes "/o".
Path AssetPaths::OverlayTwin(const Path& folder)
{
    std::lock_guard lock(State().Lock);
    const Kept& kept = Current();
    const std::string text = folder.string();
    const std::string root = kept.Root.string();
    if (kept.Overlay.empty() || text.empty() || root.empty() || !StartsWithIgnoreCase(text, root))
        return {};
    // The leading slash must go: joined with "/Data/skin", the overlay path would be replaced
    // instead of extended.
    const std::string_view rest = TrimStart(std::string_view(text).substr(root.size()), "/\\");
    return rest.empty() ? kept.Overlay : kept.Overlay / rest;
}

std::shared_ptr<const AssetPaths::Index> AssetPaths::FolderIndex(const Path& folder)
{
    std::lock_guard lock(State().Lock);
    Kept& kept = Current();
    const std::string key = folder.string();
    if (const auto known = kept.Folders.find(key); known != kept.Folders.end())
        return known->second;

    auto index = std::make_shared<Index>();
    if (Files::IsFolder(folder)) {
        std::error_code error;
        // A failing iterator turns into the end iterator, so only the error code tells a listing
        // cut short from a complete one.
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->is_regular_file(error))
                index->try_emplace(ToLower(entry->path().filename().string()), entry->path());
        }
        if (error) // Unlistable: a miss this time, and tried again next time.
            return std::make_shared<Index>();
    }
    // A missing folder is kept as an empty index too, so a folder created later is seen only after
    // the kept state is dropped.
    kept.Folders.emplace(key, index);
    return index;
}

Path AssetPaths::FindFile(std::string_view name, const std::vector<Path>& folders)
{
    if (name.empty())
        return {};
    std::lock_guard lock(State().Lock);
    const std::string safe = SafeName(name);
    if (safe.empty())
        return {};
    return Remembered(AnswerKey('F', safe, folders), [&] { return FindUncached(safe, folders); });
}

Path AssetPaths::FindX(std::string_view name)
{
    const std::vector<Path> folders{Skin(), SkinObject()};
    Path found = FindFile(name, folders);
    // The ".x" form is tried only after the ".mxf" name has failed in both folders, by spelling
    // and by index.
    if (found.empty() && EndsWithIgnoreCase(name, ".mxf"))
        found = FindFile(WithExtension(name, ".x"), folders);
    return found;
}

Path AssetPaths::FindAnimationBin(std::string_view name)
{
    // Tested before the extension goes on, because FindFile sees the name only afterwards.
    if (name.empty())
        return {};
    return FindFile(WithExtension(name, ".bin"), {Animation()});
}

std::shared_ptr<const AssetPaths::Index> AssetPaths::TextureIndex()
{
    std::vector<Path> trees;
    uint64_t generation = 0;
    {
        std::lock_guard lock(State().Lock);
        Kept& kept = Current();
        if (kept.Textures)
            return kept.Textures;
        if (!kept.Overlay.empty())
            trees.push_back(kept.Overlay / "Textures");
        // When Root is this same shipped copy, the tree is listed twice; the second pass adds
        // nothing, as try_emplace keeps the first path of a name.
        trees.push_back(Folders::Assets() / "VEVOZI" / "Textures");
        if (!kept.Root.empty())
            trees.push_back(kept.Root / "Textures");
        generation = kept.Generation;
    }

    // A whole tree is listed without the lock, so that lookups on other threads go on meanwhile.
    auto index = std::make_shared<Index>();
    for (const Path& tree : trees) {
        if (!Files::IsFolder(tree))
            continue;
        if (TreeListingStarts())
            TreeListingStarts()(tree);
        // Fresh for each tree: an error ends the listing of that tree, keeps what it gave so far,
        // and lets the next one start.
        std::error_code error;
        const auto options = std::filesystem::directory_options::skip_permission_denied;
        for (std::filesystem::recursive_directory_iterator entry(tree, options, error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->is_regular_file(error))
                index->try_emplace(ToLower(entry->path().filename().string()), entry->path());
        }
    }

    std::lock_guard lock(State().Lock);
    Kept& kept = Current();
    // The first listing of these trees wins; one of folders that have changed since is used once and not kept.
    if (kept.Generation != generation)
        return index;
    // Two threads may have listed at the same time; the later one discards its own index and
    // returns the stored one, so callers share one copy.
    if (!kept.Textures)
        kept.Textures = std::move(index);
    return kept.Textures;
}

// The hook has no lock of its own, so set it while no other thread is listing. TextureIndex calls
// it after releasing the lock.
std::function<void(const Path&)>& AssetPaths::TreeListingStarts()
{
    static std::function<void(const Path&)> hook;
    return hook;
}

Path AssetPaths::FindTexture(std::string_view name)
{
    if (name.empty())
        return {};
    const std::string safe = SafeName(name);
    if (safe.empty())
        return {};
    const std::string key = AnswerKey('T', safe, {});
    uint64_t generation = 0;
    {
        std::lock_guard lock(State().Lock);
        Kept& kept = Current();
        if (const auto known = kept.Answers.find(key); known != kept.Answers.end())
            return known->second;
        generation = kept.Generation;
    }
    // Worked out without holding the lock throughout: the steps take it one at a time, and the texture index may
    // list whole trees on its first use.
    Path found = [&]() -> Path {
        const Path item = TexturesItem();
        const Path itemTwin = OverlayTwin(item);
        const std::vector<Path> folders{TexturesChar(), TexturesMap(), Textures(), Skin(), SkinObject()};
        // For "Char\Face.tga", safe is "Char/Face.tga", base "Face.tga", dds "Char/Face.dds" and
        // ddsBase "Face.dds". The item folder and the index are asked by bare name, the five
        // folders by relative path first.
        const std::string base(FileName(safe));
        const std::string dds = WithExtension(safe, ".dds");
        const std::string ddsBase(FileName(dds));
        const auto inItem = [&](const std::string& file) {
            Path found = Probe(itemTwin, file);
            return found.empty() ? Probe(item, file) : found;
        };
        const auto inIndex = [&](const std::string& file) { return FromIndex(*TextureIndex(), ToLower(file)); };

        // The steps are functions so that each runs only when those before it found nothing; the
        // index steps, which may list whole trees, come last.
        for (const auto& step : std::initializer_list<std::function<Path()>>{
                 [&] { return inItem(base); },
                 [&] { return FindUncached(safe, folders); },
                 [&] { return FindUncached(dds, folders); },
                 [&] { return inItem(ddsBase); },
                 [&] { return inIndex(base); },
                 [&] { return inIndex(ddsBase); },
             }) {
            if (Path found = step(); !found.empty())
                return found;
        }
        const std::string stem(FileStem(safe));
        if (stem.empty())
            return {};
        // These forms are sought in the item folder and the texture trees only, not in Skin or
        // SkinObject. For each extension both places are asked before the next one is tried.
        for (const std::string_view extension : {".png", ".jpg", ".jpeg", ".tga"}) {
            const std::string file = stem + std::string(extension);
            if (Path found = inItem(file); !found.empty())
                return found;
            if (Path found = inIndex(file); !found.empty())
                return found;
        }
        return {};
    }();
    std::lock_guard lock(State().Lock);
    // An answer found before a drop may point into folders no longer in use, so it is returned
    // once but not stored.
    if (Kept& kept = Current(); kept.Generation == generation)
        kept.Answers.emplace(key, found);
    return found;
}

} // namespace qel
