/*
 * Plays through NPC dialogue, shops, lockers, the item shop, the market, private shops, bus rides
 * and walks against practice servers. The fixture writes small game data files and has them
 * loaded. From then on `desk` holds the server's bag and purse, `npcs` adds the NPCs' answers on
 * the same field link, and Context().State is the client's copy. A reply needs frames to arrive,
 * so tests wait with FramesUntil or Sent before reading it; a request that must not go out is
 * checked by comparing counts after a few frames.
 */
#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "engine/render/Camera.h"
#include "gamedata/GameData.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/MenuPort.h"
#include "session/Wire.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/core/CharacterJoin.h"
#include "session/core/MapTravel.h"
#include "session/items/BusTravel.h"
#include "session/items/ItemBank.h"
#include "session/items/Lockers.h"
#include "session/items/MarketSearch.h"
#include "session/items/NpcDialogue.h"
#include "session/items/NpcShops.h"
#include "session/items/PrivateShop.h"
#include "session/items/SellQueue.h"
#include "session/items/SkillShop.h"
#include "session/items/WalkPoint.h"
#include "session/social/PlayerMenu.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "testbed/pack/tables/TalkWriter.h"
#include "testbed/server/game/NpcDesk.h"
#include "testbed/server/game/ServicesDesk.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/LogCapture.h"
#include "tests/session/ItemsRig.h"
#include "tests/world/WorldNav.h"
#include "view/hud/GameHud.h"
#include "view/hud/TalkPanel.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/NavQuery.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>
#include <ranges>

namespace qel {
namespace {

using testbed::ItemDesk;
namespace wire = testbed::wire;

// The low 16 bits are the main id and the high 16 the sub id: the record with Main 6 and Sub 1
// written below is Potion, 0x00010006. Ids and records have to be changed together.
constexpr uint32_t Blade = 0x00010001;
constexpr uint32_t Scroll = 0x00010005;
constexpr uint32_t Potion = 0x00010006;
constexpr uint32_t Ticket = 0x00010007;
constexpr uint32_t Permit = 0x00010008;
/// Sold, traded, dropped and stored in both lockers.
constexpr uint32_t Free = 0b111 | 1u << 11 | 1u << 16;
constexpr uint32_t Quest = 7;

// A menu that draws nothing. It remembers the tab last opened and whether it is open, which lets a
// test see what the shop and locker code asked of it.
struct OpenMenu : MenuPort {
    void Open(MenuTab tab) override
    {
        Tab = tab;
        Shown = true;
    }
    void Close() override { Shown = false; }
    bool IsOpen() const override { return Shown; }
    MenuTab CurrentTab() const override { return Tab; }
    void Refresh() override {}
    MenuTab Tab = MenuTab::Inventory;
    bool Shown = false;
};

// Builds the item table the client loads. Names come through the NameKey, so the same records give
// the "Harbor Blade" and "Ember Tonic" that the tests look for.
Bytes Items()
{
    const testbed::PackKeys& keys = testbed::PackKeys::Standard();
    testbed::TaggedBody body;
    // Writes a record with the basic and suit blocks. The potion is built separately because it
    // carries block 3, with its pile size, instead of the suit block.
    const auto plain = [&](testbed::PracticeItem item) {
        body.Record()
            .Block(1, 545, testbed::ItemBasicBlock(item))
            .Block(2, 513, testbed::ItemSuitBlock(item))
            .EndRecord();
    };
    plain({.Main = 1, .Sub = 1, .NameKey = "IN_001_001", .Flags = Free, .Buy = 100});
    // The scroll is given no Flags, so it can be neither sold nor put in a locker. The locker swap
    // and the own shop tests depend on that refusal.
    plain({.Main = 5, .Sub = 1, .Type = 3, .NameKey = "IN_005_001"});
    plain({.Main = 7, .Sub = 1, .Type = 8, .NameKey = "IN_007_001", .Flags = Free});
    plain({.Main = 8, .Sub = 1, .Type = 21, .NameKey = "IN_008_001", .Flags = Free});
    // The potion piles up to 10.
    ByteWriter drug;
    drug.U32(1).I32(1).I64(0).I32(0).U16(10).U16(100);
    body.Record()
        .Block(1, 545,
               testbed::ItemBasicBlock({.Main = 6, .Sub = 1, .Type = 2, .NameKey = "IN_003_001", .Flags = Free}))
        .Block(3, 258, drug.Data())
        .EndRecord();
    return testbed::PcContainer("ITEM", 515, body.Build(), &keys.GetTable("V2021_6390_NLDY_Q2_BuildCh"));
}

/// The sage's dialogue: what it offers depends on the level and on the step of quest 7.
Bytes SageTalk()
{
    const testbed::PackKeys& keys = testbed::PackKeys::Standard();
    // Cases are tried in order. The first needs level 10, and the second has no condition and
    // catches the rest: the fixture's level 5 gets the second and level 12 the first. Dialogue 2
    // is where ActionNo 2 leads, while 99 leads to a dialogue that does not exist.
    const std::vector<testbed::TalkDialogue> talk = {
        {.Id = 1,
         .Cases = {{.Text = "Veterans may trade here.",
                    .Condition = testbed::TalkCondition{.SignLevel = 4, .Level = 10},
                    .Answers = {{.Id = 1, .Text = "Tell me more", .Action = 1, .ActionNo = 2},
                                {.Id = 2, .Text = "About the lanterns", .Action = 4, .Param1 = Quest, .Param2 = 2},
                                {.Id = 3, .Text = "  tell ME more ", .Action = 1, .ActionNo = 2},
                                {.Id = 4, .Text = "A locker, please", .Action = 2, .ActionNo = 0},
                                {.Id = 5, .Text = "Something new", .Action = 2, .ActionNo = 20}}},
                   {.Text = "Come back when you are stronger.",
                    .Answers = {{.Id = 6, .Text = "Tell me more", .Action = 1, .ActionNo = 2},
                                {.Id = 7, .Text = "Nowhere", .Action = 1, .ActionNo = 99}}}}},
        {.Id = 2, .Cases = {{.Text = "The harbor was built long ago."}}},
    };
    return testbed::TalkFile(0x210, testbed::TalkBody(0x210, talk, true),
                             &keys.GetTable("V2021_6884_DKR_QGOU_G2_BuildCh"));
}

// Builds the talk file of a bus stop: one dialogue whose single answer names the route file the
// fixture writes as harbor.bus.
Bytes BusTalk()
{
    const testbed::PackKeys& keys = testbed::PackKeys::Standard();
    const std::vector<testbed::TalkDialogue> talk = {
        {.Id = 1,
         .Cases = {
             {.Text = "All aboard.",
              .Answers = {{.Id = 1, .Text = "Ride the bus", .Action = 2, .ActionNo = 6, .BusFile = "harbor.bus"}}}}}};
    return testbed::TalkFile(0x210, testbed::TalkBody(0x210, talk, false, false, true),
                             &keys.GetTable("V2021_6884_DKR_QGOU_G2_BuildCh"));
}

// Sets up a world with one shopkeeper's files, a sage's and a bus stop's dialogue, 500 gold on
// both sides and level 5. NPCs are not placed here; each test adds the ones it needs, at the
// distance it needs.
class ShopsTest : public testing_session::ItemsRig {
protected:
    ShopsTest()
    {
        const Path glogic = pack.data.Path() / "Data" / "glogic";
        Files::Write(glogic / "item.isf", Items());
        Files::Write(glogic / "npctalk" / "sage.ntk", SageTalk());
        Files::Write(glogic / "npctalk" / "stop.ntk", BusTalk());
        // Blades in the grid's first cell at 40 gold; potions in fives at the item's own price.
        Files::Write(glogic / "oda_sale.txt",
                     AsBytes("cInventory 0 0 1 1 1 0 0 0 0 0 0 0 40\ncInventory 1 0 6 1 5 0 0 0 0 0 0 0 0\n"));
        // The keeper's second kind of shop: a title, page 0 named "Blades", and on that page the
        // item with main id 1 and sub id 1.
        Files::Write(glogic / "oda_shop.ini", AsBytes("SHOP_TITLE = Oda's Cabinet\nSHOP_TYPE = 0, Blades\n"
                                                      "SHOP_ITEM = 0, 1, 1\n"));
        // Each entry holds the map's two ids, a third number, the link id that a ride sends, the
        // map's name and the station. The key's case does not matter, the comment line is skipped,
        // and the prison entry is not offered, so three stops remain.
        Files::Write(glogic / "harbor.bus",
                     AsBytes("// the harbor line\nStatin_Info = [3, 0, 0, 1207, Lantern Harbor, Pier]\n"
                             "statin_info = [3, 0, 0, 1208, Lantern Harbor, Lighthouse]\n"
                             "Statin_Info = [4, 0, 0, 1300, Old PRISON, Gate]\n"
                             "Statin_Info = [5, 1, 0, 1400, Ember Hill, Square]\n"));
        // Both caches are dropped after the files are written; dropped earlier, they could be
        // filled again without them.
        AssetPaths::Reset();
        GameData::Reset();
        Context().Menu = &menu;
        desk.Money(500);
        Context().State.Money = 500;
        Context().State.Level = 5;
    }
    // `menu` belongs to this class and is destroyed before the rig beneath it, so the context's
    // pointer has to be cleared while the menu is still there.
    ~ShopsTest() override { Context().Menu = nullptr; }

