#include "view/kit/PcMenuIcons.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/PcSheet.h"

#include "data/AssetPaths.h"
#include "gamedata/ItemInfo.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// A data root of its own; the caches live for the process, so every test reads sheets of its own names.
struct PcMenuIconsTest : testing::Test {
    testbed::TempFolder folder;

    PcMenuIconsTest()
    {
        // An installed pack: the data is there, only the sheets a test asks for may be missing.
        folder.Write(Path("root") / "Textures" / "Gui" / "readme.txt", "");
        AssetPaths::SetDataRoot(folder / "root");
    }
    ~PcMenuIconsTest() override { AssetPaths::SetDataRoot({}); }

    void Sheet(const std::string& name, int width, int height) const
    {
        folder.Write(Path("root") / "Textures" / "Gui" / name,
                     testbed::WriteDdsRgba(testbed::CoordinatePicture(width, height)));
        AssetPaths::Reset();
    }
};

/// Where the cut's lower-left pixel came from, as CoordinatePicture wrote it.
std::pair<int, int> Origin(const Sprite& sprite)
{
    const Color32 corner = sprite.Pixels().At(0, 0);
    return {corner.R, corner.G};
}

TEST_F(PcMenuIconsTest, CutsScaleWithTheSheetAndFollowItsDesignSize)
{
    Sheet("Interface_Main.dds", 1024, 1024);
    const SpritePtr inventory = PcMenuIcons::Get("inventory");
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->Size(), Vec2(48, 48));
    EXPECT_EQ(Origin(*inventory), std::pair(36, 420 % 256));
    EXPECT_EQ(PcMenuIcons::Get("Inventory"), inventory);

    // The large character sheet is drawn at 256 although its name starts like the 512 one.
    Sheet("outgui_character_lga.dds", 256, 256);
    const SpritePtr class12 = PcMenuIcons::Get("Class12");
    ASSERT_NE(class12, nullptr);
    EXPECT_EQ(class12->Size(), Vec2(30, 30));
    EXPECT_EQ(Origin(*class12), std::pair(100, 226));
}

TEST_F(PcMenuIconsTest, DesignSizesByFileName)
{
    const std::pair<std::string_view, Vec2> cases[] = {
        {"OUTGUI_CHARACTER_LGA.dds", {256, 256}},
        {"outgui_character.dds", {512, 512}},
        {"drawlots_ui.dds", {512, 512}},
        {"question_text.dds", {512, 512}},
        {"q_icon.dds", {256, 128}},
        {"post_interface.dds", {128, 128}},
    };
    for (const auto& [sheet, size] : cases)
        EXPECT_EQ(PcMenuIcons::DesignSize(sheet), size) << sheet;
}

TEST_F(PcMenuIconsTest, AMissingSheetIsWarnedAboutOnceUntilTheDataChanges)
{
    testbed::LogCapture log;
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(PcMenuIcons::Get("Class3"), nullptr);
    EXPECT_EQ(log.Count("[MENUICON] PC icon missing for Class3 (outgui_character.dds)"), 1);

    // A sheet that cannot be decoded is a miss as well.
    folder.Write(Path("root") / "Textures" / "Gui" / "gui_auto_potion.dds", "DDS not really");
    AssetPaths::Reset();
    EXPECT_EQ(PcMenuIcons::Get("Auto"), nullptr);
    EXPECT_EQ(PcMenuIcons::Get("Auto"), nullptr);
    EXPECT_EQ(log.Count("PC icon missing for Auto"), 1);

    // Installed data brings the sheet.
    Sheet("outgui_character.dds", 512, 512);
    const SpritePtr class3 = PcMenuIcons::Get("Class3");
    ASSERT_NE(class3, nullptr);
    EXPECT_EQ(Origin(*class3), std::pair(320 % 256, 512 - 354));

    // Question-item box type 7 has no picture at all: no word about it.
    EXPECT_EQ(PcMenuIcons::Get("QBoxType7"), nullptr);
    EXPECT_EQ(PcMenuIcons::Get(""), nullptr);
    EXPECT_FALSE(log.Has("QBoxType7"));
}

TEST_F(PcMenuIconsTest, ASheetIsDecodedOnceForAllItsIconsAndNotKept)
{
    Sheet("post_interface.dds", 128, 128);
    const int held = PcSheet::LiveSheets();
    const SpritePtr mail = PcMenuIcons::Get("Mail");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(PcSheet::LiveSheets(), held) << "the decoded sheet is let go once its icons are cut";
    // The sheet's other icon was cut with the first: it comes even after the file has gone.
    std::filesystem::remove(folder / "root" / "Textures" / "Gui" / "post_interface.dds");
    const SpritePtr news = PcMenuIcons::Get("News");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(Origin(*news), std::pair(1, 128 - 93));
    EXPECT_EQ(PcMenuIcons::Get("Mail"), mail);
}

TEST_F(PcMenuIconsTest, IconCellsAreCutFromTheTopAndRememberedBothWays)
{
    Sheet("atlas_a.dds", 512, 256);
    const int held = PcSheet::LiveSheets();
    const SpritePtr first = IconAtlas::Get("atlas_a.dds", 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PcSheet::LiveSheets(), held) << "the decoded sheet is let go once its cells are cut";
    // Its other cells were cut with the first: they come even after the file has gone.
    std::filesystem::remove(folder / "root" / "Textures" / "Gui" / "atlas_a.dds");
    EXPECT_EQ(first->Size(), Vec2(35, 35));
    EXPECT_EQ(Origin(*first), std::pair(0, 221));
    EXPECT_EQ(IconAtlas::Get("ATLAS_A.DDS", 0, 0), first);
    const SpritePtr cell = IconAtlas::Get("atlas_a.dds", 3, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Origin(*cell), std::pair(105, 256 - 105));
    EXPECT_EQ(IconAtlas::Get("atlas_a.dds", 0, 7), nullptr); // below the sheet
    EXPECT_EQ(IconAtlas::Get("atlas_a.dds", -1, 0), nullptr);
    EXPECT_EQ(IconAtlas::Get("", 0, 0), nullptr);

    ItemInfo item;
    item.IconFile = "atlas_b.dds";
    item.IconX = 1;
    EXPECT_EQ(IconAtlas::ForItem(&item), nullptr);
    EXPECT_EQ(IconAtlas::ForItem(nullptr), nullptr);
    Sheet("atlas_b.dds", 1024, 512); // twice the design size
    const SpritePtr icon = IconAtlas::ForItem(&item);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Size(), Vec2(70, 70));
    EXPECT_EQ(Origin(*icon), std::pair(70, (512 - 70) % 256));
}

} // namespace
} // namespace qel
