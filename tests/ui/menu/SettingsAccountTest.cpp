/*
 * Drives the account page of the settings menu by taps and typing, with one dialog field serving
 * both the password change and the forgotten-password request.
 */
#include "LiveMenuRig.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using SettingsAccountTest = test::LiveMenuRig;

TEST_F(SettingsAccountTest, APasswordIsTypedMaskedAndAnAnswerWithoutTwoPartsSaysSo)
{
    TapHudMenu(6);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Settings);
    Tap("Opt2");
    // With a session the way back to the character list is open.
    EXPECT_NE(driver.Find("CharSel").Get<Button>(), nullptr);
    Tap("ChPass");
    EXPECT_EQ(driver.Find("Field").Get<TextField>()->Content(), ContentType::Password);
    // Two bars make three parts, so the dialog must refuse the text instead of guessing where the
    // new password starts.
    driver.Type("old|ne|w");
    Tap("Ok");
    EXPECT_TRUE(Says("Type exactly two parts: old|new."));
    Tap("Forgot");
    EXPECT_NE(driver.Find("Field").Get<TextField>()->Content(), ContentType::Password);
}

} // namespace
} // namespace qel
