/*
 * Drives a character's animator through idling, moving, attacking, casting and dying, and checks
 * which clip it picks and which flags it reports. The States fixture assembles a body, gets a
 * LegacyAnimator from the preview setup and attaches a CharacterAnimator that steers it. A test
 * changes fields or asks for a one-shot, then calls Run so that the frames carry it out. The
 * remaining tests cover clip loading with damaged data and the table that turns held weapons into
 * stances.
 */
#include "character/CharacterAnimator.h"
#include "character/CharacterAssembler.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "character/LegacyAnimator.h"
#include "character/SoundFx.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/ItemInfo.h"
#include "testbed/pack/SkinWriter.h"
#include "tests/character/CastFixture.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::PracticeCast;

class States : public CastTest {
protected:
    States()
    {
        // The order matters: the player comes from the assembled root, and the animator needs both
        // the player and the Chf kept in the root's rig.
        SceneObject& root = CharacterAssembler::Build(PracticeCast::Male, nullptr, {}, {}, {}, nullptr, _fx);
        _player = CharacterPreview::SetUpAnimation(root);
        _states = &CharacterAnimator::Attach(root, *_player, root.Get<CharacterRig>()->Chf);
        _states->WeaponSub = _states->AttackSub = 1;
        _states->Peace = false;
    }

    LegacyAnimator* _player;
    CharacterAnimator* _states;
};

TEST_F(States, TheIdleClipComesFirstAndMovingPicksTheGait)
{
    // True before any frame has run: attaching the animator is enough to take over the player.
    EXPECT_TRUE(_player->Driven);
    Run(1);
    EXPECT_EQ(_states->Current(), "cast_h_stay.x");
    // A change of gait is picked up by the next frame, hence a Run before each check of Current.
    // Death, tested below, switches the clip at once.
    _states->MovingOverride = true;
    Run(1);
    EXPECT_EQ(_states->Current(), "cast_h_run.x");
    _states->Running = false;
    _states->MoveSpeed = 0.01f;
    Run(1);
    EXPECT_EQ(_states->Current(), "cast_h_walk.x");
    EXPECT_FLOAT_EQ(_player->Speed, 0.1f);
    _states->MovingOverride.reset();
    Run(1);
    EXPECT_EQ(_states->Current(), "cast_h_stay.x");
}

