#pragma once

#include "data/anim/AnimClip.h"
#include "platform/Folders.h"

namespace qel {

class SerialFile;

/// Reads animation key files (`.bin`). The files carry the same motion in several historical encodings; the
/// compressed rotation-and-position keys are used when present, else keys are derived from the matrix keys.
class AnimationLoader {
public:
    /// Bytes a key takes in each of the separate lists.
    static constexpr int RotateKeySize = 20, PositionKeySize = 16, ScaleKeySize = 16, MatrixKeySize = 80;
    static constexpr int QuatPosKeySize = 36;
    // Named by the fractions they are.
    static constexpr float Div1_32768 = 1.f / 32768; // NOLINT(readability-identifier-naming)
    /// The float nearest to 1/65535, exactly 65537 / 2^32.
    static constexpr float Div1_65535 = 65537.f / 4294967296.f; // NOLINT(readability-identifier-naming)

    /// Throws InvalidData for an unknown version, a bad record or a file that ends early.
    static AnimClip Load(const Path& path);
    static AnimClip ParseContainer(SerialFile& file, uint32_t version, const Path& path);

    static void ReadList(SerialFile& file, std::vector<BoneAnim>& into);
    static BoneAnim ReadOneAnimation(SerialFile& file);

    /// x, y in the high and low halves of A; z, w in those of B. w is never negative.
    static Quat DecompressQuat(uint32_t a, uint32_t b);
};

} // namespace qel
