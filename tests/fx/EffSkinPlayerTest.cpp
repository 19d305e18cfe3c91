/*
 * Plays skin-effect files on a built character and checks the groups, glows, tints, ghosts and
 * line emitters that result. Each test assembles records as bytes, writes them to a file for the
 * sword slot through Put and starts that file with EffSkinPlayer::Play, which returns null if the
 * file is not there. The player sits on the character and owns what it makes, so destroying it and
 * running a frame must leave the character as it was before. Several tests therefore compare the
 * sword's materials and overrides from before, during and after a playback.
 */
#include "fx/EffSkinPlayer.h"
#include "character/CharacterRig.h"
#include "character/TracePoints.h"
#include "data/character/CpsData.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "fx/BlurTrail.h"
#include "fx/CharacterBuild.h"
#include "fx/PieceFxHost.h"
#include "platform/Files.h"
#include "testbed/pack/effect/SkinEffectWriter.h"
#include "testbed/pack/skinfx/SkinFxPack.h"
#include "tests/fx/FxScene.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testbed::PracticeCast;
using testbed::SkinData;
using testbed::SkinRecord;

// The piece type that the effect files below are written for, and the one whose renderers are
// inspected.
constexpr int Sword = 4;

// Stands a practice character before the camera. The static helpers each encode one kind of record
// at fixed byte positions; Put wraps a list of them into a file.
class SkinPlayback : public FxScene {
protected:
    SkinPlayback() : _man(CharacterBuild::Build(PracticeCast::Male, nullptr))
    {
        Camera::Main()->Object().SetPosition({0, 11, 30});
        Camera::Main()->Object().LookAt({0, 9, 0});
        _traces = _man.GetInChildren<TracePoints>();
        Frame();
    }

    /// A skin-effect file of one slot for the sword; every test writes its own, since sets are kept.
    std::string Put(std::string name, std::vector<Bytes> records)
    {
        // The paths are reset after the write, so that the lookup made by the next Play takes in
        // the new file.
        Files::Write(_data.Path() / "Data" / "effect" / "char" / name,
                     testbed::WriteEffSkin({{.Piece = Sword, .Records = std::move(records)}}));
        AssetPaths::Reset();
        return name;
    }
    // The flag bits choose how the group is placed: bit 4 sits it on the first point, bit 5 uses
    // both points, and with bit 5 go bit 2 for a single run or bit 1 for swinging. IMAGE01 and
    // IMAGE02 name the two trace points; repeatSpeed matters only to the swing.
    static Bytes Single(uint32_t flags, float repeatSpeed = 1)
    {
        return SkinRecord(0, 262,
                          SkinData(360)
                              .U32(0, flags)
                              .F32(20, 1)
                              .F32(32, repeatSpeed)
                              .Str(36, "practice_buff.egp")
                              .Str(296, "IMAGE01")
                              .Str(328, "IMAGE02")
                              .Take());
    }
    static Bytes Glow() { return SkinRecord(8, 257, SkinData(8).Take()); }
    // The colour's own alpha is not written: the fourth value is fixed at 1, so only red, green
    // and blue of the argument count.
    static Bytes Ambient(Color color, float src)
    {
        return SkinRecord(
            15, 260,
            SkinData(32).U32(0, 1).F32(8, color.R).F32(12, color.G).F32(16, color.B).F32(20, 1).F32(24, src).Take());
    }
    // The count limits how many copies may live at once, and the unit sets the time between
    // copies.
    static Bytes Ghost(int count, int unit)
    {
        return SkinRecord(
            18, 256, SkinData(20).U32(4, static_cast<uint32_t>(count)).U32(8, 200).U32(12, unit).U32(16, ~0u).Take());
    }
    static Bytes Lines()
    {
        // Pairs (0, 1) and (1, 2); the third name is no bone of the cast.
        SkinData tail(0);
        size_t at = 0;
        // Writes one number at the end of the tail and moves on by its 4 bytes, so the order of
        // the calls is the layout: pair count, index pairs, name count, then each name behind its
        // length with no end mark.
        const auto u32 = [&](uint32_t v) { tail.U32(at, v), at += 4; };
        u32(2), u32(0), u32(1), u32(1), u32(2);
        u32(3);
        for (std::string_view name : {"Bip01", "R_Hand", "No_Such_Bone"}) {
            u32(static_cast<uint32_t>(name.size()));
            tail.Str(at, name);
            at += name.size();
        }
        return SkinRecord(27, 258, SkinData(168).U32(8, 70).Str(104, "practice_spark.tga").Take(), tail.Take());
    }

