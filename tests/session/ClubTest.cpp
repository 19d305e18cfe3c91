/*
 * Feeds club messages to a game session and checks the club state it keeps and the text the player
 * sees. Tests on ClubTest push hand-built bytes through Feed, compare State() right after, and
 * look for text with Shows, which runs a frame first. Tests on SocialJourney first wait for the
 * world to be ready, then act through chat, menus and boxes and wait for the testbed's side to
 * respond. Byte layouts are spelled out in the tests, so a change to a message's fields has to be
 * matched here.
 */
#include "session/social/Club.h"

#include "base/ByteWriter.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/TextLayout.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/social/Chat.h"
#include "session/social/Follow.h"
#include "session/social/PlayerMenu.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/SocialJourney.h"
#include "tests/session/WorldRig.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_session::SocialJourney;
namespace wire = testbed::wire;

// Builds a full club record around a given id. The other fields are fixed, and later checks lean
// on them: nick "LNT", master 5001 "Corrin", rank 2 after four zero bytes, and notice "Welcome".
// Text fields have fixed widths, 33 bytes for names and 419 for the notice, so changing a width
// shifts all that follows it.
Bytes Record(uint32_t id)
{
    return wire::Message(NetConstants::GctrlClubInfo2Clt, [&](ByteWriter& w) {
        w.U32(id).CStr("Lanterns", 33).CStr("LNT", 33).U32(5001).CStr("Corrin", 33).Zeros(4).U32(2).Zeros(20);
        w.CStr("Welcome", 419);
    });
}

class ClubTest : public testing_session::WorldRig {
protected:
    // The fixture makes the HUD itself and hands it to the context, so the HUD can outlive the
    // session; the test that destroys the session part way depends on this.
    ClubTest() : hud(GameHud::Create()) { Context().Hud = &hud; }

