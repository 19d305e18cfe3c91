/*
 * Drives the HUD's loot box as a player would and checks what it shows and which keys it reports.
 * The fixture builds the driver, then the HUD, and records the two loot signals in picked and
 * takeAll. Tests fill the list through Set, run a few frames before they tap or measure it, and
 * then compare the recorded keys or the layout. State that Set derives from the list itself, such
 * as the title, is read without running a frame.
 */
#include "view/hud/LootList.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"
#include "view/hud/GameHud.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

using ::testing::ElementsAre;

struct LootListTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    std::vector<uint64_t> picked;
    int takeAll = 0;

    LootListTest()
    {
        hud.LootPicked.Connect([this](uint64_t key) { picked.push_back(key); });
        hud.LootTakeAll.Connect([this] { ++takeAll; });
    }

    // Keys count up from firstKey while the names restart at "Drop 0", so the same name can stand
    // for different keys: Rows(2, 500) gives "Drop 1" the key 501, where the default gives it 101.
    // The last field is true for the first row only, and that row's name is the one expected in
    // gold.
    static std::vector<LootList::Entry> Rows(int n, uint64_t firstKey = 100)
    {
        std::vector<LootList::Entry> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({firstKey + static_cast<uint64_t>(i), nullptr, fmt::format("Drop {}", i), i == 0});
        return rows;
    }
    const TextLabel& TitleLabel() const { return *driver.Find("LootBox").FindChild("Title")->Get<TextLabel>(); }
};

TEST_F(LootListTest, RowsHandBackTheirKeysAndTheChipTakesAll)
{
    EXPECT_FALSE(hud.Loot().Shown());
    hud.Loot().Set(Rows(2));
    driver.Frames(2);
    // Tapped in reverse order, so the expected 101, 100 follows the taps and not the order of the
    // rows.
    driver.Tap(driver.FindText("Drop 1"));
    driver.Tap(driver.FindText("Drop 0"));
    driver.Tap(driver.FindText("TAKE ALL"));
    EXPECT_THAT(picked, ElementsAre(101u, 100u));
    EXPECT_EQ(takeAll, 1);
    EXPECT_EQ(driver.FindText("Drop 0").Get<TextLabel>()->GetColor(), UiKit::Gold);
    EXPECT_EQ(driver.FindText("Drop 1").Get<TextLabel>()->GetColor(), UiKit::TextMain);
}

TEST_F(LootListTest, AShorterListReusesRowsAndHandsBackItsOwnKeys)
{
    hud.Loot().Set(Rows(6));
    driver.Frames(2);
    EXPECT_EQ(TitleLabel().Text(), "LOOT · 6");
    hud.Loot().Set(Rows(2, 500));
    driver.Frames(2);
    EXPECT_EQ(TitleLabel().Text(), "LOOT");
    EXPECT_EQ(hud.Loot().RowCount(), 2u);
    EXPECT_THROW(driver.Find("Row2"), std::runtime_error);
    driver.Tap(driver.FindText("Drop 1"));
    EXPECT_THAT(picked, ElementsAre(501u));
    // Index 2 was a valid row of the six-row list but lies one past the end of the current two.
    // Neither it nor -1 may report a key, so picked keeps its single entry.
    hud.Loot().OnLootRowTap(2);
    hud.Loot().OnLootRowTap(-1);
    EXPECT_EQ(picked.size(), 1u);

    hud.Loot().Set({});
    EXPECT_FALSE(hud.Loot().Shown());
    hud.Loot().Set(Rows(1, 900));
    driver.Frames(2);
    driver.Tap(driver.FindText("Drop 0"));
    EXPECT_THAT(picked, ElementsAre(501u, 900u));
}

TEST_F(LootListTest, TheTitleCountsTheRowsOnlyWhenTheyOverflowTheView)
{
    const struct {
        int rows;
        std::string title;
    } cases[] = {{1, "LOOT"}, {3, "LOOT"}, {4, "LOOT · 4"}, {9, "LOOT · 9"}};
    for (const auto& c : cases) {
        // No frame runs between Set and the check, so the title must be right as soon as Set
        // returns. Three rows still fit the view; four is the first count that shows.
        hud.Loot().Set(Rows(c.rows));
        EXPECT_EQ(TitleLabel().Text(), c.title) << c.rows << " rows";
    }
}

TEST_F(LootListTest, TheBoxStandsBelowTheQuestCardAndShowsThreeRowsOf28)
{
    hud.Loot().Set(Rows(5));
    driver.Frames(2);
    const RectTransform& box = *driver.Find("LootBox").Get<RectTransform>();
    // 150 wide; the head of 20, three rows of 28 and a margin of 3.
    RectTransform& placed = UiKit::Place(UiKit::Rect("Placed", *box.ParentRect()), GameHud::TR, 690, 152, 150, 107);
    driver.Frames(1);
    for (size_t corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(box.ScreenCorners()[corner].x, placed.ScreenCorners()[corner].x, 0.01f) << corner;
        EXPECT_NEAR(box.ScreenCorners()[corner].y, placed.ScreenCorners()[corner].y, 0.01f) << corner;
    }
    const RectTransform& view = *box.Object().FindChild("View")->Get<RectTransform>();
    EXPECT_FLOAT_EQ(view.SizeDelta().y, 3 * 28);
    for (int k = 0; k < 5; ++k) {
        const RectTransform& row = *driver.Find(fmt::format("Row{}", k)).Get<RectTransform>();
        EXPECT_FLOAT_EQ(row.SizeDelta().y, 28) << k;
        // Rows hang downward from the top: row 2 sits at -56, while rows 3 and 4, at -84 and -112,
        // start at or beyond the bottom of the 84-high view.
        EXPECT_FLOAT_EQ(row.AnchoredPosition().y, -28.f * static_cast<float>(k)) << k;
    }
}

TEST_F(LootListTest, ALongListScrollsWithoutPicking)
{
    hud.Loot().Set(Rows(8));
    driver.Frames(2);
    const Vec2 from = driver.CentreOf(driver.FindText("Drop 2"));
    // The drag starts on a row, so key 102 would be reported if its release counted as a tap.
    driver.Drag(from, from + Vec2{0, 120});
    EXPECT_TRUE(picked.empty());
    // A name holding markup shows it as text.
    auto rows = Rows(1);
    rows[0].Name = "<size=40>Big</size>";
    hud.Loot().Set(rows);
    driver.Frames(1);
    EXPECT_EQ(driver.Find("Row0").FindChild("Name")->Get<TextLabel>()->Text().find("<size"), std::string::npos);
}

} // namespace
} // namespace qel
