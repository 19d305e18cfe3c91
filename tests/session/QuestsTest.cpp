#include "session/social/Quests.h"

#include "base/ByteWriter.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "net/NetConstants.h"
#include "platform/Preferences.h"
#include "session/items/GroundLootTable.h"
#include "session/social/Party.h"
#include "testbed/server/game/QuestDesk.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/ItemsRig.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/MenuButtons.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace qel {
namespace {

namespace wire = testbed::wire;

constexpr uint32_t Harbor = testbed::QuestDesk::QuestId;
/// A quest that the data lacks.
constexpr uint32_t Unknown = 99;

// Lays out one quest record of 41 bytes: kind at 4, id at 8, the done byte at 24 and step at 29,
// with zeros for what these tests don't vary. The order and the gaps must match the client's
// reader, since a shift of one byte would turn up as a wrong id or step. `list` is the message
// type, and it too decides whether the quest counts as open or finished.
Bytes Record(int32_t list, uint32_t kind, uint32_t id, bool done, uint32_t step)
{
    return wire::Message(list, [&](ByteWriter& w) {
        w.Zeros(4).U32(kind).U32(id).Zeros(12).U8(done ? 1 : 0).Zeros(4).U32(step).Zeros(8);
    });
}

// An open quest. Kind 512 is one that the quest list takes; the same record with 513 adds nothing.
Bytes Current(uint32_t id, uint32_t step = 0)
{
    return Record(2455, 512, id, false, step);
}

// A progress note tied to a step: it counts only if `step` is the one the quest is on and `set` is
// true.
Bytes Flag(int32_t type, uint32_t id, uint32_t step, bool set)
{
    return wire::Message(type, [&](ByteWriter& w) { w.U32(id).U32(step).U8(set ? 1 : 0); });
}

// A note that names just the quest, with no step to match.
Bytes ForQuest(int32_t type, uint32_t id)
{
    return wire::Message(type, [&](ByteWriter& w) { w.U32(id).Zeros(4); });
}

class QuestsTest : public testing_session::ItemsRig {
protected:
    // Removed both before and after a test: the key outlives the session, so a choice left behind
    // would decide which quest the next test finds on the card.
    QuestsTest() { Preferences::Shared().Remove(Quests::TrackKey); }
    ~QuestsTest() override { Preferences::Shared().Remove(Quests::TrackKey); }

    Quests& quests() { return Context().Get<Quests>(); }
    // Null when the list has no such quest. The pointer leads into the list itself, so look the
    // entry up again after each message instead of keeping it.
    const QuestEntry* Entry(uint32_t id)
    {
        for (const QuestEntry& q : Context().State.Quests)
            if (q.Id == id)
                return &q;
        return nullptr;
    }
    /// A swing at a moth, as the fight sends it.
    void Swing() { Context().SendField(NetConstants::GctrlAttack, Bytes(12)); }

