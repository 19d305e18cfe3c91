/*
 * Checks parties from the bytes of a server message to the member list, chat lines, HUD and
 * requests that follow. Tests on PartyTest feed hand-built messages to a world without a link and
 * read the player state, which has changed by the time Feed returns. What is on screen is looked
 * at after a frame has run. Tests on SocialJourney run against practice servers: an order goes
 * out, and the test steps frames until the answer shows in the state or the text. The helpers at
 * the top write one member's record and a whole party's message.
 */
#include "session/social/Party.h"

#include "base/ByteWriter.h"
#include "combat/PkLogic.h"
#include "data/AssetPaths.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "gamedata/MapInfo.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/social/Chat.h"
#include "session/social/Quests.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/hud/MinimapWriter.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/CombatRig.h"
#include "tests/session/SocialJourney.h"
#include "tests/session/WorldRig.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_session::SocialJourney;
namespace wire = testbed::wire;

// The player's own id. The session compares it with the ids in messages to tell its own entry, its
// own leave and its own lead.
constexpr uint32_t Me = 7001;

// One record is 52 bytes: 4 for the id, 36 for the name, 4 for the class flags and 8 for four
// short numbers. The default flags 0x8 have only bit 3 set, which is read as class index 3. Of the
// short numbers, the first is read back as School 2 and the third as MapMid 3.
void Member(ByteWriter& w, uint32_t id, std::string_view name, uint32_t classFlags = 0x8)
{
    w.U32(id).CStr(name, 36).U32(classFlags).U16(2).U16(0).U16(3).U16(1);
}

/// A whole party led by 8101, announcing `count` members and holding `listed` of them.
Bytes NewParty(uint32_t count, uint32_t listed)
{
    // Entry 1 is the player and the others take 8101 plus their index. Three entries are therefore
    // 8101, 7001 and 8103, and 8102 never occurs.
    return wire::Message(NetConstants::GctrlPartyFNew, [&](ByteWriter& w) {
        // The count starts at byte 20: two ids and two rules take 16 bytes, and the private flag
        // with its three zero bytes takes 4 more.
        w.U32(77).U32(8101).I32(1).I32(3).U8(1).Zeros(3).U32(count);
        for (uint32_t i = 0; i < listed; ++i)
            Member(w, i == 1 ? Me : 8101 + i, i == 1 ? "Ayla" : "P" + std::to_string(i));
    });
}

class PartyTest : public testing_session::WorldRig {
protected:
    // The session gets the HUD's address and the player's id before a test feeds its first
    // message. Without the HUD there would be no chat or party rows to look at; without the id no
    // entry would count as the player's own.
    PartyTest() : hud(GameHud::Create())
    {
        Context().Hud = &hud;
        Context().Actors.MyGaeaId = Me;
    }

