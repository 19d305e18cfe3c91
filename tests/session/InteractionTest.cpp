/*
 * Tests the session topics around moving and picking in the world: presses, map names and map
 * changes, gates and stops, worn slots and the minimap. Pure helpers are called directly with
 * made-up records, while the rest get a session rig whose context holds the actors, the state and
 * the topics. Tests that read map tables write them into a temporary pack first and reset GameData
 * after changing a file. Server answers are fed into the context as whole messages, and refusals
 * are read from the log.
 */
#include "base/ByteWriter.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/core/GateWatch.h"
#include "session/core/HudBinding.h"
#include "session/core/MapTravel.h"
#include "session/core/MinimapFeed.h"
#include "session/core/OwnAvatar.h"
#include "session/core/Picking.h"
#include "testbed/pack/maps/PracticeLevels.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/LogCapture.h"
#include "tests/gamedata/GameDataPack.h"
#include "tests/session/SessionRig.h"
#include "view/kit/UiKit.h"
#include "world/CrowActor.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using Kind = WorldPointerEvent::Kind;
using testing_session::SessionRig;

TEST(Picking, APressEndsOnlyInATapOrALongPressWhileTheFingerStaysDown)
{
    SessionRig rig;
    Picking& pick = rig.Context().Get<Picking>();
    // The position is the same for each event, so no press here can end because the finger moved;
    // only kind and pointer id differ.
    const auto pointer = [&](Kind what, int id = 0) {
        pick.HandleTap({what, {.PointerId = id, .Position = {100, 100}}});
    };
    // A press the event system lets go of ends there: no long press fires later with no finger down.
    pointer(Kind::Press);
    EXPECT_TRUE(pick.Pressing());
    pointer(Kind::Cancel);
    EXPECT_FALSE(pick.Pressing());
    // Lets time pass after the cancel. Had the press survived, the Held event that follows would
    // find it old enough to be taken for a long one.
    rig.Frame(0.6f);
    pointer(Kind::Held);
    pointer(Kind::Release);
    EXPECT_FALSE(pick.Pressing());
    EXPECT_FALSE(rig.Context().Target());

    // One pointer at a time: a second finger neither ends nor restarts the first one's press.
    pointer(Kind::Press, 0);
    // The second finger goes down and up while pointer 0 is still held; only the release of
    // pointer 0 may end the press.
    pointer(Kind::Press, 1);
    pointer(Kind::Release, 1);
    EXPECT_TRUE(pick.Pressing());
    // Without a camera nothing is cast, and the press still ends.
    pointer(Kind::Release, 0);
    EXPECT_FALSE(pick.Pressing());
    EXPECT_FALSE(rig.Context().Target());
}

// A given name has its underscores turned into blanks. Without one, the file name is used with
// folder and ending cut off, and with neither the result is empty.
TEST(MapTravel, TheMapsNameShowsWithBlanksOrAsItsFile)
{
    EXPECT_EQ(MapTravel::MakeDisplayName("Old_Town_2", "old.wld"), "Old Town 2");
    EXPECT_EQ(MapTravel::MakeDisplayName("", "maps/sandbar.wld"), "sandbar");
    EXPECT_EQ(MapTravel::MakeDisplayName("", ""), "");
}

// Both answers report success in their first number, yet neither may start a move: one holds a bad
// coordinate and the other ends too early.
TEST(MapTravel, AMoveAnswerWithAPositionThatIsNotANumberIsMalformed)
{
    SessionRig rig;
    testbed::LogCapture log;
    rig.Context().Messages.Feed(testbed::wire::Message(NetConstants::GctrlReqGateOutFb, [](ByteWriter& w) {
        w.I32(0).U16(3).U16(0).F32(1).F32(std::numeric_limits<float>::quiet_NaN()).F32(2);
    }));
    // The body is 4 + 2 + 2 + 3 × 4 = 20 bytes, and the logged 28 count the 8-byte header as well.
    // The fault is logged and not thrown out of Feed.
    EXPECT_TRUE(log.Has("[LIVE] message 3141 (28 bytes): GateOutFbMsg: map move position is not finite"));
    EXPECT_FALSE(rig.Context().Get<MapTravel>().Busy());
    // Too short to carry a map: ignored.
    rig.Context().Messages.Feed(
        testbed::wire::Message(NetConstants::GctrlReqGateOutFb, [](ByteWriter& w) { w.I32(0).U16(3); }));
    EXPECT_FALSE(rig.Context().Get<MapTravel>().Busy());
}

