#include "screens/menu/SocialScreens.h"
#include "LiveMenuRig.h"
#include "data/AssetPaths.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "platform/Preferences.h"
#include "session/social/Chat.h"
#include "session/social/Party.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/hud/MenuIconSheets.h"
#include "testbed/pack/maps/PracticeLevels.h"
#include "testbed/server/game/Social.h"
#include "testbed/support/Await.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"

#include <gtest/gtest.h>
#include <set>

namespace qel {
namespace {

constexpr uint32_t Me = 7001;

class SocialScreensTest : public test::LiveMenuRig {
protected:
    SocialScreensTest() : LiveMenuRig(true)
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
    /// The bodies of what reached the agent server with this type, waiting for at least `count` of them.
    std::vector<testbed::wire::Request> SentToAgent(int32_t type, int count = 1)
    {
        FramesUntil([&] { return agent.Count(type) >= count; });
        std::vector<testbed::wire::Request> sent = agent.Requests();
        std::erase_if(sent, [&](const testbed::wire::Request& r) { return r.Type != type; });
        return sent;
    }
    /// A card in the bag, one friend on, and a tap on the friend's Move.
    void AskToMoveTo(std::string name)
    {
        Own({0, 0}, {BuddyCard, 1});
        Context().State.Friends = {{.Name = std::move(name), .Devuro = true}};
        TapHudMenu(3);
        Tap("SubFriends");
        driver.Tap(*driver.Find("F0").FindChild("Move"));
        Frames();
    }
    static Bytes Ids(uint32_t first, uint32_t second)
    {
        ByteWriter w;
        w.U32(first).U32(second);
        return w.Data();
    }
    void Club()
    {
        auto club = std::make_shared<ClubInfo>();
        club->Id = 9;
        club->Name = "Reds";
        club->MasterId = 101; // the signed-in character
        club->MasterName = "Ayla";
        club->Members = {{.CharId = 101, .Name = "Ayla", .Devuro = true},
                         {.CharId = 5, .Name = "Bo", .Devuro = true},
                         {.CharId = 6, .Name = "Cid", .Devuro = false}};
        Context().State.Club = club;
    }
};

TEST_F(SocialScreensTest, TheLeaderKicksThePickedMemberAndTheirPrivateBoxSendsTheRules)
{
    Party();
    TapHudMenu(3);
    Tap("P2"); // Cid, 7200
    Tap("Kick");
    const auto kicked = SentToAgent(NetConstants::GctrlPartySecede);
    ASSERT_EQ(kicked.size(), 1u);
    EXPECT_EQ(kicked[0].Body, Ids(3, 7200));

    // The box sends the rules with the private flag set, the two rules as they were.
    const int item = Context().Get<qel::Party>().PartyItemOption(),
              money = Context().Get<qel::Party>().PartyMoneyOption();
    Tap("Priv");
    const auto rules = SentToAgent(NetConstants::GctrlPartyChangeOption);
    ASSERT_EQ(rules.size(), 1u);
    ByteWriter expected;
    expected.U32(Me).U32(3).I32(item).I32(money).U8(1).Zeros(3);
    EXPECT_EQ(rules[0].Body, expected.Data());
    EXPECT_TRUE(Context().Get<qel::Party>().PartyIsPrivate());

    // Someone else's party: the box takes no taps.
    Context().State.PartyMasterId = 7100;
    menu->Refresh();
    Frames();
    Tap("Priv");
    Pass(0.2f);
    EXPECT_EQ(agent.Count(NetConstants::GctrlPartyChangeOption), 1);
}

TEST_F(SocialScreensTest, MovingToAFriendAsksFirstAndAddingOneSendsTheTypedName)
{
    Context().State.HpNow = 100;
    AskToMoveTo("Bea");
    EXPECT_TRUE(Says("Move to Bea? This uses a Buddy Transmission Card and takes about 10 seconds. Stay still "
                     "until it starts."));
    EXPECT_EQ(agent.Count(NetConstants::Gctrl2FriendReq), 0);
    Tap("Yes");
    const auto moved = SentToAgent(NetConstants::Gctrl2FriendReq);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].Text(0, 33), "Bea");
    EXPECT_EQ(moved[0].Body.at(33), 0); // the card's cell, 0, 0
    EXPECT_FALSE(menu->IsOpen());

    TapHudMenu(3);
    Tap("SubFriends");
    Tap("AddFriend");
    EXPECT_TRUE(Says("Add friend"));
    driver.Type("  Quill ");
    Tap("Ok");
    const auto added = SentToAgent(NetConstants::GctrlFriendAdd);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].Text(0, 34), "Quill");
}

TEST_F(SocialScreensTest, TheMoveQuestionNamesTheFriendAsText)
{
    AskToMoveTo("<color=#FF0000>Bea</color>");
    EXPECT_TRUE(Says("Move to <color=#FF0000>Bea</color>? This uses a Buddy Transmission Card and takes about 10 "
                     "seconds. Stay still until it starts."));
}