    PlayerState& State() { return Context().State; }
    Party& Group() { return Context().Get<Party>(); }
    // FindText reports a missing text by throwing std::runtime_error. Turning that into false lets
    // a test check that a text is absent; other exceptions still pass through.
    bool Shows(std::string_view text)
    {
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    // A reference only: the fixture does not delete the HUD that Create made.
    GameHud& hud;
};

TEST_F(PartyTest, ANewPartyReadsAtMostEightMembersAndItsRules)
{
    int changes = 0;
    // Counts the signals: a party of many members must raise one for the whole message, not one
    // for each member.
    Context().SocialChanged.Connect(*Context().Hud, [&] { ++changes; });
    Feed(NewParty(12, 12));
    // Twelve members are announced and all twelve are written, yet reading stops after eight.
    ASSERT_EQ(State().Party.size(), 8u);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(State().PartyId, 77u);
    EXPECT_EQ(State().PartyMasterId, 8101u);
    EXPECT_EQ(State().Party[1].Name, "Ayla");
    EXPECT_EQ(State().Party[0].ClassIndex, 3);
    EXPECT_EQ(State().Party[0].School, 2);
    EXPECT_EQ(State().Party[0].MapMid, 3);
    // The text for the numbers 1 and 3 and the private byte 1 that NewParty writes.
    EXPECT_EQ(Group().PartyRulesSummary(), "Rules - Items: Free  |  Gold: Even Share  |  Private");
    EXPECT_FALSE(Group().IsLeader());
    // Both 9 and -1 read as Killer, so an odd number from the server still gives a text. A party
    // that is not private gets no third part.
    EXPECT_EQ(Party::PartyRulesText(9, -1, false), "Rules - Items: Killer  |  Gold: Killer");

    // A record without a name, or one the message cuts short, is skipped.
    ByteWriter cut;
    Member(cut, 9, "");
    EXPECT_FALSE(Party::ReadPartyMember(cut.Data(), 0));
    EXPECT_FALSE(Party::ReadPartyMember(ByteSpan(cut.Data()).first(51), 0));
}

TEST_F(PartyTest, MembersComeAndGoAndTheLastOneOrTheOwnLeaveEndsTheParty)
{
    Feed(NewParty(3, 3));
    Feed(wire::Message(NetConstants::GctrlPartyAdd, [](ByteWriter& w) {
        w.U32(77);
        // A name with markup in it: each '<' is replaced by the character U+E03C, so the label
        // shows the tags as text instead of obeying them.
        Member(w, 8105, "<b>Bold</b>");
    }));
    Frames(1);
    ASSERT_EQ(State().Party.size(), 4u);
    // The expected line borrows its colour from the label: the 6 characters after the 8 of
    // "<color=#" are the hex digits. The test thus fixes everything but the shade of the [System]
    // tag.
    EXPECT_EQ(driver.FindText("joined the party.").Get<TextLabel>()->Text(),
              "<color=#" + driver.FindText("joined the party.").Get<TextLabel>()->Text().substr(8, 6) +
                  ">[System]</color> \uE03Cb>Bold\uE03C/b> joined the party.");

    // The lead passes to the player without a word, and a member's new name replaces the old one.
    EXPECT_FALSE(Group().IsLeader());
    // Taken after the line about joining, so the check further down proves that neither the new
    // lead nor the renames wrote to the chat.
    const size_t lines = hud.Chat().HistorySize();
    Feed(wire::Message(NetConstants::GctrlPartyMasterRenew, [](ByteWriter& w) { w.U32(77).U32(Me); }));
    EXPECT_EQ(State().PartyMasterId, Me);
    EXPECT_TRUE(Group().IsLeader());
    const auto renamed = [](uint32_t id, std::string_view name) {
        return wire::Message(NetConstants::GctrlPartyMbrRenameClt,
                             [&](ByteWriter& w) { w.U32(id).Zeros(4).CStr(name, 33); });
    };
    Feed(renamed(8105, "Brisk"));
    // An id outside the party must neither rename someone nor add an entry.
    Feed(renamed(9999, "Nobody"));
    EXPECT_EQ(State().Party.back().Name, "Brisk");
    EXPECT_EQ(std::ranges::count(State().Party, std::string("Nobody"), &PartyMember::Name), 0);
    EXPECT_EQ(hud.Chat().HistorySize(), lines);

    // The party id stays 77 in each use, even for party 78 at the end: the member's id decides who
    // goes.
    const auto leave = [&](uint32_t id) {
        Feed(wire::Message(NetConstants::GctrlPartyDel, [&](ByteWriter& w) { w.U32(77).U32(id); }));
    };
    leave(8105);
    EXPECT_EQ(State().Party.size(), 3u);
    // The player's own leave ends the party at once, although two others are still listed, and
    // sets both ids back to 0.
    leave(Me);
    EXPECT_TRUE(State().Party.empty());
    EXPECT_EQ(State().PartyId, 0u);
    EXPECT_EQ(State().PartyMasterId, 0u);

    // With only others left, the party ends when the list runs empty.
    Feed(wire::Message(NetConstants::GctrlPartyFNew, [](ByteWriter& w) {
        w.U32(78).U32(8101).I32(0).I32(0).U8(0).Zeros(3).U32(1);
        Member(w, 8101, "Corrin");
    }));
    ASSERT_EQ(State().PartyId, 78u);
    leave(8101);
    EXPECT_EQ(State().PartyId, 0u);
}

TEST_F(PartyTest, AFullPartyTakesNoNinthMemberButStillUpdatesItsOwn)
{
    Feed(NewParty(8, 8));
    const auto add = [&](uint32_t id, std::string_view name) {
        Feed(wire::Message(NetConstants::GctrlPartyAdd, [&](ByteWriter& w) {
            w.U32(77);
            Member(w, id, name);
        }));
    };
    // 300 different strangers knock at a party that already has its eight members. None gets in,
    // and none may write a line to the chat.
    for (uint32_t id = 9000; id < 9300; ++id)
        add(id, "Stray");
    // 8103 is entry 2 of the party, so the limit does not stop it. The new record takes the place
    // of the old one, so the size stays at eight, and the entry is found at the end of the list
    // afterwards.
    add(8103, "Renamed");
    Frames(1);
    ASSERT_EQ(State().Party.size(), Party::MaxListed);
    EXPECT_FALSE(Shows("Stray joined the party.")) << "a refused member is not announced";
    EXPECT_EQ(State().Party.back().Name, "Renamed");
    // The others' rows: seven, beside the player's own frame.
    EXPECT_NE(hud.Object().FindDescendant("Member6"), nullptr);
    EXPECT_EQ(hud.Object().FindDescendant("Member7"), nullptr);
}

TEST_F(PartyTest, WhileInAPartyThePartyButtonShowsAndTheOwnNameTakesThePartyColour)
{
    // Both widgets are looked up once and kept by reference, so the HUD has to switch these same
    // ones rather than build others.
    SceneObject& button = *hud.Object().FindDescendant("Quick_party");
    const TextLabel& name = *hud.OwnPlate.Name;
    // The state before the party, without which the checks after it could pass on a HUD that looks
    // like this all the time.
    Frames(1);
    EXPECT_NE(name.GetColor(), GameHud::PartyName);
    EXPECT_FALSE(button.IsActiveSelf());

    Feed(NewParty(3, 3));
    Frames(1);
    EXPECT_TRUE(button.IsActiveSelf());
    EXPECT_EQ(name.GetColor(), GameHud::PartyName);

    Feed(wire::Message(NetConstants::GctrlPartyDel, [](ByteWriter& w) { w.U32(77).U32(Me); }));
    Frames(1);
    EXPECT_FALSE(button.IsActiveSelf());
    // Back to the colour of the player's own PK standing.
    const auto pk = PkLogic::GetPkColor(State().Bright);
    EXPECT_EQ(name.GetColor(), (Color{pk[0], pk[1], pk[2], pk[3]}));
}

TEST_F(PartyTest, MemberHpIsAFractionCappedAtFullAndAMapChangeDropsThePlace)
{
    Feed(NewParty(3, 3));
    struct Case {
        uint16_t Now, Max;
        float Hp;
    };
    // 250 of 1000 is 0.25. A maximum of 0 counts as full instead of being divided by, and 1200 of
    // 1000 would be 1.2 but is capped at 1.
    for (const Case& c : {Case{250, 1000, 0.25f}, Case{10, 0, 1}, Case{1200, 1000, 1}}) {
        Feed(
            wire::Message(NetConstants::GctrlPartyMbrPoint, [&](ByteWriter& w) { w.U32(8101).U16(c.Now).U16(c.Max); }));
        EXPECT_FLOAT_EQ(State().Party[0].Hp, c.Hp) << c.Now << "/" << c.Max;
    }
    Feed(wire::Message(NetConstants::GctrlPartyMbrDetail,
                       [](ByteWriter& w) { w.U32(8101).F32(120).F32(5).F32(-40).U16(500).U16(1000).U32(0).U16(31); }));
    // This refers into the list itself, so it stays valid only while the messages below change
    // entries in place and add or remove none.
    const PartyMember& corrin = State().Party[0];
    EXPECT_FLOAT_EQ(corrin.Hp, 0.5f);
    EXPECT_EQ(corrin.Level, 31);
    EXPECT_TRUE(corrin.HasPos);
    EXPECT_FLOAT_EQ(corrin.PosX, 120);
    EXPECT_FLOAT_EQ(corrin.PosZ, -40);
    // The coordinates belonged to the map the member has left, so they no longer count, although
    // the new map is known at once.
    Feed(wire::Message(NetConstants::GctrlPartyMbrMoveMap, [](ByteWriter& w) { w.U32(77).U32(8101).U16(9).U16(2); }));
    EXPECT_FALSE(corrin.HasPos);
    EXPECT_EQ(corrin.MapMid, 9);
    EXPECT_EQ(corrin.MapSid, 2);
    // A stranger's update changes nothing.
    Feed(wire::Message(NetConstants::GctrlPartyMbrPoint, [](ByteWriter& w) { w.U32(4242).U16(1).U16(1000); }));
    EXPECT_FLOAT_EQ(State().Party[0].Hp, 0.5f);
}

TEST_F(PartyTest, InvitationResultsAndRulesChangesAreTold)
{
    struct Case {
        int32_t Result;
        std::string_view Name, Text;
    };
    // A refusal comes without a name here, so its text must do without one.
    for (const Case& c : {Case{0, "Corrin", "Corrin joined the party."}, Case{1, "", "They refused the invite."},
                          Case{7, "Corrin", "Party invite failed."}}) {
        Feed(wire::Message(NetConstants::GctrlPartyLureFb,
                           [&](ByteWriter& w) { w.U32(0).U32(0).CStr(c.Name, 33).I32(c.Result); }));
        Frames(1);
        EXPECT_TRUE(Shows(c.Text)) << c.Text;
    }
    // The change is told although the player is in no party here. With the private byte at 0 the
    // text ends after the gold rule.
    Feed(wire::Message(NetConstants::GctrlPartyOptionToParty, [](ByteWriter& w) { w.U32(77).I32(2).I32(1).U8(0); }));
    Frames(1);
    EXPECT_TRUE(Shows("Party rules updated. Rules - Items: Leader  |  Gold: Free"));

    // Without a link nothing leaves, so nothing claims that it did.
    Group().InviteParty(8101);
    Frames(1);
    EXPECT_TRUE(Shows("Party Rules"));
    driver.Tap(driver.Find("Ok"));
    Frames(1);
    EXPECT_FALSE(Shows("Party invite sent."));
}

TEST_F(SocialJourney, AnotherPlayerAcceptsTheInvitationAndThePlayerLeads)
{
    testbed::Social::AcceptInvitations(world.agent, 7001, "Ayla", {{8102, "Tamsin", 0, 1}});
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    Context().Actors.MyGaeaId = 7001;
    Context().Get<Party>().InviteParty(8102);
    // Nothing has been sent yet: the first invitation opens the rules prompt, which is given two
    // frames to appear before INVITE is tapped.
    driver.Frames(2);
    driver.Tap(driver.FindText("INVITE"));
    const auto invite = Next(world.agent, NetConstants::GctrlPartyLure);
    ASSERT_TRUE(invite);
    // The rules as the prompt offered them: items and gold by the first rule of each, not private.
    EXPECT_EQ(invite->Body, Body([](ByteWriter& w) { w.U32(8102).I32(3).I32(3).U8(0).Zeros(3); }));
    // The chat line and the list are waited for one after the other, so the test does not depend
    // on which comes first.
    ASSERT_TRUE(FramesUntil([&] { return Shows("Tamsin joined the party."); }));
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Party.size() == 2; }));
    EXPECT_NE(Context().State.PartyId, 0u);
    const auto tamsin = std::ranges::find(Context().State.Party, "Tamsin", &PartyMember::Name);
    ASSERT_NE(tamsin, Context().State.Party.end());
    // She is who the world shows: of the second school, on the campus beside the player.
    EXPECT_EQ(tamsin->School, 1);
    EXPECT_EQ(tamsin->MapMid, testbed::PracticeMaps::CampusMapId);
    // Someone the world does not know refuses; in a party the invitation goes out at once.
    Context().Get<Party>().InviteParty(9999);
    EXPECT_TRUE(FramesUntil([&] { return Shows("They refused the invite."); }));

    // The leader's Q-box lock goes to the party: locked, then unlocked again.
    for (const uint8_t enabled : {0, 1}) {
        // Counted before the press, so that Next finds the request this press makes. In the second
        // round the first round's request is already among them.
        const int before = world.agent.Count(NetConstants::GctrlQBoxOptionReqAg);
        Context().Get<Quests>().OnQBoxPressed();
        const auto lock = Next(world.agent, NetConstants::GctrlQBoxOptionReqAg, before);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->Body, Body([&](ByteWriter& w) { w.U8(enabled).Zeros(3); }));
    }
}

