/*
 * Builds a character's bone objects from file frames and binds skinned meshes to them. Build
 * creates the bones parents first and records their names and bind pose; BuildSkinned then
 * resolves a mesh's bone names through that record. The mesh's influences refer to its own offset
 * list, so bones, bind poses and weights are kept in that numbering, not in the skeleton's. The
 * skeleton holds plain pointers to its bone objects, so it must not be used for them after they
 * are destroyed.
 */
#include "character/SkeletonBuilder.h"

#include "character/CharacterLines.h"
#include "character/MeshUpload.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace qel {

int SkeletonBuilder::BuiltSkeleton::IndexOf(std::string_view name) const
{
    const auto found = NameToIndex.find(name);
    return found == NameToIndex.end() ? -1 : found->second;
}

void SkeletonBuilder::ToSqt(const Mat4& matrix, Vec3& scale, Quat& rotation, Vec3& position)
{
    const Placement parts = qel::ToSqt(matrix);
    scale = parts.Scale;
    rotation = parts.Rotation;
    position = parts.Position;
}

void SkeletonBuilder::SetLocal(SceneObject& node, const Mat4& matrix)
{
    Vec3 scale, position;
    Quat rotation;
    ToSqt(matrix, scale, rotation, position);
    node.SetLocalPosition(position);
    node.SetLocalRotation(rotation);
    node.SetLocalScale(scale);
}

std::shared_ptr<SkeletonBuilder::BuiltSkeleton> SkeletonBuilder::Build(const XFileData& skeletonX, SceneObject* parent)
{
    auto skeleton = std::make_shared<BuiltSkeleton>();
    const size_t count = skeletonX.Bones.size();
    skeleton->Bones.reserve(count);
    skeleton->BindPos.reserve(count);
    skeleton->BindRot.reserve(count);
    skeleton->BindScale.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const XBone& bone = skeletonX.Bones[i];
        // The reader guarantees that a parent comes before its children; anything else hangs at the top.
        const bool rooted = bone.Parent < 0 || static_cast<size_t>(bone.Parent) >= i;
        // Relies on parents being built already: bone 5 with parent 2 finds its object in Bones,
        // while a parent of 5 or more could not be there yet.
        SceneObject& node = SceneObject::Create(bone.Name, rooted ? parent : skeleton->Bones[bone.Parent]);
        SetLocal(node, bone.Local);
        // Read back from the node, not from the matrix, so the bind pose is what the object really
        // holds after decomposition.
        skeleton->BindPos.push_back(node.LocalPosition());
        skeleton->BindRot.push_back(node.LocalRotation());
        skeleton->BindScale.push_back(node.LocalScale());
        skeleton->Bones.push_back(&node);
        skeleton->NameToIndex.insert_or_assign(bone.Name, static_cast<int>(i));
        // A bone put at the top because of a forward parent link does not become Root; only a
        // negative parent counts.
        if (bone.Parent < 0)
            skeleton->Root = &node;
    }
    return skeleton;
}

