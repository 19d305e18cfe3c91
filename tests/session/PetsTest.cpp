#include "session/social/Pets.h"

#include "base/ByteWriter.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/LazyTable.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/core/MapTravel.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemUse.h"
#include "session/social/PetBehaviour.h"
#include "session/social/PetCards.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/SkillWriter.h"
#include "testbed/server/game/PetDesk.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/ItemsRig.h"
#include "view/hud/GameHud.h"
#include "world/CrowActor.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace qel {
namespace {

namespace wire = testbed::wire;
using Desk = testbed::PetDesk;

// Summon leaves this card in cell (1, 0), so a test that counts bag entries afterwards has to
// count it too. The refused food, for instance, ends at two entries: the food and the card.
constexpr uint32_t CardId = 0x00010007;
constexpr uint32_t BladeId = 0x00010001;
/// A request no server knows, to make the desk drop loot.
constexpr int32_t DropTrigger = 9001;

class PetsTest : public testing_session::ItemsRig {
protected:
    Pets& pets() { return Context().Get<Pets>(); }
    // Looks in the client's own inventory, not in the desk's bag, and gives null for an empty
    // cell. Callers hand the result straight to UseItem, so the cell must have been stocked first.
    std::shared_ptr<InvItem> ClientItem(int x, int y)
    {
        for (const auto& item : Context().State.Inventory)
            if (item->X == x && item->Y == y)
                return item;
        return nullptr;
    }
    /// Puts items into the desk's bag and waits for the client to know them: the desk tells the client only as
    /// it moves things, so each is announced as an insert.
    void Stock(std::initializer_list<std::pair<testbed::ItemDesk::Cell, testbed::ItemDesk::Item>> items)
    {
        // The item goes onto the desk before the client hears of it, so a request the client makes
        // on the news already finds it on the server's side.
        for (const auto& [cell, item] : items) {
            desk.Put(cell, item);
            Feed(wire::Message(NetConstants::GctrlInvenInsert,
                               [&](ByteWriter& w) { w.Raw(testbed::ItemDesk::Entry(cell, item)); }));
        }
    }
    /// The pet summoned from its card in cell (1, 0) and built.
    CrowActor& Summon()
    {
        Stock({{{1, 0}, {CardId, 1}}});
        Context().Get<ItemUse>().UseItem(ClientItem(1, 0));
        // gtest's ASSERT needs a function that returns void, and this one returns the actor, so
        // the check is the non-fatal kind.
        EXPECT_TRUE(FramesUntil([&] { return pets().MyPetActor() != nullptr; }));
        // The summon sends the pet's skill again; the answer to it comes before what the test does next.
        FramesUntil([&] { return !Sent(NetConstants::PetReqSkillChangeA).empty(); }, 50);
        // The wait above is bounded at 50 frames and its result is dropped, so a missing skill
        // request is no failure here. These frames give the answer time to arrive; the medicine
        // test, for one, feeds a different skill right after the summon, and a late answer could
        // replace it.
        Frames(5);
        return *pets().MyPetActor();
    }
    // Filters the whole record of requests in the order they came and returns copies. A size taken
    // earlier therefore serves as the index of the next request of that type, which is how the
    // follow test reads sent[before].
    std::vector<wire::Request> Sent(int32_t type) const
    {
        std::vector<wire::Request> sent;
        for (const wire::Request& r : field.Requests())
            if (r.Type == type)
                sent.push_back(r);
        return sent;
    }

    // Built on the rig's own field and item desk, so pet requests and item moves work on one bag
    // and one hand. Both belong to the base class, which is constructed before this member and
    // destroyed after it.
    Desk petDesk{field, desk};
};

TEST_F(PetsTest, TheCardBringsThePetOutBesideThePlayer)
{
    // Has to be set before the summon. The point is about 707 from the origin, so a pet found
    // within 12 of the origin was moved there by the client.
    petDesk.SpawnAt({500, 0, 500});
    CrowActor& pet = Summon();
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(Sent(NetConstants::PetReqUseCard).size(), 1u);
    // The argument is a byte offset into the body. The card's cell starts at 0, and at 4 comes 1
    // for a use from the bag, where the summon after a map change sends 0.
    EXPECT_EQ(Sent(NetConstants::PetReqUseCard)[0].I32(4), 1) << "the bag's own summon";
    EXPECT_TRUE(Says("Pip came out."));
    EXPECT_EQ(pets().MyPet->DbId, Desk::DbId);
    EXPECT_EQ(pets().MyPet->Full, Desk::StartFull);
    ASSERT_EQ(pets().MyPet->Skills.size(), 1u);
    // Far off, it is placed 10 to the avatar's right and 4 behind.
    EXPECT_LT(glm::length(pet.Object().Position()), 12.f);
    // At its figure's own size (the borrowed golem's 1.25), with its record's health.
    EXPECT_EQ(pet.Object().LocalScale(), Vec3(1.25f));
    EXPECT_GT(pet.HpMax, 1u);
    EXPECT_EQ(pet.HpNow, pet.HpMax);
    // The active skill is sent again after the summon.
    EXPECT_TRUE(FramesUntil([&] { return !Sent(NetConstants::PetReqSkillChangeA).empty(); }));
    EXPECT_EQ(Sent(NetConstants::PetReqSkillChangeA)[0].U32(0), Desk::FetchSkill);
    EXPECT_EQ(Sent(NetConstants::PetReqSkillChangeA)[0].I32(4), 0);
    // Its active skill stands on the HUD as "A"; without the dual skill there is no "B".
    SceneObject& hudRoot = hud->Object();
    const SceneObject* row = hudRoot.FindDescendant("PetSkills");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsActiveSelf());
    EXPECT_TRUE(hudRoot.FindDescendant("PetSk0")->IsActiveSelf());
    EXPECT_FALSE(hudRoot.FindDescendant("PetSk1")->IsActiveSelf());

