/*
 * Plays the built-in replacements for buff effects and checks what they build, how they move and
 * when they go. BuffVfxOverride picks a form by effect file, skill number or skin name and returns
 * a host object, or null when it has nothing for that name. The host follows a body if given one
 * and carries orbiting flares, particle systems or hand orbs as children, so destroying it takes
 * them along. The duration given also matters to the form: from 60 s on a host counts as lasting
 * and does not end by itself. Objects go away in a later frame, which is why the tests run frames
 * after a destroy and watch through handles and weak pointers.
 */
#include "engine/scene/Scene.h"
#include "fx/BuffOrbitFlare.h"
#include "fx/BuffVfxOverride.h"
#include "fx/EffectAssets.h"
#include "fx/HandBuffOrb.h"
#include "testbed/support/LogCapture.h"
#include "tests/fx/FxScene.h"

#include <numbers>

namespace qel::test {
namespace {

using BuffVfx = FxScene;

// Inactive children count too, so a part that has been built but not switched on is not missed.
template <class T>
int CountIn(const SceneObject& root)
{
    return static_cast<int>(root.GetAllInChildren<T>(Inactive::Include).size());
}

// A handle may give null once its object is gone, or an object that is marked as destroyed but not
// yet removed; both count as ended.
bool Alive(const SceneObject* object)
{
    return object && !object->IsDestroyed();
}

TEST_F(BuffVfx, OverrideTableBuildsEachFormAndChoosesItsLifetime)
{
    // File is passed as it stands, Host is the name expected on the root. Cast tells the short
    // form from the lasting one, and Flares and Systems count components anywhere below the root.
    struct Case {
        const char* File;
        float MaxDuration;
        const char* Host;
        bool Cast;
        int Flares;
        /// Particle systems: the soft ring and the rising sparks.
        int Systems;
    };
    // Folders with either slash are dropped and case does not matter for the match, yet the host's
    // name keeps the spelling it was given. The length of play alone does not decide the form:
    // SDA107 is a lasting one at 60 s, while SDA107_ST is still a cast at 100 s.
    const Case cases[] = {
        {"Data/effect/skill\\sda107.EGP", 5, "BuffVfx_sda107.EGP", true, 2, 0},
        {"SDA107.egp", 60, "BuffVfx_SDA107.egp", false, 2, 0},
        {"SDA107_ST.egp", 100, "BuffVfx_SDA107_ST.egp", true, 1, 0},
        {"SCA103.egp", 59.9f, "BuffVfx_SCA103.egp", true, 1, 1},
        {"SCA110_T.egp", 1000, "BuffVfx_SCA110_T.egp", false, 0, 2},
        {"SCB108_T.egp", 3, "BuffVfx_SCB108_T.egp", true, 0, 2},
        {"SCD104.egp", 3, "BuffVfx_SCD104.egp", true, 0, 2},
        {"KCC107.egp", 3, "BuffVfx_KCC107.egp", true, 1, 0},
    };
    // SDA107 is listed twice under different spellings, so eight cases cover seven entries. A new
    // entry in the table fails here until it gets a case.
    EXPECT_EQ(BuffVfxOverride::ByEgp().size(), std::size(cases) - 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        // Each case has its own capture, opened before the play, so a line logged by an earlier
        // case cannot satisfy the check.
        testbed::LogCapture log;
        SceneObject* root = BuffVfxOverride::TryPlay(c.File, {1, 2, 3}, NoRotation, nullptr, c.MaxDuration);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Name(), c.Host);
        // The first 8 characters of the host's name are the prefix BuffVfx_; what is left is the
        // file name as logged.
        EXPECT_TRUE(
            log.Has(fmt::format("[BUFFVFX] override {} cast={}", root->Name().substr(8), c.Cast ? "True" : "False")));
        const BuffVfxHost* host = root->Get<BuffVfxHost>();
        ASSERT_NE(host, nullptr);
        // The border is inclusive: 60 s never dies, 59.9 s still does.
        EXPECT_EQ(host->NeverDie, c.MaxDuration >= 60);
        EXPECT_EQ(CountIn<BuffOrbitFlare>(*root), c.Flares);
        EXPECT_EQ(CountIn<ParticleSystem>(*root), c.Systems);
        // The cast form draws the larger quads.
        if (const BuffOrbitFlare* flare = root->GetInChildren<BuffOrbitFlare>(Inactive::Include))
            EXPECT_FLOAT_EQ(flare->QuadHalf, c.Cast ? 3.2f : 2.6f);
        // Forms without rising sparks have no such child. Where it exists, a lasting form keeps
        // emitting and a cast emits once.
        if (const SceneObject* rise = root->FindChild("Rise"))
            EXPECT_EQ(rise->Get<ParticleSystem>()->Looping, !c.Cast);
        root->Destroy();
    }

