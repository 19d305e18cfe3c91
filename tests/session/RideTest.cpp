#include "session/social/Vehicle.h"

#include "engine/scene/SceneObject.h"
#include "gamedata/CrowInfo.h"
#include "model/WornTable.h"
#include "net/NetConstants.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/core/MapTravel.h"
#include "session/core/MovementSync.h"
#include "session/items/WornSync.h"
#include "testbed/server/game/RideDesk.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/ItemsRig.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

/// The world pack's hover-board.
constexpr uint32_t Board = 0x00010004;

class RideTest : public testing_session::ItemsRig {
protected:
    RideTest() : locomotion(avatar->Add<CharacterLocomotion>()) { Context().Worn.Set(13, Board, 0, 0, std::nullopt); }

    CharacterLocomotion& locomotion;
    testbed::RideDesk ride{field};
};

TEST_F(RideTest, MountGoFasterAndGetOffToFight)
{
    PlayerState& state = Context().State;
    // Held buffs: one from a skill the data does not know, the pack's Moth Ward (its caster's side) and its
    // Lantern Veil (the other side). Only the ward is the rider's own.
    const auto hold = [&](uint16_t slot, uint32_t skill) {
        Feed(testbed::wire::Message(NetConstants::GctrlSkillHoldBrd, [&](ByteWriter& w) {
            w.I32(0).U32(Context().Actors.MyGaeaId).U32(skill).U16(0).U16(slot);
        }));
    };
    hold(0, 0x00630063);
    hold(1, 1 | 2 << 16);
    hold(2, 1 | 4 << 16);
    StatusModel& status = Context().Get<CombatState>().Status;
    ASSERT_TRUE(status.Buffs[0] && status.Buffs[1] && status.Buffs[2]);

    Context().Get<Vehicle>().ToggleVehicle();
    EXPECT_TRUE(Says("Preparing vehicle…"));
    ASSERT_TRUE(FramesUntil([&] { return state.VehicleActive; }));
    EXPECT_TRUE(Says("Mounted."));
    EXPECT_EQ(state.VehicleFuel, testbed::RideDesk::Fuel);
    EXPECT_FLOAT_EQ(locomotion.MoveSpeed, 1.5f * MovementSync::RunSpeed());
    EXPECT_FALSE(status.Buffs[0]);
    EXPECT_TRUE(status.Buffs[1]) << "a buff for its caster's side stays on the board";
    EXPECT_FALSE(status.Buffs[2]);
    EXPECT_TRUE(ride.Riding());

    SceneObject& moth = SceneObject::Create("Moth");
    moth.SetPosition({15, 0, 0});
    CrowActor& actor = moth.Add<CrowActor>();
    actor.Info = CrowInfo{.MainId = 2, .SubId = 1};
    actor.GlobId = 601;
    Context().Get<MeleeLoop>().BeginAttack(actor);
    // Off at once, without waiting for the server.
    EXPECT_FALSE(state.VehicleActive);
    EXPECT_FLOAT_EQ(locomotion.MoveSpeed, MovementSync::RunSpeed());
    EXPECT_TRUE(FramesUntil([&] { return !ride.Riding(); }));
    EXPECT_EQ(field.Count(NetConstants::GctrlActiveVehicle), 2);
    EXPECT_FALSE(state.VehicleActive) << "the server's confirmation changes nothing more";
}

TEST_F(RideTest, WearingAVehicleAsksForItsDataAndTakingItOffForgetsTheMount)
{
    PlayerState& state = Context().State;
    Context().Get<WornSync>().SetWorn(13, Board, 0, 0, std::nullopt);
    ASSERT_TRUE(FramesUntil([&] { return state.VehicleDataReady; }));
    EXPECT_EQ(field.Count(NetConstants::GctrlGetVehicle), 1);
    EXPECT_EQ(state.VehicleFuel, testbed::RideDesk::Fuel);

    // A mount asked for while the data is on its way is dropped with the vehicle.
    // Taken off in the same frame, before the stand-in can answer.
    state.VehicleDataReady = false;
    Context().Get<Vehicle>().ToggleVehicle();
    Context().Get<WornSync>().SetWorn(13, WornTable::Remove, 0, 0, std::nullopt);
    EXPECT_FALSE(state.VehicleDataReady);
    EXPECT_EQ(state.VehicleFuel, -1);
    EXPECT_TRUE(Says("Preparing vehicle…"));
    Frames(5);
    EXPECT_FALSE(state.VehicleActive);
    EXPECT_EQ(field.Count(NetConstants::GctrlActiveVehicle), 0) << "no mount once the vehicle is gone";
}

TEST_F(RideTest, TheWornVehiclesDataIsAskedForOnceTheLandIsReady)
{
    ASSERT_FALSE(Context().State.VehicleDataReady);
    Context().Get<MapTravel>().AfterLandReady();
    ASSERT_TRUE(FramesUntil([&] { return Context().State.VehicleDataReady; }));
    EXPECT_EQ(field.Count(NetConstants::GctrlGetVehicle), 1);
}

} // namespace
} // namespace qel
