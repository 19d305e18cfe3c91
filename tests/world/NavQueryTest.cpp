#include "world/NavQuery.h"
#include "tests/world/WorldNav.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using Q = NavQuery;

/// Six by six squares of 10 units; the squares of column 3 below z = 40 are missing, so a wall runs along
/// x = 30 and x = 40 up to z = 40 and the only way across is through the top two rows.
NavMesh WalledField()
{
    return ReadNav(
        {.Columns = 6, .Rows = 6, .Size = 10, .Open = [](int column, int row) { return column != 3 || row >= 4; }});
}

TEST(NavQueryTest, CellsAreFoundByPointAndHeight)
{
    const NavMesh slope =
        ReadNav({.Columns = 2, .Rows = 2, .Size = 10, .Height = [](float x, float) { return x * 0.5f; }});
    const int cell = Q::FindCell(slope, {4, 100, 7});
    ASSERT_GE(cell, 0);
    EXPECT_NEAR(Q::HeightIn(slope, cell, {4, 0, 7}), 2, 1e-4);
    // On the diagonal both cells of the square hold the point; the one listed first wins.
    EXPECT_TRUE(Q::Contains(slope, 0, {5, 0, 5}));
    EXPECT_TRUE(Q::Contains(slope, 1, {5, 0, 5}));
    EXPECT_EQ(Q::FindCell(slope, {5, 0, 5}), 0);
    EXPECT_EQ(Q::FindCell(slope, {25, 0, 5}), -1);

    // Off the mesh: the nearest centre within reach, else none.
    EXPECT_EQ(Q::FindNearest(slope, {-10, 0, 3}, 24), 0);
    EXPECT_EQ(Q::CellAt(slope, {-10, 0, 3}), 0);
    EXPECT_EQ(Q::FindNearest(slope, {-40, 0, 3}, 24), -1);

    // A floor that rises both ways, read in a square away from the origin.
    const NavMesh tilted =
        ReadNav({.Columns = 2, .Rows = 2, .Size = 10, .Height = [](float x, float z) { return x * 0.5f + z * 0.25f; }});
    for (const Vec3 p : {Vec3{14, 0, 17}, Vec3{17, 0, 12}, Vec3{3, 0, 16}}) {
        const int in = Q::FindCell(tilted, p);
        ASSERT_GE(in, 0);
        EXPECT_NEAR(Q::HeightIn(tilted, in, p), p.x * 0.5f + p.z * 0.25f, 1e-4) << p.x << ", " << p.z;
    }
}

TEST(NavQueryTest, AMeshReadThroughTheWrongTableNeitherHangsNorFillsTheGrid)
{
    // Cells spanning thousands of kilometres, or with corners that are not numbers, would cover billions of
    // grid squares; they are kept out of the grid, and such a mesh never passes the sanity test.
    testbed::WldNav wild = testbed::MakeNavGrid({.Columns = 1, .Rows = 1, .Size = 10});
    wild.Vertices[0] = {std::nanf(""), 0, 0};
    wild.Vertices[3] = {-1e30f, 0, 1e30f};
    ByteWriter body;
    body.Raw(testbed::WldNavSection(wild));
    SerialFile file(testbed::PcContainer("NAV", 1, body.Data()));
    file.ReadBool32();
    const NavMesh mesh = NavMesh::Read(file);
    EXPECT_TRUE(mesh.Grid.empty());
    EXPECT_FALSE(mesh.LooksSane());
    EXPECT_EQ(Q::FindCell(mesh, {5, 0, 5}), -1);
    EXPECT_FALSE(Q::FindPath(mesh, {5, 0, 5}, {6, 0, 6}, Q::StandardBudget));
}