    // Makes an actor and registers it under its GlobId, so that it can be found by the id that
    // messages carry. Each NPC alive at the same time needs an id of its own.
    CrowActor& Npc(std::string name, CrowInfo info, Vec3 at, uint32_t globId)
    {
        SceneObject& object = SceneObject::Create(name);
        object.SetPosition(at);
        auto& actor = object.Add<CrowActor>();
        // The name is moved away only here, after the scene object has been created with it.
        info.LiteralName = std::move(name);
        actor.Info = std::move(info);
        actor.GlobId = globId;
        Context().Actors.Register(globId, &actor);
        return actor;
    }
    // The keeper has both sale files and a shop file: talking to him sells from oda_sale.txt,
    // while OpenNpcShop reads oda_shop.ini. Requests name him as 71.
    CrowActor& Merchant(Vec3 at = {20, 0, 0})
    {
        return Npc("Oda",
                   {.MainId = 10,
                    .SubId = 1,
                    .Kind = CrowKind::Npc,
                    .SaleFiles = {"oda_sale.txt", "", ""},
                    .ShopFile = "oda_shop.ini"},
                   at, 71);
    }
    CrowActor& Sage(Vec3 at = {20, 0, 0})
    {
        return Npc("Sage", {.MainId = 11, .SubId = 1, .Kind = CrowKind::Npc, .TalkFile = "sage.ntk"}, at, 72);
    }
    // Fills the server's cell and then tells the client in a message, so both bags agree. Using
    // only one half leaves a bag the other side does not know.
    void Own(ItemDesk::Cell cell, ItemDesk::Item item)
    {
        desk.Put(cell, item);
        Feed(wire::Message(NetConstants::GctrlInvenInsert, [&](ByteWriter& w) { w.Raw(ItemDesk::Entry(cell, item)); }));
    }
    // Looks in the client's bag and returns null for an empty cell. The server's bag is
    // desk.Bag(), which may be ahead until the reply has been handled.
    std::shared_ptr<InvItem> At(int32_t x, int32_t y) const
    {
        for (const auto& item : session->Context().State.Inventory)
            if (item->X == x && item->Y == y)
                return item;
        return nullptr;
    }
    /// Whether any widget shows exactly this text.
    bool Shows(std::string_view text)
    {
        Frames();
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    /// Taps the label as it shows after this frame's drawing.
    void Tap(std::string_view text)
    {
        Frames();
        driver.Tap(driver.FindText(text));
    }
    /// Saves the screen under QEL_SCREENSHOTS when that is set.
    void Shot(std::string_view name)
    {
        if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
            driver.Screenshot(Path(folder) / fmt::format("{}.png", name));
    }
    void Type(std::string_view text)
    {
        driver.Type(text);
        driver.Tap(driver.Find("Ok"));
    }
    /// The last request of that type the server took.
    wire::Request Last(int32_t type) const
    {
        // The list is kept in a local because the search result points into it. If nothing
        // matches, the test is marked as failed and an empty request comes back, so the caller
        // does not read past the end.
        const auto requests = field.Requests();
        const auto found = std::ranges::find(requests | std::views::reverse, type, &wire::Request::Type);
        EXPECT_NE(found, (requests | std::views::reverse).end()) << type;
        return found != (requests | std::views::reverse).end() ? *found : wire::Request{};
    }
    // Waits for at least `count` requests since the test began. A type that was already sent
    // satisfies it at once, so a second request needs a higher count or a comparison with an
    // earlier one.
    bool Sent(int32_t type, int count = 1)
    {
        return FramesUntil([&] { return field.Count(type) >= count; });
    }
    NpcShops& Wares() { return Context().Get<NpcShops>(); }
    SellQueue& Sale() { return Context().Get<SellQueue>(); }
    Lockers& Locker() { return Context().Get<Lockers>(); }

    OpenMenu menu;
    // Works on the same field server and the same desk as the rig, so what an NPC sells or a
    // locker gives up lands in the bag that `desk` holds.
    testbed::NpcDesk npcs{field, desk};
};

// Opens the same dialogue under changing levels and quest steps. The panel is built when the talk
// opens, so the state is set first and OpenTalk called again each time.
TEST_F(ShopsTest, TheDialogueOffersWhatTheLevelAndTheQuestStepAllow)
{
    CrowActor& sage = Sage();
    Context().Get<NpcDialogue>().OpenTalk(sage);
    EXPECT_TRUE(Shows("Come back when you are stronger."));
    EXPECT_TRUE(Shows("Tell me more"));
    // An answer whose next dialogue the file lacks is left out.
    EXPECT_FALSE(Shows("Nowhere"));

    Context().State.Level = 12;
    // The lantern answer asks for step 2 of quest 7, so step 1 is not enough to show it.
    Context().State.Quests = {{.Id = Quest, .Step = 1}};
    Context().Get<NpcDialogue>().OpenTalk(sage);
    EXPECT_TRUE(Shows("Veterans may trade here."));
    EXPECT_FALSE(Shows("\u2726 About the lanterns"));
    // A repeated label, in another case and with blanks, is one button.
    EXPECT_FALSE(Shows("  tell ME more "));

    Context().State.Quests = {{.Id = Quest, .Step = 2}};
    Context().Get<NpcDialogue>().OpenTalk(sage);
    EXPECT_TRUE(Shows("\u2726 About the lanterns"));
    Shot("shops-dialogue");
    // The step still matches, but a finished quest no longer offers its answer.
    Context().State.Quests = {{.Id = Quest, .Step = 2, .Done = true}};
    Context().Get<NpcDialogue>().OpenTalk(sage);
    EXPECT_FALSE(Shows("\u2726 About the lanterns"));

    // An unknown service says so and keeps the panel; a locker answer opens the locker.
    Tap("Something new");
    EXPECT_TRUE(Says("That service isn't available on mobile yet."));
    EXPECT_TRUE(hud->Talk().TalkOpen());
    Tap("A locker, please");
    EXPECT_FALSE(hud->Talk().TalkOpen());
    EXPECT_EQ(menu.Tab, MenuTab::Locker);
    // Opening the locker asks the server for its pages in several requests, at least five of them.
    EXPECT_TRUE(Sent(NetConstants::GctrlReqGetStorage, 5));
}

TEST_F(ShopsTest, APanelThePlayerClosedStaysClosedWhenTheScreenIsDrawnAnew)
{
    CrowActor& sage = Sage();
    Context().Get<NpcDialogue>().OpenTalk(sage);
    EXPECT_TRUE(Shows("Come back when you are stronger."));
    Tap("CLOSE");
    EXPECT_FALSE(hud->Talk().TalkOpen());
    // Marks the whole state as changed, which makes the HUD draw itself again. A panel that
    // followed the state alone would come back here.
    Context().Changed.MarkAll();
    Frames(2);
    EXPECT_FALSE(hud->Talk().TalkOpen());
    Context().Get<NpcDialogue>().OpenTalk(sage);
    EXPECT_TRUE(Shows("Come back when you are stronger.")) << "new words open it again";
}

// Builds its talk in memory to reach the two quest actions. Action 3 starts quests and goes on to
// dialogue 2; action 4 reports a step and here points at dialogue 99, which the talk does not
// have.
TEST_F(ShopsTest, QuestAnswersGoOnToTheirDialogueThenReachTheServer)
{
    CrowActor& sage = Sage();
    Context().State.Quests = {{.Id = Quest, .Step = 2}, {.Id = 8, .Step = 0}};
    auto talk = std::make_shared<NpcTalk>();
    NpcTalk::Dialogue& root = talk->Dialogues[1];
    root.Id = 1;
    NpcTalk::Case& offer = root.Cases.emplace_back();
    offer.Text = "The harbor needs light.";
    NpcTalk::Answer& start = offer.Answers.emplace_back();
    start.Id = 3;
    start.Text = "I'll help";
    start.Action = 3;
    start.ActionNo = 2;
    // The empty mark and a quest already on the list are not asked for.
    start.QuestStart = {9, NpcTalk::None, 8, 10, NpcTalk::None};
    // Adding a second answer may move the first one in memory, so `start` must not be used from
    // here on.
    NpcTalk::Answer& step = offer.Answers.emplace_back();
    step.Id = 4;
    step.Text = "About the lanterns";
    step.Action = 4;
    step.ActionNo = 99;
    step.Param1 = Quest;
    step.Param2 = 2;
    talk->Dialogues[2].Id = 2;
    talk->Dialogues[2].Cases.emplace_back().Text = "Then take this lamp.";

    // The shared talk is passed along with the pointer to one of its dialogues, which stays valid
    // only as long as the talk does.
    Context().Get<NpcDialogue>().ShowDialogue(sage, talk, &talk->Dialogues[1]);
    Tap("\u2726 I'll help");
    EXPECT_TRUE(Shows("Then take this lamp."));
    ASSERT_TRUE(Sent(NetConstants::GctrlReqQuestStart, 2));
    // A few more frames give a third request time to appear, so that the list below proves the
    // empty marks and quest 8 were left out.
    Frames(3);
    std::vector<uint32_t> asked;
    for (const wire::Request& request : field.Requests())
        if (request.Type == NetConstants::GctrlReqQuestStart) {
            EXPECT_EQ(request.U32(0), 72u);
            // The request names the NPC, the chosen answer's id and one quest, so an answer that
            // starts two quests sends two requests.
            EXPECT_EQ(request.U32(4), 3u);
            asked.push_back(request.U32(8));
        }
    EXPECT_EQ(asked, (std::vector<uint32_t>{9, 10}));

    // A step whose next dialogue the talk lacks closes the panel.
    Context().Get<NpcDialogue>().ShowDialogue(sage, talk, &talk->Dialogues[1]);
    Tap("\u2726 About the lanterns");
    ASSERT_TRUE(Sent(NetConstants::GctrlQuestProgNpcTalk));
    const wire::Request told = Last(NetConstants::GctrlQuestProgNpcTalk);
    EXPECT_EQ(told.U32(0), 72u);
    EXPECT_EQ(told.U32(4), 4u);
    EXPECT_EQ(told.U32(8), Quest);
    EXPECT_FALSE(hud->Talk().TalkOpen());
}

// The button's reach ends at 80: at 79.9 the merchant is found and at 80 he is not. The mute NPC
// stands much nearer but has neither a talk nor wares, so he is passed over.
TEST_F(ShopsTest, TheTalkButtonOffersTheNearestNpcWorthTalkingTo)
{
    CrowActor& far = Merchant({79.9f, 0, 0});
    Npc("Mute", {.MainId = 12, .SubId = 1, .Kind = CrowKind::Npc}, {10, 0, 0}, 73);
    Frames(2);
    EXPECT_EQ(Context().Get<NpcDialogue>().NearNpc(), &far);
    far.Object().SetPosition({80, 0, 0});
    // The search for the nearest NPC runs every ScanSeconds, so the test waits a little longer
    // than that before looking again.
    Pass(NpcDialogue::ScanSeconds + 0.05f);
    EXPECT_EQ(Context().Get<NpcDialogue>().NearNpc(), nullptr);

    CrowActor& sage = Sage({60, 0, 0});
    Pass(NpcDialogue::ScanSeconds + 0.05f);
    ASSERT_EQ(Context().Get<NpcDialogue>().NearNpc(), &sage);
    // The avatar walks up to the sage and the dialogue opens on arrival.
    hud->NpcInteractPressed();
    EXPECT_TRUE(FramesUntil([&] { return hud->Talk().TalkOpen(); }));
    EXPECT_EQ(Context().Get<NpcDialogue>().TalkNpc(), &sage);
    EXPECT_LE(CrowActor::HorizontalDist(avatar->Position(), sage.Object().Position()), 38.f);
    // Walking off beyond 50 closes it.
    avatar->SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_FALSE(hud->Talk().TalkOpen());
}

// Guards against the button acting on the chosen target: the sage at 60 is selected, but the
// merchant at 25 is the nearest and owns the button.
TEST_F(ShopsTest, ATapOnTheTalkButtonTalksToTheNpcItNamesTheNearestWhateverTargetIsChosen)
{
    // The camera is placed so that the floating button is on the screen where a tap can reach it.
    SceneObject& eye = Camera::Main()->Object();
    eye.SetPosition({20, 25, -45});
    eye.LookAt({30, 0, 0});
    CrowActor& sage = Sage({60, 0, 0});
    CrowActor& oda = Merchant({25, 0, 0});
    // The sage is the chosen target; the merchant stands nearer, and the button, which floats over his head, is his.
    Context().Get<MeleeLoop>().SelectTarget(&sage);
    Pass(NpcDialogue::ScanSeconds + 0.05f);
    Frames(2);
    ASSERT_EQ(Context().Target(), &sage);
    ASSERT_EQ(Context().Get<NpcDialogue>().NearNpc(), &oda);
    SceneObject& button = driver.Find("NpcInteract");
    ASSERT_TRUE(button.IsActive());
    driver.Tap(button);
    // The nearest becomes the target and the avatar walks to him, whose desk opens on arrival.
    ASSERT_TRUE(FramesUntil([&] { return Context().Get<NpcDialogue>().TalkNpc() == &oda; }));
    EXPECT_EQ(Context().Target(), &oda);
    EXPECT_LE(CrowActor::HorizontalDist(avatar->Position(), oda.Object().Position()), 38.f);
}

// Talking to a keeper with sale files opens the shop tab. The wares come from the client's own
// file, while the purchase is settled by the server's figures, which have to be given to `npcs`
// separately.
TEST_F(ShopsTest, AMerchantSellsInTheGridAndTheWindowClosesOnWalkingOff)
{
    CrowActor& oda = Merchant();
    Context().Get<NpcDialogue>().OpenTalk(oda);
    ASSERT_TRUE(Sale().ShopActive);
    EXPECT_EQ(menu.Tab, MenuTab::Shop);
    ASSERT_EQ(Wares().ShopItems.size(), 2u);
    // A listed price wins; an unlisted one falls back to the item's own.
    EXPECT_EQ(Wares().ShopItems[0].Price, 40);
    EXPECT_EQ(Wares().ShopItems[1].Count, 5);

    // Tells the server what the sale yields: shop file 0, cell (0, 0), one blade for 40. It has to
    // match the client's file, or the bag and the price would differ from what was shown.
    npcs.Sell(0, {0, 0}, {Blade, 1}, 40);
    Wares().BuyItem(&Wares().ShopItems[0], 0);
    ASSERT_TRUE(FramesUntil([&] { return At(0, 0) != nullptr; }));
    EXPECT_EQ(At(0, 0)->Id, Blade);
    // The blade and the new purse come separately, so each is waited for: 500 - 40 = 460.
    EXPECT_TRUE(FramesUntil([&] { return Context().State.Money == 460; }));
    EXPECT_EQ(Last(NetConstants::GctrlReqBuyFromNpc).U16(16), 1) << "a count of 0 goes as 1";

    // The keeper stands at x = 20, which makes the distance 50.2, just past the 50 at which the
    // shop closes.
    avatar->SetPosition({70.2f, 0, 0});
    Frames(2);
    EXPECT_FALSE(Sale().ShopActive);
    EXPECT_FALSE(menu.IsOpen());
    Wares().BuyItem(&Wares().ShopItems[0], 1);
    EXPECT_TRUE(Says("Talk to a merchant first."));
}

// A purchase joins an existing pile only if the whole count fits. 3 + 5 = 8 stays within 10, but 8
// + 5 = 13 does not, and then all five go to a new cell instead of filling the pile first.
TEST_F(ShopsTest, BoughtPotionsJoinTheirPileWhileItHasRoomForThemAll)
{
    // The potion piles up to 10; a stack of 3 is in the bag.
    desk.Piles({{Potion, 10}});
    Own({0, 0}, {Potion, 3});
    npcs.Sell(0, {1, 0}, {Potion, 1}, 10);
    CrowActor& oda = Merchant();
    Context().Get<NpcDialogue>().OpenTalk(oda);
    ASSERT_TRUE(Sale().ShopActive);
    ASSERT_EQ(Wares().ShopItems[1].ItemId, Potion);

    Wares().BuyItem(&Wares().ShopItems[1], 5);
    // Five potions at 10 each take 50 of the 500 gold.
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Money == 450; }));
    EXPECT_TRUE(FramesUntil([&] { return At(0, 0)->Count == 8; }));
    EXPECT_EQ(At(1, 0), nullptr) << "no second cell for what fits on the pile";
    EXPECT_EQ(desk.Bag().size(), 1u);

