/*
 * Feeds hand-written server messages to the duel code and checks what comes out: lines told to the
 * player, the shared duel state, the item limits, plate colours and the ring of markers. A start
 * message sets the state at once, frames then run the countdown and bring plates and markers into
 * line, and an end message clears it again. The fixture's helpers write the parts of the messages
 * that several tests share.
 */
#include "session/social/Duel.h"

#include "base/ByteReader.h"
#include "combat/PvpRules.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ImageWidget.h"
#include "fx/EffectPlayer.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/combat/CombatState.h"
#include "session/items/ItemUse.h"
#include "tests/session/EventsRig.h"
#include "view/hud/GameHud.h"
#include "view/kit/UiKit.h"
#include "world/Ground.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <unordered_set>

#include <gtest/gtest.h>

namespace qel {
namespace {

namespace nc = NetConstants;

class DuelTest : public testing_session::EventsRig {
protected:
    Duel& Duels() { return Context().Get<Duel>(); }
    const PvpState& Pvp() { return Context().Get<CombatState>().Pvp; }
    // Sixteen bytes that close a challenge or start message. The second byte is the range limit,
    // left off here; then come the potion limit and the two HP factors, told as "1.5x vs 2.0x".
    static void Rules(ByteWriter& w, uint16_t limit) { w.U8(0).U8(0).U16(limit).F32(1.5f).F32(2).Zeros(4); }
    // The name field is 34 bytes wide, so a longer name would wrap the unsigned padding count. The
    // message holds 100 id slots whatever count it claims; slot 3 holds all ones, which stands for
    // nobody.
    Bytes ClubStart(int32_t count, std::string_view name)
    {
        return Msg(nc::GctrlConfrontClbStart2Clt, [&](ByteWriter& w) {
            w.Raw(name).Zeros(34 - name.size()).Zeros(408).I32(count);
            for (uint32_t i = 0; i < 100; ++i)
                w.U32(i == 3 ? 0xFFFFFFFF : 500 + i);
            w.Zeros(12);
            Rules(w, 6);
        });
    }
};

// A refused challenge's wait reads whole seconds from none to a day, whatever the reply holds.
TEST_F(DuelTest, ARefusalsWaitReadsNoneToADay)
{
    using Float = std::numeric_limits<float>;
    // NaN fails every ordered comparison and an out-of-range float has no defined conversion to an
    // integer, so both must be dealt with before the cast. 90.9 drops its fraction and gives 90;
    // anything above a day stops at 86400.
    const struct {
        float Seconds;
        const char* Wait;
    } rows[] = {
        {Float::quiet_NaN(), "0s"},
        {Float::infinity(), "86400s"},
        {-Float::infinity(), "0s"},
        {1e30f, "86400s"},
        {-1e30f, "0s"},
        {Float::max(), "86400s"},
        {-5, "0s"},
        {90.9f, "90s"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Seconds);
        // Result 6 and result 5 carry their wait in the same place, so each row goes through both
        // lines.
        Feed(Msg(nc::GctrlConfrontFb, [&](ByteWriter& w) { w.At(16).I32(6).F32(row.Seconds); }));
        EXPECT_TRUE(Shows(fmt::format("Duel: you dueled recently -- wait {}.", row.Wait)));
        Feed(Msg(nc::GctrlConfrontFb, [&](ByteWriter& w) { w.At(16).I32(5).F32(row.Seconds); }));
        EXPECT_TRUE(Shows(fmt::format("Duel: too many duels in a row -- wait {}.", row.Wait)));
    }
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "duel-longest-wait.png");
    EXPECT_FALSE(Shows("wait -")) << "no wait reads as negative";
}

TEST_F(DuelTest, ChallengeRepliesAndQuestions)
{
    struct Case {
        int32_t Result;
        float Seconds;
        std::string_view Line;
    };
    // The fraction is cut, not rounded: 12.7 gives 12s. Results without a line of their own, such
    // as 20 and -4, fall back to the plain failure.
    for (const Case& c : {Case{6, 12.7f, "Duel: you dueled recently -- wait 12s."},
                          Case{5, 3, "Duel: too many duels in a row -- wait 3s."}, Case{2, 0, "Duel: they declined."},
                          Case{20, 0, "Duel: failed."}, Case{-4, 0, "Duel: failed."}})
        EXPECT_EQ(Duel::DuelFbText(c.Result, c.Seconds), c.Line);
    // A limit of 65535 is told as unlimited, and a challenger whose name can't be found as
    // "Someone".
    Feed(Msg(nc::GctrlConfrontTar, [&](ByteWriter& w) {
        w.I32(2).U32(8101);
        Rules(w, 65535);
    }));
    EXPECT_TRUE(Shows("Someone challenges you to a party duel."));
    EXPECT_TRUE(Shows("Rules - Potions: Unlimited  |  HP: 1.5x vs 2.0x"));
}

TEST_F(DuelTest, ChallengeIsToldOnlyWhenItLeft)
{
    // Calling this is not proof that a request went out, so the call alone must not bring up the
    // line that says so.
    Duels().SendConfrontReq(8101, "Corrin", true, 4, 1.5f, 3);
    EXPECT_FALSE(Shows("Duel challenge sent to"));
}

TEST_F(DuelTest, CountdownThenFightThenEnd)
{
    // The opponent's id comes after four bytes, then the centre as three floats and the rules.
    Feed(Msg(nc::GctrlConfrontStart2Clt, [&](ByteWriter& w) {
        w.Zeros(4).U32(8101).F32(0).F32(0).F32(0);
        Rules(w, 2);
    }));
    EXPECT_TRUE(State().Dueling);
    EXPECT_EQ(Context().Get<ItemUse>().DuelRecoverMax, 2u);
    EXPECT_TRUE(Shows("Duel with your opponent -- the fight starts in 5 seconds."));
    Frames(1);
    EXPECT_EQ(hud.OwnPlate.HpFill->GetColor(), UiKit::Hp) << "the own plate shows the duel's bars";
    const CombatActor foe{.Kind = WireCrow::Pc, .Id = 8101};
    // The same rules object is asked before the fight, during it and after it, so its answers have
    // to follow the live state.
    const PvpRules::Scene scene{.State = Pvp(), .Player = State()};
    const PvpRules rules(scene);
    // From the start message on the other player is the opponent, but becomes a foe that can be
    // fought only when the countdown is over.
    EXPECT_FALSE(rules.IsDuelFoe(&foe));
    EXPECT_TRUE(rules.IsDuelOpponent(&foe));
    // One floating number a second, 5 to 1, then "FIGHT!".
    int marks = 0;
    size_t before = 0;
    // Growth of the popup count is added up and a fall is ignored, as old numbers vanish
    // meanwhile. Starting from 0 also counts a number the earlier frame put up. The cap of 400
    // frames ends the loop if the fight never starts.
    for (int frame = 0; frame < 400 && !Pvp().DuelFight; ++frame) {
        Frames(1);
        const size_t now = hud.Popups().Count();
        marks += now > before ? static_cast<int>(now - before) : 0;
        before = now;
    }
    EXPECT_TRUE(Pvp().DuelFight);
    // Five numbers and "FIGHT!" make six.
    EXPECT_EQ(marks, 6);
    EXPECT_TRUE(rules.IsDuelFoe(&foe));
    EXPECT_TRUE(Shows("Fight!"));
    Feed(Msg(nc::GctrlConfrontRecove, [](ByteWriter& w) { w.U16(2); }));
    EXPECT_EQ(Context().Get<ItemUse>().DuelRecoverUsed, 2u);

    Feed(Msg(nc::GctrlConfrontEnd2Clt, [](ByteWriter& w) { w.I32(14); }));
    EXPECT_TRUE(Shows("You won the duel against your opponent!"));
    EXPECT_FALSE(State().Dueling);
    Frames(1);
    EXPECT_EQ(hud.OwnPlate.HpFill->GetColor(), GameHud::HeadHp);
    EXPECT_FALSE(rules.IsDuelOpponent(&foe));
    // Result 16 would tell of a time-out, but with the duel already over it must stay silent.
    Feed(Msg(nc::GctrlConfrontEnd2Clt, [](ByteWriter& w) { w.I32(16); }));
    EXPECT_FALSE(Shows("ran out of time")); // not dueling any more
}

TEST_F(DuelTest, ABoundedDuelRingsItsCentreUntilItEnds)
{
    // The rules' boundary effect, as the data would hold it.
    const Path effects = data.Path() / "Data" / "effect";
    // A copy of an effect the test data already has, under the name the boundary asks for.
    Files::Write(effects / "confront.egp", Files::Read(effects / "practice_buff.egp"));
    const auto markers = [&] { return driver.GetEngine().GetScene().FindAll<EffectPlayer>(); };
    const auto start = [&](uint8_t bounded) {
        return Msg(nc::GctrlConfrontStart2Clt, [&](ByteWriter& w) {
            w.Zeros(4).U32(8101).F32(10).F32(0).F32(20);
            w.U8(0).U8(bounded).U16(2).F32(1).F32(1).Zeros(4);
        });
    };
    Feed(start(0));
    Frames(1);
    EXPECT_TRUE(markers().empty()) << "no range limit, no ring";

    Feed(start(1));
    Frames(1);
    const std::vector<EffectPlayer*> ring = markers();
    ASSERT_EQ(ring.size(), 24u);
    // 24 markers on the ground at the one-to-one distance from the centre the message gave.
    const float r = GameData::Rules().ConfrontDistance(Duel::OneToOne);
    // Distance is measured on the ground plane alone: a marker at x = 10 + r, z = 20 gives
    // hypot(r, 0) = r. Height is checked apart, because each marker follows the ground under it.
    for (const EffectPlayer* marker : ring) {
        const Vec3 at = marker->RootPosition();
        EXPECT_NEAR(std::hypot(at.x - 10, at.z - 20), r, 0.01f);
        EXPECT_NEAR(at.y, Ground::Snap(at).y, 0.01f);
    }
    // Still there long after any effect would have ended, gone with the duel.
    Frames(200, 0.1f);
    // 200 frames of 0.1 s are 20 s of game time.
    EXPECT_EQ(markers().size(), 24u);
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "duel-ring.png");
    Feed(Msg(nc::GctrlConfrontEnd2Clt, [](ByteWriter& w) { w.I32(14); }));
    Frames(1);
    EXPECT_TRUE(markers().empty());
}

