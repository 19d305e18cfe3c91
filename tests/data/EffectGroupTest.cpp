/*
 * Tests how an effect group file becomes a tree of nodes, both from bytes and by name. Inputs are
 * usually described as an EgpFile, encoded by WriteEgp and passed to EffectGroup::Parse through
 * Read; a few are laid byte by byte, which pins the layout without the writer's help. The
 * EffectGroupFind tests put files into a temporary data folder and go through Find, which adds
 * name lookup, ciphers and a cache. Where order or recovery after a damaged neighbour matters, a
 * node's speed serves as its identity.
 */
#include "data/effect/EffectGroup.h"

#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "testbed/pack/effect/EffectGroupWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>
#include <numeric>

namespace qel {
namespace {

using testbed::EgpFile;
using testbed::EgpNode;

EffectGroup Read(const EgpFile& file)
{
    // `bytes` dies on return, so a group has to own whatever a test reads from it afterwards.
    const Bytes bytes = testbed::WriteEgp(file);
    return EffectGroup::Parse(bytes, file.Version,
                              file.Table ? std::optional<CryptTables::Table>(*file.Table) : std::nullopt);
}

/// A move-rotate block of the current form whose velocity is `speed`.
Bytes MoveRotate(float speed)
{
    // The 76-byte head, the option word and two vectors of 12 bytes make 104, the size that the
    // stored-size tests count from.
    ByteWriter out;
    out.Zeros(76).U32(0).V3({speed, 0, 0}).V3({});
    return out.Take();
}

EgpNode Node(float speed, std::vector<EgpNode> children = {})
{
    // Version 259 goes with the 76-byte head written by MoveRotate; version 258 of the same type
    // is read with the older 112-byte head.
    return {.Type = 16, .Version = 259, .Props = MoveRotate(speed), .Children = std::move(children)};
}

float Speed(const EffectNode* node)
{
    // The node must have a record. One of another kind makes the reference cast throw
    // std::bad_cast, which fails the test instead of yielding a wrong number.
    return dynamic_cast<const MoveRotateProp&>(*node->Prop).Velocity.x;
}

TEST(EffectGroupTest, ReadsTheTreeAndWalksItDepthFirst)
{
    EgpFile file{.Version = 262,
                 .Flags = EffectGroup::FlagNeverDie,
                 .First = {1, 2, 3},
                 .Second = {4, 5, 6},
                 .Third = {7, 8, 9}};
    // The speeds follow the expected walk: node 1, its children 2 and 3, then its sibling 4.
    // Breadth first would give 1, 4, 2, 3.
    file.Nodes = {Node(1, {Node(2), Node(3)}), Node(4)};
    file.Nodes[0].Sound = "boom.wav";
    file.Nodes[1].Sound = "hum.wav";
    file.Nodes[1].FixedSound = true;
    std::array<uint8_t, 256> table{};
    // Filling upwards and reversing maps each value v to 255 - v, a permutation that leaves no
    // byte unchanged.
    std::iota(table.begin(), table.end(), uint8_t{0});
    std::reverse(table.begin(), table.end());
    file.Table = table;

    const EffectGroup group = Read(file);
    EXPECT_EQ(group.Flags, EffectGroup::FlagNeverDie);
    EXPECT_EQ(group.Local, Vec3(1, 2, 3));
    EXPECT_EQ(group.Min, Vec3(4, 5, 6));
    EXPECT_EQ(group.Max, Vec3(7, 8, 9));
    ASSERT_NE(group.Root, nullptr);
    EXPECT_EQ(group.Root->Sound, "boom.wav");
    EXPECT_EQ(group.Root->Sibling->Sound, "hum.wav");
    std::vector<float> order;
    for (const EffectNode* node : group.Nodes())
        order.push_back(Speed(node));
    EXPECT_EQ(order, (std::vector<float>{1, 2, 3, 4}));
}

TEST(EffectGroupTest, HandLaidVersion256)
{
    ByteWriter file;
    // The version word sits at offset 132. This version then stores two vectors, the maximum
    // first, and a word announcing the root before the root's type.
    file.Zeros(132).U32(256);
    file.U32(0x4000).V3({9, 9, 9}).V3({-9, -9, -9}).U32(1).U32(16);
    file.U32(258).U32(140);
    // The node's 140 bytes start here: the older head of 112, then a body of 28 for the option
    // word, the velocity and the turn in degrees.
    const size_t block = file.Size();
    file.At(block + 64).V3({1, 2, 3}).V3({0, 0, 0}).V3({1, 1, 1}).U32(0).F32(0.25f).F32(3);
    file.At(block + 112).U32(1).V3({4, 0, 0}).V3({0, 90, 0});
    // The tail begins exactly at the stored size: 16 bytes ending in the name's length, the 5
    // bytes of the name, and three words of which the last two say that no linked node follows.
    file.At(block + 140).U16(0).U16(0).F32(0).F32(0).I32(5).Raw("z.wav").U32(0).U32(0).U32(0);
    const EffectGroup group = EffectGroup::Parse(file.Data(), 256, std::nullopt);
    EXPECT_EQ(group.Flags, EffectGroup::FlagTargetId);
    EXPECT_EQ(group.Max, Vec3(9));
    ASSERT_NE(group.Root, nullptr);
    EXPECT_EQ(group.Root->Type, EffType::MoveRotate);
    EXPECT_EQ(group.Root->Data.size(), 140u);
    EXPECT_EQ(group.Root->Sound, "z.wav");
    const auto& move = dynamic_cast<const MoveRotateProp&>(*group.Root->Prop);
    EXPECT_FLOAT_EQ(move.Life, 3);
    EXPECT_EQ(TransformPoint(move.Local, {}), Vec3(1, 2, 3));
    EXPECT_EQ(move.RotateDeg, Vec3(0, 90, 0));
}

TEST(EffectGroupTest, OlderVersionsOrderTheirVectorsAndFlagsDifferently)
{
    const EffectGroup v256 = Read({.Version = 256, .Flags = 0x1000, .First = {1, 1, 1}, .Second = {2, 2, 2}});
    EXPECT_EQ(v256.Flags, EffectGroup::FlagNeverDie);
    EXPECT_EQ(v256.Max, Vec3(1));
    EXPECT_EQ(v256.Min, Vec3(2));
    EXPECT_EQ(Read({.Version = 256, .Flags = 0}).Flags, EffectGroup::FlagNone);
    // 0x8001 becomes 0x4001: the high bit is translated and the low bit kept.
    EXPECT_EQ(Read({.Version = 257, .Flags = 0x8001}).Flags, 0x4001u);
    // Here the local vector comes third, whereas version 262 in the first test stores it first.
    const EffectGroup v260 = Read({.Version = 260, .First = {1, 1, 1}, .Second = {2, 2, 2}, .Third = {3, 3, 3}});
    EXPECT_EQ(v260.Local, Vec3(3));
}

TEST(EffectGroupTest, StoredSizesAreCheckedAgainstTheLayout)
{
    // 40 bytes too many, with the tail where the stored size says: the stored size stands.
    EgpNode padded = Node(5);
    padded.Props.resize(padded.Props.size() + 40);
    EXPECT_EQ(Read({.Nodes = {padded}}).Root->Data.size(), 104u + 40);

    // Claims 36 bytes more than it has: cut back to the layout's size.
    EgpNode overstated = Node(6);
    // Taking the claimed 140 at its word would start the tail 36 bytes late; node 7 arriving
    // intact shows that reading went on from 104.
    overstated.StoredSize = 104 + 36;
    const EffectGroup cut = Read({.Nodes = {overstated, Node(7)}});
    EXPECT_EQ(cut.Root->Data.size(), 104u);
    EXPECT_FLOAT_EQ(Speed(cut.Root->Sibling.get()), 7);

    // An unknown type is resynchronised by the structure alone.
    EgpNode unknown{.Type = 30, .Version = 1, .Props = Bytes(20), .StoredSize = 24};
    const EffectGroup resynced = Read({.Nodes = {unknown, Node(8)}});
    EXPECT_EQ(resynced.Root->Data.size(), 20u);
    EXPECT_EQ(resynced.Root->Prop, nullptr);
    EXPECT_FLOAT_EQ(Speed(resynced.Root->Sibling.get()), 8);
    // The highest type that a tail may name next still marks the real end.
    const EffectGroup beforeLast = Read({.Nodes = {unknown, {.Type = 48, .Version = 1, .Props = Bytes(12)}}});
    EXPECT_EQ(beforeLast.Root->Data.size(), 20u);
    ASSERT_NE(beforeLast.Root->Sibling, nullptr);
    EXPECT_EQ(static_cast<int>(beforeLast.Root->Sibling->Type), 48);
}

// A stored size 4 bytes too large, followed by a counted sound name: the tail is found 4 bytes back.
TEST(EffectGroupTest, ResynchronisingTakesTheFirstDeltaInItsOrderAndNamesOfUpTo260Bytes)
{
    // Four bytes further on, the name's second word (12) also reads as a plausible tail; the nearer delta that
    // takes away comes first. The longest name a tail may hold is 260 bytes.
    const std::string lookalike = std::string("abcd\x0c\0\0\0", 8) + std::string(16, 'x');
    // The claimed size is 24. Going back 4 gives 20, the true tail. Going on 4 gives 28, whose
    // length word lies at 28 + 12 = 40, just where the name that starts at 36 holds its 12.
    for (const std::string& sound : {lookalike, std::string(260, 'x')}) {
        EgpNode unknown{.Type = 30, .Version = 1, .Props = Bytes(20), .StoredSize = 24, .Sound = sound};
        const EffectGroup group = Read({.Nodes = {unknown}});
        ASSERT_TRUE(group.Root) << sound.size();
        EXPECT_EQ(group.Root->Data.size(), 20u) << sound.size();
        // A sound ends at its first zero byte, so the 24 stored bytes of the lookalike read as
        // five: abcd and the byte 12.
        EXPECT_EQ(group.Root->Sound, sound.substr(0, sound.find('\0'))) << sound.size();
    }
}

TEST(EffectGroupTest, SiblingChainsCountAsDepth)
{
    // Each sibling lies one level below the one before it: 65 nodes take levels 0 to 64, and the
    // 66th goes past the limit.
    EXPECT_NO_THROW(Read({.Nodes = std::vector<EgpNode>(65, Node(1))}));
    try {
        Read({.Nodes = std::vector<EgpNode>(66, Node(1))});
        FAIL();
    } catch (const InvalidData& error) {
        EXPECT_STREQ(error.what(), "property tree too deep");
    }
}

TEST(EffectGroupTest, AGroupOfMoreNodesThanAnyShipsIsRefused)
{
    // A full tree by hand: every node down to `depth` has a sibling and a child, each an empty block.
    const auto tree = [](int depth) {
        ByteWriter file;
        file.Zeros(132).U32(300).U32(0).V3({}).V3({}).V3({}).U32(1).U32(2);
        // The lambda is passed to itself as `self` so that it can recurse, and needs the explicit
        // void because a deduced return type cannot be used before it is known.
        const auto node = [&](auto& self, int level) -> void {
            file.U32(0).U32(0).U16(0).U16(0).F32(0).F32(0).I32(0).U32(0);
            for (int link = 0; link < 2; ++link) {
                // A link is a word of 1 followed by the linked node's type, or a lone 0.
                file.U32(level < depth ? 1 : 0);
                if (level < depth) {
                    file.U32(2);
                    self(self, level + 1);
                }
            }
        };
        node(node, 0);
        return file.Take();
    };
    // Levels 0 to 10 hold 2^11 - 1 = 2047 nodes, just within the limit; one more level makes 4095.
    // Both trees stay far from the depth limit, so that the count alone decides.
    EXPECT_EQ(EffectGroup::Parse(tree(10), 300, std::nullopt).Nodes().size(), 2047u);
    EXPECT_THAT([&] { EffectGroup::Parse(tree(11), 300, std::nullopt); },
                testing::ThrowsMessage<InvalidData>(testing::HasSubstr("more than 2048 nodes")));
}

TEST(EffectGroupTest, BrokenFilesAndNodes)
{
    // 135 bytes cut the version word at 132 short by one. 136 hold it whole, but as zero and with
    // nothing behind it.
    EXPECT_THROW(EffectGroup::Parse(Bytes(135), 262, std::nullopt), InvalidData);
    EXPECT_THROW(EffectGroup::Parse(Bytes(136), 262, std::nullopt), InvalidData);

    EgpNode loud{.Type = 30, .Version = 1, .Props = Bytes(40, 0xFF), .Sound = std::string(1025, 'a')};
    EXPECT_THROW(Read({.Nodes = {loud}}), InvalidData);

    // A block that ends inside its older head loses its record and nothing else.
    testbed::LogCapture log;
    // Version 258 needs a head of 112 bytes and finds 100. The warning below gives that version in
    // hexadecimal, 0x102.
    EgpNode cut{.Type = 16, .Version = 258, .Props = Bytes(100)};
    const EffectGroup group = Read({.Nodes = {cut, Node(2)}});
    EXPECT_EQ(group.Root->Prop, nullptr);
    EXPECT_FLOAT_EQ(Speed(group.Root->Sibling.get()), 2);
    EXPECT_TRUE(log.Has("[EFF] MoveRotate 0x102: "));
}

// Gives each test its own data root in a temporary folder. The destructor's body clears the root
// before the member `_folder` is destroyed, so AssetPaths is not left pointing at a folder that is
// gone.
class EffectGroupFind : public test::WithTestKeys {
protected:
    EffectGroupFind() { AssetPaths::SetDataRoot(_folder.Path()); }
    ~EffectGroupFind() override { AssetPaths::SetDataRoot({}); }
    // Replaces a file of the same name and then resets AssetPaths, so that later lookups start
    // afresh; write test files through here rather than straight into `_folder`.
    Path Put(std::string_view name, const EgpFile& file)
    {
        const Path path = _folder.Write(Path("Data") / "effect" / name, testbed::WriteEgp(file));
        AssetPaths::Reset();
        return path;
    }
    testbed::TempFolder _folder;
};

TEST_F(EffectGroupFind, ARecordThatCannotBeReadIsWarnedAndItsNodeKept)
{
    testbed::LogCapture log;
    Put("cut.egp", {.Version = 511, .Nodes = {{.Type = 16, .Version = 258, .Props = Bytes(100)}, Node(2)}});
    const auto group = EffectGroup::Find("cut.egp");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Root->Prop, nullptr);
    EXPECT_TRUE(log.Has("[EFF] MoveRotate 0x102: "));
}

TEST_F(EffectGroupFind, ReadsEveryCipherAndRevalidatesTheCache)
{
    EgpFile plain{.Version = 511, .Flags = 7, .Nodes = {Node(1)}};
    Put("plain.egp", plain);
    EgpFile v512{.Version = 512, .Flags = 8, .Table = Keys().GetTable("EFFECT_EGP_VER_1")};
    Put("old.egp", v512);
    EgpFile chy{.Version = 513,
                .Flags = 9,
                .Nodes = {Node(2)},
                .Table = Keys().GetTable("V2021_2021_EFFECT_GROUP_V1_BuildChy")};
    Put("Skill_hit.egp", chy);

    // Surrounding blanks are dropped and case is ignored; the second spelling has to return the
    // very same object, not merely an equal one.
    const auto first = EffectGroup::Find(" plain.egp ");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, "plain.egp");
    EXPECT_EQ(first->Flags, 7u);
    EXPECT_EQ(EffectGroup::Find("PLAIN.EGP"), first);
    EXPECT_EQ(EffectGroup::Find("old.egp")->Flags, 8u);
    // Missing under its own name, found without the leading A.
    const auto viaAlternative = EffectGroup::Find("ASkill_hit.egp");
    ASSERT_NE(viaAlternative, nullptr);
    EXPECT_FLOAT_EQ(Speed(viaAlternative->Root.get()), 2);