TEST_F(SocialJourney, ASecondInvitationAddsItsMemberAndKeepsTheFirst)
{
    const auto own = testbed::Social::AcceptInvitations(world.agent, 7001, "Ayla",
                                                        {{8102, "Tamsin", 0, 1}, {8103, "Odile", 2, 2, 55}});
    // Gives the server answers to the leader's orders too, which the dissolving further down
    // relies on.
    testbed::Social::AnswerPartyOrders(world.agent, own);
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    Context().Actors.MyGaeaId = 7001;
    // Sorted, because the test is about who is in the party and not about the order of the list.
    const auto names = [&] {
        std::vector<std::string> in;
        for (const PartyMember& member : Context().State.Party)
            in.push_back(member.Name);
        std::ranges::sort(in);
        return in;
    };
    Context().Get<Party>().InviteParty(8102);
    driver.Frames(2);
    driver.Tap(driver.FindText("INVITE"));
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Party.size() == 2; }));
    // No tap on INVITE follows: in a party the rules are already settled, so the invitation goes
    // straight out.
    Context().Get<Party>().InviteParty(8103);
    ASSERT_TRUE(FramesUntil([&] { return Shows("Odile joined the party."); }));
    EXPECT_EQ(names(), (std::vector<std::string>{"Ayla", "Odile", "Tamsin"}));

    // Once the party ends, the next invitation makes a new one.
    Context().Get<Party>().DissolveParty();
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Party.empty(); }));
    Context().Get<Party>().InviteParty(8103);
    driver.Frames(2);
    driver.Tap(driver.FindText("INVITE"));
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Party.size() == 2; }));
    // Tamsin is gone, so the new party starts afresh and does not bring back members of the old
    // one.
    EXPECT_EQ(names(), (std::vector<std::string>{"Ayla", "Odile"}));
}