    // Built after the base's `field` and destroyed before it, so the server it works on is there
    // for its whole life.
    testbed::QuestDesk questDesk{field};
};

TEST_F(QuestsTest, TheQuestListStopsAtItsBoundAndKeepsUpdatingItsOwn)
{
    // Feeds 40 records more than fit. Ids 1000 to 1000 + MaxQuests - 1 get in, so 1000 + MaxQuests
    // is the first one turned away.
    for (uint32_t id = 1000; id < 1000 + Quests::MaxQuests + 40; ++id)
        Feed(Current(id));
    ASSERT_EQ(Context().State.Quests.size(), Quests::MaxQuests);
    EXPECT_EQ(Entry(1000 + Quests::MaxQuests), nullptr);
    // A full list must still take news of a quest it holds: 1005 came in as the sixth, and its
    // step goes from 0 to 3.
    Feed(Current(1005, 3));
    ASSERT_NE(Entry(1005), nullptr);
    EXPECT_EQ(Entry(1005)->Step, 3);
}

TEST_F(QuestsTest, TakeTheQuestSeeTheCardCountKillsAndCompleteIt)
{
    quests().SetQuestOnScreen(Harbor, true);
    // Two of the three ids lead to a request, as 0xFFFFFFFF is passed over. Harbor + 40 is asked
    // for but doesn't enter the list, which is why it can still be started below.
    const std::array<uint32_t, 3> starts{Harbor, 0xFFFFFFFF, Harbor + 40};
    quests().StartQuests(12, 3, starts);
    ASSERT_TRUE(FramesUntil([&] { return Entry(Harbor) != nullptr; }));
    EXPECT_EQ(field.Count(NetConstants::GctrlReqQuestStart), 2);
    EXPECT_TRUE(Says("Drive off the moths [0/3]"));
    EXPECT_TRUE(Says("Light the Harbor"));
    // A quest already in the list is not offered again.
    EXPECT_EQ(quests().StartableQuests(starts), std::vector<uint32_t>{Harbor + 40});

    // Asked at 0 of 3 kills, so the answer is a refusal in words and the quest runs on.
    quests().RequestQuestComplete(Harbor);
    EXPECT_TRUE(FramesUntil([&] { return Says("Light the Harbor isn't finished yet."); }));
    // Two swings stop one short of the step change, so that the count can be seen at 2/3.
    for (int i = 0; i < 2; ++i)
        Swing();
    ASSERT_TRUE(FramesUntil([&] { return Entry(Harbor)->Kills == 2; }));
    EXPECT_TRUE(Says("Drive off the moths [2/3]"));
    // The last moth moves the quest on to its report.
    Swing();
    ASSERT_TRUE(FramesUntil([&] { return Entry(Harbor)->Step == 1; }));
    EXPECT_TRUE(Says("Quest updated: Light the Harbor"));
    EXPECT_TRUE(Says("Tell Ilse the lamps are safe"));
    // The helper count is 1 while the quest is open and 0 once it is done, though the finished
    // entry stays in the list.
    EXPECT_EQ(quests().QuestHelperCount(), 1);
    // A picture is taken only where the environment names a folder; other runs skip it.
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "quest-card.png");

    quests().RequestQuestComplete(Harbor);
    EXPECT_TRUE(FramesUntil([&] { return Says("Quest complete: Light the Harbor!"); }));
    ASSERT_TRUE(FramesUntil([&] { return Entry(Harbor)->Done; }));
    EXPECT_FALSE(quests().QuestForCard());
    EXPECT_EQ(quests().QuestHelperCount(), 0);
}

TEST_F(QuestsTest, TheReportAtItsNpcFinishesTheQuestOnlyOnceItsMothsAreDrivenOff)
{
    const std::array<uint32_t, 1> starts{Harbor};
    quests().StartQuests(12, 3, starts);
    ASSERT_TRUE(FramesUntil([&] { return Entry(Harbor) != nullptr; }));
    // Too early: the lamp keeper hears the report and the quest runs on.
    quests().QuestStepTalk(12, 3, Harbor);
    // An ignored report leaves nothing to wait for, so the servers get time to answer and five
    // frames pass. Without them the check would hold merely because no answer had come in yet.
    test::LetServersAnswer();
    Frames(5);
    EXPECT_FALSE(Entry(Harbor)->Done);
    for (int i = 0; i < 3; ++i)
        Swing();
    ASSERT_TRUE(FramesUntil([&] { return Entry(Harbor)->Step == 1; }));
    quests().QuestStepTalk(12, 3, Harbor);
    EXPECT_TRUE(FramesUntil([&] { return Says("Light the Harbor: talked to the NPC."); }));
    EXPECT_TRUE(FramesUntil([&] { return Says("Quest complete: Light the Harbor!"); }));
    EXPECT_TRUE(FramesUntil([&] { return Entry(Harbor)->Done; }));
}

