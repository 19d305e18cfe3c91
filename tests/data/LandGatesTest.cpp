/*
 * Builds gate lists byte by byte and checks what LandGates reads from them, what it refuses and
 * which points a gate contains. In a list, a 32-bit 1 stands before each gate and a 0 ends it. A
 * gate starts with its version and the size of its body, and the body follows. Offsets written as
 * 4 + n count n from the version field, just after the first marker, so the body starts at n = 8.
 */
#include "data/gate/LandGates.h"

#include "base/ByteWriter.h"
#include "testbed/pack/map/GateWriter.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testbed::WriteGate259;

// Reads from the first byte and gives nullopt for a refused list. Where the cursor ends up is not
// looked at.
std::optional<std::vector<LandGate>> List(const Bytes& bytes)
{
    int64_t cursor = 0;
    return LandGates::ReadList(bytes, cursor);
}

TEST(LandGatesTest, ReadsAVersion259List)
{
    ByteWriter out;
    // The blanks around the name must be gone after reading. The 12 passed here comes back as 8
    // exits, and the 0 for the second gate as none.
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
    // The expected values carry the index 3, as in 13 and 103, so an array read with the wrong
    // stride would show up.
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
    // Here the flags come before the id, and below the maximum comes before the minimum. The box
    // and the last zero end at byte 132, which is 12 bytes of marker, version and size plus the
    // body of 120.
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
    // This layout stores no name index for its exit, which reads as -1.
    EXPECT_EQ(gate.Exits[0].NameIndex, -1);
}

TEST(LandGatesTest, Versions257258And512ReadTheirOwnOffsets)
{
    struct Layout {
        uint32_t Version, Body;
        int64_t Id, G, Exit, Min, Max;
    };
    // Each with one trailing entry, which the next marker follows.
    for (const Layout& v : {Layout{257, 120, 76, 84, 88, 104, 116}, Layout{258, 184, 140, 148, 152, 168, 180},
                            Layout{512, 800, 140, 148, 704, 784, 796}}) {
        SCOPED_TRACE(v.Version);
        ByteWriter out;
        // The stated size covers the body and one trailing entry of 12 bytes. For version 257 that
        // is 132, so the end marker lies at 4 + 8 + 132 = 144.
        out.U32(1).U32(v.Version).U32(v.Body + 12).CStr("gate", 65);
        out.At(4 + v.Id).U32(21).U32(2);
        out.At(4 + v.G).U32(1);
        out.At(4 + v.Exit).U16(6).U16(3);
        // Version 512 stores eight Mid and Sid pairs of 4 bytes before the first target, hence 32.
        // The older layouts have one pair with its target right behind it.
        out.At(4 + v.Exit + (v.Version == 512 ? 32 : 4)).U32(44);
        if (v.Version == 512) {
            // Names fill eight slots of 65 bytes from 152, so the second is at 217 and the indexes
            // start at 152 + 520 = 672.
            out.At(4 + 152 + 65).CStr("GATE_B", 65);
            out.At(4 + 672).I32(5).I32(9);
            out.At(4 + 704 + 4).U16(8).U16(1);
            out.At(4 + 768).U32(2).U32(1);
        }
        out.At(4 + v.Min).V3({1, 2, 3});
        out.At(4 + v.Max).V3({4, 5, 6});
        out.At(4 + 8 + v.Body).Zeros(12).U32(0);
        const auto gates = List(out.Data());
        ASSERT_TRUE(gates);
        ASSERT_EQ(gates->size(), 1u);
        const LandGate& gate = gates->front();
        EXPECT_EQ(gate.Id, 21u);
        EXPECT_EQ(gate.Flags, 2u);
        EXPECT_EQ(gate.Min, Vec3(1, 2, 3));
        EXPECT_EQ(gate.Max, Vec3(4, 5, 6));
        EXPECT_EQ(gate.NewSystem, v.Version == 512);
        ASSERT_EQ(gate.Exits.size(), v.Version == 512 ? 2u : 1u);
        EXPECT_EQ(gate.Exits[0].Mid, 6);
        EXPECT_EQ(gate.Exits[0].Sid, 3);
        EXPECT_EQ(gate.Exits[0].ToGate, 44u);
        if (v.Version == 512) {
            EXPECT_EQ(gate.Exits[0].NameIndex, 5);
            EXPECT_EQ(gate.Exits[1].NameKey, "GATE_B");
            EXPECT_EQ(gate.Exits[1].NameIndex, 9);
            EXPECT_EQ(gate.Exits[1].Mid, 8);
            EXPECT_EQ(gate.Exits[1].Sid, 1);
        } else {
            EXPECT_EQ(gate.Exits[0].NameIndex, -1);
        }
    }
}

TEST(LandGatesTest, BadContentMakesTheWholeListNone)
{
    // A lone end marker is a valid list without gates, while no bytes at all is a failure.
    const auto empty = List(Bytes{0, 0, 0, 0});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(List(Bytes{}));

    // Writes one good gate, lets the caller overwrite part of it and closes the list. AtEnd is
    // needed because the change leaves the write position inside the gate.
    const auto with = [](auto change) {
        ByteWriter out;
        WriteGate259(out, "a", 1, 1);
        change(out);
        out.AtEnd().U32(0);
        return List(out.Data());
    };
    // The unchanged list must pass; otherwise the refusals below would prove nothing about their
    // changes.
    EXPECT_TRUE(with([](ByteWriter&) {}));
    EXPECT_FALSE(with([](ByteWriter& out) { out.At(4 + 144).U32(4); }));
    EXPECT_FALSE(with([](ByteWriter& out) { out.At(4 + 780).F32(5); }));
    // NaN makes every ordering comparison false, so a limit check that only looks for values too
    // large or too small would let it through.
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
    // Marker and version look like a gate, but the size is 0. The scan has to go on to the real
    // list at byte 28.
    out.U32(1).U32(259).Zeros(20);
    WriteGate259(out, "found", 1, 1);
    out.U32(0);
    const auto gates = LandGates::Scan(out.Data());
    ASSERT_TRUE(gates);
    EXPECT_EQ(gates->at(0).Name, "found");
    // ReadList would take the first four zeros as an empty list; Scan must not report that as a
    // find.
    EXPECT_FALSE(LandGates::Scan(Bytes(64)));
}

TEST(LandGatesTest, PromptAreaIsHeldBetweenLimits)
{
    LandGate gate;
    gate.Min = {0, 0, 0};
    gate.Max = {2, 5, 40};
    // The box is 2 wide and 40 deep, with its centre at x 1 and z 20. The half width of 1 is
    // raised to 1.5 and the half depth of 20 cut to 12, so x 2.5 and z 32 are just inside. Height
    // is not widened: 5.1 is out.
    EXPECT_TRUE(gate.ContainsForPrompt({1 + 1.5f, 1, 20 + 12}));
    EXPECT_FALSE(gate.ContainsForPrompt({1 + 1.6f, 1, 20}));
    EXPECT_FALSE(gate.ContainsForPrompt({1, 1, 20 + 12.1f}));
    EXPECT_FALSE(gate.ContainsForPrompt({1, 5.1f, 20}));
    // The plain test uses the box as stored, with its corner included.
    EXPECT_TRUE(gate.Contains({2, 5, 40}));
    EXPECT_FALSE(gate.Contains({2.5f, 1, 1}));
}

} // namespace
} // namespace qel
