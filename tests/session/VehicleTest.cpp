/*
 * Checks riding end to end: vehicle, mount, booster and colour messages go in as bytes, and the
 * tests read the player state, the avatar's move speed and the HUD text that come out. Riding
 * speed is tested alone first, as plain arithmetic; the fixture then adds a HUD and an avatar with
 * locomotion, so that a mount reply has something to speed up. Times taken from messages are
 * checked against their limits with NaN, infinities and huge values. Question-item effects are
 * covered here too, since getting on or off the vehicle ends them.
 */
#include "session/social/Vehicle.h"

#include "base/ByteWriter.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "gamedata/ItemInfo.h"
#include "net/NetConstants.h"
#include "session/core/MovementSync.h"
#include "session/social/QItemEffect.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/WorldRig.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "world/CharacterLocomotion.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace qel {
namespace {

namespace wire = testbed::wire;

TEST(VehicleSpeed, PlainVehiclesRideAtOneAndAHalfUnlessABoosterGivesThemARate)
{
    const float run = 40;
    ItemInfo plain;
    ItemInfo rated;
    rated.VarType = 5;
    rated.VarValue = 0.2f;
    ItemInfo flat;
    flat.VolType = 5;
    flat.VolValue = 10;
    // Worked at a run speed of 40: a plain item or none gives 40 × 1.5 = 60, and boosting replaces
    // the 1.5, 40 × 1.45 = 58. The 0.2 rate gives 40 × 1.2 = 48, and there the booster adds to it:
    // 40 × (1 + 0.2 + 0.45) = 66. The flat 10 is added to the run speed: 50.
    struct Case {
        const ItemInfo* Info;
        bool Boosting;
        float Speed;
    };
    // A plain vehicle's booster is its only rate: 1.45 times the run speed.
    for (const Case& c :
         {Case{&plain, false, 60}, Case{&plain, true, 58}, Case{nullptr, false, 60}, Case{nullptr, true, 58},
          Case{&rated, false, 48}, Case{&rated, true, 66}, Case{&flat, false, 50}}) {
        EXPECT_FLOAT_EQ(Vehicle::RideSpeed(c.Info, c.Boosting, run), c.Speed) << c.Boosting;
    }
}

class VehicleTest : public testing_session::WorldRig {
protected:
    VehicleTest() : hud(GameHud::Create())
    {
        Context().Hud = &hud;
        // Broadcasts name their player by id; those below carry 7001 and so concern this player.
        Context().Actors.MyGaeaId = 7001;
        locomotion = &SceneObject::Create("Avatar").Add<CharacterLocomotion>();
        Context().Actors.Avatar = &locomotion->Object();
    }

