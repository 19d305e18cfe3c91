/*
 * Tests the green glow shown under the feet of premium bodies, from mesh building and tier choice
 * to replacement, cleanup and rendering. The fixture writes small effect files, starts them on
 * bodies and finds auras by the body they follow. Two ways of applying an aura are exercised: one
 * keeps the aura in a caller's handle, the other finds it through the body alone. Destruction
 * shows at once through IsDestroyed, while checks on Following, expired materials and emptied
 * handles come after a Frame.
 */
#include "engine/scene/Scene.h"
#include "fx/EffectPlayer.h"
#include "fx/PremiumAuras.h"
#include "testbed/support/LogCapture.h"
#include "tests/fx/FxScene.h"

namespace qel::test {
namespace {

class PremiumAura : public FxScene {
protected:
    PremiumAura()
    {
        // All four files hold the same single billboard, so only their names can make the clearing
        // code treat them differently. The mixed case of "aura" is deliberate input, and spark.egp
        // is the control that has to survive.
        const SequenceProp glow = Billboard("practice_spark.tga", 1);
        for (const char* file : {"pc_premium_feet.egp", "Aura_20.egp", "gold_AURA_32.egp", "spark.egp"})
            Put(file, 0, {testbed::FxNode(glow)});
    }

    /// A lasting effect of the data following `body`.
    static SceneObject& PlayOn(SceneObject& body, std::string_view file)
    {
        // The long MaxDuration outlasts the few frames a test runs, so an effect that disappears
        // was removed and did not simply run out.
        EffectPlayer* player = EffectPlayer::Play({.File = file, .Follow = &body, .MaxDuration = 100});
        EXPECT_NE(player, nullptr) << file;
        return player->Object();
    }

    std::vector<PremiumFeetAura*> AurasOn(const SceneObject& body) const
    {
        std::vector<PremiumFeetAura*> found;
        // Inactive auras are included so that a hidden leftover still counts. Destroyed ones are
        // skipped because tests call this right after a replacement, with no Frame in between.
        for (PremiumFeetAura* aura : _engine.GetScene().FindAll<PremiumFeetAura>(Inactive::Include))
            if (aura->Follow() == &body && !aura->Object().IsDestroyed())
                found.push_back(aura);
        return found;
    }

