/*
 * Reads the blocks that lie outside the forward walk of the body. The navigation mesh, fog and
 * gates are reached through marks, while the music name and the land effects have no mark and are
 * found by searching raw bytes. Failures caught here yield an empty result, or leave the effects
 * found so far, so the map itself still loads. All readers but ReadNav put the file position back
 * through KeepOffset; after ReadNav the caller has to do it.
 */
#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/container/SerialFile.h"
#include "data/gate/LandGates.h"
#include "data/map/WldLoader.h"
#include "data/mesh/XFileLoader.h"

#include <array>

namespace qel {

namespace {

// Marks count from here, so each is raised by this amount before it is used as a file offset.
constexpr int64_t Body = SerialFile::BodyOffset;
constexpr int64_t MusicWindow = 16'384;
constexpr int64_t MostGateBytes = 4 * 1024 * 1024;
constexpr float FarthestFog = 1'000'000;

/// Puts the reader back where it was, whatever a side block does.
class KeepOffset {
public:
    // Takes the position on construction, so it must be created before the first SetOffset of a
    // block. The destructor then covers early returns and exceptions alike.
    explicit KeepOffset(SerialFile& file) : _file(file), _offset(file.Tell()) {}
    ~KeepOffset() { _file.SetOffset(_offset); }
    // A copy would put the position back a second time, at a moment nobody expects.
    KeepOffset(const KeepOffset&) = delete;
    KeepOffset& operator=(const KeepOffset&) = delete;

private:
    SerialFile& _file;
    int64_t _offset;
};

/// Stored blue, green, red, alpha; the alpha is not used.
Color FogColor(const ByteReader& in, int64_t at)
{
    // The bytes FF 80 00 give red 0, green about 0.5 and blue 1; alpha is set to opaque.
    return {in.U8At(at + 2) / 255.f, in.U8At(at + 1) / 255.f, in.U8At(at) / 255.f, 1};
}

std::optional<WldFog> FogData(uint32_t version, ByteSpan data)
{
    const ByteReader in(data);
    const int64_t size = in.Size();
    WldFog fog;
    // Layout shared by 0x106, 0x107 and 0x108: two flags, two floats, three colours. The other two
    // versions order their fields differently and are read one by one.
    const auto common = [&] {
        fog.Enabled = in.I32At(0) != 0;
        fog.StaticRange = in.I32At(4) != 0;
        fog.Start = in.F32At(8);
        fog.End = in.F32At(12);
        fog.Color = FogColor(in, 16);
        fog.Day = FogColor(in, 20);
        fog.Night = FogColor(in, 24);
    };
    switch (version) {
    case 0x105:
        if (size < 40)
            return std::nullopt;
        fog.Enabled = in.I32At(0) != 0;
        fog.Start = in.F32At(8);
        fog.End = in.F32At(12);
        // This layout takes no static flag from the data but derives it from the range: an end of
        // 1200 sets it, 1100 does not.
        fog.StaticRange = fog.End > 1100;
        fog.Color = FogColor(in, 4);
        fog.Day = FogColor(in, 16);
        fog.Night = FogColor(in, 28);
        break;
    case 0x106:
        common();
        break;
    case 0x107:
        common();
        fog.NewRange = true;
        break;
    case 0x108:
        if (size < 28)
            return std::nullopt;
        common();
        fog.NewRange = true;
        break;
    case 0x109:
        if (size < 28)
            return std::nullopt;
        // The colours come before the range here, so the last float ends at byte 28, the size
        // demanded above.
        fog.Enabled = in.I32At(0) != 0;
        fog.StaticRange = in.I32At(16) != 0;
        fog.Start = in.F32At(20);
        fog.End = in.F32At(24);
        fog.Color = FogColor(in, 4);
        fog.Day = FogColor(in, 8);
        fog.Night = FogColor(in, 12);
        fog.NewRange = true;
        break;
    // ReadFog lets a wider span of versions through; those without a layout end here, and the map
    // has no fog.
    default:
        return std::nullopt;
    }
    return fog;
}

/// A bare file name ending in `extension` (lower case), in any letter case, as stored paths end.
std::optional<std::string> PickName(ByteSpan bytes, std::string_view extension)
{
    const size_t n = bytes.size();
    for (size_t i = 0; i + extension.size() <= n; ++i) {
        bool match = true;
        // Setting bit 0x20 lowers a letter, 'O' 0x4F to 'o' 0x6F, and leaves the dot 0x2E as it
        // is. This is why the extension must be given in lower case.
        for (size_t j = 0; j < extension.size() && match; ++j)
            match = (bytes[i + j] | 0x20) == static_cast<uint8_t>(extension[j]);
        if (!match)
            continue;
        const size_t end = i + extension.size();
        // The extension must end its string: a control byte such as NUL or the end of the bytes
        // may follow, but not a further character as in ".oggx".
        if (end < n && bytes[end] >= 0x20)
            continue;
        size_t start = i;
        // Goes back to the nearest separator, control byte or non-ASCII byte, so "music\town.ogg"
        // gives "town.ogg".
        while (start > 0) {
            const uint8_t before = bytes[start - 1];
            if (before < 0x20 || before > 0x7E || before == '/' || before == '\\')
                break;
            --start;
        }
        const size_t length = end - start;
        // Five bytes are the least for a four-byte extension with a name before it; a bare ".ogg"
        // is passed over.
        if (length < 5 || length > 80)
            continue;
        const std::string name(Trim(GameEncoding::Decode(bytes.subspan(start, length))));
        if (SerialFile::IsPrintableName(name))
            return name;
    }
    return std::nullopt;
}

// Offsets within one stored record, counted from its version word, with the size word right behind
// that.
struct EffectLayout {
    uint32_t Version;
    uint32_t SizeWord;
    int64_t NameAt, LabelAt, TransformAt;
};

// The name takes 260 bytes and the label 33, in either order, and the transform closes the record.
// For 0x103 that is 16 + 260 = 276, 276 + 33 = 309, and 309 + 64 = 373, which is the size word 365
// plus the two words before the name's part.
constexpr std::array<EffectLayout, 4> EffectLayouts{
    EffectLayout{0x103, 365, 16, 276, 309}, EffectLayout{0x102, 357, 8, 268, 301}, EffectLayout{0x101, 357, 41, 8, 301},
    EffectLayout{0x100, 329, 41, 8, 301}};

/// The world matrix of a land effect, when its stored transform is plausible.
std::optional<Mat4> EffectTransform(const ByteReader& in, const EffectLayout& layout, int64_t at)
{
    if (layout.Version == 0x100) {
        const Vec3 position = in.V3At(at);
        const Vec3 turn = in.V3At(at + 12) * RadToDeg;
        const Vec3 scale = in.V3At(at + 24);
        // Written as a negated test so that NaN, which fails every comparison, is refused too.
        if (!(scale.x > 0 && scale.x <= 1000))
            return std::nullopt;
        // Stored as yaw, pitch, roll: applied roll first, then pitch, then yaw.
        return Placement{position, Euler(turn.y, turn.x, turn.z), scale}.ToMatrix();
    }
    std::array<float, 16> m{};
    for (size_t k = 0; k < m.size(); ++k)
        m[k] = in.F32At(at + 4 * static_cast<int64_t>(k));
    const auto near = [](float value, float target) { return std::abs(value - target) <= 0.001f; };
    // These four elements are 0, 0, 0 and 1 in any matrix that only moves, turns and scales, so
    // other bytes mistaken for a record rarely pass.
    if (!near(m[15], 1) || !near(m[3], 0) || !near(m[7], 0) || !near(m[11], 0))
        return std::nullopt;
    return XFileLoader::MatrixFromDx(m);
}

} // namespace

std::string WldLoader::FixedString(ByteSpan bytes, int64_t offset, int64_t max)
{
    const auto size = static_cast<int64_t>(bytes.size());
    if (offset < 0 || offset >= size)
        return "";
    const int64_t count = std::min(max, size - offset);
    return std::string(
        Trim(GameEncoding::DecodeToNul(bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(count)))));
}