TEST_F(SocialScreensTest, TheClubMasterRemovesHandsOverEditsTheNoticeAndDisbandsEachAfterAsking)
{
    Club();
    TapHudMenu(3);
    Tap("SubClub");
    // Online first, then by name: Ayla (the master, no actions), Bo, then Cid who is offline.
    EXPECT_EQ(driver.Find("M0").FindChild("Kick"), nullptr);
    EXPECT_EQ(driver.Find("M2").FindChild("Lead")->Get<Button>(), nullptr);
    EXPECT_FALSE(Exists("Leave"));
    Shot("menu-club-master.png");

    struct Case {
        std::string_view Row, Button, Question;
        int32_t Type;
        Bytes Body;
    };
    const Case cases[] = {
        {"M1", "Kick", "Remove Bo from the club?", NetConstants::GctrlClubMemberDel, {5, 0, 0, 0}},
        {"M2", "Kick", "Remove Cid from the club?", NetConstants::GctrlClubMemberDel, {6, 0, 0, 0}},
        {"M1", "Lead", "Make Bo the club master?", NetConstants::GctrlClubAuthorityReq, {5, 0, 0, 0}},
        {"",
         "Disband",
         "Disband your club? Members are removed when it goes through.",
         NetConstants::GctrlClubDissolution,
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Question);
        const int before = agent.Count(c.Type);
        SceneObject& button = c.Row.empty() ? InMenu(c.Button) : *driver.Find(c.Row).FindChild(c.Button);
        // "No" sends nothing; "Yes" sends the request.
        driver.Tap(button);
        Frames();
        ASSERT_TRUE(Says(c.Question));
        Tap("No");
        Pass(0.2f);
        EXPECT_EQ(agent.Count(c.Type), before);
        driver.Tap(button);
        Frames();
        ASSERT_TRUE(Says(c.Question));
        Tap("Yes");
        const auto sent = SentToAgent(c.Type, before + 1);
        ASSERT_EQ(static_cast<int>(sent.size()), before + 1);
        EXPECT_EQ(sent.back().Body, c.Body);
    }

    Tap("SetNotice");
    EXPECT_TRUE(Says("Club notice"));
    driver.Type("Raid at nine");
    Tap("Ok");
    const auto notice = SentToAgent(NetConstants::GctrlClubNoticeReq);
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0].Text(0, notice[0].Body.size()), "Raid at nine");
}

// A member's new name from the server shows on the open club screen at once, in the row's place by name.
TEST_F(SocialScreensTest, AMembersNewNameShowsOnTheOpenClubScreen)
{
    Club();
    TapHudMenu(3);
    Tap("SubClub");
    ASSERT_EQ(driver.Find("M1").FindChild("N")->Get<TextLabel>()->Text(), "Bo");
    // Bo, character 5, is Zed now: the offline Cid comes after the online ones all the same.
    Feed(testbed::wire::Message(NetConstants::GctrlClubMbrRenameClt,
                                [](ByteWriter& w) { w.U32(0).U32(5).CStr("Zed", 33); }));
    Frames();
    EXPECT_EQ(driver.Find("M1").FindChild("N")->Get<TextLabel>()->Text(), "Zed");
    EXPECT_EQ(driver.Find("M2").FindChild("N")->Get<TextLabel>()->Text(), "Cid");
    Shot("menu-club-renamed.png");
}

TEST_F(SocialScreensTest, ThePartyButtonShowsTheLeaderFirstAndOnlyTheLeaderGetsItsActions)
{
    // The class badges' sheet, which the faces cut their pictures from.
    testbed::MenuIconSheets::Write(pack.data.Path());
    AssetPaths::Reset();
    Party();
    Context().State.Party[2].ClassIndex = 0;
    TapHudMenu(3);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Social);
    // Each face shows its member's class, the class of index 0 too.
    for (const char* row : {"P0", "P1", "P2"})
        EXPECT_NE(driver.Find(row).FindChild("Face")->FindChild("I"), nullptr) << row;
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
    EXPECT_NO_THROW(driver.FindText("<b>Bo</b>"));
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

TEST_F(SocialScreensTest, ANewLeaderFromTheServerShowsOnTheOpenPartyScreen)
{
    Party();
    TapHudMenu(3);
    ASSERT_TRUE(Exists("Disband"));
    Feed(testbed::wire::Message(NetConstants::GctrlPartyMasterRenew, [](ByteWriter& w) { w.U32(3).U32(7100); }));
    Frames(2);
    // Bo leads now: his row comes first, without a level, and the leader's actions are gone.
    EXPECT_EQ(driver.Find("P0").FindChild("Lv")->Get<TextLabel>()->Text(), "");
    EXPECT_EQ(driver.Find("P1").FindChild("Lv")->Get<TextLabel>()->Text(), "Lv41");
    EXPECT_FALSE(Exists("Disband"));
}