TEST_F(SocialJourney, AnInvitationLeadsToPartyFramesWithMovingHp)
{
    // Corrin must be in the world as well, since the next step is to write to him and his
    // invitation is the answer.
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady() && Context().Actors.Pc(8101); }));
    Context().Actors.MyGaeaId = 7001;
    Context().Get<Chat>().SendChat(4, "Corrin", "party?");
    ASSERT_TRUE(FramesUntil([&] { return Shows("Corrin invited you to a party."); }));
    EXPECT_TRUE(Shows("Rules - Items: Leader  |  Gold: Even Share  |  Private"));
    driver.Tap(driver.Find("Yes"));
    ASSERT_TRUE(FramesUntil([&] { return Context().State.PartyId == testbed::Social::PartyId; }));
    // The last request so far is the answer to the prompt. It holds 0 for the tapped Yes at byte 0
    // and the id of the one who invited at byte 8.
    const auto answer = world.agent.Requests().back();
    EXPECT_EQ(answer.Type, NetConstants::GctrlPartyLureTarAns);
    EXPECT_EQ(answer.I32(0), 0);
    EXPECT_EQ(answer.U32(8), testbed::Social::SpeakerId);
    ASSERT_EQ(Context().State.Party.size(), 2u);
    driver.Frames(1);
    EXPECT_TRUE(Shows("Corrin"));
    float last = 1;
    for (const float hp : {0.8f, 0.6f}) {
        // The margin of 0.001 allows for rounding, as the fraction comes from a division. The
        // check against `last` then makes sure that the bar really fell between the two waits.
        ASSERT_TRUE(FramesUntil([&] { return Context().State.Party[0].Hp <= hp + 0.001f; }));
        EXPECT_LT(Context().State.Party[0].Hp, last);
        last = Context().State.Party[0].Hp;
    }
    EXPECT_EQ(Context().Get<Chat>().NameColor("Corrin"), (Color{0.68f, 1.0f, 0.18f, 1}));
    // A picture is written only when the variable names a folder; an ordinary run skips this.
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "party-frames.png");

    // The player is not the leader: a rule change sends nothing. Leaving says so at once.
    const int changes = world.agent.Count(NetConstants::GctrlPartyChangeOption);
    Context().Get<Party>().SetPartyRules(1, 1, false);
    Context().Get<Party>().LeaveParty();
    EXPECT_EQ(Context().State.PartyId, 0u);
    // The leave was ordered after the rule change, on the same link. Once it has arrived, a
    // request for the change would have arrived too, so the equal count below is final.
    ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(NetConstants::GctrlPartySecede) == 1; }));
    EXPECT_EQ(world.agent.Count(NetConstants::GctrlPartyChangeOption), changes);
    const auto secede = world.agent.Requests().back();
    // The request names the party although the state's id is already 0, so the id has to be taken
    // before the state is cleared.
    EXPECT_EQ(secede.U32(0), testbed::Social::PartyId);
    EXPECT_EQ(secede.U32(4), 7001u);
}

