/*
 * Checks the way from parsed model data to scene objects and skinned meshes. ToSqt splits a matrix
 * into scale, rotation and position, Build turns the bone list into a tree of objects, and
 * BuildSkinned binds a mesh to that tree by bone name. A skeleton must therefore be built before a
 * mesh can be bound to it. The fixture supplies the engine the objects live in and a log capture
 * for counting warnings.
 */
#include "character/SkeletonBuilder.h"
#include "engine/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "testbed/support/LogCapture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>

namespace qel {
namespace {

class SkeletonBuilding : public testing::Test {
protected:
    Engine _engine{{.Width = 16, .Height = 16}};
    testbed::LogCapture _log;
};

// A plain test without the fixture, as the split is pure matrix arithmetic.
TEST(SkeletonBuilder, DecompositionKeepsMirrorsInAllThreeScales)
{
    const Mat4 scaled = glm::translate(Mat4(1), {1, 2, 3}) * glm::scale(Mat4(1), Vec3(2));
    Vec3 scale, position;
    Quat rotation;
    SkeletonBuilder::ToSqt(scaled, scale, rotation, position);
    EXPECT_EQ(position, Vec3(1, 2, 3));
    EXPECT_EQ(scale, Vec3(2));
    EXPECT_NEAR(AngleBetween(rotation, NoRotation), 0, 0.01);

    // A turned and mirrored matrix comes back from rotation times (negative) scale.
    Mat4 mirrored = glm::rotate(Mat4(1), 0.7f, Vec3(0, 1, 0)) * glm::scale(Mat4(1), Vec3(2));
    // Flipping one axis makes the determinant negative, which no rotation can express. The split
    // puts the sign on all three scales, and the rotation takes up the remaining half turn, so the
    // x flip comes back as scale -2 on each axis.
    mirrored[0] = -mirrored[0];
    SkeletonBuilder::ToSqt(mirrored, scale, rotation, position);
    EXPECT_EQ(scale, Vec3(-2));
    // The rotation has no single expected value to compare with here, so the product of both parts
    // is checked against the input.
    const Mat4 rebuilt = glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(rebuilt[c][r], mirrored[c][r], 1e-5) << c << r;
    }
}

TEST_F(SkeletonBuilding, BonesHangUnderTheirParentsAndAreFoundInAnyCase)
{
    XFileData file;
    // The matrices are relative to the parent bone: Root at height 1 and Spine at 2 put Spine at 3
    // in the world.
    file.Bones = {{"Root", -1, glm::translate(Mat4(1), {0, 1, 0})},
                  {"Spine", 0, glm::translate(Mat4(1), {0, 2, 0})},
                  {"Head", 1, glm::scale(Mat4(1), Vec3(3))}};
    SceneObject& parent = SceneObject::Create("parent");
    const auto skeleton = SkeletonBuilder::Build(file, &parent);
    ASSERT_EQ(skeleton->Bones.size(), 3u);
    EXPECT_EQ(skeleton->Root, skeleton->Bones[0]);
    EXPECT_EQ(skeleton->Bones[0]->Parent(), &parent);
    EXPECT_EQ(skeleton->Bones[2]->Parent(), skeleton->Bones[1]);
    EXPECT_EQ(skeleton->IndexOf("HEAD"), 2);
    EXPECT_EQ(skeleton->BindScale[2], Vec3(3));
    EXPECT_EQ(skeleton->Bones[1]->Position(), Vec3(0, 3, 0));
    // No bones still gives a skeleton, with a null Root, so callers must check Root and not just
    // the result.
    EXPECT_FALSE(SkeletonBuilder::Build(XFileData{}, &parent)->Root);
}

TEST_F(SkeletonBuilding, SkinWeightsKeepTheStrongestFourAndMissingBonesBindToTheRoot)
{
    XFileData file;
    file.Bones = {{"Root", -1, Mat4(1)}, {"Arm", 0, Mat4(1)}};
    const auto skeleton = SkeletonBuilder::Build(file, nullptr);

    XMesh mesh{.Name = "body"};
    mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.Triangles = {0, 1, 2};
    mesh.Normals = {{0, 0, 1}};
    // Influences refer to this list by position. Names repeat in it, so "Tail" stands at 1 and 5,
    // and "Arm" at 0 and 3.
    for (const char* bone : {"Arm", "Tail", "Wing", "arm", "Root", "Tail"})
        mesh.SkinOffsets.push_back({bone, Mat4(1)});
    // Five influences on vertex 0, one too many. Offsets 0 and 4 tie at 0.05, and the earlier one
    // is kept.
    const float weights[] = {0.05f, 0.4f, 0.2f, 0.3f, 0.05f};
    for (int b = 0; b < 5; ++b)
        mesh.SkinInfluences.push_back({b, 0, weights[b]});
    // A vertex whose weights sum to 0 must stay at zero; dividing by that sum would give NaN.
    mesh.SkinInfluences.push_back({0, 1, 0});
    mesh.SkinInfluences.push_back({1, 7, 1}); // outside the mesh
    SceneObject& parent = SceneObject::Create("parent");
    auto& renderer =
        SkeletonBuilder::BuildSkinned(mesh, std::vector<std::vector<uint32_t>>{mesh.Triangles}, *skeleton, parent, {});

    const auto& bound = renderer.GetMesh()->BoneWeights();
    ASSERT_EQ(bound.size(), 3u);
    // Offsets of one name in another letter case share the later slot.
    EXPECT_THAT(bound[0].Bones, testing::ElementsAre(5, 3, 2, 3));
    // The kept weights add up to 0.95 and are scaled to sum to 1, so 0.4 becomes about 0.421.
    EXPECT_NEAR(bound[0].Weights[0], 0.4f / 0.95f, 1e-6);
    EXPECT_NEAR(bound[0].Weights[3], 0.05f / 0.95f, 1e-6);
    EXPECT_THAT(bound[1].Weights, testing::Each(0.f));
    // "Arm" and "arm" are one bone; "Tail" and "Wing" are missing: one warning each, bound to the root.
    EXPECT_EQ(renderer.Bones()[3].Get(), skeleton->Bones[1]);
    EXPECT_EQ(renderer.Bones()[1].Get(), skeleton->Root);
    EXPECT_EQ(_log.Count("referenced by skin weights not found in skeleton; using root."), 2);
    EXPECT_TRUE(_log.Has("[SKEL] body: bone 'Tail' referenced by skin weights not found in skeleton; using root."));
    // A normal list of the wrong length is neither used nor replaced.
    EXPECT_TRUE(renderer.GetMesh()->Normals().empty());
}

TEST_F(SkeletonBuilding, LargeMeshesTakeWideIndices)
{
    XFileData file;
    file.Bones = {{"Root", -1, Mat4(1)}};
    const auto skeleton = SkeletonBuilder::Build(file, nullptr);
    XMesh mesh{.Name = "big"};
    mesh.Vertices.resize(70000);
    // 69999 does not fit in a 16-bit index, which ends at 65535.
    mesh.Triangles = {0, 1, 69999};
    mesh.SkinOffsets = {{"Root", Mat4(1)}};
    mesh.SkinInfluences = {{0, 69999, 1}};
    SceneObject& parent = SceneObject::Create("parent");
    auto& renderer =
        SkeletonBuilder::BuildSkinned(mesh, std::vector<std::vector<uint32_t>>{mesh.Triangles}, *skeleton, parent, {});
    EXPECT_TRUE(renderer.GetMesh()->HasWideIndices());
    // With no normals in the file they are computed, one per vertex, unlike the list of the wrong
    // length above, which leaves the mesh without.
    EXPECT_EQ(renderer.GetMesh()->Normals().size(), 70000u);
}

} // namespace
} // namespace qel
