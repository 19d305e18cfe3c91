/*
 * Turns a grid of squares into a triangle navigation mesh: it lays out all corners, cuts each open
 * square into two cells, then links the cells by matching their edges. Corner numbers follow from
 * the grid position, while cell ids follow from the order of creation.
 */
#include "testbed/pack/maps/NavGrid.h"

#include <map>

namespace qel::testbed {

WldNav MakeNavGrid(const NavGrid& grid)
{
    WldNav nav;
    // Must agree with the row-by-row order of the vertex loop. With 4 columns, square (1, 2) has a
    // = 11, b = 12, c = 17 and d = 16.
    const auto corner = [&](int column, int row) { return static_cast<uint32_t>(row * (grid.Columns + 1) + column); };
    for (int row = 0; row <= grid.Rows; ++row)
        for (int column = 0; column <= grid.Columns; ++column) {
            const float x = static_cast<float>(column) * grid.Size, z = static_cast<float>(row) * grid.Size;
            nav.Vertices.push_back({x, grid.Height(x, z), z});
        }
    for (int row = 0; row < grid.Rows; ++row)
        for (int column = 0; column < grid.Columns; ++column) {
            // A closed square adds no cells but keeps its corners, or the numbering above would
            // break.
            if (!grid.Open(column, row))
                continue;
            const uint32_t a = corner(column, row), b = corner(column + 1, row), c = corner(column + 1, row + 1),
                           d = corner(column, row + 1);
            nav.Cells.push_back({a, d, c});
            nav.Cells.push_back({a, c, b});
        }
    // Two cells are neighbours across an edge whose two corners they share.
    std::map<std::pair<uint32_t, uint32_t>, std::pair<int32_t, int>> firstSide;
    nav.Links.assign(nav.Cells.size(), {-1, -1, -1});
    for (size_t cell = 0; cell < nav.Cells.size(); ++cell)
        for (int k = 0; k < 3; ++k) {
            const uint32_t p = nav.Cells[cell][static_cast<size_t>(k)],
                           q = nav.Cells[cell][static_cast<size_t>((k + 1) % 3)];
            // Neighbours run along a shared edge in opposite directions, so its corners are sorted
            // to give one key. std::minmax returns references here, which is why p and q are named
            // locals.
            const auto key = std::minmax(p, q);
            const auto known = firstSide.find(key);
            if (known == firstSide.end()) {
                firstSide[key] = {static_cast<int32_t>(cell), k};
                continue;
            }
            // The second cell to reach an edge links both sides; an edge met once stays -1, a
            // wall.
            nav.Links[cell][static_cast<size_t>(k)] = known->second.first;
            nav.Links[static_cast<size_t>(known->second.first)][static_cast<size_t>(known->second.second)] =
                static_cast<int32_t>(cell);
        }
    return nav;
}

} // namespace qel::testbed