    // The card again puts the pet away, and its skills leave the HUD.
    Context().Get<ItemUse>().UseItem(ClientItem(1, 0));
    EXPECT_TRUE(FramesUntil([&] { return !pets().MyPet; }));
    EXPECT_EQ(Sent(NetConstants::PetReqUnuseCard)[0].U32(4), Desk::DbId);
    // The HUD needs a frame to follow the pet's leaving. The row is hidden rather than destroyed,
    // so the pointer found while the pet was out is read again below.
    Frames(1);
    EXPECT_FALSE(row->IsActiveSelf());
}

TEST_F(PetsTest, ASummonReplyTooShortForItsFieldsChangesNothing)
{
    // Pip is already out, so a reply that was applied in part would show up as the name Other.
    Summon();
    struct Case {
        size_t Length;
        int32_t Result;
        std::string_view Text;
    };
    // Code 0 gives the general failure line at both lengths. Code 4 has a text of its own, and 12,
    // which has none, is told with its number.
    for (const Case& c : {Case{140, 0, "Could not summon that pet."}, Case{152, 0, "Could not summon that pet."},
                          Case{152, 4, "Your pet is too hungry to come out. Feed it first."},
                          Case{200, 12, "The pet couldn't be summoned (12)."}}) {
        // The code is written 8 bytes before the end, and it and the number after it fill those 8
        // bytes. With Length 140 the code sits at 132 and the body ends at exactly 140.
        Feed(wire::Message(NetConstants::PetReqUseCardFb,
                           [&](ByteWriter& w) { w.CStr("Other", 13).At(c.Length - 8).I32(c.Result).U32(77); }));
        EXPECT_TRUE(Says(c.Text)) << c.Length;
        ASSERT_TRUE(pets().MyPet);
        EXPECT_EQ(pets().MyPet->Name, "Pip") << c.Length;
    }
}

// The distances bracket the limits: at 30 the pet stays, at 31 it walks with flags 0x01, and at 61
// it runs with 0x11, which is the walking bit plus 0x10.
TEST_F(PetsTest, ThePetFollowsWalkingAndRunningWhenFarBehind)
{
    CrowActor& pet = Summon();
    struct Case {
        float Distance;
        uint32_t Flags;
    };
    for (const Case& c : {Case{30, 0}, Case{31, 0x01}, Case{61, 0x11}}) {
        // Requests of earlier cases stay in the record, so the count before the teleport marks
        // where this case's own begin.
        const size_t before = Sent(NetConstants::PetReqGoto).size();
        pet.Teleport({c.Distance, 0, 0});
        Pass(1.1f);
        const auto sent = Sent(NetConstants::PetReqGoto);
        // Flags of 0 in the table mean that no request is expected, not a request that carries 0.
        if (c.Flags == 0) {
            EXPECT_EQ(sent.size(), before) << c.Distance;
            continue;
        }
        ASSERT_GT(sent.size(), before) << c.Distance;
        // The first new request is the one to read: it starts where the teleport put the pet,
        // while a later one could start closer to the avatar.
        const wire::Request& go = sent[before];
        EXPECT_EQ(go.U32(0), Desk::Guid);
        // The body holds the guid at 0, the start point at 4, the goal at 16 and the flags at 28.
        // A point is three floats, so the goal's x follows 12 bytes after the start's.
        EXPECT_FLOAT_EQ(go.F32(4), c.Distance);
        EXPECT_FLOAT_EQ(go.F32(16), 20) << "20 from the avatar, on the pet's side";
        EXPECT_EQ(go.U32(28), c.Flags) << c.Distance;
    }
    // Runs only when the variable names a folder, and asserts nothing; it just leaves a picture
    // there.
    if (const char* folder = std::getenv("QEL_SCREENSHOTS")) {
        // The player as a plain stand-in body, the pet trotting after it.
        RenderSettings::Fog() = {};
        SceneObject& ground = Primitives::Create(PrimitiveKind::Plane, "Ground");
        ground.SetLocalScale(Vec3(12, 1, 12));
        ground.Get<Renderer>()->GetMaterial()->SetMainColor(Color(0.36f, 0.45f, 0.3f, 1));
        SceneObject& player = Primitives::Create(PrimitiveKind::Capsule, "Player");
        player.SetLocalScale(Vec3(6, 9, 6));
        player.SetPosition({0, 9, 0});
        // 45 lies between the walking case at 31 and the running case at 61, and the short pass
        // catches the pet on its way.
        pet.Teleport({45, 0, 0});
        Pass(0.6f);
        Camera& camera = *Camera::Main();
        camera.Background = Color{0.55f, 0.68f, 0.8f, 1};
        camera.Object().SetPosition({20, 22, 75});
        camera.Object().LookAt({20, 8, 0});
        Frames(10);
        driver.Screenshot(Path(folder) / "pet-follows.png");
        // Both bodies were made just for the picture and are taken out of the scene again.
        ground.Destroy();
        player.Destroy();
    }
}

