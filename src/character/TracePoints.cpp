/*
 * Keeps anchor objects on chosen mesh vertices so that effects can hang on a moving character. Add
 * turns the traces of a piece into Points, shared by the maps _byPiece and _points, and gives each
 * Point one anchor. WorldPosition computes where a point is now, and MoveAnchors puts the anchors
 * there, once when traces are added and again in the late step. Lookups return an anchor only
 * while the point's renderer is alive.
 */
#include "character/TracePoints.h"

#include "character/CharacterRig.h"
#include "character/VehicleBoardLeveler.h"
#include "data/character/CpsData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

namespace qel {

namespace {

const Mesh* MeshOf(const Renderer& renderer)
{
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer))
        return skinned->GetMesh().get();
    if (const auto* plain = dynamic_cast<const MeshRenderer*>(&renderer))
        return plain->GetMesh().get();
    return nullptr;
}

bool Alive(const TracePoints::Point& point)
{
    return point.Renderer && !point.Renderer->IsDestroyed();
}

/// The bone at that place of the weights, with its bind pose, when both are there.
const SceneObject* UsableBone(const TracePoints::Point& point, int bone)
{
    // Both lists are checked because the callers index Bind with the same number.
    if (bone < 0 || static_cast<size_t>(bone) >= point.Bones.size() || static_cast<size_t>(bone) >= point.Bind.size())
        return nullptr;
    return point.Bones[static_cast<size_t>(bone)].Get();
}

} // namespace

TracePoints::TracePoints(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateAnchors, [this] { MoveAnchors(); });
}

std::string TracePoints::PieceKey(int piece, std::string_view name)
{
    // The colon ends the number, so that the prefix "1:" can't match the keys of piece 11.
    return fmt::format("{}:{}", piece, name);
}

void TracePoints::Add(const CpsData& cps, Renderer* renderer)
{
    if (!renderer)
        return;
    // Recorded before the trace checks, so that PieceRenderers also knows pieces without traces.
    _pieceRenderers[cps.PieceType].emplace_back(renderer);
    if (cps.Traces.empty())
        return;
    const Mesh* mesh = MeshOf(*renderer);
    if (!mesh)
        return;
    auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer);
    const auto& vertices = mesh->Vertices();
    const auto& normals = mesh->Normals();
    const auto& weights = mesh->BoneWeights();
    for (const auto& trace : cps.Traces) {
        if (trace.VertexIndex < 0 || static_cast<size_t>(trace.VertexIndex) >= vertices.size())
            continue;
        const auto index = static_cast<size_t>(trace.VertexIndex);
        const std::string key = PieceKey(cps.PieceType, trace.Name);
        // A name the piece type already has keeps its Point and anchor, so what hangs on the
        // anchor stays attached when the piece is replaced; the mesh data below are written anew.
        auto& slot = _byPiece[key];
        if (!slot) {
            slot = std::make_shared<Point>();
            slot->Anchor = &Object().CreateChild(fmt::format("Trace_{}_{}", cps.PieceType, trace.Name));
        }
        _points.insert_or_assign(trace.Name, slot);
        Point& point = *slot;
        point.Renderer = renderer;
        point.Local = vertices[index];
        point.Normal = normals.size() > index ? normals[index] : trace.Normal;
        point.Skinned = skinned && index < weights.size();
        point.Weight = point.Skinned ? weights[index] : BoneWeight{};
        point.Bind = mesh->BindPoses();
        point.Bones = skinned ? skinned->Bones() : std::vector<Handle<SceneObject>>{};
    }
    // Has to follow the loop, which sets Local and Skinned from the mesh, and come before
    // MoveAnchors, which places the anchors by them.
    if (cps.PieceType == 9)
        SnapVehicleTipsToBooster(9, renderer);
    MoveAnchors();
}

const std::vector<Handle<Renderer>>* TracePoints::PieceRenderers(int piece)
{
    const auto found = _pieceRenderers.find(piece);
    if (found == _pieceRenderers.end())
        return nullptr;
    // The list can end up empty without the result being null.
    std::erase_if(found->second, [](const Handle<Renderer>& r) { return !r || r->IsDestroyed(); });
    return &found->second;
}

SceneObject* TracePoints::Anchor(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    const auto found = _points.find(name);
    if (found == _points.end() || !Alive(*found->second))
        return nullptr;
    return found->second->Anchor.Get();
}

bool TracePoints::PieceHasPoints(int piece) const
{
    const std::string prefix = fmt::format("{}:", piece);
    // The keys are sorted, so the first one not below "9:" tells whether piece 9 has any. Points
    // whose renderer is gone count too.
    const auto from = _byPiece.lower_bound(prefix);
    return from != _byPiece.end() && from->first.starts_with(prefix);
}

SceneObject* TracePoints::Anchor(std::string_view name, int piece) const
{
    if (name.empty())
        return nullptr;
    if (piece >= 0) {
        const auto found = _byPiece.find(PieceKey(piece, name));
        if (found != _byPiece.end() && Alive(*found->second))
            return found->second->Anchor.Get();
        if (PieceHasPoints(piece))
            return nullptr;
    }
    return Anchor(name);
}

