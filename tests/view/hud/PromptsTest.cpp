/*
 * Drives the HUD's modal prompts with simulated taps, typing and drags, then checks the answers
 * handed back, the widgets' text and the box heights. Each test gets its own driver and HUD from
 * the fixture and asks its question through the shared Prompts object. Widgets are looked up by
 * object name below the modal root on every call, because showing a panel again can rebuild what
 * is inside it. The answer callbacks write into locals captured by reference, so those locals are
 * declared before the panel opens.
 */
#include "view/hud/Prompts.h"
#include "view/hud/GameHud.h"

#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// Members are built in the order they are declared: the driver first, then the HUD, then the
// Prompts taken from it. Moving `ask` above `hud` would read an unset reference.
struct PromptsTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    Prompts& ask = hud.Ask();

    // The result is dereferenced unchecked, so the name must exist. A test that expects something
    // to be absent calls FindDescendant itself and compares with nullptr.
    SceneObject& Panel(std::string_view name) const { return *hud.ModalRoot().Object().FindDescendant(name); }
    SceneObject& In(std::string_view panel, std::string_view name) const { return *Panel(panel).FindDescendant(name); }
    float BoxHeight(std::string_view panel) const { return In(panel, "Box").Get<RectTransform>()->Size().y; }
    TextField& Field() const { return *In("Prompt", "Field").Get<TextField>(); }
    // The hint is a label of its own below the field, so it can be told apart from text the user
    // has typed.
    std::string Hint() const { return In("Prompt", "Field").FindDescendant("Placeholder")->Get<TextLabel>()->Text(); }
};

TEST_F(PromptsTest, AConfirmMayOpenAnotherFromItsAnswer)
{
    std::vector<bool> first;
    int second = 0;
    // The second question is opened while the first one's answer is still being delivered. The
    // panel must therefore not close itself after the callback returns, or "Really?" would vanish
    // at once.
    ask.ShowConfirm("Sell?", "Sell the ring for 40 gold?", [&](bool yes) {
        first.push_back(yes);
        ask.ShowConfirm("Really?", "", [&](bool) { ++second; });
    });
    driver.Tap(In("Confirm", "Yes"));
    EXPECT_THAT(first, testing::ElementsAre(true));
    EXPECT_TRUE(Panel("Confirm").IsActiveSelf());
    EXPECT_EQ(In("Confirm", "Title").Get<TextLabel>()->Text(), "Really?");
    driver.Tap(Vec2(10, 10)); // the shade answers no
    // `second` counts calls whatever the answer, so 1 shows that the shade reached the newer
    // callback. The size of `first` shows that the older one was not called again.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_FALSE(Panel("Confirm").IsActiveSelf());
}

TEST_F(PromptsTest, AReplacedConfirmIsAnsweredNoAndTheLastPanelTakesTheTaps)
{
    std::vector<bool> replaced, kept;
    int typed = 0;
    ask.ShowConfirm("One", "", [&](bool yes) { replaced.push_back(yes); });
    ask.ShowConfirm("Two", "", [&](bool yes) { kept.push_back(yes); });
    // No frame runs in between: the first question has to be answered no during the second
    // ShowConfirm call itself.
    EXPECT_THAT(replaced, testing::ElementsAre(false));
    ask.ShowInput("Name", "", false, [&](const std::string&) { ++typed; });
    driver.Tap(Vec2(10, 10)); // on the prompt's shade, which lies over the confirm
    EXPECT_FALSE(Panel("Prompt").IsActiveSelf());
    EXPECT_TRUE(Panel("Confirm").IsActiveSelf());
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(typed, 0);
    driver.Tap(In("Confirm", "Yes"));
    EXPECT_THAT(kept, testing::ElementsAre(true));
    // Checked again after the tap, since a yes meant for "Two" must not also reach the callback it
    // replaced.
    EXPECT_THAT(replaced, testing::ElementsAre(false));
}