    PlayerState& State() { return Context().State; }
    // Runs one frame before looking, so text caused by a message just fed has a chance to appear.
    // FindText reports a missing text by throwing std::runtime_error, which becomes false here; an
    // exception of another type still fails the test. Each call therefore also moves the game on
    // by a frame.
    bool Shows(std::string_view text)
    {
        Frames(1);
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    GameHud& hud;
};

TEST_F(ClubTest, ABoxLeftOpenOnAHudTheSessionDidNotMakeDoesNothingOnceTheSessionEnds)
{
    // The invitation opens the first box through the ordinary message path and stays unanswered
    // while the session is destroyed.
    Feed(wire::Message(NetConstants::GctrlClubMemberReqAsk,
                       [](ByteWriter& w) { w.U32(5001).CStr("Lanterns", 33).CStr("Corrin", 33); }));
    ASSERT_TRUE(Shows("Corrin invites you to join the club Lanterns."));
    // A second box, asked the way every topic asks, whose answer the test can see.
    bool answered = false;
    Context().Ask().ShowConfirm("Club leadership", "Take the club?", [&answered](bool) { answered = true; });
    ASSERT_TRUE(Shows("Take the club?"));
    session->Object().Destroy();
    // The pointer is cleared along with the object it refers to, and the frame that follows lets
    // the destruction take effect before the button is tapped.
    session = nullptr;
    Frames(1);
    driver.Tap(driver.FindText("YES"));
    Frames(1);
    EXPECT_FALSE(answered) << "the answer never reaches the ended session";
    EXPECT_FALSE(Shows("Take the club?")) << "the box closed all the same";
}

TEST_F(ClubTest, TheMemberListStopsAtItsBoundAndKeepsUpdatingItsOwn)
{
    State().ClubId = 44;
    // Sends one member list of count entries with consecutive ids from first, all with the same
    // flags. Each entry is id, flags and a 33-byte name.
    const auto members = [&](uint32_t first, uint32_t count, uint32_t flags) {
        Feed(wire::Message(NetConstants::GctrlClubMember2Clt, [&](ByteWriter& w) {
            w.U32(count);
            for (uint32_t id = first; id < first + count; ++id)
                w.U32(id).U32(flags).CStr("M" + std::to_string(id), 33);
        }));
    };
    // Fifty entries more than the bound arrive in one message, then ten further ids in a second
    // one, so the bound is tested both within a list and across lists.
    members(1, Club::MaxMembers + 50, 0);
    members(1000, 10, 0);
    ASSERT_EQ(State().Club->Members.size(), Club::MaxMembers);
    // Ids began at 1, so member 7 sits at index 6. The full list must still accept new flags for
    // someone already in it, and must do so in place.
    members(7, 1, 2);
    EXPECT_EQ(State().Club->Members[6].Flags, 2u);
}

TEST_F(ClubTest, LosingTheClubAlsoForgetsItsId)
{
    // Three ways to lose a club: a record whose id is 0xFFFFFFFF, a delete message with no body,
    // and a secede reply with result 1. Each pass feeds Record(31) again, since the previous pass
    // left no club to lose.
    for (const auto& lose : {Record(0xFFFFFFFF), wire::Message(NetConstants::GctrlClubDel2Clt),
                             wire::Message(NetConstants::GctrlClubMemberSecedeFb, [](ByteWriter& w) { w.I32(1); })}) {
        Feed(Record(31));
        ASSERT_TRUE(State().Club);
        EXPECT_EQ(State().ClubId, 31u);
        EXPECT_EQ(State().Club->Notice, "Welcome");
        EXPECT_EQ(State().Club->Rank, 2);
        Feed(lose);
        EXPECT_FALSE(State().Club);
        EXPECT_EQ(State().ClubId, 0u);
    }
}

TEST_F(ClubTest, MembersBeforeTheRecordAndCutListsAndUnknownMasters)
{
    // Only the id is known at this point. The member list has to create the club itself, taking 44
    // from the state and leaving the name empty until a record comes.
    State().ClubId = 44;
    Feed(wire::Message(NetConstants::GctrlClubMember2Clt, [](ByteWriter& w) {
        // The count says 3, but the third entry stops after 18 of its 41 bytes (4 + 4 + 10 instead
        // of 4 + 4 + 33). The two whole entries are kept and the cut one is dropped.
        w.U32(3).U32(5001).U32(2).CStr("Corrin", 33).U32(101).U32(0).CStr("Ayla", 33).U32(7).U32(0).CStr("Cut", 10);
    }));
    ASSERT_TRUE(State().Club);
    EXPECT_EQ(State().Club->Id, 44u);
    EXPECT_EQ(State().Club->Name, "");
    ASSERT_EQ(State().Club->Members.size(), 2u);
    EXPECT_EQ(State().Club->Members[0].Flags, 2u);

    // Id 999 is not in the member list, so the line falls back on the master name already stored.
    // Id 101 is in the list, and there the line takes the name Ayla from it.
    State().Club->MasterName = "Corrin";
    Feed(wire::Message(NetConstants::GctrlClubAuthorityBrd, [](ByteWriter& w) { w.U32(999); }));
    EXPECT_TRUE(Shows("Club master changed: Corrin."));
    Feed(wire::Message(NetConstants::GctrlClubAuthorityClt, [](ByteWriter& w) { w.U32(101); }));
    EXPECT_TRUE(Shows("The club has a new master: Ayla."));

    struct Case {
        int32_t Type, Result;
        std::string_view Text;
    };
    // Alliance result 7 has its own wording while 25 gets the general failure line. For the
    // disbanding, 1 means success and 1 - 2, that is -1, checks that a negative result counts as
    // failure.
    for (const Case& c : {Case{NetConstants::GctrlClubAllianceReqFb, 25, "Club: failed."},
                          Case{NetConstants::GctrlClubAllianceReqFb, 7, "Club: they declined."},
                          Case{NetConstants::GctrlClubDissolutionFb, 1, "The club will be disbanded."},
                          Case{NetConstants::GctrlClubDissolutionFb, 1 - 2, "Club: failed."}}) {
        Feed(wire::Message(c.Type, [&](ByteWriter& w) { w.I32(c.Result); }));
        EXPECT_TRUE(Shows(c.Text)) << c.Text;
    }
    // The minutes field is four bytes wide elsewhere in these tests, but two are written here. The
    // question is still asked, with 0 minutes rather than 30. The tags in the club's name must
    // stay visible as typed.
    Feed(wire::Message(NetConstants::GctrlClubBattleReqAsk,
                       [](ByteWriter& w) { w.U32(9).CStr("<b>Wolves</b>", 33).U16(30); }));
    EXPECT_TRUE(Shows("The club <b>Wolves</b> declares a club battle on you (0 minutes). Accept?"));
}

TEST_F(ClubTest, SubMasterFlagsAndTheTaxTakeWhatTheServerSays)
{
    Feed(Record(31));
    Feed(wire::Message(NetConstants::GctrlClubMember2Clt, [](ByteWriter& w) {
        w.U32(2).U32(5001).U32(2).CStr("Corrin", 33).U32(101).U32(0).CStr("Ayla", 33);
    }));
    ASSERT_TRUE(State().Club);
    ASSERT_EQ(State().Club->Members.size(), 2u);
    // An id that is not in the list gives ~0u, which equals none of the flags expected below, so a
    // lost member fails the check instead of passing as a member without flags.
    const auto flagsOf = [&](uint32_t id) {
        for (const ClubMember& member : State().Club->Members)
            if (member.CharId == id)
                return member.Flags;
        return ~0u;
    };
    Feed(wire::Message(NetConstants::GctrlClubSubmasterBrd, [](ByteWriter& w) { w.U32(101).U32(4).Zeros(4); }));
    EXPECT_TRUE(Shows("Club sub-master flags updated."));
    EXPECT_EQ(flagsOf(101), 4u);
    EXPECT_EQ(flagsOf(5001), 2u);
    // A refused change keeps the flags; a granted one names the member.
    Feed(wire::Message(NetConstants::GctrlClubSubmasterFb, [](ByteWriter& w) { w.I32(2).U32(5001).U32(9); }));
    EXPECT_EQ(flagsOf(5001), 2u);
    Feed(wire::Message(NetConstants::GctrlClubSubmasterFb, [](ByteWriter& w) { w.I32(1).U32(5001).U32(8); }));
    EXPECT_TRUE(Shows("Sub-master updated."));
    EXPECT_EQ(flagsOf(5001), 8u);
    EXPECT_EQ(flagsOf(101), 4u);

    struct Tax {
        int32_t Type;
        float Rate;
        std::string_view Line;
    };
    // The rate travels as a fraction and is shown as a percentage without needless decimals: 0.055
    // becomes 5.5% and 0.1 becomes 10%. Both the player state and the club must hold the raw
    // fraction.
    for (const Tax& t : {Tax{NetConstants::GctrlClubCommissionBrd, 0.055f, "Club tax: 5.5%"},
                         Tax{NetConstants::GctrlClubCommissionRvBrd, 0.1f, "Club tax: 10%"}}) {
        Feed(wire::Message(t.Type, [&](ByteWriter& w) { w.F32(t.Rate); }));
        EXPECT_TRUE(Shows(t.Line)) << t.Line;
        EXPECT_FLOAT_EQ(State().ClubCommission, t.Rate);
        EXPECT_FLOAT_EQ(State().Club->Commission, t.Rate);
    }
}

// The club's nick and mark and a member's new name, each laid out byte by byte: a whole message changes the own
// club and refreshes what shows it; one a byte short, or the nick and mark of another club, changes nothing.
TEST_F(ClubTest, NickMarkAndRenamesChangeTheOwnClubOnly)
{
    Feed(Record(31));
    Feed(wire::Message(NetConstants::GctrlClubMember2Clt, [](ByteWriter& w) {
        w.U32(2).U32(5001).U32(2).CStr("Corrin", 33).U32(101).U32(0).CStr("Ayla", 33);
    }));
    ASSERT_TRUE(State().Club);
    int changes = 0;
    // Connected after the record and member list have been fed, so the counter starts from the
    // rows' own messages.
    Context().SocialChanged.Connect(hud, [&] { ++changes; });
    // Pads a text with zeros to 33 bytes. The text must not be longer than that, because 33 -
    // text.size() is unsigned and would wrap to a huge count.
    const auto field = [](ByteWriter& w, std::string_view text) { w.Raw(text).Zeros(33 - text.size()); };
    struct Row {
        const char* Name;
        int32_t Type;
        /// The body after the 8-byte header, as long as the message's least length.
        std::function<void(ByteWriter&)> Body;
        // What must hold once the whole message has been handled.
        std::function<bool(const ClubInfo&)> After;
        bool Refreshes = true;
    };
    // The order matters, because the rows share one club and build on each other. The mark row
    // expects the nick "LAN" set by the row before it, and the nick row expects mark 12 from the
    // mark row. The first row runs while the nick is still "LNT" and the mark 0, to show that club
    // 32's message leaves club 31 alone.
    const std::vector<Row> rows = {
        {"3744 for another club", NetConstants::GctrlClubInfoBrd,
         [&](ByteWriter& w) {
             w.U32(101).U32(32).U32(7);
             field(w, "OTH");
         },
         [](const ClubInfo& c) { return c.Nick == "LNT" && c.MarkVer == 0; }, false},
        {"3744 nick and mark", NetConstants::GctrlClubInfoBrd,
         [&](ByteWriter& w) {
             w.U32(101).U32(31).U32(7);
             field(w, "LAN");
         },
         [](const ClubInfo& c) { return c.Nick == "LAN" && c.MarkVer == 7; }},
        {"3745 mark", NetConstants::GctrlClubInfoMarkBrd, [](ByteWriter& w) { w.U32(0xEEEEEEEE).U32(12); },
         [](const ClubInfo& c) { return c.MarkVer == 12 && c.Nick == "LAN"; }},
        {"3746 nick", NetConstants::GctrlClubInfoNickBrd,
         [&](ByteWriter& w) {
             w.U32(0xEEEEEEEE);
             field(w, "LTS");
         },
         [](const ClubInfo& c) { return c.Nick == "LTS" && c.MarkVer == 12; }},
        {"3636 rename", NetConstants::GctrlClubMbrRenameClt,
         [&](ByteWriter& w) {
             w.U32(0xEEEEEEEE).U32(101);
             field(w, "Aylin");
         },
         [](const ClubInfo& c) { return c.Members[1].Name == "Aylin" && c.Members[0].Name == "Corrin"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // A copy of the club, not the shared pointer, so the values from before the message remain
        // for comparison.
        const ClubInfo before = *State().Club;
        Bytes whole = wire::Message(row.Type, row.Body);
        Bytes cut = whole;
        cut.pop_back();
        // With its size corrected, the shortened message is consistent in itself, and what is
        // tested is a body too short for its type. The nick and mark message, for example, goes
        // from 8 + 12 + 33 = 53 bytes to 52.
        cut[0] = static_cast<uint8_t>(cut.size()); // the size field's low byte: every one is under 256
        Feed(cut);
        EXPECT_EQ(State().Club->Nick, before.Nick) << "a byte short";
        EXPECT_EQ(State().Club->MarkVer, before.MarkVer);
        EXPECT_EQ(State().Club->Members[1].Name, before.Members[1].Name);
        // Read after the short message, so the difference below counts refreshes from the whole
        // message alone.
        const int seen = changes;
        Feed(whole);
        EXPECT_TRUE(row.After(*State().Club));
        EXPECT_EQ(changes, seen + (row.Refreshes ? 1 : 0)) << "what shows the club is refreshed";
    }
}

// Each row pairs a message body with the line it must produce. The kill and death counts start at
// byte 8 of the body when a battle is over but at byte 4 in a running update. A flag message with
// 37 zero bytes has an empty holder name after its first four bytes, which reads as the flag being
// dropped.
TEST_F(ClubTest, BattleAllianceAndFlagNewsBecomeLines)
{
    struct News {
        int32_t Type;
        std::function<void(ByteWriter&)> Body;
        std::string_view Line;
    };
    const News news[] = {
        {NetConstants::GctrlClubBattleBeginClt, [](ByteWriter& w) { w.CStr("<b>Wolves</b>", 33); },
         "Club battle against <b>Wolves</b> has begun!"},
        {NetConstants::GctrlClubBattleOverClt, [](ByteWriter& w) { w.Zeros(8).U16(5).U16(3); },
         "Club battle over: 5 kills, 3 deaths."},
        {NetConstants::GctrlClubBattleKillUpdate, [](ByteWriter& w) { w.Zeros(4).U16(2).U16(1); },
         "Club battle: 2 kills, 1 deaths."},
        {NetConstants::GctrlClubAllianceDelClt, [](ByteWriter& w) { w.Zeros(4).CStr("Herons", 33); },
         "Herons left the alliance."},
        {NetConstants::GctrlClubAllianceDisClt, {}, "Your alliance was dissolved."},
        {NetConstants::GctrlCtfFlagHold, [](ByteWriter& w) { w.Zeros(4).CStr("<b>Ayla</b>", 33); },
         "<b>Ayla</b> holds the flag!"},
        {NetConstants::GctrlCtfFlagHoldBrd, [](ByteWriter& w) { w.Zeros(4).CStr("Corrin", 33); },
         "Corrin holds the flag!"},
        {NetConstants::GctrlCtfFlagHoldBrd, [](ByteWriter& w) { w.Zeros(37); }, "Flag dropped."},
    };
    for (const News& n : news) {
        Feed(wire::Message(n.Type, n.Body));
        EXPECT_TRUE(Shows(n.Line)) << n.Line;
    }
}

TEST_F(SocialJourney, JoinAClubEditItsNoticeAndLeave)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    // This chat line to Corrin is what prompts the club invitation awaited next.
    Context().Get<Chat>().SendChat(4, "Corrin", "club?");
    ASSERT_TRUE(FramesUntil([&] { return Shows("Corrin invites you to join the club Lanterns."); }));
    driver.Tap(driver.Find("Yes"));
    // Club is tested before its members are counted, since it is still null until the joining has
    // gone through.
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Club && Context().State.Club->Members.size() == 2; }));
    EXPECT_EQ(Context().State.ClubId, testbed::Social::ClubId);
    EXPECT_EQ(Context().State.Club->Name, "Lanterns");
    EXPECT_EQ(Context().State.Club->MasterName, "Corrin");

    Context().Get<Club>().SetClubNotice("Meet at <b>dawn</b>");
    ASSERT_TRUE(FramesUntil([&] { return Shows("Club notice: Meet at <b>dawn</b>"); }));
    EXPECT_TRUE(Shows("Club notice saved."));
    EXPECT_EQ(Context().State.Club->Notice, "Meet at <b>dawn</b>");
    // A picture is saved only when QEL_SCREENSHOTS names a folder; ordinary runs skip this.
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "club-notice.png");

    // Leaving asks for confirmation first, so the club is gone only after Yes is tapped and the
    // reply has come.
    Context().Get<Club>().LeaveClub();
    ASSERT_TRUE(FramesUntil([&] { return Shows("Leave your club?"); }));
    driver.Tap(driver.Find("Yes"));
    ASSERT_TRUE(FramesUntil([&] { return Shows("You left the club."); }));
    EXPECT_FALSE(Context().State.Club);
    EXPECT_EQ(Context().State.ClubId, 0u);
}

