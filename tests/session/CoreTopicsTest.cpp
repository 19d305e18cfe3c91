/*
 * Feeds server messages into a session rig and checks what comes out: decoded fields, player
 * state, HUD labels, log lines and the names of the tick's updaters. Join messages come from one
 * prepared burst, which the tests cut, rename or spoil to reach the edge cases. Messages act on
 * the session's state as they are fed, while the join routine, ping and labels move on only when
 * the rig runs a frame, so the order of feeding, setting the HUD and running frames is part of
 * each case.
 */
#include "base/ByteWriter.h"
#include "engine/widgets/TextLabel.h"
#include "fx/PremiumFeetAura.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/LiveSession.h"
#include "session/combat/CombatState.h"
#include "session/core/CharJoinMessage.h"
#include "session/core/CharacterJoin.h"
#include "session/core/HudBinding.h"
#include "session/core/MovementSync.h"
#include "session/core/PingKeepAlive.h"
#include "session/social/ChatLink.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/JoinBurst.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/LogCapture.h"
#include "tests/session/SessionRig.h"
#include "view/hud/GameHud.h"
#include "view/hud/PlayerFrame.h"
#include "view/hud/WeatherFx.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_session::SessionRig;
namespace wire = testbed::wire;

/// The join message read as the session reads it, searching for `name`; none when it is refused.
std::optional<CharJoinMsg> ReadJoin(ByteSpan message, std::string name)
{
    // The name is put into the message struct before decoding because the reader looks for it in
    // the bytes and finds other fields from there. Refusal is quiet, so a bad message shows only
    // as an empty result.
    const MessageTable table;
    return table.Decode(message, MessageTable::Refusal::Quiet, CharJoinMsg{.CharacterName = std::move(name)});
}

// Sets just the values the tests need to tell apart. Other numbers they expect, such as id 7001 or
// money 123456789, are the burst's own defaults.
testbed::JoinBurst Burst(size_t lead = 0)
{
    testbed::JoinBurst burst;
    burst.Name = "Ayla";
    burst.Lead = lead;
    // One slot is filled in each quick table, at different indexes, so a reader that mixes up the
    // two tables or shifts a slot is noticed. An action slot left alone reads back as 0xFFFFFFFF.
    burst.SkillQuick[0] = 0x00020001;
    burst.ActionQuick[5] = 0x00070003;
    burst.ClubId = 0x0A0B0C0D; // every byte distinct, so a read a byte off shows
    return burst;
}

TEST(CharJoinMsg, FindsTheFieldsFromTheNameInBothMoneyAlignments)
{
    // The front part's length decides whether the money lies 32 or 36 bytes behind the class flags.
    for (const size_t lead : {size_t{0}, size_t{2}, size_t{4}, size_t{6}}) {
        SCOPED_TRACE(lead);
        const testbed::JoinBurst burst = Burst(lead);
        const auto join = ReadJoin(burst.JoinMessage(), "Ayla");
        // Gauge and Quick are dereferenced below, so a missing block has to end the test here. It
        // ends the whole test, not just this lead.
        ASSERT_TRUE(join && join->Gauge && join->Quick);
        EXPECT_EQ(join->GaeaId, 7001u);
        EXPECT_EQ(join->Position, Vec3(100, 5, -40));
        EXPECT_EQ(join->ClassIndex(), 3);
        EXPECT_EQ(join->InvenLines, 1);
        EXPECT_EQ(join->Look->Face, 4);
        EXPECT_EQ(join->Stand->Level, 42);
        EXPECT_EQ(join->Stand->Money, 123456789);
        EXPECT_EQ(join->Stat->Stats[5], 15);
        EXPECT_EQ(join->Exp->Max, 5000);
        EXPECT_EQ(join->Exp->SkillPoints, 9);
        EXPECT_EQ(join->Gauge->HpMax, 3500);
        EXPECT_EQ(join->Gauge->SpMax, 100);
        EXPECT_EQ(join->Quick->Skills[0], 0x00020001u);
        EXPECT_EQ(join->Quick->Actions[0], 0xFFFFFFFFu);
        EXPECT_EQ(join->Quick->Actions[5], 0x00070003u);

        // The club id is checked through a session's state, not on the decoded message. A new rig
        // for each lead keeps an id stored by the previous round from hiding a failed read.
        SessionRig rig;
        rig.Context().Messages.Feed(burst.JoinMessage());
        EXPECT_EQ(rig.Context().State.ClubId, 0x0A0B0C0Du);
    }
}

