/*
 * Checks how binary skin effect records decode into an EffSkin set, across the layouts that a
 * record type has by version. Most tests build one record in memory, as type, version, length,
 * data block and sometimes a tail of counted lists, pass it through ReadOne and compare the fields
 * of the entry that results. Many records that cannot be used leave their type number in
 * Unsupported instead. The later tests move up to whole files through Load and LoadSelf, to cuts
 * at every length, and to the remembered lookups of Find and FindSelf, which depend on the data
 * root in AssetPaths.
 */
#include "data/effect/EffSkin.h"

#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "testbed/pack/effect/SkinEffectWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testbed::SkinRecord;

// Decodes a record that fills its buffer from offset 0 to the end into a fresh set. The piece
// number is not part of the record: it is handed in, and the tests that expect Piece 4 rely on
// this default.
EffSkin ReadOne(const Bytes& record, int piece = 4)
{
    EffSkin set;
    EffSkin::ReadRecord(set, record, 0, static_cast<int64_t>(record.size()), piece);
    return set;
}

// Builds a data block of exactly `length` bytes, zero except where `fill` writes. Offsets given to
// At inside `fill` count from the start of the block, not of the record around it.
Bytes Data(size_t length, auto fill)
{
    ByteWriter out;
    out.Zeros(length);
    fill(out);
    out.At(length);
    Bytes bytes = out.Take();
    // Drops what `fill` wrote past the end. The 424-byte matrix record below depends on it: its
    // fill still writes a word at 424, which is cut off here.
    bytes.resize(length);
    return bytes;
}

TEST(EffSkinTest, SinglesByVersion)
{
    // Version 256 with four data bytes: its texts lie behind the data, still inside the buffer.
    ByteWriter old;
    // The stated length of 4 covers just the flag word. The texts behind it add 260 + 32 + 32 =
    // 324 bytes that the length does not count, so a reader that trusted it alone would miss them.
    old.U32(0).U32(256).U32(4).U32(0).CStr("fire.egp", 260).CStr("IMAGE05", 32).CStr("IMAGE06", 32);
    const EffSkin oldSet = ReadOne(old.Data());
    ASSERT_EQ(oldSet.Singles.size(), 1u);
    const EffSkin::Single& single = oldSet.Singles[0];
    EXPECT_EQ(single.Egp, "fire.egp");
    EXPECT_EQ(single.Trace, "IMAGE05");
    EXPECT_EQ(single.TraceBack, "IMAGE06");
    EXPECT_TRUE(single.OnePoint);
    EXPECT_FALSE(single.TwoPoint);
    EXPECT_FLOAT_EQ(single.Scale, 1);
    EXPECT_EQ(single.Piece, 4);

    const auto v262 = [](uint32_t flags, float scale, float coolTime) {
        return SkinRecord(
            0, 262, Data(40, [&](ByteWriter& out) { out.At(0).U32(flags).At(16).F32(coolTime).At(20).F32(scale); }));
    };
    // The lowest flag wins: 0x60 holds 0x20 and 0x40 and gives TwoPoint without Matrix, while 0x70
    // adds 0x10 and gives OnePoint alone. A scale of 150 falls back to 1 and a cool time of -1 to
    // 10; the 2 and 3 of the next record are kept.
    const EffSkin two = ReadOne(v262(0x60, 150, -1));
    EXPECT_TRUE(two.Singles[0].TwoPoint);
    EXPECT_FALSE(two.Singles[0].Matrix);
    EXPECT_FLOAT_EQ(two.Singles[0].Scale, 1);
    EXPECT_FLOAT_EQ(two.Singles[0].CoolTime, 10);
    const EffSkin one = ReadOne(v262(0x70, 2, 3));
    EXPECT_TRUE(one.Singles[0].OnePoint);
    EXPECT_FALSE(one.Singles[0].TwoPoint || one.Singles[0].Matrix || one.Singles[0].Matrix2);
    EXPECT_FLOAT_EQ(one.Singles[0].Scale, 2);
    EXPECT_FLOAT_EQ(one.Singles[0].CoolTime, 3);

    const auto withMatrix = [](uint32_t version, size_t length = 428) {
        return SkinRecord(0, version, Data(length, [](ByteWriter& out) {
                              out.At(0).U32(0x40);
                              // Writes a 4 x 4 identity matrix: i % 5 == 0 picks cells 0, 5, 10
                              // and 15. The 5 put at byte 48 is cell 12, the x of the translation,
                              // so the origin must land on (5, 0, 0).
                              for (int i = 0; i < 16; ++i)
                                  out.At(360 + 4 * static_cast<size_t>(i)).F32(i % 5 == 0 ? 1.f : 0.f);
                              out.At(360 + 48).F32(5);
                              out.At(424).I32(1);
                          }));
    };
    const EffSkin::Single v263 = ReadOne(withMatrix(263)).Singles[0];
    EXPECT_TRUE(v263.Matrix2);
    EXPECT_FALSE(v263.Matrix);
    EXPECT_FALSE(v263.NewMatrix);
    EXPECT_EQ(TransformPoint(v263.EffLocal, {}), Vec3(5, 0, 0));
    // Version 263 has no word behind the matrix: a record that ends with it still carries it.
    EXPECT_EQ(TransformPoint(ReadOne(withMatrix(263, 424)).Singles[0].EffLocal, {}), Vec3(5, 0, 0));
    // The bytes are the same as for version 263, but here the flag 0x40 gives Matrix, and the word
    // at 360 + 64 = 424, right behind the matrix, is read and sets NewMatrix.
    const EffSkin::Single v265 = ReadOne(withMatrix(265)).Singles[0];
    EXPECT_TRUE(v265.Matrix);
    EXPECT_TRUE(v265.NewMatrix);
}

