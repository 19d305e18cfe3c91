/*
 * Builds loot drops and checks which look they get, the trigger box around it and the height of
 * the name. Build receives an icon and two file names: a file that can be shown gives a mesh or an
 * effect, otherwise the icon floats in a default box. GroundLootTest works on an empty temporary
 * data root, so a named file is missing unless the test writes it; the effect test runs in
 * ActorScene instead.
 */
#include "world/GroundLoot.h"

#include "data/AssetPaths.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "fx/EffectPlayer.h"
#include "platform/Files.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/world/ActorScene.h"
#include "world/FieldMeshes.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

class GroundLootTest : public testing::Test {
protected:
    GroundLootTest()
    {
        AssetPaths::SetDataRoot(_folder.Path());
        // A mesh kept from an earlier test would make a missing file look present.
        FieldMeshes::Cache.clear();
    }
    ~GroundLootTest() override { AssetPaths::SetDataRoot({}); }

    GroundLoot& Drop() { return SceneObject::Create("Item_1").Add<GroundLoot>(); }

    Engine _engine{{.Width = 16, .Height = 16}};
    testbed::TempFolder _folder;
    testbed::LogCapture _log;
};

SpritePtr Icon(int side, float pixelsPerUnit)
{
    return Sprite::Create(Image(side, side, {255, 255, 255, 255}), {.PixelsPerUnit = pixelsPerUnit});
}

TEST_F(GroundLootTest, TheCoinIsAnOpaqueDiscWithClearCornersMadeOnce)
{
    const SpritePtr coin = GroundLoot::MakeCoin();
    ASSERT_EQ(coin->Width(), 32);
    const Image& pixels = coin->Pixels();
    EXPECT_EQ(pixels.Pixels[16 * 32 + 16].A, 255);
    // First and last pixel of rows 0 and 31: indices 0, 31, 992 and 1023.
    for (const size_t corner : {size_t{0}, size_t{31}, size_t{31 * 32}, size_t{32 * 32 - 1}})
        EXPECT_EQ(pixels.Pixels[corner].A, 0) << corner;
    EXPECT_EQ(coin->PixelsPerUnit(), 32);
    EXPECT_EQ(GroundLoot::MakeCoin(), coin);
}

TEST_F(GroundLootTest, IconsAndBoxesHaveTheirSizes)
{
    // 64 pixels at 100 a unit are 0.64 units wide and get enlarged 4 times; at 16 a unit the icon
    // is already 4 units wide and keeps its size.
    EXPECT_FLOAT_EQ(GroundLoot::IconScale(*Icon(64, 100)), 4);
    EXPECT_FLOAT_EQ(GroundLoot::IconScale(*Icon(64, 16)), 1);
    EXPECT_EQ(GroundLoot::MeshBoxSize({2, 2, 2}), Vec3(6));
    // A side grows by 1 and is at least 6: 10 gives 11, while 4 gives 5 and is raised to 6.
    EXPECT_EQ(GroundLoot::MeshBoxSize({10, 4, 2}), Vec3(11, 6, 6));
}

TEST_F(GroundLootTest, AMissingLookFallsBackToTheFloatingIconInTheDefaultBox)
{
    // An effect that is not found, a mesh that is not found and no name at all must end the same
    // way.
    for (const std::string file : {"spark.egp", "sword.x", ""}) {
        SCOPED_TRACE(file);
        GroundLoot& drop = Drop();
        drop.Build(Icon(64, 100), Color::White, file, file);
        ASSERT_TRUE(drop.IconObject());
        EXPECT_TRUE(drop.IconObject()->Get<SpriteRenderer>());
        EXPECT_FALSE(drop.Effect());
        EXPECT_FLOAT_EQ(drop.LabelHeight, 6.5f);
        const auto* box = drop.Object().Get<BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->IsTrigger());
        EXPECT_EQ(box->Size(), GroundLoot::DefaultBoxSize);
        EXPECT_EQ(box->Center(), GroundLoot::DefaultBoxCentre);
    }
}

TEST_F(GroundLootTest, AMeshDropIsBoxedAroundItsMesh)
{
    Files::Write(_folder.Path() / "Data" / "object" / "box.x",
                 AsBytes("xof 0303txt 0032\nMesh a { 3; 0.0;0.0;0.0;, 10.0;0.0;0.0;, 0.0;4.0;2.0;; 1; 3; 0,1,2;; }"));
    GroundLoot& drop = Drop();
    drop.Build(nullptr, Color::White, "box.x", "box.x");
    EXPECT_FALSE(drop.IconObject());
    EXPECT_TRUE(drop.Object().FindChild("Model"));
    const auto* box = drop.Object().Get<BoxCollider>();
    // The mesh spans 10 by 4 by 2 from the origin, hence this size and the centre (5, 2, 1), half
    // of each side.
    EXPECT_EQ(box->Size(), Vec3(11, 6, 6));
    EXPECT_EQ(box->Center(), Vec3(5, 2, 1));
    EXPECT_FLOAT_EQ(drop.LabelHeight, 7);
}

class GroundLootEffectTest : public test::ActorScene {};

TEST_F(GroundLootEffectTest, ALootDrawnByAnEffectTakesTheEffectAwayWithIt)
{
    SceneObject& object = SceneObject::Create("Item_2");
    object.SetPosition({12, 0, 4});
    GroundLoot& drop = object.Add<GroundLoot>();
    drop.Build(nullptr, Color::White, "", "practice_buff.egp");
    ASSERT_NE(drop.Effect(), nullptr);
    EXPECT_FALSE(drop.IconObject());
    EXPECT_FLOAT_EQ(drop.LabelHeight, 8); // a name above the effect, not above an icon
    // The handle turns false once its object is gone. Checking it after one frame first shows that
    // the effect does not end by itself that soon.
    const Handle<SceneObject> effect = &drop.Effect()->Object();
    _driver.Frames();
    EXPECT_TRUE(effect);

    object.Destroy();
    // The destruction is carried through during this frame, so the handle is read after it.
    _driver.Frames();
    EXPECT_FALSE(effect) << "the looping effect outlived its loot";
}

} // namespace
} // namespace qel
