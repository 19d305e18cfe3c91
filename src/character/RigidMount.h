#pragma once

#include "character/SkeletonBuilder.h"

#include <array>
#include <span>
#include <string_view>

namespace qel {

struct CpsData;
class SceneObject;

/// Hangs pieces that are not skinned (weapons, boards, back-pieces, anything without skin weights) on bones of
/// the character, from the mesh file's frame hierarchy.
class RigidMount {
public:
    /// Tried in this order for back-pieces; the first the skeleton knows carries them.
    static constexpr std::array<std::string_view, 11> BackpackBones{"neck",   "Neck",   "Bip01_Neck",   "Bip01 Neck",
                                                                    "spine2", "Spine2", "Bip01_Spine2", "Bip01 Spine2",
                                                                    "spine1", "Spine1", "Bip01_Spine1"};

    /// Places a rigid piece that arrived under "Model" as the file placed it: on the bone its frames name, with
    /// the frames' local matrix, or failing that under the nearest ancestor bone that the skeleton knows.
    static void MountRigidPiece(SceneObject& rigid, const XFileData& xdata, const XMesh& xmesh, const CpsData& cps,
                                const SkeletonBuilder::BuiltSkeleton& skeleton);
    /// Takes the object's mesh back from where the file placed it into its own frame's space.
    static void UnbakeRigidMesh(SceneObject& rigid, const XMesh& xmesh);
    /// The skeleton index of the frame or its nearest ancestor that the skeleton knows, or -1.
    static int FindHostBone(const XFileData& xdata, std::string_view meshFrame,
                            const SkeletonBuilder::BuiltSkeleton& skeleton);
    /// The first listed name the skeleton knows, or -1.
    static int FindNamedBone(const SkeletonBuilder::BuiltSkeleton* skeleton, std::span<const std::string_view> names);
    static SceneObject* FindPeaceSlot(const SkeletonBuilder::BuiltSkeleton* skeleton, int whereBack);
    /// Keeps a board level on its rider, its boosters taken from its mesh.
    static void AttachVehicleLeveler(SceneObject& rigid);

    /// Frames walked up from a mesh's frame at most.
    static constexpr int MaxAncestors = 256;
};

} // namespace qel
