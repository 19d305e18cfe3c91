/*
 * Feeds the messages that report other players into a session and checks the records, the bodies
 * and the log that come of them. A drop message makes or updates a record and queues the player;
 * once the world is ready, each frame builds at most one queued body. Later broadcasts change the
 * record, the body or both, and a change of looks discards the body so that the next frames build
 * a new one. Messages that carry the own id act on the own character instead. Some tests write
 * into the finished bytes of a drop, at the offsets of its aligned layout.
 */
#include "session/world/OtherPlayers.h"
#include "base/ByteWriter.h"
#include "base/Text.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterMaterials.h"
#include "character/WeaponMount.h"
#include "data/AssetPaths.h"
#include "engine/input/MoveInput.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "fx/PremiumFeetAura.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/combat/CombatState.h"
#include "session/core/CharacterJoin.h"
#include "session/core/MovementSync.h"
#include "session/world/DropPcMessage.h"
#include "session/world/PcLooks.h"
#include "session/world/PendingPc.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/WorldRig.h"
#include "view/hud/DamagePopups.h"
#include "view/hud/GameHud.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/NavQuery.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace qel {
namespace {

using testbed::Crowd;
namespace wire = testbed::wire;

constexpr uint32_t Coat = 0x00010002;
constexpr uint32_t Blade = 0x00010001;

// The standard player of these tests wears two pieces, a coat in slot 1 and a blade in slot 5. The
// flag picks which of the two drop layouts the message is written in.
Crowd::Player Corrin(bool packed = false)
{
    Crowd::Player player{
        .GaeaId = 8101, .Name = "Corrin", .ClassIndex = 1, .Level = 30, .Pos = {20, 0, 10}, .Packed = packed};
    player.Worn[1] = Coat;
    player.Worn[5] = Blade;
    return player;
}

// What is worn is judged by the names of the renderers below the body, whatever their case, and
// hidden ones count too.
bool Wears(const SceneObject& body, std::string_view piece)
{
    bool found = false;
    body.ForEachInChildren<Renderer>(
        [&](Renderer& renderer) { found |= ContainsIgnoreCase(renderer.Object().Name(), piece); }, Inactive::Include);
    return found;
}

class OtherPlayersTest : public testing_session::WorldRig {
protected:
    // With this id set, messages about 7001 concern the own character and those about 8101 another
    // player.
    OtherPlayersTest() { Context().Actors.MyGaeaId = 7001; }
    // Resetting here also covers a test that a failed ASSERT leaves early.
    ~OtherPlayersTest() override { NavQuery::Current.reset(); }

