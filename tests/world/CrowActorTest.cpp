/*
 * Checks a single actor of the world, from its speeds and health through its routes to its attack,
 * death and fade. Most tests use a tinted capsule without an animator, which shows the actor's own
 * logic alone; the golem and the geared character add animation, and the last test adds a map with
 * a wall. Time is moved by running frames, and checks are placed just before and just after the
 * moment something should happen. Death starts a timed fade that first hides the renderers and
 * then turns the object off, or destroys it if the actor has been released.
 */
#include "world/CrowActor.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterAssembler.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "character/PieceFxSink.h"
#include "character/WornFx.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "fx/CharacterBuild.h"
#include "fx/EffSkinPlayer.h"
#include "fx/EffectPlayer.h"
#include "fx/PieceFxHost.h"
#include "gamedata/GameData.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/driver/Frames.h"
#include "testbed/pack/effect/SkinEffectWriter.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "tests/world/ActorScene.h"
#include "world/MapAssembler.h"
#include "world/NavQuery.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace qel::test {
namespace {

// Takes the place of the real sink when the golem is assembled, so its renderers are those of the
// body alone.
class NoPieceFx : public PieceFxSink {
public:
    void AddPiece(SceneObject&, const CpsData&, TracePoints&, Renderer*, int, std::shared_ptr<const EffSkin>) override
    {
    }
    void SetAura(SceneObject&, std::string_view) override {}
};

class CrowActorTest : public ActorScene {
protected:
    // The navigation is a static that outlives a test. It is cleared before and after, so a
    // capsule never walks by the map of another test.
    CrowActorTest() { NavQuery::Current = nullptr; }
    ~CrowActorTest() override { NavQuery::Current = nullptr; }

    /// A placeholder body: a tinted capsule without an animator.
    CrowActor& Capsule(Vec3 at = {})
    {
        SceneObject& body = SceneObject::Create("Crow");
        body.SetPosition(at);
        // The renderer sits on a child, as in a real model, so tinting and hiding have to search
        // below the actor's own object. The capsule has exactly one renderer to count.
        SceneObject& shape = body.CreateChild("Shape");
        shape.Add<MeshRenderer>().SetMesh(Primitives::MeshOf(PrimitiveKind::Capsule));
        shape.Get<MeshRenderer>()->SetMaterial(MapAssembler::MakeMaterial("", Color::White, false));
        return body.Add<CrowActor>();
    }

    /// The practice golem, animated as the world animates monsters.
    CrowActor& Golem(Vec3 at)
    {
        SceneObject& root = CharacterAssembler::Build(testbed::PracticeCast::Golem, nullptr, {}, {}, {}, nullptr, _fx);
        root.SetPosition(at);
        CrowActor& actor = root.Add<CrowActor>();
        LegacyAnimator* player = CharacterPreview::SetUpAnimation(root);
        EXPECT_NE(player, nullptr);
        // A fatal assertion can't be used in a function that returns a value, so a missing player
        // only records a failure. The pointer is then left unset, and the tests assert it before
        // they use it.
        if (player)
            actor.Anim = &CharacterAnimator::Attach(root, *player, root.Get<CharacterRig>()->Chf);
        return actor;
    }

    void Shot(const std::string& name)
    {
        const Image frame = testbed::DrawFrame(_driver.GetEngine());
        if (const char* kept = std::getenv("QEL_SHOTS"))
            Files::Write(Path(kept) / name, ImageCodec::EncodePng(frame));
    }

    /// Frames of a sixtieth of a second until the game clock reaches `time`.
    void RunUntil(float time)
    {
        // The clock moves in whole frames, so it may pass the given time by up to a sixtieth of a
        // second. Checks near a limit have to leave room for that.
        while (Time::Game() < time)
            _driver.Frames();
    }

    static int Enabled(const SceneObject& body)
    {
        int count = 0;
        // Inactive objects are counted too, so the number falls only when a renderer itself is
        // switched off, not when the body is deactivated.
        body.ForEachInChildren<Renderer>([&](Renderer& r) { count += r.IsEnabled(); }, Inactive::Include);
        return count;
    }