TEST(CharJoinMsg, ClassFlagsAndMissingParts)
{
    struct Case {
        uint32_t Flags;
        std::optional<int32_t> Class;
    };
    // The lowest set bit gives the class: 8 is bit 3 and gives 3, while 9 has bits 0 and 3 and
    // gives 0. No bit at all, or bit 16 alone, gives no class.
    for (const Case c : {Case{1u << 3, 3}, Case{9, 0}, Case{0, std::nullopt}, Case{1u << 16, std::nullopt}}) {
        testbed::JoinBurst burst = Burst();
        burst.ClassFlags = c.Flags;
        EXPECT_EQ(ReadJoin(burst.JoinMessage(), "Ayla")->ClassIndex(), c.Class) << c.Flags;
    }

    const Bytes whole = Burst().JoinMessage();
    // Three kinds of incomplete result are kept apart: 52 bytes are refused outright, a message
    // without the wanted name decodes but leaves the name's position and the class flags empty,
    // and a later cut loses only the blocks behind it.
    EXPECT_FALSE(ReadJoin(ByteSpan(whole).first(52), "Ayla"));
    const auto unnamed = ReadJoin(whole, "Brannoch");
    EXPECT_FALSE(unnamed->NameAt || unnamed->ClassFlags);
    // Cut behind the gauges: everything but the quick slots at the end.
    const auto cut = ReadJoin(ByteSpan(whole).first(305), "Ayla");
    EXPECT_TRUE(cut->Gauge);
    EXPECT_FALSE(cut->Quick);

    testbed::JoinBurst nowhere = Burst();
    // One coordinate that is not a number refuses the whole message, even though its length and
    // name are right.
    nowhere.Position[1] = std::nanf("");
    EXPECT_FALSE(ReadJoin(nowhere.JoinMessage(), "Ayla"));
}

// Feeding the burst fills the state at once, before a frame has run. The loading texts and the
// ready signal come from the routine, which needs frames to advance.
TEST(CharacterJoin, FillsTheStateAndStartsTheRoutineAFrameLater)
{
    SessionRig rig;
    std::vector<std::string> loading;
    int ready = 0;
    // Both handlers are connected before the burst is fed, so that no early signal is missed.
    rig.session.Loading().Connect([&](std::string_view text, float) { loading.emplace_back(text); });
    rig.session.WorldReady().Connect([&] { ++ready; });
    for (const Bytes& message : Burst().Messages())
        rig.Context().Messages.Feed(message);
    const PlayerState& state = rig.Context().State;
    EXPECT_EQ(state.Name, "Ayla");
    EXPECT_EQ(state.ClassIndex, 3);
    EXPECT_EQ(state.Money, 123456789);
    EXPECT_TRUE(rig.Context().Get<CharacterJoin>().Joined());

    rig.Frame();
    // Comparing the whole list shows that the first frame reports exactly one step. Three more
    // frames then bring the world to ready.
    EXPECT_EQ(loading, std::vector<std::string>{"Loading world data"});
    rig.Frame();
    rig.Frame();
    rig.Frame();
    EXPECT_TRUE(rig.session.IsWorldReady());
    // Counting the calls catches a ready signal that is sent twice, which IsWorldReady alone would
    // not show.
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(loading.back(), "Entering the world");
}

