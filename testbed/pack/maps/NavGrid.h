#pragma once

#include "testbed/pack/map/WldWriter.h"

#include <functional>

namespace qel::testbed {

/// A walkable surface of `columns` x `rows` squares of `size` units from (0, 0) in x-z, two cells a square, each
/// linked to its neighbours. Squares for which `open` says false are left out, so their edges become walls.
/// `height` gives y at an x-z corner.
struct NavGrid {
    int Columns = 4, Rows = 4;
    float Size = 10;
    std::function<bool(int column, int row)> Open = [](int, int) { return true; };
    std::function<float(float x, float z)> Height = [](float, float) { return 0.0f; };
};

WldNav MakeNavGrid(const NavGrid& grid);

} // namespace qel::testbed
