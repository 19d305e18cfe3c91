/*
 * Builds the practice effect files with the textures and the mesh they name. Each FxNode overload
 * lays one kind of property out as a fixed sequence of fields after Head, and Wrap joins those
 * bytes to a type, a version and the child nodes. WriteFxFile puts the nodes in an EgpFile with a
 * table from the keys and writes it under the data root. WritePracticeFx drives this and makes
 * many properties by copying earlier ones, so a change to an early property carries into its
 * copies.
 */
#include "testbed/pack/fx/FxPack.h"

#include "base/ByteWriter.h"
#include "platform/Files.h"
#include "testbed/pack/PackKeys.h"

#include <cmath>
#include <fmt/format.h>

namespace qel::testbed {
namespace {

// At 258 or above, WriteEgp writes the third vector as well. WriteFxFile sets none of the three,
// so they keep their defaults.
constexpr uint32_t CipherVersion = 513;
constexpr std::string_view CipherTable = "V2021_2021_EFFECT_GROUP_V1_BuildChy";

/// The head every kind but the decal has: the placement for row vectors, the move switch, begin and life.
ByteWriter Head(const EffBase& r, bool moveObj = true)
{
    ByteWriter out;
    // The outer index picks Local[3] last, so a position such as the mote's {2, 1.5, 0, 1} fills
    // the last four of the sixteen floats.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            out.F32(r.Local[column][row]);
    // Leaving the switch out makes the head four bytes shorter, 72 instead of 76, and moves every
    // later field with it.
    if (moveObj)
        out.U32(r.MoveObj ? 1 : 0);
    out.F32(r.Begin).F32(r.Life);
    return out;
}

// The two rates come before the four values, 24 bytes in all.
void Curve(ByteWriter& out, const Curve4& c)
{
    out.F32(c.Rate1).F32(c.Rate2).F32(c.Start).F32(c.Mid1).F32(c.Mid2).F32(c.End);
}

void Colour(ByteWriter& out, const Color& c)
{
    out.F32(c.R).F32(c.G).F32(c.B).F32(c.A);
}

/// The sprite kinds' blend code.
int32_t SpriteBlend(const EffBase& r)
{
    // Opaque is tested first and so wins over Additive. An additive sprite folds its power into
    // the code: 4 and up gives 3, a power of 3 or 2 gives 2, and less gives 1.
    if (r.Opaque)
        return 5;
    if (!r.Additive)
        return 0;
    return r.Power >= 4 ? 3 : r.Power >= 2 ? 2 : 1;
}

/// The particle and mesh kinds' blend and power codes.
std::pair<int32_t, int32_t> PartBlend(const EffBase& r)
{
    // Only an additive effect that is not opaque keeps its own BlendOp. The power has a word of
    // its own here and is set for every blend, so a plain blend with power 2 gives {5, 1}.
    const int32_t blend = r.Opaque ? 6 : !r.Additive ? 5 : r.BlendOp;
    return {blend, r.Power >= 4 ? 2 : r.Power >= 2 ? 1 : 0};
}

// Sound and StoredSize stay at their defaults, so the file gets the true size of the properties
// and a sound name of length 0.
EgpNode Wrap(uint32_t type, uint32_t version, ByteWriter out, std::vector<EgpNode> children)
{
    return {.Type = type, .Version = version, .Props = out.Take(), .Children = std::move(children)};
}

} // namespace

// All four values are equal, so the rates make no difference to the curve.
Curve4 Flat(float value)
{
    return {.Rate1 = 25, .Rate2 = 75, .Start = value, .Mid1 = value, .Mid2 = value, .End = value};
}

// The middle points sit on the two ends: Ramp(2, 6) stores rates 0 and 100 and values 2, 2, 6, 6,
// which leaves no flat stretch before or after the change.
Curve4 Ramp(float start, float end)
{
    return {.Rate1 = 0, .Rate2 = 100, .Start = start, .Mid1 = start, .Mid2 = end, .End = end};
}

EgpNode FxNode(const SequenceProp& r, std::vector<EgpNode> children)
{
    ByteWriter out = Head(r);
    // The zero runs here and below hold the place of fields the property does not carry. Fields
    // are found by offset, so without these 28 bytes the size curve and all that follows would
    // shift.
    out.U32(r.Flags).V3(r.Velocity).V3(r.GravityStart).V3(r.GravityEnd).F32(r.FlarePos).Zeros(28);
    Curve(out, r.Size);
    out.F32(r.WidthRate).F32(r.HeightRate);
    Curve(out, r.Alpha);
    Colour(out, r.ColorStart);
    out.Zeros(16);
    Colour(out, r.ColorEnd);
    out.F32(r.AniTime).I32(r.Cols).I32(r.Rows).Zeros(4).F32(r.TexRotate).Zeros(4).I32(SpriteBlend(r));
    out.CStr(r.Texture, 256);
    return Wrap(5, 258, std::move(out), std::move(children));
}

EgpNode FxNode(const ParticleProp& r, std::vector<EgpNode> children)
{
    ByteWriter out = Head(r);
    out.V3(r.Velocity).V3(r.GravityStart).V3(r.GravityEnd).Zeros(16).U32(r.Flags).I32(r.CenterPoint).V3(r.Range);
    out.F32(r.RangeRate).Zeros(32).U32(static_cast<uint32_t>(r.PerSecond));
    out.CStr(r.Texture, 256).CStr(r.Mesh, 256).CStr(r.SubEffect, 256);
    out.V3(r.Wind).F32(r.TexRotate).F32(r.TexScale.x).F32(r.TexScale.y).F32(r.TexScale.z).F32(r.TexScale.w);
    out.F32(r.GravStart).F32(r.GravVar).F32(r.GravEnd).F32(r.SizeStart).F32(r.SizeVar).F32(r.SizeEnd);
    Curve(out, r.Alpha);
    Colour(out, r.ColorStart);
    Colour(out, r.ColorVar);
    Colour(out, r.ColorEnd);
    out.F32(r.Speed).F32(r.SpeedVar).F32(r.PLife).F32(r.PLifeVar).F32(r.Theta);
    // The particle and mesh kinds store two codes, blend then power, where the sprite kinds store
    // one.
    const auto [blend, power] = PartBlend(r);
    out.I32(r.Cols).I32(r.Rows).F32(r.AniTime).I32(blend).I32(power);
    return Wrap(2, 262, std::move(out), std::move(children));
}

EgpNode FxNode(const GroundProp& r, std::vector<EgpNode> children)
{
    // A decal is a record of its own: type 6, no move switch in the head, no height curve, and a
    // fixed vector of ones after the flags.
    if (r.Decal) {
        ByteWriter out = Head(r, false);
        // The decal has its own flag layout: UseAni moves to bit 0x10000, UseRotate keeps its bit,
        // and every other flag is dropped.
        const uint32_t stored = (r.Flags & GroundProp::UseAni ? 0x10000u : 0) | (r.Flags & GroundProp::UseRotate);
        out.U32(stored).V3({1, 1, 1}).F32(r.AniTime).I32(r.Cols).I32(r.Rows).F32(r.Rotate);
        Curve(out, r.Size);
        Curve(out, r.Alpha);
        Colour(out, r.ColorStart);
        out.Zeros(16);
        Colour(out, r.ColorEnd);
        out.I32(SpriteBlend(r)).CStr(r.Texture, 256);
        return Wrap(6, 257, std::move(out), std::move(children));
    }
    ByteWriter out = Head(r);
    // Turns radians into degrees for the file: the buff's 1.5 is stored as about 85.94.
    out.U32(r.Flags).F32(r.AniTime).I32(r.Cols).I32(r.Rows).F32(r.Rotate * 57.29578f);
    Curve(out, r.Height);
    Curve(out, r.Size);
    Curve(out, r.Alpha);
    Colour(out, r.ColorStart);
    out.Zeros(16);
    Colour(out, r.ColorEnd);
    out.I32(SpriteBlend(r)).CStr(r.Texture, 256);
    return Wrap(3, 258, std::move(out), std::move(children));
}

EgpNode FxNode(const MeshProp& r, std::vector<EgpNode> children)
{
    ByteWriter out = Head(r);
    out.U32(r.Flags).Zeros(4).I32(r.Cols).I32(r.Rows).F32(r.AniTime);
    out.CStr(r.MeshFile, 256).CStr(r.MeshFile1, 256).CStr(r.MeshFile2, 256).CStr(r.Texture, 256);
    const auto [blend, power] = PartBlend(r);
    out.I32(r.RotationType).I32(blend).I32(power).F32(r.MorphLoops);
    Curve(out, r.Size);
    out.V3(r.SizeXYZ);
    Curve(out, r.Alpha);
    // The sum comes to 64 zero bytes between the rotation angle and the start colour.
    out.F32(r.Height.x).F32(r.Height.y).F32(r.RotationAngle).Zeros(4 + 4 + 12 + 12 + 32);
    Colour(out, r.ColorStart);
    Colour(out, r.ColorEnd);
    return Wrap(4, 261, std::move(out), std::move(children));
}

EgpNode FxNode(const BlurProp& r, std::vector<EgpNode> children)
{
    ByteWriter out = Head(r);
    out.U32(r.Flags).I32(SpriteBlend(r)).Zeros(4).F32(r.TrailLife).F32(r.LengthStart).F32(r.LengthEnd);
    out.F32(r.AlphaStart).F32(r.AlphaEnd);
    Colour(out, r.ColorStart);
    Colour(out, r.ColorEnd);
    out.CStr(r.Texture, 256);
    return Wrap(8, 258, std::move(out), std::move(children));
}

EgpNode FxNode(const LightningProp& r, std::vector<EgpNode> children)
{
    ByteWriter out = Head(r);
    out.U32(r.Flags).I32(r.Bolts).I32(r.Division).F32(r.WidthIn).F32(r.WidthOut).F32(r.MaxLength).F32(r.Velocity);
    Curve(out, r.Alpha);
    Colour(out, r.ColorStart);
    Colour(out, r.ColorEnd);
    out.I32(SpriteBlend(r)).CStr(r.Texture, 256).CStr(r.TextureOut, 256);
    return Wrap(9, 258, std::move(out), std::move(children));
}

EgpNode FxNode(const MoveRotateProp& r, std::vector<EgpNode> children)
{
    ByteWriter out = Head(r);
    out.U32(r.Flags).V3(r.Velocity).V3(r.RotateDeg);
    return Wrap(16, 259, std::move(out), std::move(children));
}

EgpNode FxNode(const MoveTargetProp& r, std::vector<EgpNode> children)
{
    ByteWriter out = Head(r);
    // This name field is 260 bytes long, not the 256 of the texture and mesh names.
    out.U32(r.Flags).F32(r.Radius).V3(r.Velocity).F32(r.RandomAngle).F32(r.GuidedAccel).CStr(r.AfterEffect, 260);
    return Wrap(20, 257, std::move(out), std::move(children));
}

EgpNode FxNode(const SkinMeshProp& r, std::vector<EgpNode> children)
{
    ByteWriter out = Head(r);
    out.U32(r.Flags).CStr(r.MeshFile, 256).F32(r.RotationAngle).V3(r.Rotation);
    return Wrap(17, 257, std::move(out), std::move(children));
}

EgpNode FxNode(const PointLightProp& r, std::vector<EgpNode> children)
{
    ByteWriter out = Head(r);
    out.U32(r.Flags);
    Curve(out, r.PowerCurve);
    Curve(out, r.Range);
    Colour(out, r.Color);
    return Wrap(19, 257, std::move(out), std::move(children));
}

Bytes SolidTga(int size, Color32 colour, bool round)
{
    ByteWriter out;
    // An 18-byte TGA head: type 2 is uncompressed true colour, and the 32 and 8 below give the
    // bits per pixel and the alpha bits. Width and height are 16-bit words, so `size` must not
    // pass 65535.
    out.U8(0).U8(0).U8(2).Zeros(5).U16(0).U16(0).U16(static_cast<uint16_t>(size)).U16(static_cast<uint16_t>(size));
    out.U8(32).U8(8);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t alpha = colour.A;
            if (round) {
                const float dx = (x + 0.5f) / size * 2 - 1;
                const float dy = (y + 0.5f) / size * 2 - 1;
                // Alpha falls with the squared distance from the centre. At size 16 and full
                // alpha, the pixel at 7, 7 has dx and dy of -0.0625 and gets 253, while the
                // corner's sum of about 1.76 would go negative and is clamped to 0.
                alpha = static_cast<uint8_t>(colour.A * std::clamp(1 - (dx * dx + dy * dy), 0.f, 1.f));
            }
            // TGA stores a pixel as blue, green, red, alpha.
            out.U8(colour.B).U8(colour.G).U8(colour.R).U8(alpha);
        }
    }
    return out.Take();
}