// Moves the local point with each usable bone and averages the results by weight. A point without
// usable bones moves rigidly with its renderer's object.
Vec3 TracePoints::WorldPosition(const Point& point)
{
    if (point.Skinned && !point.Bones.empty()) {
        Vec3 sum{0};
        float total = 0;
        for (size_t i = 0; i < 4; ++i) {
            const float w = point.Weight.Weights[i];
            const SceneObject* bone = UsableBone(point, point.Weight.Bones[i]);
            if (w <= 0 || !bone)
                continue;
            sum += TransformPoint(bone->WorldMatrix() * point.Bind[point.Weight.Bones[i]], point.Local) * w;
            total += w;
        }
        // Dividing by the weights really used makes up for skipped bones: with 0.6 and 0.3 usable
        // and 0.1 lost, the sum is divided by 0.9. Otherwise the point would be pulled towards the
        // world origin.
        if (total > 0)
            return sum / total;
    }
    if (!point.Renderer)
        return point.Local;
    return point.Renderer->Object().ToWorld(point.Local);
}

bool TracePoints::Pose(std::string_view name, int piece, Vec3& position, Vec3& normal, Mat4& rotation) const
{
    position = Vec3(0);
    normal = Vec3(0);
    rotation = Mat4(1);
    const SceneObject* anchor = Anchor(name, piece);
    if (!anchor)
        return false;
    const Point* point = nullptr;
    // Anchor has already applied the lookup rules, so the Point is found back through its anchor,
    // which belongs to no other Point.
    for (const auto& [key, candidate] : _byPiece) {
        if (candidate->Anchor.Get() == anchor) {
            point = candidate.get();
            break;
        }
    }
    if (!point || !Alive(*point))
        return false;
    Mat4 m = point->Renderer->Object().WorldMatrix();
    if (point->Skinned && !point->Bones.empty()) {
        // The matrix comes from the first bone alone, while the position blends up to four.
        if (const SceneObject* bone = UsableBone(*point, point->Weight.Bones[0]))
            m = bone->WorldMatrix() * point->Bind[point->Weight.Bones[0]];
    }
    position = WorldPosition(*point);
    normal = Normalized(TransformVector(m, point->Normal));
    rotation = m;
    // Only the translation is cleared; any scale stays in the matrix.
    rotation[3] = Vec4(0, 0, 0, 1);
    return true;
}

void TracePoints::SnapVehicleTipsToBooster(int piece, Renderer* renderer)
{
    if (!renderer)
        return;
    Vec3 left, right, normal;
    if (auto* leveler = renderer->Object().Get<VehicleBoardLeveler>()) {
        left = leveler->ThrusterLocalL;
        right = leveler->ThrusterLocalR;
        normal = Axis::Forward;
    } else {
        const Mesh* mesh = MeshOf(*renderer);
        if (!mesh)
            return;
        const Vec3 c = mesh->GetBounds().Center();
        const Vec3 e = mesh->GetBounds().Extents();
        // The same rule as in VehicleBoardLeveler::CaptureThrustersFromMesh, so the two have to
        // change together. Extents (1, 0.2, 3) around the origin give tips at x -0.55 and 0.55,
        // both at z 3.
        if (e.z >= e.x) {
            const float sx = std::max(0.55f * e.x, 0.15f);
            left = {c.x - sx, c.y, c.z + e.z};
            right = {c.x + sx, c.y, c.z + e.z};
            normal = Axis::Forward;
        } else {
            const float sz = std::max(0.55f * e.z, 0.15f);
            left = {c.x + e.x, c.y, c.z - sz};
            right = {c.x + e.x, c.y, c.z + sz};
            normal = Axis::Right;
        }
    }
    const std::string prefix = fmt::format("{}:", piece);
    for (auto& [key, point] : _byPiece) {
        if (!key.starts_with(prefix) || !Alive(*point))
            continue;
        const std::string_view name = std::string_view(key).substr(prefix.size());
        const bool leftTip = ContainsIgnoreCase(name, "IMAGE11") || ContainsIgnoreCase(name, "IMAGE12");
        point->Local = leftTip ? left : right;
        point->Normal = normal;
        // Local is now in the space of the renderer's object, so WorldPosition must not run it
        // through the bones.
        point->Skinned = false;
    }
}

void TracePoints::MoveAnchors()
{
    const auto* rig = Object().GetInParents<CharacterRig>(Inactive::Include);
    // All anchors share the character's rotation, not that of their bones. The anchor of a dead
    // point is no longer updated.
    const Quat rotation = (rig ? rig->Object() : Object()).Rotation();
    for (const auto& [key, point] : _byPiece) {
        if (!Alive(*point) || !point->Anchor)
            continue;
        point->Anchor->SetPosition(WorldPosition(*point));
        point->Anchor->SetRotation(rotation);
    }
}

} // namespace qel
