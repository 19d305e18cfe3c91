#include "tests/session/ItemsRig.h"

#include "base/ByteWriter.h"
#include "base/Image.h"
#include "data/AssetPaths.h"
#include "engine/scene/Scene.h"
#include "gamedata/GameData.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/core/HudBinding.h"
#include "session/items/ItemUse.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "view/hud/GameHud.h"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace qel::testing_session {
namespace {

/// Sold, traded, dropped and kept in the own locker.
constexpr uint32_t FreeItem = 0b111 | 1u << 11;
constexpr uint32_t TrashRight = 1u << 7;
constexpr uint32_t CostumeFlag = 1u << 4;

/// The world pack's blade, coat and board, all free to sell, trade and drop, a scroll that may not leave the
/// bag, a token that trades whatever its rights say, and the pet's card, food and rename card.
Bytes ItemTable()
{
    const testbed::PackKeys& keys = testbed::PackKeys::Standard();
    testbed::PracticeItem blade{
        .Main = 1, .Sub = 1, .Type = 0, .NameKey = "IN_001_001", .Flags = FreeItem, .Suit = 5, .Attack = 1};
    blade.WearRight.fill(std::string(testbed::PracticeCast::Sword));
    testbed::PracticeItem coat{
        .Main = 2, .Sub = 1, .NameKey = "IN_002_001", .Flags = FreeItem, .Suit = 1, .Defense = 12};
    coat.WearRight.fill(std::string(testbed::PracticeCast::ArmourTop));
    testbed::PracticeItem board{.Main = 4, .Sub = 1, .NameKey = "IN_004_001", .Flags = FreeItem};
    testbed::PracticeItem scroll{.Main = 5, .Sub = 1, .Type = 3, .NameKey = "IN_005_001"};
    testbed::PracticeItem potion{.Main = 6, .Sub = 1, .Type = 2, .NameKey = "IN_003_001", .Flags = FreeItem};
    // Its icon, so that a quick slot shows it with its count.
    potion.IconFile = "potion_icons.dds";
    potion.IconX = 1;
    testbed::PracticeItem cure{.Main = 38, .Sub = 1, .Type = 2, .NameKey = "IN_038_001", .Flags = FreeItem};
    testbed::PracticeItem vehicle{
        .Main = 39, .Sub = 1, .Type = 45, .NameKey = "IN_039_001", .Flags = FreeItem, .Suit = 11};
    testbed::PracticeItem token{.Main = 32, .Sub = 1, .Type = 77, .NameKey = "IN_032_001"};
    testbed::PracticeItem petCard{.Main = 7, .Sub = 1, .Type = 35, .NameKey = "IN_007_001", .Flags = FreeItem};
    testbed::PracticeItem petFood{.Main = 8, .Sub = 1, .Type = 36, .NameKey = "IN_008_001"};
    testbed::PracticeItem petRename{.Main = 9, .Sub = 1, .Type = 37, .NameKey = "IN_009_001"};
    // A necklace that saves gear from a refine, and a plain one.
    testbed::PracticeItem guard{
        .Main = 29, .Sub = 1, .Type = 43, .NameKey = "IN_029_001", .Flags = FreeItem, .Suit = 6};
    testbed::PracticeItem necklace{.Main = 30, .Sub = 1, .NameKey = "IN_030_001", .Flags = FreeItem, .Suit = 6};
    // A costume for tops, which the coat can wear.
    testbed::PracticeItem costume{
        .Main = 18, .Sub = 1, .NameKey = "IN_018_001", .Flags = FreeItem | CostumeFlag, .Suit = 1};
    // A second costume whose name holds markup, as a damaged or hostile table could give it.
    testbed::PracticeItem cape{
        .Main = 18, .Sub = 2, .NameKey = "<b>Cape</b>", .Flags = FreeItem | CostumeFlag, .Suit = 1};
    testbed::TaggedBody body;
    for (const auto& item :
         {blade, coat, board, scroll, token, petCard, petFood, petRename, guard, necklace, costume, cape, vehicle})
        body.Record()
            .Block(1, 545, testbed::ItemBasicBlock(item))
            .Block(2, 513, testbed::ItemSuitBlock(item))
            .EndRecord();
    // Refine stones for any gear, of the fine level, that raise the damage grade and that the trash can takes.
    testbed::PracticeItem stone{
        .Main = 28, .Sub = 1, .Type = 6, .NameKey = "IN_028_001", .Flags = FreeItem | TrashRight};
    ByteWriter grind;
    grind.I32(1).I32(1).I32(-1);
    body.Record().Block(1, 545, testbed::ItemBasicBlock(stone)).Block(5, 260, grind.Data()).EndRecord();
    // A basic and a luxury stone for any gear, which raise the grade the gear shows, and a sword with damage.
    for (const auto& [sub, level] : {std::pair<uint16_t, int32_t>{2, 0}, {3, 2}}) {
        testbed::PracticeItem graded{.Main = 28,
                                     .Sub = sub,
                                     .Type = 6,
                                     .NameKey = fmt::format("IN_028_{:03}", sub),
                                     .Flags = FreeItem | TrashRight};
        ByteWriter kind;
        kind.I32(level).I32(0).I32(-1);
        body.Record().Block(1, 545, testbed::ItemBasicBlock(graded)).Block(5, 260, kind.Data()).EndRecord();
    }
    testbed::PracticeItem sword{.Main = 3,
                                .Sub = 1,
                                .Type = 0,
                                .NameKey = "IN_003_001",
                                .Flags = FreeItem,
                                .Suit = 5,
                                .DamageLow = 5,
                                .DamageHigh = 9};
    body.Record()
        .Block(1, 545, testbed::ItemBasicBlock(sword))
        .Block(2, 513, testbed::ItemSuitBlock(sword))
        .EndRecord();
    // Cards, by item kind: each main id names one.
    for (const auto& [main, type] : CardKinds) {
        const testbed::PracticeItem card{
            .Main = main, .Sub = 1, .Type = type, .NameKey = fmt::format("IN_{:03}_001", main), .Flags = FreeItem};
        body.Record().Block(1, 545, testbed::ItemBasicBlock(card)).EndRecord();
    }
    // A bow, whose right hand takes arrows, and its arrows.
    testbed::PracticeItem bow{
        .Main = 44, .Sub = 1, .Type = 0, .NameKey = "IN_044_001", .Flags = FreeItem, .Suit = 5, .Attack = 4};
    bow.WearRight.fill(std::string(testbed::PracticeCast::Sword));
    body.Record().Block(1, 545, testbed::ItemBasicBlock(bow)).Block(2, 513, testbed::ItemSuitBlock(bow)).EndRecord();
    const testbed::PracticeItem arrows{.Main = 45, .Sub = 1, .Type = 1, .NameKey = "IN_045_001", .Flags = FreeItem};
    body.Record().Block(1, 545, testbed::ItemBasicBlock(arrows)).EndRecord();
    // A question-item box, as monsters drop them.
    const testbed::PracticeItem qbox{.Main = 46, .Sub = 1, .Type = 26, .NameKey = "IN_046_001", .Flags = FreeItem};
    body.Record().Block(1, 545, testbed::ItemBasicBlock(qbox)).EndRecord();
    // A buddy transmission card.
    const testbed::PracticeItem buddyCard{.Main = 37, .Sub = 1, .Type = 28, .NameKey = "IN_037_001"};
    body.Record().Block(1, 545, testbed::ItemBasicBlock(buddyCard)).EndRecord();
    // A loudspeaker, whose use opens the chat to shout.
    const testbed::PracticeItem loudspeaker{.Main = 41, .Sub = 1, .Type = 14, .NameKey = "IN_041_001"};
    body.Record().Block(1, 545, testbed::ItemBasicBlock(loudspeaker)).EndRecord();
    // The potion piles up to 30: an HP drug, its own stack kind.
    ByteWriter drug;
    drug.U32(1).I32(1).I64(0).I32(0).U16(30).U16(100);
    body.Record().Block(1, 545, testbed::ItemBasicBlock(potion)).Block(3, 258, drug.Data()).EndRecord();
    // A cure for ailments alone.
    ByteWriter cureDrug;
    cureDrug.U32(7).I32(1).I64(0).I32(0).U16(30).U16(0);
    body.Record().Block(1, 545, testbed::ItemBasicBlock(cure)).Block(3, 258, cureDrug.Data()).EndRecord();
    return testbed::PcContainer("ITEM", 515, body.Build(), &keys.GetTable("V2021_6390_NLDY_Q2_BuildCh"));
}

/// The potion's icon sheet: a red flask in the second cell of the top row, on the sheet's design size.
Bytes PotionIcons()
{
    constexpr int Width = 512, Height = 256, Cell = 35;
    Image sheet(Width, Height, Color32{20, 16, 24, 255});
    const float cx = Cell * 1.5f, cy = Height - Cell * 0.55f;
    for (int y = Height - Cell; y < Height; ++y)
        for (int x = Cell; x < 2 * Cell; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const bool bulb = dx * dx + dy * dy < 12.f * 12.f;
            const bool neck = std::abs(dx) < 4 && dy > 8 && dy < 16;
            if (bulb || neck)
                sheet.Pixels[static_cast<size_t>(y) * Width + x] =
                    neck ? Color32{200, 190, 170, 255} : Color32{220, static_cast<uint8_t>(40 + dy * 3), 50, 255};
        }
    return testbed::WriteDdsRgba(sheet);
}

} // namespace