TEST(CharacterJoin, AnEventOfferThatCameDuringTheJoinShowsWhenTheWorldIsReady)
{
    SessionRig rig;
    rig.Context().Messages.Feed(PacketIO::WithHeader(NetConstants::GctrlSuryonEventAsk));
    rig.Frame(3); // past the offer's delay, still without a HUD
    bool shownAtReady = false;
    // The labels are searched inside the ready handler, not after it. An offer that appeared only
    // a frame later would leave the flag false and fail the test.
    rig.session.WorldReady().Connect([&] {
        for (const TextLabel* label : rig.scene.FindAll<TextLabel>())
            shownAtReady |= label->Text().find("Teleport to the Suryon map?") != std::string::npos;
    });
    for (const Bytes& message : Burst().Messages())
        rig.Context().Messages.Feed(message);
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.session.IsWorldReady(); }, 10));
    EXPECT_TRUE(shownAtReady);
}

TEST(HudBinding, TheWelcomeLineShowsTheNameAsTextNotMarkup)
{
    // The player's name itself carries colour tags, which would style the welcome line if they
    // were inserted as they are.
    SessionRig rig({}, "A<color=#FF0000>yla</color>");
    rig.Context().Get<HudBinding>().BindHud();
    rig.Frame();
    bool escaped = false, styled = false;
    for (const TextLabel* label : rig.scene.FindAll<TextLabel>()) {
        escaped |= label->Text().find("Welcome, A\uE03Ccolor=#FF0000>yla\uE03C/color>.") != std::string::npos;
        styled |= label->Text().find("Welcome, A<color") != std::string::npos;
    }
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(styled);
}

// The premium state may come before the character stands in the world; binding the HUD marks the feet then.
TEST(HudBinding, BindingMarksAPremiumPlayersFeet)
{
    SessionRig rig;
    SessionContext& session = rig.Context();
    // The state arrives while no avatar is set. No frame runs between here and the search for
    // auras, so the tick cannot have made the aura and BindHud must have.
    session.Messages.Feed(wire::Message(NetConstants::GctrlPremiumState, [](ByteWriter& w) { w.U8(1).U8(2); }));
    SceneObject& me = SceneObject::Create("Player_Ayla");
    session.Actors.Avatar = me;
    session.Get<HudBinding>().BindHud();
    const auto auras = rig.scene.FindAll<PremiumFeetAura>();
    // Exactly one aura is expected, and the check also guards the auras[0] reads below.
    ASSERT_EQ(auras.size(), 1u);
    EXPECT_EQ(auras[0]->Follow(), &me);
    EXPECT_EQ(auras[0]->Object().Name(), "PremiumFeet_Advance");
}

TEST(CharacterJoin, AJoinCutBeforeTheGaugesShowsNoHalfReadCharacter)
{
    const Bytes whole = Burst().JoinMessage();
    // The longest cut that still holds the experience block but not the gauges.
    size_t cut = whole.size();
    // Drops one byte at a time until the gauges no longer decode, so the cut follows the message's
    // layout instead of a fixed offset. The loop reads through the result unchecked, which relies
    // on every length it tries still being accepted.
    while (ReadJoin(ByteSpan(whole).first(cut), "Ayla")->Gauge)
        --cut;
    // Proves the cut is the wanted one: the experience block was read, so the defaults expected
    // below mean that its values were held back, not that they were absent.
    ASSERT_TRUE(ReadJoin(ByteSpan(whole).first(cut), "Ayla")->Exp);
    SessionRig rig;
    rig.Context().Messages.Feed(ByteSpan(whole).first(cut));
    // This is a reference to the live state, so the checks after the second feed see the new
    // values without fetching it again.
    const PlayerState& state = rig.Context().State;
    const PlayerState defaults;
    EXPECT_EQ(state.Money, 123456789) << "the blocks read are kept";
    EXPECT_EQ(state.School, defaults.School);
    EXPECT_EQ(state.Level, defaults.Level);
    EXPECT_EQ(state.ExpNow, defaults.ExpNow);
    EXPECT_EQ(state.ExpMax, defaults.ExpMax);
    EXPECT_EQ(state.HpMax, defaults.HpMax);
    // The player frame shows the school and level that the join did read.
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.session.IsWorldReady(); }, 10));
    rig.Frame();
    const auto shown = [&](std::string_view text) {
        return std::ranges::any_of(rig.scene.FindAll<TextLabel>(), [&](const TextLabel* label) {
            return label->Text().find(text) != std::string::npos;
        });
    };
    ASSERT_TRUE(rig.Context().Hud);
    // The school and level reach the player frame although the state still holds its defaults. The
    // frame shows 42 here while state.Level changes to 42 only after the complete message.
    EXPECT_EQ(rig.Context().Hud->Player().SchoolIndex(), 1);
    EXPECT_TRUE(shown("Lv. <color=#EBC84A>42</color>"));

    // The same session takes the complete message after the cut one, so a partial join does not
    // block a later full one.
    rig.Context().Messages.Feed(whole);
    EXPECT_EQ(state.Level, 42);
    EXPECT_EQ(state.HpMax, 3500);
}