    // A refused name must not leave an empty host behind, so the top-level objects are counted
    // before and after. The .bak name shows that the whole file name has to match, not just its
    // start.
    const size_t before = _engine.GetScene().TopLevel().size();
    for (const char* file : {"", "SDA107.egp.bak", "unknown.egp"})
        EXPECT_EQ(BuffVfxOverride::TryPlay(file, {}, NoRotation, nullptr, 5), nullptr);
    EXPECT_EQ(BuffVfxOverride::TryPlaySkill(0x7000F, {}, NoRotation, nullptr, 1e7f), nullptr);
    EXPECT_EQ(_engine.GetScene().TopLevel().size(), before);
}

TEST_F(BuffVfx, TimedHostsEndOnTimeAndLastingOnesStay)
{
    SceneObject* timed = BuffVfxOverride::TryPlay("SCA103.egp", Spot, NoRotation, nullptr, 0.5f);
    // Skills are chosen by number instead of by file, and 1e7 s is far above the 60 s from which a
    // host lasts.
    SceneObject* lasting = BuffVfxOverride::TryPlaySkill(0x7000E, Spot, NoRotation, nullptr, 1e7f);
    ASSERT_NE(lasting, nullptr);
    EXPECT_EQ(lasting->Name(), "BuffVfx_Haste");
    EXPECT_EQ(CountIn<BuffOrbitFlare>(*lasting), 1);
    EXPECT_NE(lasting->FindChild("Ring"), nullptr);
    // Handles are taken while both objects live; the raw pointer to the timed one must not be used
    // once it has ended.
    Handle<SceneObject> timedHandle(timed), lastingHandle(lasting);
    Run(0.4f);
    EXPECT_TRUE(Alive(timedHandle.Get()));
    Run(0.2f);
    EXPECT_FALSE(Alive(timedHandle.Get()));
    Run(2);
    EXPECT_TRUE(Alive(lastingHandle.Get()));
}

TEST_F(BuffVfx, HostKeepsItsOffsetInTheTurningBody)
{
    SceneObject& body = SceneObject::Create("Body");
    body.SetPosition({10, 0, 0});
    // The offset is fixed when the play starts: (10, 5, 2) less the body's (10, 0, 0) gives (0, 5,
    // 2).
    SceneObject* root = BuffVfxOverride::TryPlay("KCC107.egp", {10, 5, 2}, AngleAxis(30, Axis::Up), &body, 100);
    ASSERT_NE(root, nullptr);
    Frame();
    // The body's rotation replaces the one asked for at once.
    EXPECT_NEAR(glm::length(root->Position() - Vec3(10, 5, 2)), 0, 1e-4f);
    // A quaternion and its negative are the same turn, so the size of the dot product is compared
    // and its sign ignored.
    EXPECT_NEAR(std::abs(glm::dot(root->Rotation(), NoRotation)), 1, 1e-5f);

    // The body's own move is added to the turned offset: (2, 5, 0) + (0, 1, 0) = (2, 6, 0).
    body.SetPosition({0, 1, 0});
    body.SetRotation(AngleAxis(90, Axis::Up));
    Frame();
    // (0, 5, 2) in the body's frame, turned a quarter about y: (2, 5, 0).
    EXPECT_NEAR(glm::length(root->Position() - Vec3(2, 6, 0)), 0, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(root->Rotation(), body.Rotation())), 1, 1e-5f);

