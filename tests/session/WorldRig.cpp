/*
 * Builds the world that session tests play in: a temporary data root filled with practice files,
 * and a live session running on top of it. The pack's constructor writes the general practice
 * files first, then its own crow and item tables and the body and class pieces copied from the
 * cast, and resets the asset paths and game data last. That root is shared by the whole process,
 * so the pack's destructor takes it away again. The rig relies on the order of its members, and
 * clears the scene while they all still live.
 */
#include "tests/session/WorldRig.h"

#include "data/AssetPaths.h"
#include "gamedata/GameData.h"
#include "platform/Files.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/pack/tables/CrowWriter.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/pack/tables/TaggedBody.h"

namespace qel::testing_session {
namespace {

// Gives back a reference, because the callers pass the table's address on to PcContainer. The kind
// goes in the middle of the name: "0437_GJMY_C2" asks for "V2021_0437_GJMY_C2_BuildCh".
const testbed::PackKeys::Table& Table(const testbed::PackKeys& keys, std::string_view kind)
{
    return keys.GetTable(fmt::format("V2021_{}_BuildCh", kind));
}

Bytes CrowTable(const testbed::PackKeys& keys)
{
    using testbed::PracticeCrow;
    // Fields that a row leaves out keep PracticeCrow's own defaults.
    const PracticeCrow crows[] = {
        {.Main = 1, .Sub = 1, .NameKey = "CN_001_001", .Skin = std::string(testbed::PracticeCast::Npc)},
        {.Main = 2,
         .Sub = 1,
         .Kind = 2,
         .NameKey = "CN_002_001",
         .Level = 3,
         .MaxHp = 1000,
         .Skin = std::string(testbed::PracticeCast::Golem),
         .Talk = "",
         .Sales = {"", "", ""},
         .Shop = ""},
        {.Main = 2,
         .Sub = 2,
         .Kind = 2,
         .NameKey = "CN_002_002",
         .MaxHp = 500,
         .Skin = "gone_for_good.chf",
         .Talk = "",
         .Sales = {"", "", ""},
         .Shop = ""},
        // A bus stop.
        {.Main = 9, .Sub = 51, .NameKey = "CN_009_051", .Skin = std::string(testbed::PracticeCast::Npc)},
        {.Main = 57,
         .Sub = 5,
         .Kind = 2,
         .NameKey = "CN_057_005",
         .MaxHp = 90000,
         .Skin = std::string(testbed::PracticeCast::Crab),
         .Talk = "",
         .Sales = {"", "", ""},
         .Shop = ""},
    };
    testbed::TaggedBody body(true);
    for (const auto& crow : crows)
        body.Record()
            .Block(1, 1, testbed::CrowBasicBlock(crow))
            .Block(2, 1, testbed::CrowActionBlock(crow))
            .EndRecord();
    return testbed::PcContainer("CROW", 515, body.Build(), &Table(keys, "0437_GJMY_C2"));
}

Bytes ItemTable(const testbed::PackKeys& keys)
{
    testbed::PracticeItem blade{.Main = 1, .Sub = 1, .Type = 0, .NameKey = "IN_001_001", .Suit = 5, .Attack = 1};
    // Puts the same piece in every element of the array, so the sword is found whichever one is
    // read. The coat and the board do likewise.
    blade.WearRight.fill(std::string(testbed::PracticeCast::Sword));
    testbed::PracticeItem coat{.Main = 2, .Sub = 1, .NameKey = "IN_002_001", .Suit = 1, .Defense = 12};
    coat.WearRight.fill(std::string(testbed::PracticeCast::ArmourTop));
    testbed::PracticeItem board{.Main = 4, .Sub = 1, .NameKey = "IN_004_001"};
    board.WearRight.fill(std::string(testbed::PracticeCast::Board));
    const testbed::PracticeItem petCard{.Main = 7, .Sub = 1, .Type = 35, .NameKey = "IN_007_001"};
    const testbed::PracticeItem petFood{.Main = 8, .Sub = 1, .Type = 36, .NameKey = "IN_008_001"};
    const testbed::PracticeItem friendCard{.Main = 40, .Sub = 1, .Type = 28, .NameKey = "IN_040_001"};
    const testbed::PracticeItem loudspeaker{.Main = 41, .Sub = 1, .Type = 14, .NameKey = "IN_041_001"};
    testbed::TaggedBody body;
    for (const auto& item : {blade, coat, board, petCard, petFood, friendCard, loudspeaker})
        body.Record()
            .Block(1, 545, testbed::ItemBasicBlock(item))
            .Block(2, 513, testbed::ItemSuitBlock(item))
            .EndRecord();
    return testbed::PcContainer("ITEM", 515, body.Build(), &Table(keys, "6390_NLDY_Q2"));
}

} // namespace

WorldPack::WorldPack()
{
    const testbed::PackKeys& keys = testbed::PackKeys::Standard();
    const Path& root = data.Path();
    AssetPaths::SetDataRoot(root);
    testbed::WritePracticeTables(root, keys);
    testbed::WritePracticeFx(root);
    // The cast has to be on disk before the copies below, which read its files back from this
    // folder.
    testbed::PracticeCast::Write(root);
    const Path glogic = root / "Data" / "glogic";
    Files::Write(glogic / "crow.mnsf", CrowTable(keys));
    Files::Write(glogic / "item.isf", ItemTable(keys));
    const Path objects = root / "Data" / "skinobject";
    Files::Write(objects / "o_m.chf", Files::Read(objects / std::string(testbed::PracticeCast::Male)));
    Files::Write(objects / "o_w.chf", Files::Read(objects / std::string(testbed::PracticeCast::Female)));
    // The class looks name a head and a hair piece per class.
    for (int c = 0; c < 4; ++c) {
        // Classes 0 and 1 take the man's pieces, 2 and 3 the woman's: for class 2, cast_w_hair.cps
        // is copied to hair_02.cps.
        const std::string_view sex = c < 2 ? "m" : "w";
        for (const std::string_view piece : {"head", "hair"})
            Files::Write(objects / fmt::format("{}_{:02}.cps", piece, c),
                         Files::Read(objects / fmt::format("cast_{}_{}.cps", sex, piece)));
    }
    // Reset after the last write, so that later lookups start from the complete folder.
    AssetPaths::Reset();
    GameData::Reset();
}

// The root is uninstalled here, before the `data` member is destroyed. It is set to empty and not
// to an earlier root, so two packs must not overlap.
WorldPack::~WorldPack()
{
    AssetPaths::SetDataRoot({});
    AssetPaths::Reset();
    GameData::Reset();
}

// Members are built in the order of their declaration: the pack, driver and host exist before the
// session, while the log capture starts only after it.
WorldRig::WorldRig() : session(&SceneObject::Create("FrontEnd").Add<LiveSession>(SessionLinks{}, "Ayla", host)) {}

WorldRig::~WorldRig()
{
    // The log is captured, so a fault in a frame step would pass unseen.
    EXPECT_FALSE(log.Has("[FAULT]"));
    EXPECT_FALSE(log.Has("[LIVE] tick failed"));
    // Ends the session while the host, the driver and the pack's files still exist; the members
    // are destroyed only after this body.
    driver.GetEngine().GetScene().Clear();
}

} // namespace qel::testing_session