TEST_F(SocialJourney, ThePlayerMenuOffersTheClubInviteOnlyToTheMaster)
{
    // World readiness does not by itself put the other player on the scene, so the wait also
    // covers actor 8101, whose pointer is used next.
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady() && Context().Actors.Pc(8101); }));
    CrowActor* corrin = Context().Actors.Pc(8101);
    Context().Get<PlayerMenu>().OpenPlayerMenu(corrin);
    driver.Frames(1);
    // In their fixed order; a player who leads no party and masters no club gets neither of those buttons.
    std::vector<std::string> shown;
    for (const std::string& button : {"Trade", "Whisper", "Party invite", "Duel", "Party duel", "Add friend", "Inspect",
                                      "Follow", "Invite to club", "Visit shop"})
        if (Shows(button))
            shown.push_back(button);
    EXPECT_EQ(shown, (std::vector<std::string>{"Trade", "Whisper", "Party invite", "Duel", "Add friend", "Inspect",
                                               "Follow"}));
    // Screen y grows upwards here, so a button higher in the menu has the larger value.
    const auto screenY = [&](std::string_view text) {
        return driver.FindText(text).Get<RectTransform>()->ScreenCorners()[0].y;
    };
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(screenY(shown[i - 1]), screenY(shown[i])) << shown[i - 1] << " stands above " << shown[i];
    driver.Tap(driver.FindText("Follow"));
    driver.Frames(1);
    EXPECT_TRUE(Context().Get<Follow>().Following());

    // The club is put straight into the state with the player's own id as master, and the menu is
    // opened again so its buttons are chosen with that club in place.
    auto club = std::make_shared<ClubInfo>();
    club->Id = 31;
    club->MasterId = 101; // the joined character's id
    Context().State.Club = club;
    Context().Get<PlayerMenu>().OpenPlayerMenu(corrin);
    driver.Frames(1);
    EXPECT_TRUE(Shows("Invite to club"));
}

