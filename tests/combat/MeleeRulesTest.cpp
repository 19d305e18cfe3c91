/*
 * Fixes the numeric edges of melee combat: which actor is picked as target, when a run of
 * unanswered swings is given up, and when a chase counts as arrived. The target search and the
 * chase rules are pure functions of their arguments. The swing watch keeps state between calls, so
 * its expectations depend on the swings made before them.
 */
#include "combat/ChaseRules.h"
#include "combat/FoeSearch.h"
#include "combat/SwingWatch.h"
#include "gamedata/CrowInfo.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(FoeSearch, NearestLiveFoeStrictlyWithinAndTheFirstOnTies)
{
    const CrowInfo mob{.Kind = CrowKind::Mob};
    // Id 1 is nearer than the other foes but dead, id 4 is nearest of all but no foe, and ids 2
    // and 3 are both exactly 100 away. That leaves the summon, id 5 at 80, as the nearest foe.
    const std::vector<CombatActor> actors{
        {.Id = 1, .Position = {0, 0, 50}, .Dead = true, .Info = &mob, .Foe = true},
        {.Id = 2, .Position = {0, 0, 100}, .Info = &mob, .Foe = true},
        {.Id = 3, .Position = {100, 0, 0}, .Info = &mob, .Foe = true},
        {.Id = 4, .Position = {0, 0, 10}, .Info = &mob},
        {.Id = 5, .Position = {0, 80, 0}, .IsSummon = true, .Info = &mob, .Foe = true},
    };
    EXPECT_EQ(FoeSearch::NearestFoe(actors, {}, 200)->Id, 5u);
    EXPECT_EQ(FoeSearch::NearestFoe(actors, {}, 80), nullptr) << "strictly below";
    EXPECT_EQ(FoeSearch::NearestMob(actors, {}, 200)->Id, 4u) << "monsters, foes or not, but no summons";
    // On the ground id 4 is 10 away, inside 11, although the measuring point is 500 higher.
    EXPECT_EQ(FoeSearch::NearestMobTo(actors, {0, 500, 0}, 11)->Id, 4u) << "height does not count";
    const std::vector<CombatActor> tie{actors[2], actors[1]};
    EXPECT_EQ(FoeSearch::NearestFoe(tie, {}, 200)->Id, 3u);
    // Measured from where the avatar stands.
    EXPECT_EQ(FoeSearch::NearestFoe(actors, {100, 0, 10}, 200)->Id, 3u);
    EXPECT_EQ(FoeSearch::NearestMob(actors, {0, 0, 90}, 200)->Id, 2u);
}

TEST(SwingWatch, RechecksAfterFiveAndClearsAMonsterAfterTenOverFiveSeconds)
{
    SwingWatch watch;
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(watch.Swing(7, true, 0.1f * i), SwingWatch::Verdict::Keep);
    // The fifth unanswered swing drops the arrival, so that reach is tested again.
    EXPECT_EQ(watch.Swing(7, true, 0.5f), SwingWatch::Verdict::ForgetArrival);
    for (int i = 6; i <= 10; ++i)
        EXPECT_EQ(watch.Swing(7, true, 0.1f * i), SwingWatch::Verdict::Keep) << "ten within five seconds";
    // The first swing was at 0.1, so 5.1 seconds have now passed with more than ten swings
    // unanswered. Clearing also resets the count.
    EXPECT_EQ(watch.Swing(7, true, 5.2f), SwingWatch::Verdict::Clear);
    EXPECT_EQ(watch.Unanswered(), 0);

    for (int i = 0; i < 12; ++i)
        watch.Swing(8, false, static_cast<float>(i));
    EXPECT_EQ(watch.Swing(8, false, 20), SwingWatch::Verdict::Keep) << "players are never cleared";
    watch.Answered(8);
    EXPECT_EQ(watch.Unanswered(), 0);
    watch.Swing(8, true, 30);
    // An answer from another target leaves the count for target 8 alone.
    watch.Answered(9);
    EXPECT_EQ(watch.Unanswered(), 1);

    // Very short delays are raised to 0.15 seconds, and an unknown one becomes a full second.
    EXPECT_EQ(SwingWatch::NextSwingDelay(0.05f), 0.15f);
    EXPECT_EQ(SwingWatch::NextSwingDelay(0.8f), 0.8f);
    EXPECT_EQ(SwingWatch::NextSwingDelay(std::nullopt), 1);
}

TEST(ChaseRules, ArrivalTighteningAndStickiness)
{
    EXPECT_TRUE(ChaseRules::InReach({.Distance = 10, .Reach = 10}));
    EXPECT_FALSE(ChaseRules::InReach({.Distance = 10, .Reach = 10, .Tighten = true}));
    // For half a second after arriving, the same target may drift a little past the reach: 13
    // against 10 still holds, 14 does not.
    EXPECT_TRUE(ChaseRules::InReach({.Distance = 13, .Reach = 10, .SameTarget = true, .SinceArrival = 0.5f}));
    EXPECT_FALSE(ChaseRules::InReach({.Distance = 13, .Reach = 10, .SameTarget = true, .SinceArrival = 0.6f}));
    EXPECT_FALSE(ChaseRules::InReach({.Distance = 14, .Reach = 10, .SameTarget = true}));

    EXPECT_EQ(ChaseRules::ChaseSpeed(40, 0), 1);
    EXPECT_EQ(ChaseRules::ChaseSpeed(40, std::numeric_limits<float>::quiet_NaN()), 1);
    // 20 / 40 applies half of the second vector; 400 / 40 would be ten times it, but the share
    // stops at one.
    EXPECT_EQ(ChaseRules::LeadAim({0, 0, 0}, {10, 0, 0}, 20, 40), Vec3(5, 0, 0));
    EXPECT_EQ(ChaseRules::LeadAim({0, 0, 0}, {10, 0, 0}, 400, 40), Vec3(10, 0, 0));
    // The goal moves back from 20 to 15 along the ground and keeps its height of 3. A goal only
    // 0.05 away is returned as it is.
    EXPECT_EQ(ChaseRules::PullBack({0, 0, 0}, {0, 3, 20}, 10), Vec3(0, 3, 15));
    EXPECT_EQ(ChaseRules::PullBack({0, 0, 0}, {0.05f, 3, 0}, 10), Vec3(0.05f, 3, 0));
}

} // namespace
} // namespace qel
