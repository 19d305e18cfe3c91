/*
 * Checks the small war board on the HUD and the larger war table opened as a window. Fill sends
 * the board new content with callbacks that count taps, then runs a frame so that the labels can
 * be read by name. Board rows are L and R labels with a number; table cells are named C, row,
 * underscore, column. Several tests fill the board twice, since its labels must not keep anything
 * from the content before.
 */
#include "view/hud/WarBoard.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"
#include "view/hud/GameHud.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

struct WarBoardTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    int tabs = 0, opens = 0;

    // No value and an empty vector mean different things: the first hides the board, the second
    // shows it waiting for scores.
    void Fill(std::optional<std::vector<WarBoard::Row>> rows, std::string tab = "Club")
    {
        hud.War().SetWarBoard(
            "Keep War", tab, rows, "Your side: 3", [this] { ++tabs; }, [this] { ++opens; });
        driver.Frames();
    }
    const TextLabel& Label(const std::string& name) const
    {
        return *driver.Find("WarBoard").FindChild(name)->Get<TextLabel>();
    }
};

TEST_F(WarBoardTest, TheBoardShowsSixLinesAndWaitsWithoutScores)
{
    std::vector<WarBoard::Row> rows;
    // Two rows more than the board has lines; only row 1 is highlighted.
    for (int i = 0; i < 8; ++i)
        rows.push_back({fmt::format("Club {}", i), fmt::format("{}", 100 - i), i == 1});
    Fill(rows);
    EXPECT_EQ(Label("L5").Text(), "Club 5");
    EXPECT_EQ(Label("L1").GetColor(), UiKit::Green);
    EXPECT_EQ(Label("R1").GetColor(), UiKit::TextDim); // the highlight is on the left only
    EXPECT_EQ(Label("Mine").Text(), "Your side: 3");

    // This follows a full board on purpose: the old names and scores have to be blanked, and L1
    // must lose its green.
    Fill(std::vector<WarBoard::Row>{});
    EXPECT_EQ(Label("L0").Text(), "Waiting for scores…");
    EXPECT_EQ(Label("L1").Text(), "");
    EXPECT_EQ(Label("R0").Text(), "");
    EXPECT_EQ(Label("L1").GetColor(), UiKit::TextMain);

    Fill(std::nullopt);
    EXPECT_FALSE(hud.War().Shown());
}

TEST_F(WarBoardTest, TapsReachTheLastCallbacksAndAnEmptyTabHidesItsChip)
{
    Fill(std::vector<WarBoard::Row>{{"A", "1", false}});
    driver.Tap(*driver.Find("WarBoard").FindChild("Tab"));
    driver.Tap(*driver.Find("WarBoard").FindChild("Mine"));
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(opens, 1);
    // Filled again with an empty tab name. The chip goes, but Mine stays tappable, and its count
    // rises to 2.
    Fill(std::vector<WarBoard::Row>{{"A", "1", false}}, "");
    EXPECT_FALSE(driver.Find("WarBoard").FindChild("Tab")->IsActiveSelf());
    driver.Tap(*driver.Find("WarBoard").FindChild("Mine"));
    EXPECT_EQ(opens, 2);
}

TEST_F(WarBoardTest, ClubNamesAreShownAsTheyAre)
{
    Fill(std::vector<WarBoard::Row>{{"<size=30>Big</size>", "<b>9</b>", false}});
    // Names come from outside the board, so their markup must not take effect as size or bold. The
    // test asks only that the raw tags no longer stand in the text.
    EXPECT_THAT(Label("L0").Text(), testing::Not(testing::HasSubstr("<size")));
    EXPECT_THAT(Label("R0").Text(), testing::Not(testing::HasSubstr("<b>")));
}

TEST_F(WarBoardTest, TheTableDrawsOnlyColumnsWithAWidthAndCellsUnderAHeader)
{
    const std::vector<std::string> headers{"#", "Club", "Kills", "Score"};
    // Column 3 has a header but no width, so neither H3 nor C0_3 is made. The fifth cell of the
    // first row has no header either.
    const std::vector<float> widths{40, 240, 120}; // one short
    const std::vector<std::vector<std::string>> rows{{"1", "Iron Wolves", "12", "900", "extra"},
                                                     {"2", "<color=#FF0000>Ash</color>"}};
    // The last argument is the index of the player's own row: 1 turns the cells of the second row
    // green and adds the Mine object, and -1 marks none.
    RectTransform& table = hud.ShowWarTable("keep war", "Final", headers, widths, rows, 1);
    driver.Frames();
    SceneObject& box = *table.Object().FindChild("Box");
    EXPECT_EQ(box.FindChild("Title")->Get<TextLabel>()->Text(), UiKit::Spaced("KEEP WAR"));
    EXPECT_TRUE(box.FindChild("H2"));
    EXPECT_FALSE(box.FindChild("H3"));
    SceneObject& list = *box.FindDescendant("List");
    EXPECT_TRUE(list.FindChild("C0_2"));
    EXPECT_FALSE(list.FindChild("C0_3"));
    EXPECT_FALSE(list.FindChild("C1_2")); // a short row draws what it has
    EXPECT_EQ(list.FindChild("C1_1")->Get<TextLabel>()->GetColor(), UiKit::Green);
    EXPECT_THAT(list.FindChild("C1_1")->Get<TextLabel>()->Text(), testing::Not(testing::HasSubstr("<color")));
    ASSERT_TRUE(list.FindChild("Mine"));

    // A second table stacks on the first; closing takes only the top one.
    Handle<RectTransform> first = table;
    RectTransform& second = hud.ShowWarTable("", "", headers, widths, {}, -1);
    driver.Frames();
    // A table without rows shows an Empty object instead.
    EXPECT_TRUE(second.Object().FindDescendant("Empty"));
    EXPECT_FALSE(second.Object().FindDescendant("Mine"));
    driver.Tap(*second.Object().FindDescendant("Close"));
    driver.Frames();
    EXPECT_TRUE(first);
    EXPECT_EQ(driver.Find("WarTable").Get<RectTransform>(), first.Get());
}

} // namespace
} // namespace qel
