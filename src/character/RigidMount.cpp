/*
 * Chooses a host bone for an unskinned piece and places the piece on it. MountRigidPiece reads the
 * mesh's frame and pivots to find two matrices and a candidate bone. If the skeleton knows that
 * bone, the mesh is first moved back into its own space and then placed by the combined matrix;
 * otherwise the piece keeps its world placement under the nearest known ancestor. Weapons receive
 * a mount component with a hand and a peace slot instead of a fixed parent, and boards get a
 * leveler at the end of either route.
 */
#include "character/RigidMount.h"

#include "character/VehicleBoardLeveler.h"
#include "character/WeaponMount.h"
#include "data/character/CpsData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace qel {

namespace {

/// The back-piece bones override any other host when the skeleton has one.
SceneObject* BackpackHost(const SkeletonBuilder::BuiltSkeleton& skeleton, SceneObject* host)
{
    const int index = RigidMount::FindNamedBone(&skeleton, RigidMount::BackpackBones);
    return index < 0 ? host : skeleton.Bones[static_cast<size_t>(index)];
}

} // namespace

void RigidMount::MountRigidPiece(SceneObject& rigid, const XFileData& xdata, const XMesh& xmesh, const CpsData& cps,
                                 const SkeletonBuilder::BuiltSkeleton& skeleton)
{
    // Keeps the world placement because the vertices are still where the file put them;
    // UnbakeRigidMesh must not run on this route. With no bone found, the piece keeps its present
    // parent.
    const auto fallback = [&] {
        const int host = FindHostBone(xdata, xmesh.FrameName, skeleton);
        SceneObject* bone = host < 0 ? nullptr : skeleton.Bones[static_cast<size_t>(host)];
        if (cps.PieceType == 11)
            bone = BackpackHost(skeleton, bone);
        if (bone)
            rigid.SetParent(bone, Keep::World);
    };
    const auto finish = [&] {
        if (cps.PieceType == 9)
            AttachVehicleLeveler(rigid);
    };

    const int frame = xdata.FindBone(xmesh.FrameName);
    const auto& bones = xdata.Bones;
    const auto parentOf = [&](int bone) { return bone < 0 ? -1 : bones[static_cast<size_t>(bone)].Parent; };
    Mat4 local{1}, parentMatrix{1};
    int candidate = -1;
    bool usable = frame >= 0;
    if (usable) {
        const XBone& frameBone = bones[static_cast<size_t>(frame)];
        // Picks the last two matrices above the mesh and the bone they hang from. For frames C > B
        // > A with the mesh in A: no pivots gives B * A under C, one pivot gives A * pivot under
        // B, and two give pivot 0 * pivot 1 under A. Three or more go to the fallback.
        switch (xmesh.PivotLocals.size()) {
        case 0:
            usable = frameBone.Parent >= 0 && parentOf(frameBone.Parent) >= 0;
            if (usable) {
                local = frameBone.Local;
                parentMatrix = bones[static_cast<size_t>(frameBone.Parent)].Local;
                candidate = parentOf(frameBone.Parent);
            }
            break;
        case 1:
            usable = frameBone.Parent >= 0;
            local = xmesh.PivotLocals[0];
            parentMatrix = frameBone.Local;
            candidate = frameBone.Parent;
            break;
        case 2:
            local = xmesh.PivotLocals[1];
            parentMatrix = xmesh.PivotLocals[0];
            candidate = frame;
            break;
        default:
            usable = false;
        }
    }
    // Just the candidate itself is looked up here; walking up the ancestors is left to the
    // fallback, which starts again from the mesh's frame.
    const int host = usable ? skeleton.IndexOf(bones[static_cast<size_t>(candidate)].Name) : -1;
    if (host < 0) {
        fallback();
        finish();
        return;
    }

    // Has to precede the local placement, or the file's transform would act twice: once in the
    // vertices and once through the bone and `m`.
    UnbakeRigidMesh(rigid, xmesh);
    const Mat4 m = SkeletonBuilder::Mirror(parentMatrix * local);
    SceneObject* hostBone = skeleton.Bones[static_cast<size_t>(host)];
    // Weapons get the same matrix for hand and slot, and are not parented here. Both hosts and
    // matrices are filled in before attack mode is switched on.
    if (cps.PieceType == 4 || cps.PieceType == 5) {
        auto& mount = rigid.Add<WeaponMount>();
        mount.Hand = hostBone;
        mount.HandLocal = m;
        mount.Slot = FindPeaceSlot(&skeleton, cps.WeaponWhereBack);
        mount.SlotLocal = m;
        mount.SetAttackMode(true);
        return;
    }
    // Only the host changes; `m` still serves as the local placement.
    if (cps.PieceType == 11)
        hostBone = BackpackHost(skeleton, hostBone);
    rigid.SetParent(hostBone, Keep::Local);
    SkeletonBuilder::SetLocal(rigid, m);
    finish();
}