TEST_F(DuelTest, PartyStartTakesItsEightFoesByName)
{
    // Eight opponent ids after the name; the empty slots (0 and all ones) are nobody.
    const std::vector<uint32_t> ids{701, 702, 0, 704, 705, 0xFFFFFFFF, 707, 708};
    // The name fills 34 bytes, six letters and 28 zeros, and 36 more bytes stand before the ids.
    Feed(Msg(nc::GctrlConfrontPtyStart2Clt, [&](ByteWriter& w) {
        w.Raw("Corrin").Zeros(34 - 6).Zeros(36);
        for (const uint32_t id : ids)
            w.U32(id);
        w.F32(0).F32(0).F32(0);
        Rules(w, 3);
    }));
    EXPECT_EQ(Pvp().DuelType, Duel::Party);
    EXPECT_EQ(Pvp().DuelFoes, (std::unordered_set<uint32_t>{701, 702, 704, 705, 707, 708}));
    EXPECT_EQ(Context().Get<ItemUse>().DuelRecoverMax, 3u);
    EXPECT_TRUE(Shows("Party duel with Corrin -- the fight starts in 5 seconds."));
}

TEST_F(DuelTest, ClubStartCapsItsFoesAndCleansTheName)
{
    // The byte 0xFF never occurs in valid UTF-8 and must come out as U+FFFD, the bytes EF BF BD.
    // The literal is split because the hex escape would otherwise take in the "a" that follows.
    std::string name = "R\xff"
                       "avens";
    // The terminator is added as a character, since a literal would end at it. What follows in the
    // field must not reach the name.
    name += '\0';
    name += "junk";
    // The claimed 250 foes exceed the 100 slots; less the one empty slot, 99 remain.
    Feed(ClubStart(250, name));
    EXPECT_EQ(Pvp().DuelType, Duel::Club);
    EXPECT_EQ(Pvp().DuelFoes.size(), 99u);
    EXPECT_EQ(Duels().OpponentName(), "R\xEF\xBF\xBD"
                                      "avens");
    EXPECT_EQ(Context().Get<ItemUse>().DuelRecoverMax, 6u);
    Feed(Msg(nc::GctrlConfrontClbEnd2Clt, [](ByteWriter& w) { w.I32(16); }));
    EXPECT_TRUE(Shows("The duel with R\xEF\xBF\xBD"
                      "avens ran out of time."));
    // The end line still needs the name, so it is reset only after that line is told.
    EXPECT_EQ(Duels().OpponentName(), "your opponent");
}

} // namespace
} // namespace qel
