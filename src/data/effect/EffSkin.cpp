/*
 * Turns the bytes of an effect file into an EffSkin, whose lists each gather one sort of effect.
 * Find and FindSelf go through a cache to Load or LoadSelf, which walk size-prefixed records and
 * pass each to ReadRecord. That checks the record's 12-byte header, wraps its data in a Block and
 * calls Decode, which picks a reader by type; the reader then picks its offsets by version. A
 * refused record only adds its type to Unsupported, and the walk goes on, since the size prefix
 * tells where the next record starts.
 */
#include "data/effect/EffSkin.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "data/DataFile.h"
#include "platform/Files.h"

#include <array>

namespace qel {

namespace {

/// The data block of one record inside its buffer. Numbers are read only where the block holds them; texts may
/// run on to the end of the buffer.
struct Block {
    // The whole file, not just the record, so Data and End are positions in the file.
    ByteSpan Buffer;
    int64_t Data = 0;
    // The data length the record states. What lies between Data + Length and End is the tail.
    int64_t Length = 0;
    /// The end of the record, its tail included.
    int64_t End = 0;

    // The offset None is negative and so never fits. With a Length of 8, a 4-byte number fits at
    // offset 4 but not at 5.
    bool Has(int64_t offset, int64_t width) const { return offset >= 0 && offset + width <= Length; }
    // Does not compare with Length. Callers test Length or Has first, or they would read on into
    // the tail or the next record.
    uint32_t U(int64_t offset) const { return ByteReader(Buffer).U32At(Data + offset); }
    int32_t I(int64_t offset) const { return static_cast<int32_t>(U(offset)); }
    float F(int64_t offset) const { return std::bit_cast<float>(U(offset)); }

    // Leaves the field at its default when the block is too short. T must be 4 bytes wide for the
    // bit cast to compile.
    template <class T>
    void Take(T& field, int64_t offset) const
    {
        if (Has(offset, 4))
            field = std::bit_cast<T>(U(offset));
    }
    std::string Str(int64_t offset, int64_t width) const { return EffSkin::Str(Buffer, Data + offset, width); }
    Color Argb(int64_t offset) const { return Has(offset, 4) ? EffSkin::Argb(Buffer, Data + offset) : Color{}; }
    Color C(int64_t offset) const { return Has(offset, 16) ? EffSkin::C(Buffer, Data + offset) : Color{}; }
    // All or nothing: a block that ends after the first number gives the fallback, not half a
    // pair.
    Vec2 V2(int64_t offset, Vec2 fallback) const { return Has(offset, 8) ? Vec2(F(offset), F(offset + 4)) : fallback; }
    Vec3 V3(int64_t offset, Vec3 fallback) const
    {
        return Has(offset, 12) ? Vec3(F(offset), F(offset + 4), F(offset + 8)) : fallback;
    }
};

std::string Ascii(ByteSpan bytes)
{
    std::string text;
    for (const uint8_t byte : bytes) {
        if (byte == 0)
            break;
        // One question mark stands for each byte above 127, so the text keeps its byte count.
        text += byte < 128 ? static_cast<char>(byte) : '?';
    }
    return text;
}

/// Reads the lists of a record's tail, which must end within the record.
class TailReader {
public:
    // Cutting the buffer at the record's end makes an overlong list fail instead of taking bytes
    // of the next record. The view still starts at the file's first byte, so positions need no
    // conversion.
    TailReader(ByteSpan buffer, int64_t position, int64_t end) : _in(buffer.first(static_cast<size_t>(end)))
    {
        _in.Seek(position);
    }

    /// A count word no larger than `limit` whose entries of at least `entrySize` bytes can still follow.
    uint32_t Count(uint32_t limit, int64_t entrySize)
    {
        const uint32_t count = _in.U32();
        if (count > limit)
            throw InvalidData("list count {} above {}", count, limit);
        // Callers size a vector by the result, so the count has to be checked against the bytes
        // left before it is returned.
        _in.CheckCount(count, entrySize);
        return count;
    }

    std::string BoneName(bool ascii)
    {
        const int32_t length = _in.I32();
        // Refused before Take sees it. A length of 0 is accepted and gives an empty name.
        if (length < 0)
            throw InvalidData("bone name length {}", length);
        const ByteSpan bytes = _in.Take(length);
        std::string name = ascii ? Ascii(bytes) : GameEncoding::DecodeToNul(bytes);
        return name;
    }