    // Five more would pass the pile's 10: they take a cell of their own.
    Wares().BuyItem(&Wares().ShopItems[1], 5);
    ASSERT_TRUE(FramesUntil([&] { return At(1, 0) != nullptr; }));
    EXPECT_EQ(At(1, 0)->Count, 5);
    EXPECT_EQ(At(0, 0)->Count, 8);
    EXPECT_TRUE(FramesUntil([&] { return Context().State.Money == 400; }));
}

// The reply puts the avatar at x = 12, only 8 from the keeper at 20, so distance alone would keep
// the shop open. It is the move itself that ends it.
TEST_F(ShopsTest, AMoveThatStaysOnTheMapStillLeavesTheShopBehind)
{
    CrowActor& oda = Merchant();
    Context().Get<NpcDialogue>().OpenTalk(oda);
    ASSERT_TRUE(Sale().ShopActive);
    // The server puts the character a few steps on, on the same map and still within the keeper's reach.
    Feed(wire::Message(NetConstants::GctrlReqGateOutFb, [&](ByteWriter& w) {
        // A result of 0, the map the player is already on, and the new position.
        w.I32(0).U16(Context().Map.Mid).U16(Context().Map.Sid).V3({12, 0, 0});
    }));
    EXPECT_FALSE(Context().Get<MapTravel>().Busy()) << "no map is built for a move within the map";
    EXPECT_FALSE(Sale().ShopActive);
    Wares().BuyItem(&Wares().ShopItems[0], 1);
    EXPECT_TRUE(Says("Talk to a merchant first."));
    EXPECT_EQ(field.Count(NetConstants::GctrlReqBuyFromNpc), 0);
}

// The shop's mode decides which request a purchase becomes. The special shops are set up by hand,
// with a mode and one ware each, instead of through data files.
TEST_F(ShopsTest, EachKindOfShopSendsItsOwnPurchase)
{
    CrowActor& oda = Merchant();
    Wares().OpenNpcShop(oda);
    EXPECT_EQ(Wares().ShopTitle, "Oda's Cabinet");
    EXPECT_EQ(Wares().ShopPageNames.at(0), "Blades");
    ASSERT_EQ(Wares().ShopItems.size(), 1u);
    Wares().BuyItem(&Wares().ShopItems[0], 1);
    EXPECT_TRUE(Sent(NetConstants::GctrlNpcShopPurchaseMoney));

    // BeginShop comes first and the ware is put in afterwards, since beginning a shop sets up the
    // window that the purchase is then checked against.
    const auto special = [&](NpcShops::ShopMode mode, NpcShops::ShopEntry ware, int32_t type) {
        Wares().BeginShop(&oda, mode, "t");
        Wares().ShopItems = {std::move(ware)};
        Wares().BuyItem(&Wares().ShopItems[0], 1);
        return Sent(type);
    };
    EXPECT_TRUE(
        special(NpcShops::ShopMode::Contribution, {.ItemId = Blade}, NetConstants::GctrlContributionShopPurchase));
    EXPECT_TRUE(special(NpcShops::ShopMode::Currency, {.ItemId = Blade}, NetConstants::GctrlCurrencyShopPurchase));
    // An exchange needs its items first; a pair of count 0 or 1 needs one.
    Own({0, 0}, {Scroll, 1});
    EXPECT_TRUE(special(NpcShops::ShopMode::Exchange, {.ExchangeId = 3, .Need = {{Scroll, 0}}},
                        NetConstants::GctrlNpcItemExchangeTrade));
    EXPECT_EQ(Last(NetConstants::GctrlNpcItemExchangeTrade).U16(4), 3);

    // A recipe takes stacks of exactly its counts, by item id and count, and the NPC's id at the end.
    Own({1, 0}, {Potion, 10});
    Wares().BeginShop(&oda, NpcShops::ShopMode::Mix, "Item Combination");
    Wares().ShopItems = {{.MixKey = 9, .Need = {{Potion, 5}}}};
    Wares().BuyItem(&Wares().ShopItems[0], 1);
    EXPECT_TRUE(Says("You need a stack of exactly 5 Ember Tonic (split your stack on PC)."));
    Own({2, 0}, {Potion, 5});
    // The needs are listed with the potion first, yet the scroll's cell goes out first because its
    // id, 0x00010005, is the lower one.
    Wares().ShopItems = {{.MixKey = 9, .Need = {{Potion, 5}, {Scroll, 1}}}};
    Wares().BuyItem(&Wares().ShopItems[0], 1);
    ASSERT_TRUE(Sent(NetConstants::GctrlInvenItemMix));
    const wire::Request mix = Last(NetConstants::GctrlInvenItemMix);
    EXPECT_EQ(mix.U32(0), 9u);
    using Cell = ItemDesk::Cell;
    EXPECT_EQ((Cell{mix.U16(4), mix.U16(6)}), (Cell{0, 0})) << "sorted by item id";
    EXPECT_EQ((Cell{mix.U16(8), mix.U16(10)}), (Cell{2, 0}));
    // The cells fill slots of 4 bytes from offset 4, and an unused slot holds -1. With room for
    // five, the NPC's id follows at 24.
    EXPECT_EQ(mix.I32(12), -1);
    EXPECT_EQ(mix.U32(24), 71u);
}

