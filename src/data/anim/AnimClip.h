#pragma once

#include "base/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

/// One key of a bone's track. Time is in animation ticks, 4800 a second at normal speed.
struct AnimKey {
    uint32_t Time = 0;
    Vec3 Scale{1};
    Vec3 Pos{};
    /// Not normalised: compressed keys carry a slightly long or short rotation.
    qel::Quat Quat = NoRotation;
};

/// The keys that drive one bone, and what the file carried besides them.
struct BoneAnim {
    std::string Bone;
    /// In file order; the last is taken as the latest.
    std::vector<AnimKey> Keys;
    /// Counts of the older key lists, which are skipped.
    int32_t LegacyRotateCount = 0;
    int32_t LegacyPositionCount = 0;
    int32_t LegacyScaleCount = 0;
    int32_t LegacyMatrixCount = 0;
    /// Keys were derived from the matrix keys, for want of compressed ones.
    bool MatrixKeysUsed = false;

    uint32_t DurationTicks() const { return Keys.empty() ? 0 : Keys.back().Time; }
};

/// A loaded animation: tracks for the whole body and, separately, for the upper body.
struct AnimClip {
    std::vector<BoneAnim> Main;
    std::vector<BoneAnim> UpperBody;
    std::string SourcePath;
};

} // namespace qel