std::shared_ptr<NavMesh> WldLoader::ReadNav(SerialFile& file, uint32_t mark, const Path& path)
{
    // Widened before adding, since a mark near the 32-bit limit would otherwise wrap round to a
    // small offset that seems valid.
    if (mark == 0 || int64_t{mark} + Body >= file.Length())
        return nullptr;
    const std::string name = path.filename().string();
    try {
        file.SetOffset(int64_t{mark} + Body);
        if (!file.ReadBool32())
            return nullptr;
        auto mesh = std::make_shared<NavMesh>(NavMesh::Read(file));
        if (!mesh->LooksSane())
            return nullptr;
        Log::Info("[WLD] {} navmesh: {} vertices, {} cells", name, mesh->Vertices.size(), mesh->CellCount());
        return mesh;
    } catch (const std::exception& error) {
        Log::Warning("[WLD] {} navmesh: {}", name, error.what());
        return nullptr;
    }
}

std::optional<WldFog> WldLoader::ReadFog(SerialFile& file, uint32_t mark)
{
    if (mark == 0 || int64_t{mark} + Body + 8 >= file.Length())
        return std::nullopt;
    const KeepOffset keep(file);
    try {
        file.SetOffset(int64_t{mark} + Body);
        // A block of variable length stands before the fog and is passed by this size.
        const uint32_t skip = file.ReadU32();
        if (skip > file.Length())
            return std::nullopt;
        file.Skip(skip);
        if (!file.ReadBool32())
            return std::nullopt;
        const uint32_t version = file.ReadU32();
        const uint32_t size = file.ReadU32();
        if (version < 0x100 || version > 0x110 || size > 256)
            return std::nullopt;
        auto fog = FogData(version, file.ReadBuffer(size));
        // Implausible ranges drop the whole block rather than being clamped.
        if (!fog || fog->End > FarthestFog || !(fog->End > fog->Start))
            return std::nullopt;
        // The sky and cloud flags are optional: an extra block of another size is ignored and the
        // fog is kept without them.
        if (file.ReadBool32()) {
            file.Skip(4);
            const uint32_t extraSize = file.ReadU32();
            if (extraSize >= 8 && extraSize <= 255) {
                const Bytes extra = file.ReadBuffer(extraSize);
                const ByteReader in(extra);
                fog->Sky = in.I32At(0) != 0;
                fog->Clouds = in.I32At(4) != 0;
            }
        }
        return fog;
    } catch (const InvalidData&) {
        return std::nullopt;
    }
}

