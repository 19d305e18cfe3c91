#pragma once

#include "data/container/CryptTables.h"
#include "data/mesh/XFileData.h"

#include <cstddef>
#include <memory>

namespace qel {

/// Parsed mesh and skeleton files, kept for the next build that reads them: dressing a character again (a change
/// of clothes, a new look from the server) reads, deciphers and parses none of its files a second time. It keeps
/// the `Capacity` files used last and forgets them all when the data folders change (`AssetPaths::Generation`).
/// Any thread may ask.
class XFileCache {
public:
    /// About two dressed characters with their skeletons.
    static constexpr size_t Capacity = 32;

    /// `XFileLoader::Load` through the cache. Throws what it throws; a file that failed is not kept.
    static std::shared_ptr<const XFileData> Load(const Path& path, CryptTables::Variant variant);
    /// Forgets every file.
    static void Reset();
};

} // namespace qel