TEST(CharacterJoin, ARepeatedBagBurstReplacesTheCell)
{
    SessionRig rig;
    const testbed::JoinBurst burst;
    // The first two messages name the same cell, 2/1. The later count replaces the earlier one,
    // giving 4 and not 7, and the third message adds a second entry at 3/1.
    rig.Context().Messages.Feed(burst.ItemMessage({.X = 2, .Y = 1, .Id = 0x00010005, .Count = 3}));
    rig.Context().Messages.Feed(burst.ItemMessage({.X = 2, .Y = 1, .Id = 0x00010005, .Count = 4}));
    rig.Context().Messages.Feed(burst.ItemMessage({.X = 3, .Y = 1, .Id = 0x00020005, .Count = 1}));
    const ItemList& bag = rig.Context().State.Inventory;
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_EQ(bag[0]->Count, 4);
    // Cells beyond five columns and fifty rows take nothing, however many come.
    for (uint16_t cell = 0; cell < 20; ++cell) {
        // Column 5 is the first one past the last valid index, 4, and its rows 0 to 19 are valid,
        // so the column alone must cause the rejection.
        rig.Context().Messages.Feed(burst.ItemMessage({.X = 5, .Y = cell, .Id = 0x00010005, .Count = 1}));
        // Here the column is valid and rows 50 to 69 are not. The sum is an int, and a braced
        // initializer does not narrow it to uint16_t without the cast.
        rig.Context().Messages.Feed(
            burst.ItemMessage({.X = 0, .Y = static_cast<uint16_t>(50 + cell), .Id = 0x00010005, .Count = 1}));
    }
    EXPECT_EQ(bag.size(), 2u);
}

TEST(CharacterJoin, WornSlotsOutsideTheTableAreIgnored)
{
    SessionRig rig;
    // The valid slot comes first, so 21 and -1 arrive when the table already holds an item, which
    // must come through unchanged.
    for (const int32_t slot : {3, 21, -1}) {
        rig.Context().Messages.Feed(wire::Message(NetConstants::LobbyCharPutonEx, [&](ByteWriter& w) {
            // The item's 74 bytes are counted from offset 12, with the grade at byte 37 of them.
            // The last At writes no value and only brings the message to its full length.
            w.I32(slot).U32(0x00040002).U32(0).At(12 + 37).U8(7).At(12 + 74);
        }));
    }
    ASSERT_TRUE(rig.Context().Worn.Occupied(3));
    EXPECT_EQ(rig.Context().Worn.At(3)->Grade, 7);
    EXPECT_EQ(rig.Context().Worn.At(3)->Raw->size(), 74u);
}

