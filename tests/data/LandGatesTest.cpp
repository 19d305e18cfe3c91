#include "data/gate/LandGates.h"

#include "base/ByteWriter.h"
#include "testbed/pack/map/GateWriter.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testbed::WriteGate259;

std::optional<std::vector<LandGate>> List(const Bytes& bytes)
{
    int64_t cursor = 0;
    return LandGates::ReadList(bytes, cursor);
}

TEST(LandGatesTest, ReadsAVersion259List)
{
    ByteWriter out;
    WriteGate259(out, "  north gate ", 2, 12, 2, true);
    WriteGate259(out, "south", 1, 0);
    out.U32(0);
    const auto gates = List(out.Data());
    ASSERT_TRUE(gates);
    ASSERT_EQ(gates->size(), 2u);
    const LandGate& north = (*gates)[0];
    EXPECT_EQ(north.Name, "north gate");
    EXPECT_EQ(north.Id, 7u);
    EXPECT_EQ(north.Flags, 2u);
    ASSERT_EQ(north.Exits.size(), 8u);
    EXPECT_EQ(north.Exits[3].NameKey, "GATE_3");
    EXPECT_EQ(north.Exits[3].NameIndex, 3);
    EXPECT_EQ(north.Exits[3].Mid, 13);
    EXPECT_EQ(north.Exits[3].Sid, 2);
    EXPECT_EQ(north.Exits[3].ToGate, 103u);
    EXPECT_EQ(north.Max, Vec3(4, 2, 40));
    EXPECT_TRUE((*gates)[1].Exits.empty());
}

TEST(LandGatesTest, Version256StoresItsFieldsInAnotherOrder)
{
    ByteWriter out;
    out.U32(1).U32(256).U32(120).CStr("old", 65);
    out.At(4 + 76).U32(3).U32(9).U16(5).U16(1).U32(4);
    out.At(4 + 100).V3({10, 10, 10}).V3({1, 1, 1}).U32(0);
    out.U32(0);
    const auto gates = List(out.Data());
    ASSERT_TRUE(gates);
    const LandGate& gate = gates->at(0);
    EXPECT_EQ(gate.Flags, 3u);
    EXPECT_EQ(gate.Id, 9u);
    EXPECT_EQ(gate.Max, Vec3(10));
    EXPECT_EQ(gate.Min, Vec3(1));
    ASSERT_EQ(gate.Exits.size(), 1u);
    EXPECT_EQ(gate.Exits[0].ToGate, 4u);
    EXPECT_EQ(gate.Exits[0].NameIndex, -1);
}

TEST(LandGatesTest, BadContentMakesTheWholeListNone)
{
    const auto empty = List(Bytes{0, 0, 0, 0});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(List(Bytes{}));

    const auto with = [](auto change) {
        ByteWriter out;
        WriteGate259(out, "a", 1, 1);
        change(out);
        out.AtEnd().U32(0);
        return List(out.Data());
    };
    EXPECT_TRUE(with([](ByteWriter&) {}));
    EXPECT_FALSE(with([](ByteWriter& out) { out.At(4 + 144).U32(4); }));
    EXPECT_FALSE(with([](ByteWriter& out) { out.At(4 + 780).F32(5); }));
    EXPECT_FALSE(with([](ByteWriter& out) { out.At(4 + 780).F32(std::nanf("")); }));
    EXPECT_FALSE(with([](ByteWriter& out) { out.At(4 + 9).U8(1); }));
    EXPECT_FALSE(with([](ByteWriter& out) { out.At(4 + 4).U32(796 + 8); }));
    EXPECT_FALSE(with([](ByteWriter& out) { out.At(4 + 148).U32(1001); }));
    EXPECT_FALSE(with([](ByteWriter& out) { out.At(0).U32(2); }));

    // No end marker.
    ByteWriter open;
    WriteGate259(open, "a", 1, 1);
    EXPECT_FALSE(List(open.Data()));
}

TEST(LandGatesTest, ScanSkipsFalseStarts)
{
    ByteWriter out;
    out.U32(1).U32(259).Zeros(20);
    WriteGate259(out, "found", 1, 1);
    out.U32(0);
    const auto gates = LandGates::Scan(out.Data());
    ASSERT_TRUE(gates);
    EXPECT_EQ(gates->at(0).Name, "found");
    EXPECT_FALSE(LandGates::Scan(Bytes(64)));
}

TEST(LandGatesTest, PromptAreaIsHeldBetweenLimits)
{
    LandGate gate;
    gate.Min = {0, 0, 0};
    gate.Max = {2, 5, 40};
    EXPECT_TRUE(gate.ContainsForPrompt({1 + 1.5f, 1, 20 + 12}));
    EXPECT_FALSE(gate.ContainsForPrompt({1 + 1.6f, 1, 20}));
    EXPECT_FALSE(gate.ContainsForPrompt({1, 1, 20 + 12.1f}));
    EXPECT_FALSE(gate.ContainsForPrompt({1, 5.1f, 20}));
    EXPECT_TRUE(gate.Contains({2, 5, 40}));
    EXPECT_FALSE(gate.Contains({2.5f, 1, 1}));
}

} // namespace
} // namespace qel
