#pragma once

#include "base/CaseBlindMap.h"
#include "base/Math.h"
#include "data/mesh/XFileData.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qel {

class Material;
class SceneObject;
class SkinnedMeshRenderer;

/// Turns the frames of a skeleton file into bone objects, binds skinned pieces to them, and takes bone and key
/// matrices apart into position, rotation and scale. Stateless; main thread only.
class SkeletonBuilder {
public:
    /// The bone objects of one character, its name index and its bind pose.
    struct BuiltSkeleton {
        /// The last bone without a parent, in bone order; none for a skeleton without bones.
        SceneObject* Root = nullptr;
        /// One a bone, in the order of XFileData::Bones.
        std::vector<SceneObject*> Bones;
        /// In any letter case; with twin names the later bone wins.
        CaseBlindMap<int> NameToIndex;
        /// The skeleton file's name, set by whoever built it.
        std::string SourceName;
        /// Each bone's local placement right after building.
        std::vector<Vec3> BindPos;
        std::vector<Quat> BindRot;
        std::vector<Vec3> BindScale;

        /// The bone of that name in any letter case, or -1.
        int IndexOf(std::string_view name) const;
    };

    /// One object a bone, each under its parent bone, the roots under `parent` (which may be none).
    static std::shared_ptr<BuiltSkeleton> Build(const XFileData& skeletonX, SceneObject* parent);

    /// An object named after the mesh under `parent` with a renderer bound to the skeleton's bones. A bone that
    /// the skeleton lacks binds to its root, with a "[SKEL] " warning.
    static SkinnedMeshRenderer& BuildSkinned(const XMesh& xmesh, std::span<const std::vector<uint32_t>> subMeshes,
                                             const BuiltSkeleton& skeleton, SceneObject& parent,
                                             std::vector<std::shared_ptr<Material>> mats);

    /// Decomposes and sets the local position, rotation and scale, in that order.
    static void SetLocal(SceneObject& node, const Mat4& matrix);

    /// A mirrored matrix gives negative lengths on all three axes and the rotation of the matrix with its basis
    /// negated, so that rotation times scale gives the matrix back.
    static void ToSqt(const Mat4& matrix, Vec3& scale, Quat& rotation, Vec3& position);

    /// The file's and the scene's handedness agree: both hooks give their argument back.
    static Mat4 Mirror(const Mat4& matrix) { return matrix; }
    static Quat MirrorRotation(Quat rotation) { return rotation; }
};

} // namespace qel