    // The rewrite changes the flags and, through the extra node, the file's length. Find must
    // notice this by itself, since nothing here tells it to reload.
    plain.Flags = 70;
    plain.Nodes.push_back(Node(3));
    Put("plain.egp", plain);
    EXPECT_EQ(EffectGroup::Find("plain.egp")->Flags, 70u);
}

TEST_F(EffectGroupFind, FailuresAreLoggedAndNotKept)
{
    EXPECT_EQ(EffectGroup::Find("nothing.egp"), nullptr);
    EXPECT_EQ(EffectGroup::Find(""), nullptr);
    // Version 600 is written with the table that version 512 uses above, so no variant tried for
    // 600 decodes it.
    Put("noise.egp", {.Version = 600, .Nodes = {Node(1)}, .Table = Keys().GetTable("EFFECT_EGP_VER_1")});
    testbed::LogCapture log;
    EXPECT_EQ(EffectGroup::Find("noise.egp"), nullptr);
    EXPECT_EQ(EffectGroup::Find("noise.egp"), nullptr);
    // Read each time, said once; said again when the file is written anew and still fails.
    EXPECT_EQ(log.Count("[EFF] noise.egp: no build variant decoded: "), 1);
    Put("noise.egp", {.Version = 600, .Nodes = {Node(1), Node(2)}, .Table = Keys().GetTable("EFFECT_EGP_VER_1")});
    EXPECT_EQ(EffectGroup::Find("noise.egp"), nullptr);
    EXPECT_EQ(log.Count("[EFF] noise.egp: no build variant decoded: "), 2);
    // With a fitting table the same name loads, so the earlier failures must not have been cached.
    Put("noise.egp", {.Version = 600, .Nodes = {Node(4)}, .Table = Keys().GetTable("V2021_2021_EFFECT_GROUP_V1_Else")});
    EXPECT_NE(EffectGroup::Find("noise.egp"), nullptr);
}

