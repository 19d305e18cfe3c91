/*
 * Drives the on-screen joystick with simulated fingers and checks its layout, its direction and
 * which instance is current. The constructor lets VirtualJoystick build itself and then finds its
 * disc by name; the tests press, move and release at offsets from the disc's centre. Offsets are
 * in layout units and the driver works in pixels, so AtOffset converts between them. The current
 * instance is static state of VirtualJoystick, and the last test switches it between two
 * components.
 */
#include "view/kit/VirtualJoystick.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"

#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct VirtualJoystickTest : testing::Test {
    testbed::Driver driver{{.Width = 959 * 2, .Height = 438 * 2}}; // two pixels a unit
    // Borrowed pointers, set in the constructor; the fixture never deletes them.
    VirtualJoystick* stick = nullptr;
    RectTransform* disc = nullptr;

    VirtualJoystickTest()
    {
        // Must come first: the instance and the disc looked up next exist only once the joystick
        // has been built.
        VirtualJoystick::EnsureExists();
        stick = VirtualJoystick::Instance();
        disc = driver.Find("JoystickBG").Get<RectTransform>();
    }

    /// A point of the window at an offset from the disc's centre, in units.
    Vec2 AtOffset(Vec2 units) const { return driver.CentreOf(disc->Object()) + units * 2.f; }
};

// Compares the axes separately, so a failure tells which one is off.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(VirtualJoystickTest, BuildsOnceInTheLowerLeft)
{
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->Radius(), 40.12f);
    EXPECT_EQ(disc->AnchoredPosition(), Vec2(168, 110));
    EXPECT_EQ(disc->Size(), Vec2(118, 118));
    EXPECT_EQ(VirtualJoystick::FindJoystickCanvas()->Get<Canvas>()->SortingOrder(), 12);
    for (const char* name : {"Ring", "JoystickHandle", "Knob", "KnobRing"})
        EXPECT_NO_THROW(driver.Find(name)) << name;
    // Repeating the set-up calls must change nothing: one joystick and one event system stay in
    // the scene.
    VirtualJoystick::AutoWire();
    VirtualJoystick::EnsureExists();
    EXPECT_EQ(Scene::Current().FindAll<VirtualJoystick>().size(), 1u);
    EXPECT_EQ(Scene::Current().FindAll<EventSystem>().size(), 1u);
}

TEST_F(VirtualJoystickTest, AFingerDrivesTheDirectionAndLiftingResetsIt)
{
    RectTransform& knob = *driver.Find("JoystickHandle").Get<RectTransform>();
    driver.Press(AtOffset({20, 20}));
    // The offset's length is about 28.3, inside the radius of 40.12, so the direction is simply
    // the offset over the radius: 20 / 40.12 = 0.4985.
    ExpectNear(stick->Direction(), {0.4985f, 0.4985f}, 1e-3f);
    ExpectNear(knob.AnchoredPosition(), {20, 20}, 1e-3f);
    driver.MoveTo(AtOffset({80, 0})); // beyond the rim: full deflection
    ExpectNear(stick->Direction(), {1, 0});
    // The knob stops at the radius although the finger is 80 away, and the direction stops at
    // length 1 with it.
    ExpectNear(knob.AnchoredPosition(), {40.12f, 0});
    ExpectNear(stick->MoveDirection(), {1, 0});
    driver.MoveTo(AtOffset({300, 300})); // far off the disc the drag stays with it
    EXPECT_NEAR(glm::length(stick->Direction()), 1, 1e-4f);
    driver.Release(AtOffset({300, 300}));
    // Exact zeros are expected: the release has to set direction and knob to rest, not let them
    // drift back.
    EXPECT_EQ(stick->Direction(), Vec2(0));
    EXPECT_EQ(knob.AnchoredPosition(), Vec2(0));
}

TEST_F(VirtualJoystickTest, WorksBesideAnotherFinger)
{
    // Finger 1 goes down first on purpose, so that finger numbers and pointer ids differ: finger 1
    // becomes pointer 0 and finger 0 becomes pointer 1.
    driver.Press({1800, 400}, 1); // the camera's finger, somewhere else
    driver.Press(AtOffset({0, 30}), 0);
    ExpectNear(stick->Direction(), {0, 30 / 40.12f}, 1e-3f);
    // Pointer ids go by order of pressing: the camera's finger came first.
    EXPECT_FALSE(EventSystem::IsPointerOverWidget(0));
    EXPECT_TRUE(EventSystem::IsPointerOverWidget(1));
    // Lifting the other finger must not end the drag, so the stick has to tell its own finger from
    // the rest.
    driver.Release({1800, 400}, 1);
    ExpectNear(stick->Direction(), {0, 30 / 40.12f}, 1e-3f);
    driver.Release(AtOffset({0, 30}), 0);
}

TEST_F(VirtualJoystickTest, SafeAreaInstanceAndResume)
{
    // The safe area begins 44 pixels from the left, which at two pixels a unit moves the disc 22
    // units to the right.
    stick->ApplySafePad({1918, 876}, {44, 0, 1874, 876});
    EXPECT_NEAR(disc->AnchoredPosition().x, 168 + 22, 1e-3f);

    SceneObject& other = SceneObject::Create("Other");
    // Adding a second joystick makes it the current one, and disabling it while it is current
    // leaves none rather than falling back to the first.
    auto& spare = other.Add<VirtualJoystick>();
    EXPECT_EQ(VirtualJoystick::Instance(), &spare);
    spare.SetEnabled(false);
    EXPECT_EQ(VirtualJoystick::Instance(), nullptr);
    VirtualJoystick::SetInstance(stick);
    spare.SetEnabled(true);
    // Set again after the spare was enabled, so that the stick is current whatever enabling did.
    VirtualJoystick::SetInstance(stick);
    spare.SetEnabled(false); // not the current one: the current one stays
    EXPECT_EQ(VirtualJoystick::Instance(), stick);

    // A direction other than zero is set first, so that the zero at the end shows a reset.
    stick->SetDirection({0.3f, 0});
    VirtualJoystick::FindJoystickCanvas()->SetActive(false);
    // Has to show the canvas again and keep the stick as the current instance, with no old
    // direction left to walk on.
    VirtualJoystick::RestoreAfterResume();
    EXPECT_TRUE(VirtualJoystick::FindJoystickCanvas()->IsActive());
    EXPECT_EQ(VirtualJoystick::Instance(), stick);
    EXPECT_EQ(stick->Direction(), Vec2(0));
}

} // namespace
} // namespace qel
