#pragma once

#include "base/Bytes.h"
#include "base/Math.h"
#include "data/container/CryptTables.h"
#include "data/mesh/XFileData.h"

#include <span>

namespace qel {

/// Reads DirectX mesh files (text, binary or compressed, with or without the PC data's XOR layer) into an
/// XFileData: named frames become bones, every mesh its positions, normals, UVs, triangles and skin weights.
/// Only what characters and effects use is read; every other object is passed over whole.
class XFileLoader {
public:
    /// Frames nested deeper than this are damaged data.
    static constexpr int MaxFrameDepth = 256;

    /// Reads the file, its ".mxf" twin when there is one. Throws std::system_error for a file that cannot be
    /// read and InvalidData for a damaged one. Logs "[X] name meshes=N".
    static XFileData Load(const Path& path, CryptTables::Variant variant);

    /// The compressed forms inflated; anything else as it is.
    static Bytes MaybeDecompress(Bytes file);

    /// A plain binary or text file; 15 bytes or fewer give an empty result. Throws InvalidData.
    static XFileData Parse(ByteSpan file);

    /// A DirectX matrix, written row by row for row vectors, as the same transform for column vectors: the 16 values
    /// are copied in storage order, so the file's rows become columns. No axis is flipped. Only the first 16 values
    /// are used; fewer is a mistake in the caller and throws std::invalid_argument.
    static Mat4 MatrixFromDx(std::span<const float> values);
};

} // namespace qel
