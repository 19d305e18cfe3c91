/*
 * Plays typing, keys and taps against text fields and checks the text, the focus, the on-screen
 * keyboard and the events raised. The first fixture builds one field with a label, a placeholder
 * and a second image to press, and records Changed and Ended in lists. The second builds two
 * linked fields and queues several events before a frame runs, to show that each character lands
 * in the field that had the focus when it was typed.
 */
#include "engine/widgets/TextField.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"

#include "testbed/driver/Driver.h"
#include "testbed/driver/Fingers.h"

#include <SDL.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

struct TextFieldTest : testing::Test {
    // Before the driver, which outlives them: a field still focused at the end raises Ended as it goes.
    std::vector<std::string> changes;
    std::vector<std::pair<std::string, EndReason>> ends;
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    SceneObject& canvas = SceneObject::Create("Canvas");
    TextField* field = nullptr;
    TextLabel* label = nullptr;

    TextFieldTest()
    {
        canvas.Add<Canvas>();
        SceneObject& root = canvas.CreateChild("Field");
        auto& fill = root.Add<ImageWidget>();
        fill.Layout().SetSizeDelta({120, 24});
        field = &root.Add<TextField>();
        label = &root.CreateChild("Text").Add<TextLabel>();
        label->Layout().SetAnchors({0, 0}, {1, 1});
        // The label follows the field's size less 10 units in width, so it is 110 wide in a field
        // of 120.
        label->Layout().SetSizeDelta({-10, 0});
        // Typed text must show as it is; read as markup, a typed "<b>" would vanish from view.
        label->SetRichText(false);
        label->SetAlignment(TextAnchor::MiddleLeft);
        label->SetFontSize(12);
        auto& hint = root.CreateChild("Hint").Add<TextLabel>();
        hint.SetText("Name");
        field->SetTextLabel(label);
        field->SetPlaceholder(&hint);
        field->Changed.Connect([this](const std::string& text) { changes.push_back(text); });
        field->Ended.Connect([this](const std::string& text, EndReason why) { ends.emplace_back(text, why); });
        // Something to press outside the field, for the test of lost focus.
        canvas.CreateChild("Elsewhere").Add<ImageWidget>().Layout().SetAnchoredPosition({0, 150});
    }
};

TEST_F(TextFieldTest, AMaskedFieldTakesTypedTextAndShowsBullets)
{
    field->SetContent(ContentType::Password);
    field->SetMaskCharacter(U'•');
    // The placeholder shows while the field is empty and is switched off once there is text.
    EXPECT_TRUE(driver.Find("Hint").Get<TextLabel>()->IsEnabled());
    driver.Type("abc");
    EXPECT_EQ(field->Text(), ""); // not focused yet
    driver.Tap(driver.Find("Field"));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::Current().IsKeyboardOpen());
    driver.Type("pässword");
    EXPECT_EQ(field->Text(), "pässword");
    // One bullet for each character, not for each byte: "pässword" has eight characters but nine
    // bytes in UTF-8.
    EXPECT_EQ(label->Text(), "••••••••");
    EXPECT_FALSE(driver.Find("Hint").Get<TextLabel>()->IsEnabled());
    // Traced: Backspace leaves "pässwor", two selecting steps to the left cover "or", and the X
    // typed next takes their place.
    driver.Key(SDLK_BACKSPACE);
    driver.Key(SDLK_LEFT, true);
    driver.Key(SDLK_LEFT, true);
    driver.Type("X"); // replaces the selection
    EXPECT_EQ(field->Text(), "pässwX");
    EXPECT_EQ(changes.back(), "pässwX");
    driver.Key(SDLK_RETURN);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::Current().IsKeyboardOpen());
    // Ended carries the real text, not the bullets, and is raised once.
    EXPECT_THAT(ends, testing::ElementsAre(testing::Pair("pässwX", EndReason::Submit)));
}

TEST_F(TextFieldTest, FiltersAndLimitsApplyToTextSetByCodeToo)
{
    field->SetContent(ContentType::IntegerNumber);
    // A minus counts only at the front, so the letter and the second minus are dropped and the
    // digits close up.
    field->SetText("-12a3-4");
    EXPECT_EQ(field->Text(), "-1234");
    field->SetContent(ContentType::DecimalNumber);
    // The first point is kept; the second point and the letter go.
    field->SetText("1.5.2x");
    EXPECT_EQ(field->Text(), "1.52");
    // A new limit also cuts the text already there: "1.52" becomes "1.5", as the point counts as a
    // character.
    field->SetCharacterLimit(3);
    EXPECT_EQ(field->Text(), "1.5");
    field->Focus();
    driver.Type("99");
    EXPECT_EQ(field->Text(), "1.5");
    field->SetContent(ContentType::Standard);
    // Zero means no limit, so the text can grow to six characters.
    field->SetCharacterLimit(0);
    driver.Type("\nend"); // one line only
    EXPECT_EQ(field->Text(), "1.5end");
}

TEST_F(TextFieldTest, LongTextScrollsSidewaysToKeepTheCaretInView)
{
    field->Focus();
    // Far wider than the 110 units the label has.
    const std::string longText(60, 'w');
    driver.Type(longText);
    EXPECT_GT(field->ScrollStart(), 0);
    // The label is given only the part of the text that fits, with half a unit of slack for the
    // measuring.
    EXPECT_LE(label->PreferredWidth(), label->Layout().Size().x + 0.5f);
    driver.Key(SDLK_HOME);
    EXPECT_EQ(field->ScrollStart(), 0);
    EXPECT_EQ(field->CaretPosition(), 0);
}