std::string SquareMeshText(std::string_view texture)
{
    // Doubled braces come out of fmt as single ones, and the lone pair takes the texture name
    // unescaped. Each of the two triangles is listed in both windings, so the square shows from
    // either side under back-face culling. That makes four faces, which the material list must
    // match with four indices.
    return fmt::format(R"(xof 0303txt 0032
Mesh square {{
 4; -1.0;0.0;-1.0;, 1.0;0.0;-1.0;, -1.0;0.0;1.0;, 1.0;0.0;1.0;;
 4; 3;0,2,1;, 3;1,2,3;, 3;0,1,2;, 3;1,3,2;;
 MeshTextureCoords {{ 4; 0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;; }}
 MeshMaterialList {{ 1; 4; 0, 0, 0, 0;;
  Material {{ 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename {{ "{}"; }} }}
 }}
}}
)",
                       texture);
}

// The nodes become siblings in the order given, and the path written is returned.
Path WriteFxFile(const Path& root, std::string_view name, uint32_t flags, std::vector<EgpNode> nodes,
                 const PackKeys& keys)
{
    const EgpFile file{
        .Version = CipherVersion, .Flags = flags, .Nodes = std::move(nodes), .Table = keys.GetTable(CipherTable)};
    Path path = root / "Data" / "effect" / std::string(name);
    Files::Write(path, WriteEgp(file));
    return path;
}