ItemsRig::ItemsRig(bool signedIn)
{
    Files::Write(pack.data.Path() / "Textures" / "Item" / "potion_icons.dds", PotionIcons());
    Files::Write(pack.data.Path() / "Data" / "glogic" / "item.isf", ItemTable());
    AssetPaths::Reset();
    GameData::Reset();
    field.Start();
    std::unique_ptr<LoginClient> signIn;
    if (signedIn) {
        agent.SetField({.Port = field.Port()});
        agent.Start();
        login.SetAgents({{.Port = agent.Port(), .Number = 0}});
        login.Start();
        NetSettings settings = testing_net::PracticeSettings();
        settings.DefaultLoginPort = login.Port();
        NetConstants::Configure(settings);
        signIn = std::make_unique<LoginClient>();
        signIn->UserId = "ayla";
        signIn->Password = "river-stone-7";
        signIn->JoinCharacterId = 101;
        Task<> run = signIn->Run();
        for (int step = 0; run.Step() && step < 2000; ++step) {
            test::LetServersAnswer();
            driver.Frames(1, 0.05f);
        }
        EXPECT_TRUE(signIn->FieldReady && signIn->AgentConnected()) << signIn->LastError;
    }
    auto client = std::make_unique<FieldClient>();
    client->Host = "127.0.0.1";
    client->Port = field.Port();
    Task<> run = client->Run();
    for (int step = 0; run.Step() && step < 400; ++step) {
        test::LetServersAnswer();
        driver.Frames(1, 0.05f);
    }
    EXPECT_TRUE(client->Joined) << client->LastError;
    session = &SceneObject::Create("FrontEnd")
                   .Add<LiveSession>(SessionLinks{std::move(signIn), std::move(client)}, "Ayla", host);
    hud = &GameHud::Create();
    Context().Hud = hud;
    Context().Get<HudBinding>().BindItemSlots();
    avatar = &SceneObject::Create("Avatar");
    Context().Actors.Avatar = avatar;
    Context().IsWorldReady = true;
}

