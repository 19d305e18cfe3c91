/*
 * Checks how a level's descriptor text and picture become a map that converts between world
 * positions and picture coordinates. Each test writes its levels into a temporary data root, loads
 * them by level name and compares the mapping, or expects null when something needed is absent or
 * unreadable. Loaded maps are shared through a cache, so level names must not repeat between
 * tests.
 */
#include "view/hud/MinimapMap.h"

#include "data/AssetPaths.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/hud/MinimapWriter.h"
#include "testbed/support/LogCapture.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// The cache lives for the process: every test reads levels of its own names.
struct MinimapMapTest : testing::Test {
    testbed::TempFolder folder;
    testbed::Driver driver; // pictures go to the GPU

    // The data root is global and outlives the fixture, so the destructor clears it for the tests
    // that follow.
    MinimapMapTest() { AssetPaths::SetDataRoot(folder / "root"); }
    ~MinimapMapTest() override { AssetPaths::SetDataRoot({}); }

    void Level(std::string_view level, std::string_view descriptor, std::string_view picture = "pic.dds", int w = 512,
               int h = 512)
    {
        // The files are written before the paths are reset, so the next Load searches with the new
        // level in place.
        testbed::WriteMinimap(folder, "root", level, descriptor, picture, w, h);
        AssetPaths::Reset();
    }
};

// The tolerance suits picture coordinates, which run from 0 to 1. World positions are divided by
// 1000 before they are compared here.
void ExpectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST_F(MinimapMapTest, MapsTheWorldOntoThePicture)
{
    Level("square", testbed::SquareDescriptor("pic.dds", 4000, -2000));
    const auto map = MinimapMap::Load("square.wld");
    ASSERT_NE(map, nullptr);
    ExpectNear(map->WorldToUv(0, 0), {0.5f, 0.5f});
    ExpectNear(map->WorldToUv(-2000, 2000), {0, 1});
    // The view takes 128 of 512 pixels, a quarter of the picture. Centred on 0.5 it starts at
    // 0.375, and a quarter of 4000 is 1000 across, of which WorldRange is half.
    EXPECT_EQ(map->ViewPixels(), 128);
    const Rect view = map->ViewRect(0, 0);
    EXPECT_FLOAT_EQ(view.X, 0.375f);
    EXPECT_FLOAT_EQ(view.Width, 0.25f);
    EXPECT_FLOAT_EQ(map->WorldRange(), 500);
    ExpectNear(map->UvToWorld(map->WorldToUv(123, -456).x, map->WorldToUv(123, -456).y) / 1000.f,
               Vec2(123, -456) / 1000.f);
    // The same pointer comes back, so the cache ignores the case of the name.
    EXPECT_EQ(MinimapMap::Load("SQUARE.WLD"), map);

    // A declared texture size keeps the mapping and the share of the picture that the view shows.
    Level("declared", testbed::SquareDescriptor("pic.dds", 4000, -2000) + "texture_size 1024,1024\n");
    const auto declared = MinimapMap::Load("declared.wld");
    ASSERT_NE(declared, nullptr);
    ExpectNear(declared->WorldToUv(0, 0), {0.5f, 0.5f});
    EXPECT_EQ(declared->ViewPixels(), 256);
    EXPECT_FLOAT_EQ(declared->WorldRange(), 500);
}

TEST_F(MinimapMapTest, AsymmetricLevelsKeepTheirAxesApart)
{
    // Key names may be in either case, and commas, tabs or spaces may separate the values. The far
    // corner is start plus size: 100 + 8000 and -500 + 2000.
    Level("wide", "MINIMAPNAME wide.dds\nmapsize_x,8000,100\nMAPSIZE_Y\t2000\t-500\n", "wide.dds", 200, 100);
    const auto map = MinimapMap::Load("wide.wld");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ViewPixels(), 64);
    // Walking +z moves up the picture, +x to the right.
    EXPECT_GT(map->WorldToUv(100, 0).y, map->WorldToUv(100, -100).y);
    EXPECT_GT(map->WorldToUv(200, 0).x, map->WorldToUv(100, 0).x);
    ExpectNear(map->WorldToUv(100, -500), {0, 0});
    ExpectNear(map->WorldToUv(8100, 1500), {1, 1});
}

TEST_F(MinimapMapTest, AnIncompleteDescriptorGivesNoMap)
{
    struct Case {
        std::string Level, Descriptor;
    };
    const Case cases[] = {
        {"noname", "MAPSIZE_X 4000 0\nMAPSIZE_Y 4000 0\n"},
        {"noorigin", "MINIMAPNAME pic.dds\nMAPSIZE_X 4000\nMAPSIZE_Y 4000 0\n"},
        {"word", "MINIMAPNAME pic.dds\nMAPSIZE_X 4000 west\nMAPSIZE_Y 4000 0\n"},
        {"lastwins", "MINIMAPNAME pic.dds\nMAPSIZE_X 4000 0\nMAPSIZE_X 4000 x\nMAPSIZE_Y 4000 0\n"},
        {"nopicture", "MINIMAPNAME missing.dds\nMAPSIZE_X 4000 0\nMAPSIZE_Y 4000 0\n"},
    };
    for (const Case& c : cases) {
        Level(c.Level, c.Descriptor);
        EXPECT_EQ(MinimapMap::Load(c.Level + ".wld"), nullptr) << c.Level;
    }
    // The last line of a key decides, readable or not: here a good line mends a bad one, while in
    // "lastwins" a bad line spoils a good one.
    Level("recovers", "MINIMAPNAME pic.dds\nMAPSIZE_X 4000 x\nMAPSIZE_X 4000 0\nMAPSIZE_Y 4000 0\n");
    EXPECT_NE(MinimapMap::Load("recovers.wld"), nullptr);
    EXPECT_EQ(MinimapMap::Load("nowhere.wld"), nullptr);
    EXPECT_EQ(MinimapMap::Load(""), nullptr);
}

} // namespace
} // namespace qel
