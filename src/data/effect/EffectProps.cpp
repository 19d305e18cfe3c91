/*
 * Turns an effect node's property block into a typed record. Parse picks a layout row by type and
 * version, decides from it and the block's size whether the head carries the extra affine bytes,
 * and lets Head decode the shared fields at fixed offsets. Head returns a reader placed at the
 * body, which the type's own function consumes strictly in stored order, so a field left out or
 * moved shifts everything after it. Parse then copies the head values into the finished record.
 * The head must be complete, while a short body reads as zeros and empty texts.
 */
#include "data/effect/EffectProps.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Text.h"

#include <array>

namespace qel {

namespace {

// Ground blocks store their angle in degrees and are converted with this; the decal reader keeps
// its angle as stored.
constexpr float DegreesToRadians = 0.017453292f;

/// A stored cell count below 2 means one cell.
int32_t Cells(int32_t stored)
{
    // Zero and negative counts also become 1, so a body that ends early still gives a grid of one
    // cell.
    return stored < 2 ? 1 : stored;
}

/// Which layout a block of one type and version has, and in which form its head stands.
enum class Form { Current, Older };

// One row per type and version. Parse gives no record for a pair without a row.
struct Layout {
    EffType Type;
    uint32_t Version;
    /// The older form applies to blocks of at least this many bytes; 0 means always, -1 never.
    int OlderFrom;
    /// Blocks shorter than this have no record.
    int MinimumSize = 0;
};

// A positive threshold tells the two forms apart by size: a Decal 256 block of 496 bytes has the
// older head, one of 495 the current head. Camera and Wave have no rows, so Parse returns null for
// them. A type added here also needs a case in Parse's switch.
constexpr std::array Layouts{
    Layout{EffType::Particle, 257, 0},      Layout{EffType::Particle, 258, 0},   Layout{EffType::Particle, 259, 0},
    Layout{EffType::Particle, 260, 0},      Layout{EffType::Particle, 261, -1},  Layout{EffType::Particle, 262, -1},
    Layout{EffType::Particle, 263, -1},     Layout{EffType::Ground, 257, 0},     Layout{EffType::Ground, 258, -1},
    Layout{EffType::Mesh, 259, 0},          Layout{EffType::Mesh, 260, 0},       Layout{EffType::Mesh, 261, -1},
    Layout{EffType::Sequence, 257, 0, 572}, Layout{EffType::Sequence, 258, -1},  Layout{EffType::Decal, 256, 496},
    Layout{EffType::Decal, 257, -1},        Layout{EffType::BlurSys, 256, 436},  Layout{EffType::BlurSys, 257, 432},
    Layout{EffType::BlurSys, 258, -1},      Layout{EffType::Lighting, 256, 712}, Layout{EffType::Lighting, 257, 712},
    Layout{EffType::Lighting, 258, -1},     Layout{EffType::MoveRotate, 258, 0}, Layout{EffType::MoveRotate, 259, -1},
    Layout{EffType::SkinMesh, 256, 0},      Layout{EffType::SkinMesh, 257, -1},  Layout{EffType::PointLight, 256, 180},
    Layout{EffType::PointLight, 257, -1},   Layout{EffType::MoveTarget, 256, 0}, Layout{EffType::MoveTarget, 257, -1},
};

// The full block length, head included, for one type and version.
struct Expected {
    EffType Type;
    uint32_t Version;
    int Size;
};

// The sizes follow from the readers and serve as a check on them. Particle 260 to 261 loses the 36
// affine bytes and gains 16 skipped ones, 888 - 36 + 16 = 868; version 262 adds a 256-byte text
// for 1124, and 263 one more word for 1128.
constexpr std::array ExpectedSizes{
    Expected{EffType::Particle, 258, 884},   Expected{EffType::Particle, 259, 884},
    Expected{EffType::Particle, 260, 888},   Expected{EffType::Particle, 261, 868},
    Expected{EffType::Particle, 262, 1124},  Expected{EffType::Particle, 263, 1128},
    Expected{EffType::Ground, 257, 512},     Expected{EffType::Ground, 258, 476},
    Expected{EffType::Mesh, 259, 1336},      Expected{EffType::Mesh, 260, 1340},
    Expected{EffType::Mesh, 261, 1304},      Expected{EffType::Sequence, 257, 572},
    Expected{EffType::Sequence, 258, 536},   Expected{EffType::Decal, 256, 496},
    Expected{EffType::Decal, 257, 460},      Expected{EffType::Camera, 256, 124},
    Expected{EffType::Camera, 257, 88},      Expected{EffType::BlurSys, 256, 436},
    Expected{EffType::BlurSys, 257, 432},    Expected{EffType::BlurSys, 258, 396},
    Expected{EffType::Lighting, 256, 712},   Expected{EffType::Lighting, 257, 712},
    Expected{EffType::Lighting, 258, 676},   Expected{EffType::MoveRotate, 258, 140},
    Expected{EffType::MoveRotate, 259, 104}, Expected{EffType::SkinMesh, 256, 388},
    Expected{EffType::SkinMesh, 257, 352},   Expected{EffType::Wave, 256, 244},
    Expected{EffType::Wave, 257, 248},       Expected{EffType::Wave, 258, 248},
    Expected{EffType::Wave, 259, 248},       Expected{EffType::Wave, 260, 212},
    Expected{EffType::PointLight, 256, 180}, Expected{EffType::PointLight, 257, 144},
    Expected{EffType::MoveTarget, 256, 400}, Expected{EffType::MoveTarget, 257, 364},
};

// Versions 257 and 258 share this body of 460 bytes: with the 76-byte head that makes 536, and 36
// affine bytes more make the 572 of version 257.
std::unique_ptr<EffBase> ReadSequence(EffectProps::R r)
{
    auto p = std::make_unique<SequenceProp>();
    p->Flags = r.U();
    p->Velocity = r.V3();
    p->GravityStart = r.V3();
    p->GravityEnd = r.V3();
    p->FlarePos = r.F();
    r.Skip(7 * 4);
    p->Size = r.Curve();
    p->WidthRate = r.F();
    p->HeightRate = r.F();
    p->Alpha = r.Curve();
    p->ColorStart = r.C();
    r.Skip(16);
    p->ColorEnd = r.C();
    p->AniTime = r.F();
    p->Cols = Cells(r.I());
    p->Rows = Cells(r.I());
    r.Skip(4);
    p->TexRotate = r.F();
    r.Skip(4);
    EffectProps::SBlend(*p, r.I());
    p->Texture = r.S(256);
    return p;
}

std::unique_ptr<EffBase> ReadParticle(EffectProps::R r, uint32_t version)
{
    auto p = std::make_unique<ParticleProp>();
    p->Velocity = r.V3();
    p->GravityStart = r.V3();
    p->GravityEnd = r.V3();
    // The version tests must stay at these exact places in the reading order, because each one
    // stands for bytes that only later blocks contain.
    if (version >= 261)
        r.Skip(4 * 4);
    p->Flags = r.U();
    if (version >= 263)
        r.Skip(4);
    p->CenterPoint = r.I();
    p->Range = r.V3();
    p->RangeRate = r.F();
    r.Skip(8 * 4);
    // Stored as an unsigned whole number, unlike the rates around it, so it is converted by value
    // and not by its bits.
    p->PerSecond = static_cast<float>(r.U());
    p->Texture = r.S(256);
    p->Mesh = r.S(256);
    if (version >= 262)
        p->SubEffect = r.S(256);
    p->Wind = r.V3();
    p->TexRotate = r.F();
    // A braced list evaluates from left to right, which keeps these four reads in stored order;
    // function arguments would not promise that.
    p->TexScale = {r.F(), r.F(), r.F(), r.F()};
    p->GravStart = r.F();
    p->GravVar = r.F();
    p->GravEnd = r.F();
    p->SizeStart = r.F();
    p->SizeVar = r.F();
    p->SizeEnd = r.F();
    p->Alpha = r.Curve();
    p->ColorStart = r.C();
    p->ColorVar = r.C();
    p->ColorEnd = r.C();
    p->Speed = r.F();
    p->SpeedVar = r.F();
    p->PLife = r.F();
    p->PLifeVar = r.F();
    p->Theta = r.F();
    // Version 257 ends with its blend code and has no sprite grid, so Cols, Rows and AniTime keep
    // the record's defaults.
    if (version == 257) {
        EffectProps::PBlendLegacy(*p, r.I(), true);
        return p;
    }
    p->Cols = Cells(r.I());
    p->Rows = Cells(r.I());
    p->AniTime = r.F();
    // Read into a local first, since the order in which arguments are evaluated is unspecified and
    // the power word follows this one. Versions below 260 have no power word.
    const int32_t blend = r.I();
    if (version < 260)
        EffectProps::PBlendLegacy(*p, blend, true);
    else
        EffectProps::PBlend(*p, blend, r.I());
    return p;
}

std::unique_ptr<EffBase> ReadGround(EffectProps::R r)
{
    auto p = std::make_unique<GroundProp>();
    p->Flags = r.U();
    p->AniTime = r.F();
    p->Cols = Cells(r.I());
    p->Rows = Cells(r.I());
    p->Rotate = r.F() * DegreesToRadians;
    p->Height = r.Curve();
    p->Size = r.Curve();
    p->Alpha = r.Curve();
    p->ColorStart = r.C();
    r.Skip(16);
    p->ColorEnd = r.C();
    EffectProps::SBlend(*p, r.I());
    p->Texture = r.S(256);
    return p;
}

std::unique_ptr<EffBase> ReadDecal(EffectProps::R r)
{
    auto p = std::make_unique<GroundProp>();
    p->Decal = true;
    // The stored animation option is bit 16: 0x10000 shifts down to flag 1, while UseRotate keeps
    // its place.
    const uint32_t raw = r.U();
    // Decals keep two of their options, the sprite animation in a bit of its own.
    p->Flags = (raw >> 16 & 1) | (raw & GroundProp::UseRotate);
    const Vec3 size = r.V3();
    p->AniTime = r.F();
    p->Cols = Cells(r.I());
    p->Rows = Cells(r.I());
    p->Rotate = r.F();
    p->Size = r.Curve();
    // The curve holds factors of the decal's size, so its four values are scaled by the wider
    // horizontal side and the two rates stay as they are. With a size of (2, 5, 3) a Start of 0.5
    // becomes 1.5; the height of 5 has no effect.
    const float across = std::max(size.x, size.z);
    p->Size.Start *= across;
    p->Size.Mid1 *= across;
    p->Size.Mid2 *= across;
    p->Size.End *= across;
    p->Alpha = r.Curve();
    p->ColorStart = r.C();
    r.Skip(16);
    p->ColorEnd = r.C();
    EffectProps::SBlend(*p, r.I());
    p->Texture = r.S(256);
    return p;
}

std::unique_ptr<EffBase> ReadMesh(EffectProps::R r, uint32_t version)
{
    auto p = std::make_unique<MeshProp>();
    p->Flags = r.U();
    r.Skip(4);
    p->Cols = Cells(r.I());
    p->Rows = Cells(r.I());
    p->AniTime = r.F();
    p->MeshFile = r.S(256);
    p->MeshFile1 = r.S(256);
    p->MeshFile2 = r.S(256);
    p->Texture = r.S(256);
    p->RotationType = r.I();
    // As with particles, the blend word has to be taken before the power word that versions after
    // 259 add. The false below selects the mesh column of the legacy table.
    const int32_t blend = r.I();
    if (version == 259)
        EffectProps::PBlendLegacy(*p, blend, false);
    else
        EffectProps::PBlend(*p, blend, r.I());
    p->MorphLoops = r.F();
    p->Size = r.Curve();
    p->SizeXYZ = r.V3();
    p->Alpha = r.Curve();
    p->Height = {r.F(), r.F()};
    p->RotationAngle = r.F();
    // These 64 bytes have no field in the record, but must be passed over to reach the colours.
    r.Skip(4 + 4 + 12 + 12 + 8 * 4);
    p->ColorStart = r.C();
    p->ColorEnd = r.C();
    return p;
}

std::unique_ptr<EffBase> ReadBlur(EffectProps::R r, uint32_t version)
{
    auto p = std::make_unique<BlurProp>();
    // Version 256 has a whole word as a yes/no value plus a word that is skipped, where later
    // versions have one word of flags. That makes its block 4 bytes longer, 436 against 432.
    if (version == 256) {
        p->Flags = r.I() != 0 ? BlurProp::UseAbsolute : 0;
        r.Skip(4);
    } else {
        p->Flags = r.U();
    }
    EffectProps::SBlend(*p, r.I());
    r.Skip(4);
    // A stored zero or negative life, or one missing from a short body, becomes 0.01, so it stays
    // above zero.
    p->TrailLife = std::max(r.F(), 0.01f);
    p->LengthStart = r.F();
    p->LengthEnd = r.F();
    p->AlphaStart = r.F();
    p->AlphaEnd = r.F();
    p->ColorStart = r.C();
    p->ColorEnd = r.C();
    p->Texture = r.S(256);
    return p;
}

std::unique_ptr<EffBase> ReadLightning(EffectProps::R r, uint32_t version)
{
    auto p = std::make_unique<LightningProp>();
    p->Flags = r.U();
    // Both counts are held to a range whatever the block says: an absent body gives 0 bolts and a
    // division of 2.
    p->Bolts = Clamp(r.I(), 0, 16);
    p->Division = Clamp(r.I(), 2, 64);
    p->WidthIn = r.F();
    p->WidthOut = r.F();
    // Version 256 stores these two as integers. Taking their bits as a float would turn 100 into a
    // number close to zero.
    if (version == 256) {
        p->MaxLength = static_cast<float>(r.I());
        p->Velocity = static_cast<float>(r.I());
    } else {
        p->MaxLength = r.F();
        p->Velocity = r.F();
    }
    p->Alpha = r.Curve();
    p->ColorStart = r.C();
    p->ColorEnd = r.C();
    EffectProps::SBlend(*p, r.I());
    p->Texture = r.S(256);
    p->TextureOut = r.S(256);
    return p;
}

std::unique_ptr<EffBase> ReadMoveRotate(EffectProps::R r)
{
    auto p = std::make_unique<MoveRotateProp>();
    p->Flags = r.U();
    p->Velocity = r.V3();
    p->RotateDeg = r.V3();
    return p;
}

std::unique_ptr<EffBase> ReadMoveTarget(EffectProps::R r)
{
    auto p = std::make_unique<MoveTargetProp>();
    p->Flags = r.U();
    p->Radius = r.F();
    p->Velocity = r.V3();
    p->RandomAngle = r.F();
    p->GuidedAccel = r.F();
    // This field is 260 bytes wide, not 256 as other texts are, which brings the block to 76 + 288
    // = 364 bytes. The text from S lasts only for this statement, so the trimmed result goes into
    // a string of its own.
    p->AfterEffect = std::string(Trim(r.S(260)));
    return p;
}

std::unique_ptr<EffBase> ReadSkinMesh(EffectProps::R r)
{
    auto p = std::make_unique<SkinMeshProp>();
    p->Flags = r.U();
    p->MeshFile = std::string(Trim(r.S(256)));
    p->RotationAngle = r.F();
    p->Rotation = r.V3();
    return p;
}

std::unique_ptr<EffBase> ReadPointLight(EffectProps::R r)
{
    auto p = std::make_unique<PointLightProp>();
    p->Flags = r.U();
    p->PowerCurve = r.Curve();
    p->Range = r.Curve();
    p->Color = r.C();
    // The block has no blend code, so the record is marked additive here.
    p->Additive = true;
    return p;
}

} // namespace

std::string EffTypeName(EffType type)
{
    // There is no default case, so a compiler can warn when a new enumerator is not handled.
    switch (type) {
    case EffType::Particle:
        return "Particle";
    case EffType::Ground:
        return "Ground";
    case EffType::Mesh:
        return "Mesh";
    case EffType::Sequence:
        return "Sequence";
    case EffType::Decal:
        return "Decal";
    case EffType::Camera:
        return "Camera";
    case EffType::BlurSys:
        return "BlurSys";
    case EffType::Lighting:
        return "Lighting";
    case EffType::MoveRotate:
        return "MoveRotate";
    case EffType::SkinMesh:
        return "SkinMesh";
    case EffType::Wave:
        return "Wave";
    case EffType::PointLight:
        return "PointLight";
    case EffType::MoveTarget:
        return "MoveTarget";
    }
    // A type value read from a file may match no enumerator; it is then shown as its decimal
    // number.
    return std::to_string(static_cast<int32_t>(type));
}

// Independent of Parse, which never consults it: Wave and Camera have a size here but give no
// record, and Particle 257 gives 0 although Parse reads it.
int EffectProps::ExpectedSize(EffType type, uint32_t version)
{
    for (const Expected& entry : ExpectedSizes)
        if (entry.Type == type && entry.Version == version)
            return entry.Size;
    return 0;
}

std::unique_ptr<EffBase> EffectProps::Parse(EffType type, uint32_t version, ByteSpan data)
{
    // Holds for decals too, although their current head takes only 72 bytes.
    if (data.size() < BaseSize)
        return nullptr;
    const Layout* layout = nullptr;
    for (const Layout& entry : Layouts)
        if (entry.Type == type && entry.Version == version)
            layout = &entry;
    // Only Sequence 257 sets a minimum, so such a block under 572 bytes gives null instead of a
    // record filled with zeros.
    if (!layout || static_cast<int64_t>(data.size()) < layout->MinimumSize)
        return nullptr;
    const int64_t size = static_cast<int64_t>(data.size());
    // A threshold of 0 is met by every size and -1 is ruled out by the first test, so only
    // positive thresholds depend on the block's length.
    const Form form = layout->OlderFrom >= 0 && size >= layout->OlderFrom ? Form::Older : Form::Current;
    // Decals lack the MoveObj word, so their Begin and Life stand 4 bytes earlier and MoveObj
    // keeps its default.
    const bool hasMoveObj = type != EffType::Decal;

    // The head goes into a scratch record first, so that each kind's reader builds its own record from the body.
    EffBase head;
    const R body = Head(data, head, form == Form::Older ? Affine : 0, hasMoveObj);
    std::unique_ptr<EffBase> record;
    switch (type) {
    case EffType::Particle:
        record = ReadParticle(body, version);
        break;
    case EffType::Ground:
        record = ReadGround(body);
        break;
    case EffType::Mesh:
        record = ReadMesh(body, version);
        break;
    case EffType::Sequence:
        record = ReadSequence(body);
        break;
    case EffType::Decal:
        record = ReadDecal(body);
        break;
    case EffType::BlurSys:
        record = ReadBlur(body, version);
        break;
    case EffType::Lighting:
        record = ReadLightning(body, version);
        break;
    case EffType::MoveRotate:
        record = ReadMoveRotate(body);
        break;
    case EffType::SkinMesh:
        record = ReadSkinMesh(body);
        break;
    case EffType::PointLight:
        record = ReadPointLight(body);
        break;
    case EffType::MoveTarget:
        record = ReadMoveTarget(body);
        break;
    default:
        return nullptr;
    }
    // The readers see only the body, so the shared fields are filled in here for every kind. A
    // value that a reader gave one of these four would be overwritten.
    record->Local = head.Local;
    record->MoveObj = head.MoveObj;
    record->Begin = head.Begin;
    record->Life = head.Life;
    return record;
}

EffectProps::R EffectProps::Head(ByteSpan data, EffBase& record, int extra, bool hasMoveObj)
{
    const ByteReader in(data);
    // Begin and Life take 8 bytes, and the MoveObj word before them 4 more.
    const int64_t fields = hasMoveObj ? 12 : 8;
    // The current form gives 64 + 0 + 12 = 76, which is BaseSize; an older decal gives 64 + 36 + 8
    // = 108. The check below covers every fixed offset read after it.
    const int64_t bodyStart = 64 + extra + fields;
    if (in.Size() < bodyStart)
        throw std::out_of_range(
            fmt::format("property block of {} bytes ends inside its {}-byte head", in.Size(), bodyStart));
    if (extra == 0) {
        // The stored matrix is for row vectors; taking its floats in storage order as columns keeps its geometry.
        record.Local = ByteReader(data).Matrix();
    } else {
        // The older form still has the 64 matrix bytes, but they are ignored and the transform is
        // built from the affine block behind them: position, turn in radians and scale, 12 bytes
        // each.
        const Vec3 position = in.V3At(64);
        const Vec3 turn = in.V3At(76) * RadToDeg;
        const Vec3 scale = in.V3At(88);
        // Stored as yaw, pitch, roll: applied roll first, then pitch, then yaw.
        record.Local = Placement{position, Euler(turn.y, turn.x, turn.z), scale}.ToMatrix();
    }
    int64_t at = 64 + extra;
    if (hasMoveObj) {
        record.MoveObj = in.U32At(at) != 0;
        at += 4;
    }
    record.Begin = in.F32At(at);
    record.Life = in.F32At(at + 4);
    return R(data, bodyStart);
}

void EffectProps::PBlend(EffBase& record, int32_t blend, int32_t power)
{
    record.Additive = blend != 5 && blend != 6;
    // Codes 1 to 4 are kept as the operation and remain additive; 0 and unknown codes give plain
    // additive blending.
    record.BlendOp = blend >= 1 && blend <= 4 ? blend : 0;
    record.Opaque = blend == 6;
    record.Power = power == 2 ? 4.f : power == 1 ? 2.f : 1.f;
}

void EffectProps::PBlendLegacy(EffBase& record, int32_t old, bool particle)
{
    struct Legacy {
        int32_t Blend, ParticlePower, MeshPower;
    };
    // Indexed by the old code less one. Code 3 is additive with power 4 for particles but 2 for
    // meshes; code 5 becomes 6, the opaque one. No entry uses blend 1 to 4, so BlendOp is 0 for
    // every legacy code.
    static constexpr std::array<Legacy, 6> Codes{Legacy{0, 0, 0}, Legacy{0, 1, 0}, Legacy{0, 2, 1},
                                                 Legacy{5, 1, 0}, Legacy{6, 1, 0}, Legacy{5, 1, 0}};
    // Checked before the table is indexed. Codes outside 1 to 6 end up additive with power 1.
    if (old < 1 || old > 6) {
        PBlend(record, old, 0);
        return;
    }
    const Legacy& code = Codes[static_cast<size_t>(old - 1)];
    PBlend(record, code.Blend, particle ? code.ParticlePower : code.MeshPower);
}

void EffectProps::SBlend(EffBase& record, int32_t blend)
{
    // This numbering differs from PBlend's: only 1 to 3 are additive, and opaque is 5 where PBlend
    // has 6. BlendOp is not touched.
    record.Additive = blend >= 1 && blend <= 3;
    record.Opaque = blend == 5;
    record.Power = blend == 3 ? 4.f : blend == 2 ? 2.f : 1.f;
}

uint32_t EffectProps::R::U()
{
    // The subtraction is signed because Skip can carry P past the end. A word that is only partly
    // there counts as missing, and moving P to the end makes all later reads come back empty too,
    // instead of picking up the leftover bytes.
    if (P < 0 || static_cast<int64_t>(_b.size()) - P < 4) {
        P = static_cast<int64_t>(_b.size());
        return 0;
    }
    uint32_t value;
    // Copied bytewise, because a field may start at an address that is not aligned for a 32-bit
    // value.
    std::memcpy(&value, _b.data() + P, 4);
    P += 4;
    return value;
}

float EffectProps::R::F()
{
    return std::bit_cast<float>(U());
}

Vec3 EffectProps::R::V3()
{
    // Separate statements fix the order of the reads; each F moves the position on by 4.
    const float x = F();
    const float y = F();
    return {x, y, F()};
}

Color EffectProps::R::C()
{
    const float r = F();
    const float g = F();
    const float b = F();
    return {r, g, b, F()};
}

Curve4 EffectProps::R::Curve()
{
    Curve4 curve;
    curve.Rate1 = F();
    curve.Rate2 = F();
    curve.Start = F();
    curve.Mid1 = F();
    curve.Mid2 = F();
    curve.End = F();
    return curve;
}

std::string EffectProps::R::S(int64_t width)
{
    const int64_t left = static_cast<int64_t>(_b.size()) - P;
    if (P < 0 || left <= 0)
        return "";
    // The position advances by the field's width and not by the text's length: a three-letter name
    // in a 256-byte field still moves it by 256. Only the end of the block cuts that short.
    const int64_t count = std::min(width, left);
    std::string text = GameEncoding::DecodeToNul(_b.subspan(static_cast<size_t>(P), static_cast<size_t>(count)));
    P += count;
    return text;
}

} // namespace qel
