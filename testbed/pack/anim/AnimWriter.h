#pragma once

#include "base/Bytes.h"
#include "base/Math.h"
#include "testbed/pack/PackKeys.h"

#include <optional>
#include <string>
#include <vector>

namespace qel::testbed {

/// One compressed key as it is stored: the rotation halves already packed.
struct PackedKey {
    uint32_t Time = 0;
    Vec3 Scale{1};
    Vec3 Pos{};
    uint32_t A = 0x7FFF'7FFF;
    uint32_t B = 0x7FFF'FFFF;
};

struct MatrixKey {
    uint32_t Time = 0;
    /// For row vectors, as the PC files store it.
    std::array<float, 16> Dx{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct AnimTrack {
    uint32_t RecordVersion = 0x103;
    std::string Bone = "Bip01";
    /// Keys of the older separate lists; only their number matters.
    uint32_t Positions = 0, Rotations = 0, Scales = 0;
    std::vector<MatrixKey> Matrices;
    std::vector<PackedKey> Compressed;
};

/// An animation key file of `version`, its lists in the order they stand in the file.
Bytes WriteAnimBin(uint32_t version, const std::vector<std::vector<AnimTrack>>& lists,
                   const PackKeys::Table* table = nullptr);

struct AnimCfg {
    uint32_t Version = 0x116;
    uint32_t Flags = 0, UnitTime = 160, STime = 0, ETime = 4800;
    int32_t Main = 4, Sub = 0;
    /// As many as the file claims; only nine fit the block.
    uint16_t StrikeCount = 0;
    std::vector<uint32_t> Strikes;
    std::vector<std::pair<std::string, uint16_t>> Sounds;
    /// When set, the sound count word holds this in place of the number of sounds.
    std::optional<int32_t> SoundCount;
};

/// An animation configuration file.
Bytes WriteAnimCfg(const AnimCfg& cfg, const PackKeys::Table* table = nullptr);

} // namespace qel::testbed