// Follows one drop through the whole chain: loot on the ground, the pet's claim, the grant, the
// run, the pick-up request and the item in the bag. A wait that fails early stops the test, as the
// later steps build on it.
TEST_F(PetsTest, ThePetFetchesTheLootItIsGranted)
{
    CrowActor& pet = Summon();
    pet.Teleport({10, 0, 0});
    // Armed before the trigger goes out, because the drop hangs on the next request of that type.
    // The drop's id is known from here on and is used for the grant and for the pick-up check.
    const uint32_t drop = desk.DropOnNext(DropTrigger, {BladeId, 1}, {40, 0, 5});
    Context().SendField(DropTrigger);
    // The client must list the loot before the pet can find it nearby, so the grant is set up
    // after this wait.
    ASSERT_TRUE(FramesUntil([&] { return Context().Get<GroundLootTable>().HasLoot(GroundLootTable::CrowItem, drop); }));
    petDesk.Grant(drop, {40, 0, 5});
    // Loot near the pet makes it ask; the granted drop is fetched: a run with the pickup flag, then the ask.
    ASSERT_TRUE(FramesUntil([&] { return !Sent(NetConstants::GctrlReqFieldToInven).empty(); }, 1500));
    const auto rights = Sent(NetConstants::PetGetRightOfItemA);
    ASSERT_FALSE(rights.empty());
    ByteWriter asked;
    asked.U32(Desk::Guid).I32(0);
    // Comparing the whole body also catches an extra or a missing byte, which reading single
    // fields would miss.
    EXPECT_EQ(rights.front().Body, asked.Take()) << "the pet's guid and the fetching skill's pickup kind";
    const auto goes = Sent(NetConstants::PetReqGoto);
    ASSERT_FALSE(goes.empty());
    // 0x51 is the running 0x11 of the follow test with the pickup bit 0x40 added.
    EXPECT_EQ(goes.front().U32(28), 0x51u);
    // The pet stops short of the loot by its pickup gap, on its own side of it.
    const wire::Request& go = goes.front();
    const float fromX = go.F32(4), fromZ = go.F32(12), toX = go.F32(16), toZ = go.F32(24);
    // The goal must lie at the gap's distance from the loot, but this alone would also accept a
    // point beside it or beyond it.
    EXPECT_NEAR(std::hypot(40 - toX, 5 - toZ), PetBehaviour::PickupGap, 0.01f);
    // The way to the loot is longer than the way to the goal by exactly the gap only when the goal
    // lies on the straight line between. From (10, 0) to (40, 5) is about 30.41, so the run has to
    // cover 30.41 less the gap. A goal behind the loot would make the difference negative.
    EXPECT_NEAR(std::hypot(40 - fromX, 5 - fromZ) - std::hypot(toX - fromX, toZ - fromZ), PetBehaviour::PickupGap,
                0.01f);
    const wire::Request pickup = Sent(NetConstants::GctrlReqFieldToInven).front();
    // The drop's id is at 4, and the single byte at 8 tells a pick-up by the pet.
    EXPECT_EQ(pickup.U32(4), drop);
    EXPECT_EQ(pickup.Body.at(8), 1) << "the pet's pickup";
    // Two entries are the pet's card and the fetched blade.
    EXPECT_TRUE(FramesUntil([&] { return desk.Ground().empty() && ClientBag().size() == 2; }));
    // One stop for the whole fetch; a repeated one would fail here.
    EXPECT_EQ(Sent(NetConstants::PetReqStop).size(), 1u);
}