// Asks NpcBuyRefusal directly, so nothing is sent. It returns the words to show the player, or
// nothing when the purchase may go to the server.
TEST_F(ShopsTest, ASaleIsRefusedForPkGoldAndRoomBeforeAnythingIsSent)
{
    CrowActor& oda = Merchant();
    Wares().OpenShop(oda);
    const ItemInfo* potion = GameData::FindItem(6, 1);
    const ItemInfo* blade = GameData::FindItem(1, 1);
    ASSERT_TRUE(potion && blade);
    // One purchase with the state it is tried in. PlayTime comes last with a default of 0, so rows
    // that do not care about it can leave it out.
    struct Case {
        const char* Name;
        int64_t Money;
        uint32_t Contribution;
        int32_t Count;
        NpcShops::ShopEntry Ware;
        std::optional<std::string> Refusal;
        uint32_t PlayTime = 0;
    };
    // A potion that only an hour of play may buy; a play time still unknown (0) passes, the server decides.
    ItemInfo timed = *potion;
    timed.PlayTimeReq = 3600;
    // Likewise one that needs 50 contribution points, unknown (0) passing.
    ItemInfo earned = *potion;
    earned.ReqContribution = 50;
    // Puts 49 scrolls in a grid of 5 by 10 and leaves (0, 0) for the potions, so the room in that
    // one pile is all there is.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 10; ++y)
            if (x + y > 0)
                Own({static_cast<uint16_t>(x), static_cast<uint16_t>(y)}, {Scroll, 1});
    Own({0, 0}, {Potion, 7});
    // One stack of 7 and no free cell: 3 fit.
    const Case cases[] = {
        {"three potions fit", 500, 0, 3, {.Item = potion, .ItemId = Potion, .Price = 10}, std::nullopt},
        {"four do not", 500, 0, 4, {.Item = potion, .ItemId = Potion, .Price = 10}, "Your bag is full."},
        {"gold", 29, 0, 3, {.Item = potion, .ItemId = Potion, .Price = 10}, "You don't have enough gold."},
        {"count x price overflows",
         500,
         0,
         2,
         {.Item = potion, .ItemId = Potion, .Price = INT64_MAX / 2 + 1},
         "You don't have enough gold."},
        {"a blade needs a free cell", 500, 0, 1, {.Item = blade, .ItemId = Blade, .Price = 1}, "Your bag is full."},
        {"no record is never refused", 0, 0, 9, {.ItemId = 99, .Price = 1000}, std::nullopt},
        {"play time unknown", 500, 0, 1, {.Item = &timed, .ItemId = Potion, .Price = 10}, std::nullopt, 0},
        {"play time short",
         500,
         0,
         1,
         {.Item = &timed, .ItemId = Potion, .Price = 10},
         "You haven't played long enough to buy this.",
         3599},
        {"play time enough", 500, 0, 1, {.Item = &timed, .ItemId = Potion, .Price = 10}, std::nullopt, 3600},
        {"contribution unknown", 500, 0, 1, {.Item = &earned, .ItemId = Potion, .Price = 10}, std::nullopt},
        {"contribution short",
         500,
         49,
         1,
         {.Item = &earned, .ItemId = Potion, .Price = 10},
         "You don't have enough contribution points."},
        {"contribution enough", 500, 50, 1, {.Item = &earned, .ItemId = Potion, .Price = 10}, std::nullopt},
    };
    // The three figures are set anew for each row, so no row depends on the one before it.
    for (const Case& c : cases) {
        Context().State.Money = c.Money;
        Context().State.PlayTimeSeconds = c.PlayTime;
        Context().State.ContributionPoints = c.Contribution;
        EXPECT_EQ(Wares().NpcBuyRefusal(c.Ware, c.Count), c.Refusal) << c.Name;
    }
}

// Moves items and gold both ways between the bag and page 0. The server answers each move, so the
// test waits for the client's page and for the desk before the next one.
TEST_F(ShopsTest, StoreAndWithdrawInTheOwnLocker)
{
    CrowActor& keeper = Sage({10, 0, 0});
    // The server's locker is filled before the client opens it; the client learns of the potions
    // from the pages it asks for.
    npcs.Store(0, {2, 3}, {Potion, 4});
    npcs.LockerMoney(100);
    Own({0, 0}, {Blade, 1});
    Locker().OpenLocker(&keeper);
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Storage[0] && Context().State.Storage[0]->size() == 1; }));
    EXPECT_EQ(Context().State.StorageMoney, 100);

    // A target of -1, -1 leaves the cell to the code, which takes the first free one, here (0, 0).
    Locker().StoreInLocker(0, At(0, 0), -1, -1);
    ASSERT_TRUE(FramesUntil([&] { return npcs.Locker(0).contains({0, 0}); }));
    EXPECT_TRUE(FramesUntil([&] { return !At(0, 0) && Context().State.Storage[0]->size() == 2; }));

    const auto potion =
        std::ranges::find_if(*Context().State.Storage[0], [](const auto& i) { return i->Id == Potion; });
    Locker().TakeFromLocker(0, *potion, -1, -1);
    EXPECT_TRUE(FramesUntil([&] { return At(0, 0) && At(0, 0)->Id == Potion; }));
    EXPECT_EQ(desk.Bag().at({0, 0}), (ItemDesk::Item{Potion, 4}));

    // Deposits are cut to what the bag holds.
    Locker().LockerGold(true, 1000);
    // The locker's sum and the purse come in two messages: wait for both.
    EXPECT_TRUE(FramesUntil([&] { return Context().State.StorageMoney == 600 && Context().State.Money == 0; }));
    const int deposits = field.Count(NetConstants::GctrlStorageSaveMoney);
    // With nothing left to deposit, the amount is cut to 0 and no request goes out.
    Locker().LockerGold(true, 10);
    Frames(3);
    EXPECT_EQ(field.Count(NetConstants::GctrlStorageSaveMoney), deposits);

    // Page 2 is not rented; the texts count pages from 1.
    Own({1, 0}, {Blade, 1});
    Locker().StoreInLocker(2, At(1, 0), -1, -1);
    EXPECT_TRUE(Says("Locker 3 isn't available."));
}

// Taking an item onto an occupied bag cell sends that cell's item into the locker. Its right to be
// stored has to be checked before the first pick-up, or the refusal would come with an item
// already in hand.
TEST_F(ShopsTest, ASwapIntoTheBagChecksTheDisplacedItemsLockerRight)
{
    CrowActor& keeper = Sage({10, 0, 0});
    npcs.Store(0, {0, 0}, {Potion, 4});
    Own({0, 0}, {Scroll, 1});
    Own({1, 0}, {Blade, 1});
    Locker().OpenLocker(&keeper);
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Storage[0] && Context().State.Storage[0]->size() == 1; }));
    const auto stored = Context().State.Storage[0]->front();
    // Counted before the refused swap, so that not even its first request can slip through unseen.
    const int picks = field.Count(NetConstants::GctrlReqStorageToHold);

    // The scroll may not go into a locker, so it may not be swapped in either.
    Locker().TakeFromLocker(0, stored, 0, 0);
    EXPECT_TRUE(Says("That item can't go in the locker."));
    Frames(3);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqStorageToHold), picks);

    // The blade may be stored, so this swap goes through: the potions land in (1, 0) and the blade
    // takes the locker cell they left.
    Locker().TakeFromLocker(0, stored, 1, 0);
    EXPECT_TRUE(FramesUntil([&] { return At(1, 0) && At(1, 0)->Id == Potion; }));
    EXPECT_TRUE(FramesUntil([&] { return npcs.Locker(0).contains({0, 0}) && npcs.Locker(0).at({0, 0}).Id == Blade; }));
}

// The club's locker and the remote one share their calls with the keeper's locker. What differs is
// the request sent and the rule for who may use it.
TEST_F(ShopsTest, TheClubAndRemoteLockersUseTheirOwnRequests)
{
    CrowActor& keeper = Sage({10, 0, 0});
    // The last argument puts the blade in the club's locker, on page 1, instead of the player's
    // own.
    npcs.Store(1, {1, 1}, {Blade, 1}, true);
    Locker().OpenClubLocker(&keeper);
    EXPECT_EQ(Locker().LockerRows(), 4);
    ASSERT_TRUE(FramesUntil([&] { return Context().State.ClubStorage[1]->size() == 1; }));
    Locker().TakeFromLocker(1, Context().State.ClubStorage[1]->front(), -1, -1);
    EXPECT_TRUE(FramesUntil([&] { return At(0, 0) && At(0, 0)->Id == Blade; }));
    EXPECT_EQ(field.Count(NetConstants::GctrlClubStorageToHold), 1);

    // A remote locker needs no keeper and survives walking away; a keeper's locker ends it first.
    Locker().LockerRemote = true;
    // The distance of 300 would rule out a keeper's locker, so being able to use it shows that the
    // remote flag alone is enough.
    avatar->SetPosition({300, 0, 0});
    EXPECT_TRUE(Locker().CanUseLocker());
    // Opening a keeper's locker closes the remote one on the server first. The avatar still stands
    // far from the keeper, so afterwards neither of the two can be used.
    Locker().OpenLocker(&keeper);
    EXPECT_TRUE(Sent(NetConstants::GctrlInvenStorageClose));
    EXPECT_FALSE(Locker().CanUseLocker());
    Locker().StoreInLocker(0, At(0, 0), -1, -1);
    EXPECT_TRUE(Says("Stand next to a locker keeper, or use a Locker Link card."));
}

// Feeds locker messages of different lengths. Bytes that are there are used, and a message shorter
// than its fixed part changes nothing and leaves a line in the log.
TEST_F(ShopsTest, LockerUpdatesTakeWhatTheyHoldAndAShortOneIsLoggedAndChangesNothing)
{
    Feed(wire::Message(NetConstants::GctrlStorageState, [](ByteWriter& w) { w.U8(1); }));
    EXPECT_EQ(Context().State.StorageRented, (std::array<bool, 3>{true, false, false})) << "one byte, page 1";
    // One byte for each page, where any value other than 0 counts as rented: 0, 2, 1 gives no,
    // yes, yes.
    Feed(wire::Message(NetConstants::GctrlStorageState, [](ByteWriter& w) { w.U8(0).U8(2).U8(1); }));
    EXPECT_EQ(Context().State.StorageRented, (std::array<bool, 3>{false, true, true}));

    Feed(wire::Message(NetConstants::GctrlStorageUpdateMoney, [](ByteWriter& w) { w.I64(250); }));
    EXPECT_EQ(Context().State.StorageMoney, 250);
    testbed::LogCapture log;
    // 7 bytes of body and 8 of header make the 15 bytes the log names, one short of the 16 that a
    // header and a 64-bit sum need.
    Feed(wire::Message(NetConstants::GctrlStorageUpdateMoney, [](ByteWriter& w) { w.Zeros(7); }));
    EXPECT_TRUE(log.Has("[LIVE] message 3464 (15 bytes): StorageUpdateMoneyMsg: shorter than its 16 bytes"));
    EXPECT_EQ(Context().State.StorageMoney, 250);
    // A page above 4 names none of ours.
    Feed(wire::Message(NetConstants::GctrlClubStorageInsert, [](ByteWriter& w) {
        w.U32(5).Raw(ItemDesk::Entry({0, 0}, {Blade, 1}));
    }));
    EXPECT_TRUE(std::ranges::none_of(Context().State.ClubStorage, [](const auto& page) { return page.has_value(); }));
}