TEST(LiveSession, AServerRepeatingAMessageGetsOneLineOfItAndACount)
{
    struct Case {
        const char* Line;
        int32_t Type;
        Bytes Message;
        // Most cases are counted as lines. The too short CHARINFO_FB is logged as a warning and
        // names its own wording.
        const char* Counted = "lines about message";
    };
    testbed::Crowd::Player corrin{.GaeaId = 8101, .Name = "Corrin", .ClassIndex = 1, .Level = 30, .Pos = {20, 0, 10}};
    // Lengths in the expected lines include an 8-byte header: a U16 and an I32 are 6 bytes and are
    // logged as 14, an I32 and a U8 are 5 and are logged as 13.
    const std::vector<Case> cases{
        {"[BUS] REQ_BUS_FB 1", NetConstants::GctrlReqBusFb,
         wire::Message(NetConstants::GctrlReqBusFb, [](ByteWriter& w) { w.I32(1); })},
        {"[TRADE] cancel_tar emCancel=2", NetConstants::GctrlTradeCancelTar,
         wire::Message(NetConstants::GctrlTradeCancelTar, [](ByteWriter& w) { w.I32(2); })},
        {"[LIVE] GATEOUT_FB 3", NetConstants::GctrlReqGateOutFb,
         wire::Message(NetConstants::GctrlReqGateOutFb, [](ByteWriter& w) { w.I32(3); })},
        {"[LIVE] RECALL_FB fb=2", NetConstants::GctrlReqRecallFb,
         wire::Message(NetConstants::GctrlReqRecallFb, [](ByteWriter& w) { w.I32(2).Zeros(16); })},
        {"[LIVE] PUTON_EX len=", NetConstants::LobbyCharPutonEx,
         wire::Message(NetConstants::LobbyCharPutonEx, [](ByteWriter& w) { w.I32(3).U32(0x00040002).U32(0); })},
        {"[LIVE] DROP_PC 'Corrin'", NetConstants::GctrlDropPc, testbed::Crowd::DropPc(corrin)},
        {"[LIVE] LAND_INFO pk=true", NetConstants::GctrlLandInfo,
         wire::Message(NetConstants::GctrlLandInfo, [](ByteWriter& w) { w.Zeros(8).U8(1); })},
        {"[LIVE] DRAW_LOTS_SPIN_FB len=14", NetConstants::GctrlDrawLotsSpinFb,
         wire::Message(NetConstants::GctrlDrawLotsSpinFb, [](ByteWriter& w) { w.U16(0).I32(2); })},
        {"[LIVE] CHARINFO_FB is 13 bytes", NetConstants::GctrlReqCharInfoFb,
         wire::Message(NetConstants::GctrlReqCharInfoFb, [](ByteWriter& w) { w.I32(3).U8(0); }),
         "warnings about message"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Line);
        // Declared outside the rig's scope, so the capture starts before the session exists and
        // outlasts it. Each case gets its own capture and rig, and thus counts from zero.
        testbed::LogCapture log;
        {
            SessionRig rig;
            for (int i = 0; i < 1000; ++i)
                rig.Context().Messages.Feed(each.Message);
            EXPECT_EQ(log.Count(each.Line), 1);
            EXPECT_EQ(log.Count(fmt::format("[LIVE] 1000 {} {} so far", each.Counted, each.Type)), 1);
            // The first line, and the count at 10, 100 and 1000.
            EXPECT_EQ(log.Count(fmt::format("{} {}", each.Counted, each.Type)), 3);
            // A player who is told something is told it each time: the count is the log's alone.
            EXPECT_EQ(log.Count("refusals"), 0);
        }
    }
}

TEST(MovementSync, TheEstimateWalksTowardsTheGoal)
{
    SessionRig rig;
    MovementSync& sync = rig.Context().Get<MovementSync>();
    // With no estimate set and no avatar position given, there is nothing to measure from and the
    // distance is 0.
    EXPECT_EQ(sync.ServerDistTo({5, 0, 0}, std::nullopt), 0);
    sync.ResetServerPos(Vec3{0, 0, 0});
    // The offset is 3 by 4 on the ground, which gives 5. Counting the height of 9 would give more
    // than 10.
    EXPECT_EQ(sync.ServerDistTo({3, 9, 4}, std::nullopt), 5);

    // No field link: the goto is not sent, and the estimate stays.
    sync.SendGotoTracked({0, 0, 0}, {100, 0, 0});
    rig.Frame(0.1f);
    EXPECT_EQ(sync.ServerPos(), Vec3(0, 0, 0));

    // Flat: the height does not count, and both coordinates are measured from the estimate.
    sync.ResetServerPos(Vec3{2, 0, -6});
    // From 2/-6 to 5/-2 is again 3 by 4, so 5. The next goal lies 3 by 4 the other way, while
    // measuring from the given avatar at 40/40 would give about 65.
    EXPECT_EQ(sync.ServerDistTo({5, 9, -2}, std::nullopt), 5);
    EXPECT_EQ(sync.ServerDistTo({-1, 0, -10}, Vec3{40, 0, 40}), 5) << "the estimate, not the avatar";
}