    // Without its body it stays where it was.
    body.Destroy();
    // Two frames, so that at least one update of the host runs after the body has really gone.
    Frame();
    Frame();
    EXPECT_NEAR(glm::length(root->Position() - Vec3(2, 6, 0)), 0, 1e-4f);
}

TEST_F(BuffVfx, FlaresOrbitTheirAxisAndFaceTheCamera)
{
    SceneObject& parent = SceneObject::Create("Parent");
    const auto material = BuffVfxOverride::FlareMat(1);
    struct Case {
        Vec3 Axis;
        Vec3 Normalised;
        /// Local position after a quarter turn from angle 0.
        Vec3 Quarter;
    };
    // Axes are brought to length 1, and an axis of zero length, which cannot be, falls back to +X.
    // The circle has radius 4 round a centre 9 up, so a quarter turn about X ends at y = 5 and one
    // about Y at x = -4.
    const Case cases[] = {
        {{2, 0, 0}, {1, 0, 0}, {0, 9 - 4, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 9 - 4, 0}},
        {{0, 3, 0}, {0, 1, 0}, {-4, 9, 0}},
    };
    for (const Case& c : cases) {
        // No centre is given, so the default (0, 9, 0) is used. A speed of pi / 2 a second makes
        // the Step(1) below exactly a quarter turn.
        BuffOrbitFlare& flare =
            BuffOrbitFlare::Create(parent, nullptr, material, 0, 0, nullptr, std::nullopt, Color::White, c.Axis, 4,
                                   std::numbers::pi_v<float> / 2, 2, 0, 0.5f, 0);
        EXPECT_EQ(flare.Axis, c.Normalised);
        EXPECT_EQ(flare.Center, Vec3(0, 9, 0));
        flare.Step(1);
        EXPECT_NEAR(glm::length(flare.Object().LocalPosition() - c.Quarter), 0, 1e-4f);
        // A start width of 0 or less is 0.55 of the quad's half side.
        EXPECT_FLOAT_EQ(flare.Trail()->Width.Evaluate(0), 1.1f);
        EXPECT_NEAR(flare.Trail()->Width.Evaluate(1), 0.02f, 1e-6f);
        // Facing the camera: the quad's forward runs from the eye through it.
        const Vec3 look = Normalized(flare.Object().Position() - Camera::Main()->Object().Position());
        EXPECT_NEAR(glm::dot(flare.Object().Forward(), look), 1, 1e-4f);
    }

    // The colour goes to the renderer, never into the shared material; only the trail has a copy.
    BuffOrbitFlare& tinted = BuffOrbitFlare::Create(parent, nullptr, material, 4, 2, nullptr, Vec3(1, 2, 3),
                                                    {1, 0, 0, 1}, {0, 1, 0}, 3, 1, 2, 0, 0.5f, 0.7f);
    EXPECT_EQ(tinted.QuadRenderer()->GetMaterial(), material);
    EXPECT_EQ(material->MainColor(), Color::White);
    EXPECT_EQ(tinted.QuadRenderer()->Overrides().GetVector("_Color"), Vec4(1, 0, 0, 1));
    EXPECT_NE(tinted.Trail()->GetMaterial(), material);
    EXPECT_EQ(tinted.Trail()->GetMaterial()->Name(), "BuffVfx_Flare_trail");
    // A start width above 0 is taken as given, in place of the 0.55 share of the quad.
    EXPECT_FLOAT_EQ(tinted.Trail()->Width.Evaluate(0), 0.7f);

    // Counts below 1 show the whole picture; an atlas shows its top-left cell.
    const auto whole = BuffOrbitFlare::MakeQuad(1, 0, 0);
    // Four columns and two rows make a cell 0.25 wide and 0.5 high. V runs upwards, so the
    // top-left cell spans (0, 0.5) to (0.25, 1); corner 0 is the lower left and corner 3 the upper
    // right.
    const auto cell = BuffOrbitFlare::MakeQuad(1, 4, 2);
    EXPECT_EQ(whole->Uvs()[0], Vec2(0, 0));
    EXPECT_EQ(whole->Uvs()[3], Vec2(1, 1));
    EXPECT_EQ(cell->Uvs()[0], Vec2(0, 0.5f));
    EXPECT_EQ(cell->Uvs()[3], Vec2(0.25f, 1));
}

