/*
 * Builds map lists, level files and a party finder file byte by byte, then checks what MapTable
 * and GameData read back. PracticeMap holds the values of one record and MapsBody lays them out;
 * the bytes go either straight to ParseMapsList or into a container on disk for the tests that
 * look maps up by file. Damaged and absent input is covered too, as it ends in defaults, nullopt
 * or an exception depending on the case.
 */
#include "gamedata/MapTable.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/map/GateWriter.h"
#include "testbed/support/LogCapture.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// One record to be written. The defaults make a complete extended record, so a test names just the
// fields it is about; designated initialisers must follow the order of the fields here.
struct PracticeMap {
    uint16_t Main = 0;
    uint16_t Sub = 0;
    std::string Level = "forest.lev";
    std::string Name = "Forest Edge";
    uint8_t Used = 1;
    bool Extended = true;
    // Any value but 0 is written as the length of the name with no text behind it, which lets a
    // test claim more bytes than the data holds.
    int32_t FirstStringLength = 0;
    bool Peace = false;
    bool Pk = false;
    bool Boss = false;
    /// When set, the one flag byte of the extended layout that is set, in place of the taxi and boss flags.
    int OnlyFlag = -1;
};

/// Lays maps-list records out around their level names, as the format describes them.
Bytes MapsBody(const std::vector<PracticeMap>& maps, bool truncateLast = false)
{
    ByteWriter out;
    out.U32(static_cast<uint32_t>(maps.size()));
    for (const auto& m : maps) {
        // The length of a text counts its closing NUL: forest.lev has 10 characters and is written
        // with 11.
        out.U32(m.Extended ? 545 : 300).U8(m.Used).I32(static_cast<int32_t>(m.Level.size() + 1)).Raw(m.Level).U8(0);
        out.U16(m.Main).U16(m.Sub).Zeros(4);
        // Compared by address, so the loop has to run over references, and an equal record earlier
        // in the list does not end it early. The count at the front still includes the cut record.
        if (truncateLast && &m == &maps.back())
            break;
        // These 11 bytes follow 8 bytes of ids and zeros, which puts the name at 8 + 11 = 19. The
        // fourth byte is 1 whatever the record says, so a reader that takes the neighbour of Pk by
        // mistake shows up as a wrong PkZone.
        out.U8(m.Peace).U8(0).U8(m.Pk).U8(1).Zeros(3).U8(1).U8(0).U8(1).U8(0);
        // From s + 19: the name, a second text and the loading picture.
        if (m.FirstStringLength != 0)
            out.I32(m.FirstStringLength);
        else
            out.I32(static_cast<int32_t>(m.Name.size() + 1)).Raw(m.Name).U8(0);
        // The picture's length is 8, its characters alone without a NUL, unlike the name before
        // it.
        out.I32(0).I32(8).Raw("load.jpg");
        if (m.Extended)
            for (int i = 0; i <= 34; ++i)
                out.U8(m.OnlyFlag >= 0 ? i == m.OnlyFlag : i == 34 ? m.Boss : i == 11 ? 1 : 0);
        out.Zeros(16);
    }
    return out.Take();
}

class MapFiles : public test::GameDataPack {};

TEST_F(MapFiles, ReadsRecordsAroundTheirLevelNames)
{
    const auto& table = Keys().GetTable("V2021_4196_COXD_RDGL_W5_BuildChy");
    // The third record repeats the ids of the first, and the fourth has a Used byte of 2. Two of
    // the four are kept: the first record of a repeated id wins, and the one with 2 is dropped.
    WriteGlogic(
        "mapslist.mst",
        testbed::PcContainer("MAPS", 514,
                             MapsBody({{.Main = 1, .Peace = true, .Pk = true, .Boss = true},
                                       {.Main = 2, .Level = "market.lev", .Name = "Old Market", .Extended = false},
                                       {.Main = 1, .Level = "copy.lev"},
                                       {.Main = 3, .Level = "x.lev", .Used = 2}}),
                             &table));
    const MapInfo* forest = GameData::FindMap(1, 0);
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->LevelFile, "forest.lev");
    EXPECT_EQ(forest->Name, "Forest Edge");
    EXPECT_TRUE(forest->Used);
    EXPECT_TRUE(forest->PeaceZone);
    EXPECT_TRUE(forest->PkZone);
    EXPECT_TRUE(forest->FreePk);
    EXPECT_EQ(forest->LoadingImage, "load.jpg");
    EXPECT_TRUE(forest->BlockTaxi);
    EXPECT_TRUE(forest->BossMap);
    EXPECT_TRUE(forest->AllowsVehicle());
    const MapInfo* market = GameData::FindMap(2, 0);
    ASSERT_NE(market, nullptr);
    EXPECT_FALSE(market->BlockTaxi);
    EXPECT_FALSE(market->PkZone) << "the free-for-all flag beside it is set";
    EXPECT_FALSE(market->AllowsVehicle());
    EXPECT_FALSE(market->OpenPrivateMarket) << "a record without the flag keeps shops shut";
    EXPECT_EQ(GameData::FindMap(3, 0), nullptr);
    EXPECT_EQ(GameData::Maps()->size(), 2u);
}