TEST(NavQueryTest, StacksPickTheFloorNearestThePointsHeight)
{
    testbed::WldNav two = testbed::MakeNavGrid({.Columns = 1, .Rows = 1, .Size = 20});
    testbed::WldNav upper =
        testbed::MakeNavGrid({.Columns = 1, .Rows = 1, .Size = 20, .Height = [](float, float) { return 30.0f; }});
    const auto base = static_cast<uint32_t>(two.Vertices.size());
    for (const Vec3& v : upper.Vertices)
        two.Vertices.push_back(v);
    for (auto cell : upper.Cells)
        two.Cells.push_back({cell[0] + base, cell[1] + base, cell[2] + base});
    two.Links.resize(two.Cells.size(), {-1, -1, -1});
    ByteWriter body;
    body.Raw(testbed::WldNavSection(two));
    SerialFile file(testbed::PcContainer("NAV", 1, body.Data()));
    file.ReadBool32();
    const NavMesh mesh = NavMesh::Read(file);
    EXPECT_LT(Q::FindCell(mesh, {3, 5, 12}), 2);
    EXPECT_GE(Q::FindCell(mesh, {3, 25, 12}), 2);
}

TEST(NavQueryTest, StraightLinesStopAtWalls)
{
    const NavMesh field = WalledField();
    EXPECT_TRUE(Q::CanWalk(field, {5, 0, 5}, {25, 0, 35}));
    EXPECT_TRUE(Q::CanWalk(field, {4, 0, 45}, {55, 0, 57}));
    EXPECT_FALSE(Q::CanWalk(field, {25, 0, 5}, {45, 0, 5}));
    EXPECT_FALSE(Q::CanWalk(field, {-100, 0, 5}, {5, 0, 5}));
}

TEST(NavQueryTest, WalksSlideAlongTheFirstWallAndStopAtTheSecond)
{
    const NavMesh field = WalledField();
    int cell = -1;

    // Across open ground the walk reaches its target, at the mesh's height.
    EXPECT_EQ(Q::Move(field, {5, 3, 4}, {25, 3, 27}, cell), Vec3(25, 0, 27));
    EXPECT_EQ(cell, Q::FindCell(field, {25, 0, 27}));

    // Into the wall at x = 30 at an angle: only the motion along the wall is kept.
    const Vec3 slid = Q::Move(field, {25, 0, 12}, {35, 0, 18}, cell);
    EXPECT_LT(slid.x, 30);
    EXPECT_GT(slid.x, 29.9);
    EXPECT_NEAR(slid.z, 18, 0.1);

    // Into the field's corner: the second wall stops it just inside.
    const Vec3 cornered = Q::Move(field, {4, 0, 6}, {-6, 0, -4}, cell);
    EXPECT_GT(cornered.x, 0);
    EXPECT_LT(cornered.x, 0.2);
    EXPECT_GT(cornered.z, 0);
    EXPECT_LT(cornered.z, 0.2);

    // Far from any cell the walk is free.
    EXPECT_EQ(Q::Move(field, {500, 7, 500}, {510, 7, 510}, cell), Vec3(510, 7, 510));

    // A second wall that turns outward at a shallow angle stops the walk as well; it does not slide again.
    // Two cells: (0, 0) (40, 0) (0, 40) and (40, 0) (60, 40) (0, 40), walls all round.
    NavMesh wedge;
    wedge.Vertices = {{0, 0, 0}, {40, 0, 0}, {60, 0, 40}, {0, 0, 40}};
    wedge.CellVerts = {0, 1, 3, 1, 2, 3};
    wedge.CellLinks = {-1, 1, -1, -1, -1, 0};
    int wedgeCell = 0;
    const Vec3 stopped = Q::Move(wedge, {10, 0, 10}, {60, 0, -10}, wedgeCell);
    EXPECT_NEAR(stopped.x, 40, 0.2);
    EXPECT_LT(stopped.z, 0.2);
}