TEST_F(QuestsTest, TheTrackedQuestSurvivesARestartAndAFinishedOneLeavesTheCard)
{
    // Unknown stands first in the list, so a card that simply took the first open quest would show
    // it. Harbor on the card proves that the choice counts.
    Feed(Current(Unknown));
    Feed(Current(Harbor));
    quests().SetQuestOnScreen(Harbor, true);
    EXPECT_TRUE(quests().IsQuestOnScreen(Harbor));
    EXPECT_FALSE(quests().IsQuestOnScreen(Unknown));

    // The next session on this device starts with the same choice.
    testing_session::RecordingHost otherHost;
    // A second live session in the same process plays the restart: its quest list starts empty and
    // is fed anew, while the tracked id reaches it through the shared preferences.
    LiveSession& again = SceneObject::Create("Again").Add<LiveSession>(SessionLinks{}, "Ayla", otherHost);
    again.Context().Hud = hud;
    again.Context().Messages.Feed(Current(Unknown));
    again.Context().Messages.Feed(Current(Harbor));
    EXPECT_EQ(Quests::TrackedQuestId(), Harbor);
    ASSERT_TRUE(again.Context().Get<Quests>().QuestForCard());
    EXPECT_EQ(again.Context().Get<Quests>().QuestForCard()->Id, Harbor);

    // Finished, it gives the card to the first open quest; the choice stays.
    again.Context().Messages.Feed(Record(2454, 512, Harbor, false, 1));
    // The list type 2454 alone finished Harbor, as the record's done byte was 0.
    EXPECT_EQ(again.Context().Get<Quests>().QuestForCard()->Id, Unknown);
    EXPECT_EQ(Quests::TrackedQuestId(), Harbor);
    // Switching the card off keeps the choice too.
    quests().SetQuestOnScreen(Harbor, false);
    EXPECT_FALSE(hud->Info().QuestTrackerShown());
    EXPECT_EQ(Quests::TrackedQuestId(), Harbor);
}

TEST_F(QuestsTest, EachKindOfProgressNoteStopsAtTheStepsBoundUntilTheStepChanges)
{
    Feed(Current(Harbor));
    struct Case {
        Bytes Note;
        std::string Text;
    };
    // Both flags name step 0, the step Harbor is on; with another step they would leave no
    // objective.
    const Case cases[] = {{ForQuest(NetConstants::GctrlQuestProgNpcTalkFb, Harbor), "talked to the NPC"},
                          {Flag(NetConstants::GctrlQuestProgReachZone, Harbor, 0, true), "reached the area"},
                          {Flag(NetConstants::GctrlQuestPartyProgQItem, Harbor, 0, true), "gathered the quest items"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        for (size_t i = 0; i < Quests::MaxObjectives + 20; ++i)
            Feed(c.Note);
        EXPECT_EQ(Entry(Harbor)->Objectives, std::vector<std::string>(Quests::MaxObjectives, c.Text));
        // Names step 0 again, where the quest already is, and still empties the objectives, so the
        // next case starts from nothing.
        Feed(wire::Message(3665, [](ByteWriter& w) { w.U32(Harbor).U32(0); }));
        EXPECT_TRUE(Entry(Harbor)->Objectives.empty());
    }
    // A party note past the bound asks for completion no more.
    EXPECT_TRUE(FramesUntil(
        [&] { return field.Count(NetConstants::GctrlReqQuestComplete) >= static_cast<int>(Quests::MaxObjectives); }));
    // The wait ends as soon as the bound is reached, so five more frames let a surplus request
    // show itself. The exact count also proves that the talk and zone notes ask for no completion.
    Frames(5);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqQuestComplete), static_cast<int>(Quests::MaxObjectives));
}