TEST_F(SocialJourney, TheLeaderKicksPassesTheLeadAndDissolvesOnTheAgentLink)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    Context().Actors.MyGaeaId = Me;
    // The party is fed to the client alone, with the player as its leader. The server has no part
    // in it, so the test looks only at which orders reach the agent.
    Context().Messages.Feed(wire::Message(NetConstants::GctrlPartyFNew, [](ByteWriter& w) {
        w.U32(78).U32(Me).I32(0).I32(0).U8(0).Zeros(3).U32(3);
        Member(w, Me, "Ayla");
        Member(w, 8101, "Corrin");
        Member(w, 8102, "Tamsin");
    }));
    ASSERT_EQ(Context().State.Party.size(), 3u);
    Party& party = Context().Get<Party>();
    // Takes the list anew on each call and keeps the requests of one type, so it can serve as a
    // condition to wait on.
    const auto sent = [&](int32_t type) {
        std::vector<wire::Request> all = world.agent.Requests();
        std::erase_if(all, [type](const wire::Request& r) { return r.Type != type; });
        return all;
    };
    // Neither the leader nor someone outside the party can be kicked or handed the lead.
    party.KickParty(Me);
    party.PassPartyLead(Me);
    party.PassPartyLead(9999);
    party.KickParty(8102);
    party.PassPartyLead(8101);
    // The kick went out before this order, so when the lead's request is there, the kick's is too.
    // The refused calls came earlier still and would show as a second request of either type.
    ASSERT_TRUE(FramesUntil([&] { return !sent(NetConstants::GctrlPartyAuthority).empty(); }));
    ASSERT_EQ(sent(NetConstants::GctrlPartySecede).size(), 1u);
    EXPECT_EQ(sent(NetConstants::GctrlPartySecede)[0].U32(0), 78u);
    // Kicking uses the same request as leaving, but with the other member's id in place of the
    // player's own.
    EXPECT_EQ(sent(NetConstants::GctrlPartySecede)[0].U32(4), 8102u);
    ASSERT_EQ(sent(NetConstants::GctrlPartyAuthority).size(), 1u);
    EXPECT_EQ(sent(NetConstants::GctrlPartyAuthority)[0].U32(0), 78u);
    EXPECT_EQ(sent(NetConstants::GctrlPartyAuthority)[0].U32(4), 8101u);

    party.DissolveParty();
    // The client clears its party without waiting for an answer. The request still carries 78, so
    // it must be written before the id is reset.
    EXPECT_EQ(Context().State.PartyId, 0u);
    EXPECT_TRUE(Context().State.Party.empty());
    ASSERT_TRUE(FramesUntil([&] { return !sent(NetConstants::GctrlPartyDissolve).empty(); }));
    EXPECT_EQ(sent(NetConstants::GctrlPartyDissolve)[0].U32(0), 78u);
}