    // Result 1 is success, and `on` tells mounting from dismounting. Other results have a text of
    // their own, like 6, or a general one that shows the number, like 9.
    Bytes MountReply(int32_t result, bool on)
    {
        return wire::Message(NetConstants::GctrlActiveVehicleFb, [&](ByteWriter& w) { w.I32(result).U8(on ? 1 : 0); });
    }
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
    CharacterLocomotion* locomotion = nullptr;
};

TEST_F(VehicleTest, MountingRebuildsTheLookAndRidesFasterAndARepeatChangesNothing)
{
    Context().Get<Vehicle>().ToggleVehicle();
    EXPECT_TRUE(Shows("Wear a vehicle first."));
    // Slot 13 holds the vehicle; with it filled, the toggle gets past the refusal and waits for
    // the data reply.
    Context().Worn.Set(13, 0x00010004, 0, 0, std::nullopt);
    Context().Get<Vehicle>().ToggleVehicle();
    EXPECT_TRUE(Shows("Preparing vehicle…"));

    // A data reply of exactly 28 bytes: type and fuel, no booster flag, no colours.
    Feed(wire::Message(NetConstants::GctrlGetVehicleFb, [](ByteWriter& w) { w.I32(3).Zeros(12).I32(80).I32(0); }));
    EXPECT_TRUE(Context().State.VehicleDataReady);
    EXPECT_EQ(Context().State.VehicleType, 3);
    EXPECT_EQ(Context().State.VehicleFuel, 80);
    EXPECT_FALSE(Context().State.VehicleBooster);

    Context().EquipDirty = false;
    Feed(MountReply(1, true));
    EXPECT_TRUE(Context().State.VehicleActive);
    EXPECT_TRUE(Context().EquipDirty);
    EXPECT_FLOAT_EQ(locomotion->MoveSpeed, Vehicle::PlainFactor * MovementSync::RunSpeed());
    EXPECT_TRUE(Shows("Mounted."));
    // A second identical reply has to be recognised from the state: a rebuilt look or another chat
    // line would mean that it was handled as a new mount.
    const size_t lines = hud.Chat().HistorySize();
    Context().EquipDirty = false;
    Feed(MountReply(1, true));
    EXPECT_FALSE(Context().EquipDirty);
    EXPECT_EQ(hud.Chat().HistorySize(), lines);

    Feed(wire::Message(NetConstants::GctrlVehicleBoosterStateStart, [](ByteWriter& w) { w.U8(1); }));
    EXPECT_TRUE(Context().State.VehicleBoosting);
    // The booster is the plain vehicle's only rate.
    EXPECT_FLOAT_EQ(locomotion->MoveSpeed, (1 + Vehicle::BoostRate) * MovementSync::RunSpeed());

    // Getting off ends boosting as well, without a booster message of its own, and the speed falls
    // back to the bare run speed.
    Feed(MountReply(1, false));
    EXPECT_FALSE(Context().State.VehicleActive);
    EXPECT_FALSE(Context().State.VehicleBoosting);
    EXPECT_FLOAT_EQ(locomotion->MoveSpeed, MovementSync::RunSpeed());
    EXPECT_TRUE(Shows("Dismounted."));
    Feed(MountReply(6, false));
    EXPECT_TRUE(Shows("A skill knocked you off."));
    Feed(MountReply(9, false));
    EXPECT_TRUE(Shows("Vehicle failed (9)."));
}

TEST_F(VehicleTest, DataColoursAndBoosterTimesAreReadWhereTheMessageHoldsThem)
{
    PlayerState& state = Context().State;
    // The data reply's booster flag sits 29 bytes before its end, and only a 57-byte reply reaches it.
    const auto data = [](size_t size) {
        // The fixed parts take 32 bytes, an 8-byte header included, so `size` must not be below 32
        // or the subtraction wraps. The rest is ones: 25 of them at 57 bytes, 24 at 56. A colour
        // read from them is 0x0101.
        return wire::Message(NetConstants::GctrlGetVehicleFb,
                             [&](ByteWriter& w) { w.I32(3).Zeros(12).I32(80).Raw(Bytes(size - 32, 1)).I32(0); });
    };
    Feed(data(57));
    EXPECT_TRUE(state.VehicleDataReady);
    EXPECT_TRUE(state.VehicleBooster);
    // One byte shorter, the reply has no flag and the vehicle keeps the one it had.
    Feed(data(56));
    EXPECT_TRUE(state.VehicleBooster);
    EXPECT_EQ(state.VehicleColors[0], 0x0101);

    // Colour answers: every colour the message holds, from 12; a refusal keeps them all.
    Feed(wire::Message(NetConstants::VehicleReqChangeColorFb, [](ByteWriter& w) {
        w.I32(1);
        for (uint16_t i = 0; i < 12; ++i)
            w.U16(100 + i);
    }));
    EXPECT_TRUE(Shows("Vehicle colour changed."));
    EXPECT_EQ(state.VehicleColors[11], 111);
    // Two colours replace the first two entries, and the third keeps 102 from the answer before.
    // Here 0 is the accepted result and 5 a refused one, while the full colour answer above was
    // accepted with 1.
    Feed(wire::Message(NetConstants::VehicleReqChangeCarColorFb, [](ByteWriter& w) { w.I32(0).U16(7).U16(8); }));
    EXPECT_EQ(state.VehicleColors[0], 7);
    EXPECT_EQ(state.VehicleColors[1], 8);
    EXPECT_EQ(state.VehicleColors[2], 102);
    Feed(wire::Message(NetConstants::VehicleReqChangeCarColorFb, [](ByteWriter& w) { w.I32(5).U16(9); }));
    EXPECT_TRUE(Shows("Vehicle colour change failed."));
    EXPECT_EQ(state.VehicleColors[0], 7);

    // The booster's charge time is at 12 in a full message and at 9 in a short one.
    struct Charge {
        std::function<void(ByteWriter&)> Body;
        std::string_view Line;
    };
    // The short form has no padding after the flag, so the time is at 8 + 1 = 9 and not at 8 + 1 +
    // 3 = 12. A flag of 0 carries no time and ends the charge.
    for (const Charge& c : {Charge{[](ByteWriter& w) { w.U8(1).Zeros(3).F32(2.5f); }, "Booster charging (2.5s)…"},
                            Charge{[](ByteWriter& w) { w.U8(1).F32(1.5f); }, "Booster charging (1.5s)…"},
                            Charge{[](ByteWriter& w) { w.U8(0); }, "Booster charged."}}) {
        Feed(wire::Message(NetConstants::GctrlVehicleBoosterStateCharge, c.Body));
        EXPECT_TRUE(Shows(c.Line)) << c.Line;
    }
}

// A booster's charge time reads from none to an hour, whatever the message holds.
TEST_F(VehicleTest, ABoostersChargeTimeReadsNoneToAnHour)
{
    using Float = std::numeric_limits<float>;
    // NaN compares false with both limits, so an ordinary clamp would let it through; it has to
    // come out as 0. Values beyond the limits end at the nearer one: -2 gives 0.0 and 1e30 gives
    // 3600.0, while 4.5 passes unchanged.
    const struct {
        float Seconds;
        const char* Line;
    } rows[] = {
        {Float::quiet_NaN(), "Booster charging (0.0s)…"},
        {Float::infinity(), "Booster charging (3600.0s)…"},
        {-Float::infinity(), "Booster charging (0.0s)…"},
        {1e30f, "Booster charging (3600.0s)…"},
        {-1e30f, "Booster charging (0.0s)…"},
        {Float::max(), "Booster charging (3600.0s)…"},
        {-2, "Booster charging (0.0s)…"},
        {4.5f, "Booster charging (4.5s)…"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Seconds);
        Feed(wire::Message(NetConstants::GctrlVehicleBoosterStateCharge,
                           [&](ByteWriter& w) { w.U8(1).Zeros(3).F32(row.Seconds); }));
        EXPECT_TRUE(Shows(row.Line));
    }
    EXPECT_FALSE(Shows("NaN"));
}

// A question-item effect lasts half a second to an hour, and its banner counts down within that.
TEST_F(VehicleTest, AQuestionItemEffectLastsHalfASecondToAnHour)
{
    using Float = std::numeric_limits<float>;
    // The banner drops fractions: half a second reads 0:00 and 75.5 reads 1:15. A full hour may
    // read 60:00 or 59:59, as the clock can move on before the text is made, so the pattern admits
    // both.
    const struct {
        float Seconds;
        const char* Banner;
        float Life;
    } rows[] = {
        {Float::quiet_NaN(), "Speed Up · 0:00", 0.5f},
        {Float::infinity(), "Speed Up · (59:59|60:00)", 3600},
        {-Float::infinity(), "Speed Up · 0:00", 0.5f},
        {1e30f, "Speed Up · (59:59|60:00)", 3600},
        {-1e30f, "Speed Up · 0:00", 0.5f},
        {Float::max(), "Speed Up · (59:59|60:00)", 3600},
        {-9, "Speed Up · 0:00", 0.5f},
        {75.5f, "Speed Up · 1:15", 75.5f},
    };
    const QItemEffect& effect = Context().Get<QItemEffect>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Seconds);
        // Taken before the message, so that the effect's end less this start is its life.
        const float now = Time::Game();
        Feed(wire::Message(NetConstants::GctrlQitemFactBrd,
                           [&](ByteWriter& w) { w.U32(7001).I32(1).F32(row.Seconds).U16(50).U16(0); }));
        ASSERT_TRUE(effect.Active());
        EXPECT_THAT(effect.BannerText(), testing::MatchesRegex(row.Banner));
        EXPECT_NEAR(effect.EndsAt() - now, row.Life, 0.1f);
        // The exact comparison works, as the row holds this very constant. The picture is written
        // only if QEL_SCREENSHOTS names a folder; the frame first puts the banner on screen.
        if (row.Seconds == Float::max()) {
            Frames(1);
            if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
                driver.Screenshot(std::filesystem::path(folder) / "qitem-longest.png");
        }
    }
}