TEST(EffSkinTest, BlursAndGhosts)
{
    const Bytes v262 = SkinRecord(1, 262, Data(220, [](ByteWriter& out) {
                                      // Packed colours hold alpha in the top byte, then red, green
                                      // and blue: 0x80FF0000 gives red 1 and alpha 128 / 255.
                                      out.At(0).U32(0x10).U32(2).F32(0.5f).U32(0x80FF0000).U32(0xFF00FF00);
                                      out.At(156).CStr("UP", 32).CStr("DOWN", 32);
                                      out.At(28).CStr("trail.dds", 128);
                                  }));
    const EffSkin set = ReadOne(v262);
    ASSERT_EQ(set.Blurs.size(), 1u);
    const EffSkin::Blur& blur = set.Blurs[0];
    EXPECT_TRUE(blur.AllAction);
    EXPECT_EQ(blur.BlendMode, 2);
    EXPECT_FLOAT_EQ(blur.Life, 0.5f);
    EXPECT_EQ(blur.TraceUp, "UP");
    EXPECT_EQ(blur.TraceDown, "DOWN");
    EXPECT_FLOAT_EQ(blur.ColorUp.R, 1);
    EXPECT_NEAR(blur.ColorUp.A, 128 / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(blur.ColorDown.G, 1);
    EXPECT_EQ(blur.Texture, "trail.dds");

    // Version 259 is refused however long its data is, and version 262 is refused one byte short
    // of its 220.
    EXPECT_EQ(ReadOne(SkinRecord(1, 259, Bytes(400))).Unsupported, std::vector<uint32_t>{1});
    EXPECT_EQ(ReadOne(SkinRecord(1, 262, Bytes(219))).Unsupported, std::vector<uint32_t>{1});
    // A clone blur that carries nothing leaves no trace at all.
    const EffSkin empty = ReadOne(SkinRecord(2, 256, Bytes(352)));
    EXPECT_TRUE(empty.Blurs.empty() && empty.Unsupported.empty());

    // Stores 0, 300 and -5 from offset 4 on, values no ghost can use as they are. The record is
    // kept all the same, with Count, Unit and AlphaMax all at 1.
    const EffSkin ghosts =
        ReadOne(SkinRecord(18, 257, Data(28, [](ByteWriter& out) { out.At(4).I32(0).U32(300).I32(-5); })));
    ASSERT_EQ(ghosts.Ghosts.size(), 1u);
    EXPECT_EQ(ghosts.Ghosts[0].Count, 1);
    EXPECT_EQ(ghosts.Ghosts[0].Unit, 1);
    EXPECT_FLOAT_EQ(ghosts.Ghosts[0].AlphaMax, 1);
    // Tests the upper limit from both sides: 8 is kept as it is, and 12 comes back as 8.
    for (const auto& [count, kept] : {std::pair{5, 5}, {8, 8}, {12, 8}}) {
        const EffSkin many = ReadOne(SkinRecord(18, 257, Data(28, [&](ByteWriter& out) { out.At(4).I32(count); })));
        EXPECT_EQ(many.Ghosts.at(0).Count, kept) << count;
    }
}

TEST(EffSkinTest, TheGlowOfVersion263TakesHalfItsStoredColour)
{
    // The four floats at 276 end at 276 + 16 = 292, so a block of 291 bytes cuts into the last one
    // and the stored colour is not used at all.
    const auto glow = [](uint32_t version, size_t length) {
        const EffSkin set = ReadOne(SkinRecord(
            8, version, Data(length, [](ByteWriter& out) { out.At(276).F32(0.8f).F32(0.6f).F32(0.4f).F32(0.2f); })));
        EXPECT_EQ(set.Glows.size(), 1u);
        // EXPECT_EQ lets the lambda run on, and the fatal ASSERT form cannot stand in a function
        // that returns a value, so the empty list is handled here before it is indexed.
        return set.Glows.empty() ? Color{} : set.Glows[0].Color;
    };
    // Red, green and blue are halved, 0.8 to 0.4 and so on, and the stored 0.2 is not taken as
    // alpha, which stays 1. The other two cases get the default grey of 0.4.
    EXPECT_EQ(glow(263, 292), (Color{0.4f, 0.3f, 0.2f, 1}));
    EXPECT_EQ(glow(263, 291), (Color{0.4f, 0.4f, 0.4f, 1}));
    EXPECT_EQ(glow(262, 292), (Color{0.4f, 0.4f, 0.4f, 1}));
}

/// A record framed by hand: type, version, data length, the data, then the tail.
Bytes Frame(uint32_t type, uint32_t version, const Bytes& data, const Bytes& tail = {})
{
    ByteWriter out;
    out.U32(type).U32(version).U32(static_cast<uint32_t>(data.size())).Raw(data).Raw(tail);
    return out.Take();
}

/// A data block of `length` bytes of 0x41, so that a field read from a place its layout does not name shows.
ByteWriter Filler(size_t length)
{
    // Read as text the filler is a run of the letter A, and read as a float it is about 12.08;
    // neither matches a value the tests expect.
    ByteWriter out;
    out.Raw(Bytes(length, 0x41));
    return out;
}

TEST(EffSkinTest, BlurLayoutsOfEveryVersion)
{
    struct Case {
        uint32_t Version;
        size_t Length;
        int64_t Life, Up, Down, ColorUp, ColorDown, AniType, Texture, Width;
    };
    // Offsets of the fields in each version's block, where -1 means that the version stores no
    // life and the reader must supply 0.25. The last field ends with the block: in version 261 the
    // texture at 92 is 128 wide and ends at 220, and in 262 the lower trace ends at 188 + 32 =
    // 220.
    const Case cases[] = {{260, 380, -1, 8, 40, 76, 80, 112, 120, 260},
                          {261, 220, 8, 12, 44, 76, 80, 84, 92, 128},
                          {262, 220, 8, 156, 188, 12, 16, 20, 28, 128}};
    for (const Case& c : cases) {
        ByteWriter data = Filler(c.Length);
        data.At(0).U32(0x10).I32(3);
        if (c.Life >= 0)
            data.At(static_cast<size_t>(c.Life)).F32(0.6f);
        data.At(static_cast<size_t>(c.Up)).CStr("UP", 32);
        data.At(static_cast<size_t>(c.Down)).CStr("DOWN", 32);
        // The two colours lie side by side, so one move serves both: in version 261 the second
        // word lands at 76 + 4 = 80.
        data.At(static_cast<size_t>(c.ColorUp)).U32(0x80FF0000).U32(0xFF0000FF);
        data.At(static_cast<size_t>(c.AniType)).I32(2);
        data.At(static_cast<size_t>(c.Texture)).CStr("trail.dds", static_cast<size_t>(c.Width));
        const EffSkin set = ReadOne(Frame(1, c.Version, data.Data()));
        ASSERT_EQ(set.Blurs.size(), 1u) << c.Version;
        const EffSkin::Blur& blur = set.Blurs[0];
        EXPECT_TRUE(blur.AllAction) << c.Version;
        EXPECT_EQ(blur.BlendMode, 3) << c.Version;
        EXPECT_FLOAT_EQ(blur.Life, c.Life >= 0 ? 0.6f : 0.25f) << c.Version;
        EXPECT_EQ(blur.TraceUp, "UP") << c.Version;
        EXPECT_EQ(blur.TraceDown, "DOWN") << c.Version;
        EXPECT_FLOAT_EQ(blur.ColorUp.R, 1) << c.Version;
        EXPECT_NEAR(blur.ColorUp.A, 128 / 255.f, 1e-6f) << c.Version;
        EXPECT_FLOAT_EQ(blur.ColorDown.B, 1) << c.Version;
        EXPECT_EQ(blur.SetAniMType, 2) << c.Version;
        EXPECT_EQ(blur.Texture, "trail.dds") << c.Version;
        EXPECT_EQ(blur.Piece, 4) << c.Version;
    }
    EXPECT_EQ(ReadOne(Frame(1, 260, Bytes(379))).Unsupported, std::vector<uint32_t>{1});

    // Clone blurs with a first word that is not zero, in both versions.
    const struct {
        uint32_t Version;
        size_t Blend, Up, Down, Colors, Texture;
    } clones[] = {{256, 8, 12, 44, 84, 92}, {257, 12, 288, 320, 20, 28}};
    for (const auto& c : clones) {
        // Both layouts end at 352: the texture of version 256 at 92 + 260, and the lower trace of
        // version 257 at 320 + 32.
        ByteWriter data = Filler(352);
        data.At(0).I32(1);
        data.At(c.Blend).I32(2);
        data.At(c.Up).CStr("A", 32);
        data.At(c.Down).CStr("B", 32);
        data.At(c.Colors).U32(0xFF00FF00).U32(0x00000000);
        data.At(c.Texture).CStr("clone.dds", 260);
        const EffSkin set = ReadOne(Frame(2, c.Version, data.Data()));
        ASSERT_EQ(set.Blurs.size(), 1u) << c.Version;
        const EffSkin::Blur& blur = set.Blurs[0];
        // The record holds no value for the life, the animation type or AllAction. The expected
        // 0.2, 4 and false are supplied by the reader, and a reader that took them from the block
        // would show filler.
        EXPECT_FLOAT_EQ(blur.Life, 0.2f) << c.Version;
        EXPECT_EQ(blur.BlendMode, 2) << c.Version;
        EXPECT_EQ(blur.TraceUp, "A") << c.Version;
        EXPECT_EQ(blur.TraceDown, "B") << c.Version;
        EXPECT_FLOAT_EQ(blur.ColorUp.G, 1) << c.Version;
        EXPECT_FLOAT_EQ(blur.ColorDown.A, 0) << c.Version;
        EXPECT_EQ(blur.Texture, "clone.dds") << c.Version;
        EXPECT_EQ(blur.SetAniMType, 4) << c.Version;
        EXPECT_FALSE(blur.AllAction) << c.Version;
    }
}

TEST(EffSkinTest, MultiTextureLayoutsOldAndNew)
{
    const Color one{0.1f, 0.2f, 0.3f, 0.4f};
    const Color two{0.5f, 0.6f, 0.7f, 0.8f};
    // Versions 259 to 261 and 262 place the same fields differently; the list counts at 860.
    const struct {
        uint32_t Version;
        size_t Tex1, Tex2, Mask, Blend, Numbers;
    } cases[] = {{260, 80, 340, 600, 8, 12}, {262, 8, 268, 528, 788, 792}};
    for (const auto& c : cases) {
        ByteWriter data = Filler(860);
        data.At(0).U32(0x1100);
        data.At(c.Tex1).CStr("one.dds", 260);
        data.At(c.Tex2).CStr("two.dds", 260);
        data.At(c.Mask).CStr("mask.dds", 260);
        data.At(c.Blend).I32(3);
        // The numbers run on without a gap: a count of 4 bytes, two colours of 16 and four pairs
        // of 8, 68 in all. In version 260 they lead from 12 to 80, where the first texture starts;
        // in 262 from 792 to 860, the end of the block.
        data.At(c.Numbers).I32(2).V4({one.R, one.G, one.B, one.A}).V4({two.R, two.G, two.B, two.A});
        data.V2({1, 2}).V2({3, 4}).V2({5, 6}).V2({7, 8});
        // One 532-byte entry (version 260) or 596-byte entry (262) in the tail.
        const size_t entry = c.Version == 260 ? 532 : 596;
        // Offsets in the tail begin with 4 to step over the count. The newer entry is 64 bytes
        // longer, and its extra bytes lie before the power, so power and texture both move by 64:
        // from 4 to 68 and from 12 to 76.
        ByteWriter tail;
        tail.U32(1).Raw(Bytes(entry, 0));
        tail.At(4).I32(1);
        if (c.Version == 260)
            tail.At(4 + 4).F32(3).At(4 + 12).CStr("layer.dds", 260);
        else
            tail.At(4 + 68).F32(3).At(4 + 76).CStr("layer.dds", 260);
        const EffSkin set = ReadOne(Frame(17, c.Version, data.Data(), tail.Data()));
        ASSERT_EQ(set.MultiTexs.size(), 1u) << c.Version;
        const EffSkin::MultiTex& tex = set.MultiTexs[0];
        EXPECT_EQ(tex.Flag, 0x1100u) << c.Version;
        EXPECT_TRUE(tex.AllTex()) << c.Version;
        EXPECT_TRUE(tex.UseMask()) << c.Version;
        EXPECT_EQ(tex.Tex1, "one.dds") << c.Version;
        EXPECT_EQ(tex.Tex2, "two.dds") << c.Version;
        EXPECT_EQ(tex.Mask, "mask.dds") << c.Version;
        EXPECT_EQ(tex.Blend, 3) << c.Version;
        EXPECT_EQ(tex.TexNum, 2) << c.Version;
        EXPECT_FLOAT_EQ(tex.Diffuse1.A, 0.4f) << c.Version;
        EXPECT_FLOAT_EQ(tex.Diffuse2.R, 0.5f) << c.Version;
        EXPECT_EQ(tex.Speed1, Vec2(1, 2)) << c.Version;
        EXPECT_EQ(tex.Speed2, Vec2(3, 4)) << c.Version;
        EXPECT_EQ(tex.UV1, Vec2(5, 6)) << c.Version;
        EXPECT_EQ(tex.UV2, Vec2(7, 8)) << c.Version;
        ASSERT_EQ(tex.Layers.size(), 1u) << c.Version;
        EXPECT_TRUE(tex.Layers[0].Use) << c.Version;
        EXPECT_FLOAT_EQ(tex.Layers[0].Power, 3) << c.Version;
        EXPECT_EQ(tex.Layers[0].Texture, "layer.dds") << c.Version;
    }

    // The old layout: three fixed layers, the strings from 76 in version 258 and from 60 before it.
    for (const uint32_t version : {257u, 258u}) {
        const size_t g = version == 258 ? 76 : 60;
        // Six texts of 260 bytes follow the numbers, 1560 in all: 76 + 1560 = 1636, and 60 + 1560
        // = 1620 for the version before.
        ByteWriter data = Filler(version == 258 ? 1636 : 1620);
        data.At(0).U32(0x50).I32(1).I32(2).V4({one.R, one.G, one.B, one.A});
        data.At(44).V2({1, 2}).V2({3, 4});
        // Version 257 has no room for these two pairs, since its texts start at 60. The reader
        // then has to give UV2 as (1, 1).
        if (version == 258)
            data.V2({5, 6}).V2({7, 8});
        data.At(g).CStr("one.dds", 260).CStr("two.dds", 260);
        data.CStr("l0.dds", 260).CStr("l1.dds", 260).CStr("l2.dds", 260).CStr("mask.dds", 260);
        const EffSkin set = ReadOne(Frame(17, version, data.Data()));
        ASSERT_EQ(set.MultiTexs.size(), 1u) << version;
        const EffSkin::MultiTex& tex = set.MultiTexs[0];
        EXPECT_EQ(tex.Flag, 0x50u | 1u << 13) << version;
        EXPECT_EQ(tex.Blend, 1) << version;
        EXPECT_EQ(tex.TexNum, 2) << version;
        // The old layout stores a single colour, and the second one takes its value too: 0.3 is
        // the blue of `one`.
        EXPECT_FLOAT_EQ(tex.Diffuse2.B, 0.3f) << version;
        EXPECT_EQ(tex.Speed1, Vec2(1, 2)) << version;
        EXPECT_EQ(tex.Speed2, Vec2(3, 4)) << version;
        EXPECT_EQ(tex.UV2, version == 258 ? Vec2(7, 8) : Vec2(1, 1)) << version;
        EXPECT_EQ(tex.Tex1, "one.dds") << version;
        EXPECT_EQ(tex.Tex2, "two.dds") << version;
        EXPECT_EQ(tex.Mask, "mask.dds") << version;
        ASSERT_EQ(tex.Layers.size(), 3u) << version;
        // In the stored flag 0x50 bits 4 and 6 are set and bit 5 is clear, which switches layers 0
        // and 2 on and leaves layer 1 off. Bit 13 is not in the record; the reader adds it.
        EXPECT_TRUE(tex.Layers[0].Use) << version;
        EXPECT_FALSE(tex.Layers[1].Use) << version;
        EXPECT_TRUE(tex.Layers[2].Use) << version;
        EXPECT_EQ(tex.Layers[2].Texture, "l2.dds") << version;
    }
    EXPECT_EQ(ReadOne(Frame(17, 258, Bytes(1635))).Unsupported, std::vector<uint32_t>{17});
    // 900 bytes would be enough for the 860 of version 262, so it is the version number that rules
    // this record out.
    EXPECT_EQ(ReadOne(Frame(17, 263, Bytes(900))).Unsupported, std::vector<uint32_t>{17});
}

TEST(EffSkinTest, TexDiffOfVersion512TakesItsTextureAndItsListFromTheTail)
{
    // Four words and one path fill the block, 16 + 260 = 276, so the count of the list is the
    // first word of the tail.
    ByteWriter data = Filler(276);
    data.At(0).U32(0x100).F32(1.5f).U32(0).U32(1).CStr("diff.dds", 260);
    ByteWriter tail;
    tail.U32(1).Raw(Bytes(596, 0));
    // The second text follows the first without a move: 76 + 260 = 336 is where an entry of 596
    // bytes keeps its effect texture.
    tail.At(4).I32(1).At(4 + 68).F32(0.5f).At(4 + 76).CStr("row.dds", 260).CStr("fx.dds", 260);
    const EffSkin set = ReadOne(Frame(21, 512, data.Data(), tail.Data()));
    ASSERT_EQ(set.TexDiffs.size(), 1u);
    const EffSkin::TexDiff& diff = set.TexDiffs[0];
    EXPECT_TRUE(diff.Pulse);
    EXPECT_FLOAT_EQ(diff.Speed, 1.5f);
    EXPECT_EQ(diff.Intensity, 1);
    EXPECT_EQ(diff.Texture, "diff.dds");
    ASSERT_EQ(diff.Layers.size(), 1u);
    EXPECT_FLOAT_EQ(diff.Layers[0].Power, 0.5f);
    EXPECT_EQ(diff.Layers[0].Texture, "row.dds");
    EXPECT_EQ(diff.Layers[0].EffTex, "fx.dds");

    // Version 258: speed at 32, intensity at 40, no texture; its list counts at 44.
    ByteWriter v258 = Filler(44);
    v258.At(0).U32(0).At(32).F32(2).At(40).U32(1);
    ByteWriter none;
    none.U32(0);
    const EffSkin old = ReadOne(Frame(21, 258, v258.Data(), none.Data()));
    ASSERT_EQ(old.TexDiffs.size(), 1u);
    EXPECT_FALSE(old.TexDiffs[0].Pulse);
    EXPECT_FLOAT_EQ(old.TexDiffs[0].Speed, 2);
    EXPECT_EQ(old.TexDiffs[0].Intensity, 1);
    EXPECT_EQ(old.TexDiffs[0].Texture, "");
}

TEST(EffSkinTest, LayerListsMayRunIntoTheTail)
{
    // A neon record of version 262: its list counts at 272, entries of 596 bytes.
    const auto neon = [](uint32_t count, size_t entries, int64_t cut = 0) {
        Bytes data = Data(272, [](ByteWriter& out) { out.At(268).U32(0xFF102030); });
        ByteWriter tail;
        tail.U32(count);
        for (size_t i = 0; i < entries; ++i) {
            // At counts from the start of the tail, so each entry remembers where it begins: the
            // first at 4, behind the count, the second at 4 + 596 = 600. The closing move to `at +
            // 596` pads an entry to its full size, without which the next would start too early.
            const size_t at = tail.Size();
            tail.I32(1).At(at + 68).F32(2).At(at + 76).CStr(fmt::format("layer{}.dds", i), 260);
            tail.At(at + 336).CStr("fx.dds", 260).At(at + 596);
        }
        Bytes tailBytes = tail.Take();
        // `cut` is negative when bytes are to be taken off, so the sum is made in signed numbers
        // before it becomes a size again.
        tailBytes.resize(static_cast<size_t>(static_cast<int64_t>(tailBytes.size()) + cut));
        return SkinRecord(11, 262, data, tailBytes);
    };
    const EffSkin set = ReadOne(neon(2, 2));
    ASSERT_EQ(set.Glows.size(), 1u);
    const EffSkin::Glow& glow = set.Glows[0];
    EXPECT_TRUE(glow.IsNeon);
    EXPECT_NEAR(glow.Color.R, 0x10 / 255.f, 1e-6f);
    EXPECT_NEAR(glow.Color.B, 0x30 / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(glow.Color.A, 1);
    ASSERT_EQ(glow.Layers.size(), 2u);
    EXPECT_TRUE(glow.Layers[1].Use);
    EXPECT_FLOAT_EQ(glow.Layers[1].Power, 2);
    EXPECT_EQ(glow.Layers[1].Texture, "layer1.dds");
    EXPECT_EQ(glow.Layers[1].EffTex, "fx.dds");

    // One missing byte at the end of the second entry costs the whole list, the complete first
    // layer included, but the glow itself stays.
    EXPECT_TRUE(ReadOne(neon(2, 2, -1)).Glows.at(0).Layers.empty());
    EXPECT_TRUE(ReadOne(neon(257, 0)).Glows.at(0).Layers.empty());

    const EffSkin grey = ReadOne(SkinRecord(8, 257, Bytes(40)));
    EXPECT_FLOAT_EQ(grey.Glows.at(0).Color.R, 0.4f);
    EXPECT_TRUE(grey.Glows[0].Layers.empty());
}

TEST(EffSkinTest, TexDiffTintAndUnknownTypes)
{
    // Version 257 has its intensity at 8 and its speed at 12, unlike version 512, which has them
    // at 12 and 4. An intensity of 7 comes back as 2.
    const EffSkin diff =
        ReadOne(SkinRecord(21, 257, Data(44, [](ByteWriter& out) { out.At(0).U32(0x100).U32(0).U32(7).F32(3); })));
    ASSERT_EQ(diff.TexDiffs.size(), 1u);
    EXPECT_TRUE(diff.TexDiffs[0].Pulse);
    EXPECT_EQ(diff.TexDiffs[0].Intensity, 2);
    EXPECT_FLOAT_EQ(diff.TexDiffs[0].Speed, 3);

    EXPECT_EQ(ReadOne(SkinRecord(9, 256, Bytes(64))).Unsupported, std::vector<uint32_t>{9});
    EXPECT_TRUE(ReadOne(SkinRecord(13, 256, Bytes(4))).Unsupported.empty());
    // A length that claims more than the record holds.
    Bytes lying = SkinRecord(25, 257, Bytes(24));
    // The header takes 12 bytes and promises 24 more, but only 30 - 12 = 18 are left.
    lying.resize(30);
    EXPECT_EQ(ReadOne(lying).Unsupported, std::vector<uint32_t>{25});
}

// The least a path needs in these tests: the 20 at offset 4, read as Pec, and a texture whose 64
// bytes from 60 end the block at 124.
Bytes PathData(size_t length)
{
    return Data(length, [](ByteWriter& out) { out.At(4).U32(20).At(60).CStr("dot.dds", 64); });
}

TEST(EffSkinTest, PathsTakeTheirPointsFromTheTail)
{
    ByteWriter raw;
    raw.U32(3).V3({0, 0, 0}).V3({3, 0, 0}).V3({3, 4, 0}).U32(0);
    const EffSkin set = ReadOne(SkinRecord(22, 257, PathData(124), raw.Data()));
    ASSERT_EQ(set.Paths.size(), 1u);
    const EffSkin::PathFx& path = set.Paths[0];
    EXPECT_FLOAT_EQ(path.Pec, 20);
    EXPECT_EQ(path.Texture, "dot.dds");
    ASSERT_EQ(path.Points.size(), 3u);
    // T is the share of the path's length covered so far: the legs are 3 and 4 long, so the middle
    // point lies at 3 / 7 and the last at 1.
    EXPECT_FLOAT_EQ(path.Points[1].T, 3 / 7.f);
    EXPECT_FLOAT_EQ(path.Points[2].T, 1);
    EXPECT_EQ(path.SeqCol, 1);

    const auto bones = [](uint32_t count) {
        ByteWriter tail;
        tail.U32(0).U32(count);
        for (uint32_t i = 0; i < count; ++i)
            tail.I32(5).Raw("Bip01").U32(0).V3({float(i), 0, 0});
        Bytes data = PathData(124);
        ByteWriter cells;
        cells.I32(3).I32(2);
        // Columns and rows lie at 12 in version 257 of type 24, but at 52 in type 22. PathData
        // leaves them zero, which reads as one column.
        std::copy(cells.Data().begin(), cells.Data().end(), data.begin() + 12);
        return SkinRecord(24, 257, data, tail.Take());
    };
    const EffSkin onBones = ReadOne(bones(3));
    ASSERT_EQ(onBones.Paths.at(0).Points.size(), 3u);
    EXPECT_EQ(onBones.Paths[0].SeqCol, 3);
    EXPECT_EQ(onBones.Paths[0].SeqRow, 2);
    EXPECT_TRUE(onBones.Paths[0].OnBones);
    EXPECT_EQ(onBones.Paths[0].Points[2].Bone, "Bip01");
    EXPECT_FLOAT_EQ(onBones.Paths[0].Points[1].T, 0.5f);
    EXPECT_EQ(ReadOne(bones(0)).Unsupported, std::vector<uint32_t>{24});

    ByteWriter many;
    many.U32(4097);
    EXPECT_EQ(ReadOne(SkinRecord(22, 258, PathData(124), many.Data())).Unsupported, std::vector<uint32_t>{22});
}

// A distinct value in each field of a path record, for each layout: every field comes from its own offset.
TEST(EffSkinTest, PathFieldsLieAtTheirLayoutsOffsets)
{
    struct Layout {
        uint32_t Type, Version;
        int RandomRange, Life, Rotate, Velocity, Size, Cells;
    };
    // A RandomRange of -1 marks a layout without that field, which must read as 0. Fields that lie
    // next to each other expose a wrong offset at once: in type 22, size runs from 16 to 28, life
    // to 36, rotation to 44, velocity to 52 and the cells to 60, where the texture starts.
    for (const Layout& at : {Layout{22, 257, 8, 28, 36, 44, 16, 52}, Layout{24, 256, -1, 12, 20, 28, 36, 48},
                             Layout{24, 257, -1, 24, 32, 40, 48, 12}}) {
        // Puts type and version into one number for the failure message: 22257 is type 22, version
        // 257.
        SCOPED_TRACE(at.Type * 1000 + at.Version);
        const Bytes data = Data(124, [&](ByteWriter& out) {
            out.At(4).U32(20).At(60).CStr("dot.dds", 64);
            if (at.RandomRange >= 0)
                out.At(at.RandomRange).F32(0.5f);
            out.At(at.Life).F32(1.25f).F32(2.5f);
            out.At(at.Rotate).F32(3).F32(4);
            out.At(at.Velocity).F32(5).F32(6);
            out.At(at.Size).F32(7).F32(8).F32(9);
            out.At(at.Cells).I32(3).I32(2);
        });
        ByteWriter tail;
        if (at.Type == 22) {
            tail.U32(2).V3({0, 0, 0}).V3({1, 0, 0}).U32(0);
        } else {
            // Both versions of type 24 carry one more word, but 257 has it before the count of
            // points and 256 behind the last point. In the wrong place it would be read as a count
            // of zero.
            if (at.Version == 257)
                tail.U32(0);
            tail.U32(2);
            for (int i = 0; i < 2; ++i)
                tail.I32(5).Raw("Bip01").U32(0).V3({float(i), 0, 0});
            if (at.Version == 256)
                tail.U32(0);
        }
        const EffSkin set = ReadOne(SkinRecord(at.Type, at.Version, data, tail.Data()));
        ASSERT_EQ(set.Paths.size(), 1u);
        const EffSkin::PathFx& path = set.Paths[0];
        EXPECT_EQ(path.Points.size(), 2u);
        EXPECT_FLOAT_EQ(path.RandomRange, at.RandomRange >= 0 ? 0.5f : 0);
        EXPECT_FLOAT_EQ(path.LifeMin, 1.25f);
        EXPECT_FLOAT_EQ(path.LifeMax, 2.5f);
        EXPECT_EQ(path.Rotate, Vec2(3, 4));
        EXPECT_EQ(path.Velocity, Vec2(5, 6));
        EXPECT_EQ(path.Size, Vec3(7, 8, 9));
        EXPECT_EQ(path.SeqCol, 3);
        EXPECT_EQ(path.SeqRow, 2);
    }
}

TEST(EffSkinTest, BonePointAndLines)
{
    // Stores the position (1, 2, 3) whatever the flag says. With flag 2 it is used; with flag 0
    // the point sits on the bone itself, at zero. A record without a bone name has nothing to hang
    // on and is refused.
    const auto bonePos = [](uint32_t flag, std::string_view bone) {
        return SkinRecord(23, 256, Data(140, [&](ByteWriter& out) {
                              out.At(0).U32(flag).At(52).V3({1, 2, 3}).At(64).U32(0).U32(3);
                              out.At(76).CStr(bone, 32);
                          }));
    };
    const EffSkin point = ReadOne(bonePos(0, "Bip01 Head"));
    ASSERT_EQ(point.Paths.size(), 1u);
    EXPECT_EQ(point.Paths[0].Points.at(0).Bone, "Bip01 Head");
    EXPECT_EQ(point.Paths[0].Points[0].Position, Vec3(0));
    EXPECT_EQ(point.Paths[0].SeqCol, 1);
    EXPECT_EQ(ReadOne(bonePos(2, "B")).Paths.at(0).Points[0].Position, Vec3(1, 2, 3));
    EXPECT_EQ(ReadOne(bonePos(0, "")).Unsupported, std::vector<uint32_t>{23});

    const auto line = [](uint32_t version, uint32_t pairCount) {
        const bool newer = version >= 258;
        // Offset of the texture text, which takes the last 64 bytes of the block. Version 258 also
        // moves the life from 20 to 40, the size from 28 to 48 and the shake from 60 to 28. The
        // stored rate of 900 is cut to 400.
        const size_t t = version == 256 ? 76 : version == 257 ? 101 : 104;
        Bytes data = Data(t + 64, [&](ByteWriter& out) {
            out.At(8).U32(900).At(newer ? 40 : 20).F32(0.25f).F32(0.5f).At(newer ? 48 : 28).F32(2).F32(3);
            out.At(newer ? 28 : 60).F32(1.5f);
            out.At(t).Raw("glow.dds");
        });
        ByteWriter names;
        // One name counts its closing zero in its length and the other has none; both must come
        // out as plain text. The explicit length of 3 keeps the zero in the string view.
        names.U32(2).I32(3).Raw(std::string_view("Hd\0", 3)).I32(2).Raw("Ft");
        ByteWriter pairs;
        // The first pair joins names 0 and 1. The second points at name 5 of a list of two and
        // must be dropped alone, which is why one line is left.
        pairs.U32(pairCount);
        for (uint32_t i = 0; i < pairCount; ++i)
            pairs.I32(i == 0 ? 0 : 1).I32(i == 0 ? 1 : 5);
        ByteWriter tail;
        // Version 258 puts the pairs before the names, the older ones after them, so a pair can be
        // checked against the names only when both lists are read.
        tail.Raw(newer ? pairs.Data() : names.Data()).Raw(newer ? names.Data() : pairs.Data());
        return SkinRecord(27, version, data, tail.Data());
    };
    for (const uint32_t version : {256u, 257u, 258u}) {
        const EffSkin set = ReadOne(line(version, 2));
        ASSERT_EQ(set.Line2Bones.size(), 1u) << version;
        const EffSkin::Line2Bone& lines = set.Line2Bones[0];
        EXPECT_EQ(lines.ParticlesPerSecond, 400u);
        EXPECT_FLOAT_EQ(lines.LifeMin, 0.25f);
        EXPECT_FLOAT_EQ(lines.LifeMax, 0.5f);
        EXPECT_FLOAT_EQ(lines.SizeMin, 2);
        EXPECT_FLOAT_EQ(lines.SizeMax, 3);
        EXPECT_FLOAT_EQ(lines.Shake, 1.5f) << version;
        EXPECT_EQ(lines.Texture, "glow.dds") << version;
        ASSERT_EQ(lines.Lines.size(), 1u);
        EXPECT_EQ(lines.Lines[0], std::make_pair(std::string("Hd"), std::string("Ft")));
    }
    // Too many pairs lose the whole record, not just the pairs beyond a limit.
    EXPECT_EQ(ReadOne(line(258, 65)).Unsupported, std::vector<uint32_t>{27});
}

TEST(EffSkinTest, SkinEffectFiles)
{
    const Bytes tint = SkinRecord(25, 258, Data(24, [](ByteWriter& out) { out.At(8).F32(0.5f).F32(1).F32(0); }));
    // The unused slot and the slot without records add nothing. Both tints sit in the middle slot
    // and take their Piece, 3, from it.
    const Bytes file = testbed::WriteEffSkin({{.Used = false}, {.Piece = 3, .Records = {tint, tint}}, {.Piece = 5}});
    const EffSkin set = EffSkin::Load(file);
    ASSERT_EQ(set.Tints.size(), 2u);
    EXPECT_EQ(set.Tints[1].Piece, 3);
    EXPECT_FLOAT_EQ(set.Tints[0].Color.R, 0.5f);

    const auto fails = [](Bytes bytes, std::string_view message) {
        try {
            EffSkin::Load(bytes);
            ADD_FAILURE() << message;
        } catch (const InvalidData& error) {
            EXPECT_EQ(error.what(), message);
        }
    };
    // The slots are all unused, so nothing but their number can be at fault. The next case holds a
    // record of 3 bytes, too short even for its 12-byte header.
    fails(testbed::WriteEffSkin(std::vector<testbed::SkinSlot>(65, {.Used = false})), "slot count 65");
    fails(testbed::WriteEffSkin({{.Records = {Bytes(3)}}}), "record past end");
    Bytes cut = testbed::WriteEffSkin({{.Records = {tint}}});
    cut.pop_back();
    fails(cut, "record past end");
    EXPECT_THROW(EffSkin::Load(Bytes(135)), InvalidData);

    // An own file stops at a broken record and keeps the ones before.
    const EffSkin self = EffSkin::LoadSelf(testbed::WriteEffSkinSelf(7, {tint, Bytes(11), tint}));
    // The second record is one byte short of a header. Reading ends there, so the sound tint
    // behind it is not reached either, and no error is thrown, unlike in Load.
    ASSERT_EQ(self.Tints.size(), 1u);
    EXPECT_EQ(self.Tints[0].Piece, 7);
    EXPECT_TRUE(EffSkin::LoadSelf(testbed::WriteEffSkinSelf(7, std::vector<Bytes>(300, tint))).Tints.empty());
    EXPECT_TRUE(EffSkin::LoadSelf(Bytes(139)).Tints.empty());
}

} // namespace
} // namespace qel