    ByteReader& In() { return _in; }

private:
    ByteReader _in;
};

// Both versions are inclusive. Offset is where the count word stands within the data; the entries
// follow 4 bytes later.
struct LayoutRow {
    uint32_t Type;
    uint32_t FirstVersion, LastVersion;
    int64_t Offset, EntrySize;
};

// The version ranges of one type must not overlap, because the first matching row wins. Type 21 at
// version 257 finds its count at 44 and entries of 596 bytes.
constexpr std::array LayerLayouts{
    LayoutRow{8, 258, 258, 28, 528},   LayoutRow{8, 259, 259, 28, 532},   LayoutRow{8, 260, 260, 292, 532},
    LayoutRow{8, 261, 263, 292, 596},  LayoutRow{11, 258, 258, 272, 528}, LayoutRow{11, 259, 259, 272, 532},
    LayoutRow{11, 260, 262, 272, 596}, LayoutRow{14, 258, 258, 288, 528}, LayoutRow{14, 259, 259, 288, 532},
    LayoutRow{14, 260, 261, 288, 596}, LayoutRow{17, 259, 259, 860, 528}, LayoutRow{17, 260, 260, 860, 532},
    LayoutRow{17, 261, 262, 860, 596}, LayoutRow{19, 260, 260, 28, 532},  LayoutRow{19, 261, 262, 28, 596},
    LayoutRow{19, 512, 512, 292, 596}, LayoutRow{21, 256, 256, 40, 596},  LayoutRow{21, 257, 258, 44, 596},
    LayoutRow{21, 512, 512, 276, 596}, LayoutRow{25, 257, 258, 24, 596},
};

constexpr uint32_t MaxLayers = 256;

EffSkin::Layer ReadLayer(ByteSpan buffer, int64_t at, int64_t entrySize)
{
    const ByteReader in(buffer);
    EffSkin::Layer layer;
    layer.Use = in.I32At(at) != 0;
    // The entry size alone tells the layouts apart. Each ends in two 260-byte texts, so the first
    // text starts at size - 520: at 8, 12 or 76.
    switch (entrySize) {
    // This form has no power field, so Power keeps the default of Layer.
    case 528:
        layer.Texture = EffSkin::Str(buffer, at + 8, 260);
        layer.EffTex = EffSkin::Str(buffer, at + 268, 260);
        break;
    case 532:
        layer.Power = in.F32At(at + 4);
        layer.Texture = EffSkin::Str(buffer, at + 12, 260);
        layer.EffTex = EffSkin::Str(buffer, at + 272, 260);
        break;
    // Reached by entries of 596 bytes, the one other size in LayerLayouts. A new size added there
    // needs its own case here.
    default:
        layer.Power = in.F32At(at + 68);
        layer.Texture = EffSkin::Str(buffer, at + 76, 260);
        layer.EffTex = EffSkin::Str(buffer, at + 336, 260);
        break;
    }
    return layer;
}

/// The layer list of a record; a list that breaks its bounds adds nothing.
std::vector<EffSkin::Layer> ReadLayers(const Block& block, uint32_t type, uint32_t version)
{
    const auto layout = EffSkin::MaterialLayout(type, version);
    if (!layout || block.Length < layout->Offset)
        return {};
    const int64_t countAt = block.Data + layout->Offset;
    // The list is measured against End, not Length, because it may lie in the tail: a block whose
    // Length equals the layout's offset has its count word right after the data.
    if (countAt + 4 > block.End)
        return {};
    const uint32_t count = ByteReader(block.Buffer).U32At(countAt);
    // Three entries of 596 bytes need 4 + 1788 = 1792 bytes from the count word on. Checking first
    // means that no layer is read from beyond the record.
    if (count > MaxLayers || countAt + 4 + int64_t{count} * layout->EntrySize > block.End)
        return {};
    std::vector<EffSkin::Layer> layers;
    for (uint32_t i = 0; i < count; ++i)
        layers.push_back(ReadLayer(block.Buffer, countAt + 4 + i * layout->EntrySize, layout->EntrySize));
    return layers;
}

struct SingleOffsets {
    int64_t Egp, Trace, TraceBack, CoolTime, AniMType, Scale, Depth, RepeatSpeed;
};

// Marks a field that a version does not have. Since it is -1, it must be tested before any
// unchecked read uses it as an offset.
constexpr int64_t None = -1;

SingleOffsets SingleLayout(uint32_t version)
{
    switch (version) {
    case 256:
        return {4, 264, 296, None, None, None, None, None};
    case 257:
        return {4, 264, 296, None, 332, None, None, None};
    case 258:
        return {4, 264, 296, None, 332, 340, None, None};
    case 259:
        return {4, 264, 296, None, 332, 340, 344, None};
    case 260:
        return {12, 272, 304, 8, 340, 348, 352, None};
    case 261:
        return {8, 268, 300, 4, 336, 344, 348, 356};
    // Serves 262 and later, and also any number below 256.
    default:
        return {36, 296, 328, 16, 12, 20, 24, 32};
    }
}

EffSkin::Single ReadSingle(const Block& block, uint32_t version)
{
    const SingleOffsets at = SingleLayout(version);
    EffSkin::Single single;
    // The three texts are read without a length check, so a short block may yield text from the
    // tail or beyond it.
    single.Egp = block.Str(at.Egp, 260);
    single.Trace = block.Str(at.Trace, 32);
    single.TraceBack = block.Str(at.TraceBack, 32);
    // Both bounds are exclusive, and NaN fails both comparisons. A stored value outside them
    // leaves the field's default in place, as a scale of 0 does.
    const auto within = [](float value, float low, float high) { return value > low && value < high; };
    if (at.CoolTime != None && block.Has(at.CoolTime, 4) && within(block.F(at.CoolTime), 0, 1'000'000))
        single.CoolTime = block.F(at.CoolTime);
    if (at.AniMType != None)
        block.Take(single.AniMType, at.AniMType);
    if (at.Scale != None && block.Has(at.Scale, 4) && within(block.F(at.Scale), 0.001f, 100))
        single.Scale = block.F(at.Scale);
    // Asks for 8 bytes because the two depths are taken together or not at all.
    if (at.Depth != None && block.Has(at.Depth, 8)) {
        single.DepthUp = block.F(at.Depth);
        single.DepthDown = block.F(at.Depth + 4);
    }
    if (at.RepeatSpeed != None && block.Has(at.RepeatSpeed, 4) && within(block.F(at.RepeatSpeed), 0.001f, 100))
        single.RepeatSpeed = block.F(at.RepeatSpeed);

    uint32_t flags = 0;
    // From 261 on the first word holds the options themselves, so it can be taken as it stands.
    if (version >= 261) {
        block.Take(flags, 0);
    } else {
        // Older records kept a placement switch in their first word, and version 260 its options in the second.
        if (version == 260)
            block.Take(flags, 4);
        // Bits 4 and 5 are cleared so that the placement comes from the first word alone, whatever
        // version 260 stored in them.
        flags &= ~0x30u;
        int32_t twoPoint = 0;
        block.Take(twoPoint, 0);
        // A switch that is not 0 sets bits 5 and 2, which become TwoPoint and AutoMove below; 0
        // sets bit 4, which becomes OnePoint.
        flags |= twoPoint != 0 ? 0x24u : 0x10u;
    }
    // The matrix takes 16 floats from offset 360, so it ends at 424.
    if (version >= 263 && block.Length >= 424) {
        std::array<float, 16> m{};
        for (int i = 0; i < 16; ++i)
            m[static_cast<size_t>(i)] = block.F(360 + 4 * i);
        // Storage order is column by column.
        std::memcpy(&single.EffLocal, m.data(), sizeof m);
        // In these two versions bit 6 is turned into bit 15, so the record ends up as Matrix2
        // rather than Matrix. This happens only when the block is long enough to hold the matrix,
        // and it must come before the bits are read out below.
        if ((version == 263 || version == 264) && (flags & 1u << 6)) {
            flags &= ~(1u << 6);
            flags |= 1u << 15;
        }
    }
    if (version >= 264 && block.Length >= 428)
        single.NewMatrix = block.I(424) != 0;

    // At most one placement results, by rank: bit 4, then 5, then 6, then 15. Flags of 0x70 set
    // bits 4, 5 and 6 but give OnePoint alone. The movement and repeat bits are independent of
    // this.
    const auto bit = [flags](int n) { return (flags & 1u << n) != 0; };
    single.OnePoint = bit(4);
    single.TwoPoint = bit(5) && !bit(4);
    single.Matrix = bit(6) && !bit(4) && !single.TwoPoint;
    single.Matrix2 = bit(15) && !bit(4) && !single.TwoPoint && !bit(6);
    single.AutoMove = bit(2);
    single.RepeatMove = bit(1);
    single.Repeat = bit(0);
    return single;
}

std::optional<EffSkin::Blur> ReadBlur(const Block& block, uint32_t version)
{
    struct Offsets {
        int64_t Life, TraceUp, TraceDown, ColorUp, ColorDown, SetAniMType, Texture, TextureWidth;
    };
    Offsets at{};
    // Each minimum length is the end of the layout's last field: 120 + 260 = 380, 92 + 128 = 220
    // and 188 + 32 = 220. The unchecked reads below rely on it, so a field added to a layout may
    // need a higher minimum.
    if (version == 260 && block.Length >= 380)
        at = {None, 8, 40, 76, 80, 112, 120, 260};
    else if (version == 261 && block.Length >= 220)
        at = {8, 12, 44, 76, 80, 84, 92, 128};
    else if (version == 262 && block.Length >= 220)
        at = {8, 156, 188, 12, 16, 20, 28, 128};
    else
        return std::nullopt;
    EffSkin::Blur blur;
    blur.AllAction = (block.U(0) & 1u << 4) != 0;
    blur.BlendMode = block.I(4);
    // Version 260 stores no life, so the default of Blur stands.
    if (at.Life != None)
        blur.Life = block.F(at.Life);
    blur.TraceUp = block.Str(at.TraceUp, 32);
    blur.TraceDown = block.Str(at.TraceDown, 32);
    blur.ColorUp = block.Argb(at.ColorUp);
    blur.ColorDown = block.Argb(at.ColorDown);
    blur.SetAniMType = block.I(at.SetAniMType);
    blur.Texture = block.Str(at.Texture, at.TextureWidth);
    return blur;
}

/// Clone blurs: an empty first word means the record carries nothing, which is no fault.
enum class CloneResult { Blur, Dropped, Refused };

CloneResult ReadCloneBlur(const Block& block, uint32_t version, EffSkin::Blur& blur)
{
    // Both layouts end at 352: the texture at 92 + 260 in version 256, the second trace name at
    // 320 + 32 in version 257.
    if ((version != 256 && version != 257) || block.Length < 352)
        return CloneResult::Refused;
    if (block.I(0) == 0)
        return CloneResult::Dropped;
    const bool v256 = version == 256;
    // Neither layout has a life field, so this value is fixed for clone blurs.
    blur.Life = 0.2f;
    blur.BlendMode = block.I(v256 ? 8 : 12);
    blur.TraceUp = block.Str(v256 ? 12 : 288, 32);
    blur.TraceDown = block.Str(v256 ? 44 : 320, 32);
    blur.ColorUp = block.Argb(v256 ? 84 : 20);
    blur.ColorDown = block.Argb(v256 ? 88 : 24);
    blur.Texture = block.Str(v256 ? 92 : 28, 260);
    return CloneResult::Blur;
}

// Declared ahead because ReadMultiTex hands over to it for versions outside 259 to 262.
std::optional<EffSkin::MultiTex> ReadOldMultiTex(const Block& block, uint32_t version);

std::optional<EffSkin::MultiTex> ReadMultiTex(const Block& block, uint32_t version, uint32_t type)
{
    EffSkin::MultiTex tex;
    if (version >= 259 && version <= 262) {
        // Both arrangements of the fields fill exactly 860 bytes: in version 262 UV2 ends at 852 +
        // 8, in the others the mask ends at 600 + 260.
        if (block.Length < 860)
            return std::nullopt;
        const bool v262 = version == 262;
        tex.Flag = block.U(0);
        tex.Tex1 = block.Str(v262 ? 8 : 80, 260);
        tex.Tex2 = block.Str(v262 ? 268 : 340, 260);
        tex.Mask = block.Str(v262 ? 528 : 600, 260);
        tex.Blend = block.I(v262 ? 788 : 8);
        tex.TexNum = block.I(v262 ? 792 : 12);
        tex.Diffuse1 = block.C(v262 ? 796 : 16);
        tex.Diffuse2 = block.C(v262 ? 812 : 32);
        tex.Speed1 = block.V2(v262 ? 828 : 48, {});
        tex.Speed2 = block.V2(v262 ? 836 : 56, {});
        tex.UV1 = block.V2(v262 ? 844 : 64, {1, 1});
        tex.UV2 = block.V2(v262 ? 852 : 72, {1, 1});
        // A missing or broken layer list leaves Layers empty and does not refuse the record.
        tex.Layers = ReadLayers(block, type, version);
        return tex;
    }
    return ReadOldMultiTex(block, version);
}

// The minimum length is the end of the mask, the last of six 260-byte texts: 76 + 1560 = 1636 for
// version 258 and 60 + 1560 = 1620 before it. Versions above 262 also arrive here and are refused.
std::optional<EffSkin::MultiTex> ReadOldMultiTex(const Block& block, uint32_t version)
{
    // The old layout: three fixed layers in place of a list.
    if (version > 258 || block.Length < (version == 258 ? 1636 : 1620))
        return std::nullopt;
    EffSkin::MultiTex tex;
    const uint32_t first = block.U(0);
    // Bit 13 is set on every record of this layout, whatever the file holds.
    tex.Flag = first | 1u << 13;
    tex.Blend = block.I(4);
    tex.TexNum = block.I(8);
    tex.Diffuse1 = block.C(12);
    // Only one colour is stored, and it serves both textures.
    tex.Diffuse2 = tex.Diffuse1;
    tex.Speed1 = block.V2(44, {});
    tex.Speed2 = block.V2(52, {});
    if (version == 258) {
        tex.UV1 = block.V2(60, {1, 1});
        tex.UV2 = block.V2(68, {1, 1});
    }
    // Version 258 puts two UV pairs of 8 bytes each before the texts, which moves them from 60 to
    // 76.
    const int64_t g = version == 258 ? 76 : 60;
    tex.Tex1 = block.Str(g, 260);
    tex.Tex2 = block.Str(g + 260, 260);
    for (int i = 0; i < 3; ++i) {
        EffSkin::Layer layer;
        // Bits 4, 5 and 6 of the first word switch the three layers. They are tested in the word
        // as stored.
        layer.Use = (first & 1u << (4 + i)) != 0;
        layer.Texture = block.Str(g + 520 + 260 * i, 260);
        tex.Layers.push_back(std::move(layer));
    }
    tex.Mask = block.Str(g + 1300, 260);
    return tex;
}

std::optional<EffSkin::TexDiff> ReadTexDiff(const Block& block, uint32_t version, uint32_t type)
{
    struct Row {
        uint32_t Version;
        int64_t MinLength, Speed, Intensity;
    };
    // MinLength is the end of the last number a row names, as in 40 + 4 = 44 for version 258. That
    // makes the unchecked reads below fit.
    static constexpr std::array Rows{Row{256, 12, 8, None}, Row{257, 16, 12, 8}, Row{258, 44, 32, 40},
                                     Row{512, 16, 4, 12}};
    const Row* row = nullptr;
    for (const Row& r : Rows)
        if (r.Version == version)
            row = &r;
    if (!row || block.Length < row->MinLength)
        return std::nullopt;
    EffSkin::TexDiff diff;
    diff.Pulse = (block.U(0) & 1u << 8) != 0;
    diff.Speed = block.F(row->Speed);
    // Limited while still unsigned, so a stored -1 counts as a huge number and becomes 2, never a
    // negative intensity.
    if (row->Intensity != None)
        diff.Intensity = static_cast<int32_t>(std::min(block.U(row->Intensity), 2u));
    // The texture ends at 16 + 260 = 276. A shorter block of this version is still accepted, only
    // without a texture.
    if (version == 512 && block.Length >= 276)
        diff.Texture = block.Str(16, 260);
    diff.Layers = ReadLayers(block, type, version);
    return diff;
}

constexpr uint32_t MaxPathPoints = 4096;

std::vector<EffSkin::PathPoint> PathFromPoints(TailReader& tail)
{
    // 12 is the size of one position. Points in this list carry no T of their own, so it is worked
    // out below.
    const uint32_t count = tail.Count(MaxPathPoints, 12);
    std::vector<EffSkin::PathPoint> points(count);
    for (auto& point : points)
        point.Position = tail.In().V3();
    // Spread along the polyline by length.
    float total = 0;
    std::vector<float> along(count, 0);
    for (size_t i = 1; i < points.size(); ++i) {
        total += glm::length(points[i].Position - points[i - 1].Position);
        along[i] = total;
    }
    // Segments of length 3 and 1 give T = 0, 0.75 and 1. With a single point, or with all points
    // in one place, the total is 0 and every T stays 0, which avoids the division.
    for (size_t i = 0; i < points.size(); ++i)
        points[i].T = total > 0 ? along[i] / total : 0;
    return points;
}

std::vector<EffSkin::PathPoint> DeltaPoints(TailReader& tail)
{
    // Each entry is a position of 12 bytes and a stored T of 4.
    const uint32_t count = tail.Count(MaxPathPoints, 16);
    std::vector<EffSkin::PathPoint> points(count);
    for (auto& point : points) {
        point.Position = tail.In().V3();
        point.T = tail.In().F32();
    }
    return points;
}

std::vector<EffSkin::PathPoint> BonePoints(TailReader& tail, bool withT)
{
    // The smallest entry has an empty name: 4 bytes of name length, 4 skipped and 12 of position
    // make 20, and T adds 4. Longer names are caught by the reader as they are taken.
    const uint32_t count = tail.Count(MaxPathPoints, withT ? 24 : 20);
    std::vector<EffSkin::PathPoint> points(count);
    for (auto& point : points) {
        point.Bone = tail.BoneName(false);
        // These 4 bytes are not used, but they must be passed over to reach the position.
        tail.In().Skip(4);
        point.Position = tail.In().V3();
        if (withT)
            point.T = tail.In().F32();
    }
    return points;
}

std::optional<EffSkin::PathFx> ReadPath(const Block& block, uint32_t type, uint32_t version)
{
    // The texture ends at 60 + 64 = 124 and is the last fixed field in every accepted layout, so
    // this one check covers the number reads below.
    if (block.Length < 124)
        return std::nullopt;
    const bool known = (type == EffSkin::TypeParticle && (version == 257 || version == 258)) ||
                       (type == EffSkin::TypeBoneList && (version == 256 || version == 257));
    if (!known)
        return std::nullopt;
    EffSkin::PathFx path;
    path.Flag = block.U(0);
    // Stored as a whole number and converted by value, unlike the floats read through F.
    path.Pec = static_cast<float>(block.U(4));
    path.Texture = block.Str(60, 64);
    // The lists begin right after the stated data. ReadRecord has already made sure that this
    // place is not past the record's end.
    TailReader tail(block.Buffer, block.Data + block.Length, block.End);
    try {
        if (type == EffSkin::TypeParticle) {
            path.RandomRange = block.F(8);
            path.Color = block.Argb(12);
            path.Size = block.V3(16, path.Size);
            path.LifeMin = block.F(28);
            path.LifeMax = block.F(32);
            path.Rotate = block.V2(36, {});
            path.Velocity = block.V2(44, {});
            path.SeqCol = block.I(52);
            path.SeqRow = block.I(56);
            std::vector<EffSkin::PathPoint> raw, deltas;
            // The two versions store the same two lists in opposite order. Both are read even if
            // one goes unused, because the second starts where the first ends.
            if (version == 257) {
                raw = PathFromPoints(tail);
                deltas = DeltaPoints(tail);
            } else {
                deltas = DeltaPoints(tail);
                raw = PathFromPoints(tail);
            }
            // Points with a stored T win; the plain polyline is used only when there are none.
            path.Points = deltas.empty() ? std::move(raw) : std::move(deltas);
        } else {
            const bool v256 = version == 256;
            path.OnBones = true;
            path.Color = block.Argb(8);
            path.SeqCol = block.I(v256 ? 48 : 12);
            path.SeqRow = block.I(v256 ? 52 : 16);
            path.LifeMin = block.F(v256 ? 12 : 24);
            path.LifeMax = block.F(v256 ? 16 : 28);
            path.Rotate = block.V2(v256 ? 20 : 32, {});
            path.Velocity = block.V2(v256 ? 28 : 40, {});
            path.Size = block.V3(v256 ? 36 : 48, path.Size);
            std::vector<EffSkin::PathPoint> custom, named;
            // Here too the order of the lists depends on the version. Swapping the calls would
            // read names and numbers at the wrong places.
            if (v256) {
                custom = BonePoints(tail, false);
                named = BonePoints(tail, true);
            } else {
                named = BonePoints(tail, true);
                custom = BonePoints(tail, false);
            }
            // The list without T values is only a fallback, and its points are spread evenly by
            // index: five points get 0, 0.25, 0.5, 0.75 and 1. A lone point gets 0, since n - 1
            // would be a zero divisor.
            if (named.empty()) {
                const size_t n = custom.size();
                for (size_t i = 0; i < n; ++i)
                    custom[i].T = n < 2 ? 0 : static_cast<float>(i) / static_cast<float>(n - 1);
                named = std::move(custom);
            }
            path.Points = std::move(named);
        }
    } catch (const InvalidData&) {
        // A list that breaks its bounds refuses the whole record, so no half-read path is kept.
        return std::nullopt;
    }
    // The sprite sheet has at least one cell each way, even if the file says 0 or less.
    path.SeqCol = std::max(path.SeqCol, 1);
    path.SeqRow = std::max(path.SeqRow, 1);
    if (path.Points.empty())
        return std::nullopt;
    return path;
}

std::optional<EffSkin::PathFx> ReadBonePos(const Block& block, uint32_t version)
{
    // The last field, the texture, ends at 108 + 32 = 140.
    if (version != 256 || block.Length < 140)
        return std::nullopt;
    EffSkin::PathFx path;
    path.OnBones = true;
    path.Flag = block.U(0);
    path.Pec = static_cast<float>(block.U(4));
    path.Color = block.Argb(8);
    path.LifeMin = block.F(12);
    path.LifeMax = block.F(16);
    path.Rotate = block.V2(20, {});
    path.Size = block.V3(28, path.Size);
    path.Speed = block.V3(40, {});
    // The stored offset counts only when bit 1 of the flags is set; otherwise the point sits at
    // zero offset from the bone.
    const Vec3 offset = (path.Flag & 2) != 0 ? block.V3(52, {}) : Vec3{};
    path.SeqCol = std::max(static_cast<int32_t>(block.U(64)), 1);
    path.SeqRow = std::max(static_cast<int32_t>(block.U(68)), 1);
    path.Spread = block.F(72);
    const std::string bone = block.Str(76, 32);
    path.Texture = block.Str(108, 32);
    // The bone is the path's only point, so a record without its name is refused.
    if (bone.empty())
        return std::nullopt;
    path.Points.push_back({bone, offset, 0});
    return path;
}

std::optional<EffSkin::Line2Bone> ReadLine2Bone(const Block& block, uint32_t version)
{
    // The 64-byte texture closes the data, which makes the minimum length 140 for version 256, 165
    // for 257 and 168 for any other.
    const int64_t textureAt = version == 256 ? 76 : version == 257 ? 101 : 104;
    if (block.Length < textureAt + 64)
        return std::nullopt;
    const bool newer = version >= 258;
    EffSkin::Line2Bone line;
    // Capped while unsigned, so a stored negative number ends up as 400.
    line.ParticlesPerSecond = std::min(block.U(8), 400u);
    line.Color = block.Argb(12);
    line.Color2 = block.Argb(16);
    line.LifeMin = block.F(newer ? 40 : 20);
    line.LifeMax = block.F(newer ? 44 : 24);
    line.SizeMin = block.F(newer ? 48 : 28);
    line.SizeMax = block.F(newer ? 52 : 32);
    line.Shake = block.F(newer ? 28 : 60);
    // The subspan has a fixed width and relies on the length check above, whereas Str would
    // shorten it to fit the buffer.
    line.Texture = Ascii(block.Buffer.subspan(static_cast<size_t>(block.Data + textureAt), 64));

    std::vector<std::string> names;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    try {
        TailReader tail(block.Buffer, block.Data + block.Length, block.End);
        const auto readNames = [&] {
            const uint32_t count = tail.Count(128, 4);
            for (uint32_t i = 0; i < count; ++i)
                names.push_back(tail.BoneName(true));
        };
        const auto readPairs = [&] {
            const uint32_t count = tail.Count(64, 8);
            for (uint32_t i = 0; i < count; ++i) {
                // Read into a local first, because the order in which function arguments are
                // evaluated is not fixed and the two indices could otherwise change places.
                const int32_t a = tail.In().I32();
                pairs.emplace_back(a, tail.In().I32());
            }
        };
        // From 258 on the pairs come before the names. For that reason the indices are checked
        // only after both lists have been read.
        if (newer) {
            readPairs();
            readNames();
        } else {
            readNames();
            readPairs();
        }
    } catch (const InvalidData&) {
        return std::nullopt;
    }
    const auto count = static_cast<int32_t>(names.size());
    // A pair that points outside the names is dropped and the rest stay: with three names (0, 2)
    // is kept and (1, 3) is not. The record is refused only when no pair is left.
    for (const auto& [a, b] : pairs)
        if (a >= 0 && b >= 0 && a < count && b < count)
            line.Lines.emplace_back(names[static_cast<size_t>(a)], names[static_cast<size_t>(b)]);
    if (line.Lines.empty())
        return std::nullopt;
    return line;
}

/// Decodes one accepted record into the set; false when the record's kind refuses it.
bool Decode(EffSkin& set, const Block& block, uint32_t type, uint32_t version, int piece)
{
    // Stamps the piece on the record and appends it. It returns true so that a case can end with
    // the call itself.
    const auto add = [piece](auto& list, auto record) {
        record.Piece = piece;
        list.push_back(std::move(record));
        return true;
    };
    switch (type) {
    case EffSkin::TypeSingle:
        return add(set.Singles, ReadSingle(block, version));
    case EffSkin::TypeBlur:
        if (auto blur = ReadBlur(block, version))
            return add(set.Blurs, std::move(*blur));
        return false;
    case EffSkin::TypeCloneBlur: {
        EffSkin::Blur blur;
        switch (ReadCloneBlur(block, version, blur)) {
        case CloneResult::Blur:
            return add(set.Blurs, std::move(blur));
        // Counts as decoded although nothing is added, which keeps the type out of Unsupported.
        case CloneResult::Dropped:
            return true;
        case CloneResult::Refused:
            return false;
        }
        return false;
    }
    case EffSkin::TypeLevel: {
        EffSkin::Glow glow;
        glow.Color = {0.4f, 0.4f, 0.4f, 1};
        if (version == 263 && block.Length >= 292) {
            const Color stored = block.C(276);
            // The stored colour is halved and its alpha ignored: a red of 0.8 becomes 0.4. Other
            // versions and shorter blocks keep the grey set above.
            glow.Color = {stored.R / 2, stored.G / 2, stored.B / 2, 1};
        }
        glow.Layers = ReadLayers(block, type, version);
        return add(set.Glows, std::move(glow));
    }
    case EffSkin::TypeNeon: {
        EffSkin::Glow glow;
        glow.IsNeon = true;
        if (version == 262 && block.Length >= 272)
            glow.Color = block.Argb(268);
        // Set after the read, so it replaces the alpha that came with the stored colour.
        glow.Color.A = 1;
        glow.Layers = ReadLayers(block, type, version);
        return add(set.Glows, std::move(glow));
    }
    case EffSkin::TypeNoAlpha:
        // Accepted without reading anything, so such a record leaves no trace in the set.
        return true;
    case EffSkin::TypeAmbient: {
        // 32 covers both layouts: the colour ends at 16 + 16 in version 259, and the single float
        // at 24 + 4 in version 260.
        if ((version != 259 && version != 260) || block.Length < 32)
            return false;
        EffSkin::Ambient ambient;
        ambient.Flag = block.U(0);
        ambient.SrcColor = block.F(version == 259 ? 12 : 24);
        ambient.Color = block.C(version == 259 ? 16 : 8);
        return add(set.Ambients, ambient);
    }
    case EffSkin::TypeMultiTex:
        if (auto tex = ReadMultiTex(block, version, type))
            return add(set.MultiTexs, std::move(*tex));
        return false;
    case EffSkin::TypeGhosting: {
        if (block.Length < 20)
            return false;
        EffSkin::Ghost ghost;
        ghost.Count = Clamp(block.I(4), 1, 8);
        // A stored 128 gives about 0.5; anything above 255 is held at 1.
        ghost.AlphaMax = std::min(static_cast<float>(block.U(8)) / 255, 1.f);
        ghost.Unit = std::max(block.I(12), 1);
        // The colour at 24 needs 28 bytes. A shorter block falls back to the one at 16, which the
        // check for 20 bytes guarantees.
        ghost.Color = block.Argb(version == 256 || block.Length < 28 ? 16 : 24);
        return add(set.Ghosts, ghost);
    }
    case EffSkin::TypeTexDiff:
        if (auto diff = ReadTexDiff(block, version, type))
            return add(set.TexDiffs, std::move(*diff));
        return false;
    case EffSkin::TypeParticle:
    case EffSkin::TypeBoneList:
        if (auto path = ReadPath(block, type, version))
            return add(set.Paths, std::move(*path));
        return false;
    case EffSkin::TypeBonePos:
        if (auto path = ReadBonePos(block, version))
            return add(set.Paths, std::move(*path));
        return false;
    case EffSkin::TypeUserColor: {
        if (block.Length < 24)
            return false;
        EffSkin::Tint tint;
        const Color stored = block.C(8);
        // Only red, green and blue are taken over; the stored alpha is replaced by 1.
        tint.Color = {stored.R, stored.G, stored.B, 1};
        tint.Layers = ReadLayers(block, type, version);
        return add(set.Tints, std::move(tint));
    }
    case EffSkin::TypeLine2Bone:
        if (auto line = ReadLine2Bone(block, version))
            return add(set.Line2Bones, std::move(*line));
        return false;
    default:
        return false;
    }
}

/// Sets by file name, misses included, for as long as the installed data stays the same.
struct SetCache {
    CaseBlindMap<std::shared_ptr<const EffSkin>> Sets;
    uint64_t DataGeneration = 0;
};

std::shared_ptr<const EffSkin> FindIn(SetCache& cache, std::string_view file, EffSkin (*load)(ByteSpan),
                                      std::string_view what)
{
    if (file.empty())
        return nullptr;
    // Compared before the lookup, so a set from earlier data is never returned. Clearing drops
    // only the cache's own shares: a caller that still holds a set keeps it alive.
    if (const uint64_t generation = AssetPaths::Generation(); generation != cache.DataGeneration) {
        cache.Sets.clear();
        cache.DataGeneration = generation;
    }
    if (const auto found = cache.Sets.find(file); found != cache.Sets.end())
        return found->second;
    std::shared_ptr<const EffSkin> set;
    if (const Path path = AssetPaths::FindFile(file, {AssetPaths::EffectChar()}); !path.empty()) {
        try {
            set = std::make_shared<const EffSkin>(load(DataFile::Read(path)));
        } catch (const std::exception& error) {
            Log::Warning("[EFFSKIN] {}{}: {}", what, file, error.what());
        }
    }
    // The null of a miss is stored as well, so the same file is neither searched for nor logged
    // again until the generation changes.
    cache.Sets.emplace(std::string(file), set);
    return set;
}

constexpr uint32_t MaxSlots = 64;
constexpr uint32_t MaxRecords = 256;

} // namespace

std::shared_ptr<const EffSkin> EffSkin::Find(std::string_view file)
{
    static SetCache cache;
    return FindIn(cache, file, &EffSkin::Load, "");
}

std::shared_ptr<const EffSkin> EffSkin::FindSelf(std::string_view file)
{
    // Kept apart from the cache in Find, because the same file name gives a different set when
    // parsed by LoadSelf.
    static SetCache selfCache;
    return FindIn(selfCache, file, &EffSkin::LoadSelf, "self ");
}

std::optional<EffSkin::LayerLayout> EffSkin::MaterialLayout(uint32_t type, uint32_t version)
{
    for (const LayoutRow& row : LayerLayouts)
        if (row.Type == type && version >= row.FirstVersion && version <= row.LastVersion)
            return LayerLayout{row.Offset, row.EntrySize};
    return std::nullopt;
}

void EffSkin::ReadRecord(EffSkin& set, ByteSpan buffer, int64_t at, int64_t size, int piece)
{
    const ByteReader in(buffer);
    // Without 4 bytes there is not even a type to report, so the record is passed over silently.
    if (!in.Holds(at, 4))
        return;
    const uint32_t type = in.U32At(at);
    // A record that claims more than the buffer holds is as inconsistent as one too short for its header.
    if (size < 12 || !in.Holds(at, size)) {
        set.Unsupported.push_back(type);
        return;
    }
    const uint32_t version = in.U32At(at + 4);
    const uint32_t length = in.U32At(at + 8);
    // Widened to 64 bits before adding, since a length of 0xFFFFFFFF plus 12 would wrap to 11 in
    // 32 bits and pass the check.
    if (12 + int64_t{length} > size) {
        set.Unsupported.push_back(type);
        return;
    }
    const Block block{buffer, at + 12, length, at + size};
    if (!Decode(set, block, type, version, piece))
        set.Unsupported.push_back(type);
}

EffSkin EffSkin::Load(ByteSpan bytes)
{
    ByteReader in(bytes);
    EffSkin set;
    // Passes over the container's header, 128 bytes of type and a 4-byte version, without looking
    // at either.
    in.Seek(132);
    const uint32_t slots = in.U32();
    if (slots > MaxSlots)
        throw InvalidData("slot count {}", slots);
    for (uint32_t slot = 0; slot < slots; ++slot) {
        // A slot whose first word is 0 has nothing after that word, so the next slot follows at
        // once.
        if (in.U32() == 0)
            continue;
        const auto piece = static_cast<int>(in.I32());
        const uint32_t records = in.U32();
        if (records > MaxRecords)
            throw InvalidData("record count {}", records);
        for (uint32_t r = 0; r < records; ++r) {
            const int32_t size = in.I32();
            // Only 4 bytes are demanded, enough for the type. Records of 4 to 11 bytes still go to
            // ReadRecord, which lists them as unsupported. A size past the end fails the whole
            // load.
            if (size < 4 || size > in.Remaining())
                throw InvalidData("record past end");
            ReadRecord(set, bytes, in.Position(), size, piece);
            // ReadRecord does not move this reader, so the step always uses the stated size,
            // however much of the record was understood.
            in.Skip(size);
        }
    }
    return set;
}

EffSkin EffSkin::LoadSelf(ByteSpan bytes)
{
    EffSkin set;
    ByteReader in(bytes);
    // 140 is the header's 132 bytes plus the piece and record count. Unlike Load, this form
    // answers bad data with whatever it has so far, here an empty set, instead of throwing for it.
    if (in.Size() < 140)
        return set;
    in.Seek(132);
    const auto piece = static_cast<int>(in.I32());
    const uint32_t records = in.U32();
    if (records == 0 || records > MaxRecords)
        return set;
    for (uint32_t r = 0; r < records && in.Remaining() >= 4; ++r) {
        const int32_t size = in.I32();
        // Ends the walk but keeps the records already read. The minimum is 12 here, a full record
        // header, where Load accepts 4.
        if (size < 12 || size > in.Remaining())
            break;
        ReadRecord(set, bytes, in.Position(), size, piece);
        in.Skip(size);
    }
    return set;
}

Color EffSkin::Argb(ByteSpan buffer, int64_t offset)
{
    const ByteReader in(buffer);
    return in.Holds(offset, 4) ? Color::FromArgb(in.U32At(offset)) : Color{};
}

Color EffSkin::C(ByteSpan buffer, int64_t offset)
{
    const ByteReader in(buffer);
    // Needs all 16 bytes; otherwise the default colour is returned rather than a partly read one.
    if (!in.Holds(offset, 16))
        return {};
    return {in.F32At(offset), in.F32At(offset + 4), in.F32At(offset + 8), in.F32At(offset + 12)};
}

std::string EffSkin::Str(ByteSpan buffer, int64_t offset, int64_t width)
{
    if (offset < 0 || offset >= static_cast<int64_t>(buffer.size()))
        return "";
    // Shortens the field at the end of the buffer: at offset 90 of 100 bytes, a width of 32 reads
    // 10.
    const int64_t count = std::min<int64_t>(width, static_cast<int64_t>(buffer.size()) - offset);
    const std::string text =
        GameEncoding::DecodeToNul(buffer.subspan(static_cast<size_t>(offset), static_cast<size_t>(count)));
    return std::string(Trim(text));
}

} // namespace qel