// A purchase does not go into the bag: it becomes an entry in the bank, and taking it from there
// is a second request that needs a free cell.
TEST_F(ShopsTest, BuyInTheItemShopAndCollectFromTheBank)
{
    npcs.Catalogue({{.Key = "KEY-1", .ItemId = Blade, .Price = 30}});
    Context().Get<ItemBank>().OpenItemShop(true, false);
    ASSERT_TRUE(FramesUntil([&] { return Context().State.ItemShopLoaded; }));
    ASSERT_EQ(Context().State.ItemShop.size(), 1u);
    // Asks for a refresh right after the first load, which is too soon, so the player is told to
    // wait.
    Context().Get<ItemBank>().OpenItemShop(false, true);
    EXPECT_TRUE(Says("Please wait a moment before refreshing the item shop."));

    Context().Get<ItemBank>().BuyFromItemShop(&Context().State.ItemShop[0]);
    EXPECT_TRUE(Shows("Buy Harbor Blade for 30 EP?\nIt will be delivered to your Item Bank."));
    driver.Tap(driver.Find("Yes"));
    ASSERT_TRUE(FramesUntil([&] { return Context().State.ItemBank.size() == 1; }));
    EXPECT_TRUE(Says("Purchase complete -- collect it from your Item Bank."));

    // With no free cell the bank keeps the item and nothing is asked.
    for (uint16_t y = 0; y < Bag::BagDefRows; ++y)
        for (uint16_t x = 0; x < Bag::BagColumns; ++x)
            Own({x, y}, {Potion, 1});
    Context().Get<ItemBank>().TakeFromBank(&Context().State.ItemBank[0]);
    EXPECT_TRUE(Says("Your bag is full."));
    Frames(2);
    EXPECT_EQ(field.Count(NetConstants::GctrlChargedItemGet), 0);
    EXPECT_EQ(Context().State.ItemBank.size(), 1u);

    // The cell is emptied on the server's desk and in the client's bag separately. If only the
    // client knew of it, the server would find no room for the blade.
    desk.Edit([](auto& bag, auto&, auto&) { bag.erase({0, 0}); });
    Feed(wire::Message(NetConstants::GctrlInvenDelete, [](ByteWriter& w) { w.U16(0).U16(0); }));
    Context().Get<ItemBank>().TakeFromBank(&Context().State.ItemBank[0]);
    EXPECT_TRUE(FramesUntil([&] { return At(0, 0) && At(0, 0)->Id == Blade; }));
    EXPECT_TRUE(FramesUntil([&] { return Context().State.ItemBank.empty(); }));
}

// The question has to name the points the offer is paid with. Currency 3 is neither of the two
// wallets, so no question can be asked and nothing is sent.
TEST_F(ShopsTest, ThePurchaseQuestionNamesTheOffersOwnCurrencyAndAnOfferInNoneIsNotAsked)
{
    npcs.Catalogue({{.Key = "KEY-V", .ItemId = Blade, .Price = 1200, .Currency = testbed::Wallet::VotePoints},
                    {.Key = "KEY-E", .ItemId = Blade, .Price = 30, .Currency = testbed::Wallet::PremiumPoints},
                    {.Key = "KEY-X", .ItemId = Blade, .Price = 30, .Currency = 3}});
    ItemBank& bank = Context().Get<ItemBank>();
    bank.OpenItemShop(true, false);
    ASSERT_TRUE(FramesUntil([&] { return Context().State.ItemShopLoaded; }));
    // Returns a pointer into the loaded list. It needs a key that is in the list, and holds until
    // the list is loaded again.
    const auto offer = [&](std::string_view key) {
        return &*std::ranges::find(Context().State.ItemShop, key, &ShopOffer::PurKey);
    };
    const std::pair<std::string_view, std::string_view> asked[] = {
        {"KEY-V", "Buy Harbor Blade for 1,200 VP?\nIt will be delivered to your Item Bank."},
        {"KEY-E", "Buy Harbor Blade for 30 EP?\nIt will be delivered to your Item Bank."},
    };
    for (const auto& [key, question] : asked) {
        bank.BuyFromItemShop(offer(key));
        EXPECT_TRUE(Shows(question)) << key;
        // Turned down so that the next question starts from a closed panel and no purchase is
        // made.
        driver.Tap(driver.Find("No"));
        Frames(2);
    }
    bank.BuyFromItemShop(offer("KEY-X"));
    EXPECT_FALSE(Shows("Buy Harbor Blade for 30 EP?\nIt will be delivered to your Item Bank."));
    EXPECT_FALSE(Shows("Buy Harbor Blade for 30 VP?\nIt will be delivered to your Item Bank."));
    Frames(2);
    EXPECT_EQ(field.Count(NetConstants::GctrlBuyItemShop), 0);
}

// Code 1 is the success and stays silent, as the item's arrival speaks for itself. It is fed
// first, because a failure line already in the chat would spoil the check that nothing was said.
TEST_F(ShopsTest, TheBanksTakeResultSaysWhyNothingCameAndASuccessSaysNothing)
{
    const auto answer = [&](int32_t code) {
        Feed(wire::Message(NetConstants::GctrlChargedItemGetFb, [&](ByteWriter& w) { w.I32(code); }));
    };
    answer(1);
    EXPECT_FALSE(Says("Couldn't take the item."));
    const std::pair<int32_t, std::string_view> cases[] = {
        {9, "Couldn't take the item."},
        {2, "That item is no longer in your item bank."},
        {3, "Your bag is full."},
    };
    for (const auto& [code, text] : cases) {
        answer(code);
        EXPECT_TRUE(Says(text)) << code;
    }
}

// The deposits run in order and build on each other. 120 turns 50 points into 170; 381 more would
// make 501 and is refused whole; 380 reaches the limit of 500 exactly and gives 550.
TEST_F(ShopsTest, DepositedPointsJoinThePremiumBalanceUpToTheDaysLimit)
{
    testbed::ServicesDesk services(agent, field, {}, {}, [] { return std::nullopt; }, {});
    // The wallet starts with 50 premium points and 8 vote points. The test keeps hold of it
    // through `services`, to compare the server's balance with the client's.
    services.Balances = std::make_shared<testbed::Wallet>(50, 8);
    PlayerState& state = Context().State;
    struct Deposit {
        uint32_t Amount;
        std::string_view Says;
        int64_t Premium;
        std::string_view Today;
    };
    const uint32_t limit = testbed::ServicesDesk::DailyDeposit;
    for (const Deposit& d : {Deposit{120, "VumPoints deposited.", 170, "VumPoints today: 120 / 500."},
                             Deposit{limit - 119, "Daily VumPoints limit reached.", 170, "VumPoints today: 120 / 500."},
                             Deposit{limit - 120, "VumPoints deposited.", 550, "VumPoints today: 500 / 500."}}) {
        SCOPED_TRACE(d.Amount);
        Context().Get<GatherBar>().DepositVumPoints(d.Amount);
        // Waits for both the result and the day's total, which a refusal repeats unchanged.
        EXPECT_TRUE(FramesUntil([&] { return Says(d.Says) && Says(d.Today); }));
        EXPECT_TRUE(FramesUntil([&] { return state.PremiumPoints == d.Premium; })) << state.PremiumPoints;
        EXPECT_EQ(services.Balances->Balance().first, d.Premium);
    }
}

// Buys once with each currency and then tries one offer that is too dear and one that is sold out.
// Client and server are both checked after the refusals, since neither may have changed.
TEST_F(ShopsTest, AnItemShopPurchaseTakesItsPointsAndOneOfItsStockAndIsRefusedWhenEitherIsShort)
{
    testbed::ServicesDesk services(agent, field, {}, {}, [] { return std::nullopt; }, {});
    services.Balances = std::make_shared<testbed::Wallet>(50, 8);
    // The item shop pays from the same wallet that the services report, so a purchase shows in the
    // balances the client is sent.
    npcs.PayWith(services.Balances);
    npcs.Catalogue(
        {{.Key = "KEY-1", .ItemId = Blade, .Price = 30, .Stock = 3},
         {.Key = "KEY-2", .ItemId = Potion, .Price = 5, .Stock = 1, .Currency = testbed::Wallet::VotePoints}});
    ItemBank& bank = Context().Get<ItemBank>();
    PlayerState& state = Context().State;
    bank.OpenItemShop(true, false);
    ASSERT_TRUE(FramesUntil([&] { return state.ItemShopLoaded && state.PremiumPoints == 50; }));
    // A failed ASSERT inside a lambda leaves only the lambda, not the test. The checks after each
    // call are what catch a purchase that was never made.
    const auto buy = [&](std::string_view key) {
        const auto offer = std::ranges::find(state.ItemShop, key, &ShopOffer::PurKey);
        ASSERT_NE(offer, state.ItemShop.end());
        bank.BuyFromItemShop(&*offer);
        driver.Tap(driver.Find("Yes"));
    };
    const auto stock = [&](std::string_view key) {
        return std::ranges::find(state.ItemShop, key, &ShopOffer::PurKey)->Stock;
    };

    buy("KEY-1");
    // 50 - 30 = 20. Waiting for the balance shows that the server has settled the purchase before
    // the stock is read.
    ASSERT_TRUE(FramesUntil([&] { return state.PremiumPoints == 20; })) << "its 30 premium points";
    EXPECT_TRUE(FramesUntil([&] { return state.ItemBank.size() == 1; }));
    EXPECT_EQ(stock("KEY-1"), 2);
    EXPECT_EQ(state.VotePoints, 8);
    buy("KEY-2");
    ASSERT_TRUE(FramesUntil([&] { return state.VotePoints == 3; })) << "its 5 vote points";
    EXPECT_TRUE(FramesUntil([&] { return state.ItemBank.size() == 2; })) << "each purchase its own entry";
    EXPECT_EQ(stock("KEY-2"), 0);

    // 20 points for a 30-point offer, and an offer sold out: both refused, and nothing changes.
    buy("KEY-1");
    buy("KEY-2");
    // Four requests in all: the two hopeless purchases go out as well, and it is the server that
    // refuses them.
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlBuyItemShop) == 4; }));
    test::LetServersAnswer();
    EXPECT_TRUE(Says("The purchase didn't go through."));
    EXPECT_EQ(state.ItemBank.size(), 2u);
    EXPECT_EQ(services.Balances->Balance(), (std::pair<uint32_t, uint32_t>{20, 3}));
    EXPECT_EQ(stock("KEY-1"), 2);
}