TEST_F(PetsTest, GrantedLootIsKeptUpToItsBoundNewestFirst)
{
    // Builds a message of 30 grants. The leading count has to match the number of entries written
    // after it, and an entry is 20 bytes: two 4-byte numbers and three floats.
    const auto grant = [](uint32_t first) {
        return wire::Message(NetConstants::PetGetRightOfItemAFb, [&](ByteWriter& w) {
            w.U16(30);
            for (uint32_t i = 0; i < 30; ++i)
                w.I32(3).U32(first + i).F32(1).F32(0).F32(1);
            w.I32(0);
        });
    };
    // Steps of 100 keep the ids of the rounds apart: round 0 grants 0 to 29 and round 9 grants 900
    // to 929. Of the 300 grants the ids 800 to 829 and 900 to 929 remain, which makes the bound
    // 60.
    for (uint32_t round = 0; round < 10; ++round)
        Feed(grant(round * 100));
    // New grants join at the back and the bound takes from the front, so the back is the newest.
    const auto& drops = pets().Drops;
    ASSERT_EQ(drops.size(), Pets::MaxDrops);
    EXPECT_EQ(drops.back().GlobId, 929u) << "the last grant is fetched first";
    EXPECT_EQ(drops.front().GlobId, 800u) << "the oldest grants went";
}

TEST_F(PetsTest, AMedicinePetWaitsOutThePotionsCoolDown)
{
    // The skill table gains a medicine skill, which the pet then learns.
    const std::vector<testbed::PracticeSkill> skills = {{.Main = 1, .Sub = 5, .Name = "Fetch", .BasicType = 19},
                                                        {.Main = 1, .Sub = 6, .Name = "Medic", .BasicType = 28}};
    Files::Write(pack.data.Path() / "Data" / "glogic" / "skill.ssf",
                 testbed::PcContainer("SKILL", 515, testbed::SkillBody(skills),
                                      &testbed::PackKeys::Standard().GetTable("V2021_1913_RYOZP_H4_BuildCh")));
    // The new skill file must be written before this step, which makes tables loaded earlier out
    // of date. The summon comes after both, so the pet works with the new rows.
    DataGeneration::Advance();
    // The sub number 6 stands in the upper 16 bits and the main number 1 in the lower ones,
    // matching the Medic row above.
    constexpr uint32_t Medic = 0x00060001;
    constexpr uint32_t Potion = 0x00010006;
    Summon();
    Feed(wire::Message(NetConstants::PetReqSkillChangeAFb, [](ByteWriter& w) { w.U32(Medic); }));
    // Fatal, since a pet still on its fetching skill would give no potion and the rest would fail
    // for the wrong reason.
    ASSERT_EQ(pets().MyPet->SkillA, Medic);
    Stock({{{2, 0}, {Potion, 20}}});
    // The quick slot is written straight into the client's state, without a request to the server.
    Context().State.ActionQuick[0] = Potion;
    // Sets HP to 50 of 1000, far enough down that a potion fits.
    Feed(wire::Message(NetConstants::GctrlUpdateState,
                       [](ByteWriter& w) { w.U16(50).U16(1000).U16(10).U16(10).U16(10).U16(10); }));

    // Low on HP: the pet gives the potion.
    ASSERT_TRUE(FramesUntil([&] { return Sent(NetConstants::GctrlReqInvenDrug).size() == 1; }));
    // The request names the potion by its cell, and 2 is the x it was stocked at.
    EXPECT_EQ(Sent(NetConstants::GctrlReqInvenDrug)[0].U16(0), 2);
    // The server starts the potions' cool-down by kind: 3 s, and the pet waits it out.
    Feed(wire::Message(NetConstants::GctrlItemCooltimeUpdate,
                       [](ByteWriter& w) { w.Zeros(4).U32(2).I64(1000).I64(1003).I32(1); }));
    // Counted after the cool-down arrives, so a potion given just before it is not held against
    // the wait. The two times in the message, 1000 and 1003, are 3 s apart: 2.5 s falls short of
    // that, and one more second makes 3.5.
    const size_t given = Sent(NetConstants::GctrlReqInvenDrug).size();
    Pass(2.5f);
    EXPECT_EQ(Sent(NetConstants::GctrlReqInvenDrug).size(), given) << "nothing while the potion cools down";
    Pass(1);
    EXPECT_GT(Sent(NetConstants::GctrlReqInvenDrug).size(), given) << "the next once it has";
}