TEST_F(PartyTest, AMembersPlaceIsItsMapAndTheGridCellOfItsLastPosition)
{
    // Map 2/0 has a minimap whose origin is (-56, -24).
    Files::Write(data.Path() / "Data" / "glogic" / "mapslist.mst",
                 testbed::PcContainer("MAPS", 514, testing_session::MapsList({{.Main = 2, .Level = "partyplace.lev"}}),
                                      &testbed::PackKeys::Standard().GetTable("V2021_4196_COXD_RDGL_W5_BuildChy")));
    testbed::WriteMinimap(data, data.Path(), "partyplace",
                          "MINIMAPNAME partyplace.dds\nMAPSIZE_X 400 -56\nMAPSIZE_Y 400 -24\n", "partyplace.dds", 64,
                          64);
    // The map list and the minimap are on disk before the root is set and the data generation
    // advances. The lookup comes last, so that it reads these files and not tables loaded earlier.
    AssetPaths::SetDataRoot(data.Path());
    DataGeneration::Advance();
    const MapInfo* campus = GameData::FindMap(2, 0);
    ASSERT_TRUE(campus);
    ASSERT_FALSE(campus->Name.empty());
    Feed(NewParty(2, 2));
    // An id that is not in the party is passed on as null, for which PartyPlace gives an empty
    // place.
    const auto place = [&](uint32_t id) {
        const auto member = std::ranges::find(State().Party, id, &PartyMember::GaeaId);
        return Group().PartyPlace(member == State().Party.end() ? nullptr : &*member);
    };
    // The party id is left at zero, since the member's id alone picks the entry. Each call also
    // drops the member's position.
    const auto moveMap = [&](uint32_t id, uint16_t mid, uint16_t sid) {
        Feed(wire::Message(NetConstants::GctrlPartyMbrMoveMap,
                           [&](ByteWriter& w) { w.Zeros(4).U32(id).U16(mid).U16(sid); }));
    };
    const auto moveTo = [&](uint32_t id, float x, float z) {
        Feed(wire::Message(NetConstants::GctrlPartyMbrPos,
                           [&](ByteWriter& w) { w.U32(id).F32(x).F32(0).F32(z).U16(50).U16(100).Zeros(4).U16(12); }));
    };
    EXPECT_EQ(place(9999).Map, "");
    // The member's map without a position names the map alone.
    moveMap(8101, 2, 0);
    EXPECT_EQ(place(8101).Map, campus->Name);
    EXPECT_EQ(place(8101).Coord, "");
    // Cells of 50 units from the minimap's origin (-56, -24), cut towards zero.
    struct Case {
        float X, Z;
        std::string_view Coord;
    };
    // x = 100 lies 156 from the origin, 3.12 cells, and z = 30 lies 54 from it, 1.08 cells: "3/1".
    // x = -100 gives -0.88, which becomes 0 where rounding down would give -1. z = 76.9 gives
    // 100.9 / 50 = 2.018, so 2.
    for (const Case& c : {Case{100, 30, "3/1"}, Case{-100, -24, "0/0"}, Case{-56, 76.9f, "0/2"}}) {
        moveTo(8101, c.X, c.Z);
        EXPECT_EQ(place(8101).Coord, c.Coord) << c.X << ", " << c.Z;
    }
    // A map change forgets the position until the next one arrives.
    moveMap(8101, 2, 0);
    EXPECT_EQ(place(8101).Coord, "");
    // The own entry is placed on the current map by the avatar.
    Context().Map = {2, 0};
    SceneObject& avatar = SceneObject::Create("Avatar");
    avatar.SetPosition({44, 0, 126});
    Context().Actors.Avatar = &avatar;
    EXPECT_EQ(place(Me).Map, campus->Name);
    EXPECT_EQ(place(Me).Coord, "2/3");
    // A map without a minimap gives no cell.
    moveMap(8101, 0xFFFF, 0);
    // The map change dropped the position, so a new one is sent. The empty cell is then due to the
    // map and not to a missing position.
    moveTo(8101, 100, 30);
    EXPECT_EQ(place(8101).Map, "");
    EXPECT_EQ(place(8101).Coord, "");
}