TEST_F(VehicleTest, TheRideButtonShowsWithAWornVehicleAndGlowsWhileRiding)
{
    // Runs a frame and looks the button up anew on each call, since it can appear between calls;
    // null stands for absent.
    const auto button = [&]() -> SceneObject* {
        Frames(1);
        try {
            return &driver.Find("Ride");
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    };
    const auto glowing = [&] {
        const SceneObject* ride = button();
        const SceneObject* glow = ride ? ride->FindChild("Glow") : nullptr;
        return glow && glow->Get<ImageWidget>()->GetColor().A > 0;
    };
    EXPECT_FALSE(button());
    Context().Worn.Set(13, 0x00010004, 0, 0, std::nullopt);
    Feed(wire::Message(NetConstants::GctrlGetVehicleFb, [](ByteWriter& w) { w.I32(3).Zeros(12).I32(80).I32(0); }));
    ASSERT_TRUE(button()) << "the data of a worn vehicle brings the button";
    EXPECT_FALSE(glowing());
    Feed(MountReply(1, true));
    EXPECT_TRUE(glowing());
    // The broadcast ends riding for this player, yet the vehicle is still worn, so the glow goes
    // and the button stays.
    Feed(wire::Message(NetConstants::GctrlActiveVehicleBrd, [](ByteWriter& w) { w.U32(7001).U8(0); }));
    EXPECT_FALSE(glowing()) << "the server's word that the player got off";
    EXPECT_TRUE(button());
}

TEST_F(VehicleTest, EveryWayOnOrOffTheVehicleEndsAQuestionItemEffect)
{
    Context().Worn.Set(13, 0x00010004, 0, 0, std::nullopt);
    Feed(wire::Message(NetConstants::GctrlGetVehicleFb, [](ByteWriter& w) { w.I32(3).Zeros(12).I32(80).I32(0); }));
    const auto speedBox = [&] {
        Feed(wire::Message(NetConstants::GctrlQitemFactBrd,
                           [](ByteWriter& w) { w.U32(7001).I32(1).F32(30).U16(50).U16(0); }));
        ASSERT_TRUE(Context().Get<QItemEffect>().Active());
    };
    // Each change ends the effect, so a new one is started before the next; otherwise the later
    // checks would pass on an effect already gone.
    const auto ends = [&](const char* way, const std::function<void()>& change) {
        speedBox();
        change();
        EXPECT_FALSE(Context().Get<QItemEffect>().Active()) << way;
    };
    ends("the mount reply", [&] { Feed(MountReply(1, true)); });
    ends("a fight on foot", [&] { Context().Get<Vehicle>().EnsureOffVehicleForCombat(); });
    ends("the riding broadcast",
         [&] { Feed(wire::Message(NetConstants::GctrlActiveVehicleBrd, [](ByteWriter& w) { w.U32(7001).U8(1); })); });
    EXPECT_TRUE(Context().State.VehicleActive);
}

TEST_F(VehicleTest, PuttingTheVehicleAwayForgetsItsData)
{
    Context().Worn.Set(13, 0x00010004, 0, 0, std::nullopt);
    Context().Get<Vehicle>().ToggleVehicle();
    Feed(wire::Message(NetConstants::GctrlUngetVehicleFb));
    EXPECT_TRUE(Shows("Vehicle put away."));
    EXPECT_EQ(Context().State.VehicleType, -1);
    EXPECT_FALSE(Context().State.VehicleDataReady);
    EXPECT_FALSE(Context().State.VehicleActive);
}

} // namespace
} // namespace qel