TEST_F(PetsTest, FedFromAStackWithAFullBagTheRestGoesBack)
{
    Summon();
    const uint32_t food = Desk::FoodId;
    Stock({{{0, 0}, {food, 5}}});
    // Fills a bag of 5 by 10 cells except (0, 0), which has the food, and (1, 0), which has the
    // card. That makes 48 blades and leaves no free cell to split into.
    for (uint16_t y = 0; y < 10; ++y)
        for (uint16_t x = 0; x < 5; ++x)
            if (y != 0 || x > 1)
                Stock({{{x, y}, {BladeId, 1}}});
    Context().Get<ItemUse>().UseItem(ClientItem(0, 0));
    EXPECT_TRUE(FramesUntil([&] { return Says("Your pet ate. Fullness 60%."); }));
    // Without a free cell the whole stack goes through the hand, one is eaten and the other four
    // return to the cell.
    EXPECT_TRUE(Sent(NetConstants::GctrlReqInvenSplit).empty());
    // The rest is put back after the reply that the pet ate, so this needs a wait of its own.
    EXPECT_TRUE(FramesUntil([&] { return desk.Bag()[{0, 0}] == testbed::ItemDesk::Item{food, 4}; }));
    EXPECT_FALSE(desk.Hand());
    // Fullness is kept in tenths of a percent: 600 here is the 60% of the message. The client and
    // the desk have to agree on it.
    EXPECT_EQ(pets().MyPet->Full, 600);
    EXPECT_EQ(petDesk.Full(), 600);
}

TEST_F(PetsTest, FromAStackWithRoomOneIsSplitOffAndFed)
{
    Summon();
    const uint32_t food = Desk::FoodId;
    Stock({{{0, 0}, {food, 5}}});
    Context().Get<ItemUse>().UseItem(ClientItem(0, 0));
    EXPECT_TRUE(FramesUntil([&] { return Says("Your pet ate. Fullness 60%."); }));
    // With free cells, one is split off and fed. The stack of 5 ends at 4 as with a full bag, but
    // by a split instead of a put back.
    EXPECT_EQ(Sent(NetConstants::GctrlReqInvenSplit).size(), 1u);
    EXPECT_EQ((desk.Bag()[{0, 0}]), (testbed::ItemDesk::Item{food, 4}));
    EXPECT_FALSE(desk.Hand());
}

TEST_F(PetsTest, ARefusedFoodGoesBackIntoTheBag)
{
    Summon();
    // Set before the food is used, so the first and only feeding is the one refused.
    petDesk.RefuseFood(true);
    Stock({{{0, 0}, {Desk::FoodId, 1}}});
    Context().Get<ItemUse>().UseItem(ClientItem(0, 0));
    EXPECT_TRUE(FramesUntil([&] { return Says("Your pet couldn't eat that."); }));
    // Both conditions are needed, since the food is out of the bag while the hand holds it. The
    // two entries are the food and the card.
    EXPECT_TRUE(FramesUntil([&] { return !desk.Hand() && desk.Bag().size() == 2; }));
    EXPECT_EQ(petDesk.Full(), Desk::StartFull);
}

TEST_F(PetsTest, ASplitThatNeverComesEndsTheFeedingAndItsSilence)
{
    Summon();
    Stock({{{0, 0}, {Desk::FoodId, 5}}});
    // Silenced only now, because the summon needs the server's answers. Messages fed to the client
    // still reach it, which the insert below relies on.
    field.Silence(true);
    Context().Get<ItemUse>().UseItem(ClientItem(0, 0));
    // No answer comes, so the client has to give up by itself within the frames this wait allows.
    EXPECT_TRUE(FramesUntil([&] { return Says("Couldn't split one pet food off the stack."); }));
    EXPECT_FALSE(Context().Get<PetCards>().Busy());
    // The next real insert is announced again.
    Feed(wire::Message(NetConstants::GctrlInvenInsert, [](ByteWriter& w) {
        w.Raw(testbed::ItemDesk::Entry({4, 4}, {BladeId, 1}));
    }));
    EXPECT_TRUE(Says("Obtained Harbor Blade"));
    EXPECT_TRUE(Sent(NetConstants::PetReqGiveFood).empty());
}

