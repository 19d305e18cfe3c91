#include "data/mesh/XFileLoader.h"

#include <gmock/gmock.h>
#include <numeric>

namespace qel {
namespace {

TEST(XFileLoader, ADirectXMatrixKeepsItsTranslationAndTurn)
{
    // A row-vector matrix that turns +x to +y and then moves by (5, 6, 7), as a file writes it.
    const float dx[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    const Mat4 m = XFileLoader::MatrixFromDx(dx);
    EXPECT_EQ(TransformPoint(m, {1, 0, 0}), Vec3(5, 7, 7));
    EXPECT_EQ(m[3], Vec4(5, 6, 7, 1));
    EXPECT_THROW(XFileLoader::MatrixFromDx(std::span(dx, 15)), std::invalid_argument);
}

} // namespace
} // namespace qel