    // Looks the renderer up anew on each call and takes the first of the piece; the character must
    // have a sword, as an empty list is not handled.
    Renderer& SwordRenderer() { return *_traces->PieceRenderers(Sword)->front().Get(); }

    SceneObject& _man;
    TracePoints* _traces = nullptr;
};

TEST_F(SkinPlayback, AShortPlaybackLastsAtLeastItsMinimumAndEndsItsGroups)
{
    EXPECT_FALSE(EffSkinPlayer::Play("no_such.effskin", _man, 1));
    const std::string file = Put("short.effskin", {Single(1u << 4)});
    // Until is a point in game time and not a length, so the clock is read just before the start.
    // The 0.1 s asked for is raised to 0.2 s.
    const float now = Time::Game();
    EffSkinPlayer* player = EffSkinPlayer::Play(file, _man, 0.1f);
    ASSERT_TRUE(player);
    EXPECT_FLOAT_EQ(player->Until(), now + 0.2f);
    ASSERT_EQ(player->Groups().size(), 1u);
    EffectPlayer* group = player->Groups().front().Get();
    ASSERT_TRUE(group && group->RootMatrix);
    // A one-point group sits on its trace point.
    EXPECT_LT(glm::distance(Vec3((*group->RootMatrix)[3]), _traces->Anchor("IMAGE01")->Position()), 0.6f);
    // 0.3 s passes the raised end, after which both the player component and its group's objects
    // must be gone without any call to Destroy.
    Run(0.3f);
    EXPECT_FALSE(_man.Get<EffSkinPlayer>());
    EXPECT_EQ(EffectObjects(), 0u);
}

TEST_F(SkinPlayback, APlacedGroupFacesAQuarterTurnRightOfTheCharacter)
{
    const std::string file = Put("turned.effskin", {Single(1u << 4)});
    // Unturned, the group's +X runs along world +Z; with the character turned a quarter left, along world +X.
    for (const auto& [yaw, axis] : {std::pair{0.f, Vec3(0, 0, 1)}, {90.f, Vec3(1, 0, 0)}}) {
        _man.SetRotation(Euler(0, yaw, 0));
        EffSkinPlayer* player = EffSkinPlayer::Play(file, _man, 5);
        ASSERT_TRUE(player);
        EffectPlayer* group = player->Groups().front().Get();
        ASSERT_TRUE(group && group->RootMatrix);
        // glm keeps matrices by column, so column 0 is where the group's +X points and column 1
        // its +Y. Both are brought to length 1, as only the direction is checked.
        EXPECT_LT(glm::distance(Normalized(Vec3((*group->RootMatrix)[0])), axis), 1e-4f) << yaw;
        EXPECT_LT(glm::distance(Normalized(Vec3((*group->RootMatrix)[1])), Vec3(0, 1, 0)), 1e-4f) << yaw;
        // The playback is ended and a frame run before the next turn, so that the next round
        // starts on a clean character.
        player->Destroy();
        Frame();
    }
}