TEST_F(PetsTest, ThePetComesBackAfterAMapChange)
{
    Summon();
    // The server puts the pet away for the gate, marked to come out again.
    Feed(wire::Message(NetConstants::PetReqUnuseCardFb, [](ByteWriter& w) { w.Zeros(4).U8(1); }));
    EXPECT_FALSE(pets().MyPet);
    EXPECT_EQ(pets().RegenDb, Desk::DbId);
    // Called directly, as no map is really changed. It starts the wait for the automatic summon.
    pets().OnMapEntered();
    Pass(2);
    // The one request is the summon from the start of the test; a second one would mean the client
    // did not wait.
    EXPECT_TRUE(Sent(NetConstants::PetReqUseCard).size() == 1u) << "not before 2.5 s";
    EXPECT_TRUE(FramesUntil([&] { return pets().MyPetActor() != nullptr; }));
    const auto uses = Sent(NetConstants::PetReqUseCard);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[1].U16(0), 1);
    EXPECT_EQ(uses[1].I32(4), 0) << "the automatic summon";
    // The remembered pet is cleared once it is out, so another map entry has nothing left to
    // summon.
    EXPECT_EQ(pets().RegenDb, 0u);
}

// Summon is not called, so the bag has no card either. The refusal shows without a wait for
// frames, and no food request goes out.
TEST_F(PetsTest, PetItemsNeedThePetOut)
{
    Stock({{{0, 0}, {Desk::FoodId, 1}}});
    Context().Get<ItemUse>().UseItem(ClientItem(0, 0));
    EXPECT_TRUE(Says("You need the pet's card in your bag."));
    EXPECT_TRUE(Sent(NetConstants::PetReqGiveFood).empty());
}