// The key arrives filling its field with no terminator. When it is sent back, one letter gives way
// so that the field ends in a zero.
TEST_F(ShopsTest, APurchaseKeyAsLongAsItsFieldIsCutSoTheFieldStillEndsInANul)
{
    // A bank entry whose key fills all 31 bytes the server gives it.
    Feed(wire::Message(NetConstants::LobbyChargeItem, [](ByteWriter& w) { w.Raw(std::string(31, 'K')).U32(Blade); }));
    ASSERT_EQ(Context().State.ItemBank.size(), 1u);
    ASSERT_EQ(Context().State.ItemBank[0].PurKey.size(), 31u);
    Context().Get<ItemBank>().TakeFromBank(&Context().State.ItemBank[0]);
    ASSERT_TRUE(FramesUntil([&] { return Sent(NetConstants::GctrlChargedItemGet); }));
    const wire::Request take = Last(NetConstants::GctrlChargedItemGet);
    // The body is 4 bytes followed by a key field of 31, so byte 34 is the last one: 30 letters
    // and the zero.
    ASSERT_EQ(take.Body.size(), 35u);
    EXPECT_EQ(take.Text(4, 31), std::string(30, 'K'));
    EXPECT_EQ(take.Body[34], 0);
}

// The server holds 13 hits and a page shows 10, so page 0 is full, page 1 holds 3 and page 2 is
// empty. The total stays 13 on each of them.
TEST_F(ShopsTest, TheSearchsFurtherPagesHoldTheHitsAfterTheFirstTen)
{
    std::vector<testbed::NpcDesk::Hit> hits;
    for (int i = 0; i < 13; ++i)
        hits.push_back({.Shop = fmt::format("Stall {}", i), .At = {float(i), 0, 5}, .ItemId = Potion, .Price = 9 + i});
    npcs.SearchHits(hits);
    MarketSearch& search = Context().Get<MarketSearch>();
    search.SearchMarket("tonic");
    ASSERT_TRUE(FramesUntil([&] { return !search.SearchPending; }));
    EXPECT_EQ(search.SearchTotal, 13);
    EXPECT_EQ(search.SearchPage, 0);
    ASSERT_EQ(search.SearchResults.size(), 10u);

    struct Page {
        int Number;
        std::vector<std::string> Shops;
    };
    // Goes forward, back to the first page and then past the end, to show that a page replaces the
    // one before it in either direction.
    for (const Page& page : {Page{1, {"Stall 10", "Stall 11", "Stall 12"}}, Page{0, {"Stall 0"}}, Page{2, {}}}) {
        search.SearchMarketPage(page.Number);
        ASSERT_TRUE(FramesUntil([&] { return !search.SearchPending; })) << page.Number;
        EXPECT_EQ(search.SearchPage, page.Number);
        EXPECT_EQ(search.SearchTotal, 13);
        for (size_t i = 0; i < page.Shops.size(); ++i) {
            EXPECT_EQ(search.SearchResults.at(i).Shop, page.Shops[i]) << page.Number;
            // Prices run with the hit's number, so the first entry of page 1 must cost 9 + 10 + 0
            // = 19. This catches a page that starts at the wrong hit.
            EXPECT_EQ(search.SearchResults.at(i).Price, 9 + page.Number * 10 + int(i)) << page.Number;
        }
        // For page 0 just its first shop is listed above, so its length is not compared.
        if (page.Number != 0)
            EXPECT_EQ(search.SearchResults.size(), page.Shops.size()) << page.Number;
    }
    // An empty further page is no failed search, so the line for a search without hits must not
    // appear.
    EXPECT_FALSE(Says("No shops are selling that here."));
}

// A position that is not a number is stopped twice: the search drops such a hit, and WalkToShop
// turns one down when it is handed over directly.
TEST_F(ShopsTest, AHitWhosePlaceIsNotANumberIsPassedOverAndNeverWalkedTo)
{
    // Comparisons with NaN come out false, so a plain test such as "farther than the limit" would
    // let such a place through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    npcs.SearchHits({{.Shop = "Nowhere", .At = {nan, 0, nan}, .ItemId = Potion, .Price = 9},
                     {.Shop = "Bo", .At = {40, 0, 5}, .ItemId = Potion, .Price = 9}});
    Context().Get<MarketSearch>().SearchMarket("tonic");
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<MarketSearch>().SearchPending; }));
    ASSERT_EQ(Context().Get<MarketSearch>().SearchResults.size(), 1u);
    EXPECT_EQ(Context().Get<MarketSearch>().SearchResults[0].Shop, "Bo");

    const int gotos = field.Count(NetConstants::GctrlGoto);
    const Vec3 before = avatar->Position();
    const MarketSearch::SearchResult hit{.Shop = "Nowhere", .Pos = {nan, 0, nan}, .ItemId = Potion, .Price = 9};
    Context().Get<WalkPoint>().WalkToShop(&hit);
    EXPECT_FALSE(Context().Get<CombatState>().WalkPoint);
    Frames(20);
    EXPECT_EQ(avatar->Position(), before);
    EXPECT_EQ(field.Count(NetConstants::GctrlGoto), gotos);
}

// Takes a shop through its life: permit, title, listing, opening, a sale and closing. A listing
// counts once the server has confirmed it, so the test waits for MyShop to grow rather than
// trusting the tap.
TEST_F(ShopsTest, AnOwnShopListsWhatTheServerConfirmsSellsAndClosesOnMoving)
{
    Own({0, 0}, {Permit, 1});
    Own({1, 0}, {Potion, 4});
    Own({2, 0}, {Potion, 3});
    Own({3, 0}, {Scroll, 1});
    Context().Get<PrivateShop>().StartMyShop(At(0, 0));
    // The blanks at both ends are cut, while the tags in the middle go to the server as they were
    // typed.
    Type("  Harbor <b>Goods</b>  ");
    ASSERT_TRUE(Sent(NetConstants::GctrlPMarketTitle));
    EXPECT_EQ(Last(NetConstants::GctrlPMarketTitle).Text(0, 101), "Harbor <b>Goods</b>");
    EXPECT_EQ(menu.Tab, MenuTab::MyShop);
    EXPECT_TRUE(Context().Get<PrivateShop>().MyShopSettingUp());

    Context().Get<PrivateShop>().ListInMyShop(At(3, 0));
    EXPECT_TRUE(Says("That item can't be sold."));
    // The prompt names the count that goes out: every potion in the bag.
    Context().Get<PrivateShop>().ListInMyShop(At(1, 0));
    EXPECT_TRUE(Shows("Price for Ember Tonic (each, x7)"));
    Type("12");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShop.size() == 1; }));
    EXPECT_EQ(Context().State.MyShop[0].Num, 7);
    Context().Get<PrivateShop>().ListInMyShop(At(2, 0));
    EXPECT_TRUE(Says("That item is already listed."));

    Context().Get<PrivateShop>().OpenMyShop();
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShopOpen; }));
    EXPECT_TRUE(Says("Your shop is open. Moving closes it."));

    // A sale: the buyer's name is another player's text and reaches the chat escaped.
    const uint32_t pos = Context().State.MyShop[0].SalePos;
    Feed(wire::Message(NetConstants::GctrlPMarketBuyFb,
                       [&](ByteWriter& w) { w.I32(1).U32(0).U32(pos).U32(2).CStr("<color=red>Bo", 33); }));
    EXPECT_TRUE(Says("<color=red>Bo bought 2 x Ember Tonic.")) << "as typed";

    // Moving closes the shop and tells the server.
    avatar->Add<CharacterLocomotion>().SetIsMoving(true);
    EXPECT_TRUE(Sent(NetConstants::GctrlPMarketClose));
    EXPECT_FALSE(Context().State.MyShopOpen);
    EXPECT_FALSE(Context().State.MyShopTitle);
}

// Each list that grows with the server's messages has an upper size. The test sends more than that
// and expects the list to stop there.
TEST_F(ShopsTest, ListingsTitlesAndWaresStopAtAShopsSize)
{
    // Feeds a successful listing; the sale position is what tells one listing from another.
    const auto confirmed = [&](uint32_t salePos) {
        Feed(wire::Message(NetConstants::GctrlPMarketRegItemFb,
                           [&](ByteWriter& w) { w.I32(1).U16(0).U16(0).I64(9).U32(1).U32(salePos); }));
    };
    confirmed(7);
    confirmed(7);
    EXPECT_EQ(Context().State.MyShop.size(), 1u) << "a confirmation that comes again is one listing";
    // Position 7 is already there, so the new ones start well away from it and run ten past what a
    // shop holds.
    for (uint32_t pos = 100; pos < 100 + PrivateShop::MaxShopRows + 10; ++pos)
        confirmed(pos);
    EXPECT_EQ(Context().State.MyShop.size(), PrivateShop::MaxShopRows);

    for (uint32_t owner = 1; owner <= PrivateShop::MaxMarketTitles + 50; ++owner)
        Feed(wire::Message(NetConstants::GctrlPMarketOpenBrd, [&](ByteWriter& w) { w.U32(owner).CStr("Stall", 101); }));
    EXPECT_EQ(Context().Get<PrivateShop>().MarketTitles().size(), PrivateShop::MaxMarketTitles);

    // A browsed shop that sends more wares than a shop holds shows a shop's worth.
    constexpr uint32_t Seller = 2;
    std::vector<testbed::NpcDesk::Ware> wares;
    for (uint32_t i = 0; i < PrivateShop::MaxShopRows + 6; ++i)
        wares.push_back({.SalePos = 0x00010000u * (i / 5 + 1) + i % 5, .What = {Potion, 1}, .Price = 9});
    npcs.SellerShop(Seller, wares);
    // Seller 2 is among the owners announced above, so the player menu has a shop to offer.
    CrowActor& bo = Npc("Bo", {.MainId = 0, .SubId = 0, .Kind = CrowKind::Pc}, {45, 0, 5}, Seller);
    Context().Get<PlayerMenu>().OpenPlayerMenu(&bo);
    Tap("Visit shop");
    ASSERT_TRUE(FramesUntil([&] { return Wares().ShopItems.size() == PrivateShop::MaxShopRows; }));
    // Leaves time for the six surplus wares to come in; without the wait the size could be right
    // just because they were still on the way.
    Pass(0.5f);
    EXPECT_EQ(Wares().ShopItems.size(), PrivateShop::MaxShopRows);
}