namespace {

// One bone's pull on a point. `Bone` is an index into the mesh's offset list, after twin names are
// merged, not a skeleton index.
struct Influence {
    int Bone;
    float Weight;
};

/// Four strongest influences a point, normalised; a point whose weights add up to nothing keeps none.
std::vector<BoneWeight> CollectWeights(const XMesh& xmesh, const std::vector<int>& localOfOffset)
{
    const size_t count = xmesh.Vertices.size();
    std::vector<std::vector<Influence>> perVertex(count);
    for (const XSkinInfluence& influence : xmesh.SkinInfluences) {
        // Both numbers index arrays below, so influences outside either range are dropped first.
        if (influence.Vertex < 0 || static_cast<size_t>(influence.Vertex) >= count || influence.Bone < 0 ||
            static_cast<size_t>(influence.Bone) >= localOfOffset.size())
            continue;
        perVertex[influence.Vertex].push_back({localOfOffset[influence.Bone], influence.Weight});
    }
    std::vector<BoneWeight> weights(count);
    for (size_t v = 0; v < count; ++v) {
        auto& pairs = perVertex[v];
        if (pairs.empty())
            continue;
        // Stable, so equal weights keep file order and the choice of the fourth influence among
        // ties does not vary.
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const Influence& a, const Influence& b) { return a.Weight > b.Weight; });
        const size_t taken = std::min<size_t>(4, pairs.size());
        float sum = 0;
        for (size_t i = 0; i < taken; ++i)
            sum += pairs[i].Weight;
        // Guards the division below; the point keeps its default BoneWeight.
        if (sum <= 0)
            continue;
        // Dividing by the sum of those kept makes them add up to 1. Weights 4, 2, 1, 1, 1 lose the
        // last, sum to 8 and become 0.5, 0.25, 0.125 and 0.125.
        for (size_t i = 0; i < taken; ++i) {
            weights[v].Bones[i] = static_cast<uint16_t>(pairs[i].Bone);
            weights[v].Weights[i] = pairs[i].Weight / sum;
        }
    }
    return weights;
}

} // namespace

SkinnedMeshRenderer& SkeletonBuilder::BuildSkinned(const XMesh& xmesh, std::span<const std::vector<uint32_t>> subMeshes,
                                                   const BuiltSkeleton& skeleton, SceneObject& parent,
                                                   std::vector<std::shared_ptr<Material>> mats)
{
    SceneObject& object = SceneObject::Create(xmesh.Name, &parent);
    auto& renderer = object.Add<SkinnedMeshRenderer>();

    // Offsets are listed in order of first appearance; names are matched in any letter case, the later winning.
    CaseBlindMap<int> localIndex;
    for (size_t j = 0; j < xmesh.SkinOffsets.size(); ++j)
        localIndex.insert_or_assign(xmesh.SkinOffsets[j].Bone, static_cast<int>(j));
    std::vector<int> localOfOffset(xmesh.SkinOffsets.size());
    std::vector<Handle<SceneObject>> bones;
    std::vector<Mat4> bindPoses;
    bones.reserve(xmesh.SkinOffsets.size());
    bindPoses.reserve(xmesh.SkinOffsets.size());
    CaseBlindSet warned;
    for (size_t j = 0; j < xmesh.SkinOffsets.size(); ++j) {
        const XSkinOffset& offset = xmesh.SkinOffsets[j];
        // Twin names share the last offset's number. For "Hand", "Arm", "hand" the result is 2, 1,
        // 2, so influences on the first entry use the bind pose of the third.
        localOfOffset[j] = localIndex.at(offset.Bone);
        const int index = skeleton.IndexOf(offset.Bone);
        // The set limits the warning to one a bone name in this mesh, however often the name is
        // listed.
        if (index < 0 && warned.insert(offset.Bone).second)
            CharacterLines::Warning(
                "[SKEL] {}: bone '{}' referenced by skin weights not found in skeleton; using root.", xmesh.Name,
                offset.Bone);
        // Twins and missing bones still get an entry, so `bones` and `bindPoses` stay parallel to
        // the offsets and the weight indices remain valid.
        bones.emplace_back(index < 0 ? skeleton.Root : skeleton.Bones[index]);
        bindPoses.push_back(offset.Matrix);
    }

    auto mesh = UploadXMesh(xmesh, subMeshes);
    mesh->SetBindPoses(bindPoses);
    // Weights are matched to points by position, which works because the upload keeps the file's
    // vertex order.
    mesh->SetBoneWeights(CollectWeights(xmesh, localOfOffset));
    renderer.SetMesh(std::move(mesh));
    renderer.SetBones(std::move(bones));
    renderer.SetRootBone(skeleton.Root);
    renderer.SetMaterials(std::move(mats));
    return renderer;
}

} // namespace qel
