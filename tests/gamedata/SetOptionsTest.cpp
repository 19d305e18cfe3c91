#include "gamedata/SetOptions.h"

#include "base/ByteWriter.h"
#include "gamedata/ItemInfo.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

Bytes SetRecord(uint16_t id, std::string_view name, std::vector<int> slots, int stages)
{
    ByteWriter data;
    data.U16(id);
    testbed::GameString(data, name);
    for (int s = 0; s < 13; ++s)
        data.U8(std::ranges::find(slots, s) != slots.end());
    for (int i = 0; i < stages; ++i)
        data.I32(i + 1).F32(0.5f * static_cast<float>(i + 1));
    return ByteWriter().U32(256).U32(static_cast<uint32_t>(data.Size())).Raw(data.Data()).Take();
}

Bytes GenRecord(std::string_view name, std::vector<uint16_t> ids)
{
    ByteWriter data;
    testbed::GameString(data, name).U32(0).U32(static_cast<uint32_t>(ids.size()));
    for (const uint16_t id : ids)
        data.U16(id).U32(0);
    return ByteWriter().U32(256).U32(static_cast<uint32_t>(data.Size())).Raw(data.Data()).Take();
}

class SetFiles : public test::GameDataPack {
protected:
    void Install()
    {
        ByteWriter data;
        data.U32(3).Raw(SetRecord(4, "Aube", {1, 2}, 14)).U32(300).U32(2).U16(9);
        data.Raw(SetRecord(5, "Pair", {0}, 1));
        ByteWriter gen;
        gen.U32(2).Raw(GenRecord("Dawn Set", {4})).Raw(GenRecord("Twin Set", {4, 5}));
        const auto& table = Keys().GetTable("V2021_0300_UJS_HKSHNF_E0_BuildCh");
        WriteGlogic("SetOptionData.sdsf", testbed::PcContainer("SET", 256, data.Data(), &table));
        WriteGlogic("setoptiongen.SGSF", testbed::PcContainer("SET", 256, gen.Data(), &table));
    }
};

TEST_F(SetFiles, SetsHaveStagesAndCompleteOnlyWhenEverySlotIsWorn)
{
    Install();
    const auto* dawn = SetOptions::Find(4 | 7 << 16);
    ASSERT_NE(dawn, nullptr);
    EXPECT_EQ(dawn->Name, "Aube");
    EXPECT_EQ(dawn->Types[11], 12);
    EXPECT_FLOAT_EQ(dawn->Vars[0], 0.5f);
    EXPECT_EQ(SetOptions::Find(9), nullptr);
    // A stage that ends with its record is read.
    const auto* pair = SetOptions::Find(5);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->Types[0], 1);
    EXPECT_FLOAT_EQ(pair->Vars[0], 0.5f);

    const ItemInfo upper{.Suit = 1, .GenSetOption = "dawn set"};
    const ItemInfo lower{.Suit = 2, .GenSetOption = "Dawn Set"};
    const ItemInfo twin{.Suit = 0, .GenSetOption = "Twin Set"};
    const ItemInfo* some[] = {&upper, nullptr};
    EXPECT_EQ(SetOptions::FullSetGen(some), std::nullopt);
    const ItemInfo* all[] = {&upper, &lower, &twin};
    EXPECT_EQ(SetOptions::FullSetGen(all), "Dawn Set");
    // A generated set that lists two set ids never completes, though every slot of the first is worn.
    const ItemInfo twinUpper{.Suit = 1, .GenSetOption = "Twin Set"};
    const ItemInfo twinLower{.Suit = 2, .GenSetOption = "Twin Set"};
    const ItemInfo* twins[] = {&twinUpper, &twinLower};
    EXPECT_EQ(SetOptions::FullSetGen(twins), std::nullopt);
    EXPECT_EQ(SetOptions::SetSlotOf(9), -1);
    EXPECT_EQ(SetOptions::SetSlotOf(20), 10);
    EXPECT_EQ(SetOptions::SetSlotOf(23), -1);
}

TEST_F(SetFiles, RecordsThatRunPastTheBodyFailTheVariant)
{
    ByteWriter data;
    data.U32(1).U32(256).U32(0xFFFFFFF0).U16(1);
    EXPECT_FALSE(SetOptions::ParseSetOptionData(data.Data()));
    EXPECT_FALSE(SetOptions::ParseSetOptionGen(ByteWriter().U32(1).Raw(GenRecord("bad\tname", {1})).Data()));
    EXPECT_TRUE(SetOptions::ParseSetOptionGen(ByteWriter().U32(0).Data())->empty());
    const ItemInfo upper{.Suit = 1, .GenSetOption = "Dawn Set"};
    const ItemInfo* worn[] = {&upper};
    EXPECT_EQ(SetOptions::FullSetGen(worn), std::nullopt);
    EXPECT_EQ(_log.Count("[SETOPT]"), 1);
    EXPECT_EQ(_log.Count("[SETOPT] SetOptionData.sdsf: "), 1); // The fixture has no set files at all.
}

TEST_F(SetFiles, TaxiStationsByMap)
{
    EXPECT_TRUE(TaxiStations::Current().Maps.empty());
    EXPECT_FALSE(_log.Has("[TAXI]"));
    ByteWriter body;
    body.U32(150).U32(3);
    const auto station = [&](uint32_t map, bool used, std::string_view mapName, std::string_view name) {
        body.U32(256).U32(7).U8(used).U32(map).U16(10).U16(20).Zeros(4).U32(30);
        testbed::GameString(body, mapName);
        testbed::GameString(body, name);
    };
    station(12, true, "Port", "Quai est");
    station(13, false, "Prison Isle", "Cell");
    station(12, true, "Port", "Quai ouest");
    WriteGlogic("TaxiStation.tsf",
                testbed::PcContainer("TAXI", 513, body.Data(), &Keys().GetTable("V2021_1160_ANCB_UUXLFPW_N4_Else")));
    const auto& taxi = TaxiStations::Current();
    EXPECT_EQ(taxi.BasicCharge, 150u);
    ASSERT_EQ(taxi.Maps.size(), 1u);
    ASSERT_EQ(taxi.Maps[0].Stations.size(), 2u);
    EXPECT_EQ(taxi.Maps[0].Stations[1].Name, "Quai ouest");
    EXPECT_EQ(taxi.Maps[0].Stations[1].Idx, 1);
    EXPECT_EQ(taxi.Maps[0].Stations[0].MapCharge, 30u);
    // Either name may hide it; a station's name may be unknown.
    EXPECT_TRUE(GameData::IsHiddenDestination("Port", "old PRISON gate"));
    EXPECT_TRUE(GameData::IsHiddenDestination("Prison Isle", std::nullopt));
    EXPECT_FALSE(GameData::IsHiddenDestination("Port", "Quai"));
    EXPECT_FALSE(GameData::IsHiddenDestination(std::nullopt, std::nullopt));
}

} // namespace
} // namespace qel