TEST_F(PromptsTest, ANumericPromptStartsWithANumberButShowsWordsAsAHint)
{
    const auto noAnswer = [](const std::string&) {};
    ask.ShowInput("Split", "5", true, noAnswer);
    EXPECT_EQ(Field().Text(), "5");
    EXPECT_EQ(Hint(), "");
    // Asked over the prompt that is still open, so the "5" from before must be cleared and not
    // merely left unset.
    ask.ShowInput("Deposit", "Gold", true, noAnswer);
    EXPECT_EQ(Field().Text(), "");
    EXPECT_EQ(Hint(), "Gold");
    EXPECT_EQ(Field().Content(), ContentType::DecimalNumber);
    ask.ShowInput("Who?", "Name", false, noAnswer);
    EXPECT_EQ(Field().Text(), "");
    EXPECT_EQ(Hint(), "Name");
    EXPECT_EQ(Field().Content(), ContentType::Standard);
}

TEST_F(PromptsTest, OkSendsTheTextAsTypedUnlessItIsBlank)
{
    std::vector<std::string> answers;
    const auto keep = [&](const std::string& text) { answers.push_back(text); };
    ask.ShowInput("Name", "", false, keep);
    // The field is not tapped first; typing has to reach it as soon as the prompt opens. Three
    // spaces count as blank, so Ok closes the prompt without calling back.
    driver.Type("   ");
    driver.Tap(In("Prompt", "Ok"));
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(Panel("Prompt").IsActiveSelf());
    ask.ShowInput("Name", "", false, keep);
    // The blank check must not trim what is sent: the outer spaces arrive with the name.
    driver.Type(" Vess ");
    driver.Tap(In("Prompt", "Ok"));
    EXPECT_THAT(answers, testing::ElementsAre(" Vess "));
}

TEST_F(PromptsTest, AMaskedPromptHidesTheTextAndForgetsItOnClose)
{
    std::string pin;
    ask.ShowInput(
        "Item PIN", "4-digit PIN", true, [&](const std::string& text) { pin = text; }, true);
    // The prompt is both numeric and masked, and the mask decides the content type: Password, not
    // DecimalNumber.
    EXPECT_EQ(Field().Content(), ContentType::Password);
    EXPECT_EQ(Hint(), "4-digit PIN");
    driver.Type("1234");
    EXPECT_EQ(Field().Shown().find(U'1'), std::u32string::npos);
    driver.Tap(In("Prompt", "Ok"));
    // The callback gets the full text although the field is empty afterwards, so clearing must not
    // come before the text is handed over.
    EXPECT_EQ(pin, "1234");
    EXPECT_EQ(Field().Text(), "");

    ask.ShowInput(
        "Password", "", false, [](const std::string&) {}, true);
    driver.Type("secret");
    // Leaving by Cancel has to wipe the field just as Ok does.
    driver.Tap(In("Prompt", "Cancel"));
    EXPECT_EQ(Field().Text(), "");
}

