/*
 * Feeds the session single server messages about the player's character and checks what each
 * leaves behind: a changed value in the player state, a line on the HUD, a banner, a toast or a
 * weather effect. Bodies are written by hand at the offsets of the wire layout, so the tests pin
 * that layout as well as the reaction. State is changed when a message is fed, while text needs a
 * frame before it can be seen, which is why most text checks follow a call to Frames. Malformed
 * input is covered too: short messages, and floats that are not finite or far out of range.
 */
#include "net/NetConstants.h"
#include "session/world/OtherPlayers.h"
#include "session/world/Weather.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/support/LogCapture.h"
#include "tests/session/CombatRig.h"
#include "view/hud/GameHud.h"
#include "view/hud/Notices.h"
#include "view/hud/WeatherFx.h"

#include <gmock/gmock.h>
#include <limits>

namespace qel {
namespace {

using testing_session::CombatRig;
namespace nc = NetConstants;

class CharacterExtrasTest : public CombatRig {
protected:
    CharacterExtras& Extras() { return Combat().Extras; }
    PlayerState& Player() { return Context().State; }
};

// Writes a name as a fixed field of 33 bytes at an offset counted from the start of the message,
// header included. It returns the writer so that fields can be chained: a name at 8 ends at 41,
// where a second one starts and ends at 74.
ByteWriter& Name(ByteWriter& w, size_t at, std::string_view name)
{
    return w.At(at).CStr(name, 33);
}

// Every message of the extras family, with its effect.
TEST_F(CharacterExtrasTest, EveryMessageHasItsEffect)
{
    // The rows below need this setup: the rename looks for this friend, the Bright broadcast looks
    // for player 9, and the gathering result must have a set flag to clear.
    Player().Friends.push_back({.Name = "Brannoch"});
    CrowActor& rival = AddCrow(ActorRegistry::PcKey(9), {10, 0, 0}, CrowKind::Pc, 9);
    Extras().Gathering = true;
    // One message and its check. Done is a function because it has to be evaluated after the
    // message was fed, not while the table is built.
    struct Row {
        int32_t Type;
        std::function<void(ByteWriter&)> Body;
        std::function<bool()> Done;
    };
    // Captures the text by value: the returned check outlives this call, and the parameter would
    // be gone by the time it runs.
    const auto said = [this](std::string text) { return [this, text] { return Shows(text); }; };
    // The rows share one session and run in order, so neighbours use different values to prove
    // that each message did the work: the weather flags go 5, 6, 7, 9, and the player's own Bright
    // goes from -5 to 3. In the map weather row the records are 32 bytes long and start at 8. The
    // first holds flags 1 for the pair 1, 0, the second flags 9 for the pair 2, 0, and the
    // expected 9 comes from the second. The combat points row with 1 at offset 14 reads as 0
    // although it carries 12.
    const std::vector<Row> rows = {
        {nc::GctrlFriendBlockFb, [](ByteWriter& w) { w.I32(1); }, said("Friend block updated.")},
        {nc::GctrlFriendBlockFb, [](ByteWriter& w) { w.I32(0); }, said("Could not change that block.")},
        {nc::GctrlUpdateLp, [](ByteWriter& w) { w.I32(88); }, [&] { return Player().LivingPoints == 88; }},
        {nc::GctrlUpdateBright, [](ByteWriter& w) { w.I32(-5); }, [&] { return Player().Bright == -5; }},
        {nc::GctrlUpdateBrightBrd, [](ByteWriter& w) { w.U32(9).I32(-40); }, [&] { return rival.Bright == -40; }},
        {nc::GctrlUpdateBrightBrd, [](ByteWriter& w) { w.U32(MyId).I32(3); }, [&] { return Player().Bright == 3; }},
        {nc::GctrlUpdateStats, [](ByteWriter& w) { w.I32(1).I32(2).I32(3).I32(4).I32(5).I32(6); },
         [&] { return Player().Stats == std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}; }},
        {nc::GctrlInvenHairColorChangeFb, [](ByteWriter& w) { w.I32(1).U16(31); }, said("Hair colour changed (31).")},
        {nc::GctrlInvenHairColorChangeFb, [](ByteWriter& w) { w.I32(0); }, said("Hair colour change failed.")},
        {nc::GctrlFriendRenameClt, [](ByteWriter& w) { Name(Name(w, 8, "Brannoch"), 41, "<b>Bran</b>").At(74); },
         [&] { return Player().Friends[0].Name == "<b>Bran</b>" && Shows("Brannoch is now <b>Bran</b>."); }},
        {nc::GctrlPeriod, [](ByteWriter& w) { w.At(16).U32(18); },
         [&] { return Extras().Period() == 3 && Shows("Time of day: Night."); }},
        {nc::GctrlWeather, [](ByteWriter& w) { w.U32(5); }, [&] { return Context().Get<Weather>().Flags() == 5; }},
        {nc::GctrlServerCtrlWeather, [](ByteWriter& w) { w.U32(6); },
         [&] { return Context().Get<Weather>().Flags() == 6; }},
        {nc::GctrlServerCtrlWeather2, [](ByteWriter& w) { w.U32(7); },
         [&] { return Context().Get<Weather>().Flags() == 7; }},
        {nc::GctrlMapWeather,
         [](ByteWriter& w) { w.U32(1).At(16).U16(1).U16(0).At(40).U32(9).At(48).U16(2).U16(0).At(1032).U32(2); },
         [&] { return Context().Get<Weather>().Flags() == 9; }},
        {nc::GctrlSkillReviveFailed, {}, said("Revive skill failed.")},
        {nc::ReqGatheringResult, [](ByteWriter& w) { w.I32(1); },
         [&] { return !Extras().Gathering && Shows("Gathering complete."); }},
        {nc::ReqGatheringResult, {}, said("Gathering finished.")},
        {nc::GctrlUpdateCp, [](ByteWriter& w) { w.U16(12); }, [&] { return Player().CombatPoints == 12; }},
        {nc::GctrlUpdateCp, [](ByteWriter& w) { w.U16(12).At(14).I32(1); }, [&] { return Player().CombatPoints == 0; }},
        {nc::GctrlUpdateContributionPoint, [](ByteWriter& w) { w.U32(12345).U8(1); },
         [&] { return Player().ContributionPoints == 12345 && Shows("Contribution: 12,345"); }},
        {nc::GctrlUpdateActivityPoint, [](ByteWriter& w) { w.U32(2500).U8(1); }, said("Activity points: 2,500")},
        {nc::GctrlItemCompoundStartFb, [](ByteWriter& w) { w.I32(0).At(20).F32(12.4f).At(28); },
         said("Crafting started (12s).")},
        {nc::GctrlItemCompoundStartFb, [](ByteWriter& w) { w.I32(0); }, said("Crafting started.")},
        {nc::GctrlItemCompoundStartFb, [](ByteWriter& w) { w.I32(3); }, said("Crafting could not start.")},
        {nc::GctrlItemCompoundProcessFb, [](ByteWriter& w) { w.I32(0); }, said("Crafting finished.")},
        {nc::GctrlItemCompoundProcessFb, [](ByteWriter& w) { w.I32(2); }, said("Crafting failed.")},
        {nc::GctrlCharacterBadgeChangeBrd, [](ByteWriter& w) { w.U32(0).U32(0); }, said("Badge changed.")},
        {nc::GctrlUpdatePkKill, [](ByteWriter& w) { Name(w.U32(4), 12, "<b>Vex").At(45); },
         said("PK kill vs <b>Vex (total 4).")},
        {nc::GctrlUpdatePkKill, [](ByteWriter& w) { w.U32(5); }, said("PK kills: 5")},
        {nc::GctrlUpdatePkDeath, [](ByteWriter& w) { Name(w.U32(2), 12, "Vex").At(45); },
         said("Killed by Vex (deaths 2).")},
        {nc::GctrlInvenItemColorChangeFb, [](ByteWriter& w) { w.I32(1); }, said("Item colour changed.")},
        {nc::GctrlInvenItemColorChangeFb, [](ByteWriter& w) { w.I32(0); }, said("Item colour change failed.")},
        {nc::GctrlUpdateWarChips, [](ByteWriter& w) { w.U32(3000).U8(1); }, said("War chips: 3,000")},
        {nc::GctrlUpdateGamePoints, [](ByteWriter& w) { w.U32(70).U8(1); }, said("Game points: 70")},
        {nc::GctrlUpdatePlayTime, [](ByteWriter& w) { w.U32(3600); }, [&] { return Player().PlayTimeSeconds == 3600; }},
        {nc::GctrlUpdatePlayTimeA2C, [](ByteWriter& w) { w.U32(7200); },
         [&] { return Player().PlayTimeSeconds == 7200; }},
        {nc::GctrlUpdatePlayPoint, [](ByteWriter& w) { w.U32(14); }, [&] { return Player().PlayPoints == 14; }},
        {nc::GctrlUpdatePkCombo, [](ByteWriter& w) { w.I32(25).U32(0).U32(3); }, [&] { return Player().PkCombo == 3; }},
        {nc::GctrlA2CAwardTitleUpdateData, {}, said("Title data updated.")},
        {nc::GctrlA2CAwardTitleUpdateDone, {}, said("Titles refreshed.")},
        {nc::GctrlEnchantNotifyClient, [](ByteWriter& w) { Name(w, 8, "<color=#FF0000>Mira").At(45); },
         said("<color=#FF0000>Mira enchanted an item!")},
        {nc::GctrlUpdateCombatRecord, {}, said("Combat record updated.")},
        {nc::GctrlPkStreak, [](ByteWriter& w) { Name(w, 8, "Vex").At(41).U32(0); }, said("Vex is on a 0 PK streak!")},
        {nc::GctrlReqVumPointsDepositFb, [](ByteWriter& w) { w.I32(0); }, said("VumPoints deposited.")},
        {nc::GctrlReqVumPointsDepositFb, [](ByteWriter& w) { w.I32(1); }, said("Daily VumPoints limit reached.")},
        {nc::GctrlReqVumPointsDepositFb, [](ByteWriter& w) { w.I32(9); }, said("VumPoints deposit failed.")},
        {nc::GctrlVumPointsDailyLimit, [](ByteWriter& w) { w.U32(3).U32(10); }, said("VumPoints today: 3 / 10.")},
    };
    for (const Row& row : rows) {
        // Names the message type in a failure, since all rows fail on the same line.
        SCOPED_TRACE(row.Type);
        Feed(row.Type, row.Body);
        driver.Frames(1);
        EXPECT_TRUE(row.Done());
    }
    // A new hair colour asks for the avatar to be built again, which the next tick does.
    Feed(nc::GctrlInvenHairColorChangeFb, [](ByteWriter& w) { w.I32(1).U16(32); });
    // Read straight after the feed, before a frame can run and take the request.
    EXPECT_TRUE(Context().EquipDirty);
    // The family's other members are taken without a word.
    for (const int32_t type :
         {nc::ReqGatheringBrd, nc::ReqGatheringResultBrd, nc::ReqGatheringCancelBrd, nc::GctrlInvenItemColorChangeBrd,
          nc::GctrlWhimsical, nc::GctrlMaxLevelNoticeClient, nc::ReqGatheringCancel, nc::GctrlPkStreakKill})
        EXPECT_TRUE(Context().Messages.HasOwner(type)) << type;
}

// A crafting time from the reply reads whole seconds from none to a day, whatever it holds.
TEST_F(CharacterExtrasTest, ACraftingTimeReadsNoneToADay)
{
    using Float = std::numeric_limits<float>;
    // NaN and negative values read as 0, and large ones stop at 86400, the seconds of one day (24
    // * 60 * 60). Between those the time is rounded to the nearest second: 7.6 gives 8, as 12.4
    // gave 12 in the table above. The limits have to be applied before the conversion to an
    // integer, because converting a float that does not fit is undefined.
    const struct {
        float Seconds;
        const char* Line;
    } rows[] = {
        {Float::quiet_NaN(), "Crafting started (0s)."},
        {Float::infinity(), "Crafting started (86400s)."},
        {-Float::infinity(), "Crafting started (0s)."},
        {1e30f, "Crafting started (86400s)."},
        {-1e30f, "Crafting started (0s)."},
        {Float::max(), "Crafting started (86400s)."},
        {-3, "Crafting started (0s)."},
        {7.6f, "Crafting started (8s)."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Seconds);
        // The time lies at offset 20, and At(28) fills the message up to its full length. A reply
        // that ends after the result gives the plain line without a time.
        Feed(nc::GctrlItemCompoundStartFb, [&](ByteWriter& w) { w.I32(0).At(20).F32(row.Seconds).At(28); });
        driver.Frames(1);
        EXPECT_TRUE(Shows(row.Line));
    }
    Shot("extras-crafting-longest");
    // These look for traces of an unbounded value anywhere on the screen, beyond the expected
    // lines: a printed infinity, a printed NaN or a negative time.
    EXPECT_FALSE(Shows("Infinity"));
    EXPECT_FALSE(Shows("NaN"));
    EXPECT_FALSE(Shows("(-"));
}

TEST_F(CharacterExtrasTest, AnnouncementsReachTheBannerTheToastAndTheSky)
{
    // Banner and Toast are the expected state of each after the message, so a row also proves that
    // the other one stayed away.
    struct Row {
        const char* Name;
        int32_t Type;
        std::function<void(ByteWriter&)> Body;
        bool Banner;
        bool Toast;
    };
    // The first number of a combo message decides whether it has a title. With 1 a combo of two
    // raises both banner and toast; with 25, which has none, a combo of one is silent and a combo
    // of three raises the banner alone.
    const std::vector<Row> rows = {
        {"combo with a title", nc::GctrlUpdatePkCombo, [](ByteWriter& w) { w.I32(1).U32(0).U32(2); }, true, true},
        {"combo without a title, once", nc::GctrlUpdatePkCombo, [](ByteWriter& w) { w.I32(25).U32(0).U32(1); }, false,
         false},
        {"combo without a title, thrice", nc::GctrlUpdatePkCombo, [](ByteWriter& w) { w.I32(25).U32(0).U32(3); }, true,
         false},
        {"streak", nc::GctrlPkStreak, [](ByteWriter& w) { Name(w, 8, "Vex").At(41).U32(3); }, true, true},
        {"streak ended", nc::GctrlPkStreakKill,
         [](ByteWriter& w) { Name(Name(w, 8, "Vex"), 41, "Mira").At(74).U32(5); }, true, true},
        {"max level", nc::GctrlMaxLevelNoticeClient, [](ByteWriter& w) { Name(w, 8, "Mira").At(41); }, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // 360 frames of 1/60 s make six seconds, enough for the previous row's banner and toast to
        // leave. Without the wait, the two assertions below would fail and a leftover could pass
        // for this row's result.
        driver.Frames(60 * 6, 1.f / 60);
        ASSERT_FALSE(hud.Notice().NoticeShown());
        ASSERT_FALSE(hud.Notice().ToastShown());
        Feed(row.Type, row.Body);
        driver.Frames(1);
        EXPECT_EQ(hud.Notice().NoticeShown(), row.Banner);
        EXPECT_EQ(hud.Notice().ToastShown(), row.Toast);
    }
    EXPECT_TRUE(Shows("Mira reached max level!"));

    // The same message with a different bit: 0x01 leaves the sky dark and 0x10 starts the
    // lightning.
    Feed(nc::GctrlWhimsical, [](ByteWriter& w) { w.U32(0x01); });
    driver.Frames(1);
    EXPECT_EQ(hud.Weather().LightningAlpha(), 0);
    Feed(nc::GctrlWhimsical, [](ByteWriter& w) { w.U32(0x10); });
    driver.Frames(1);
    EXPECT_GT(hud.Weather().LightningAlpha(), 0);
}

TEST_F(CharacterExtrasTest, ShortMessagesChangeNothing)
{
    // Values other than zero, so that a handler which cleared or overwrote them on a short message
    // would be noticed.
    Player().LivingPoints = 7;
    Player().Bright = 2;
    for (const int32_t type : {nc::GctrlUpdateLp, nc::GctrlUpdateBright, nc::GctrlUpdateStats, nc::GctrlUpdateCp,
                               nc::GctrlFriendRenameClt, nc::GctrlPkStreakKill, nc::GctrlMapWeather})
        Feed(type, [](ByteWriter& w) { w.U16(1); });
    EXPECT_EQ(Player().LivingPoints, 7);
    EXPECT_EQ(Player().Bright, 2);
    // Nothing was set here before, so six zeros mean that no part of the short message was copied.
    EXPECT_EQ(Player().Stats, (std::array<int32_t, 6>{}));
    EXPECT_EQ(Context().Get<Weather>().Flags(), 0u);
}

TEST_F(CharacterExtrasTest, WhatOthersShowOfTheChangeIsToldToo)
{
    // A player not built yet keeps his Bright in his record, for the plate he is built with.
    testbed::Crowd::Player corrin{.GaeaId = 8101, .Name = "Corrin", .ClassIndex = 1, .Level = 30};
    Context().Messages.Feed(testbed::Crowd::DropPc(corrin));
    // The two assertions fix the state under test: the player is known by his record but has no
    // actor yet, so the record is the only place the new Bright can go.
    ASSERT_TRUE(Context().Get<OtherPlayers>().Record(8101));
    ASSERT_FALSE(Context().Actors.Pc(8101));
    Feed(nc::GctrlUpdateBrightBrd, [](ByteWriter& w) { w.U32(8101).I32(-40); });
    EXPECT_EQ(Context().Get<OtherPlayers>().Record(8101)->Bright, -40);

    // A friend's new name reaches the social views.
    int social = 0;
    // The count is read without running a frame, so the signal has to be raised while the message
    // is being handled, and only once.
    Context().SocialChanged.Connect([&] { ++social; });
    Feed(nc::GctrlFriendRenameClt, [](ByteWriter& w) { Name(Name(w, 8, "Bran"), 41, "Brannoch").At(74); });
    EXPECT_EQ(social, 1);
}

TEST_F(CharacterExtrasTest, AShortMessageIsOneLineNamingItsStruct)
{
    // Has to exist before the first feed, since it can hold only what is logged during its
    // lifetime.
    testbed::LogCapture log;
    // The sizes include the 8-byte header: 8 + 2 = 10 bytes arrive, while the struct needs 8 + 4 =
    // 12.
    Feed(nc::GctrlUpdateLp, [](ByteWriter& w) { w.U16(1); });
    EXPECT_TRUE(log.Has("[LIVE] message 3167 (10 bytes): UpdateLpMsg: shorter than its 12 bytes"));
    // 8 + 40 = 48 bytes arrive. The struct needs 78: the header, two names of 33 bytes and a
    // four-byte number.
    Feed(nc::GctrlPkStreakKill, [](ByteWriter& w) { w.Zeros(40); });
    EXPECT_TRUE(log.Has("[LIVE] message 5631 (48 bytes): PkStreakKillMsg: shorter than its 78 bytes"));
}

TEST_F(CharacterExtrasTest, ThePeriodIsAnnouncedOnlyWhenItChanges)
{
    // Hours 12 and 13 fall in the same period, so the second is not announced. Hour 5 then changes
    // it to period 0. This fits periods of six hours: 12 / 6 and 13 / 6 give 2, 5 / 6 gives 0, and
    // hour 18 gave 3 in the table above.
    for (const uint32_t hour : {12u, 13u, 5u}) {
        Feed(nc::GctrlPeriod, [&](ByteWriter& w) { w.At(16).U32(hour); });
        driver.Frames(1);
    }
    EXPECT_EQ(Extras().Period(), 0);
    int sunsets = 0;
    // Counts the labels holding the line instead of asking whether it shows, because a repeated
    // announcement would show just as well.
    for (TextLabel* label : Scene::Current().FindAll<TextLabel>())
        sunsets += label->Text().find("Time of day: Sunset.") != std::string::npos;
    EXPECT_EQ(sunsets, 1);
}

} // namespace
} // namespace qel
