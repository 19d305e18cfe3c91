#include "engine/physics/Physics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// A square wall in the plane z = `z`, facing -z (its front is seen from smaller z), 20 wide.
SceneObject& Wall(std::string name, float z, int layer = 0)
{
    SceneObject& wall = SceneObject::Create(std::move(name));
    wall.SetLayer(layer);
    const Vec3 points[] = {{-10, -10, z}, {-10, 10, z}, {10, 10, z}, {10, -10, z}};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    wall.Add<MeshCollider>(points, triangles);
    return wall;
}

const Ray Forward{{0, 0, 0}, Axis::Forward};

TEST(Physics, RaysFindTheNearestOrAllSortedHitsFromTheFrontOnly)
{
    Scene scene;
    Wall("far", 8);
    SceneObject& near = Wall("near", 3); // made last, hit in the same breath

    const auto hit = Physics::Raycast(Forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->Object(), &near);
    EXPECT_NEAR(hit->Distance, 3, 1e-4);
    EXPECT_NEAR(hit->Normal.z, -1, 1e-4);
    EXPECT_NEAR(hit->Point.z, 3, 1e-4);

    const auto all = Physics::RaycastAll(Forward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Object().Name(), "near");
    EXPECT_EQ(all[1].Object().Name(), "far");

    EXPECT_FALSE(Physics::Raycast(Forward, {.MaxDistance = 2.5f}));
    // From behind both walls, looking back, only back faces are in the way.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 20}, -Axis::Forward}));
}

TEST(Physics, LayersTriggersAndLifeChooseWhatIsHit)
{
    Scene scene;
    SceneObject& wall = Wall("wall", 9, 2);
    SceneObject& sensor = SceneObject::Create("sensor");
    sensor.SetLocalPosition({0, 0, 5});
    sensor.Add<BoxCollider>(Vec3(2)).SetTrigger(true);

    EXPECT_EQ(&Physics::Raycast(Forward)->Object(), &wall);
    EXPECT_EQ(&Physics::Raycast(Forward, {.WithTriggers = Triggers::Include})->Object(), &sensor);
    EXPECT_NEAR(Physics::Raycast(Forward, {.WithTriggers = Triggers::Include})->Distance, 4, 1e-3);
    EXPECT_FALSE(Physics::Raycast(Forward, {.LayerMask = ~(1u << 2)}));

    // The trigger follows its object.
    sensor.SetLocalPosition({0, 0, 2});
    EXPECT_NEAR(Physics::Raycast(Forward, {.WithTriggers = Triggers::Include})->Distance, 1, 1e-3);

    wall.SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Forward));
    wall.SetActive(true);
    wall.Destroy(); // gone from queries at once, before the frame ends
    EXPECT_FALSE(Physics::Raycast(Forward));
    scene.EndFrame();
    EXPECT_FALSE(Physics::Raycast(Forward));
}

TEST(Physics, ABoxIsNotHitByARayFromInside)
{
    Scene scene;
    SceneObject::Create("box").Add<BoxCollider>(Vec3(4));
    EXPECT_FALSE(Physics::Raycast(Forward));
    EXPECT_NEAR(Physics::Raycast({{0, 0, -5}, Axis::Forward})->Distance, 3, 1e-3);
}

TEST(Physics, ACapsuleStopsAtAWallButNotAtOneItTouchesOrLeaves)
{
    Scene scene;
    Wall("wall", 10);
    const auto cast = [](Vec3 at, Vec3 direction, float distance) {
        return Physics::CapsuleCast(at + Vec3(0, 11.5f, 0), at + Vec3(0, 14.5f, 0), 3.5f, direction,
                                    {.MaxDistance = distance});
    };
    const auto hit = cast({0, -13, 0}, Axis::Forward, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->Distance, 6.5f, 0.05f);
    EXPECT_NEAR(hit->Normal.z, -1, 1e-3);
    EXPECT_FALSE(cast({0, -13, 0}, Axis::Forward, 6));

    // Touching the wall: sliding along it, or away from it, meets nothing.
    EXPECT_FALSE(cast({0, -13, 6.5f}, Axis::Right, 5));
    EXPECT_FALSE(cast({0, -13, 6.6f}, -Axis::Forward, 5));
    EXPECT_FALSE(cast({0, -13, 6.55f}, Axis::Right, 5));
}

TEST(Physics, AMeshColliderScalesWithItsObject)
{
    Scene scene;
    const Vec3 points[] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    SceneObject& ground = SceneObject::Create("ground");
    ground.SetLocalScale({10, 1, 10});
    EXPECT_EQ(ground.Add<MeshCollider>(points, triangles).TriangleCount(), 2u);
    const auto hit = Physics::Raycast({{8, 5, 8}, Axis::Down});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->Distance, 5, 1e-4);
    EXPECT_NEAR(hit->Normal.y, 1, 1e-4);

    // Mirrored, as drawing shows it, the floor still faces up.
    ground.SetLocalScale({-10, 1, 10});
    EXPECT_NEAR(Physics::Raycast({{8, 5, 8}, Axis::Down})->Normal.y, 1, 1e-4);
    EXPECT_FALSE(Physics::Raycast({{8, -5, 8}, Axis::Up}));
}

TEST(Physics, AColliderIsWhereWhateverMovedItLastPutIt)
{
    Scene scene;
    SceneObject& crowd = SceneObject::Create("crowd");
    SceneObject& other = SceneObject::Create("other");
    other.SetLocalPosition({0, 0, 20});
    SceneObject& walker = SceneObject::Create("walker", &crowd);
    walker.SetLocalPosition({0, 0, 5});
    BoxCollider& box = walker.Add<BoxCollider>(Vec3(2));
    const auto distance = [] { return Physics::Raycast(Forward)->Distance; };
    EXPECT_NEAR(distance(), 4, 1e-3);

    crowd.SetLocalPosition({0, 0, 3});
    (void)walker.WorldMatrix(); // drawing read the new place first
    EXPECT_NEAR(distance(), 7, 1e-3);
    walker.SetParent(&other);
    EXPECT_NEAR(distance(), 24, 1e-3);
    box.SetSize(Vec3(6));
    EXPECT_NEAR(distance(), 22, 1e-3);
    // Far more moves than are kept between two queries, each one read as drawing would.
    for (int i = 0; i < 70'000; ++i) {
        SceneObject& mover = i % 2 ? crowd : other;
        mover.SetLocalPosition({0, 0, static_cast<float>(i % 7)});
        (void)walker.WorldMatrix();
    }
    EXPECT_NEAR(distance(), 7, 1e-3); // other last went to z = 5, the walker 5 further, the box 3 deep
    walker.SetLocalPosition({0, 0, 10});
    EXPECT_NEAR(distance(), 12, 1e-3);
}

} // namespace
} // namespace qel