TEST_F(QuestsTest, RecordsAndProgressChangeOnlyWhatTheyName)
{
    Feed(Record(2455, 513, Harbor, false, 0));
    EXPECT_EQ(Entry(Harbor), nullptr) << "not a quest record";
    Feed(Current(Harbor));
    Feed(Record(3663, 512, Unknown, false, 2));
    ASSERT_TRUE(Entry(Unknown));
    EXPECT_TRUE(Entry(Unknown)->Done) << "a finished list's record";
    // The same message removes an open quest, as Harbor shows at the end of this test.
    Feed(ForQuest(3661, Unknown));
    EXPECT_TRUE(Entry(Unknown)) << "finished quests stay";

    Feed(wire::Message(3672, [](ByteWriter& w) { w.U32(Harbor).Zeros(5).U32(2); }));
    EXPECT_EQ(Entry(Harbor)->Kills, 2);
    Feed(Flag(NetConstants::GctrlQuestProgReachZone, Harbor, 1, true));
    EXPECT_TRUE(Entry(Harbor)->Objectives.empty()) << "another step's flag";
    Feed(Flag(NetConstants::GctrlQuestProgReachZone, Harbor, 0, false));
    EXPECT_TRUE(Entry(Harbor)->Objectives.empty()) << "a flag that is not set";
    Feed(Flag(NetConstants::GctrlQuestPartyProgMobKill, Harbor, 0, true));
    EXPECT_EQ(Entry(Harbor)->Objectives, std::vector<std::string>{"defeated the targets"});
    EXPECT_TRUE(Says("Light the Harbor: defeated the targets (party)."));
    EXPECT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlReqQuestComplete) == 1; }));

    // One item in and three out: the count goes 1, 0, 0, 0 and must not sink to -2.
    Feed(ForQuest(NetConstants::GctrlQuestProgInvenInsert, Harbor));
    for (int i = 0; i < 3; ++i)
        Feed(ForQuest(NetConstants::GctrlQuestProgInvenDelete, Harbor));
    EXPECT_EQ(Entry(Harbor)->QuestItems, 0);

    // The quest's clock: how far it has run, and when that was heard.
    Pass(2);
    // Read before the feed with no frame between them, so the note is heard at this very time.
    const float heard = Time::Game();
    Feed(wire::Message(NetConstants::GctrlQuestProgTime, [](ByteWriter& w) { w.U32(Harbor).F32(42.5f); }));
    Feed(wire::Message(NetConstants::GctrlQuestProgTime, [](ByteWriter& w) { w.U32(Unknown + 1).F32(7); }));
    EXPECT_FLOAT_EQ(Entry(Harbor)->Elapsed, 42.5f);
    EXPECT_FLOAT_EQ(Entry(Harbor)->ElapsedAt, heard);
    // -1 means that no clock has been heard for the quest. A clock for a quest outside the list is
    // dropped and creates no entry.
    EXPECT_FLOAT_EQ(Entry(Unknown)->Elapsed, -1) << "another quest's clock";
    EXPECT_EQ(Entry(Unknown + 1), nullptr);

    // Moving to step 1 starts the progress afresh: the 2 kills and the party's objective belonged
    // to step 0.
    Feed(wire::Message(3665, [](ByteWriter& w) { w.U32(Harbor).U32(1); }));
    EXPECT_EQ(Entry(Harbor)->Step, 1);
    EXPECT_EQ(Entry(Harbor)->Kills, 0);
    EXPECT_TRUE(Entry(Harbor)->Objectives.empty());
    EXPECT_TRUE(Says("Quest updated: Light the Harbor"));

    Feed(ForQuest(NetConstants::GctrlQuestProgNonDie, Harbor));
    EXPECT_TRUE(Says("Light the Harbor failed -- you died."));
    Feed(ForQuest(3661, Harbor));
    EXPECT_EQ(Entry(Harbor), nullptr);
}