TEST_F(BuffVfx, FlareMeshAndTrailCopyGoWithTheirEffectButTheSharedMaterialStays)
{
    // At 100 s both are lasting forms, so neither ends by itself while the test looks at them.
    SceneObject* first = BuffVfxOverride::TryPlay("SDA107.egp", Spot, NoRotation, nullptr, 100);
    SceneObject* second = BuffVfxOverride::TryPlay("KCC107.egp", Spot, NoRotation, nullptr, 100);
    ASSERT_TRUE(first && second);
    const auto flares = first->GetAllInChildren<BuffOrbitFlare>(Inactive::Include);
    ASSERT_EQ(flares.size(), 2u);
    const BuffOrbitFlare& paler = *flares[1];
    // 35 % of the way to white, alpha too; half the size, opposite side.
    EXPECT_EQ(paler.QuadRenderer()->Overrides().GetVector("_Color"),
              Vec4(0.3f + 0.7f * 0.35f, 0.9f + 0.1f * 0.35f, 1, 1));
    // Against the first flare's 2.6 and 7.5 the paler one has a half side of 1.56 and a radius of
    // 7.125. Starting at pi puts it across the circle from a flare at angle 0.
    EXPECT_FLOAT_EQ(paler.QuadHalf, 2.6f * 0.6f);
    EXPECT_FLOAT_EQ(paler.Radius, 7.5f * 0.95f);
    EXPECT_FLOAT_EQ(paler.Angle(), std::numbers::pi_v<float>);

    // Two different effects hold the very same material object, so ending one of them must not
    // take it from the other.
    const auto shared = second->GetInChildren<BuffOrbitFlare>()->QuadRenderer()->GetMaterial();
    EXPECT_EQ(flares[0]->QuadRenderer()->GetMaterial(), shared);
    // Weak pointers let the test see the mesh and the trail's material freed; a shared pointer
    // here would keep them alive and the check would fail.
    const std::weak_ptr<Mesh> quad = flares[0]->QuadRenderer()->GetMesh();
    const std::weak_ptr<Material> trail = flares[0]->Trail()->GetMaterial();
    first->Destroy();
    Frame();
    EXPECT_TRUE(quad.expired());
    EXPECT_TRUE(trail.expired());
    // The test still holds the old material, so a newly built one would be a different object and
    // compare unequal.
    EXPECT_EQ(BuffVfxOverride::FlareMat(1), shared);
}

TEST_F(BuffVfx, GeneratedFlareIsAWhiteSoftDisc)
{
    const Image picture = BuffVfxOverride::FlarePicture();
    ASSERT_EQ(picture.Width, 64);
    ASSERT_EQ(picture.Height, 64);
    // With an even width the middle lies between pixels 31 and 32, so four pixels share the peak.
    // The value fits (1 - d / 32) squared: a pixel centre 0.707 from the middle gives 0.978
    // squared = 0.956.
    for (const auto& [x, y] : {std::pair{31, 31}, {32, 31}, {31, 32}, {32, 32}})
        EXPECT_NEAR(picture.At(x, y).A / 255.f, 0.956f, 0.004f);
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {0, 31}})
        EXPECT_EQ(picture.At(x, y).A, 0);
    EXPECT_GT(picture.At(16, 31).A, picture.At(8, 31).A);
    // Transparent pixels are white as well, so smoothing between neighbours brings no dark rim
    // into the disc.
    for (const Color32 p : picture.Pixels)
        ASSERT_TRUE(p.R == 255 && p.G == 255 && p.B == 255);
}

