/*
 * Poses a mesh by its bones: a skin matrix is a bone's world matrix times its bind pose, which
 * takes vertices straight to world space. ComputeSkin is the step shared by bounds, baking and
 * drawing; it refills _skin and refreshes the last known bone matrices. Prepare uploads the skin
 * as a float texture once a frame, while the bone boxes, rebuilt when mesh or bones are set, give
 * bounds without visiting the vertices.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/GlDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"

#include <GLES3/gl3.h>

namespace qel {
SkinnedMeshRenderer::SkinnedMeshRenderer(SceneObject& object) : Renderer(object) {}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (_boneTexture && GlDevice::IsAlive() && _generation == GlDevice::Generation()) {
        glDeleteTextures(1, &_boneTexture);
        GlDevice::CountObject(GlDevice::Kind::Texture, -1);
        GlDevice::Current().Invalidate();
    }
}

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh)
{
    _mesh = std::move(mesh);
    ComputeBoneBoxes();
}

void SkinnedMeshRenderer::SetBones(std::vector<Handle<SceneObject>> bones)
{
    _bones = std::move(bones);
    _lastBoneWorld.assign(_bones.size(), Mat4(1));
    ComputeBoneBoxes();
}

// Gives each bone a box, in its own space, around the vertices it has weight on. With weights that
// sum to 1 a posed vertex is an average of where its bones put it, so it lies within the union of
// the moved boxes.
void SkinnedMeshRenderer::ComputeBoneBoxes()
{
    _boneBoxes.clear();
    if (!_mesh)
        return;
    const auto& poses = _mesh->BindPoses();
    _boneBoxes.assign(poses.size(), Bounds{});
    const auto& weights = _mesh->BoneWeights();
    const auto& points = _mesh->Vertices();
    for (size_t v = 0; v < weights.size() && v < points.size(); ++v) {
        for (size_t k = 0; k < 4; ++k) {
            const size_t bone = weights[v].Bones[k];
            if (weights[v].Weights[k] > 0 && bone < poses.size())
                _boneBoxes[bone].Add(TransformPoint(poses[bone], points[v]));
        }
    }
}

bool SkinnedMeshRenderer::ComputeSkin(std::vector<Mat4>& skin) const
{
    const auto& poses = _mesh->BindPoses();
    skin.resize(poses.size());
    for (size_t b = 0; b < poses.size(); ++b) {
        if (b < _bones.size()) {
            // A bone that is gone keeps its last matrix, so its part of the mesh stays where it
            // was.
            if (const SceneObject* bone = _bones[b].Get())
                _lastBoneWorld[b] = bone->WorldMatrix();
        }
        // Poses beyond the bone list follow the renderer's object: with 3 poses and 2 bones, pose
        // 2 does.
        const Mat4 world = b < _lastBoneWorld.size() ? _lastBoneWorld[b] : Object().WorldMatrix();
        skin[b] = world * poses[b];
        // Stops at the first broken matrix with the later ones not updated, so callers must not
        // use the skin after false.
        if (!CheckPlacement(skin[b]))
            return false;
    }
    return true;
}

Bounds SkinnedMeshRenderer::ComputeWorldBounds() const
{
    Bounds bounds;
    if (!_mesh || !ComputeSkin(_skin))
        return bounds;
    // Reads the bone matrices that ComputeSkin has just refreshed, so it has to run after it.
    for (size_t b = 0; b < _boneBoxes.size() && b < _skin.size(); ++b) {
        if (!_boneBoxes[b].IsEmpty())
            bounds.Add(
                _boneBoxes[b].Transformed(b < _lastBoneWorld.size() ? _lastBoneWorld[b] : Object().WorldMatrix()));
    }
    return bounds;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& into) const
{
    if (!_mesh || !ComputeSkin(_skin))
        return;
    // The skin yields world positions; this brings them back into the object's space.
    const Mat4 toLocal = Inverse(Object().WorldMatrix());
    const auto& weights = _mesh->BoneWeights();
    std::vector<Vec3> points = _mesh->Vertices();
    for (size_t v = 0; v < points.size() && v < weights.size(); ++v) {
        Vec4 posed(0);
        for (size_t k = 0; k < 4; ++k)
            posed += weights[v].Weights[k] * (_skin[weights[v].Bones[k]] * Vec4(_mesh->Vertices()[v], 1));
        points[v] = TransformPoint(toLocal, Vec3(posed));
    }
    into.SetIndexFormat(IndexFormat::U32);
    into.SetVertices(points);
    into.SetUvs(_mesh->Uvs());
    into.SetColors(_mesh->Colors());
    into.SetSubMeshCount(_mesh->SubMeshCount());
    for (int s = 0; s < _mesh->SubMeshCount(); ++s)
        into.SetTriangles(_mesh->Triangles(s), s);
    into.SetIndexFormat(_mesh->GetIndexFormat());
    into.RecalculateNormals();
    into.RecalculateBounds();
}

bool SkinnedMeshRenderer::Prepare(const Camera&, DrawSource& source)
{
    if (!_mesh || !_mesh->IsSkinnable() || !ComputeSkin(_skin))
        return false;
    if (_generation != GlDevice::Generation())
        _boneTexture = 0;
    if (!_boneTexture) {
        _generation = GlDevice::Generation();
        // A new texture has no contents, so the mark is set to a number unlike the current frame's
        // to force the upload below.
        _uploadedFrame = ~0ull;
        glGenTextures(1, &_boneTexture);
        GlDevice::CountObject(GlDevice::Kind::Texture, 1);
    }
    // Several cameras in one frame see one pose.
    if (const uint64_t frame = RenderSystem::Current().FrameNumber(); _uploadedFrame != frame) {
        _uploadedFrame = frame;
        const int bones = static_cast<int>(_skin.size());
        // Rounds up, so one bone more than BonesARow takes two rows.
        const int rows = (bones + BonesARow - 1) / BonesARow;
        // GL reads whole rows, so the last one is padded with zero matrices; without them it would
        // read past the end of the array. The padding is cut off again after the upload.
        _skin.resize(static_cast<size_t>(rows) * BonesARow, Mat4(0));
        GlDevice::Current().BindForUpload(_boneTexture);
        // Each matrix takes four RGBA texels, one a column, hence the width.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, BonesARow * 4, rows, 0, GL_RGBA, GL_FLOAT, _skin.data());
        // The default minifying filter needs mipmaps, and 32-bit float textures cannot be filtered
        // linearly in plain ES 3.0, so both filters must be nearest.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        _skin.resize(static_cast<size_t>(bones));
    }
    source.DrawnMesh = _mesh.get();
    source.Model = Mat4(1);
    source.BoneTexture = _boneTexture;
    // The model is the identity and tells nothing of mirroring, so the first skin matrix stands
    // for all. A scale of (-1, 1, 1) gives determinant -1 and counts as mirrored.
    const Mat4 reference = _skin.empty() ? Object().WorldMatrix() : _skin.front();
    source.Mirrored = glm::determinant(glm::mat3(reference)) < 0;
    return true;
}

} // namespace qel