void RigidMount::UnbakeRigidMesh(SceneObject& rigid, const XMesh& xmesh)
{
    auto* renderer = rigid.Get<MeshRenderer>();
    if (!renderer || !renderer->GetMesh())
        return;
    Mesh& mesh = *renderer->GetMesh();
    const Mat4 t = Inverse(xmesh.Transform);
    std::vector<Vec3> vertices = mesh.Vertices();
    for (Vec3& v : vertices)
        v = TransformPoint(t, v);
    mesh.SetVertices(vertices);
    if (!mesh.Normals().empty() && mesh.Normals().size() == vertices.size()) {
        std::vector<Vec3> normals = mesh.Normals();
        // Directions have no position, so the translation is left out; normalising undoes any
        // change of length from scale.
        const glm::mat3 linear(t);
        for (Vec3& n : normals)
            n = Normalized(linear * n);
        mesh.SetNormals(normals);
    }
    mesh.RecalculateBounds();
}

int RigidMount::FindHostBone(const XFileData& xdata, std::string_view meshFrame,
                             const SkeletonBuilder::BuiltSkeleton& skeleton)
{
    if (meshFrame.empty())
        return -1;
    int bone = xdata.FindBone(meshFrame);
    // A parent is followed only to a lower index, so the walk must end: 7 to 3 to 0 is fine, while
    // a parent of 9 on bone 7 stops it with -1.
    for (int looked = 0; bone >= 0 && looked < MaxAncestors; ++looked) {
        const XBone& frame = xdata.Bones[static_cast<size_t>(bone)];
        if (const int index = skeleton.IndexOf(frame.Name); index >= 0)
            return index;
        // The reader puts parents first; a link forward would be a loop.
        bone = frame.Parent < bone ? frame.Parent : -1;
    }
    return -1;
}

int RigidMount::FindNamedBone(const SkeletonBuilder::BuiltSkeleton* skeleton, std::span<const std::string_view> names)
{
    if (!skeleton)
        return -1;
    // The order of `names` decides, not bone order, so callers list their preferred bones first.
    for (std::string_view name : names) {
        if (const int index = skeleton->IndexOf(name); index >= 0)
            return index;
    }
    return -1;
}

SceneObject* RigidMount::FindPeaceSlot(const SkeletonBuilder::BuiltSkeleton* skeleton, int whereBack)
{
    return WeaponMount::FindSlot(skeleton, whereBack);
}

void RigidMount::AttachVehicleLeveler(SceneObject& rigid)
{
    // A board that already has a leveler keeps that component and has it set up again.
    auto& leveler = rigid.GetOrAdd<VehicleBoardLeveler>();
    leveler.BoosterYaw = 180;
    if (auto* renderer = rigid.Get<MeshRenderer>(); renderer && renderer->GetMesh())
        leveler.CaptureThrustersFromMesh(*renderer->GetMesh());
}

} // namespace qel