TEST_F(SkinPlayback, ASoftPlaybackOnlyTintsTheBodyAndSoftensItsGroups)
{
    const std::string file = Put("soft.effskin", {Single(1u << 4), Glow(), Ambient({0.5f, 1, 1, 1}, 0)});
    const size_t materials = SwordRenderer().Materials().size();
    // The last argument is the alpha scale. At 0.4 the glow record is passed over, with no layer
    // host and no extra material, and the group turns into a body aura; the ambient tint still
    // applies, only weaker.
    EffSkinPlayer* soft = EffSkinPlayer::Play(file, _man, 5, 1, 0.4f);
    ASSERT_TRUE(soft);
    EXPECT_FALSE(soft->LayerHost());
    EXPECT_EQ(SwordRenderer().Materials().size(), materials);
    EXPECT_TRUE(soft->Groups().front()->BodyAura);
    // (0.5, 1, 1) at 0.4 of its strength: 1 + 0.4 x (0.5 - 1) in red.
    EXPECT_NEAR(SwordRenderer().Overrides().GetColor("_Color")->R, 0.8f, 1e-5f);
    soft->Destroy();
    Frame();
    // No colour was set before the playback, so the override must be removed altogether and not
    // put back as white.
    EXPECT_FALSE(SwordRenderer().Overrides().Has("_Color"));

    EffSkinPlayer* full = EffSkinPlayer::Play(file, _man, 5, 1, 0.9f);
    // The glow is one more material behind the sword's own ones, which is why it is read from the
    // back of the list and named after the front one's texture.
    EXPECT_EQ(SwordRenderer().Materials().size(), materials + 1);
    EXPECT_EQ(full->Groups().front()->AlphaScale, 0.9f);
    EXPECT_FALSE(full->Groups().front()->BodyAura);
    EXPECT_EQ(SwordRenderer().Materials().back()->Name(),
              "glow_" + SwordRenderer().Materials().front()->MainTexture()->Name());
    // The glow's grey (0.4) at 0.6 x 0.9 + 0.4 of its strength, its alpha at 0.9.
    const Color glow = SwordRenderer().Materials().back()->GetColor("_Color");
    // The strength is 0.6 x 0.9 + 0.4 = 0.94, which makes the grey 0.376.
    EXPECT_NEAR(glow.R, 0.4f * 0.94f, 1e-5f);
    EXPECT_NEAR(glow.A, 0.9f, 1e-5f);
    full->Destroy();
    Frame();

    // Groups are drawn as body auras below 0.85 of their strength.
    for (const auto& [alpha, aura] : {std::pair{0.84f, true}, {0.85f, false}}) {
        // The border belongs to the full side: 0.84 still gives an aura, exactly 0.85 does not.
        EffSkinPlayer* player = EffSkinPlayer::Play(file, _man, 5, 1, alpha);
        EXPECT_EQ(player->Groups().front()->BodyAura, aura) << alpha;
        player->Destroy();
        Frame();
    }

    // Two glow records of one piece give it one glow.
    EffSkinPlayer* twice = EffSkinPlayer::Play(Put("twice.effskin", {Glow(), Glow()}), _man, 5);
    // Glows are limited to one for a piece within one playback; separate playbacks each add their
    // own, as the overlap test shows.
    EXPECT_EQ(SwordRenderer().Materials().size(), materials + 1);
    twice->Destroy();
    Frame();
    EXPECT_EQ(SwordRenderer().Materials().size(), materials);
}

TEST_F(SkinPlayback, AmbientStrengthFollowsTheAlphaScale)
{
    const std::string file = Put("ambient.effskin", {Ambient({0.5f, 1, 1, 1}, 0)});
    // At alpha 0 the blend from white ends at white, 1 + 0 x (0.5 - 1) = 1, and the override is
    // still written. Both ends come out exact, so they are compared without a tolerance.
    const struct {
        float Alpha;
        Color Expected;
    } cases[] = {{1, {0.5f, 1, 1, 1}}, {0, {1, 1, 1, 1}}};
    for (const auto& c : cases) {
        EffSkinPlayer* player = EffSkinPlayer::Play(file, _man, 5, 1, c.Alpha);
        ASSERT_TRUE(player);
        EXPECT_EQ(SwordRenderer().Overrides().GetColor("_Color"), c.Expected) << c.Alpha;
        player->Destroy();
        Frame();
    }
}

