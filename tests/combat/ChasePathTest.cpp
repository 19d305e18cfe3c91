/*
 * Checks how a chaser picks the next point to walk to. Next takes the position, the aim, whether
 * the line to it is free, the time and a planner, and keeps the planned path between calls, so the
 * calls within a test form one timeline. A counting planner shows when a new path was really asked
 * for. Time is passed in by the caller, which lets the limits be tested exactly.
 */
#include "combat/ChasePath.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// A planner that always answers the same corners toward the goal and counts its calls.
struct CountingPlanner {
    std::vector<Vec3> Corners;
    int Calls = 0;

    ChasePath::Planner Get()
    {
        // The function holds a pointer to this planner, so the planner must outlive its use.
        return [this](Vec3, Vec3 to) {
            ++Calls;
            std::vector<Vec3> path = Corners;
            path.push_back(to);
            return std::optional(path);
        };
    }
};

TEST(ChasePath, ThePathIsKeptForHalfASecondUnlessTheAimMovesFourUnits)
{
    CountingPlanner planner{.Corners = {{10, 0, 0}}};
    ChasePath chase;
    const Vec3 aim{10, 0, 30};
    EXPECT_EQ(chase.Next({}, aim, false, 0, planner.Get()).Point, Vec3(10, 0, 0));
    EXPECT_TRUE(chase.Next({0, 0, 1}, aim, false, 0.4f, planner.Get()).Routed);
    EXPECT_EQ(planner.Calls, 1) << "within 0.5 s the path is reused";
    chase.Next({0, 0, 2}, aim + Vec3{0, 0, 3.9f}, false, 0.5f, planner.Get());
    EXPECT_EQ(planner.Calls, 1) << "an aim 3.9 away is the same aim";
    // Same time as the call before, so the moved aim alone causes the new plan. It also restarts
    // the half second: the next call comes 0.51 s after this one.
    chase.Next({0, 0, 2}, aim + Vec3{0, 0, 4.1f}, false, 0.5f, planner.Get());
    EXPECT_EQ(planner.Calls, 2) << "an aim more than 4 away is planned for";
    chase.Next({0, 0, 3}, aim + Vec3{0, 0, 4.1f}, false, 1.01f, planner.Get());
    EXPECT_EQ(planner.Calls, 3) << "more than 0.5 s later the path is planned anew";

    const ChasePath::Step free = chase.Next({}, aim, true, 1.1f, planner.Get());
    EXPECT_EQ(free.Point, aim);
    EXPECT_FALSE(free.Routed);
    EXPECT_FALSE(chase.HasPath()) << "a free line forgets the path";
}

TEST(ChasePath, ReachedCornersAreDroppedAndTheLastPointIsTheAim)
{
    CountingPlanner planner{.Corners = {{10, 0, 0}, {10, 0, 20}}};
    ChasePath chase;
    const Vec3 aim{30, 0, 20};
    // The corner counts as reached at 2.0 but not at 2.3, so the chaser turns before standing
    // exactly on it. All calls here fall within 0.3 s and work on the first path.
    EXPECT_EQ(chase.Next({8.0f, 0, 0}, aim, false, 0, planner.Get()).Point, Vec3(10, 0, 20)) << "2.0 away: reached";
    EXPECT_EQ(chase.Next({10, 0, 17.7f}, aim, false, 0.1f, planner.Get()).Point, Vec3(10, 0, 20))
        << "2.3 away: still the corner";
    const ChasePath::Step last = chase.Next({10, 0, 18.5f}, aim, false, 0.2f, planner.Get());
    EXPECT_EQ(last.Point, aim);
    EXPECT_FALSE(last.Routed) << "the aim itself is no corner";
    EXPECT_EQ(chase.Next({30, 0, 20}, aim, false, 0.3f, planner.Get()).Point, aim) << "the aim is never dropped";
}

TEST(ChasePath, ACornerWithoutHeadwayIsSkippedAfterItsTime)
{
    CountingPlanner planner{.Corners = {{10, 0, 0}, {20, 0, 0}}};
    ChasePath chase;
    const Vec3 aim{20, 0, 20};
    const Vec3 stuck{0, 0, 0};
    EXPECT_EQ(chase.Next(stuck, aim, false, 0, planner.Get()).Point, Vec3(10, 0, 0));
    EXPECT_EQ(chase.Next(stuck + Vec3{0.1f, 0, 0}, aim, false, 0.44f, planner.Get()).Point, Vec3(10, 0, 0))
        << "not yet 0.45 s";
    // Still under half a second, so the change of corner comes from the skip and not from a new
    // plan.
    EXPECT_EQ(chase.Next(stuck + Vec3{0.1f, 0, 0}, aim, false, 0.46f, planner.Get()).Point, Vec3(20, 0, 0))
        << "0.1 of headway in 0.46 s: skipped";

    ChasePath moving;
    float x = 0;
    // Stays about 9 units short of the corner, so it is neither reached nor, with steady movement,
    // given up.
    for (float now = 0; now < 0.5f; now += 0.05f, x += 0.1f)
        EXPECT_EQ(moving.Next({x, 0, 0}, aim, false, now, planner.Get()).Point, Vec3(10, 0, 0))
            << "two units a second is headway at " << now;
}

TEST(ChasePath, NoWayAnswersTheAim)
{
    ChasePath chase;
    // An empty optional means no path was found; the chaser then heads straight for the aim.
    const auto none = [](Vec3, Vec3) { return std::optional<std::vector<Vec3>>(); };
    const ChasePath::Step step = chase.Next({}, {5, 0, 5}, false, 0, none);
    EXPECT_EQ(step.Point, Vec3(5, 0, 5));
    EXPECT_FALSE(step.Routed);
}

} // namespace
} // namespace qel