TEST_F(SocialJourney, ThePlayerMenuShowsAPlayersNameAsText)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    // The name holds opening tags that are never closed. If the title treated them as markup, they
    // would vanish from the visible text and restyle the rest of the name.
    Context().Messages.Feed(testbed::Crowd::DropPc(
        {.GaeaId = 8105, .Name = "<size=40><color=#FF0000>Bea", .ClassIndex = 1, .Level = 30, .Pos = {20, 0, 10}}));
    ASSERT_TRUE(FramesUntil([&] { return Context().Actors.Pc(8105) != nullptr; }));
    Context().Get<PlayerMenu>().OpenPlayerMenu(Context().Actors.Pc(8105));
    driver.Frames(1);
    const TextLabel& title = *driver.Find("Actions").FindDescendant("Title")->Get<TextLabel>();
    // The check runs on the text as the label's own RichText setting would show it. The raw string
    // could contain the tags even if the label had taken them as markup.
    const std::string shown = TextLayout::PlainText(title.Text(), title.Settings().RichText);
    EXPECT_NE(shown.find("size=40"), std::string::npos) << shown;
    EXPECT_NE(shown.find("color=#FF0000"), std::string::npos) << shown;
}

TEST_F(SocialJourney, ThePlayerMenusWhisperOpensTheChatAddressedToThem)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady() && Context().Actors.Pc(8101); }));
    // The chat is hidden first, so finding it shown later proves that Whisper opened it.
    Hud().Chat().SetShown(false);
    Context().Get<PlayerMenu>().OpenPlayerMenu(Context().Actors.Pc(8101));
    driver.Frames(1);
    driver.Tap(driver.FindText("Whisper"));
    driver.Frames(2);
    EXPECT_TRUE(Hud().Chat().IsShown());
    EXPECT_EQ(Hud().Chat().ChannelIndex(), 3) << "the whisper channel";
    EXPECT_EQ(driver.Find("To").Get<TextField>()->Text(), "Corrin");
}