void WritePracticeFx(const Path& root, const PackKeys& keys)
{
    const Path textures = root / "Textures" / "effect";
    Files::Write(textures / "practice_spark.tga", SolidTga(16, {255, 220, 120, 255}, true));
    Files::Write(textures / "practice_ring.tga", SolidTga(16, {90, 160, 255, 255}, true));
    Files::Write(textures / "practice_smoke.tga", SolidTga(16, {160, 40, 200, 255}, true));
    Files::Write(root / "Data" / "effect" / "practice_square.x", AsBytes(SquareMeshText("practice_ring.tga")));

    // A hit: a flash, a spray of sparks and a ring on the ground.
    SequenceProp flash;
    flash.Life = 0.3f;
    flash.Flags = SequenceProp::UseBillboard;
    flash.Size = Ramp(2, 6);
    flash.Alpha = Ramp(1, 0);
    flash.Texture = "practice_spark.tga";
    ParticleProp sparks;
    sparks.Life = 0.2f;
    // At this rate a life of 0.2 seconds yields about 40 sparks.
    sparks.PerSecond = 200;
    sparks.Speed = 6;
    sparks.Theta = 120;
    sparks.SizeStart = sparks.SizeEnd = 1.5f;
    sparks.PLife = 0.4f;
    sparks.Alpha = Ramp(1, 0.2f);
    sparks.Texture = "practice_spark.tga";
    GroundProp ring;
    ring.Life = 0.5f;
    ring.Size = Ramp(2, 8);
    ring.Alpha = Ramp(1, 0);
    ring.Texture = "practice_ring.tga";
    WriteFxFile(root, "practice_hit.egp", 0, {FxNode(flash), FxNode(sparks), FxNode(ring)}, keys);

    // A projectile: a glowing head with a trail, flying to its target, with the hit where it lands.
    SequenceProp head = flash;
    head.Life = 10;
    head.Size = Flat(3);
    head.Alpha = Flat(1);
    BlurProp trail;
    trail.Life = 10;
    trail.TrailLife = 0.4f;
    trail.LengthStart = 0.6f;
    trail.LengthEnd = 0.1f;
    trail.Texture = "practice_spark.tga";
    WriteFxFile(root, "practice_projectile.egp", 0x6000, {FxNode(head), FxNode(trail)}, keys);

    // A buff: a turning ring at the feet, orbiting motes and a soft light, for as long as its owner keeps it.
    GroundProp aura = ring;
    aura.Life = 2;
    aura.Flags = GroundProp::UseRotate;
    aura.Rotate = 1.5f;
    aura.Size = Flat(5);
    aura.Alpha = Flat(0.8f);
    MoveRotateProp orbit;
    orbit.Life = 2;
    orbit.RotateDeg = {0, 3.14159f, 0};
    SequenceProp mote = flash;
    mote.Life = 2;
    // The mote stands 2 units off the centre on x, so that turning its parent carries it round in
    // a circle. At the centre it would only spin in place.
    mote.Local[3] = {2, 1.5f, 0, 1};
    mote.Size = Flat(1);
    mote.Alpha = Flat(1);
    PointLightProp glow;
    glow.Life = 2;
    glow.Local[3] = {0, 1, 0, 1};
    glow.PowerCurve = Flat(1);
    glow.Range = Flat(4);
    glow.Color = {0.4f, 0.7f, 1, 1};
    // The mote is a child of the orbit node, while the aura, the orbit and the glow are siblings.
    WriteFxFile(root, "practice_buff.egp", 0x10000, {FxNode(aura), FxNode(orbit, {FxNode(mote)}), FxNode(glow)}, keys);

    // A gate: a mark on the ground, a column of rising motes and a bolt between the posts.
    GroundProp mark = ring;
    // Sends the node through the decal branch of FxNode, although it is copied from an ordinary
    // ground ring.
    mark.Decal = true;
    mark.Life = 3;
    mark.Size = Flat(6);
    mark.Alpha = Flat(1);
    // Size, alpha ramp and texture still come from the sparks.
    ParticleProp motes = sparks;
    motes.Life = 3;
    motes.PerSecond = 30;
    motes.Speed = 2;
    motes.Theta = 20;
    motes.PLife = 1;
    motes.Flags = ParticleProp::UseRange;
    motes.Range = {3, 0, 3};
    LightningProp bolt;
    bolt.Life = 3;
    bolt.Local[3] = {-3, 3, 0, 1};
    bolt.Flags = LightningProp::UseIn | LightningProp::UseOut | LightningProp::UseRandomRotate |
                 LightningProp::UseStart | LightningProp::UseEnd;
    bolt.Alpha = Flat(1);
    bolt.WidthIn = 0.3f;
    bolt.Texture = bolt.TextureOut = "practice_ring.tga";
    WriteFxFile(root, "practice_gate.egp", 0, {FxNode(mark), FxNode(motes), FxNode(bolt)}, keys);

    // A death: a dark plate that grows and rises, smoke, and a move-target mote that drifts up.
    MeshProp plate;
    plate.Life = 1.5f;
    plate.Flags = MeshProp::UseScale | MeshProp::UseHeight;
    plate.MeshFile = "practice_square.x";
    plate.Size = Ramp(5, 20);
    plate.Alpha = Ramp(1, 0.3f);
    plate.Height = {0, 2};
    // PartBlend then gives 5 instead of BlendOp. Additive blending can only brighten what lies
    // behind, so a dark plate needs this.
    plate.Additive = false;
    // Besides the fields set below, the smoke keeps the sparks' alpha ramp from 1 to 0.2.
    ParticleProp smoke = sparks;
    smoke.Life = 1;
    smoke.PerSecond = 40;
    smoke.Speed = 1.5f;
    smoke.Theta = 60;
    smoke.SizeStart = 3;
    smoke.SizeEnd = 5;
    smoke.PLife = 1;
    smoke.Texture = "practice_smoke.tga";
    // This node has no texture of its own; what shows is the soul, written as its child below.
    MoveTargetProp rise;
    rise.Life = 1;
    rise.Flags = MoveTargetProp::UseDirect;
    rise.Velocity = {0, 2, 0};
    SequenceProp soul = flash;
    soul.Life = 1;
    soul.Size = Flat(1.5f);
    soul.Alpha = Ramp(1, 0);
    soul.Texture = "practice_smoke.tga";
    WriteFxFile(root, "practice_death.egp", 0, {FxNode(plate), FxNode(smoke), FxNode(rise, {FxNode(soul)})}, keys);
}

} // namespace qel::testbed