TEST_F(PetsTest, ASkinPackAndADualSkillCardGoOntoThePetCardThroughTheHandAndBack)
{
    Summon();
    // Read from the pet rather than written down, as the dual-skill request must carry the type of
    // the pet that is out.
    const int32_t petType = pets().MyPet->Type;
    struct Case {
        std::string_view Name;
        uint32_t Item;
        uint8_t X;
        int32_t Request;
        // Writes the body the request is expected to have. A std::function is used because one
        // case captures the pet's type while the other captures nothing.
        std::function<void(ByteWriter&)> Body;
    };
    constexpr uint32_t SkinPack = 0x0001002A, DualSkill = 0x0001002B;
    const Case cases[] = {
        {"a skin pack names the card and the pack", SkinPack, 3, NetConstants::PetSkinPackOpen,
         [](ByteWriter& w) { w.U16(1).U16(0).U32(SkinPack); }},
        {"a dual-skill card names the card and the pet's type", DualSkill, 4, NetConstants::PetReqEnableDualSkill,
         [&](ByteWriter& w) { w.U16(1).U16(0).I32(petType); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Stock({{{c.X, 0}, {c.Item, 1}}});
        // An index into the full record, which still holds the summon and, in the second round,
        // the first case's requests.
        const size_t before = field.Requests().size();
        const size_t puts = Sent(NetConstants::GctrlReqHoldToInven).size();
        Context().Get<ItemUse>().UseItem(ClientItem(c.X, 0));
        // The put back is the last of the three steps, so once it has been sent the two before it
        // are in the record as well.
        ASSERT_TRUE(FramesUntil([&] { return Sent(NetConstants::GctrlReqHoldToInven).size() == puts + 1; }));
        // The hold, the request onto the card, the put back, in that order.
        std::vector<wire::Request> steps = field.Requests();
        // Drops what came before this case, then whatever is not one of the three steps, since
        // other requests may fall between them. The order of what remains is unchanged, which is
        // what the checks below rest on.
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(before));
        std::erase_if(steps, [&](const wire::Request& r) {
            return r.Type != NetConstants::GctrlReqInvenToHold && r.Type != c.Request &&
                   r.Type != NetConstants::GctrlReqHoldToInven;
        });
        ASSERT_EQ(steps.size(), 3u);
        ByteWriter body;
        c.Body(body);
        EXPECT_EQ(steps[0].Type, NetConstants::GctrlReqInvenToHold);
        // A cell is two 16-bit numbers, low byte first, so cell (3, 0) reads 3, 0, 0, 0.
        EXPECT_EQ(steps[0].Body, (Bytes{c.X, 0, 0, 0}));
        EXPECT_EQ(steps[1].Type, c.Request);
        EXPECT_EQ(steps[1].Body, body.Data());
        EXPECT_EQ(steps[2].Type, NetConstants::GctrlReqHoldToInven);
        // The item returns to the cell it was taken from, and four zero bytes follow the cell.
        EXPECT_EQ(steps[2].Body, (Bytes{c.X, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(FramesUntil([&] { return !desk.Hand() && desk.Bag().contains({c.X, 0}); }));
    }
}

TEST_F(PetsTest, ARenameIsSentTrimmedAndAnOverlongOneIsRefused)
{
    Summon();
    Stock({{{2, 0}, {0x00010009, 1}}});
    // Without its spaces the first name has exactly 12 letters, the longest allowed; the second
    // has 13. The card is used anew for both, and a single rename request may come of it.
    for (const std::string_view typed : {"  Bramblethorn  ", "Bramblethorny"}) {
        Context().Get<ItemUse>().UseItem(ClientItem(2, 0));
        // The frames let the name window open before anything is typed into it.
        Frames(2);
        driver.Type(typed);
        driver.Tap(driver.Find("Ok"));
    }
    EXPECT_TRUE(Says("Pet names are 1 to 12 letters."));
    ASSERT_TRUE(FramesUntil([&] { return !Sent(NetConstants::PetReqRename).empty(); }));
    const auto renames = Sent(NetConstants::PetReqRename);
    ASSERT_EQ(renames.size(), 1u);
    // The name takes a fixed 13 bytes, which 12 letters and a closing zero fill completely. The
    // rename card's cell (2, 0) follows at 13 and 15 without padding.
    EXPECT_EQ(renames[0].Text(0, 13), "Bramblethorn");
    EXPECT_EQ(renames[0].U16(13), 2);
    EXPECT_EQ(renames[0].U16(15), 0);
}

TEST_F(PetsTest, ABookTeachesThePetOutAndARevivalCardOffersTheDeadPetsByName)
{
    constexpr uint32_t Book = 0x00010022, Revival = 0x00010023;
    Stock({{{2, 0}, {Book, 1}}, {{3, 0}, {Revival, 1}}});
    // Used before the summon on purpose: the client refuses by itself, and the count further down
    // shows that nothing was sent.
    Context().Get<ItemUse>().UseItem(ClientItem(2, 0));
    EXPECT_TRUE(Says("Summon your pet first."));
    Summon();
    Context().Get<ItemUse>().UseItem(ClientItem(2, 0));
    ASSERT_TRUE(FramesUntil([&] { return !Sent(NetConstants::PetReqLearnSkill).empty(); }));
    ASSERT_EQ(Sent(NetConstants::PetReqLearnSkill).size(), 1u) << "none was sent without the pet";
    // The book's cell (2, 0) comes first, and five zero bytes complete the nine.
    EXPECT_EQ(Sent(NetConstants::PetReqLearnSkill)[0].Body, (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0}));

    // The server lists two dead pets, the second without a name; the pick goes back with the card's cell.
    field.On(NetConstants::PetReqPetReviveInfo, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::PetReqPetReviveInfoFb, [](ByteWriter& w) {
            // A pet takes 28 bytes: 4 for its id, 13 for the name and 11 more. The nameless one
            // therefore starts at 28, and the number of pets stands behind the list at 568.
            w.U32(501).CStr("Bramble", 13).Zeros(11).U32(502).Zeros(24).At(568).U16(2);
        }));
    });
    // Both answers are registered before the card is used. The 1 at offset 4 is what the client
    // tells as a revival.
    field.On(NetConstants::PetReqRevive, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::PetReqReviveFb, [](ByteWriter& w) { w.Zeros(4).I32(1).Zeros(4); }));
    });
    Context().Get<ItemUse>().UseItem(ClientItem(3, 0));
    ASSERT_TRUE(FramesUntil([&] { return Says("Revive which pet?"); }));
    EXPECT_TRUE(Says("Bramble"));
    ASSERT_EQ(Sent(NetConstants::PetReqPetReviveInfo).size(), 1u);
    EXPECT_EQ(Sent(NetConstants::PetReqPetReviveInfo)[0].Body.size(), 4u);
    // A pet without a name is listed by its id, and this entry is tapped to show that the pick,
    // not the first pet, is sent.
    driver.Tap(driver.FindText("Pet 502"));
    ASSERT_TRUE(FramesUntil([&] { return Says("Your pet was revived."); }));
    ASSERT_EQ(Sent(NetConstants::PetReqRevive).size(), 1u);
    EXPECT_EQ(Sent(NetConstants::PetReqRevive)[0].U32(0), 502u);
    // The revival card's cell (3, 0) follows the chosen id.
    EXPECT_EQ(Sent(NetConstants::PetReqRevive)[0].U16(4), 3);
    EXPECT_EQ(Sent(NetConstants::PetReqRevive)[0].U16(6), 0);
}