TEST_F(SocialJourney, AllianceBattleAndArmisticeQuestionsAreAnsweredOnTheAgentLink)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    namespace N = NetConstants;
    // Questions that name the other side carry its id, a 33-byte name and the minutes; the
    // armistice offers below carry an id alone.
    const auto pact = [](int32_t type, uint32_t minutes) {
        return wire::Message(type, [&](ByteWriter& w) { w.U32(61).CStr("Ravens", 33).U32(minutes); });
    };
    const auto offer = [](int32_t type) { return wire::Message(type, [](ByteWriter& w) { w.U32(62); }); };
    struct Case {
        Bytes Ask;
        std::string_view Text;
        int32_t Answer;
        uint32_t Id;
        bool Yes;
    };
    const Case cases[] = {
        {pact(N::GctrlClubAllianceReqAsk, 0), "Ravens invites your club into an alliance.", N::GctrlClubAllianceReqAns,
         61, true},
        {pact(N::GctrlClubBattleReqAsk, 30), "The club Ravens declares a club battle on you (30 minutes). Accept?",
         N::GctrlClubBattleReqAns, 61, false},
        {pact(N::GctrlAllianceBattleAsk, 45), "The alliance Ravens declares a battle on you (45 minutes). Accept?",
         N::GctrlAllianceBattleAns, 61, true},
        {offer(N::GctrlClubBattleArmisticeAsk), "The other club offers an armistice. Accept?",
         N::GctrlClubBattleArmisticeAns, 62, true},
        {offer(N::GctrlAllianceBattleArmisticeAsk), "The other alliance offers an armistice. Accept?",
         N::GctrlAllianceBattleArmisticeAns, 62, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Context().Messages.Feed(c.Ask);
        ASSERT_TRUE(FramesUntil([&] { return Shows(c.Text); }));
        driver.Tap(driver.Find(c.Yes ? "Yes" : "No"));
        // Every case has a different answer type, so a count of 1 means this question was answered
        // exactly once.
        ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(c.Answer) == 1; }));
        std::vector<wire::Request> sent = world.agent.Requests();
        // The filter works on the local copy of the requests, leaving other traffic out of the
        // comparison.
        std::erase_if(sent, [&](const wire::Request& r) { return r.Type != c.Answer; });
        // The answer is five bytes: the asker's id in little-endian order, then 1 for yes or 0 for
        // no. Accepting club 61 gives 61, 0, 0, 0, 1. The cast keeps just the low byte, so ids in
        // the table must stay below 256.
        EXPECT_EQ(sent[0].Body, (Bytes{static_cast<uint8_t>(c.Id), 0, 0, 0, static_cast<uint8_t>(c.Yes ? 1 : 0)}));
        // The condition never holds, so this waits out its limit of 3 and lets the answered box go
        // before the next question.
        FramesUntil([] { return false; }, 3);
    }
    // A question too short for its club name asks nothing.
    Context().Messages.Feed(wire::Message(N::GctrlClubAllianceReqAsk, [](ByteWriter& w) { w.U32(61).Zeros(30); }));
    FramesUntil([] { return false; }, 3);
    EXPECT_FALSE(Shows(" invites your club into an alliance."));
}

} // namespace
} // namespace qel