TEST_F(BuffVfx, HandOnlySkinsAreTwoNamesInAnyCase)
{
    // The folder is dropped and case ignored, but the rest must match in full: neither a missing
    // _a nor an extra letter in front is accepted.
    for (const auto& [file, expected] : {std::pair{"ADA103.EFFSKIN_A", true},
                                         {"skin/fcd112.effskin_a", true},
                                         {"ada103.effskin", false},
                                         {"", false},
                                         {"xada103.effskin_a", false}})
        EXPECT_EQ(BuffVfxOverride::IsHandOnlyLastingSkin(file), expected) << file;
}

TEST_F(BuffVfx, LastingSkinOrbsCircleTheHandOrTheBody)
{
    SceneObject& body = SceneObject::Create("Body");
    body.SetPosition({0, 0, 10});
    SceneObject& hand = body.CreateChild("Bip01 R Hand");
    hand.SetLocalPosition({1, 4, 0});

    // Two separate reasons for null: a known skin with neither hand nor body to follow, and an
    // unknown skin although both are there.
    EXPECT_EQ(BuffVfxOverride::TryPlayLastingSkin("ada103.effskin_a", nullptr, nullptr, 1e7f), nullptr);
    EXPECT_EQ(BuffVfxOverride::TryPlayLastingSkin("other.effskin_a", &hand, &body, 1e7f), nullptr);

    testbed::LogCapture log;
    // With both given the hand wins over the body. The logged y is the hand's height, its local 4
    // above a body at height 0.
    SceneObject* sacrifice = BuffVfxOverride::TryPlayLastingSkin("ADA103.effskin_a", &hand, &body, 1e7f);
    ASSERT_NE(sacrifice, nullptr);
    EXPECT_EQ(sacrifice->Name(), "HandOrb_Sacrifice");
    EXPECT_TRUE(log.Has("[BUFFVFX] Sacrifice HandBuffOrb on Bip01 R Hand y=4.0"));
    const HandBuffOrb& orb = *sacrifice->Get<HandBuffOrb>();
    EXPECT_EQ(orb.Follow(), &hand);
    EXPECT_FLOAT_EQ(orb.OrbitRadius, 0.7f);
    EXPECT_FLOAT_EQ(orb.Size, 3.4f);

    // Without a hand the body is followed instead. This skin makes a host with two orbs below it,
    // not a single orb.
    SceneObject* bag = BuffVfxOverride::TryPlayLastingSkin("fcd112.effskin_a", nullptr, &body, 1e7f);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->Name(), "BuffVfx_LightspeedBag");
    const auto orbs = bag->GetAllInChildren<HandBuffOrb>();
    ASSERT_EQ(orbs.size(), 2u);
    for (const HandBuffOrb* each : orbs) {
        EXPECT_EQ(each->Follow(), &body);
        EXPECT_LT(glm::length(each->Object().Position() - body.Position()), 4);
    }
    // The second orb's negative speed sends it round the other way.
    EXPECT_FLOAT_EQ(orbs[1]->OrbitSpeed, -3.1f);
    Handle<SceneObject> first(orbs[0]->Object()), second(orbs[1]->Object());
    bag->Destroy();
    Frame();
    EXPECT_FALSE(first.Get());
    EXPECT_FALSE(second.Get());
}

