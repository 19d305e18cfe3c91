#pragma once

#include "base/Bytes.h"
#include "base/CaseBlindMap.h"
#include "base/Color.h"
#include "base/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// A skin effect: typed records that decorate the pieces of a character. The same records stand in skin-effect
/// files, in a piece's own skin-effect file and in the effect section of piece files.
///
/// Readers never fail on one bad record: its type number goes to Unsupported and reading goes on.
class EffSkin {
public:
    static constexpr uint32_t TypeSingle = 0, TypeBlur = 1, TypeCloneBlur = 2, TypeLevel = 8, TypeNeon = 11,
                              TypeNoAlpha = 13, TypeAmbient = 15, TypeMultiTex = 17, TypeGhosting = 18,
                              TypeTexDiff = 21, TypeParticle = 22, TypeBonePos = 23, TypeBoneList = 24,
                              TypeUserColor = 25, TypeLine2Bone = 27;

    /// One texture layer of a glow, tint, multi-texture or texture-difference record.
    struct Layer {
        bool Use = false;
        float Power = 1;
        std::string Texture;
        std::string EffTex;
    };

    /// An effect group placed on the character at one or two trace points.
    struct Single {
        std::string Egp, Trace, TraceBack;
        float Scale = 1;
        int Piece = -1;
        bool TwoPoint = false, AutoMove = false, RepeatMove = false;
        float RepeatSpeed = 1;
        bool OnePoint = true, Matrix = false, Matrix2 = false, NewMatrix = false;
        Mat4 EffLocal{1};
        float DepthUp = 0.5f, DepthDown = 0.5f;
        bool Repeat = false;
        /// Seconds.
        float CoolTime = 10;
        int32_t AniMType = 0;
    };

    /// A trail between two trace points.
    struct Blur {
        std::string TraceUp = "IMAGE01", TraceDown = "IMAGE02", Texture;
        int Piece = -1;
        /// Seconds a trail point lives.
        float Life = 0.25f;
        Color ColorUp{1, 1, 1, 1}, ColorDown{1, 1, 1, 0};
        int32_t BlendMode = 1, SetAniMType = 4;
        bool AllAction = false;
    };

    /// A tint of the whole character.
    struct Ambient {
        qel::Color Color{1, 0, 0, 1};
        float SrcColor = 0.4f;
        uint32_t Flag = 0;
        int Piece = -1;

        bool StaysOn() const { return (Flag & 3) != 0; }
        bool TexColor() const { return (Flag & 2) != 0; }
    };

    /// After-images of a piece.
    struct Ghost {
        int32_t Count = 3, Unit = 3;
        qel::Color Color;
        float AlphaMax = 130 / 255.f;
        int Piece = -1;
    };

    /// A glow or neon overlay of a piece.
    struct Glow {
        int Piece = -1;
        qel::Color Color{141 / 255.f, 141 / 255.f, 141 / 255.f, 1};
        std::vector<Layer> Layers;
        bool IsNeon = false;
    };

    /// Scrolling texture layers of a piece.
    struct MultiTex {
        int Piece = -1;
        uint32_t Flag = 0;
        int32_t Blend = 0, TexNum = 1;
        std::string Tex1, Tex2, Mask;
        Color Diffuse1, Diffuse2;
        Vec2 Speed1{}, Speed2{}, UV1{1, 1}, UV2{1, 1};
        std::vector<Layer> Layers;

        bool AllTex() const { return (Flag & 1u << 12) != 0; }
        bool UseMask() const { return (Flag & 1u << 8) != 0; }
    };

    /// A pulsing texture-difference layer.
    struct TexDiff {
        int Piece = -1;
        bool Pulse = false;
        float Speed = 1;
        /// 0 to 2.
        int32_t Intensity = 0;
        std::string Texture;
        std::vector<Layer> Layers;
    };

    /// A colour tint of a piece.
    struct Tint {
        int Piece = -1;
        qel::Color Color;
        std::vector<Layer> Layers;
    };

    struct PathPoint {
        /// Empty for a point in the piece's own space.
        std::string Bone;
        Vec3 Position{};
        /// Where the point lies along the path, 0 to 1.
        float T = 0;
    };

    /// Particles along a path on a piece, or at one bone.
    struct PathFx {
        int Piece = -1;
        uint32_t Flag = 0;
        /// Particles a second.
        float Pec = 10;
        float RandomRange = 0;
        /// Seconds.
        float LifeMin = 1, LifeMax = 1;
        qel::Color Color;
        /// x, y: the start-size range; z: end size over start size.
        Vec3 Size{1, 1, 1};
        /// Radians a second.
        Vec2 Rotate{};
        Vec2 Velocity{};
        int32_t SeqCol = 1, SeqRow = 1;
        std::string Texture;
        std::vector<PathPoint> Points;
        bool OnBones = false;
        float Spread = 0;
        /// x, y: the drift's speed range; z: end speed over start speed.
        Vec3 Speed{};

        bool UseRandomRange() const { return (Flag & 1u << 2) != 0; }
        bool UseSequence() const { return (Flag & 1u << 3) != 0; }
        bool UseRotate() const { return (Flag & 1u << 4) != 0; }
    };

    /// Particle lines stretched between pairs of bones.
    struct Line2Bone {
        uint32_t ParticlesPerSecond = 70;
        qel::Color Color, Color2;
        float LifeMin = 0.5f, LifeMax = 1;
        float SizeMin = 1, SizeMax = 2;
        /// The upper bound of the start speed.
        float Shake = 0;
        std::string Texture;
        std::vector<std::pair<std::string, std::string>> Lines;
        int Piece = -1;
    };

    std::vector<Single> Singles;
    std::vector<Glow> Glows;
    std::vector<TexDiff> TexDiffs;
    std::vector<MultiTex> MultiTexs;
    std::vector<PathFx> Paths;
    std::vector<Tint> Tints;
    std::vector<Blur> Blurs;
    std::vector<Ambient> Ambients;
    std::vector<Ghost> Ghosts;
    /// The type numbers of the records that were not decoded, in the order met.
    std::vector<uint32_t> Unsupported;
    std::vector<Line2Bone> Line2Bones;

    /// Decodes the record in `size` bytes at `at` and adds what it yields, with `piece` as its piece.
    static void ReadRecord(EffSkin& set, ByteSpan buffer, int64_t at, int64_t size, int piece);

    /// Where the layer list of a record type and version starts in its data, and the size of an entry.
    struct LayerLayout {
        int64_t Offset = 0;
        int64_t EntrySize = 0;
    };
    static std::optional<LayerLayout> MaterialLayout(uint32_t type, uint32_t version);

    /// A skin-effect file of the characters' effect folder, or a piece's own one, read once and kept for the
    /// process, a miss included (null). A file that cannot be read is logged and kept as a miss.
    static std::shared_ptr<const EffSkin> Find(std::string_view file);
    static std::shared_ptr<const EffSkin> FindSelf(std::string_view file);

    /// A skin-effect file: slots of records for up to 64 pieces. Throws InvalidData for a broken slot or record.
    static EffSkin Load(ByteSpan bytes);
    /// A piece's own skin-effect file. Stops at the first inconsistency and keeps what it read.
    static EffSkin LoadSelf(ByteSpan bytes);

    /// Byte colour 0xAARRGGBB, float colour, and fixed text fields cut at the buffer's end; all never throw.
    static qel::Color Argb(ByteSpan buffer, int64_t offset);
    static qel::Color C(ByteSpan buffer, int64_t offset);
    static std::string Str(ByteSpan buffer, int64_t offset, int64_t width);
};

} // namespace qel