// What the server tells of a member who joins: the row names the map by its record's name, and the level comes
// after it with the member's place.
TEST_F(SocialScreensTest, AJoinedMembersRowShowsTheirLevelAndTheMapByItsRecordsName)
{
    // The practice maps list names the campus "Old_Campus".
    testbed::WritePracticeLevels(pack.data.Path(), testbed::PackKeys::Standard());
    GameData::Reset();
    testbed::Social::AcceptInvitations(agent, Me, "Ayla", {{8101, "Corrin", 1, 0, 30, 186, 244}});
    Context().State.Level = 41;
    Context().Get<qel::Party>().InviteParty(8101);
    Frames(2);
    driver.Tap(driver.FindText("INVITE"));
    ASSERT_TRUE(FramesUntil([&] {
        const auto& party = Context().State.Party;
        return party.size() == 2 && party[1].Level != 0;
    }));
    TapHudMenu(3);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Social);
    const auto row = [&](int i, std::string_view child) {
        const SceneObject* label = driver.Find("P" + std::to_string(i)).FindChild(child);
        return label ? label->Get<TextLabel>()->Text() : std::string("(none)");
    };
    EXPECT_EQ(row(1, "Name"), "Corrin");
    EXPECT_EQ(row(1, "Lv"), "Lv30");
    EXPECT_EQ(row(1, "Map"), "Old_Campus");
    Shot("menu-party-joined.png");
}

TEST_F(SocialScreensTest, CorrinInvitesAWhispererIntoHisClubWhoseScreenThenShowsIt)
{
    const auto roll = testbed::Social::Serve(agent, field, "Corrin", Me, "Ayla");
    Frames(2);
    Context().Get<Chat>().SendChat(4, "Corrin", "club?");
    ASSERT_TRUE(FramesUntil([&] { return Exists("Yes"); }));
    Tap("Yes");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Club != nullptr; }));
    EXPECT_EQ(roll->ClubOf("Ayla"), "Lanterns");
    TapHudMenu(3);
    Tap("SubClub");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Club);
    EXPECT_NO_THROW(driver.FindText("Lanterns"));
    // Corrin leads it: Ayla may leave it, and has no master's actions.
    EXPECT_TRUE(Exists("Leave"));
    EXPECT_FALSE(Exists("Disband"));
    Shot("menu-club-practice.png");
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
    EXPECT_NO_THROW(driver.FindText("Make <b>Bo</b> the party leader?"));
    Tap("No");
}

TEST_F(SocialScreensTest, TheLeadersGoldRuleStepsOnAloneAndDisbandEndsTheParty)
{
    Party();
    TapHudMenu(3);
    const int item = Context().Get<qel::Party>().PartyItemOption();
    // Each tap sends the next gold rule with the item rule as it was, and the button names it.
    for (int i = 1; i <= 4; ++i) {
        const int money = Context().Get<qel::Party>().PartyMoneyOption();
        Tap("GoldOpt");
        const auto sent = SentToAgent(NetConstants::GctrlPartyChangeOption, i);
        ASSERT_EQ(sent.size(), static_cast<size_t>(i));
        ByteWriter expected;
        expected.U32(Me).U32(3).I32(item).I32((money + 1) % 4).U8(0).Zeros(3);
        EXPECT_EQ(sent.back().Body, expected.Data());
        EXPECT_EQ(InMenu("GoldOpt").FindChild("Text")->Get<TextLabel>()->Text(),
                  Party::PartyMoneyLabels[static_cast<size_t>((money + 1) % 4)]);
    }

    Tap("Disband");
    const auto dissolved = SentToAgent(NetConstants::GctrlPartyDissolve);
    ASSERT_EQ(dissolved.size(), 1u);
    ByteWriter party;
    party.U32(3);
    EXPECT_EQ(dissolved[0].Body, party.Data());
    Frames();
    EXPECT_TRUE(Context().State.Party.empty());
    EXPECT_FALSE(Exists("P0"));
    EXPECT_FALSE(Exists("Disband"));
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

TEST_F(SocialScreensTest, AFriendComingOnShowsOnTheOpenFriendsList)
{
    Context().State.Friends = {{.Name = "Ann", .Devuro = false}};
    TapHudMenu(3);
    Tap("SubFriends");
    EXPECT_EQ(Text("FriendsT"), "Friends (0 online / 1)");
    EXPECT_EQ(driver.Find("F0").FindChild("Move")->Get<Button>(), nullptr);
    // An offline friend's name is dimmed; online, it is not.
    const auto nameColor = [&] { return driver.Find("F0").FindChild("N")->Get<TextLabel>()->GetColor(); };
    EXPECT_EQ(nameColor(), UiKit::TextDim);
    Feed(testbed::wire::Message(NetConstants::GctrlFriendState,
                                [](ByteWriter& w) { w.CStr("Ann", 34).Zeros(4).U8(1); }));
    Frames(2);
    EXPECT_EQ(Text("FriendsT"), "Friends (1 online / 1)");
    EXPECT_NE(driver.Find("F0").FindChild("Move")->Get<Button>(), nullptr);
    EXPECT_EQ(nameColor(), UiKit::TextMain);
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
    EXPECT_NO_THROW(driver.FindText("<color=#FF0000>Reds</color>"));
    EXPECT_EQ(Text("Notice"), "Meet at \uE03Cb>noon\uE03C/b>");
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