    CrowActor* Pc(uint32_t id) { return Context().Actors.Pc(id); }
    PendingPc* Record(uint32_t id) { return Context().Get<OtherPlayers>().Record(id); }
    /// A built Corrin.
    CrowActor& Built(bool packed = false)
    {
        // No player is built before Ready; after it, one frame is enough for a single queued
        // player.
        Ready();
        Feed(Crowd::DropPc(Corrin(packed)));
        Frames(1);
        EXPECT_TRUE(Pc(8101));
        return *Pc(8101);
    }

public:
    // This is public because the table of looks broadcasts calls it through a reference to this
    // class. Each test is a class derived from it, and C++ doesn't let a derived class use a
    // protected member through a reference to its base.
    template <class Body>
    void Send(int32_t type, Body body)
    {
        Feed(wire::Message(type, body));
    }
};

TEST_F(OtherPlayersTest, PlayersOfBothLayoutsAreBuiltDressedOneAFrame)
{
    Crowd::Player tamsin{
        .GaeaId = 8102, .Name = "Tamsin", .ClassIndex = 2, .Level = 12, .Pos = {40, 0, 0}, .Packed = true};
    tamsin.Worn[5] = Blade;
    Feed(Crowd::DropPc(Corrin()));
    Feed(Crowd::DropPc(tamsin));
    // Frames alone build nobody while the world is not ready; the drops just wait in the queue.
    Frames(2);
    EXPECT_FALSE(Pc(8101));
    Ready();
    // Players are built in the order of their drops, one a frame, so Tamsin has to wait for the
    // second.
    Frames(1);
    ASSERT_TRUE(Pc(8101));
    EXPECT_FALSE(Pc(8102));
    Frames(1);
    ASSERT_TRUE(Pc(8102));
    EXPECT_TRUE(
        log.Has("[LIVE] DROP_PC 'Corrin' gaea=8101 class=1 lv=30 layout=aligned putOn@244 worn=2 body=[ 1:2/1]"));
    // The log tells the first drop of a stay; the next ones only count, so that a crowd fills no log.
    EXPECT_FALSE(log.Has("[LIVE] DROP_PC 'Tamsin'"));

    const CrowActor& corrin = *Pc(8101);
    EXPECT_EQ(corrin.Object().Name(), "PC_Corrin");
    EXPECT_EQ(corrin.Object().Parent()->Name(), "Players");
    EXPECT_EQ(corrin.Info->Kind, CrowKind::Pc);
    EXPECT_EQ(corrin.Info->Level, 30);
    EXPECT_EQ(corrin.ClassIndex, 1);
    EXPECT_EQ(corrin.HpMax, 1);
    EXPECT_EQ(corrin.Object().Position(), Vec3(20, 0, 10));
    EXPECT_TRUE(Wears(corrin.Object(), "armour"));
    EXPECT_TRUE(Wears(corrin.Object(), "sword"));
    ASSERT_TRUE(corrin.Anim.Get());
    EXPECT_FALSE(corrin.Anim->Peace);
    EXPECT_FALSE(Wears(Pc(8102)->Object(), "armour"));
    EXPECT_TRUE(Wears(Pc(8102)->Object(), "sword"));
}

TEST_F(OtherPlayersTest, ARiderStandsOnTheBoardAndTheSecondSetIsInTheHands)
{
    PendingPc rider{.ClassIndex = 1, .Vehicle = true};
    // Slot 5 holds the blade of the first set, slot 11 a piece of the second and slot 13 the
    // board.
    rider.Worn = {{5, {.Id = Blade}}, {11, {.Id = Coat}}, {13, {.Id = 0x00010004}}};
    const auto pieces = PcLooks::PcEquipment(rider, nullptr);
    EXPECT_TRUE(std::ranges::count(pieces, std::pair<int, std::string>(9, std::string(testbed::PracticeCast::Board))));
    EXPECT_TRUE(std::ranges::count(pieces, std::pair<int, std::string>(4, std::string(testbed::PracticeCast::Sword))));
    // With the second set in use the blade of slot 5 must leave the hands, although it is still in
    // the list of worn pieces.
    rider.UseArmSub = true;
    // The board stays in slot 13, but without the vehicle flag it is not among the pieces to
    // build.
    rider.Vehicle = false;
    const auto swapped = PcLooks::PcEquipment(rider, nullptr);
    EXPECT_FALSE(
        std::ranges::count(swapped, std::pair<int, std::string>(4, std::string(testbed::PracticeCast::Sword))));
    EXPECT_FALSE(std::ranges::count_if(swapped, [](const auto& piece) { return piece.first == 9; }));

    Ready();
    Crowd::Player riding = Corrin();
    riding.Worn[13] = 0x00010004;
    Bytes message = Crowd::DropPc(riding);
    // The flag reads as an item id too, at the end of a list begun an entry late, which must not win.
    const int32_t on = 1;
    // The worn list begins at byte 244, as the log line also says, and the vehicle flag lies 560
    // bytes after that.
    std::memcpy(message.data() + 244 + 560, &on, sizeof on);
    Feed(message);
    Frames(1);
    ASSERT_TRUE(Pc(8101));
    EXPECT_TRUE(Record(8101)->Vehicle);
    // A list read one entry late would not have the coat under slot 1.
    EXPECT_EQ(Record(8101)->Worn.at(1).Id, Coat);
    // The three pieces are the coat, the blade and the board.
    EXPECT_TRUE(log.Has("putOn@244 worn=3"));
    EXPECT_TRUE(Wears(Pc(8101)->Object(), "hoverboard"));
    ASSERT_TRUE(Pc(8101)->Anim.Get());
    EXPECT_TRUE(Pc(8101)->Anim->BoardRiding);
    EXPECT_EQ(Pc(8101)->Anim->WeaponSub, CharacterAnimator::AniSubHoverboard);
}

TEST_F(OtherPlayersTest, AFailedBuildIsLoggedAndTheNextLooksChangeTriesAgain)
{
    const Path body = data.Path() / "Data" / "skinobject" / "o_m.chf";
    // The file's bytes are kept so that the same body can be put back later in the test.
    const Bytes kept = Files::Read(body);
    std::filesystem::remove(body);
    // The asset lookup is reset after each change on disk, here and once the file is back, so that
    // it matches the files again.
    AssetPaths::Reset();
    Ready();
    Feed(Crowd::DropPc(Corrin()));
    Frames(1);
    EXPECT_FALSE(Pc(8101));
    EXPECT_TRUE(log.Has("[LIVE] player 'Corrin' (o_m.chf) build failed: "));
    // The record survives the failure but leaves the queue, so the build is not tried again on
    // every frame.
    EXPECT_TRUE(Record(8101));
    EXPECT_EQ(Context().Get<OtherPlayers>().PendingCount(), 0u);

    Files::Write(body, kept);
    AssetPaths::Reset();
    // Any looks broadcast would do to queue the player again; this one sends a new face.
    Send(NetConstants::GctrlInvenFaceChangeBrd, [](ByteWriter& w) { w.U32(8101).U32(1); });
    Frames(1);
    EXPECT_TRUE(Pc(8101));
}

TEST_F(OtherPlayersTest, ANameWithLineBreaksForgesNoLogLineAndNoObjectName)
{
    Ready();
    Crowd::Player forger = Corrin();
    forger.Name = "Cor\r\n[LIVE] forged";
    Feed(Crowd::DropPc(forger));
    Frames(1);
    ASSERT_TRUE(Pc(8101));
    // Each control character becomes one question mark, so the pair of line breaks gives two. The
    // text after them stays, but can no longer start a line of its own.
    EXPECT_EQ(Pc(8101)->Object().Name(), "PC_Cor??[LIVE] forged");
    // A rename sets the object's name by another path than a drop, so it is checked separately.
    Send(NetConstants::GctrlInvenRenameBrd, [](ByteWriter& w) { w.U32(8101).CStr("A\nB", 33); });
    EXPECT_EQ(Pc(8101)->Object().Name(), "PC_A?B");
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;

    // A drop that no layout reads is refused once, then counted.
    for (int i = 0; i < 50; ++i)
        Send(NetConstants::GctrlDropPc, [](ByteWriter& w) { w.Zeros(DropPcMessage::MinSize - 8); });
    // The body is MinSize less the 8 bytes of the header, so the message is long enough to be
    // looked at and is refused for its content.
    EXPECT_EQ(log.Count("layout not recognised"), 1);
}

TEST_F(OtherPlayersTest, ARepeatedDropMovesTheSamePlayerAndOtherLooksRebuildIt)
{
    CrowActor* first = &Built();
    Crowd::Player moved = Corrin();
    moved.Pos = {30, 0, 12};
    Feed(Crowd::DropPc(moved));
    Frames(1);
    // The same pointer shows that the body was moved and not built anew.
    EXPECT_EQ(Pc(8101), first);
    EXPECT_EQ(first->Object().Position(), Vec3(30, 0, 12));

    // A hair colour is part of the looks, so unlike a new position it can't be applied by moving
    // the old body.
    moved.HairColor = 0x03E0;
    Feed(Crowd::DropPc(moved));
    // The old body is gone from the registry as soon as the drop is read; the new one comes with
    // the next frame, so there is a gap in which Pc gives null.
    EXPECT_FALSE(Pc(8101));
    Frames(1);
    ASSERT_TRUE(Pc(8101));
    EXPECT_NE(Pc(8101), first);
    EXPECT_EQ(Record(8101)->HairColor, 0x03E0);
}

TEST_F(OtherPlayersTest, ADropWithOtherLooksRebuildsThePlayerWhereAndAsHeStands)
{
    CrowActor& first = Built();
    // The body is turned by hand, so that the facing of the new one can only come from the old.
    first.Object().SetRotation(LookRotation(Axis::Right));
    Crowd::Player changed = Corrin();
    changed.Pos = {30, 0, 12};
    changed.HairColor = 0x03E0;
    // The drop says the player walks on to (60, 0, 12): the new body still stands, and the next move message sets
    // it going.
    Bytes drop = Crowd::DropPc(changed);
    ByteWriter walking;
    walking.I32(PendingPc::ActionMoving).U32(0).V3(Vec3(60, 0, 12));
    // From byte 216 the aligned drop holds the action, four more bytes and the target, 20 bytes in
    // all, which are overwritten here.
    std::ranges::copy(walking.Data(), drop.begin() + 216);
    Feed(drop);
    Frames(1);
    ASSERT_TRUE(Pc(8101));
    ASSERT_NE(Pc(8101), &first);
    EXPECT_EQ(Pc(8101)->Object().Position(), Vec3(30, 0, 12));
    // A dot product above 0.99 allows about 8 degrees between the two directions.
    EXPECT_GT(glm::dot(Pc(8101)->Object().Forward(), Axis::Right), 0.99f) << "facing as the old body faced";
    EXPECT_FALSE(Pc(8101)->Moving());
    // More frames make sure that the walk doesn't begin late either.
    Frames(10);
    EXPECT_EQ(Pc(8101)->Object().Position(), Vec3(30, 0, 12));
}

TEST_F(OtherPlayersTest, AQueuedPlayerIsBuiltFromItsLatestDrop)
{
    Feed(Crowd::DropPc(Corrin()));
    Crowd::Player later = Corrin();
    later.Level = 31;
    // The id 0xFFFFFFFF stands for an empty slot, so the later drop takes the coat off.
    later.Worn[1] = 0xFFFFFFFF;
    Feed(Crowd::DropPc(later));
    Ready();
    // The first frame builds the player; the spare ones would show a second build from a stale
    // entry.
    Frames(3);
    ASSERT_TRUE(Pc(8101));
    EXPECT_EQ(Pc(8101)->Info->Level, 31);
    EXPECT_FALSE(Wears(Pc(8101)->Object(), "armour"));
    EXPECT_EQ(Context().Get<OtherPlayers>().PendingCount(), 0u);
}

TEST_F(OtherPlayersTest, AQueuedPlayerReportedAgainWaitsOnceInTheQueue)
{
    Crowd::Player tamsin{.GaeaId = 8102, .Name = "Tamsin", .ClassIndex = 2, .Level = 12, .Pos = {40, 0, 0}};
    for (int i = 0; i < 3; ++i)
        Feed(Crowd::DropPc(Corrin()));
    Feed(Crowd::DropPc(tamsin));
    Feed(Crowd::DropPc(Corrin()));
    // Corrin was reported four times, before and after Tamsin, but fills one place in the queue.
    EXPECT_EQ(Context().Get<OtherPlayers>().PendingCount(), 2u);
    Ready();
    // Two frames are enough for two players only if no frame is spent on a repeated entry.
    Frames(2);
    EXPECT_TRUE(Pc(8101));
    EXPECT_TRUE(Pc(8102)) << "the second frame builds the next player";
    EXPECT_EQ(Context().Get<OtherPlayers>().PendingCount(), 0u);
}

TEST_F(OtherPlayersTest, AMonsterReportUnderAnotherKindsKeyIsRefusedAndBlocksNoPlayer)
{
    // The report gives a monster the key of player 8101 and comes before his own drop. If it were
    // accepted, the key would be taken when the player is to be built.
    Feed(Crowd::DropCrow({.GlobId = ActorRegistry::PcKey(8101), .Main = 2, .Sub = 1, .Pos = {20, 0, 10}}));
    Feed(Crowd::DropPc(Corrin()));
    Ready();
    Frames(3);
    ASSERT_TRUE(Pc(8101));
    EXPECT_EQ(Pc(8101)->Info->Kind, CrowKind::Pc) << "the player, not a monster under his key";
    // The same key is tried again once the player stands there, now with a move that would set him
    // walking.
    Feed(Crowd::CrowMoveTo(ActorRegistry::PcKey(8101), {20, 0, 10}, {60, 0, 10}, false));
    EXPECT_FALSE(Pc(8101)->Moving());
    // The key is the player's id with the top bit set: 8101 is 0x1FA5, which gives 0x80001FA5.
    EXPECT_TRUE(log.Has("DropCrowMsg: id 0x80001FA5 is no monster's or NPC's"));
    EXPECT_TRUE(log.Has("CrowMoveToMsg: id 0x80001FA5 is no monster's or NPC's"));
    // A summon's and a pet's keys are refused alike; the log names the first refusal of a type, and counts the rest.
    uint64_t refused = Context().Messages.RefusedCount(NetConstants::GctrlDropCrow);
    for (const uint32_t id : {ActorRegistry::SummonKey(7), 7 | ActorRegistry::PetKeyBit}) {
        Feed(Crowd::DropCrow({.GlobId = id, .Main = 2, .Sub = 1}));
        // The expected count goes up by one before each comparison, so every message must add
        // exactly one refusal.
        EXPECT_EQ(Context().Messages.RefusedCount(NetConstants::GctrlDropCrow), ++refused) << id;
    }
    // A refused report must not leave a crow waiting to be built either.
    EXPECT_EQ(Context().Actors.PendingCrows().size(), 0u);
}

TEST_F(OtherPlayersTest, ADeadPlayerReportedAliveStandsUpAgain)
{
    Ready();
    const Bytes dead = [] {
        Bytes message = Crowd::DropPc(Corrin());
        // The action lies at byte 216 of the aligned drop, and 12 reads as dead.
        const int32_t action = 12;
        std::memcpy(message.data() + 216, &action, sizeof action);
        return message;
    }();
    Feed(dead);
    Frames(1);
    ASSERT_TRUE(Pc(8101));
    EXPECT_TRUE(Pc(8101)->Dead);
    // This drop shows the same looks, so only the reported action tells that he is alive.
    Feed(Crowd::DropPc(Corrin()));
    Frames(1);
    ASSERT_TRUE(Pc(8101));
    EXPECT_FALSE(Pc(8101)->Dead);
}

TEST_F(OtherPlayersTest, TheOwnDropOnlyTellsTheAllegianceAndUnreadableDropsAreLogged)
{
    Ready();
    Crowd::Player me = Corrin();
    me.GaeaId = 7001;
    Feed(Crowd::DropPc(me));
    Frames(1);
    // A record would queue a body for the own character, who already has an avatar.
    EXPECT_FALSE(Record(7001));
    // The character id in the drop is 7001 + 100000. It reaches the allegiances even though no
    // record is made.
    EXPECT_EQ(Context().Get<CombatState>().Pvp.AllegianceOf(7001).CharId, 107001u);

    Crowd::Player nobody = Corrin();
    // A level of 0 is enough to make the drop fit neither layout.
    nobody.Level = 0;
    const Bytes unreadable = Crowd::DropPc(nobody);
    Feed(unreadable);
    EXPECT_TRUE(log.Has(fmt::format("[LIVE] message 3132 ({} bytes): layout not recognised", unreadable.size())));
    // A drop cut off after 259 bytes must leave no record behind, although its first part is that
    // of a good one.
    Feed(ByteSpan(Crowd::DropPc(Corrin())).first(259));
    EXPECT_FALSE(Record(8101));
}

TEST_F(OtherPlayersTest, LeavingViewFadesTheBodyAndForgetsTheRecord)
{
    // The body is destroyed during the test. The handle turns null then, where a reference would
    // dangle.
    const Handle<CrowActor> corrin = &Built();
    // No frame follows this drop, so Tamsin is still queued when both players leave.
    Crowd::Player tamsin{.GaeaId = 8102, .Name = "Tamsin", .Level = 2, .Pos = {40, 0, 0}};
    Feed(Crowd::DropPc(tamsin));
    Feed(Crowd::DropOut({{0, 8101}, {0, 8102}}));
    EXPECT_FALSE(Pc(8101));
    EXPECT_FALSE(Record(8101));
    EXPECT_FALSE(Record(8102));
    EXPECT_EQ(Context().Get<OtherPlayers>().PendingCount(), 0u);
    // The registry has let go of the body at once, but it lives on, marked dead, until it has
    // faded.
    EXPECT_TRUE(corrin->Dead);
    Frames(150);
    EXPECT_FALSE(corrin.Get());
}

TEST_F(OtherPlayersTest, AFloodOfPlayersKeepsTheNearestAtTheBoundAndLeavingOnesMakeRoom)
{
    SceneObject& me = SceneObject::Create("Me");
    // Distances are measured from the avatar, which stands at the origin here. Corrin at (20, 0,
    // 10) is about 22.4 units away.
    Context().Actors.Avatar = &me;
    const Handle<CrowActor> corrin = &Built();
    OtherPlayers& others = Context().Get<OtherPlayers>();
    const auto at = [](uint32_t id, float x) {
        return Crowd::DropPc({.GaeaId = id, .Name = "Crowd", .Level = 1, .Pos = {x, 0, 0}});
    };
    // The rest of the view fills with players nearer to the own character than Corrin stands.
    for (uint32_t i = 1; i < OtherPlayers::MaxInView; ++i)
        Feed(at(9000 + i, 0.05f * static_cast<float>(i)));
    // The ids 9001 and up fill the view together with Corrin. He is the only one with a body, so
    // all the others are still in the queue.
    EXPECT_EQ(others.Count(), OtherPlayers::MaxInView);
    EXPECT_EQ(others.PendingCount(), OtherPlayers::MaxInView - 1);

    // A newcomer nearer than Corrin takes his place, and his body goes at once; one farther than all is refused,
    // and a flood of those writes one line and a count.
    Feed(at(30000, 5));
    EXPECT_TRUE(Record(30000));
    EXPECT_FALSE(Record(8101));
    EXPECT_FALSE(Pc(8101));
    // The allegiance goes with the record; otherwise a flood would grow that table past the bound.
    EXPECT_FALSE(Context().Get<CombatState>().Pvp.Allegiances.contains(8101));
    Frames(1);
    // One frame is enough here, unlike for a player who leaves view and fades over many.
    EXPECT_FALSE(corrin.Get());
    const uint64_t refused = Context().Messages.RefusedCount(NetConstants::GctrlDropPc);
    for (uint32_t i = 0; i < 50; ++i)
        Feed(at(20000 + i, 400));
    EXPECT_EQ(others.Count(), OtherPlayers::MaxInView);
    EXPECT_FALSE(Record(20000));
    EXPECT_FALSE(Context().Get<CombatState>().Pvp.Allegiances.contains(20000));
    // Each refusal is counted, though only the first is written to the log.
    EXPECT_EQ(Context().Messages.RefusedCount(NetConstants::GctrlDropPc), refused + 50);
    EXPECT_EQ(log.Count("players in view already, all nearer"), 1);

    // A kept player is still updated, and one who leaves makes room for the next, however far.
    Feed(at(9001, 12));
    // A drop for a player already kept is an update and passes even though the view is full.
    EXPECT_FLOAT_EQ(Record(9001)->Pos.x, 12);
    Feed(Crowd::DropOut({{0, 9002}}));
    EXPECT_EQ(others.Count(), OtherPlayers::MaxInView - 1);
    // This id was refused at the same distance a moment ago; the place that 9002 left lets it in
    // now.
    Feed(at(20000, 400));
    EXPECT_TRUE(Record(20000));
    EXPECT_EQ(others.Count(), OtherPlayers::MaxInView);
}

TEST_F(OtherPlayersTest, APremiumPlayerStandsInOneAuraThatGoesWithEachBody)
{
    Ready();
    const auto premium = [](Crowd::Player player) {
        Bytes message = Crowd::DropPc(player);
        // The byte 25 places from the end holds the premium grade, and 2 gives the aura whose name
        // is checked below.
        message[message.size() - 25] = 2;
        return message;
    };
    const auto auras = [] {
        std::vector<PremiumFeetAura*> live;
        // The scene may still list an aura whose object has been destroyed, so those are filtered
        // out before counting.
        for (PremiumFeetAura* aura : Scene::Current().FindAll<PremiumFeetAura>())
            if (!aura->Object().IsDestroyed())
                live.push_back(aura);
        return live;
    };
    Feed(premium(Corrin()));
    Frames(1);
    ASSERT_TRUE(Pc(8101));
    ASSERT_EQ(auras().size(), 1u);
    // The aura must follow the body that is registered now, not just any object.
    EXPECT_EQ(auras()[0]->Follow(), &Pc(8101)->Object());
    EXPECT_EQ(auras()[0]->Object().Name(), "PremiumFeet_Advance");

    // Other looks build a new body: the old one's aura goes with it, and the new one stands in its own.
    Crowd::Player dyed = Corrin();
    dyed.HairColor = 0x03E0;
    Feed(premium(dyed));
    Frames(2);
    ASSERT_TRUE(Pc(8101));
    ASSERT_EQ(auras().size(), 1u);
    EXPECT_EQ(auras()[0]->Follow(), &Pc(8101)->Object());
}

TEST_F(OtherPlayersTest, LooksBroadcastsChangeTheRecordAndRebuildThePlayer)
{
    Built();
    // Each case sends one broadcast and then tests the record. The cases run in order on one
    // player and build on each other, so their order matters: a piece put into slot 3 is moved to
    // slot 4 by the next case and removed by the one after.
    struct Case {
        const char* What;
        std::function<void(OtherPlayersTest&)> Send;
        std::function<bool(const PendingPc&)> Holds;
    };
    // The entry is an item id and a disguise, with the grade at byte 40 of the message body if
    // there is one.
    const auto entry = [](ByteWriter& w, uint32_t id, uint32_t disguise, std::optional<uint8_t> grade) {
        w.U32(id).U32(disguise);
        if (grade)
            w.At(40).U8(*grade);
    };
    const Case cases[] = {
        {"release",
         [](auto& t) { t.Send(NetConstants::GctrlPutonReleaseBrd, [](ByteWriter& w) { w.U32(8101).I32(1); }); },
         [](const PendingPc& pc) { return !pc.Worn.contains(1); }},
        {"update of 40 bytes",
         [&](auto& t) {
             t.Send(NetConstants::GctrlPutonUpdateBrd, [&](ByteWriter& w) {
                 // After the player's id come the slot that is emptied and the slot that is
                 // filled. Slot 25 is not worn here, so only slot 3 changes.
                 w.U32(8101).I32(25).I32(3);
                 entry(w, 0x00050005, 7, std::nullopt);
                 // Padding to 40 bytes ends the body just before the grade, which must then read
                 // as 0 and not past the end.
                 w.At(40);
             });
         },
         [](const PendingPc& pc) { return pc.Worn.at(3).Id == 0x00050005 && pc.Worn.at(3).Grade == 0; }},
        {"update of 41 bytes",
         [&](auto& t) {
             t.Send(NetConstants::GctrlPutonUpdateBrd, [&](ByteWriter& w) {
                 // The item goes from slot 3 to slot 4, so the old slot has to be empty
                 // afterwards.
                 w.U32(8101).I32(3).I32(4);
                 entry(w, 0x00060006, 0, 9);
             });
         },
         [](const PendingPc& pc) { return !pc.Worn.contains(3) && pc.Worn.at(4).Grade == 9; }},
        {"update that empties",
         [&](auto& t) {
             t.Send(NetConstants::GctrlPutonUpdateBrd, [&](ByteWriter& w) {
                 w.U32(8101).I32(25).I32(4);
                 // The id 0xFFFFFFFF in the entry clears the slot it is written to.
                 entry(w, 0xFFFFFFFF, 0, std::nullopt);
             });
         },
         [](const PendingPc& pc) { return !pc.Worn.contains(4); }},
        {"second set",
         [](auto& t) { t.Send(NetConstants::GctrlPutonChangeBrd, [](ByteWriter& w) { w.U32(8101).I32(1); }); },
         [](const PendingPc& pc) { return pc.UseArmSub; }},
        {"hair",
         [](auto& t) { t.Send(NetConstants::GctrlInvenHairChangeBrd, [](ByteWriter& w) { w.U32(8101).U32(3); }); },
         [](const PendingPc& pc) { return pc.Hair == 3; }},
        {"face",
         [](auto& t) { t.Send(NetConstants::GctrlInvenFaceChangeBrd, [](ByteWriter& w) { w.U32(8101).U32(5); }); },
         [](const PendingPc& pc) { return pc.Face == 5; }},
        {"hair colour",
         [](auto& t) {
             t.Send(NetConstants::GctrlInvenHairColorChangeBrd, [](ByteWriter& w) { w.U32(8101).U16(0x001F); });
         },
         [](const PendingPc& pc) { return pc.HairColor == 0x001F; }},
        {"scale above the top",
         [](auto& t) { t.Send(NetConstants::GctrlInvenScaleChangeBrd, [](ByteWriter& w) { w.U32(8101).F32(10); }); },
         [](const PendingPc& pc) { return pc.Scale == 5; }},
        {"scale below the bottom",
         [](auto& t) { t.Send(NetConstants::GctrlInvenScaleChangeBrd, [](ByteWriter& w) { w.U32(8101).F32(0.1f); }); },
         [](const PendingPc& pc) { return pc.Scale == 0.2f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const CrowActor* before = Pc(8101);
        // Each case needs a body to begin with, or its disappearance below would prove nothing.
        ASSERT_TRUE(before);
        c.Send(*this);
        EXPECT_TRUE(c.Holds(*Record(8101)));
        // The record has changed and the old body is gone before any frame runs; the frame after
        // it builds the new one.
        EXPECT_FALSE(Pc(8101));
        Frames(1);
        EXPECT_TRUE(Pc(8101));
    }
    // A scale that is no number changes nothing.
    const CrowActor* before = Pc(8101);
    // A NaN compares false with both limits, so clamping to 0.2 and 5 can't be relied on to catch
    // it.
    Send(NetConstants::GctrlInvenScaleChangeBrd, [](ByteWriter& w) { w.U32(8101).F32(std::nanf("")); });
    // Not even a rebuild follows, and the record keeps the 0.2 of the last case.
    EXPECT_EQ(Pc(8101), before);
    EXPECT_EQ(Record(8101)->Scale, 0.2f);
}

TEST_F(OtherPlayersTest, RenameAndLevelUpReachOnlyABuiltPlayer)
{
    // A player still queued is built as it was reported.
    Feed(Crowd::DropPc(Corrin()));
    // Neither broadcast finds a body, and neither changes the record, so the player is later built
    // with the name and level of his drop.
    Send(NetConstants::GctrlInvenRenameBrd, [](ByteWriter& w) { w.U32(8101).CStr("Corwen", 33); });
    Send(NetConstants::GctrlReqLevelUpBrd, [](ByteWriter& w) { w.U32(8101).U16(44); });
    Ready();
    Frames(1);
    ASSERT_TRUE(Pc(8101));
    EXPECT_EQ(Pc(8101)->Object().Name(), "PC_Corrin");
    EXPECT_EQ(Pc(8101)->Info->Level, 30);

    // The HUD is made only now, because the level-up of a built player shows words on it.
    GameHud& hud = GameHud::Create();
    Context().Hud = &hud;
    Send(NetConstants::GctrlReqLevelUpBrd, [](ByteWriter& w) { w.U32(8101).U16(45); });
    EXPECT_EQ(Pc(8101)->Info->Level, 45);
    // The words float up from the next frame on.
    Frames(1);
    EXPECT_EQ(hud.Popups().Count(), 1u);
    Send(NetConstants::GctrlInvenRenameBrd, [](ByteWriter& w) { w.U32(8101).CStr("Cor", 33); });
    EXPECT_EQ(Pc(8101)->Object().Name(), "PC_Cor");
    EXPECT_EQ(*Pc(8101)->Info->LiteralName, "Cor");
}

TEST_F(OtherPlayersTest, MovesStopsAndJumps)
{
    CrowActor& corrin = Built();
    const auto go = [&](Vec3 from, Vec3 to) {
        // After the id and one more value come the place where the player is now and the place he
        // is going to.
        Send(NetConstants::GctrlGotoBrd, [&](ByteWriter& w) { w.U32(8101).U32(1).V3(from).V3(to); });
    };
    go(Vec3(20, 0, 10), Vec3(60, 0, 10));
    EXPECT_TRUE(corrin.Moving());
    EXPECT_NEAR(corrin.Path().back().x, 60, 0.01f);
    // A target half a unit from the sent position is a stop there.
    go(Vec3(40, 0, 10), Vec3(40.5f, 0, 10));
    // No frame has run, so the body still stands at x = 20 while the message puts the player at
    // 40. It walks faster, at 1.6, to catch up.
    EXPECT_NEAR(corrin.Boost(), 1.6f, 1e-5f);
    // The path ends at the sent position, 40, and not at the target, 40.5.
    EXPECT_NEAR(corrin.Path().back().x, 40, 0.01f);
    // A position that is no point is refused whole.
    go(Vec3(std::nanf(""), 0, 10), Vec3(80, 0, 10));
    // The good target of 80 is dropped along with the bad position, and the earlier path stays.
    EXPECT_NEAR(corrin.Path().back().x, 40, 0.01f);
    // The 40 bytes are 8 of header, 4 of id, 4 of the second value and two points of 12.
    EXPECT_TRUE(log.Has("[LIVE] message 3152 (40 bytes): GotoBrdMsg: position is not a sane point"));

    Send(NetConstants::GctrlSkillGoToIdleBrd, [](ByteWriter& w) { w.U32(8101); });
    EXPECT_FALSE(corrin.Moving());

    Send(NetConstants::GctrlJumpPosBrd, [](ByteWriter& w) { w.U32(8101).V3(Vec3(-30, 0, -30)); });
    // A jump places the body at once, without a frame and without walking.
    EXPECT_EQ(corrin.Object().Position(), Vec3(-30, 0, -30));

    SceneObject& avatar = SceneObject::Create("Avatar");
    Context().Actors.Avatar = &avatar;
    Send(NetConstants::GctrlJumpPosBrd, [](ByteWriter& w) { w.U32(7001).V3(Vec3(5, 0, 6)); });
    EXPECT_EQ(avatar.Position(), Vec3(5, 0, 6));
    // For the own character the position last known from the server has to follow too, not only
    // the avatar.
    EXPECT_EQ(Context().Get<MovementSync>().ServerPos(), Vec3(5, 0, 6));

    Send(NetConstants::GctrlUpdateStateBrd, [](ByteWriter& w) { w.U32(8101).U16(40).U16(0); });
    EXPECT_EQ(corrin.HpNow, 40);
    // A maximum of 0 in the message leaves the known one as it was, while the current value is
    // taken.
    EXPECT_EQ(corrin.HpMax, 1);

    // The selected player's frame follows.
    Context().Hud = &GameHud::Create();
    Context().SelectTarget(&corrin);
    Send(NetConstants::GctrlUpdateStateBrd, [](ByteWriter& w) { w.U32(8101).U16(40).U16(80); });
    Frames(1);
    // FindText throws when the text is not on the screen, so the absence of an exception is the
    // check.
    EXPECT_NO_THROW(driver.FindText("Corrin"));
}

/// A stick that the test pushes.
class TestStick : public Component, public MoveInput {
public:
    explicit TestStick(SceneObject& object) : Component(object) {}
    Vec2 MoveDirection() const override { return Push; }
    Vec2 Push{};
};

/// Two floors over one 40 x 40 square: a deck at height 20 above the ground, two cells each.
NavMesh TwoFloors()
{
    NavMesh mesh;
    // The deck comes first and gets cells 0 and 1, the ground gets cells 2 and 3.
    for (const float y : {20.0f, 0.0f}) {
        const auto first = static_cast<int32_t>(mesh.Vertices.size());
        for (const Vec3 corner : {Vec3(0, y, 0), Vec3(40, y, 0), Vec3(40, y, 40), Vec3(0, y, 40)})
            mesh.Vertices.push_back(corner);
        const auto cell = mesh.CellCount();
        // Each square is cut along one diagonal into two triangles, corners 0, 1, 2 and corners 0,
        // 2, 3.
        mesh.CellVerts.insert(mesh.CellVerts.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        // There is one link for each edge, and -1 marks a border. The two triangles share the
        // diagonal, which is the third edge of the first and the first edge of the second. The
        // floors are not linked to each other.
        mesh.CellLinks.insert(mesh.CellLinks.end(), {-1, -1, cell + 1, cell, -1, -1});
    }
    // All four cells share one grid entry, so a lookup by x and z finds both floors and height has
    // to decide.
    mesh.Grid[NavMesh::GridKey(0, 0)] = {0, 1, 2, 3};
    return mesh;
}

TEST_F(OtherPlayersTest, AfterAJumpToTheFloorBelowTheOwnCharacterWalksOnThatFloor)
{
    NavQuery::Current = std::make_shared<NavMesh>(TwoFloors());
    SceneObject& avatar = SceneObject::Create("Avatar");
    auto& walk = avatar.Add<CharacterLocomotion>();
    auto& stick = SceneObject::Create("Stick").Add<TestStick>();
    walk.Joystick = &stick;
    walk.CameraTransform = &SceneObject::Create("View");
    Context().Actors.Avatar = &avatar;
    avatar.SetPosition({30, 20, 10});
    stick.Push = {1, 0};
    // Walking first puts the character firmly on the deck. Without it there would be no earlier
    // floor that could pull it back after the jump.
    Frames(2);
    ASSERT_GT(avatar.Position().x, 30.1f);
    ASSERT_NEAR(avatar.Position().y, 20, 0.01f) << "walking on the deck";

    stick.Push = {};
    // The new place lies under the deck, at the same z and close to the same x, so the floors
    // differ only in height.
    Send(NetConstants::GctrlJumpPosBrd, [](ByteWriter& w) { w.U32(7001).V3(Vec3(30, 0, 10)); });
    ASSERT_EQ(avatar.Position(), Vec3(30, 0, 10));
    // Pushing the other way makes x fall below 30, which shows that the character really walks
    // after the jump.
    stick.Push = {-1, 0};
    Frames(2);
    EXPECT_LT(avatar.Position().x, 29.9f);
    EXPECT_NEAR(avatar.Position().y, 0, 0.01f) << "not back up on the deck above";
}

TEST_F(OtherPlayersTest, AnAttackCancelCutsASwingWhileAStopStopsInstead)
{
    CrowActor& corrin = Built();
    ASSERT_TRUE(corrin.Anim.Get());
    // The message names the attacker, a swing and the target, which is the own character here.
    Send(NetConstants::GctrlAttackBrd, [](ByteWriter& w) { w.U32(8101).I32(0).U32(7001); });
    ASSERT_TRUE(corrin.Anim->Busy());
    Send(NetConstants::GctrlAttackCancelBrd, [](ByteWriter& w) { w.U32(8101); });
    EXPECT_FALSE(corrin.Anim->Busy());

    // The player is set walking first, so that the stop has something to end besides the swing.
    Send(NetConstants::GctrlGotoBrd, [](ByteWriter& w) { w.U32(8101).U32(0).V3(Vec3(20, 0, 10)).V3(Vec3(0, 0, 40)); });
    Send(NetConstants::GctrlAttackBrd, [](ByteWriter& w) { w.U32(8101).I32(2).U32(99); });
    Send(NetConstants::GctrlSkillGoToIdleBrd, [](ByteWriter& w) { w.U32(8101); });
    // The stop ends the walk and lets the swing play on; only the attack cancel cuts it short.
    EXPECT_TRUE(corrin.Anim->Busy());
    EXPECT_FALSE(corrin.Moving());

    // Gestures are for players at peace.
    corrin.Anim->CancelOneShot();
    Send(NetConstants::GctrlReqGestureBrd, [](ByteWriter& w) { w.U32(8101).I32(0); });
    EXPECT_FALSE(corrin.Anim->Busy());
}

/// Whether every weapon the body carries is in its hands; false with none.
bool WeaponsDrawn(const CrowActor& actor)
{
    const auto mounts = actor.Object().GetAllInChildren<WeaponMount>(Inactive::Include);
    // The test for an empty list is needed because all_of is true of an empty range.
    return !mounts.empty() && std::ranges::all_of(mounts, [](const WeaponMount* m) { return m->AttackMode(); });
}

TEST_F(OtherPlayersTest, ADropWalksThePlayerToItsTargetOnlyWhenItSaysItIsMoving)
{
    Ready();
    for (const int32_t action : {0, 1}) {
        Crowd::Player player = Corrin();
        // Action 0 goes to player 8101 and action 1 to 8102. Both drops carry the same target, so
        // only the action can make the difference.
        player.GaeaId = 8101 + static_cast<uint32_t>(action);
        player.Name = action == 0 ? "Standing" : "Walking";
        player.Action = action;
        player.Target = {{60, 0, 10}};
        Feed(Crowd::DropPc(player));
        Frames(1);
        ASSERT_TRUE(Pc(player.GaeaId)) << action;
    }
    EXPECT_FALSE(Pc(8101)->Moving()) << "a stale target is not walked to";
    ASSERT_TRUE(Pc(8102)->Moving());
    EXPECT_NEAR(Pc(8102)->Path().back().x, 60, 0.01f);
}

TEST_F(OtherPlayersTest, TheMoveStateSetsRunningAndPeaceAndTheWeaponsFollowThePeace)
{
    CrowActor& corrin = Built();
    ASSERT_TRUE(corrin.Anim.Get());
    // The weapons are drawn to begin with, so the peace cases below have to put them away.
    ASSERT_TRUE(WeaponsDrawn(corrin));
    struct Case {
        uint32_t Flags;
        bool Running, Peace;
    };
    // Bit 1 means running and bit 4 peace, so 5 sets both and 0 clears both. The last case also
    // shows that the weapons are drawn again.
    for (const Case c : {Case{1, true, false}, Case{4, false, true}, Case{5, true, true}, Case{0, false, false}}) {
        Send(NetConstants::GctrlMoveStateBrd, [&](ByteWriter& w) { w.U32(8101).U32(c.Flags); });
        EXPECT_EQ(corrin.Anim->Running, c.Running) << c.Flags;
        EXPECT_EQ(corrin.Anim->Peace, c.Peace) << c.Flags;
        EXPECT_EQ(WeaponsDrawn(corrin), !c.Peace) << c.Flags;
        // The record keeps the flags as well, so that a body built later starts with them.
        EXPECT_EQ(Record(8101)->ActState, c.Flags);
    }

    // A player only reported so far keeps the bits, and is built with them.
    Crowd::Player tamsin{.GaeaId = 8102, .Name = "Tamsin", .ClassIndex = 2, .Pos = {40, 0, 0}};
    tamsin.Worn[5] = Blade;
    Feed(Crowd::DropPc(tamsin));
    // The world is ready but no frame has run since the drop, so the broadcast finds a record
    // without a body.
    Send(NetConstants::GctrlMoveStateBrd, [](ByteWriter& w) { w.U32(8102).U32(5); });
    ASSERT_FALSE(Pc(8102));
    EXPECT_EQ(Record(8102)->ActState, 5u);
    Frames(1);
    ASSERT_TRUE(Pc(8102) && Pc(8102)->Anim.Get());
    EXPECT_TRUE(Pc(8102)->Anim->Running);
    EXPECT_TRUE(Pc(8102)->Anim->Peace);
    EXPECT_FALSE(WeaponsDrawn(*Pc(8102)));
}

TEST_F(OtherPlayersTest, AGesturePlaysOnlyForALivingPlayerAtPeaceWithThatClip)
{
    Ready();
    struct Case {
        std::string Name;
        uint32_t ActState;
        int32_t Action;
        int32_t Gesture;
        bool Plays;
    };
    // Each later case differs from the first in a single field, so that field alone must be what
    // stops the gesture.
    const std::vector<Case> cases = {
        {"at peace", PendingPc::StatePeace, 0, 0, true},
        {"in battle mode", 0, 0, 0, false},
        {"dead", PendingPc::StatePeace, 11, 0, false},
        {"no such gesture", PendingPc::StatePeace, 0, 1, false},
    };
    uint32_t id = 8101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Crowd::Player player = Corrin();
        // Every case gets a player of its own, from 8102 on, so no clip of an earlier case is
        // still playing.
        player.GaeaId = ++id;
        player.ActState = c.ActState;
        player.Action = c.Action;
        Feed(Crowd::DropPc(player));
        Frames(1);
        ASSERT_TRUE(Pc(id) && Pc(id)->Anim.Get());
        Send(NetConstants::GctrlReqGestureBrd, [&](ByteWriter& w) { w.U32(id).I32(c.Gesture); });
        // The playing gesture is recognised by main number 10, and any other number means that it
        // was refused.
        EXPECT_EQ(Pc(id)->Anim->CurrentMain() == 10, c.Plays);
    }
}

TEST_F(OtherPlayersTest, TheOwnCharacterHearsItsWeaponSetLooksAndName)
{
    GameHud& hud = GameHud::Create();
    Context().Hud = &hud;
    // This message has no player id, since it concerns the own character only.
    Send(NetConstants::GctrlPutonChange, [](ByteWriter& w) { w.I32(1); });
    EXPECT_TRUE(Context().Worn.UseArmSub);
    EXPECT_TRUE(Context().EquipDirty);
    // The flag is lowered between the steps, so that each message has to raise it again by itself.
    Context().EquipDirty = false;
    Send(NetConstants::GctrlInvenHairChangeBrd, [](ByteWriter& w) { w.U32(7001).U32(6); });
    EXPECT_EQ(Context().Get<CharacterJoin>().Hair(), 6);
    EXPECT_TRUE(Context().EquipDirty);
    Context().EquipDirty = false;
    Send(NetConstants::GctrlInvenHairColorChangeBrd, [](ByteWriter& w) { w.U32(7001).U16(0x001F); });
    EXPECT_EQ(Context().Get<CharacterJoin>().HairColor(), 0x001F);
    EXPECT_TRUE(Context().EquipDirty) << "the avatar is rebuilt with its new hair colour";
    Send(NetConstants::GctrlInvenScaleChangeBrd, [](ByteWriter& w) { w.U32(7001).F32(3); });
    EXPECT_EQ(Context().MyScale, 3);
    // The name contains a tag, to try how it gets into a line of text. The search below looks only
    // for the part before the bracket.
    Send(NetConstants::GctrlInvenRenameBrd, [](ByteWriter& w) { w.U32(7001).CStr("A<b>yla", 33); });
    Frames(1);
    EXPECT_NO_THROW(driver.FindText("Switched to your second weapon set."));
    EXPECT_NO_THROW(driver.FindText("Your name is now A"));
}

TEST_F(OtherPlayersTest, EachPlayerOfThePracticeCrowdWearsHairOfItsOwnColourTintedOnTheHairAlone)
{
    const Crowd crowd = Crowd::Practice();
    std::set<uint16_t> colours;
    Ready();
    for (const Crowd::Player& player : crowd.Players) {
        Feed(Crowd::DropPc(player));
        colours.insert(player.HairColor);
    }
    // A set drops duplicates, so equal sizes mean that every colour is different.
    EXPECT_EQ(colours.size(), crowd.Players.size()) << "no two alike";
    EXPECT_FALSE(colours.contains(0)) << "0 leaves the pack's white";
    // One player is built a frame, so the crowd needs as many frames as it has players.
    Frames(static_cast<int>(crowd.Players.size()));
    for (const Crowd::Player& player : crowd.Players) {
        SCOPED_TRACE(player.Name);
        ASSERT_TRUE(Pc(player.GaeaId));
        // If the colour gave no tint, value() would throw and end the test here.
        const Color tint = CharacterMaterials::HairTint(player.HairColor).value();
        int hair = 0;
        Pc(player.GaeaId)
            ->Object()
            .ForEachInChildren<Renderer>(
                [&](Renderer& renderer) {
                    const bool isHair = ContainsIgnoreCase(renderer.Object().Name(), "hair");
                    hair += isHair ? 1 : 0;
                    // The comparison works both ways: hair must have the tint, and every other
                    // material must not have it.
                    for (const auto& material : renderer.Materials())
                        if (material)
                            EXPECT_EQ(material->MainColor() == tint, isHair) << renderer.Object().Name();
                },
                Inactive::Include);
        // Exactly one hair renderer is expected; without this check a body with no hair would pass
        // the loop.
        EXPECT_EQ(hair, 1);
    }
}

} // namespace
} // namespace qel
