/*
 * Drives the settings tab of a running menu by taps and typed text, then checks the notices shown
 * and the requests that reached the test's field server. Both tests go through the HUD menu to the
 * page behind Opt2 and answer prompts in the text field named Field. The deposit test also calls
 * the amount parser directly on a table of answers.
 */
#include "LiveMenuRig.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"
#include "net/NetConstants.h"
#include "screens/menu/SettingsScreen.h"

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
    driver.Type("old|ne|w");
    Tap("Ok");
    EXPECT_TRUE(Says("Type exactly two parts: old|new."));
    Tap("Forgot");
    EXPECT_NE(driver.Find("Field").Get<TextField>()->Content(), ContentType::Password);
}

TEST_F(SettingsAccountTest, ADepositAsksForTheAmountAndSendsOnlyAWholeNumberAboveZero)
{
    // Rereads the whole request log on each call, so it serves both as a condition to poll and as
    // a running total.
    const auto deposits = [&] {
        std::vector<uint32_t> amounts;
        for (const auto& request : field.Requests())
            if (request.Type == NetConstants::GctrlReqVumPointsDeposit)
                amounts.push_back(request.U32(0));
        return amounts;
    };
    TapHudMenu(6);
    Tap("Opt2");
    Tap("Deposit");
    EXPECT_EQ(driver.Find("Field").Get<TextField>()->Content(), ContentType::DecimalNumber);
    driver.Type("250");
    Tap("Ok");
    ASSERT_TRUE(FramesUntil([&] { return !deposits().empty(); }));
    EXPECT_EQ(deposits(), std::vector<uint32_t>{250});

    Tap("Deposit");
    driver.Type("-5");
    Tap("Ok");
    EXPECT_TRUE(Says("Type a whole number of points above 0."));
    // A request that must not be sent cannot be waited for, so twenty frames give a wrong one time
    // to arrive.
    Frames(20);
    EXPECT_EQ(deposits().size(), 1u);

    // The upper bound is that of uint32_t: 4294967295 passes, and one more is refused rather than
    // wrapping to 0.
    const std::pair<std::string_view, std::optional<uint32_t>> cases[] = {{" 40 ", 40},
                                                                          {"0", std::nullopt},
                                                                          {"1.5", std::nullopt},
                                                                          {"4294967295", 4294967295u},
                                                                          {"4294967296", std::nullopt},
                                                                          {"12x", std::nullopt},
                                                                          {"+3", std::nullopt}};
    for (const auto& [answer, amount] : cases)
        EXPECT_EQ(SettingsScreen::DepositAmount(answer), amount) << answer;
}

} // namespace
} // namespace qel