TEST_F(TextFieldTest, APressElsewhereEndsWithLostFocusAndTheKeyboardClosesWithItsField)
{
    field->Focus();
    driver.Type("hi");
    driver.Tap(driver.Find("Elsewhere"));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, testing::ElementsAre(testing::Pair("hi", EndReason::FocusLost)));

    field->Focus();
    EXPECT_TRUE(Input::Current().IsKeyboardOpen());
    // Destroyed while it has the focus, the field must not leave the keyboard open behind it.
    driver.Find("Field").Destroy();
    driver.Frames();
    EXPECT_FALSE(Input::Current().IsKeyboardOpen());
}

/// A sign-in form of two fields, played with everything a slow frame can hold: SDL's queue is filled with
/// the events in the order a person made them, and only then do frames run.
struct TypingOrderTest : testing::Test {
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    SceneObject& canvas = SceneObject::Create("Canvas");
    TextField* user = nullptr;
    TextField* pass = nullptr;

    TypingOrderTest()
    {
        canvas.Add<Canvas>();
        user = &Field("User", 60);
        pass = &Field("Pass", -60);
        // Return in the first field goes on to the second, as the sign-in screen does.
        user->Ended.Connect([this](const std::string&, EndReason why) {
            // Only Return moves on. Without this check, a tap away from the first field, which
            // ends it with FocusLost, would pull the focus into the second.
            if (why == EndReason::Submit)
                pass->Focus();
        });
    }

    // The name is what the steps and driver.Find look for. The scene object owns the field, so the
    // reference holds as long as that object does.
    TextField& Field(std::string name, float y)
    {
        SceneObject& root = canvas.CreateChild(std::move(name));
        auto& fill = root.Add<ImageWidget>();
        fill.Layout().SetSizeDelta({200, 30});
        fill.Layout().SetAnchoredPosition({0, y});
        auto& field = root.Add<TextField>();
        auto& label = root.CreateChild("Text").Add<TextLabel>();
        label.Layout().SetAnchors({0, 0}, {1, 1});
        label.SetRichText(false);
        label.SetFontSize(12);
        field.SetTextLabel(&label);
        return field;
    }
};

TEST_F(TypingOrderTest, WhatOneFrameHoldsLandsWhereAPersonTypedIt)
{
    namespace Fingers = testbed::Fingers;
    // A step is text, a key, a finger on a field ('+' down, '-' up), or '|' for a frame.
    struct Case {
        std::string Name;
        std::vector<std::string> Steps;
        std::string User, Pass;
        /// No field has the keyboard at the start.
        bool Unfocused = false;
    };
    // The second case shows that the press, not the release, moves the focus: "la" is typed before
    // the finger lifts and still goes to Pass.
    const std::vector<Case> cases = {
        {"type, tap the next field and type, in one frame", {"ayla", "+Pass", "-Pass", "river"}, "ayla", "river"},
        {"type while the finger is still down on the next field", {"ay", "+Pass", "la", "|", "-Pass"}, "ay", "la"},
        {"Backspace then a letter", {"pas", "<Backspace>", "t"}, "pat", ""},
        {"Left then a letter", {"ab", "<Left>", "x"}, "axb", ""},
        {"Return moves on, and what follows goes to the next field", {"ayla", "<Return>", "stone"}, "ayla", "stone"},
        {"tap back on the first field and type", {"+Pass", "-Pass", "pw", "+User", "-User", "!"}, "ay!", "pw"},
        {"nothing has the keyboard: tap a field and type a name at once", {"+User", "-User", "Ayla"}, "Ayla", "", true},
        {"nothing has the keyboard: type while the finger is still down",
         {"+Pass", "Ay", "|", "-Pass", "la"},
         "",
         "Ayla",
         true},
    };
    const std::map<std::string, int> keys = {
        {"<Backspace>", SDLK_BACKSPACE}, {"<Left>", SDLK_LEFT}, {"<Return>", SDLK_RETURN}};
    for (const Case& c : cases) {
        // Both fields serve every case, so their text is reset here. The case's name decides the
        // starting text: renaming the "tap back" case would start it empty and break its expected
        // "ay!".
        user->SetText(c.Name.starts_with("tap back") ? "ay" : "");
        pass->SetText("");
        if (c.Unfocused) {
            user->Unfocus();
            pass->Unfocus();
        } else {
            user->Focus();
        }
        // Lets the change of focus go through before the case queues its first event.
        driver.Frames();
        // Keys are looked up first and plain text comes last, so a text step cannot begin with '+'
        // or '-'. The Fingers calls only queue events; within a case, only "|" runs frames.
        for (const std::string& step : c.Steps) {
            if (step == "|")
                driver.Frames();
            else if (keys.contains(step))
                Fingers::Key(keys.at(step));
            else if (step.starts_with('+'))
                Fingers::Down(0, driver.CentreOf(driver.Find(step.substr(1))));
            else if (step.starts_with('-'))
                Fingers::Up(0, driver.CentreOf(driver.Find(step.substr(1))));
            else
                Fingers::Type(step);
        }
        // Plays out what is still queued before the texts are compared.
        driver.Frames(5);
        EXPECT_EQ(user->Text(), c.User) << c.Name;
        EXPECT_EQ(pass->Text(), c.Pass) << c.Name;
    }
}

} // namespace
} // namespace qel
