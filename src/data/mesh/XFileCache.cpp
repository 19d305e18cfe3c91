/*
 * Keeps parsed mesh files in one list shared by all threads, the one used last at the front. Load
 * searches under the lock, parses without it, and locks again to add the result and drop the
 * oldest entry.
 */
#include "data/mesh/XFileCache.h"

#include "data/AssetPaths.h"
#include "data/mesh/XFileLoader.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <string>

namespace qel {

namespace {

struct Entry {
    std::string Path;
    CryptTables::Variant Variant;
    std::shared_ptr<const XFileData> File;
};

struct Cache {
    std::mutex Lock;
    uint64_t Generation = 0;
    /// The one used last first.
    std::list<Entry> Entries;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

} // namespace

std::shared_ptr<const XFileData> XFileCache::Load(const Path& path, CryptTables::Variant variant)
{
    Cache& cache = TheCache();
    std::string key = path.string();
    // Taken before the file is read, so that the test after the parse can tell whether the
    // folders' generation in the cache has moved on.
    const uint64_t generation = AssetPaths::Generation();
    {
        const std::scoped_lock lock(cache.Lock);
        if (cache.Generation != generation) {
            cache.Entries.clear();
            cache.Generation = generation;
        }
        const auto found = std::ranges::find_if(
            cache.Entries, [&](const Entry& entry) { return entry.Variant == variant && entry.Path == key; });
        if (found != cache.Entries.end()) {
            // Moves the node without copying it, so `found` stays valid for the next line.
            cache.Entries.splice(cache.Entries.begin(), cache.Entries, found);
            return found->File;
        }
    }
    // Read outside the lock: a large file keeps nobody else waiting.
    auto file = std::make_shared<const XFileData>(XFileLoader::Load(path, variant));
    const std::scoped_lock lock(cache.Lock);
    // If another thread has brought the cache to a different generation meanwhile, the caller
    // still gets the file but it is not kept.
    if (cache.Generation == generation) {
        cache.Entries.push_front({.Path = std::move(key), .Variant = variant, .File = file});
        if (cache.Entries.size() > Capacity)
            cache.Entries.pop_back();
    }
    return file;
}

void XFileCache::Reset()
{
    Cache& cache = TheCache();
    const std::scoped_lock lock(cache.Lock);
    cache.Entries.clear();
}

} // namespace qel