// The close notice goes to the players around with the owner's id in it, so the client has to
// compare that id with its own before ending its shop.
TEST_F(ShopsTest, TheServerClosingTheOwnShopEndsItButAnotherShopsCloseDoesNot)
{
    Own({0, 0}, {Permit, 1});
    Own({1, 0}, {Potion, 4});
    Context().Get<PrivateShop>().StartMyShop(At(0, 0));
    Type("Wares");
    Context().Get<PrivateShop>().ListInMyShop(At(1, 0));
    Type("12");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShop.size() == 1; }));
    Context().Get<PrivateShop>().OpenMyShop();
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShopOpen; }));
    const auto closed = [&](uint32_t owner) {
        return wire::Message(NetConstants::GctrlPMarketCloseBrd, [&](ByteWriter& w) { w.U32(owner); });
    };
    const uint32_t me = Context().Get<CharacterJoin>().GaeaId();
    // Another owner's notice goes first, while the shop is open; in the other order there would be
    // nothing left for it to close wrongly.
    Feed(closed(me + 1));
    EXPECT_TRUE(Context().State.MyShopOpen);
    EXPECT_FALSE(Says("Your shop is closed."));
    Feed(closed(me));
    EXPECT_TRUE(Says("Your shop is closed."));
    EXPECT_FALSE(Context().State.MyShopOpen);
    EXPECT_FALSE(Context().State.MyShopTitle);
    EXPECT_TRUE(Context().State.MyShop.empty());
}

// Two ways of having nothing to say: no talk file at all, and a file name that does not exist.
// Both end in the same greeting and neither opens a shop.
TEST_F(ShopsTest, AnNpcWithNothingToSayOrSellGreetsByName)
{
    uint32_t id = 80;
    for (const auto& [name, talk] : {std::pair{"Mute", ""}, {"Lost", "no_such_talk.ntk"}}) {
        SCOPED_TRACE(name);
        CrowActor& npc =
            Npc(name, {.MainId = 12, .SubId = 1, .Kind = CrowKind::Npc, .TalkFile = talk}, {10, 0, 0}, ++id);
        Context().Get<NpcDialogue>().OpenTalk(npc);
        EXPECT_TRUE(Says(std::string(name) + ": \"Greetings, traveller.\""));
        EXPECT_FALSE(Sale().ShopActive);
        // Taken out of the world before the next row puts its NPC in the same place.
        npc.Object().Destroy();
        Frames();
    }
}

// The server's refusal spends the permit on the client's side. The second attempt therefore stops
// before it is sent, and the count of opening requests stays at 1.
TEST_F(ShopsTest, ARefusedOpeningUsesThePermitUpUntilItIsUsedAgain)
{
    Own({0, 0}, {Permit, 1});
    Own({1, 0}, {Potion, 4});
    Context().Get<PrivateShop>().StartMyShop(At(0, 0));
    Type("Goods");
    ASSERT_TRUE(Sent(NetConstants::GctrlPMarketTitle));
    Context().Get<PrivateShop>().ListInMyShop(At(1, 0));
    Type("12");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShop.size() == 1; }));
    // This map takes no shops.
    desk.AnswerWith(NetConstants::GctrlPMarketOpen,
                    wire::Message(NetConstants::GctrlPMarketOpenFb, [](ByteWriter& w) { w.I32(5); }));
    Context().Get<PrivateShop>().OpenMyShop();
    ASSERT_TRUE(FramesUntil([&] { return Says("Shops can't be opened on this map."); }));
    Context().Get<PrivateShop>().OpenMyShop();
    EXPECT_TRUE(Says("Use your shop permit again."));
    Frames(2);
    EXPECT_EQ(field.Count(NetConstants::GctrlPMarketOpen), 1);
    EXPECT_FALSE(Context().State.MyShopOpen);
}

// Follows a purchase from another player from end to end: search, walk, shop window, amount and
// payment, and then the seller closing the shop.
TEST_F(ShopsTest, SearchWalkToTheSellerAndBuyFromTheirShop)
{
    constexpr uint32_t Seller = 901;
    npcs.SearchHits({{.Shop = "Bo's <i>stall</i>", .At = {40, 0, 5}, .ItemId = Potion, .Price = 9}});
    npcs.SellerShop(Seller, {{.SalePos = 0x00020001, .What = {Potion, 6}, .Price = 9},
                             {.SalePos = 0x00030001, .What = {Blade, 1}, .Price = 1000}});
    Context().Get<MarketSearch>().SearchMarket("  tonic ");
    ASSERT_TRUE(Sent(NetConstants::GctrlPMarketSearchItem));
    EXPECT_EQ(Last(NetConstants::GctrlPMarketSearchItem).Text(0, 50), "tonic");
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<MarketSearch>().SearchPending; }));
    ASSERT_EQ(Context().Get<MarketSearch>().SearchResults.size(), 1u);

    // Taken before the walk, so that the stop sent on arrival can be counted by itself.
    const int stops = Stops();
    Context().Get<WalkPoint>().WalkToShop(&Context().Get<MarketSearch>().SearchResults[0]);
    EXPECT_TRUE(Says("Walking to Bo's "));
    EXPECT_TRUE(FramesUntil([&] { return Says("You've arrived -- tap the seller twice to see their shop."); }, 400));
    // Measured on the ground, without the height, as the walk itself ends within ArriveRange and
    // not on the exact spot.
    EXPECT_LT(glm::length(Flat(avatar->Position() - Vec3{40, 0, 5})), WalkPoint::ArriveRange);
    EXPECT_GE(field.Count(NetConstants::GctrlGoto), 1);
    Pass(0.3f);
    EXPECT_EQ(Stops(), stops + 1) << "one stop, on arrival";

    // The notice with the title is what makes this player a seller to the client. The actor alone
    // would not be enough for HasShop.
    Feed(wire::Message(NetConstants::GctrlPMarketOpenBrd, [&](ByteWriter& w) { w.U32(Seller).CStr("Tonics", 101); }));
    CrowActor& bo = Npc("Bo", {.MainId = 0, .SubId = 0, .Kind = CrowKind::Pc}, {45, 0, 5}, Seller);
    ASSERT_TRUE(Context().Get<PrivateShop>().HasShop(&bo));
    // The player menu offers the seller's shop.
    Context().Get<PlayerMenu>().OpenPlayerMenu(&bo);
    Tap("Visit shop");
    EXPECT_EQ(Wares().ShopTitle, "Bo: Tonics");
    ASSERT_TRUE(FramesUntil([&] { return Wares().ShopItems.size() == 2; }));
    // Points into ShopItems and is read again after the purchase, so the sale has to lower the
    // count in place: 6 - 4 = 2.
    const auto potion = std::ranges::find(Wares().ShopItems, Potion, &NpcShops::ShopEntry::ItemId);
    Context().Get<PrivateShop>().BuyFromPlayerAsk(&*potion);
    EXPECT_TRUE(Shows("Buy how many? (1-6)"));
    Type("4");
    EXPECT_TRUE(FramesUntil([&] { return At(0, 0) && At(0, 0)->Id == Potion && At(0, 0)->Count == 4; }));
    EXPECT_TRUE(FramesUntil([&] { return potion->Count == 2; }));
    EXPECT_TRUE(Says("Purchased."));

    // The blade costs more than the bag's gold; a shop that closes empties the window.
    const auto blade = std::ranges::find(Wares().ShopItems, Blade, &NpcShops::ShopEntry::ItemId);
    // Skips the question about the amount. The price of 1000 is more than the 500 gold the test
    // began with.
    Context().Get<PrivateShop>().BuyFromPlayer(*blade, 1);
    EXPECT_TRUE(Says("You don't have enough gold."));
    Feed(wire::Message(NetConstants::GctrlPMarketCloseBrd, [&](ByteWriter& w) { w.U32(Seller); }));
    EXPECT_TRUE(Wares().ShopItems.empty());
    EXPECT_FALSE(Context().Get<PrivateShop>().HasShop(&bo));
    Context().Get<PlayerMenu>().OpenPlayerMenu(&bo);
    // Shows that the menu did open, so the missing shop entry is not just a missing menu.
    EXPECT_TRUE(Shows("Whisper"));
    EXPECT_FALSE(Shows("Visit shop"));
}

// Prices of market hits and of a browsed shop's wares read from none to the most gold counts, as the market's
// screens show them.
TEST_F(ShopsTest, MarketAndShopPricesReadNoneToTheMostGold)
{
    using Int = std::numeric_limits<int64_t>;
    constexpr uint32_t Seller = 901;
    // First the price on the wire, then the one to show: below 0 reads as 0, above MaxGold as
    // MaxGold, and 9 passes unchanged. The hits and the wares use the same pairs.
    const std::vector<std::pair<int64_t, int64_t>> prices = {
        {Int::min(), 0}, {-1, 0}, {Int::max(), MaxGold}, {MaxGold + 1, MaxGold}, {9, 9}};
    std::vector<testbed::NpcDesk::Hit> hits;
    std::vector<testbed::NpcDesk::Ware> wares;
    for (size_t i = 0; i < prices.size(); ++i) {
        hits.push_back({.Shop = "Bo", .At = {40, 0, 5}, .ItemId = Potion, .Price = prices[i].first});
        // Each ware gets a sale position of its own, so five of them arrive as five entries.
        wares.push_back(
            {.SalePos = 0x00010000u * static_cast<uint32_t>(i + 1) + 1, .What = {Potion, 1}, .Price = prices[i].first});
    }
    npcs.SearchHits(hits);
    npcs.SellerShop(Seller, wares);
    Context().Get<MarketSearch>().SearchMarket("tonic");
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<MarketSearch>().SearchPending; }));
    const auto& found = Context().Get<MarketSearch>().SearchResults;
    ASSERT_EQ(found.size(), prices.size());
    for (size_t i = 0; i < prices.size(); ++i)
        EXPECT_EQ(found[i].Price, prices[i].second) << prices[i].first;

    Feed(wire::Message(NetConstants::GctrlPMarketOpenBrd, [&](ByteWriter& w) { w.U32(Seller).CStr("Tonics", 101); }));
    CrowActor& bo = Npc("Bo", {.MainId = 0, .SubId = 0, .Kind = CrowKind::Pc}, {5, 0, 5}, Seller);
    Context().Get<PlayerMenu>().OpenPlayerMenu(&bo);
    Tap("Visit shop");
    ASSERT_TRUE(FramesUntil([&] { return Wares().ShopItems.size() == prices.size(); }));
    for (size_t i = 0; i < prices.size(); ++i)
        EXPECT_EQ(Wares().ShopItems[i].Price, prices[i].second) << prices[i].first;
}

