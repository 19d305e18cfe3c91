#pragma once

#include "base/Math.h"

#include <span>

namespace qel {

/// Reads DirectX mesh files.
class XFileLoader {
public:
    /// A DirectX matrix, written row by row for row vectors, as the same transform for column vectors: the 16 values
    /// are copied in storage order, so the file's rows become columns. No axis is flipped. Only the first 16 values
    /// are used; fewer is a mistake in the caller and throws std::invalid_argument.
    static Mat4 MatrixFromDx(std::span<const float> values);
};

} // namespace qel