namespace qel {
namespace {

// Cuts one file at every length and gives the piece to three readers with different duties: Load
// must throw InvalidData, while LoadSelf and ReadRecord must come back normally.
TEST(EffSkinTest, EveryCutEndsInASetOrAnError)
{
    ByteWriter points;
    points.U32(2).V3({0, 0, 0}).V3({1, 0, 0}).U32(0);
    const std::vector<Bytes> records{testbed::SkinRecord(22, 257, Bytes(124), points.Data()),
                                     testbed::SkinRecord(11, 262, Bytes(272), Bytes(4)),
                                     testbed::SkinRecord(0, 262, Bytes(40))};
    const Bytes whole = testbed::WriteEffSkin({{.Records = records}, {.Used = false}});
    for (size_t length = 0; length < whole.size(); ++length) {
        const ByteSpan cut = ByteSpan(whole).first(length);
        EXPECT_THROW(EffSkin::Load(cut), InvalidData) << length;
        // The result does not matter here; an exception that escaped would fail the test.
        EffSkin::LoadSelf(cut);
        EffSkin set;
        // Below 140 the remaining length passed on would be negative. At exactly 140 the record is
        // empty, which is a case of its own.
        if (length >= 140)
            EffSkin::ReadRecord(set, cut, 140, static_cast<int64_t>(length) - 140, 0);
    }
    // Shows that the sample itself is sound; otherwise the throws above would prove nothing.
    EXPECT_EQ(EffSkin::Load(whole).Paths.size(), 1u);
}

TEST(EffSkinFind, ReadsOnceAndRemembersMissesUntilTheDataChanges)
{
    const testbed::TempFolder folder;
    AssetPaths::SetDataRoot(folder.Path());
    const Bytes tint = testbed::SkinRecord(25, 258, Bytes(24));
    folder.Write(Path("Data") / "effect" / "char" / "aura.effskin", testbed::WriteEffSkin({{.Records = {tint}}}));
    folder.Write(Path("Data") / "effect" / "char" / "broken.effskin", Bytes(134));
    folder.Write(Path("Data") / "effect" / "char" / "own.effskin_a", testbed::WriteEffSkinSelf(2, {tint}));

    const auto aura = EffSkin::Find("aura.effskin");
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->Tints.size(), 1u);
    // With the file gone, the next lookup can succeed only from memory. It must give the same
    // object, and the capitals in the name show that case does not matter.
    std::filesystem::remove(folder / "Data" / "effect" / "char" / "aura.effskin");
    EXPECT_EQ(EffSkin::Find("AURA.effskin"), aura);
    EXPECT_EQ(EffSkin::FindSelf("own.effskin_a")->Tints.at(0).Piece, 2);

    testbed::LogCapture log;
    EXPECT_EQ(EffSkin::Find("broken.effskin"), nullptr);
    EXPECT_TRUE(log.Has("[EFFSKIN] broken.effskin: "));
    EXPECT_EQ(EffSkin::Find("missing.effskin"), nullptr);

    // What was read or missed is forgotten once the installed data changes.
    folder.Write(Path("Data") / "effect" / "char" / "missing.effskin", testbed::WriteEffSkin({{.Records = {tint}}}));
    // The file exists by now, but the earlier miss is remembered and still answers.
    EXPECT_EQ(EffSkin::Find("missing.effskin"), nullptr);
    // Forgets hits and misses alike but keeps the data root: the file added late is found now, and
    // the one removed earlier is not.
    AssetPaths::Reset();
    EXPECT_NE(EffSkin::Find("missing.effskin"), nullptr);
    EXPECT_EQ(EffSkin::Find("aura.effskin"), nullptr);
    // Clears the root so that a later test does not search this test's folder.
    AssetPaths::SetDataRoot({});
}

} // namespace
} // namespace qel