std::optional<std::string> WldLoader::ReadBgm(SerialFile& file)
{
    const KeepOffset keep(file);
    try {
        // Searches only the end of the file: with a length of 100,000 it starts at 83,616, and in
        // a short file at the body.
        file.SetOffset(std::max(Body, file.Length() - MusicWindow));
        const Bytes tail = file.ReadBuffer(file.Remaining());
        // The order is a preference: an .ogg anywhere in the window wins over a .wav that stands
        // before it.
        for (const std::string_view extension : {".ogg", ".wav", ".mp3"})
            if (auto name = PickName(tail, extension))
                return name;
    } catch (const InvalidData&) {
    }
    return std::nullopt;
}

std::optional<std::vector<LandGate>> WldLoader::ReadGates(SerialFile& file, uint32_t mark)
{
    if (mark == 0 || int64_t{mark} + Body + 4 >= file.Length())
        return std::nullopt;
    const KeepOffset keep(file);
    try {
        file.SetOffset(int64_t{mark} + Body);
        // The mark gives a start but no length, so the list gets what is left of the file, up to
        // the limit.
        const Bytes bytes = file.ReadBuffer(std::min(file.Remaining(), MostGateBytes));
        int64_t cursor = 0;
        return LandGates::ReadList(bytes, cursor);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void WldLoader::ReadLandEffects(SerialFile& file, WldData& wld)
{
    const KeepOffset keep(file);
    try {
        file.SetOffset(Body);
        const Bytes body = file.ReadBuffer(file.Remaining());
        const ByteReader in(body);
        const auto size = static_cast<int64_t>(body.size());
        constexpr uint8_t Upper = static_cast<uint8_t>(~0x20);
        // Records may start at any byte, hence steps of one. The 373 bytes are the longest record,
        // and a record starts before its ".egp", so whatever layout matches lies wholly inside the
        // body.
        for (int64_t i = 0; i + 373 <= size; ++i) {
            const uint8_t* p = body.data() + i;
            if (p[0] != '.' || (p[1] & Upper) != 'E' || (p[2] & Upper) != 'G' || (p[3] & Upper) != 'P' || p[4] != 0)
                continue;
            bool found = false;
            for (const EffectLayout& layout : EffectLayouts) {
                // The length of the name before the dot is unknown, so each is tried. With the dot
                // at 1000 and layout 0x102, k = 10 puts the name at 990 and the record at 982,
                // where the version and size words must match.
                for (int64_t k = 1; k <= 255 && !found; ++k) {
                    const int64_t r = i - k - layout.NameAt;
                    // A longer name only moves the record further back, so no larger k can
                    // succeed.
                    if (r < 0)
                        break;
                    if (in.U32At(r) != layout.Version || in.U32At(r + 4) != layout.SizeWord)
                        continue;
                    // Decoding stops at the first NUL, so the suffix test also proves that the
                    // name runs unbroken up to this extension.
                    const std::string name = FixedString(body, i - k, 260);
                    if (!EndsWithIgnoreCase(name, ".egp") || !SerialFile::IsPrintableName(name))
                        continue;
                    const auto world = EffectTransform(in, layout, r + layout.TransformAt);
                    if (!world)
                        continue;
                    wld.LandEffects.push_back({name, FixedString(body, r + layout.LabelAt, 33), *world});
                    found = true;
                }
                if (found)
                    break;
            }
        }
    } catch (const std::exception& error) {
        Log::Warning("[WLD] land effects: {}", error.what());
    }
}

} // namespace qel