class GateNames : public test::GameDataPack {
protected:
    // The files are written with the pack's own keys before any test reads GameData, which the
    // lookups by map number depend on.
    GateNames()
    {
        testbed::WritePracticeTables(Root(), Keys());
        testbed::WritePracticeLevels(Root(), Keys());
    }
};

TEST_F(GateNames, AnExitIsNamedByItsMapElseByItsGate)
{
    // Exit 0 leads to map 3, which is in the tables, and exit 1 to map 99, which isn't. That
    // drives the name through its order: map name, then gate name, then the bare numbers, as in
    // "Map 99/0".
    LandGate gate{.Name = "NORTH", .Exits = {{.Mid = 3}, {.Mid = 99}}};
    EXPECT_EQ(GateWatch::ExitName(gate, 0), "Wide Field");
    EXPECT_EQ(GateWatch::ExitName(gate, 1), "NORTH");
    gate.Name.clear();
    EXPECT_EQ(GateWatch::ExitName(gate, 1), "Map 99/0");
    const auto& gates = GameData::FindMap(2, 0)->Gates();
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_EQ(gates[0].Exits[0].Mid, 3);
}

// The first entry must fail without changing the current map and must also clear the busy state,
// as the second entry on the same topic has to go through.
TEST_F(GateNames, ALevelThatDoesNotDecodeKeepsTheSceneAndStopsNoLaterEntry)
{
    Files::Write(Root() / "Data" / "glogic" / "level" / "campus.lev", Bytes(64, 0x5A));
    // Makes GameData read its files anew, so that the overwritten level is met instead of one
    // loaded earlier.
    GameData::Reset();
    SessionRig rig;
    testbed::LogCapture log;
    MapTravel& travel = rig.Context().Get<MapTravel>();
    rig.Context().StartTask(travel.EnterMapAsync(2, 0, 0, 1));
    // Waits for the end of the task, not for a map, because this entry is expected to change none.
    ASSERT_TRUE(rig.FramesUntil([&] { return !travel.Busy(); }, 50));
    EXPECT_TRUE(log.Has("[LIVE] map 2/0 isn't in mapslist.mst (or its .lev names no .wld)"));
    EXPECT_EQ(rig.Context().Map.Mid, MapId::None);
    rig.Context().StartTask(travel.EnterMapAsync(3, 0, 0, 1));
    EXPECT_TRUE(rig.FramesUntil([&] { return rig.Context().Map.Mid == 3; }, 200));
}

// Each row fills a single kind of field, so a match can be traced to one rule. The near misses
// matter as much: sub id 50 beside 51, and a cart skin without the NPC prefix.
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

// Slot 1 holds an item with a raw record and slot 2 was emptied, which covers both answers of each
// accessor.
TEST(OwnAvatar, WornSlotsReadAsTheMenusNeedThem)
{
    SessionRig rig;
    SessionContext& session = rig.Context();
    const OwnAvatar& avatar = session.Get<OwnAvatar>();
    Bytes raw(74, 0);
    // Offsets 37 and 38 of the record hold the damage and the defence grade, which come back below
    // as 4 and 2.
    raw[37] = 4;
    raw[38] = 2;
    session.Worn.Set(1, 0x00030001, 0, 4, raw);
    // The remove mark wins over the grade that comes with it: the 9 is not kept, and the slot
    // reads as no item of grade 0.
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
    // The second arm set moves the left hand from slot 6 to slot 12, so callers have to ask for
    // the slot instead of fixing a number.
    session.Worn.UseArmSub = true;
    EXPECT_EQ(avatar.ActiveLeftSlot(), 12);
}

// There are 30 actors more than the map has dots, and the target is the farthest of them, so
// distance alone would drop it.
TEST(MinimapFeed, ACrowdShowsTheNearestDotsAndTheTargetsAlways)
{
    SessionRig rig;
    SessionContext& session = rig.Context();
    SceneObject& me = SceneObject::Create("Player_Ayla");
    // The avatar keeps its default place at the origin, so a dot's offset along x equals the
    // actor's own x.
    session.Actors.Avatar = me;
    std::vector<CrowActor*> crowd;
    // Farthest first, so that keeping the first ones would keep the wrong ones.
    for (uint32_t i = 0; i < MinimapFeed::MaxBlips + 30; ++i) {
        SceneObject& object = SceneObject::Create("Crow");
        object.SetPosition({static_cast<float>(1000 - i), 0, 0});
        auto& crow = object.Add<CrowActor>();
        crow.GlobId = i + 1;
        crow.Info = CrowInfo{.Kind = CrowKind::Mob};
        session.Actors.Register(i + 1, &crow);
        crowd.push_back(&crow);
    }
    session.SelectTarget(crowd.front());
    MinimapFeed feed(session);
    feed.Rebuild();
    ASSERT_EQ(feed.Blips().size(), MinimapFeed::MaxBlips);
    float farthest = 0;
    int white = 0;
    for (const MinimapFeed::Blip& blip : feed.Blips()) {
        white += blip.Tint == Color::White;
        if (blip.Tint != Color::White)
            farthest = std::max(farthest, blip.Offset.x);
    }
    EXPECT_EQ(white, 1);
    // The target takes one dot and leaves MaxBlips - 1 for the nearest. The nearest actor has i =
    // MaxBlips + 29, so the last one kept has i = 31 and stands at 1000 - 31 = 969.
    EXPECT_EQ(farthest, 1000 - 31) << "the nearest besides the target";
}