TEST_F(PartyTest, TheGridCellNeedsOnlyTheMinimapDescriptor)
{
    // Map 2/0's descriptor names a picture that was never shipped; the cell comes from the descriptor alone.
    Files::Write(data.Path() / "Data" / "glogic" / "mapslist.mst",
                 testbed::PcContainer("MAPS", 514, testing_session::MapsList({{.Main = 2, .Level = "bare.lev"}}),
                                      &testbed::PackKeys::Standard().GetTable("V2021_4196_COXD_RDGL_W5_BuildChy")));
    // The same origin and position as the first case above, so the cell has to be "3/1" again,
    // this time with no picture written.
    testbed::WriteMinimap(data, data.Path(), "bare", "MINIMAPNAME bare.dds\nMAPSIZE_X 400 -56\nMAPSIZE_Y 400 -24\n");
    AssetPaths::SetDataRoot(data.Path());
    DataGeneration::Advance();
    Feed(NewParty(2, 2));
    Feed(wire::Message(NetConstants::GctrlPartyMbrMoveMap, [](ByteWriter& w) { w.Zeros(4).U32(8101).U16(2).U16(0); }));
    Feed(wire::Message(NetConstants::GctrlPartyMbrPos,
                       [](ByteWriter& w) { w.U32(8101).F32(100).F32(0).F32(30).U16(50).U16(100).Zeros(4).U16(12); }));
    const auto member = std::ranges::find(State().Party, 8101u, &PartyMember::GaeaId);
    // Has to stop the test here, because the next line dereferences the iterator.
    ASSERT_NE(member, State().Party.end());
    EXPECT_EQ(Group().PartyPlace(&*member).Coord, "3/1");
}

} // namespace
} // namespace qel