TEST(EffectGroupTest, EveryCutEndsInAGroupOrAnError)
{
    EgpFile file{.Version = 262, .Nodes = {Node(1, {Node(2)}), Node(3)}};
    file.Nodes[1].FixedSound = true;
    file.Nodes[1].Sound = "x.wav";
    const Bytes whole = testbed::WriteEgp(file);
    testbed::LogCapture log;
    // The reader resynchronises on zeros, so some cuts still read as a smaller group.
    for (size_t length = 0; length < whole.size(); ++length) {
        // InvalidData is the one exception accepted. Another kind, such as the std::out_of_range
        // of a head cut short, would leave the loop and fail the test.
        try {
            EffectGroup::Parse(ByteSpan(whole).first(length), 262, std::nullopt);
        } catch (const InvalidData&) {
        }
    }
    EXPECT_EQ(EffectGroup::Parse(whole, 262, std::nullopt).Nodes().size(), 3u);
}

TEST(EffectGroupTest, AlternativeNames)
{
    // The letter after the A decides: S and k allow it to be stripped, A and D do not. AS.eg
    // begins with an accepted pair and still gives nothing.
    EXPECT_EQ(EffectGroup::StripLeadingA("ASkill_fire.egp"), "Skill_fire.egp");
    EXPECT_EQ(EffectGroup::StripLeadingA("ak_hit.egp"), "k_hit.egp");
    EXPECT_EQ(EffectGroup::StripLeadingA("AAS_hit.egp"), std::nullopt);
    EXPECT_EQ(EffectGroup::StripLeadingA("AD_hit.egp"), std::nullopt);
    EXPECT_EQ(EffectGroup::StripLeadingA("AS.eg"), std::nullopt);
}

} // namespace
} // namespace qel
