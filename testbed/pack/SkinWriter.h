#pragma once

#include "base/Math.h"
#include "testbed/pack/PackKeys.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qel::testbed {

/// A character, vehicle or attachment-bone file, for SkinWriter.
struct SkinSpec {
    uint32_t Version = 514;
    std::string Skeleton = "skel.x";
    /// Per slot, in order; none writes a cleared flag.
    std::vector<std::optional<std::string>> Pieces;
    std::vector<std::string> Animations;
    float Scale = 1;
    /// Written by the versions that carry them; the optional ones only when set.
    std::optional<std::pair<float, float>> HeightRadius;
    std::optional<std::pair<Vec3, Vec3>> MaxMin;
    bool WorldObj = false;
    bool ForceSafeSlot = false;
};

/// An attachment-link file, for SkinWriter.
struct LinkSpec {
    uint32_t Version = 515;
    int32_t PieceStrike = 0;
    int32_t PieceType = 0;
    int32_t WeaponWhereBack = 0;
    std::string MaskPiece;
    std::string AttBoneData = "wing.abf";
    std::string Skeleton = "skel.x";
    std::string BoneTrans = "Bip01 Spine";
    /// Trans, Rotate, Scale.
    std::array<float, 9> BoneTransAffine{};
    std::array<float, 9> PeaceZoneAffine{};
    /// For 258: the sub-block's version.
    uint32_t SubVersion = 256;
};

/// Lays out the character files of the PC edition by version, stored through `table` when one is given.
class SkinWriter {
public:
    static Bytes Chf(const SkinSpec& spec, const PackKeys::Table* table = nullptr);
    static Bytes Vcf(const SkinSpec& spec, const PackKeys::Table* table = nullptr);
    static Bytes Abf(const SkinSpec& spec, const PackKeys::Table* table = nullptr);
    static Bytes Abl(const LinkSpec& spec, const PackKeys::Table* table = nullptr);
};

} // namespace qel::testbed