TEST(MinimapFeed, PartyMembersAreMarkedAndEveryOtherActorIsABlip)
{
    SessionRig rig;
    SessionContext& session = rig.Context();
    SceneObject& me = SceneObject::Create("Player_Ayla");
    me.SetPosition({100, 0, 100});
    session.Actors.Avatar = me;
    session.Actors.MyGaeaId = 7;
    session.Map = {2, 0};
    // Players are registered under PcKey and the others under their plain id, so the key is passed
    // apart from the id.
    const auto actor = [&](uint32_t key, uint32_t id, CrowKind kind, Vec3 at) {
        SceneObject& object = SceneObject::Create("Crow");
        object.SetPosition(at);
        auto& crow = object.Add<CrowActor>();
        crow.GlobId = id;
        crow.Info = CrowInfo{.Kind = kind};
        session.Actors.Register(key, &crow);
        return &crow;
    };
    actor(ActorRegistry::PcKey(30), 30, CrowKind::Pc, {110, 0, 90});
    actor(ActorRegistry::PcKey(50), 50, CrowKind::Pc, {90, 0, 100});
    actor(5, 5, CrowKind::Npc, {100, 0, 130});
    CrowActor* moth = actor(6, 6, CrowKind::Mob, {70, 0, 100});
    session.SelectTarget(moth);

    PlayerState& state = session.State;
    state.PartyId = 1;
    state.PartyMasterId = 20;
    // In list order: the leader, the own character, a member in view, one on another map, one whose map is unknown.
    state.Party = {{.GaeaId = 20, .MapMid = 2, .MapSid = 0, .PosX = 1, .PosZ = 2, .HasPos = true},
                   {.GaeaId = 7},
                   {.GaeaId = 30},
                   {.GaeaId = 40, .MapMid = 3, .MapSid = 0, .PosX = 5, .PosZ = 5, .HasPos = true},
                   {.GaeaId = 41, .PosX = 8, .PosZ = 9, .HasPos = true}};
    MinimapFeed feed(session);
    feed.Rebuild();
    const auto& markers = feed.Markers();
    // Three of five members are left: the own character is skipped, and so is the member known to
    // be on map 3. A member whose map is unknown is still marked at the position given.
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].Label, "P");
    EXPECT_TRUE(markers[0].Leader);
    EXPECT_EQ(markers[0].World, Vec3(1, 0, 2));
    // The label is the place in the party list, counted from 1 with skipped members included, so
    // the third and fifth entries read 3 and 5.
    EXPECT_EQ(markers[1].Label, "3");
    // This member has no position in the party list; it comes from the live actor instead.
    EXPECT_EQ(markers[1].World, Vec3(110, 0, 90));
    EXPECT_EQ(markers[2].Label, "5");
    EXPECT_EQ(markers[2].World, Vec3(8, 0, 9));

    // The member in view is a marker, not a blip; the target is white, NPCs blue, players gold, the rest red.
    const auto& blips = feed.Blips();
    ASSERT_EQ(blips.size(), 3u);
    // Offsets are taken from the avatar at (100, 100): 90 - 100 = -10 along x, and the world's z
    // becomes the map's y, 130 - 100 = 30.
    EXPECT_EQ(blips[0].Offset.x, -10);
    EXPECT_EQ(blips[0].Tint, UiKit::Gold);
    EXPECT_EQ(blips[1].Offset.y, 30);
    EXPECT_EQ(blips[1].Tint, UiKit::Blue);
    EXPECT_EQ(blips[2].Tint, Color::White);
    session.SelectTarget(nullptr);
    feed.Rebuild();
    // With the target cleared, the same moth falls back to the colour of its kind after a rebuild.
    EXPECT_EQ(feed.Blips()[2].Tint, UiKit::Red);

    // Outside a party there are no markers.
    state.PartyId = 0;
    feed.Rebuild();
    EXPECT_TRUE(feed.Markers().empty());
}

} // namespace
} // namespace qel
