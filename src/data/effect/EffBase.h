#pragma once

#include "base/Color.h"
#include "base/Math.h"
#include "data/effect/Curve4.h"

#include <cstdint>
#include <string>

namespace qel {

/// The kinds of node in an effect group. Camera and Wave blocks have known sizes but no record.
enum class EffType : int32_t {
    Particle = 2,
    Ground = 3,
    Mesh = 4,
    Sequence = 5,
    Decal = 6,
    Camera = 7,
    BlurSys = 8,
    Lighting = 9,
    MoveRotate = 16,
    SkinMesh = 17,
    Wave = 18,
    PointLight = 19,
    MoveTarget = 20,
};

/// The type's name, or its number for one without a name.
std::string EffTypeName(EffType type);

/// What every effect node's properties begin with. Times are seconds from the group's start.
struct EffBase {
    virtual ~EffBase() = default;

    /// Placement relative to the parent node.
    Mat4 Local{1};
    bool MoveObj = false;
    float Begin = 0;
    float Life = 1;
    /// Option bits of the kind; each kind names its own.
    uint32_t Flags = 0;
    bool Additive = true;
    bool Opaque = false;
    /// 0 to 4.
    int32_t BlendOp = 0;
    /// A brightness factor: 1, 2 or 4.
    float Power = 1;
    std::string Texture;
    /// Sprite-sheet cells across and down, each at least 1.
    int32_t Cols = 1;
    int32_t Rows = 1;
    /// Seconds per sprite cell.
    float AniTime = 0.03f;
};

struct SequenceProp : EffBase {
    static constexpr uint32_t UseAni = 0x1, UseDirection = 0x100, UseTexRotate = 0x400, UseSequenceLoop = 0x20000,
                              UseBillboard = 0x40000, UseBillboardUp = 0x80000, UseDynamicScale = 0x200000;
    Vec3 Velocity{}, GravityStart{}, GravityEnd{};
    Curve4 Size, Alpha;
    float WidthRate = 1, HeightRate = 1, TexRotate = 0, FlarePos = 0;
    Color ColorStart, ColorEnd;
};

struct ParticleProp : EffBase {
    static constexpr uint32_t UseRange = 0x1, UseSphere = 0x2, UseCollision = 0x20, UseDirection = 0x100,
                              UseTexScale = 0x200, UseTexRotate = 0x400, UseMesh = 0x800, UseParentMove = 0x2000,
                              UseSequence = 0x10000, UseSequenceLoop = 0x20000, UseBillboardUp = 0x80000,
                              UseTexture = 0x100000, UseGround = 0x400000, UseHeightNo = 0x2000000,
                              UseGroundTex = 0x8000000, UseNewEff = 0x40000000;
    Vec3 Velocity{}, GravityStart{}, GravityEnd{}, Range{}, Wind{};
    float RangeRate = 0, PerSecond = 0, TexRotate = 0;
    Vec4 TexScale{1, 1, 1, 1};
    int32_t CenterPoint = 1;
    float GravStart = 0, GravVar = 0, GravEnd = 0, SizeStart = 0, SizeVar = 0, SizeEnd = 0;
    Curve4 Alpha;
    Color ColorStart, ColorVar = Color::Clear, ColorEnd;
    float Speed = 0, SpeedVar = 0, PLife = 0, PLifeVar = 0, Theta = 0;
    std::string Mesh, SubEffect;
};

/// Ground (type 3) and decal (type 6) nodes.
struct GroundProp : EffBase {
    static constexpr uint32_t UseAni = 0x1, UseRotate = 0x4, UseHeight = 0x8;
    /// Radians for ground nodes; decals keep the stored value.
    float Rotate = 0;
    Curve4 Height, Size, Alpha;
    Color ColorStart, ColorEnd;
    bool Decal = false;
};

struct MeshProp : EffBase {
    static constexpr uint32_t UseScale = 0x1, UseRotate = 0x4, UseBlendMesh = 0x2000, UseOtherTex = 0x8000,
                              UseSequence = 0x10000, UseSequenceLoop = 0x20000, UseSizeXYZ = 0x400000,
                              UseHeight = 0x800000, UseGroundTex = 0x8000000;
    std::string MeshFile, MeshFile1, MeshFile2;
    float MorphLoops = 0;
    Curve4 Size, Alpha;
    Vec3 SizeXYZ{1, 1, 1};
    Vec2 Height{};
    float RotationAngle = 0;
    int32_t RotationType = 0;
    Color ColorStart, ColorEnd;
};

struct BlurProp : EffBase {
    static constexpr uint32_t UseAbsolute = 0x1;
    float TrailLife = 0.5f, LengthStart = 0, LengthEnd = 1, AlphaStart = 1, AlphaEnd = 0;
    Color ColorStart, ColorEnd;
};

struct LightningProp : EffBase {
    static constexpr uint32_t UseIn = 0x1, UseOut = 0x2, UseRandomRotate = 0x4, UseStart = 0x10, UseEnd = 0x20;
    int32_t Bolts = 2, Division = 7;
    float WidthIn = 1, WidthOut = 0.2f, MaxLength = 3, Velocity = 2;
    Curve4 Alpha;
    Color ColorStart, ColorEnd;
    std::string TextureOut;
};

struct MoveRotateProp : EffBase {
    static constexpr uint32_t UseRandRotate = 0x1, UseGotoCenter = 0x4000;
    Vec3 Velocity{}, RotateDeg{};
};

struct MoveTargetProp : EffBase {
    static constexpr uint32_t UseTarget = 0x1, UseDirect = 0x2, UseAfterEffect = 0x1000;
    float Radius = 0.5f, RandomAngle = 0, GuidedAccel = 0;
    Vec3 Velocity{};
    std::string AfterEffect;
};

struct SkinMeshProp : EffBase {
    std::string MeshFile;
    float RotationAngle = 0;
    Vec3 Rotation{};
};

struct PointLightProp : EffBase {
    Curve4 PowerCurve, Range;
    qel::Color Color{0.5f, 0.5f, 0.5f, 1};
};

} // namespace qel
