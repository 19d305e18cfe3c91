#pragma once

#include "base/Math.h"
#include "platform/Folders.h"

#include <string>

namespace qel {

/// A transform as the attachment files store it: 9 floats.
struct AffineParts {
    Vec3 Trans{};
    /// Euler angles in degrees.
    Vec3 Rotate{};
    /// Always positive: the file's signs are dropped.
    Vec3 Scale{};

    /// translation · rotation · scale, the rotation about z, then x, then y.
    Mat4 ToMirroredLocal() const;

    bool operator==(const AffineParts&) const = default;
};

/// What an attachment-link file (".abl") says: which attachment to hang on which bone of the wearer, and how.
struct AblData {
    /// Kept, not interpreted.
    int32_t PieceStrike = 0;
    /// The slot kind, numbered like DxPiece.
    int32_t PieceType = 0;
    /// Where a weapon is carried when sheathed.
    int32_t WeaponWhereBack = 0;
    /// A piece file that takes the place of the piece in its own slot; empty for none.
    std::string MaskPiece;
    /// The attachment-bone file.
    std::string AttBoneData;
    std::string Skeleton;
    /// The wearer's bone that carries the attachment.
    std::string BoneTrans;
    AffineParts BoneTransAffine;
    /// Where a weapon sits when sheathed.
    AffineParts PeaceZoneAffine;
    Path SourcePath;
};

} // namespace qel
