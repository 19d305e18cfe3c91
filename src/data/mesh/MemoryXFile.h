#pragma once

#include "base/Bytes.h"
#include "data/container/CryptTables.h"
#include "platform/Folders.h"

namespace qel {

/// The outer layer that some PC data puts round mesh files: a 12-byte header {i32 version up to 513, i32 body
/// length, 4 bytes} and the body XOR-ed with a key of CryptTables.
class MemoryXFile {
public:
    static constexpr int LayerVersionV3 = 513;

    /// The plain mesh file. Bytes that carry no layer (fewer than 16, a plain "xof" file, a version above 513, or
    /// a length that does not match) are given back as they are. Throws InvalidData only for a missing key.
    static Bytes DecryptIfNeeded(Bytes file, CryptTables::Variant variant);

    /// The ".mxf" twin of a mesh file when it exists; else the path, or its all-lower-case form, that exists;
    /// else the path unchanged.
    static Path PreferSkinPath(const Path& xPath);
};

} // namespace qel