TEST(PingKeepAlive, TheHudsPingLineShowsTheSmoothedRoundTripAndGivesUpAfterSixSeconds)
{
    SessionLinks links;
    links.Field = std::make_unique<FieldClient>();
    SessionRig rig(std::move(links));
    rig.Frame();
    EXPECT_EQ(rig.Context().Get<PingKeepAlive>().PingMs(), -1) << "nothing is measured before the world is ready";
    // The join readies the world with the HUD.
    GameHud& hud = GameHud::Create();
    rig.Context().Hud = &hud;
    // Set by hand in place of running a join, since pinging waits for this flag.
    rig.Context().IsWorldReady = true;
    // The frame after the answer takes no time, so the round trip is exactly what the clock was
    // moved by beforehand.
    const auto answer = [&] {
        rig.Context().Messages.Feed(PacketIO::WithHeader(5242));
        rig.Frame(0);
    };
    const auto line = [&] { return rig.scene.Find("Fps")->Get<TextLabel>()->Text(); };
    rig.Frame(); // sends
    // Moves the clock without running the session's tick, so 0.1 s passes between sending and
    // answering and 100 ms is measured.
    rig.clock.NextFrame(0.1f);
    answer();
    EXPECT_EQ(hud.PingMs, 100);
    EXPECT_EQ(hud.NetTag, "TCP");
    rig.Frame(0.5f);
    EXPECT_THAT(line(), testing::StartsWith("100 ms TCP  "));
    rig.Frame(1.5f); // sends again, 2 s after the first
    // The second trip takes 200 ms, and the smoothed value becomes 150, midway between it and the
    // earlier 100.
    rig.clock.NextFrame(0.2f);
    answer();
    EXPECT_EQ(hud.PingMs, 150);
    answer(); // a stray answer changes nothing
    EXPECT_EQ(hud.PingMs, 150);

    rig.Frame(2); // a ping that is never answered
    // Exactly six seconds of waiting still keep the old value. The further 0.1 s crosses the limit
    // and sets -1, which the line shows as two dashes.
    rig.Frame(6);
    EXPECT_EQ(hud.PingMs, 150);
    rig.Frame(0.1f);
    EXPECT_EQ(hud.PingMs, -1);
    rig.Frame(0.5f);
    EXPECT_THAT(line(), testing::StartsWith("-- ms TCP  "));
}

TEST(HudAsk, AQuestionNobodyCanSeeIsDroppedOrAnsweredAsItSays)
{
    SessionRig rig;
    AskPort& ask = rig.Context().Ask();
    std::vector<std::string> answers;
    const auto confirm = [&](AskPort::IfUnseen unseen) {
        ask.ShowConfirm(
            "Leave?", "", [&](bool yes) { answers.push_back(yes ? "yes" : "no"); }, unseen);
    };
    const auto rules = [&](AskPort::IfUnseen unseen) {
        // The rows are built anew on each call because ShowRules takes them over. Their preset
        // values differ, so answering with the offered values gives "12" and swapped rows would
        // give "21".
        std::vector<PromptRule> rows = {{.Label = "A", .Options = {"x", "y"}, .Value = 1},
                                        {.Label = "B", .Options = {"x", "y", "z"}, .Value = 2}};
        ask.ShowRules(
            "Rules", "", std::move(rows), "OK",
            [&](const std::vector<int>& chosen) {
                answers.push_back(std::to_string(chosen.at(0)) + std::to_string(chosen.at(1)));
            },
            unseen);
    };
    // Six questions are asked without a HUD and only two are answered. The other four callbacks
    // must stay silent, as an extra answer would break the exact match.
    for (const auto unseen : {AskPort::IfUnseen::Drop, AskPort::IfUnseen::Decline, AskPort::IfUnseen::TakeOffered}) {
        confirm(unseen);
        rules(unseen);
    }
    EXPECT_THAT(answers, testing::ElementsAre("no", "12"));

    // With a HUD to show them, every question waits for the player.
    answers.clear();
    rig.Context().Hud = &GameHud::Create();
    confirm(AskPort::IfUnseen::Decline);
    rules(AskPort::IfUnseen::TakeOffered);
    rig.Frame();
    EXPECT_THAT(answers, testing::IsEmpty());
}

