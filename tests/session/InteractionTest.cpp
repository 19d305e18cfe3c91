#include "base/ByteWriter.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/core/GateWatch.h"
#include "session/core/MapTravel.h"
#include "session/core/OwnAvatar.h"
#include "session/core/Picking.h"
#include "testbed/pack/maps/PracticeLevels.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/LogCapture.h"
#include "tests/gamedata/GameDataPack.h"
#include "tests/session/SessionRig.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using Phase = Picking::Phase;
using testing_session::SessionRig;

TEST(Picking, APressEndsOnlyInATapOrALongPressWhileTheFingerStaysDown)
{
    SessionRig rig;
    Picking& pick = rig.Context().Pick();
    // A press the system cancels ends there: no long press fires later with no finger down.
    pick.OnPointer(Phase::Began, {100, 100}, false, 0);
    EXPECT_TRUE(pick.Pressing());
    pick.OnPointer(Phase::Canceled, {100, 100}, false, 0.1f);
    EXPECT_FALSE(pick.Pressing());
    pick.OnPointer(Phase::Held, {100, 100}, false, 0.6f);
    pick.OnPointer(Phase::Ended, {100, 100}, false, 0.65f);
    EXPECT_FALSE(pick.Pressing());
    EXPECT_FALSE(rig.Context().Target);

    // A press that starts on the interface belongs to it.
    pick.OnPointer(Phase::Began, {5, 5}, true, 1);
    EXPECT_FALSE(pick.Pressing());
    // Without a camera nothing is cast, and the press still ends.
    pick.OnPointer(Phase::Began, {100, 100}, false, 2);
    pick.OnPointer(Phase::Ended, {100, 100}, false, 2.1f);
    EXPECT_FALSE(pick.Pressing());
    EXPECT_FALSE(rig.Context().Target);
}

TEST(MapTravel, TheMapsNameShowsWithBlanksOrAsItsFile)
{
    EXPECT_EQ(MapTravel::MakeDisplayName("Old_Town_2", "old.wld"), "Old Town 2");
    EXPECT_EQ(MapTravel::MakeDisplayName("", "maps/sandbar.wld"), "sandbar");
    EXPECT_EQ(MapTravel::MakeDisplayName("", ""), "");
}

TEST(MapTravel, AMoveAnswerWithAPositionThatIsNotANumberIsMalformed)
{
    SessionRig rig;
    testbed::LogCapture log;
    rig.Context().Messages.Feed(testbed::wire::Message(NetConstants::GctrlReqGateOutFb, [](ByteWriter& w) {
        w.I32(0).U16(3).U16(0).F32(1).F32(std::numeric_limits<float>::quiet_NaN()).F32(2);
    }));
    EXPECT_TRUE(log.Has("[LIVE] message 3141 (28 bytes): map move position is not finite"));
    EXPECT_FALSE(rig.Context().Travel().Busy());
    // Too short to carry a map: ignored.
    rig.Context().Travel().MoveToMap(
        testbed::wire::Message(NetConstants::GctrlReqGateOutFb, [](ByteWriter& w) { w.I32(0).U16(3); }));
    EXPECT_FALSE(rig.Context().Travel().Busy());
}

class GateNames : public test::GameDataPack {
protected:
    GateNames()
    {
        testbed::WritePracticeTables(Root(), Keys());
        testbed::WritePracticeLevels(Root(), Keys());
    }
};

TEST_F(GateNames, AnExitIsNamedByItsMapElseByItsGate)
{
    LandGate gate{.Name = "NORTH", .Exits = {{.Mid = 3}, {.Mid = 99}}};
    EXPECT_EQ(GateWatch::ExitName(gate, 0), "Wide Field");
    EXPECT_EQ(GateWatch::ExitName(gate, 1), "NORTH");
    gate.Name.clear();
    EXPECT_EQ(GateWatch::ExitName(gate, 1), "Map 99/0");
    const auto& gates = GameData::FindMap(2, 0)->Gates();
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_EQ(gates[0].Exits[0].Mid, 3);
}

TEST(GateWatch, BusAndBuggyStopsAreKnownByTheirRecords)
{
    struct Case {
        CrowInfo Info;
        bool Stop;
    };
    const Case cases[] = {
        {{.MainId = 9, .SubId = 51}, true},        {{.MainId = 9, .SubId = 50}, false},
        {{.SkinChf = "NPC_Cart_02.chf"}, true},    {{.SkinChf = "npc_big_cart.chf"}, true},
        {{.SkinChf = "cart.chf"}, false},          {{.NameKey = "xCN_009_062"}, true},
        {{.TalkFile = "busteminal_03.ntk"}, true}, {{.LiteralName = "Red Buggy"}, true},
        {{.LiteralName = "Baker"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GateWatch::IsBusBuggyNpc(c.Info), c.Stop) << c.Info.SkinChf << c.Info.NameKey << c.Info.TalkFile;
}

TEST(OwnAvatar, WornSlotsReadAsTheMenusNeedThem)
{
    SessionRig rig;
    SessionContext& session = rig.Context();
    const OwnAvatar& avatar = session.Avatar();
    Bytes raw(74, 0);
    raw[37] = 4;
    raw[38] = 2;
    session.Worn.Set(1, 0x00030001, 0, 4, raw);
    session.Worn.Set(2, WornTable::Remove, 0, 9, std::nullopt);
    const auto top = avatar.WornInvItem(1);
    ASSERT_TRUE(top);
    // A record that counts none still counts as one item.
    EXPECT_EQ(top->Count, 1);
    EXPECT_EQ(top->DamageGrade, 4);
    EXPECT_EQ(top->DefenseGrade, 2);
    EXPECT_FALSE(avatar.WornInvItem(2));
    EXPECT_EQ(avatar.WornGrade(1), 4);
    EXPECT_EQ(avatar.WornGrade(2), 0);
    EXPECT_EQ(avatar.ActiveLeftSlot(), 6);
    session.Worn.UseArmSub = true;
    EXPECT_EQ(avatar.ActiveLeftSlot(), 12);
}

} // namespace
} // namespace qel