TEST_F(BuffVfx, HandOrbsStartApartTurnEitherWayAndEndOnTime)
{
    SceneObject& hand = SceneObject::Create("Hand");
    EXPECT_EQ(HandBuffOrb::Spawn("None", nullptr, Color::White, 1, 5), nullptr);

    HandBuffOrb* a = HandBuffOrb::Spawn("A", &hand, Color::White, 1, 5);
    HandBuffOrb* b = HandBuffOrb::Spawn("B", &hand, Color::White, 1, 60);
    ASSERT_TRUE(a && b);
    // Both orbs follow one hand, and with equal phases they would start on the same spot.
    EXPECT_NE(a->Phase(), b->Phase());
    EXPECT_NE(a->Object().Position(), b->Object().Position());
    EXPECT_EQ(a->OwnMaterial()->GetFloat("_ZTest"), 8);
    EXPECT_EQ(a->OwnMaterial()->GetRenderQueue(), 3100);
    // Since no two orbs share a material, it can be freed together with its orb, as checked
    // further down.
    EXPECT_NE(a->OwnMaterial(), b->OwnMaterial());
    // The data holds no flare: the soft glow stands in for it.
    EXPECT_EQ(a->OwnMaterial()->MainTexture(), EffectAssets::GlowTexture());

    // Round the hand at x = r cos a, z = 0.65 r sin a, with a = t x speed + phase: either way round.
    b->LocalOffset = Vec3(0);
    // With the offset and the bobbing at zero only the orbit is left, so the position can be
    // compared with the formula and y stays 0.
    b->OrbitBob = 0;
    for (const float speed : {2.2f, -2.2f}) {
        b->OrbitSpeed = speed;
        Frame(0.05f);
        // The angle comes from the game time and is not summed up frame by frame, so a changed
        // speed takes full effect in the next frame.
        const float angle = Time::Game() * speed + b->Phase();
        EXPECT_NEAR(b->Object().Position().x, b->OrbitRadius * std::cos(angle), 1e-4f);
        EXPECT_NEAR(b->Object().Position().z, 0.65f * b->OrbitRadius * std::sin(angle), 1e-4f);
        EXPECT_NEAR(b->Object().Position().y, 0, 1e-5f);
    }

    const std::weak_ptr<Material> material = a->OwnMaterial();
    Handle<SceneObject> timed(a->Object()), lasting(b->Object());
    // A tenth of a second has gone already.
    Run(4.75f);
    EXPECT_TRUE(Alive(timed.Get()));
    // The run so far adds up to 4.85 s and this step brings it to 5.05 s, one check on either side
    // of the 5 s life.
    Run(0.2f);
    EXPECT_FALSE(Alive(timed.Get()));
    Frame();
    EXPECT_TRUE(material.expired());
    Run(2);
    EXPECT_TRUE(Alive(lasting.Get()));
}

TEST_F(BuffVfx, OrbitEffectShowsAndLeavesNothingBehind)
{
    SceneObject& body = SceneObject::Create("Body");
    // The flares circle a centre 9 above the body, so lowering the body by 9 puts their orbit
    // round Spot.
    body.SetPosition(Spot - Vec3(0, 9, 0));
    // The count of lit pixels with nothing playing; the effect has to rise above it and then
    // return to exactly this number.
    const int before = Lit(Frame());
    SceneObject* root = BuffVfxOverride::TryPlay("SDA107.egp", body.Position(), NoRotation, &body, 2);
    ASSERT_NE(root, nullptr);
    const Image shown = Run(0.5f);
    Save(shown, "buff_orbit_SDA107");
    EXPECT_GT(Lit(shown), before + 30);
    // 2.3 s in all, past the 2 s the effect was given.
    Run(1.8f);
    EXPECT_EQ(Lit(Frame()), before);

    SceneObject& hand = SceneObject::Create("Hand");
    hand.SetPosition(Spot);
    SceneObject* orbs = BuffVfxOverride::TryPlayLastingSkin("fcd112.effskin_a", &hand, nullptr, 1e7f);
    ASSERT_NE(orbs, nullptr);
    const Image orbShot = Run(0.3f);
    Save(orbShot, "buff_hand_orbs");
    EXPECT_GT(Lit(orbShot), before + 10);
    orbs->Destroy();
    EXPECT_EQ(Lit(Frame()), before);
}

} // namespace
} // namespace qel::test