TEST_F(PromptsTest, LongActionListsScrollAndADragFiresNothing)
{
    int fired = -1;
    // Each action captures its index by value, because the loop is long over when a button is
    // tapped. `fired` starts at -1, as 0 is a real index.
    const auto actions = [&](int n) {
        std::vector<Prompts::Action> list;
        for (int i = 0; i < n; ++i)
            list.push_back({fmt::format("Action {}", i), [&fired, i] { fired = i; }});
        return list;
    };
    ask.ShowActions("Pick", actions(8));
    // Eight actions fit without a scroll view: 8 rows of 36 and 44 for the rest make 332.
    EXPECT_EQ(BoxHeight("Actions"), 332);
    EXPECT_EQ(Panel("Actions").FindDescendant("View"), nullptr);

    ask.ShowActions("Pick", actions(12));
    driver.Frames(1); // the old box goes at the frame's end
    EXPECT_EQ(BoxHeight("Actions"), 360);
    RectTransform& list = *In("Actions", "List").Get<RectTransform>();
    // Twelve rows of 36 make a list of 432, taller than its whole box, which stops at 360 and
    // scrolls.
    EXPECT_EQ(list.Size().y, 432);
    const Vec2 from = driver.CentreOf(In("Actions", "A3"));
    // The drag starts on a button and moves up by 120. It must scroll the list and not count as a
    // press of A3, which would also have closed the panel.
    driver.Drag(from, from + Vec2(0, 120));
    EXPECT_EQ(fired, -1);
    EXPECT_GT(list.AnchoredPosition().y, 0);
    EXPECT_TRUE(Panel("Actions").IsActiveSelf());
    driver.Frames(30); // let it settle
    driver.Tap(In("Actions", "A8"));
    EXPECT_EQ(fired, 8);
    EXPECT_FALSE(Panel("Actions").IsActiveSelf());

    std::vector<Prompts::IconChoice> rows(7, Prompts::IconChoice{nullptr, "Row", "", {}});
    ask.ShowIconChoices("Icons", rows);
    // Icon rows are taller: 7 rows of 46 and 44 make 366. Eight would need 412, but the box stops
    // at 380.
    EXPECT_EQ(BoxHeight("Actions"), 366);
    rows.resize(8);
    ask.ShowIconChoices("Icons", rows);
    EXPECT_EQ(BoxHeight("Actions"), 380);
    // An empty list hides the panel that is still open from the call before.
    ask.ShowActions("None", {});
    EXPECT_FALSE(Panel("Actions").IsActiveSelf());
}

TEST_F(PromptsTest, RulesStepTheirOptionsAndReportEveryRow)
{
    std::vector<int> chosen;
    // Items starts at option 7 of only three, which is taken as the last one, "Any" at index 2.
    // Time has a single option and Zone has its flag set.
    ask.ShowRules("Duel", "",
                  {{"Items", {"Off", "On", "Any"}, 7, false},
                   {"Time", {"5 min"}, 0, false},
                   {"Zone", {"Arena", "Field"}, 1, true}},
                  "", [&](const std::vector<int>& picks) { chosen = picks; });
    EXPECT_EQ(BoxHeight("RulesModal"), 38 + 34 * 3 + 48);
    SceneObject& items = In("RulesModal", "Opt0");
    EXPECT_THAT(items.FindDescendant("Label") ? items.FindDescendant("Label")->Get<TextLabel>()->Text()
                                              : items.GetInChildren<TextLabel>()->Text(),
                testing::StartsWith("Any"));
    // Three taps step Items through 2, 0, 1 and back to 2, so the report also proves that stepping
    // wraps round.
    for (int i = 0; i < 3; ++i)
        driver.Tap(items);
    // Rows that cannot be stepped are named RO instead of Opt, yet their picks, 0 and 1, still
    // appear in the answer.
    EXPECT_EQ(Panel("RulesModal").FindDescendant("Opt1"), nullptr);
    EXPECT_NE(Panel("RulesModal").FindDescendant("RO1"), nullptr);
    EXPECT_NE(Panel("RulesModal").FindDescendant("RO2"), nullptr);
    driver.Tap(In("RulesModal", "Ok"));
    EXPECT_THAT(chosen, testing::ElementsAre(2, 0, 1));
    EXPECT_EQ(In("RulesModal", "Title").Get<TextLabel>()->Text(), "Duel");

    ask.ShowRules("", "", {{"A", {}, 0, false}, {"B", {}, 0, false}}, "", {});
    driver.Frames(1);
    // Two rows give 38 + 34 * 2 + 48 = 154, and an empty title falls back to "Rules". The subtitle
    // below adds 14.
    EXPECT_EQ(BoxHeight("RulesModal"), 154);
    EXPECT_EQ(In("RulesModal", "Title").Get<TextLabel>()->Text(), "Rules");
    ask.ShowRules("", "sub", {{"A", {}, 0, false}, {"B", {}, 0, false}}, "", {});
    driver.Frames(1);
    EXPECT_EQ(BoxHeight("RulesModal"), 168);
}

} // namespace
} // namespace qel
