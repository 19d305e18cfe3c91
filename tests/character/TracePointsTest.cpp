/*
 * Checks how named points on model pieces become anchor objects that effects can be attached to.
 * Add records the points of one piece under its piece type; Anchor and Pose then look them up by
 * name, with or without a type. Positions are refreshed as the engine steps, so a test that moves
 * an object calls Step before reading them. Rigid pieces, boards and skinned pieces each find
 * their positions in a different way.
 */
#include "character/TracePoints.h"
#include "data/character/CpsData.h"
#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>

namespace qel {
namespace {

/// A character root with trace points and pieces made of one quad each.
class Traces : public testing::Test {
protected:
    Renderer& Piece(std::string name, Vec3 size, Vec3 at = Vec3(0))
    {
        auto mesh = Mesh::Create(name);
        const Vec3 h = size / 2.f;
        // Points 0 and 2 are opposite corners of the box, so the bounds have the full size asked
        // for, and vertex 2 lies at `at` + `size` / 2.
        const std::vector<Vec3> points{at - h, at + Vec3(h.x, -h.y, h.z), at + h, at + Vec3(-h.x, h.y, -h.z)};
        mesh->SetVertices(points);
        mesh->SetTriangles(std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
        mesh->RecalculateBounds();
        return _model.CreateChild(std::move(name)).Add<MeshRenderer>(mesh);
    }

    static CpsData Cps(int type, std::vector<std::pair<std::string, int>> traces)
    {
        CpsData cps;
        cps.PieceType = type;
        for (auto& [name, vertex] : traces)
            cps.Traces.push_back({.Name = name, .VertexIndex = vertex});
        return cps;
    }

    Engine _engine{{.Width = 16, .Height = 16}};
    SceneObject& _model = SceneObject::Create("Model");
    TracePoints& _traces = _model.Add<TracePoints>();
};

TEST_F(Traces, NamesAnswerTheLatestPieceAndPiecesTheirOwn)
{
    Renderer& right = Piece("right", {1, 1, 1});
    Renderer& left = Piece("left", {1, 1, 1}, {5, 0, 0});
    // The quad has vertices 0 to 3, so index 4 is the first one out of range.
    _traces.Add(Cps(4, {{"IMAGE01", 2}, {"beyond", 4}}), &right);
    _traces.Add(Cps(5, {{"image01", 2}}), &left);
    // Both pieces have the point, with names differing in letter case; without a type the piece
    // added last answers.
    EXPECT_EQ(_traces.Anchor("IMAGE01"), _traces.Anchor("IMAGE01", 5));
    EXPECT_NE(_traces.Anchor("IMAGE01", 4), _traces.Anchor("IMAGE01", 5));
    EXPECT_EQ(_traces.Anchor("IMAGE01", 4)->Position(), Vec3(0.5f));
    EXPECT_EQ(_traces.Anchor("IMAGE01")->Position(), Vec3(5.5f, 0.5f, 0.5f));
    // A piece with points but not this one has none; a piece without any falls back on the name.
    EXPECT_FALSE(_traces.Anchor("IMAGE02", 4));
    EXPECT_EQ(_traces.Anchor("IMAGE01", 7), _traces.Anchor("IMAGE01"));
    // The vertex count itself is out of range.
    EXPECT_FALSE(_traces.Has("beyond"));
    EXPECT_FALSE(_model.FindChild("Trace_4_beyond"));

    // Anchors follow their pieces after the frame's poses.
    right.Object().SetLocalPosition({0, 10, 0});
    _engine.Step();
    EXPECT_EQ(_traces.Anchor("IMAGE01", 4)->Position(), Vec3(0.5f, 10.5f, 0.5f));
    // No step follows: the anchor must be gone at once, and the name does not fall back on the
    // right piece's point.
    left.Object().Destroy();
    EXPECT_FALSE(_traces.Anchor("IMAGE01"));
    // A type that was added keeps its list, now empty, while a type that was not added has none.
    // Callers need to tell null from empty.
    EXPECT_EQ(_traces.PieceRenderers(5)->size(), 0u);
    EXPECT_EQ(_traces.PieceRenderers(9), nullptr);
}

TEST_F(Traces, BoardPointsGoToTheBoostersAtTheRearEnd)
{
    const struct {
        Vec3 Size;
        Vec3 Left, Right;
    } cases[] = {{{3, 0.2f, 10}, {-0.825f, 0, 5}, {0.825f, 0, 5}}, {{0.2f, 0.2f, 10}, {-0.15f, 0, 5}, {0.15f, 0, 5}}};
    for (const auto& c : cases) {
        Renderer& board = Piece("board", c.Size);
        // Vertex 1 lies on the right side, yet image12_b is expected on the left, so its side is
        // not read from the vertex.
        _traces.Add(Cps(9, {{"IMAGE11", 0}, {"image12_b", 1}, {"exhaust", 2}}), &board);
        Vec3 position, normal;
        Mat4 rotation;
        ASSERT_TRUE(_traces.Pose("IMAGE11", 9, position, normal, rotation));
        EXPECT_NEAR(glm::distance(position, c.Left), 0, 1e-5);
        EXPECT_NEAR(glm::distance(_traces.Anchor("image12_b", 9)->Position(), c.Left), 0, 1e-5);
        EXPECT_NEAR(glm::distance(_traces.Anchor("exhaust", 9)->Position(), c.Right), 0, 1e-5);
        EXPECT_EQ(normal, Axis::Forward);
        // The next case adds another board of the same type, and its points must answer in place
        // of these.
        board.Object().Destroy();
    }
}

TEST_F(Traces, SkinnedPointsFollowTheirBonesAndFallBackWithoutWeights)
{
    SceneObject& bone = _model.CreateChild("bone");
    auto mesh = Mesh::Create("skin");
    mesh->SetVertices(std::vector<Vec3>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    mesh->SetTriangles(std::vector<uint32_t>{0, 1, 2});
    mesh->SetBindPoses(std::vector<Mat4>{Mat4(1)});
    // Left without weights, so vertex 1 has no bone to follow.
    BoneWeight none;
    BoneWeight full;
    full.Weights[0] = 1;
    mesh->SetBoneWeights(std::vector<BoneWeight>{full, none, full});
    auto& renderer = _model.CreateChild("skin").Add<SkinnedMeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetBones({&bone});
    // Far from the bone on purpose. The weighted point ignores this offset and moves from (1, 0,
    // 0) to (1, 3, 0) with its bone; the unweighted one goes through the renderer's object and
    // ends at z = 100.
    renderer.Object().SetLocalPosition({0, 0, 100});
    _traces.Add(Cps(1, {{"hand", 0}, {"loose", 1}}), &renderer);
    bone.SetLocalPosition({0, 3, 0});
    _engine.Step();
    EXPECT_EQ(_traces.Anchor("hand")->Position(), Vec3(1, 3, 0));
    EXPECT_EQ(_traces.Anchor("loose")->Position(), Vec3(0, 1, 100));
}

TEST_F(Traces, APointFacesWithItsFirstBoneAndItsBindPoseWhateverTheWeights)
{
    SceneObject& upper = _model.CreateChild("upper");
    SceneObject& lower = _model.CreateChild("lower");
    lower.SetLocalRotation(Euler(0, 90, 0));
    auto mesh = Mesh::Create("skin");
    mesh->SetVertices(std::vector<Vec3>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    mesh->SetTriangles(std::vector<uint32_t>{0, 1, 2});
    // The second bone is turned and has a turned bind pose as well, so using it would show up in
    // the normal.
    mesh->SetBindPoses(std::vector<Mat4>{Mat4(1), glm::rotate(Mat4(1), glm::radians(-45.0f), Vec3(0, 1, 0))});
    BoneWeight split;
    split.Bones = {0, 1, 0, 0};
    // The second bone carries most of the weight, but the direction comes from the first one
    // listed. That bone is not turned, so forward stays forward; a weighted mix would tilt it.
    split.Weights = {0.25f, 0.75f, 0, 0};
    mesh->SetBoneWeights(std::vector<BoneWeight>{split, split, split});
    auto& renderer = _model.CreateChild("skin").Add<SkinnedMeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetBones({&upper, &lower});
    CpsData cps = Cps(1, {{"wrist", 2}});
    cps.Traces[0].Normal = Axis::Forward;
    _traces.Add(cps, &renderer);
    _engine.Step();
    Vec3 position, normal;
    Mat4 rotation;
    ASSERT_TRUE(_traces.Pose("wrist", 1, position, normal, rotation));
    EXPECT_NEAR(glm::distance(normal, Axis::Forward), 0, 1e-5);
}

} // namespace
} // namespace qel
