#include "session/social/ChasePath.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

/// A wall between the avatar and its aim: every search answers `corners` and is counted.
struct Wall {
    bool Open = false;
    std::vector<Vec3> Corners = {{10, 0, 0}, {10, 0, 10}, {0, 0, 20}};
    int Searches = 0;

    ChasePath::Planner Planner()
    {
        return {.CanWalk = [this](Vec3, Vec3) { return Open; },
                .FindPath = [this](Vec3, Vec3) -> std::optional<std::vector<Vec3>> {
                    ++Searches;
                    return Corners;
                }};
    }
};

constexpr Vec3 Aim{0, 0, 20};

TEST(ChasePath, APathIsKeptForHalfASecondOrUntilTheAimMovesFourUnits)
{
    Wall wall;
    ChasePath chase(wall.Planner());
    ChasePath::Waypoint next = chase.Next({0, 0, 0}, Aim, 1);
    EXPECT_EQ(next.At, Vec3(10, 0, 0));
    EXPECT_TRUE(next.Routed);
    chase.Next({1, 0, 0}, Aim, 1.3f);
    chase.Next({2, 0, 0}, Aim + Vec3(3.9f, 0, 0), 1.5f);
    EXPECT_EQ(wall.Searches, 1) << "kept";
    chase.Next({2, 0, 0}, Aim, 1.51f);
    EXPECT_EQ(wall.Searches, 2) << "half a second old";
    chase.Next({2, 0, 0}, Aim + Vec3(0, 0, 4.1f), 1.6f);
    EXPECT_EQ(wall.Searches, 3) << "the aim moved";

    // A free line answers the aim and forgets the path, so the next wall searches again.
    wall.Open = true;
    next = chase.Next({2, 0, 0}, Aim, 1.7f);
    EXPECT_EQ(next.At, Aim);
    EXPECT_FALSE(next.Routed);
    wall.Open = false;
    chase.Next({2, 0, 0}, Aim + Vec3(0, 0, 4.1f), 1.8f);
    EXPECT_EQ(wall.Searches, 4);
}

TEST(ChasePath, ReachedCornersAreDroppedAndTheLastIsKept)
{
    Wall wall;
    ChasePath chase(wall.Planner());
    chase.Next({0, 0, 0}, Aim, 1);
    EXPECT_EQ(chase.Next({7.7f, 0, 0}, Aim, 1.1f).At, Vec3(10, 0, 0)) << "2.3 away: not yet";
    EXPECT_EQ(chase.Next({8.1f, 50, 0}, Aim, 1.2f).At, Vec3(10, 0, 10)) << "within 2.2, measured flat";
    const ChasePath::Waypoint last = chase.Next({10, 0, 9}, Aim, 1.3f);
    EXPECT_EQ(last.At, Vec3(0, 0, 20));
    EXPECT_FALSE(last.Routed);
    EXPECT_EQ(chase.Next({0.5f, 0, 19.5f}, Aim, 1.4f).At, Vec3(0, 0, 20)) << "the last corner stays";
}

TEST(ChasePath, ACornerThatCannotBeApproachedIsSkipped)
{
    Wall wall;
    ChasePath chase(wall.Planner());
    // Held in place 5 units from the first corner: after 0.45 s without 0.35 of progress it is skipped.
    const Vec3 held{5, 0, 0};
    EXPECT_EQ(chase.Next(held, Aim, 1).At, Vec3(10, 0, 0));
    EXPECT_EQ(chase.Next(held, Aim, 1.3f).At, Vec3(10, 0, 0));
    EXPECT_EQ(chase.Next(held, Aim, 1.46f).At, Vec3(10, 0, 10));
    EXPECT_EQ(wall.Searches, 1);

    // Steady progress is no stall: more than 0.2 nearer restarts the watch.
    Wall open;
    ChasePath moving(open.Planner());
    float x = 0;
    for (float t = 1; t < 1.45f; t += 0.05f, x += 0.25f)
        EXPECT_EQ(moving.Next({x, 0, 0}, Aim, t).At, Vec3(10, 0, 0)) << t;
}

TEST(ChasePath, NoPathAnswersTheAim)
{
    Wall wall;
    wall.Corners.clear();
    ChasePath chase(wall.Planner());
    const ChasePath::Waypoint next = chase.Next({0, 0, 0}, Aim, 1);
    EXPECT_EQ(next.At, Aim);
    EXPECT_FALSE(next.Routed);
}

} // namespace
} // namespace qel