TEST_F(QuestsTest, TheProgressLineFollowsTheStepsText)
{
    // Steps count from 0 in the entry and from 1 in the text, so step 5, for which Harbor has no
    // text, reads "Step 6". A step with a goal shows kills against it, with -4 shown as 0; one
    // without a goal shows bare kills as (2) or items as (x3), and nothing when both are 0.
    struct Case {
        uint32_t Id;
        int32_t Step, Kills, Items;
        std::string_view Line;
    };
    for (const Case& c : {
             Case{Harbor, 0, 1, 0, "Drive off the moths [1/3]"},
             Case{Harbor, 0, -4, 0, "Drive off the moths [0/3]"},
             Case{Harbor, 1, 2, 0, "Tell Ilse the lamps are safe (2)"},
             Case{Harbor, 1, 0, 3, "Tell Ilse the lamps are safe (x3)"},
             Case{Harbor, 1, 0, 0, "Tell Ilse the lamps are safe"},
             Case{Harbor, 5, 0, 0, "Step 6"},
             Case{Unknown, 1, 0, 0, "Step 2"},
             Case{Unknown, 1, 4, 0, "Step 2 · 4 defeated"},
         }) {
        const QuestEntry quest{.Id = c.Id, .Step = c.Step, .Kills = c.Kills, .QuestItems = c.Items};
        EXPECT_EQ(Quests::FormatQuestTrackerDesc(quest), c.Line);
    }
}

TEST_F(QuestsTest, OnlyTheLeaderLocksQuestionBoxes)
{
    // Outside a party the player decides alone, so each press flips the setting.
    quests().OnQBoxPressed();
    EXPECT_FALSE(quests().QBoxEnabled());
    // The menu button takes over the setting during a frame, hence a frame before each look at it.
    Frames(1);
    EXPECT_TRUE(hud->Menus().QBoxLocked());
    EXPECT_TRUE(Says("Q boxes locked: you won't pick up or use them."));
    quests().OnQBoxPressed();
    EXPECT_TRUE(quests().QBoxEnabled());

    PlayerState& state = Context().State;
    // The player is 7001 and the party's master 8101, so the press is refused and the setting
    // stays as it was.
    Context().Actors.MyGaeaId = 7001;
    state.PartyId = 77;
    state.PartyMasterId = 8101;
    state.Party = {{.GaeaId = 8101}, {.GaeaId = 7001}};
    quests().OnQBoxPressed();
    EXPECT_TRUE(quests().QBoxEnabled());
    EXPECT_TRUE(Says("Only the party leader can change the Q box lock."));

    // The leader's choice arrives without a word; leaving the party lifts it.
    Feed(wire::Message(NetConstants::GctrlQBoxOptionMember, [](ByteWriter& w) { w.U8(0); }));
    EXPECT_FALSE(quests().QBoxEnabled());
    Frames(1);
    EXPECT_TRUE(hud->Menus().QBoxLocked());
    Context().Get<Party>().LeaveParty();
    EXPECT_TRUE(quests().QBoxEnabled());
    Frames(1);
    EXPECT_FALSE(hud->Menus().QBoxLocked());
}

TEST_F(QuestsTest, GivingUpAsksFirst)
{
    Feed(Current(Harbor));
    // This only puts the question. The request to give up must not go out before the player has
    // agreed, hence the count of 0.
    quests().GiveUpQuest(Harbor);
    EXPECT_TRUE(Says("Give up Light the Harbor? Its progress is lost."));
    EXPECT_EQ(field.Count(NetConstants::GctrlQuestProgGiveUp), 0);
}

TEST(QuestOptions, RepeatedTextsAreDroppedKeepingTheFirst)
{
    int chosen = 0;
    // " yes " repeats "Yes" once case and outer spaces are set aside. Each action writes its own
    // number, so running the kept one shows whose action survived along with the text.
    std::vector<Quests::Option> options = {
        {"Yes", [&] { chosen = 1; }}, {" yes ", [&] { chosen = 2; }}, {"Tell me more", [&] { chosen = 3; }}};
    const auto kept = Quests::Distinct(std::move(options));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].first, "Tell me more");
    kept[0].second();
    EXPECT_EQ(chosen, 1);
}

} // namespace
} // namespace qel