TEST_F(MapFiles, EachExtendedFlagIsItsOwnByte)
{
    const std::pair<int, bool MapInfo::*> flags[] = {{5, &MapInfo::PkMap},
                                                     {9, &MapInfo::OpenPrivateMarket},
                                                     {11, &MapInfo::BlockTaxi},
                                                     {12, &MapInfo::BlockFriendCard},
                                                     {13, &MapInfo::BlockRecall},
                                                     {14, &MapInfo::BlockTeleport},
                                                     {16, &MapInfo::BlockHpPotion},
                                                     {17, &MapInfo::BlockParty},
                                                     {19, &MapInfo::OpenPk},
                                                     {24, &MapInfo::TradeRestricted},
                                                     {32, &MapInfo::BlockGeneralChat},
                                                     {33, &MapInfo::ResetSkillDelayOnDie},
                                                     {34, &MapInfo::BossMap}};
    std::vector<PracticeMap> records;
    for (size_t i = 0; i < std::size(flags); ++i)
        records.push_back({.Main = static_cast<uint16_t>(i + 1), .OnlyFlag = flags[i].first});
    const auto maps = MapTable::ParseMapsList(MapsBody(records));
    ASSERT_TRUE(maps);
    // Record i has one byte set and all 13 fields are compared with it, 169 checks in all. A
    // reader that is off by a byte, or fills two fields from one, fails where i and j differ.
    for (size_t i = 0; i < std::size(flags); ++i) {
        const MapInfo& map = maps->at(static_cast<uint32_t>(i + 1));
        for (size_t j = 0; j < std::size(flags); ++j)
            EXPECT_EQ(map.*flags[j].second, i == j) << "byte " << flags[i].first << ", flag of byte " << flags[j].first;
    }
}

TEST_F(MapFiles, OldListsArePlainBelowVersion256)
{
    const Bytes body = MapsBody({{.Main = 4}});
    // The two versions lie on either side of the boundary: 255 is packed without a key table and
    // 256 with the OLD one, and the same body must come out of both.
    for (const uint32_t version : {255u, 256u}) {
        const Path path =
            WriteGlogic(fmt::format("maps{}.mst", version),
                        testbed::PcContainer("MAPS", version, body, version < 256 ? nullptr : &Keys().GetTable("OLD")));
        EXPECT_EQ(MapTable::LoadMapsList(path).count(4), 1u) << version;
    }
}

TEST_F(MapFiles, DamagedRecordsKeepTheirBasicFields)
{
    // Record 1 claims a name of 300 bytes with fewer than 100 left, and record 2 ends right after
    // its ids. Both are still found, so a bad length in one record must not lose the next.
    const auto maps = MapTable::ParseMapsList(MapsBody({{.Main = 1, .FirstStringLength = 300}, {.Main = 2}}, true));
    ASSERT_TRUE(maps);
    EXPECT_EQ(maps->at(1).LoadingImage, "");
    EXPECT_FALSE(maps->at(1).BossMap);
    EXPECT_TRUE(maps->at(2).PetActivity);
    EXPECT_TRUE(maps->at(2).VehicleActivity);
    // A list that counts no records is refused, not returned empty.
    EXPECT_FALSE(MapTable::ParseMapsList(ByteWriter().U32(0).Zeros(40).Data()));
}