ItemsRig::~ItemsRig()
{
    EXPECT_FALSE(log.Has("[FAULT]"));
    EXPECT_FALSE(log.Has("[LIVE] tick failed"));
    driver.GetEngine().GetScene().Clear();
}

void ItemsRig::Pass(float seconds)
{
    const int frames = static_cast<int>(seconds / testbed::ManualClock::FrameSeconds) + 1;
    Frames(frames);
}

bool ItemsRig::Says(std::string_view text)
{
    // The chat lays its lines out in the frame's late steps.
    Frames();
    try {
        driver.FindText(text);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

int ItemsRig::Stops() const
{
    int stops = 0;
    for (const testbed::wire::Request& goto_ : field.Requests())
        if (goto_.Type == NetConstants::GctrlGoto && goto_.Body.size() >= 28 && goto_.F32(4) == goto_.F32(16) &&
            goto_.F32(8) == goto_.F32(20) && goto_.F32(12) == goto_.F32(24))
            ++stops;
    return stops;
}

std::map<testbed::ItemDesk::Cell, testbed::ItemDesk::Item> ItemsRig::ClientBag() const
{
    std::map<testbed::ItemDesk::Cell, testbed::ItemDesk::Item> bag;
    for (const auto& item : session->Context().State.Inventory)
        bag[{static_cast<uint16_t>(item->X), static_cast<uint16_t>(item->Y)}] = {
            item->Id, static_cast<uint16_t>(item->Count), static_cast<uint8_t>(item->DamageGrade),
            static_cast<uint8_t>(item->DefenseGrade)};
    return bag;
}

} // namespace qel::testing_session
