#include "ui/menu/SocialScreens.h"
#include "LiveMenuRig.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"
#include "platform/Preferences.h"
#include "session/social/Party.h"
#include "testbed/support/Await.h"
#include "ui/hud/ChatDock.h"
#include "ui/hud/GameHud.h"

#include <gtest/gtest.h>
#include <set>

namespace qel {
namespace {

constexpr uint32_t Me = 7001;

class SocialScreensTest : public test::LiveMenuRig {
protected:
    SocialScreensTest()
    {
        Context().Actors.MyGaeaId = Me;
        Preferences::Shared().SetInt(PartyScreen::BuffKey, 1);
        Preferences::Shared().SetInt(PartyScreen::MemberKey, 1);
    }
    void Party()
    {
        auto& state = Context().State;
        state.PartyId = 3;
        state.PartyMasterId = Me;
        state.Level = 41;
        state.Party = {{.GaeaId = 7100, .Name = "<b>Bo</b>", .ClassIndex = 2, .Hp = 0.4f, .Level = 0},
                       {.GaeaId = Me, .Name = "Ayla", .ClassIndex = 1, .Hp = 1, .Level = 0},
                       {.GaeaId = 7200, .Name = "Cid", .ClassIndex = 3, .Hp = 0.8f, .Level = 37}};
    }
};

TEST_F(SocialScreensTest, ThePartyButtonShowsTheLeaderFirstAndOnlyTheLeaderGetsItsActions)
{
    Party();
    TapHudMenu(3);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Social);
    // The leader's row comes first, with the crown; the others are numbered in list order.
    const auto row = [&](int i, std::string_view child) {
        return driver.Find("P" + std::to_string(i)).FindChild(child)->Get<TextLabel>()->Text();
    };
    EXPECT_EQ(row(0, "Name"), "Ayla");
    EXPECT_EQ(row(0, "Crown"), "★");
    EXPECT_EQ(row(2, "Num"), "2");
    // On the own row a level of 0 gives the player's own; on another's it stays empty.
    EXPECT_EQ(row(0, "Lv"), "Lv41");
    EXPECT_EQ(row(1, "Lv"), "");
    // A name typed by a player is shown as typed, never read as markup.
    EXPECT_NO_THROW(driver.FindText("‹b>Bo‹/b>"));
    EXPECT_NO_THROW(driver.FindText("Alternate"));
    EXPECT_TRUE(Exists("Disband"));
    // With the player picked, kick and delegate wait for another member.
    EXPECT_EQ(driver.Find("Kick").Get<Button>(), nullptr);
    Tap("P2");
    EXPECT_NE(driver.Find("Kick").Get<Button>(), nullptr);
    Shot("menu-party.png");

    Tap("Member");
    EXPECT_EQ(Preferences::Shared().GetInt(PartyScreen::MemberKey, 1), 0);
    EXPECT_EQ(driver.Find("P0").FindChild("Lv"), nullptr);

    Context().State.PartyMasterId = 7100;
    menu->Refresh();
    Frames();
    EXPECT_FALSE(Exists("Disband"));
    EXPECT_FALSE(Exists("Delegate"));
}

TEST_F(SocialScreensTest, TheLeadersItemRuleStepsOnAndDelegatingAsksByTheNameAsText)
{
    Party();
    TapHudMenu(3);
    // Each tap on the item rule steps it to the next of the four, round again after the last.
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(InMenu("ItemOpt").FindChild("Text")->Get<TextLabel>()->Text());
        Tap("ItemOpt");
    }
    EXPECT_EQ(seen[4], seen[0]);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.begin() + 4).size(), 4u);

    // The question names the member as typed, never as markup of the question.
    Tap("P1");
    Tap("Delegate");
    EXPECT_NO_THROW(driver.FindText("Make ‹b>Bo‹/b> the party leader?"));
    Tap("No");
}

TEST_F(SocialScreensTest, AFriendsNameClosesTheMenuAndOpensTheWhisperOnTop)
{
    Context().State.Friends = {{.Name = "zed", .Devuro = true},
                               {.Name = "Ann", .Devuro = false},
                               {.Name = "Bea", .Devuro = true},
                               {.Name = "Hidden", .Devuro = true, .Blocked = true}};
    TapHudMenu(3);
    Tap("SubFriends");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Friends);
    EXPECT_EQ(Text("FriendsT"), "Friends (2 online / 3)");
    // Online first, then by character code: upper case before lower.
    EXPECT_EQ(driver.Find("F0").FindChild("N")->Get<TextLabel>()->Text(), "Bea");
    EXPECT_EQ(driver.Find("F2").FindChild("N")->Get<TextLabel>()->Text(), "Ann");
    EXPECT_EQ(driver.Find("F2").FindChild("Move")->Get<Button>(), nullptr);
    Shot("menu-friends.png");

    driver.Tap(*driver.Find("F1").FindChild("Whisper"));
    Frames();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(hud->Chat().IsShown());
    EXPECT_EQ(driver.Find("To").Get<TextField>()->Text(), "zed");
}

TEST_F(SocialScreensTest, TheClubShowsItsNoticeAsPlainTextAndAMemberMayLeave)
{
    TapHudMenu(3);
    Tap("SubClub");
    EXPECT_NO_THROW(driver.FindText("You're not in a club."));

    auto club = std::make_shared<ClubInfo>();
    club->Id = 9;
    club->Name = "<color=#FF0000>Reds</color>";
    club->MasterId = 1;
    club->MasterName = "Mara";
    club->Rank = 2;
    club->Notice = "Meet at <b>noon</b>";
    club->Members = {{.CharId = 1, .Name = "Mara", .Devuro = false},
                     {.CharId = 2, .Name = "Ayla", .Devuro = true},
                     {.CharId = 3, .Name = "Bo", .Devuro = true}};
    Context().State.Club = club;
    menu->Refresh();
    Frames();
    EXPECT_NO_THROW(driver.FindText("‹color=#FF0000>Reds‹/color>"));
    EXPECT_EQ(Text("Notice"), "Meet at ‹b>noon‹/b>");
    EXPECT_EQ(Text("Meta"), "Rank 3 · Master Mara · 2/3 online");
    EXPECT_EQ(driver.Find("M2").FindChild("N")->Get<TextLabel>()->Text(), "Mara  (master)");
    // Not the master: no member actions, and a way out.
    EXPECT_FALSE(Exists("Kick"));
    EXPECT_FALSE(Exists("Disband"));
    Shot("menu-club.png");
    Tap("Leave");
    EXPECT_TRUE(Says("Leave your club?"));
}

} // namespace
} // namespace qel