TEST(NavQueryTest, WalksThatStartOnAnEdgeOrACornerLeaveThroughIt)
{
    const NavMesh field = WalledField();
    // From points on the line between two squares, on a square's diagonal and on a corner, in each direction.
    const struct {
        Vec3 From, To;
    } cases[] = {
        {{10, 0, 5}, {15, 0, 5}},   {{10, 0, 5}, {5, 0, 5}},    {{10, 0, 5}, {10, 0, 15}}, {{5, 0, 5}, {8, 0, 8}},
        {{15, 0, 15}, {12, 0, 18}}, {{10, 0, 10}, {15, 0, 15}}, {{10, 0, 10}, {5, 0, 15}}, {{20, 0, 20}, {11, 0, 29}},
    };
    for (const auto& c : cases) {
        int cell = -1;
        EXPECT_EQ(Q::Move(field, c.From, c.To, cell), c.To) << c.From.x << "," << c.From.z;
        EXPECT_TRUE(Q::Contains(field, cell, c.To));
        EXPECT_TRUE(Q::CanWalk(field, c.From, c.To));
    }
}

TEST(NavQueryTest, AWalkFromOffTheMeshLeavesItsCellOnlyThroughAnEdgeItCrosses)
{
    // Two cells of a square cut along its diagonal, walls all round: (0, 0) (10, 0) (0, 10), and (10, 0) (10, 10)
    // (0, 10) beyond the diagonal.
    NavMesh square;
    square.Vertices = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    square.CellVerts = {0, 1, 2, 1, 3, 2};
    square.CellLinks = {-1, 1, -1, -1, -1, 0};
    square.Grid[NavMesh::GridKey(0, 0)] = {0, 1};
    // From beside the first cell, which is the nearest, into the second: the way runs in through the second
    // cell's outer wall, beyond the first cell's diagonal and past the end of its lower edge.
    EXPECT_FALSE(Q::CanWalk(square, {12, 0, -4}, {9, 0, 8}));
    // A start outside that does cross an edge of its cell still goes through.
    EXPECT_TRUE(Q::CanWalk(square, {5, 0, -2}, {7, 0, 6}));
}

TEST(NavQueryTest, PathsTakeTheShorterWayRoundAWall)
{
    // Column 3 is a wall with a gap at row 0 and another at row 8. From row 5 the gap at row 8 is the shorter
    // way across, although its cells lie farther from the map's origin.
    const NavMesh field = ReadNav({.Columns = 6, .Rows = 10, .Size = 10, .Open = [](int column, int row) {
                                       return column != 3 || row == 0 || row == 8;
                                   }});
    const Vec3 from{25, 0, 55}, to{45, 0, 55};
    const auto path = Q::FindPath(field, from, to, Q::StandardBudget);
    ASSERT_TRUE(path);
    float lowest = 100;
    for (const Vec3& point : *path)
        lowest = std::min(lowest, point.z);
    EXPECT_GT(lowest, 50) << "went round through the far gap";
}

TEST(NavQueryTest, PathsGoRoundWallsAndEndAtTheTarget)
{
    const NavMesh field = WalledField();
    const Vec3 from{25, 0, 5}, to{45, 0, 5};
    const auto path = Q::FindPath(field, from, to, Q::StandardBudget);
    ASSERT_TRUE(path);
    ASSERT_GE(path->size(), 2u);
    EXPECT_EQ(path->back(), to);
    float highest = 0;
    for (const Vec3& point : *path) {
        EXPECT_NE(point, from);
        EXPECT_GE(Q::FindCell(field, point), 0) << point.x << "," << point.z;
        highest = std::max(highest, point.z);
    }
    EXPECT_GE(highest, 40); // round the wall's end, not through it

    // In sight of each other: the target alone.
    EXPECT_EQ(Q::FindPath(field, {5, 0, 5}, {25, 0, 35}, 0), (std::vector<Vec3>{{25, 0, 35}}));
    // A search with no budget, or to a point off the mesh, finds nothing.
    EXPECT_FALSE(Q::FindPath(field, from, to, 0));
    EXPECT_FALSE(Q::FindPath(field, from, {500, 0, 500}, Q::StandardBudget));
}

} // namespace
} // namespace qel