TEST_F(MapFiles, LevelFilesNameTheirMapFile)
{
    ByteWriter level;
    // The text abc comes first, so the reader has to pass over it to reach the .wld name. The
    // length 12 covers 10 characters and two NULs, neither of which may end up in the result.
    level.Zeros(13).I32(4).Raw("abc").U8(0).I32(12).Raw("Forest.wld").U8(0).U8(0).Zeros(20);
    WriteGlogic("level/FOREST.LEV",
                testbed::PcContainer("LEVEL", 515, level.Data(), &Keys().GetTable("V2021_8890_QWBZW_L2_Else")));
    EXPECT_EQ(MapTable::WldForLevel("forest.lev"), "Forest.wld");
    const Path wld = Root() / "Data" / "map" / "lake.wld";
    Files::Write(wld, Bytes(4, 0));
    GameData::Reset();
    EXPECT_EQ(MapTable::WldForLevel("lake.lev"), "lake.wld");
    EXPECT_EQ(MapTable::WldForLevel("none.lev"), std::nullopt);
    // A level file that exists but names no map file throws, whereas an absent one gave nullopt
    // just above.
    WriteGlogic("level/empty.lev", testbed::PcContainer("LEVEL", 255, Bytes(64, 0)));
    EXPECT_THROW(MapTable::WldForLevel("empty.lev"), InvalidData);
}

TEST_F(MapFiles, LevelFilesHoldTheMapsGates)
{
    ByteWriter level;
    level.Zeros(13).I32(12).Raw("Forest.wld").U8(0).U8(0).Zeros(7);
    testbed::WriteGate259(level, "north", 2, 3);
    level.U32(0).Zeros(16);
    WriteGlogic("level/forest.lev",
                testbed::PcContainer("LEVEL", 515, level.Data(), &Keys().GetTable("V2021_8890_QWBZW_L2_Else")));
    WriteGlogic("level/bare.lev", testbed::PcContainer("LEVEL", 255, Bytes(64, 0)));
    WriteGlogic("mapslist.mst",
                testbed::PcContainer("MAPS", 514, MapsBody({{.Main = 1}, {.Main = 2, .Level = "bare.lev"}}),
                                     &Keys().GetTable("V2021_4196_COXD_RDGL_W5_Else")));

    const MapInfo* forest = GameData::FindMap(1, 0);
    ASSERT_NE(forest, nullptr);
    ASSERT_EQ(forest->Gates().size(), 1u);
    EXPECT_EQ(forest->Gates()[0].Name, "north");
    EXPECT_EQ(forest->Gates()[0].Exits.size(), 3u);
    EXPECT_EQ(&forest->Gates(), &forest->Gates()); // Read once, then kept.

    // Capturing starts after the gates of forest.lev were read, so the count belongs to bare.lev:
    // its gates come back empty with one line logged, while asking for an absent level file gives
    // nullopt.
    const testbed::LogCapture log;
    EXPECT_TRUE(GameData::FindMap(2, 0)->Gates().empty());
    EXPECT_EQ(log.Count("[DATA] gates in bare.lev"), 1);
    EXPECT_EQ(GameData::LevelGates("absent.lev"), std::nullopt);
    EXPECT_EQ(GameData::LevelGates(""), std::nullopt);
}

TEST_F(MapFiles, PartyFinderMapsComeFromTheirSection)
{
    // The case of the section name counts: the line under [party_finder] has all its fields and
    // would appear otherwise. Fields from the fourth on are joined with blanks into one name, and
    // the line with two fields is dropped.
    WriteGlogic("PartyFinder.ini",
                "[party_finder]\nMAP = 9, 9, 9, Lower\n[PARTY_FINDER]\nMAP = 1, 12, 2, Lac, du, Nord\n"
                "MAP = 2, 3\n");
    const auto& maps = MapTable::PartyFinderMaps();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].Index, 1u);
    // The main id fills the low 16 bits and the sub id the high ones: 12 + 2 * 65536 = 131084.
    EXPECT_EQ(maps[0].MapId, 12u | 2u << 16);
    EXPECT_EQ(maps[0].Name, "Lac du Nord");
}

} // namespace
} // namespace qel