    // Passed to each ApplyPremiumAura call, which finds the previous aura through it and leaves
    // the new one in it.
    Handle<PremiumFeetAura> _own;
};

bool Alive(const SceneObject& object)
{
    return !object.IsDestroyed();
}

// Tiers 0 and 1 give the basic look, 2 and above the advance one, with 7 standing in for high
// tiers. Spawn itself accepts tier 0; it is ApplyPremiumAura that treats 0 as removal.
TEST_F(PremiumAura, TiersPickTheBasicOrTheAdvanceLook)
{
    SceneObject& body = SceneObject::Create("Body");
    EXPECT_EQ(PremiumFeetAura::Spawn(nullptr, 1), nullptr);
    struct Case {
        int Tier;
        const char* Name;
        float Radius;
        float Spin;
    };
    for (const Case& c : {Case{0, "PremiumFeet_Basic", 10, 24}, Case{1, "PremiumFeet_Basic", 10, 24},
                          Case{2, "PremiumFeet_Advance", 11.5f, 32}, Case{7, "PremiumFeet_Advance", 11.5f, 32}}) {
        SCOPED_TRACE(c.Tier);
        PremiumFeetAura* aura = PremiumFeetAura::Spawn(&body, c.Tier);
        ASSERT_NE(aura, nullptr);
        EXPECT_EQ(aura->Object().Name(), c.Name);
        // The aura follows its body without being its child, so it cannot inherit the body's
        // rotation.
        EXPECT_EQ(aura->Object().Parent(), nullptr);
        EXPECT_FLOAT_EQ(aura->Radius, c.Radius);
        EXPECT_FLOAT_EQ(aura->RingSpinDegPerSec, c.Spin);
        EXPECT_EQ(aura->FloorMaterial()->GetRenderQueue(), RenderQueue::FirstSorted);
        EXPECT_FLOAT_EQ(aura->RingMaterial()->GetFloat("_DstBlend"), 1);
        aura->Object().Destroy();
    }
}

TEST_F(PremiumAura, SharedMeshesAreAClosedDiscAndBand)
{
    const auto disc = PremiumFeetAura::MakeDisc(64);
    // One centre vertex plus 64 on the rim. The last triangle runs from the centre (0) to rim
    // vertex 64 and back to rim vertex 1, which closes the disc without a duplicate vertex.
    ASSERT_EQ(disc->Vertices().size(), 65u);
    ASSERT_EQ(disc->Triangles(0).size(), 64u * 3);
    EXPECT_EQ(std::vector<uint32_t>(disc->Triangles(0).end() - 3, disc->Triangles(0).end()),
              (std::vector<uint32_t>{0, 64, 1}));
    EXPECT_EQ(disc->Uvs()[0], Vec2(0.5f));

    const auto ring = PremiumFeetAura::MakeRing(72, 0.72f, 1);
    // Each of the 72 spokes has an inner vertex at an even index and an outer one at the next odd
    // index. Spoke 71 therefore owns 142 and 143, and its two triangles wrap to 0 and 1.
    ASSERT_EQ(ring->Vertices().size(), 144u);
    ASSERT_EQ(ring->Triangles(0).size(), 72u * 6);
    EXPECT_NEAR(glm::length(ring->Vertices()[0]), 0.72f, 1e-6f);
    EXPECT_NEAR(glm::length(ring->Vertices()[1]), 1, 1e-6f);
    // The last segment closes onto the first spoke.
    EXPECT_EQ(std::vector<uint32_t>(ring->Triangles(0).end() - 6, ring->Triangles(0).end()),
              (std::vector<uint32_t>{142, 143, 1, 142, 1, 0}));
    for (const Vec3 v : ring->Vertices())
        ASSERT_EQ(v.y, 0);
}

TEST_F(PremiumAura, StaysFlatUnderTheTurningBodyWhileOnlyTheRingSpins)
{
    SceneObject& body = SceneObject::Create("Body");
    body.SetPosition({3, 2, 1});
    PremiumFeetAura* aura = PremiumFeetAura::Spawn(&body, 2);
    ASSERT_NE(aura, nullptr);
    // The body is tilted, turned and moved after the spawn, so the checks fail if the aura copies
    // the rotation or keeps its spawn position.
    body.SetRotation(AngleAxis(70, Axis::Right) * AngleAxis(40, Axis::Up));
    body.SetPosition({5, 1, 0});
    Frame();
    // Read after Frame so that the expected spin and pulse use the same time as the update.
    const float t = Time::Game();
    // The aura floats 0.07 above the body's origin: 1 becomes 1.07.
    EXPECT_NEAR(glm::length(aura->Object().Position() - Vec3(5, 1.07f, 0)), 0, 1e-5f);
    // The absolute dot product is used because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(aura->Object().Rotation(), NoRotation)), 1, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(aura->FloorObject()->LocalRotation(), NoRotation)), 1, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(aura->RingObject()->LocalRotation(), AngleAxis(t * 32, Axis::Up))), 1, 1e-5f);
    // The radius swings 8% around 11.5, from 10.58 to 12.42, and the floor disc stays at 95% of
    // it.
    const float r = 11.5f * (1 + 0.08f * std::sin(1.5f * t));
    EXPECT_NEAR(aura->RingObject()->LocalScale().x, r, 1e-4f);
    EXPECT_NEAR(aura->FloorObject()->LocalScale().z, 0.95f * r, 1e-4f);
    EXPECT_NEAR(aura->RingMaterial()->MainColor().A, 0.95f * (0.85f + 0.15f * std::sin(2 * t + 0.5f)), 1e-5f);
}

TEST_F(PremiumAura, OwnAuraIsReplacedAndClearedWithThePremiumEffectsOfItsBody)
{
    SceneObject& avatar = SceneObject::Create("Avatar");
    SceneObject& other = SceneObject::Create("Other");
    SceneObject& premiumFx = PlayOn(avatar, "pc_premium_feet.egp");
    SceneObject& auraFx = PlayOn(avatar, "Aura_20.egp");
    SceneObject& goldFx = PlayOn(avatar, "gold_AURA_32.egp");
    SceneObject& plainFx = PlayOn(avatar, "spark.egp");
    SceneObject& othersFx = PlayOn(other, "pc_premium_feet.egp");

    testbed::LogCapture log;
    ApplyPremiumAura(_own, &avatar, 1);
    ApplyPremiumAura(_own, &avatar, 2);
    // The capture starts before both calls, and the tier 1 call logs a different tier, so exactly
    // one line may match.
    EXPECT_EQ(log.Count("[LIVE] premium green feet aura tier=2 on Avatar"), 1);
    ASSERT_EQ(AurasOn(avatar).size(), 1u);
    EXPECT_EQ(_own.Get(), AurasOn(avatar)[0]);
    EXPECT_EQ(_own->Object().Name(), "PremiumFeet_Advance");
    EXPECT_FALSE(Alive(premiumFx));
    EXPECT_FALSE(Alive(auraFx));
    EXPECT_FALSE(Alive(goldFx));
    EXPECT_TRUE(Alive(plainFx));
    EXPECT_TRUE(Alive(othersFx));

    // Tier 0 removes the aura and spawns nothing; an aura on another body stays.
    PremiumFeetAura* othersAura = PremiumFeetAura::Spawn(&other, 1);
    const std::weak_ptr<Material> floor = _own->FloorMaterial();
    ApplyPremiumAura(_own, &avatar, 0);
    // Either an emptied handle or one still pointing at a destroyed object is accepted, since no
    // Frame has run yet.
    EXPECT_FALSE(_own.Get() && !_own->Object().IsDestroyed());
    EXPECT_TRUE(AurasOn(avatar).empty());
    EXPECT_EQ(AurasOn(other).size(), 1u);
    EXPECT_EQ(AurasOn(other)[0], othersAura);
    Frame();
    // The weak pointer expires only if nothing still owns the floor material, so a leaked
    // reference fails here.
    EXPECT_TRUE(floor.expired());

    // Without a body only the own aura goes.
    ApplyPremiumAura(_own, &avatar, 1);
    ClearPremiumFeet(_own, nullptr);
    EXPECT_TRUE(AurasOn(avatar).empty());
    EXPECT_EQ(AurasOn(other).size(), 1u);
}

TEST_F(PremiumAura, WhatFollowsABodyIsFoundByTheBodyAndLeavesAsItGoes)
{
    SceneObject& body = SceneObject::Create("Body");
    SceneObject& other = SceneObject::Create("Other");
    SceneObject& spark = PlayOn(body, "spark.egp");
    const Handle<SceneObject> premiumFx(PlayOn(body, "Aura_20.egp"));
    PlayOn(other, "spark.egp");
    ASSERT_NE(EffectPlayer::Play({.File = "spark.egp", .MaxDuration = 100}), nullptr);
    PremiumFeetAura::Spawn(&other, 1);
    // Counts the spark and the premium effect. The effect played without a body belongs to nobody,
    // and auras are counted separately from effects.
    EXPECT_EQ(EffectPlayer::Following(body).size(), 2u);
    EXPECT_EQ(EffectPlayer::Following(other).size(), 1u);
    EXPECT_EQ(PremiumFeetAura::Following(body).size(), 0u);
    EXPECT_EQ(PremiumFeetAura::Following(other).size(), 1u);

    // The aura takes the premium effect's place; the other body's keep theirs.
    ApplyPcPremiumAura(&body, 2);
    Frame();
    EXPECT_FALSE(premiumFx.Get());
    EXPECT_EQ(EffectPlayer::Following(body).size(), 1u);
    EXPECT_EQ(PremiumFeetAura::Following(body).size(), 1u);
    EXPECT_EQ(EffectPlayer::Following(other).size(), 1u);
    EXPECT_EQ(PremiumFeetAura::Following(other).size(), 1u);

    spark.Destroy();
    Frame();
    EXPECT_TRUE(EffectPlayer::Following(body).empty());
    // The handle is empty in this test, so the aura has to be found through the body.
    ClearPremiumFeet(_own, &other);
    Frame();
    EXPECT_TRUE(PremiumFeetAura::Following(other).empty());
}

TEST_F(PremiumAura, AnotherPlayersAuraIsReplacedKeptAtTierZeroAndGoesWithTheBody)
{
    SceneObject& player = SceneObject::Create("Player");
    SceneObject& avatar = SceneObject::Create("Avatar");
    // Differs in case from the stored Aura_20.egp, so both the lookup and the premium match must
    // ignore case.
    SceneObject& premiumFx = PlayOn(player, "aura_20.egp");
    ApplyPcPremiumAura(&player, 1);
    ApplyPcPremiumAura(&player, 3);
    ASSERT_EQ(AurasOn(player).size(), 1u);
    EXPECT_EQ(AurasOn(player)[0]->Object().Name(), "PremiumFeet_Advance");
    EXPECT_FALSE(Alive(premiumFx));

    // Unlike ApplyPremiumAura, tier 0 leaves the existing aura in place here, and a null body is
    // ignored.
    ApplyPcPremiumAura(&player, 0);
    ApplyPcPremiumAura(nullptr, 2);
    ASSERT_EQ(AurasOn(player).size(), 1u);
    Handle<SceneObject> left(AurasOn(player)[0]->Object());

    // The own avatar's aura stays where its body was; another player's leaves with its body.
    ApplyPremiumAura(_own, &avatar, 1);
    Handle<SceneObject> own(_own->Object());
    Frame();
    player.Destroy();
    avatar.Destroy();
    Frame();
    EXPECT_FALSE(left.Get() && Alive(*left));
    ASSERT_TRUE(own.Get());
    EXPECT_TRUE(Alive(*own));
}

TEST_F(PremiumAura, GlowShowsUnderTheFeetAndLeavesNothingBehind)
{
    Camera::Main()->Object().SetPosition({0, 30, -8});
    Camera::Main()->Object().LookAt(Spot);
    // Taken before the body and aura exist; the last check expects exactly this count again once
    // the aura is cleared.
    const int before = Lit(Frame());
    SceneObject& body = SceneObject::Create("Body");
    body.SetPosition(Spot);
    ApplyPremiumAura(_own, &body, 2);
    const Image shown = Run(0.3f);
    Save(shown, "premium_feet_advance");
    EXPECT_GT(Lit(shown), before + 200);
    // Green over red and blue, in the middle of the screen.
    const Color32 middle = shown.At(48, 48);
    EXPECT_GT(middle.G, middle.R);
    EXPECT_GT(middle.G, middle.B);
    ClearPremiumFeet(_own, &body);
    EXPECT_EQ(Lit(Frame()), before);
}

} // namespace
} // namespace qel::test
