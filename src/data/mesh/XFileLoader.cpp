#include "data/mesh/XFileLoader.h"

#include <cstring>
#include <stdexcept>

namespace qel {

Mat4 XFileLoader::MatrixFromDx(std::span<const float> values)
{
    if (values.size() < 16)
        throw std::invalid_argument("a matrix needs 16 values");
    Mat4 matrix;
    std::memcpy(&matrix, values.data(), sizeof matrix);
    return matrix;
}

} // namespace qel