TEST_F(States, AnAttackRunsOnceCallsBackAndStrikesWithItsSoundOnItsTick)
{
    int ended = 0;
    // The counter, unlike a flag, would show a callback that came twice.
    ASSERT_TRUE(_states->PlayAttack([&] { ++ended; }));
    EXPECT_TRUE(_states->Attacking());
    EXPECT_FALSE(_states->AttackPastStrike());
    // A hit reaction does not cut an attack short.
    _states->PlayShock();
    EXPECT_TRUE(_states->Attacking());

    // Frames of 0.1 s: 480 ticks each; the strike and its sound fall in the fifth.
    Run(4, 0.1f);
    EXPECT_EQ(SoundFx::SourceCount(), 0);
    Run(1, 0.1f);
    EXPECT_TRUE(_states->AttackPastStrike());
    ASSERT_EQ(SoundFx::SourceCount(), 1);
    // A sixth frame, past the strike, must not sound it again.
    Run(1, 0.1f);
    EXPECT_EQ(SoundFx::SourceCount(), 1);

    // Another 2.5 seconds, well past the end of the clip. The count of 1 then shows that the
    // callback did not come again on the idle frames after it.
    Run(10, 0.25f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(_states->Busy());
    EXPECT_EQ(_states->Current(), "cast_h_stay.x");
}

TEST_F(States, DeathPlaysOnceAndHoldsUntilRevived)
{
    _states->SetDead(true);
    // Killing the dead again must change nothing: the state and clip below are those of a single
    // death.
    _states->SetDead(true);
    EXPECT_TRUE(_states->HoldingDeath);
    EXPECT_EQ(_states->Current(), "cast_h_die.x");
    // Three seconds, enough for the clip to end. The player is then switched off, which freezes
    // the pose, while Busy stays true so that the dead do not count as idle.
    Run(30, 0.1f);
    EXPECT_FALSE(_player->IsEnabled());
    EXPECT_TRUE(_states->Busy());
    _states->SetDead(false);
    EXPECT_TRUE(_player->IsEnabled());
    Run(1);
    EXPECT_EQ(_states->Current(), "cast_h_stay.x");
    EXPECT_FALSE(_states->Busy());
}

TEST_F(States, OneShotsWithoutClipsChangeNothing)
{
    // With no clip for this skill the call returns false and leaves no cast behind, so a caller
    // must not wait for its callback.
    EXPECT_FALSE(_states->PlaySkill(28, 3, nullptr));
    EXPECT_FALSE(_states->Casting());
    _states->AttackSub = 16;
    // 7 is a marker: a refused attack must leave the last choice as it was.
    _states->LastAttackSelect = 7;
    // No attack of stance 16, nor of stance 0.
    EXPECT_FALSE(_states->PlayAttack(nullptr));
    EXPECT_EQ(_states->LastAttackSelect, 7);
    EXPECT_TRUE(_states->PlaySkill(9, 1, nullptr));
    EXPECT_TRUE(_states->Casting());
    _states->CancelOneShot();
    EXPECT_FALSE(_states->Busy());
}

TEST_F(CastTest, AMissingOrBrokenClipCostsOnlyItself)
{
    // This file exists but cannot be parsed, while gone_stay has no file at all. Both stand before
    // the good clip in the list, so the idle clip has to come from the third entry.
    Put("Data/animation/broken_stay.bin", ToBytes("not a clip"));
    Put("Data/skinobject/clips.chf",
        testbed::SkinWriter::Chf({.Version = 263,
                                  .Skeleton = "cast_human.x",
                                  .Pieces = {"cast_m_head.cps"},
                                  .Animations = {"gone_stay.x", "broken_stay.x", "cast_h_stay.x", "cast_h_run.x"}}));
    SceneObject& root = CharacterAssembler::Build("clips.chf", nullptr, {}, {}, {}, nullptr, _fx);
    LegacyAnimator* player = CharacterPreview::SetUpAnimation(root);
    ASSERT_TRUE(player);
    EXPECT_TRUE(_log.Has("[ANI] broken_stay.x: "));
    EXPECT_EQ(player->Clip, player->IdleClip);
    EXPECT_NE(player->IdleClip->SourcePath.find("cast_h_stay"), std::string::npos);
    // Without a walk clip the run clip serves.
    ASSERT_TRUE(player->WalkClip);
    EXPECT_NE(player->WalkClip->SourcePath.find("cast_h_run"), std::string::npos);

    // No animation list at all: the setup returns null and the character is kept, unmoving,
    // instead of the build failing.
    Put("Data/skinobject/still.chf",
        testbed::SkinWriter::Chf({.Version = 263, .Skeleton = "cast_human.x", .Pieces = {"cast_m_head.cps"}}));
    SceneObject& still = CharacterAssembler::Build("still.chf", nullptr, {}, {}, {}, nullptr, _fx);
    EXPECT_FALSE(CharacterPreview::SetUpAnimation(still));
    EXPECT_TRUE(_log.Has("[CHAR] still has no animation list; staying in bind pose."));
}

TEST(CharacterAnimator, WeaponStancesFollowKindAndHandFlags)
{
    const auto item = [](uint32_t kind, uint32_t flags) {
        ItemInfo info;
        info.Attack = kind;
        info.HandFlags = flags;
        return info;
    };
    // The cases hold its address, so it must outlive the table.
    const ItemInfo left1 = item(1, 0);
    // Stance and Attack differ in one row: kind 11 with flags 4 stands as 19 but attacks as 16. In
    // the others they agree, as for kind 1, which gives 1 alone, 2 with flag 1, 9 with flags 3 and
    // 3 with a second weapon in the left hand.
    const struct {
        ItemInfo Right;
        const ItemInfo* Left;
        int Stance, Attack;
    } cases[] = {
        {item(1, 0), &left1, 3, 3},     {item(1, 0), nullptr, 1, 1},  {item(1, 1), nullptr, 2, 2},
        {item(1, 3), nullptr, 9, 9},    {item(2, 0), &left1, 14, 14}, {item(2, 1), nullptr, 12, 12},
        {item(11, 4), nullptr, 19, 16}, {item(16, 0), nullptr, 0, 0}, {item(7, 0), nullptr, 6, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterAnimator::CheckAniSub(&c.Right, c.Left), c.Stance) << c.Right.Attack;
        EXPECT_EQ(CharacterAnimator::CheckAttackAniSub(&c.Right, c.Left), c.Attack) << c.Right.Attack;
    }
    // The right hand decides: without a weapon there, the one in the left is ignored.
    EXPECT_EQ(CharacterAnimator::CheckAniSub(nullptr, &left1), 0);
}

} // namespace
} // namespace qel