TEST_F(SkinPlayback, OverlappingPlaybacksTakeAwayOnlyTheirOwnGlowAndTint)
{
    Renderer& sword = SwordRenderer();
    // The piece's lasting look and another override, set before any playback.
    sword.Overrides().SetColor("_Color", {0.2f, 0.3f, 0.4f, 1});
    sword.Overrides().SetFloat("_Cutoff", 0.25f);
    // A copy of the list, so the sword can be compared at the end with the very same materials in
    // the same order.
    const auto before = sword.Materials();
    const std::string first = Put("first.effskin", {Glow(), Ambient({1, 0, 0, 1}, 0)});
    const std::string second = Put("second.effskin", {Glow(), Ambient({0, 0, 1, 1}, 0)});
    EffSkinPlayer* a = EffSkinPlayer::Play(first, _man, 5);
    EffSkinPlayer* b = EffSkinPlayer::Play(second, _man, 5);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(sword.Materials().size(), before.size() + 2);
    // The later playback's glow is at the back; it must be this same object that remains after the
    // first has ended.
    const auto secondGlow = sword.Materials().back();

    // The older playback ends first. If it simply put back what it had found, it would wipe out
    // the tint of the one still running.
    a->Destroy();
    Frame();
    // The second playback still glows and tints.
    ASSERT_EQ(sword.Materials().size(), before.size() + 1);
    EXPECT_EQ(sword.Materials().back(), secondGlow);
    // The second tint is pure blue. More than 0.9 also shows that it stands in place of the
    // piece's own blue of 0.4 and is not multiplied by it.
    EXPECT_GT(sword.Overrides().GetColor("_Color")->B, 0.9f);

    b->Destroy();
    Frame();
    EXPECT_EQ(sword.Materials(), before);
    // Only when the last playback has gone does the look set at the top return; the cutoff, which
    // no playback writes, must have stayed throughout.
    EXPECT_EQ(sword.Overrides().GetColor("_Color"), Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(sword.Overrides().GetFloat("_Cutoff"), 0.25f);
}

TEST_F(SkinPlayback, AnAutoMovingGroupRunsPastTheSecondPointAndStops)
{
    const std::string file = Put("mover.effskin", {Single(1u << 5 | 1u << 2)});
    EffSkinPlayer* player = EffSkinPlayer::Play(file, _man, 5);
    ASSERT_TRUE(player && !player->Groups().empty());
    EffectPlayer* group = player->Groups().front().Get();
    // The points are read once and used after the runs, which holds because nothing moves the
    // character here.
    const Vec3 up = _traces->Anchor("IMAGE01")->Position();
    const Vec3 down = _traces->Anchor("IMAGE02")->Position();
    Run(1);
    // One span takes about a second, so the group is near the second point; a tenth of the span is
    // allowed for the frame steps.
    EXPECT_LT(glm::distance(group->RootPosition(), down), glm::distance(up, down) * 0.1f);
    Run(1);
    // The group rests half a span beyond the second point. At one span a second it gets there
    // after 1.5 s, so by 2 s it has stopped.
    EXPECT_LT(glm::distance(group->RootPosition(), up + 1.5f * (down - up)), 0.01f);
}

TEST_F(SkinPlayback, ARepeatingGroupSwingsBetweenItsTwoPoints)
{
    const std::string file = Put("swing.effskin", {Single(1u << 5 | 1u << 1, 2)});
    EffSkinPlayer* player = EffSkinPlayer::Play(file, _man, 5);
    ASSERT_TRUE(player && !player->Groups().empty());
    EffectPlayer* group = player->Groups().front().Get();
    const Vec3 up = _traces->Anchor("IMAGE01")->Position();
    const Vec3 down = _traces->Anchor("IMAGE02")->Position();
    // Read right after the start with no frame in between, so that the difference below is the
    // group's age.
    const float start = Time::Game();
    // Twelve frames of 0.1 s at speed 2 carry the angle to 2.4, past the top at pi / 2, so the way
    // back is covered too. At age 0 the group is half way between the points, not at the first.
    for (int i = 0; i < 12; ++i) {
        Frame(0.1f);
        // u = (sin(age x speed) + 1) / 2 of the way from the first point to the second.
        const float u = (std::sin((Time::Game() - start) * 2) + 1) / 2;
        EXPECT_LT(glm::distance(group->RootPosition(), up + u * (down - up)), 0.01f) << i;
    }
}

TEST_F(SkinPlayback, GhostsSpawnByTheirUnitAndAreCapped)
{
    const std::string file = Put("ghost.effskin", {Ghost(3, 1)});
    EffSkinPlayer* player = EffSkinPlayer::Play(file, _man, 5);
    ASSERT_TRUE(player);
    // Every 0.04 s a copy that lives 0.24 s.
    for (int i = 0; i < 3; ++i)
        Frame(0.04f);
    // Three frames of 0.04 s give three copies, and none has yet reached its life of 0.24 s.
    EXPECT_EQ(player->Ghosts().size(), 3u);
    const Image shot = Frame(0.04f);
    Save(shot, "sword-ghosts");
    Run(1, 0.04f);
    // The cap is six for each ghost asked for, 6 x 3 = 18. In practice a life of 0.24 s with a
    // copy each 0.04 s keeps about 0.24 / 0.04 = 6 alive, so 5 leaves room for rounding.
    EXPECT_LE(player->Ghosts().size(), 18u);
    EXPECT_GE(player->Ghosts().size(), 5u);
    EXPECT_EQ(player->Ghosts().front().Life, 0.24f);
    player->Destroy();
    Frame();
    // Copies are top-level objects and not children of the character, so they are looked for in
    // the scene; the player's end must take them with it.
    for (const SceneObject* object : _engine.GetScene().TopLevel())
        EXPECT_TRUE(object->Name() != "CharGhost" || object->IsDestroyed());

    // With a unit of 3, a copy every 0.09 s.
    EffSkinPlayer* slow = EffSkinPlayer::Play(Put("slow_ghost.effskin", {Ghost(3, 3)}), _man, 5);
    for (int i = 0; i < 6; ++i)
        Frame(0.05f);
    // 0.30 s holds three whole spaces of 0.09 s, 0.27 s, although no frame of 0.05 s falls exactly
    // on one.
    EXPECT_EQ(slow->Ghosts().size(), 3u);
}

// A piece of many renderers copies each of them at once; the oldest copies go past six for each ghost asked for.
TEST_F(SkinPlayback, GhostsOfAPieceOfManyRenderersKeepToTheirCap)
{
    CpsData blade;
    blade.PieceType = Sword;
    // Six more renderers join the sword's own under the same piece type, so a single round makes
    // at least seven copies while the cap for one ghost is six.
    for (int i = 0; i < 6; ++i) {
        SceneObject& part = SceneObject::Create("blade part", &SwordRenderer().Object());
        _traces->Add(blade, &part.Add<MeshRenderer>(Primitives::MeshOf(PrimitiveKind::Sphere)));
    }
    EffSkinPlayer* player = EffSkinPlayer::Play(Put("many_ghosts.effskin", {Ghost(1, 1)}), _man, 5);
    ASSERT_TRUE(player);
    Frame(0.04f);
    EXPECT_EQ(player->Ghosts().size(), 6u);
    // The scene is counted as well as the player's list: a copy pushed out by the cap must be
    // destroyed, not merely forgotten.
    size_t live = 0;
    for (const SceneObject* object : _engine.GetScene().TopLevel())
        live += object->Name() == "CharGhost" && !object->IsDestroyed();
    EXPECT_EQ(live, 6u);
}

TEST_F(SkinPlayback, LinesGoBetweenTheBonesTheSkeletonHasUpToTheLimits)
{
    const std::string file = Put("lines.effskin", {Lines()});
    EffSkinPlayer* player = EffSkinPlayer::Play(file, _man, 5);
    ASSERT_TRUE(player);
    // The file has two pairs, but the second needs a bone that the skeleton lacks. The emitter is
    // there straight after Play, while its place between the bones is checked after a frame.
    ASSERT_EQ(player->LineEmitters(), 1u);
    SceneObject* emitter = _man.FindChild("Line2Bone");
    ASSERT_TRUE(emitter);
    Frame();
    const auto& rig = *_man.Get<CharacterRig>()->Skeleton;
    const Vec3 a = rig.Bones[rig.NameToIndex.at("Bip01")]->Position();
    const Vec3 b = rig.Bones[rig.NameToIndex.at("R_Hand")]->Position();
    EXPECT_LT(glm::distance(emitter->Position(), (a + b) * 0.5f), 0.01f);
    player->Destroy();
    Frame();
    EXPECT_FALSE(_man.FindChild("Line2Bone"));

    // A set of a hundred such records makes no more emitters than a host may have.
    const std::string many = Put("many_lines.effskin", std::vector<Bytes>(100, Lines()));
    EXPECT_EQ(EffSkinPlayer::Play(many, _man, 5)->LineEmitters(), PieceFxHost::MaxLineEmitters);

    // Nor more groups and trails than a host may have, however many singles and blurs the set lists.
    std::vector<Bytes> crowd(100, Single(1u << 4));
    crowd.insert(crowd.end(), 100, testbed::SkinFxPack::BladeTrail());
    EffSkinPlayer* crowded = EffSkinPlayer::Play(Put("crowd.effskin", std::move(crowd)), _man, 5);
    EXPECT_EQ(crowded->Groups().size(), PieceFxHost::MaxSingles);
    EXPECT_EQ(crowded->Trails().size(), PieceFxHost::MaxBlurs);

    // A body without a rig gets none.
    SceneObject& bare = SceneObject::Create("bare");
    // The playback still starts, so a missing rig costs only the line emitters and does not make
    // Play fail.
    EffSkinPlayer* none = EffSkinPlayer::Play(file, bare, 5);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->LineEmitters(), 0u);
}

} // namespace
} // namespace qel::test