TEST_F(PetsTest, ThePetsRepliesAndNewsAreTold)
{
    Summon();
    struct Case {
        Bytes Message;
        std::string_view Line;
    };
    // Serves the replies whose body is nothing but a result code.
    const auto result = [](int32_t type, int32_t code) {
        return wire::Message(type, [code](ByteWriter& w) { w.I32(code); });
    };
    const Case cases[] = {
        {wire::Message(NetConstants::PetReqRenameFb, [](ByteWriter& w) { w.I32(5).CStr("Moss", 13).Zeros(4); }),
         "Your pet has a new name."},
        {result(NetConstants::PetReqRenameFb, 9), "That name can't be used."},
        {result(NetConstants::PetReqRenameFb, 2), "You don't have the rename card."},
        {wire::Message(NetConstants::PetReqRenameBrd,
                       [](ByteWriter& w) { w.U32(Desk::Guid).CStr("<b>Moss</b>", 13).Zeros(20); }),
         "Pet renamed to <b>Moss</b>."},
        {wire::Message(NetConstants::PetReqEnableDualSkillFb,
                       [](ByteWriter& w) { w.U32(Desk::DbId).Zeros(4).I32(1).I32(0); }),
         "Your pet can now use two skills at once."},
        {result(NetConstants::PetReqChangeColorFb, 2), "Couldn't do that: summon the pet first."},
        {result(NetConstants::PetReqChangeStyleFb, 7), "Couldn't do that: code 7."},
        {result(NetConstants::PetReqSlotToHoldFb, 1), "Pet accessory change failed."},
        {wire::Message(NetConstants::PetSad, [](ByteWriter& w) { w.U8(1); }), "Your pet looks sad. Feed it."},
        {result(NetConstants::PetSkinPackOpenFb, 3), "The pet skin wore off."},
        {result(NetConstants::PetReqLearnSkillFb, 4), "Couldn't do that: your pet already knows it."},
        {result(NetConstants::PetReqLearnSkillFb, 1), "Your pet learned a new skill."},
        {wire::Message(NetConstants::PetNotEnoughInven), "Your bag is full; your pet stopped picking up."},
    };
    // The cases run in order on one pet and add up. The name checked at the end comes from the
    // later rename broadcast, which replaced Moss from the first reply.
    for (const Case& c : cases) {
        Feed(c.Message);
        EXPECT_TRUE(Says(c.Line)) << c.Line;
    }
    EXPECT_EQ(pets().MyPet->Name, "<b>Moss</b>") << "stored raw, shown disarmed";
    EXPECT_TRUE(pets().MyPet->Dual);
    EXPECT_TRUE(Context().State.PetSad);
    EXPECT_EQ(pets().MyPet->Skills.size(), 1u) << "a learned reply without a known skill adds none";
    // The decoder leaves the accessory moves of the hand to others and owns the colour broadcast.
    EXPECT_FALSE(Context().Messages.HasOwner(NetConstants::PetReqHoldToSlot));
    EXPECT_FALSE(Context().Messages.HasOwner(NetConstants::PetReqSlotToHold));
    EXPECT_TRUE(Context().Messages.HasOwner(NetConstants::PetReqChangeColorBrd));
}

TEST(PetRules, MedicineHealsOnlyWhatFitsAndPickupKindsFollowTheSkill)
{
    ItemInfo potion;
    potion.CureVolume = 100;
    // The arguments after the potion are the full amount and what is missing. A flat 100 does not
    // fit into 50 missing, fits exactly into 100, and nothing missing needs no potion.
    EXPECT_FALSE(PetBehaviour::Heals(potion, 1000, 50));
    EXPECT_TRUE(PetBehaviour::Heals(potion, 1000, 100));
    EXPECT_FALSE(PetBehaviour::Heals(potion, 1000, 0));
    // With Ratio set the volume is a percentage: 10 of 1000 heals 100, so 100 missing is just
    // enough and 99 is not.
    potion.Ratio = true;
    potion.CureVolume = 10;
    EXPECT_TRUE(PetBehaviour::Heals(potion, 1000, 100));
    EXPECT_FALSE(PetBehaviour::Heals(potion, 1000, 99));
    // An id that matches no skill gives -1, which differs from the valid kind 0 that the fetching
    // skill sends.
    EXPECT_EQ(PetBehaviour::PickupKind(0xFFFFFFFF), -1);
    EXPECT_EQ(Pets::PetTypeName(3), "Type_D(Qeli Bear)");
    EXPECT_EQ(Pets::PetTypeName(27), "Type_027(Minty)");
    // 28 has no name of its own and falls back to its number.
    EXPECT_EQ(Pets::PetTypeName(28), "Type 28");
}

TEST_F(PetsTest, ADuelSendsThePetHome)
{
    Summon();
    // The card is not used here: the start of the duel alone makes the client ask for the pet to
    // be put away.
    Feed(wire::Message(NetConstants::GctrlConfrontStart2Clt, [](ByteWriter& w) {
        w.Zeros(4).U32(8101).F32(0).F32(0).F32(0).U8(0).U8(0).U16(2).F32(1.5f).F32(2).Zeros(4);
    }));
    EXPECT_TRUE(FramesUntil([&] { return Sent(NetConstants::PetReqUnuseCard).size() == 1; }));
    EXPECT_TRUE(FramesUntil([&] { return !pets().MyPet; }));
}

} // namespace
} // namespace qel