TEST(Presenters, WhatShowsOnlyAsItHappensIsLetGoWhileThereIsNoHud)
{
    SessionRig rig;
    SessionContext& session = rig.Context();
    // Sets off a lightning flash, a damage number and a chat line together. The line's text is a
    // parameter so that the two rounds can be told apart on screen.
    const auto happen = [&](const std::string& line) {
        session.Messages.Feed(wire::Message(NetConstants::GctrlWhimsical, [](ByteWriter& w) { w.U32(0x10); }));
        session.Get<CombatState>().ShowDamage({}, "1234", UiKit::Gold, 30, false);
        session.Messages.Feed(wire::Message(NetConstants::ChatFb, [&](ByteWriter& w) {
            w.I32(2).CStr("Corrin", 34).CStr(line, 106).Zeros(ChatLink::Size);
        }));
    };
    const auto shows = [&](std::string_view text) {
        return std::ranges::any_of(rig.scene.FindAll<TextLabel>(), [&](const TextLabel* label) {
            return label->Text().find(text) != std::string::npos;
        });
    };
    // A frame runs before the HUD is created, so the session has had its chance to handle these
    // without one. The frame after that would show anything that had been kept back.
    happen("heard by nobody");
    rig.Frame();
    GameHud& hud = GameHud::Create();
    session.Hud = &hud;
    rig.Frame();
    EXPECT_EQ(hud.Weather().LightningAlpha(), 0) << "a flash with no screen is gone";
    EXPECT_EQ(hud.Popups().Count(), 0u);
    EXPECT_FALSE(shows("heard by nobody"));

    // The same three events with a HUD in place do show, which proves that their absence above
    // came from the missing HUD and not from messages that do nothing.
    happen("heard by the HUD");
    rig.Frame();
    EXPECT_GT(hud.Weather().LightningAlpha(), 0);
    EXPECT_EQ(hud.Popups().Count(), 1u);
    EXPECT_TRUE(shows("heard by the HUD"));
}

// The match is exact in names, order and number, so adding, removing or moving an updater fails
// here until the list is changed too. For example, UpdateServerPos must come directly before
// UpdateCombat, and UpdateFollow and UpdateWalkPoint before SyncMovement.
TEST(LiveSession, TheTickRunsItsUpdatersInTheirFixedOrder)
{
    // Builders before the actors they fill, the server's estimate before the fight that reads it, the own
    // movement after every walker that moved the avatar, and the HUD last.
    EXPECT_THAT(LiveSession::TickOrder(),
                testing::ElementsAre("DuelTick", "RespawnIfDirty", "UpdatePremiumAura", "BuildPendingCrows",
                                     "BuildPendingPcs", "FlushPendingSuryonAsk", "UpdateStatus", "UpdateAutoHunt",
                                     "UpdateEvents", "UpdateWars", "UpdateParity", "UpdateServerPos", "UpdateCombat",
                                     "UpdateFollow", "UpdateGates", "UpdateSellQueue", "FlushPrivateStats",
                                     "UpdateWalkPoint", "UpdateLoot", "UpdateFx", "UpdatePetFollow", "SyncMovement",
                                     "UpdatePing", "UpdateBonusTime", "RegenCrowHp", "UpdateLootList", "UpdateReach",
                                     "UpdateHud", "UpdateMinimapFeed", "UpdatePlates"));
}

} // namespace
} // namespace qel