// The first half walks to a tapped point until the arrival is announced. The second leaves the map
// in the middle of a walk, which must also drop the hits and the titles, since their places belong
// to the old map.
TEST_F(ShopsTest, AMapTapWalksThereAndAMapChangeForgetsTheWalkTheShopsAndTheHits)
{
    Frames();
    hud->MapWalkRequested(Vec2{0, 30});
    ASSERT_TRUE(Context().Get<WalkPoint>().MapWalk());
    EXPECT_TRUE(FramesUntil([&] { return Says("You've arrived."); }, 400));
    Frames();
    EXPECT_FALSE(Context().Get<WalkPoint>().MapWalk());

    Feed(wire::Message(NetConstants::GctrlPMarketOpenBrd, [&](ByteWriter& w) { w.U32(5).CStr("Old stall", 101); }));
    npcs.SearchHits({{.Shop = "Old stall", .At = {0, 0, 90}, .ItemId = Potion, .Price = 9}});
    Context().Get<MarketSearch>().SearchMarket("tonic");
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<MarketSearch>().SearchResults.empty(); }));
    Context().Get<WalkPoint>().WalkToShop(&Context().Get<MarketSearch>().SearchResults[0]);
    Context().MapLeft();
    EXPECT_TRUE(Context().Get<MarketSearch>().SearchResults.empty());
    EXPECT_TRUE(Context().Get<PrivateShop>().MarketTitles().empty());
    // Read after leaving the map: if the walk had survived, the next frames would move the avatar
    // away from here.
    const Vec3 before = avatar->Position();
    Frames(5);
    EXPECT_EQ(avatar->Position(), before);
}

// Nobody talks to this NPC. Standing near a stop that has a route file and no gate is enough to
// bring up the prompt with its stops.
TEST_F(ShopsTest, AStopWithoutAGateOffersItsBusLineAsTheGatePrompt)
{
    CrowActor& buggy =
        Npc("Harbor Buggy", {.MainId = 13, .SubId = 2, .Kind = CrowKind::Npc, .TalkFile = "stop.ntk"}, {10, 0, 0}, 75);
    ASSERT_TRUE(FramesUntil([&] { return Shows("Where would you like to go? (Bus Ticket needed)"); }));
    EXPECT_TRUE(Shows("Lantern Harbor - Lighthouse"));
    EXPECT_TRUE(Shows("Ember Hill - Square"));
    Shot("wiring-bus-gate");

    Own({1, 0}, {Ticket, 1});
    Tap("Lantern Harbor - Lighthouse");
    ASSERT_TRUE(Sent(NetConstants::GctrlReqBus));
    const wire::Request ride = Last(NetConstants::GctrlReqBus);
    // The ride names the stop's NPC at offset 4 and at offset 8 the link id from the route file,
    // 1208 for the Lighthouse.
    EXPECT_EQ(ride.U32(4), buggy.GlobId);
    EXPECT_EQ(ride.U32(8), 1208u);

    // Walking off takes the prompt away.
    avatar->SetPosition({200, 0, 0});
    EXPECT_TRUE(FramesUntil([&] { return !Shows("Ember Hill - Square"); }));
}

// The route window is opened directly, without a talk. It still has to make the stop the NPC being
// talked to, since that is what lets walking off close it.
TEST_F(ShopsTest, TheBusRouteBelongsToItsNpcAndClosesWhenThePlayerWalksOff)
{
    CrowActor& stop =
        Npc("Stop", {.MainId = 13, .SubId = 1, .Kind = CrowKind::Npc, .TalkFile = "stop.ntk"}, {10, 0, 0}, 74);
    Context().Get<BusTravel>().ShowBusVillages(stop, "harbor.bus");
    EXPECT_TRUE(Shows("Lantern Harbor"));
    EXPECT_EQ(Context().Get<NpcDialogue>().TalkNpc(), &stop);
    avatar->SetPosition({200, 0, 0});
    EXPECT_TRUE(FramesUntil([&] { return !Shows("Lantern Harbor"); }));
}

// Rides through the dialogue, first without a ticket and then with one, and ends with the reach of
// the stop. After the refusal the stops stay on the screen, so the same label can be tapped again.
TEST_F(ShopsTest, RideTheBusWithATicketAndBeRefusedWithout)
{
    // Tells the server which item it takes as the fare.
    npcs.BusTicket(Ticket);
    CrowActor& stop =
        Npc("Stop", {.MainId = 13, .SubId = 1, .Kind = CrowKind::Npc, .TalkFile = "stop.ntk"}, {10, 0, 0}, 74);
    Context().Get<NpcDialogue>().OpenTalk(stop);
    Tap("Ride the bus");
    // Two maps; the prison line is not offered.
    EXPECT_TRUE(Shows("You need a Bus Ticket to ride."));
    EXPECT_FALSE(Shows("Old PRISON"));
    Shot("shops-bus-villages");
    Tap("Lantern Harbor");
    EXPECT_TRUE(Shows("Lantern Harbor: pick a stop."));
    Tap("Lighthouse");
    EXPECT_TRUE(Says("You need a Bus Ticket to ride the bus."));
    EXPECT_EQ(field.Count(NetConstants::GctrlReqBus), 0);

    // The blade takes the first cell, so the request can only be right if the ticket was really
    // searched for and found in (1, 0).
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Ticket, 1});
    Tap("Lighthouse");
    ASSERT_TRUE(Sent(NetConstants::GctrlReqBus));
    const wire::Request ride = Last(NetConstants::GctrlReqBus);
    EXPECT_EQ((ItemDesk::Cell{ride.U16(0), ride.U16(2)}), (ItemDesk::Cell{1, 0}));
    EXPECT_EQ(ride.U32(4), 74u);
    EXPECT_EQ(ride.U32(8), 1208u);
    EXPECT_TRUE(Says("Taking the bus to Lantern Harbor - Lighthouse..."));
    EXPECT_TRUE(FramesUntil([&] { return !At(1, 0); }));

    Feed(wire::Message(NetConstants::GctrlReqBusFb, [](ByteWriter& w) { w.I32(7); }));
    EXPECT_TRUE(Says("The bus refused (7)."));

    // The stop's reach is measured on the ground: high above it the bus still goes, half a unit past 50 it does
    // not.
    const BusTravel::BusStop& lighthouse = BusTravel::BusList("harbor.bus").at(1);
    ASSERT_EQ(lighthouse.Station, "Lighthouse");
    // The stop is at x = 10. From -39.5 the ground distance is 49.5; with 25 of height it would be
    // about 55 in a straight line, and the ride is still allowed. From -40.5 the distance is 50.5
    // and it is not.
    for (const auto& [at, rides] : {std::pair{Vec3{-39.5f, 25, 0}, true}, {Vec3{-40.5f, 0, 0}, false}}) {
        SCOPED_TRACE(at.x);
        // The ride before used up its ticket, so a new one is needed. Otherwise the second row
        // could be refused for the missing ticket instead of the distance.
        Own({1, 0}, {Ticket, 1});
        avatar->SetPosition(at);
        const int rode = field.Count(NetConstants::GctrlReqBus);
        Context().Get<BusTravel>().RideBus(&stop, lighthouse);
        if (!rides)
            EXPECT_TRUE(Says("You've walked away from the bus stop."));
        Frames(2);
        EXPECT_EQ(field.Count(NetConstants::GctrlReqBus), rode + (rides ? 1 : 0));
        if (rides)
            ASSERT_TRUE(FramesUntil([&] { return !At(1, 0); }));
    }
}

// Feeds the parser six entries, of which the first two count. The second shows what is let
// through: another case, tabs and blanks, a third piece that is no number and a surplus seventh.
// The others have five pieces, a map id that is no number, no equals sign, and a station whose
// name contains "prison".
TEST(BusRoutes, ALineNeedsSixPiecesAndNumbersAndHidesPrisons)
{
    const auto stops = BusRoutes::Parse("Statin_Info = [3, 0, 0, 1207, Harbor, Pier]\n"
                                        "  STATIN_INFO=\t7,\t1,x, 9 ,Hill,Top, extra\n"
                                        "Statin_Info = [3, 0, 0, 1207, Harbor]\n"
                                        "Statin_Info = [a, 0, 0, 1207, Harbor, Pier]\n"
                                        "Statin_Info [3, 0, 0, 1207, Harbor, Pier]\n"
                                        "Statin_Info = [3, 0, 0, 1207, Harbor, prisonyard]\n");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].LinkId, 1207u);
    EXPECT_EQ(stops[0].Station, "Pier");
    EXPECT_EQ(stops[1].Mid, 7);
    EXPECT_EQ(stops[1].Sid, 1);
    EXPECT_EQ(stops[1].Map, "Hill");
}

} // namespace
} // namespace qel

namespace qel {
namespace {

// The straight line from x = 25 to x = 55 at z = 5 runs through the wall, so the walk has to go up
// to the open rows and down again.
TEST_F(ShopsTest, TheWalkToASellerGoesRoundAWallAndAMapTapOffTheMeshIsRefused)
{
    // Six by six squares of 10 units; column 3 is missing below z = 40, a wall between x = 30 and x = 40.
    NavQuery::Current = std::make_shared<NavMesh>(ReadNav(
        {.Columns = 6, .Rows = 6, .Size = 10, .Open = [](int column, int row) { return column != 3 || row >= 4; }}));
    avatar->SetPosition({25, 0, 5});
    Frames();
    // The mesh covers 60 by 60 units, so this point lies off it and no walk may begin.
    hud->MapWalkRequested(Vec2{500, 500});
    EXPECT_TRUE(Says("You can't walk there."));
    EXPECT_FALSE(Context().Get<WalkPoint>().MapWalk());

    const MarketSearch::SearchResult hit{.Shop = "Across", .Pos = {55, 0, 5}, .ItemId = Potion, .Price = 1};
    Context().Get<WalkPoint>().WalkToShop(&hit);
    float highest = 0;
    bool throughTheWall = false;
    // Ends when the walk is over, or after 600 rounds if it never is, so a walker that gets stuck
    // fails the checks below instead of hanging the test.
    for (int i = 0; i < 600 && Context().Get<CombatState>().WalkPoint; ++i) {
        Frames();
        const Vec3 at = avatar->Position();
        highest = std::max(highest, at.z);
        // Collected over the whole way, because a single step inside the wall would not show in
        // the final position.
        throughTheWall = throughTheWall || (at.x > 30 && at.x < 40 && at.z < 40);
    }
    // The current mesh is static and would stay in force for tests that run later, so it is
    // cleared before the checks.
    NavQuery::Current.reset();
    EXPECT_FALSE(throughTheWall);
    EXPECT_GT(highest, 40) << "round by the open rows";
    EXPECT_LT(CrowActor::HorizontalDist(avatar->Position(), hit.Pos), WalkPoint::ArriveRange);
}

} // namespace
} // namespace qel
