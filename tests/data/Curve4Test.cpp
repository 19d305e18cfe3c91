#include "data/effect/Curve4.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

Curve4 Keys(float rate1, float rate2, float start, float mid1, float mid2, float end)
{
    return {rate1, rate2, start, mid1, mid2, end};
}

TEST(Curve4Test, EvalFollowsTheKeys)
{
    struct Case {
        Curve4 Curve;
        float T;
        float Expected;
    };
    const Case cases[] = {
        // No first segment: Start plays no part, and the line runs from Mid1 towards Mid2, ending on End.
        {Keys(0, 100, 9, 0, 10, 20), 0, 0},
        {Keys(0, 100, 9, 0, 10, 20), 0.5f, 5},
        {Keys(0, 100, 9, 0, 10, 20), 1, 20},
        // Equal rates jump from the first line to the last at the middle.
        {Keys(50, 50, 0, 2, 10, 20), 0.25f, 1},
        {Keys(50, 50, 0, 2, 10, 20), 0.5f, 10},
        {Keys(50, 50, 0, 2, 10, 20), 0.75f, 15},
        {Keys(25, 75, 1, 2, 3, 4), 2, 4},
        {Keys(25, 75, 1, 2, 3, 4), -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.Curve.Eval(c.T), c.Expected) << "t=" << c.T;
}

TEST(Curve4Test, PcAlphaAimsBelowTheEndAndClamps)
{
    const Curve4 fade = Keys(20, 80, 1, 1, 1, 0);
    EXPECT_FLOAT_EQ(fade.Pc(0.8f, 1, 1, true), 1);
    // The slope is (0 - 1 - 0.1) / 0.2 = -5.5.
    EXPECT_NEAR(fade.Pc(0.9f, 1, 1, true), 1 - 0.1f * 5.5f, 1e-5f);
    EXPECT_NEAR(fade.Pc(0.98f, 1, 1, true), 0.01f, 1e-4f);
    EXPECT_FLOAT_EQ(fade.Pc(0.99f, 1, 1, true), 0);
    EXPECT_FLOAT_EQ(fade.Pc(3, 1, 1, true), 0);

    const Curve4 hold = Keys(20, 80, 0, 0.5f, 2, 2);
    EXPECT_FLOAT_EQ(hold.Pc(1, 0, 1, true), 1);
    EXPECT_FLOAT_EQ(hold.Pc(0.5f, 2, 1, true), 1);
}

TEST(Curve4Test, PcPlainRunsOnPastTheEnd)
{
    const Curve4 rise = Keys(25, 75, 1, 2, 3, 4);
    EXPECT_FLOAT_EQ(rise.Pc(0, 1, 1, false), 1);
    EXPECT_FLOAT_EQ(rise.Pc(0.5f, 1, 1, false), 2.5f);
    EXPECT_FLOAT_EQ(rise.Pc(1, 1, 1, false), 4);
    EXPECT_FLOAT_EQ(rise.Pc(1.25f, 1, 1, false), 5);
    // A scaled start and gain give the scaled curve.
    EXPECT_FLOAT_EQ(rise.Pc(1, 0.5f, 0.5f, false), 2);

    const Curve4 fall = Keys(50, 100, 1, -5, -5, -5);
    EXPECT_FLOAT_EQ(fall.Pc(0.5f, 1, 1, false), 0);
    EXPECT_FLOAT_EQ(fall.Pc(-1, -3, 1, false), 0);
}

} // namespace
} // namespace qel