    NoPieceFx _fx;
};

TEST_F(CrowActorTest, SpeedsComeFromOverridesThenTheRecordThenDefaults)
{
    struct Case {
        float WalkOverride, RunOverride;
        std::optional<std::pair<float, float>> Record; // walk, run
        float Walk, Run;
    };
    CrowActor& actor = Capsule();
    // An override wins over the record, and values as small as 0.1 count as not set. The walk
    // falls back to 15 and the run to twice the walk: a record of 20 and 0 gives 20 and 40. In the
    // fourth row the run override of 0.1 is passed over for the record's 70.
    for (const Case& c : {Case{0, 0, {}, 15, 30}, Case{0, 0, {{20, 0}}, 20, 40}, Case{0, 0, {{0.1f, 50}}, 15, 50},
                          Case{12, 0.1f, {{20, 70}}, 12, 70}, Case{0, 33, {}, 15, 33}}) {
        actor.WalkOverride = c.WalkOverride;
        actor.RunOverride = c.RunOverride;
        // All rows share one actor, so the record of the row before has to go.
        actor.Info.reset();
        if (c.Record) {
            actor.Info.emplace();
            actor.Info->WalkVelo = c.Record->first;
            actor.Info->RunVelo = c.Record->second;
        }
        EXPECT_FLOAT_EQ(actor.WalkSpeed(), c.Walk);
        EXPECT_FLOAT_EQ(actor.RunSpeed(), c.Run);
    }
}

TEST_F(CrowActorTest, HpFractionStaysWithinZeroAndOne)
{
    CrowActor& actor = Capsule();
    // A maximum of 0 means the health is not known and reads as full, which also avoids a division
    // by zero. Outside the range the fraction is clamped: 150 of 100 gives 1 and -5 gives 0.
    for (auto [now, max, expected] :
         {std::tuple{0, 0, 1.f}, {50, 0, 1.f}, {50, 100, 0.5f}, {150, 100, 1.f}, {-5, 100, 0.f}}) {
        actor.HpNow = now;
        actor.HpMax = max;
        EXPECT_FLOAT_EQ(actor.HpFraction(), expected) << now << "/" << max;
    }
}

TEST_F(CrowActorTest, WalksItsWayPointsKeepingWhatIsLeftOfAFramesStep)
{
    CrowActor& actor = Capsule();
    _driver.Frames();
    actor.WalkRoute({0, 0, 0}, Vec3(1, 0, 0), {1, 0, 1}, true);
    // The path holds the corner and the goal; the starting point is not a way point.
    ASSERT_EQ(actor.Path().size(), 2u);
    EXPECT_TRUE(actor.Moving());
    // The last argument asks for a run, and without a record that is 30 units a second.
    EXPECT_FLOAT_EQ(actor.Speed(), 30);
    EXPECT_NEAR(glm::length(actor.Velocity()), 30, 1e-4);
    // One frame of 1/20 s at 30 units a second is 1.5: the corner and half the second leg.
    _driver.Frames(1, 0.05f);
    EXPECT_NEAR(glm::distance(actor.Object().Position(), Vec3(1, 0, 0.5f)), 0, 1e-4);
    _driver.Frames(1, 0.05f);
    // Only half a unit was left of a step of 1.5, so the walk ends exactly on its goal and does
    // not overshoot.
    EXPECT_FALSE(actor.Moving());
    EXPECT_NEAR(glm::distance(actor.Object().Position(), Vec3(1, 0, 1)), 0, 1e-4);
    EXPECT_EQ(actor.Velocity(), Vec3());
    // It faces the way it walked last.
    EXPECT_GT(glm::dot(actor.Object().Forward(), Axis::Forward), 0.99f);

    // Points within half a unit of where it stands are not walked.
    actor.WalkRoute({0, 0, 0}, Vec3(0.3f, 0, 0), {0, 0, 0.4f}, false);
    EXPECT_FALSE(actor.Moving());
    // The server's position is noted even though nothing is walked. It is the origin here, a valid
    // place, so a separate flag tells whether there is an anchor at all.
    EXPECT_EQ(actor.ServerAnchor(), Vec3());
    EXPECT_TRUE(actor.HasServerAnchor());
}

TEST_F(CrowActorTest, AWalkerTurnsAtMostSevenHundredTwentyDegreesASecond)
{
    CrowActor& actor = Capsule();
    _driver.Frames();
    ASSERT_GT(glm::dot(actor.Object().Forward(), Axis::Forward), 0.9999f);
    const Vec3 side(1, 0, 0);
    // Forty units take more than a second even at a run, so the walk can't end before the turn
    // does.
    actor.WalkRoute({}, std::nullopt, side * 40.f, true);
    // Rounding can push the dot product slightly past 1, where acos gives no number, hence the
    // clamp.
    const auto degreesOff = [&] {
        return std::acos(std::clamp(glm::dot(actor.Object().Forward(), side), -1.f, 1.f)) * RadToDeg;
    };
    // A quarter turn takes an eighth of a second: seven sixtieths leave six degrees, the eighth ends it.
    _driver.Frames(7, 1.f / 60);
    // At 720 degrees a second a frame turns 12 degrees: seven make 84 of the 90. The eighth would
    // make 96 and has to stop at the goal.
    EXPECT_NEAR(degreesOff(), 6, 0.5f);
    _driver.Frames(1, 1.f / 60);
    EXPECT_LT(degreesOff(), 0.1f);
}

TEST_F(CrowActorTest, AnAttackFacesItsTargetAtOnceEvenWithoutAnAnimator)
{
    CrowActor& actor = Capsule();
    SceneObject& target = SceneObject::Create("Target");
    target.SetPosition({-10, 0, 0});
    ASSERT_FALSE(actor.Anim);
    actor.Attack(target);
    // No frame has run since the attack, so the turn has to happen inside the call and not at the
    // rate used for walking.
    EXPECT_GT(glm::dot(actor.Object().Forward(), Vec3(-1, 0, 0)), 0.9999f);
}

TEST_F(CrowActorTest, ARouteToWhereItStandsStopsTheWalkAndItsGait)
{
    CrowActor& golem = Golem({});
    ASSERT_TRUE(golem.Anim);
    _driver.Frames();
    // The clip played at rest is remembered, so the test needs no knowledge of clip numbers.
    const int standing = golem.Anim->CurrentMain();
    golem.WalkRoute({}, std::nullopt, {40, 0, 0}, false);
    _driver.Frames(5);
    ASSERT_TRUE(golem.Moving());
    ASSERT_NE(golem.Anim->CurrentMain(), standing);

    const Vec3 at = golem.Object().Position();
    // A goal 0.3 units away is too near to be walked, but the call still has to drop the old
    // route. Otherwise the golem would go on to its first goal.
    golem.WalkRoute(at, std::nullopt, at + Vec3(0.3f, 0, 0), false);
    _driver.Frames();
    EXPECT_FALSE(golem.Moving());
    EXPECT_EQ(golem.Anim->CurrentMain(), standing);
}

TEST_F(CrowActorTest, SyncedMovesBoostALaggingActorAndStopsWalkOrJump)
{
    CrowActor& actor = Capsule();
    const float walk = 15;
    struct Boost {
        float Lag; // how much farther than the server the actor stands from the target
        float Expected;
    };
    // The rows fit 1 + lag / 6, with 6 = 0.4 * 15, held between 0.6 and 2.2. A lag of 6 gives 2,
    // while 12 would give 3 and is cut to 2.2, and -12 would give -1 and is raised to 0.6.
    for (const Boost& c :
         {Boost{0, 1}, Boost{2 * 0.4f * walk, 2.2f}, Boost{-2 * 0.4f * walk, 0.6f}, Boost{0.4f * walk, 2}}) {
        actor.Teleport({0, 0, 0});
        // The server's position lies nearer to the target by the lag. With a lag of 12 the actor
        // has 40 units to go and the server 28.
        actor.MoveToSynced({0, 0, c.Lag}, {0, 0, 40}, false);
        EXPECT_NEAR(actor.Boost(), c.Expected, 1e-4) << c.Lag;
    }

    struct Stop {
        float Away;
        bool Walks;
    };
    // Both limits belong to the walk: from 1 to 90 units the actor hurries to the stopping place,
    // while nearer or farther it is put there at once.
    for (const Stop& c : {Stop{0.99f, false}, Stop{1, true}, Stop{90, true}, Stop{90.01f, false}}) {
        actor.Teleport({0, 0, 0});
        // The teleport brings the actor back to the origin, so each distance is measured from the
        // same place.
        actor.StopSynced({c.Away, 0, 0});
        EXPECT_EQ(actor.Moving(), c.Walks) << c.Away;
        if (c.Walks) {
            EXPECT_FLOAT_EQ(actor.Boost(), 1.6f);
            EXPECT_GE(actor.Speed(), 15);
        } else {
            EXPECT_EQ(actor.Object().Position(), Vec3(c.Away, 0, 0));
        }
    }
}

TEST_F(CrowActorTest, APlaceholderDiesFadesAndHidesUntilReleased)
{
    CrowActor& actor = Capsule();
    _driver.Frames();
    // The health is set above zero so that the check after death shows that the kill itself
    // cleared it.
    actor.HpNow = 40;
    const float died = Time::Game();
    actor.Kill();
    EXPECT_TRUE(actor.Dead);
    EXPECT_EQ(actor.HpNow, 0);
    // A dead actor ignores moves and swings but may still be put in place.
    actor.MoveTo({}, {50, 0, 0}, true, 90);
    actor.Attack(nullptr);
    EXPECT_FALSE(actor.Moving());
    actor.Teleport({3, 0, 0});
    EXPECT_EQ(actor.Object().Position(), Vec3(3, 0, 0));
    actor.Kill(); // twice changes nothing

    // The fade begins 0.05 s after death, and the body turns off 0.7875 s into it.
    RunUntil(died + 0.05f + 0.78f);
    // Fifty frames after death the clock stands at 0.833 s, just short of the turn-off at 0.8375
    // s. The next check comes no earlier than 0.85 s.
    EXPECT_EQ(Enabled(actor.Object()), 1);
    RunUntil(died + 0.05f + 0.8f);
    EXPECT_EQ(Enabled(actor.Object()), 0);
    RunUntil(died + 0.05f + 1.76f);
    EXPECT_FALSE(actor.Object().IsActive());
    // The fade is over after 1.8 s and the object is only inactive. It stays in existence until
    // somebody releases it.
    EXPECT_FALSE(actor.Object().IsDestroyed());

    RunUntil(died + 12);
    actor.ReleaseAfterDeathFx();
    // The fade ended long ago, so the release has nothing to wait for and destroys the object
    // within the call.
    EXPECT_TRUE(actor.Object().IsDestroyed());
}

TEST_F(CrowActorTest, ReleasingALivingActorKillsItAndDestroysItAfterTheFade)
{
    CrowActor& actor = Capsule();
    _driver.Frames();
    const float died = Time::Game();
    // The actor was never killed, so the release has to start the death itself and leave the body
    // in place until the fade is done.
    actor.ReleaseAfterDeathFx();
    EXPECT_TRUE(actor.Dead);
    RunUntil(died + 0.05f + 1.72f);
    EXPECT_FALSE(actor.Object().IsDestroyed());
    // After this point the reference to the actor may dangle, so its end is watched through a
    // handle.
    const Handle<SceneObject> body = &actor.Object();
    RunUntil(died + 0.05f + 1.78f);
    _driver.Frames();
    EXPECT_FALSE(body);
}

TEST_F(CrowActorTest, TheGhostTintsTheBodyButNotWhatEffectsMade)
{
    CrowActor& actor = Capsule();
    // An effect put on the actor's own object does not make the body the effect's; one attached below it does.
    EffectPlayer* onBody = EffectPlayer::Play({.File = "practice_buff.egp", .MaxDuration = 60});
    ASSERT_NE(onBody, nullptr);
    // The effect's object becomes a child of the actor, which makes its renderers part of the same
    // tree that the ghost walks through.
    onBody->Object().SetParent(&actor.Object());
    _driver.Frames();
    // This second player sits on the actor's own object. If its mere presence above a renderer
    // counted, the capsule would be taken for an effect and never tinted.
    actor.Object().Add<EffectPlayer>(onBody->Group());
    std::vector<Renderer*> effectRenderers = onBody->Object().GetAllInChildren<Renderer>(Inactive::Include);
    // With an empty list the loop at the end would pass without checking anything.
    ASSERT_FALSE(effectRenderers.empty());

    actor.Kill();
    const Renderer& shape = *actor.Object().FindChild("Shape")->Get<Renderer>();
    // The tint is there right after the kill, before any frame has run.
    ASSERT_TRUE(shape.Overrides().Has("_Color"));
    for (const Renderer* renderer : effectRenderers)
        EXPECT_FALSE(renderer->Overrides().Has("_Color"));
}

TEST_F(CrowActorTest, ACharacterBuiltWithItsPieceEffectsFadesAndGoes)
{
    // An upgraded sword in the hand: the builder the world uses puts a piece-effect host on the model, above every
    // body renderer.
    WornFx fx;
    // Grades are kept by slot, and slot 4 is the one the sword is worn in below; the two have to
    // agree for the sword to count as upgraded.
    fx.GradesBySlot[4] = 3;
    const std::pair<int, std::string> sword{4, std::string(testbed::PracticeCast::Sword)};
    SceneObject& body = CharacterBuild::Build(testbed::PracticeCast::Female, nullptr, {}, {&sword, 1}, {}, &fx);
    // The host has to be present, or the test would not show that the body still fades underneath
    // one.
    ASSERT_FALSE(body.GetAllInChildren<PieceFxHost>(Inactive::Include).empty());
    CrowActor& actor = body.Add<CrowActor>();
    if (LegacyAnimator* player = CharacterPreview::SetUpAnimation(body))
        actor.Anim = &CharacterAnimator::Attach(body, *player, body.Get<CharacterRig>()->Chf);
    Eye().SetPosition({-14, 14, -26});
    Eye().LookAt({0, 6, 0});
    _driver.Frames(5);
    Shot("geared-alive.png");
    // The renderers are counted while the character lives, so that later counts can tell fading
    // from gone.
    const int shown = Enabled(body);
    ASSERT_GT(shown, 0);
    const float died = Time::Game();
    actor.Kill();
    // With an animator the fade begins 0.55 s after death, not 0.05 s as for the capsule, which
    // leaves time for the death animation to show. This is 0.45 s into it.
    RunUntil(died + 0.55f + 0.45f);
    Shot("geared-fade.png");
    const Renderer& first = *body.GetAllInChildren<Renderer>(Inactive::Include).front();
    // Which of the two colour properties is overridden depends on the material, so either will do.
    EXPECT_TRUE(first.Overrides().Has("_Color") || first.Overrides().Has("_BaseColor"));
    EXPECT_EQ(Enabled(body), shown) << "fading, not gone";
    // The renderers go off 0.7875 s into the fade, so at 0.8 s none may be left.
    RunUntil(died + 0.55f + 0.8f);
    EXPECT_EQ(Enabled(body), 0);
    Shot("geared-gone.png");
    RunUntil(died + 0.55f + 1.76f);
    EXPECT_FALSE(body.IsActive());
}

TEST_F(CrowActorTest, DeathPlaysTheVanishSkinOnTheActorsOwnObjectOnce)
{
    // The skin is written under the name that the rules give for the vanish effect. The paths are
    // reset after that, so the new file is found when the actor dies.
    Files::Write(AssetPaths::EffectChar() / GameData::Rules().EraseEffect, testbed::WriteEffSkin({{.Piece = 0}}));
    AssetPaths::Reset();
    CrowActor& actor = Capsule();
    actor.Kill();
    // The second kill must not add another vanish to the one already playing.
    actor.Kill();
    const std::vector<EffSkinPlayer*> vanishes = actor.Object().GetAllInChildren<EffSkinPlayer>(Inactive::Include);
    ASSERT_EQ(vanishes.size(), 1u);
    EXPECT_EQ(&vanishes[0]->Object(), &actor.Object());
    EXPECT_FLOAT_EQ(vanishes[0]->AlphaScale, 0.55f);
    // The vanish sits on the body itself, so the body still fades.
    EXPECT_TRUE(actor.Object().FindChild("Shape")->Get<Renderer>()->Overrides().Has("_Color"));
}

TEST_F(CrowActorTest, AMonsterWalksRoundAWallSwingsDiesAndFades)
{
    namespace P = testbed::PracticeMaps;
    testbed::WritePracticeMaps(_data.Path(), testbed::PackKeys::Standard());
    AssetPaths::Reset();
    MapAssembler::ForgetCaches();
    MapAssembler::Build(std::string(P::Campus));
    ASSERT_TRUE(NavQuery::Current);

    // The two places lie 20 units on either side of the wall, with its length between them and the
    // open ground.
    const Vec3 south{183, 0, P::WallZ - 20}, north{181, 0, P::WallZ + 20};
    CrowActor& golem = Golem(south);
    ASSERT_TRUE(golem.Anim);
    golem.Anim->Peace = false;
    _driver.Frames();
    golem.MoveTo(south, north, false, 90);
    ASSERT_GE(golem.Path().size(), 2u) << "a straight line would cross the wall";
    // The way round adds points before the goal but must not move the goal itself.
    EXPECT_EQ(golem.Path().back(), north);

    bool rounded = false;
    // The walk gets at most 2400 frames, 40 seconds. A golem that gets stuck leaves the loop still
    // moving and fails below, so the test can't hang.
    for (int frame = 0; frame < 60 * 40 && golem.Moving(); ++frame) {
        _driver.Frames();
        const Vec3 at = golem.Object().Position();
        // Being beyond either end of the wall once is enough; this shows that the detour was
        // really walked and not only planned.
        rounded = rounded || at.x < P::WallFromX || at.x > P::WallToX;
        // Along the wall's length no position within one unit of its line is allowed, which
        // catches a step through it from either side.
        EXPECT_FALSE(at.x > P::WallFromX && at.x < P::WallToX && std::abs(at.z - P::WallZ) < 1) << "through the wall";
        if (frame == 120) {
            Eye().SetPosition(at + Vec3(0, 60, -90));
            Eye().LookAt(at);
            Shot("crow-walk.png");
        }
    }
    EXPECT_TRUE(rounded);
    EXPECT_FALSE(golem.Moving());
    EXPECT_LT(CrowActor::HorizontalDist(golem.Object().Position(), north), 0.01f);

    SceneObject& foe = SceneObject::Create("Foe");
    foe.SetPosition(north + Vec3(-10, 0, 0));
    golem.Attack(&foe);
    EXPECT_TRUE(golem.Anim->Busy());
    // Unlike the capsule's test, this one gives the golem some frames of its swing and checks that
    // it still faces the foe, which stands 10 units to the left.
    _driver.Frames(10);
    EXPECT_GT(glm::dot(golem.Object().Forward(), -Axis::Right), 0.99f);
    Eye().SetPosition(north + Vec3(-5, 25, 45)); // on the wall's far side
    Eye().LookAt(north + Vec3(-5, 8, 0));
    Shot("crow-swing.png");

    golem.Kill();
    EXPECT_TRUE(golem.Anim->Dead);
    const int shown = Enabled(golem.Object());
    ASSERT_GT(shown, 0);
    // Forty frames are 0.667 s, a little over a tenth of a second into the fade that begins at
    // 0.55 s, so every renderer is still on.
    _driver.Frames(40);
    Shot("crow-ghost.png");
    EXPECT_EQ(Enabled(golem.Object()), shown); // fading, not gone
    const Handle<SceneObject> body = &golem.Object();
    // The golem is released in the middle of its fade. The fade runs to its end at 0.55 + 1.75 =
    // 2.3 s after death, and the 120 frames that follow reach past 2.6 s.
    golem.ReleaseAfterDeathFx();
    _driver.Frames(120);
    EXPECT_FALSE(body);
}

} // namespace
} // namespace qel::test
