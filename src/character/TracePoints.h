#pragma once

#include "base/CaseBlindMap.h"
#include "base/Handle.h"
#include "base/Math.h"
#include "base/Text.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

struct CpsData;
class Renderer;

/// The named points of a character's pieces where effects attach (weapon trails, hit points, glows, board
/// boosters). Each has an anchor object that follows the point as the skinned mesh bends, moved after the
/// frame's poses; lookups go by name or by piece type and name.
class TracePoints : public Component {
public:
    struct Point {
        /// A destroyed renderer silences the point.
        Handle<Renderer> Renderer;
        /// In the mesh's own space.
        Vec3 Local{};
        Vec3 Normal{};
        BoneWeight Weight;
        bool Skinned = false;
        std::vector<Mat4> Bind;
        std::vector<Handle<SceneObject>> Bones;
        Handle<SceneObject> Anchor;
    };

    explicit TracePoints(SceneObject& object);

    /// Registers one rendered piece and its trace points; points of a name that the piece type already has are
    /// reused and moved to the new renderer.
    void Add(const CpsData& cps, Renderer* renderer);

    /// The live renderers of a piece type, dead ones dropped; null for a type never added.
    const std::vector<Handle<Renderer>>* PieceRenderers(int piece);
    /// The latest point of that name.
    SceneObject* Anchor(std::string_view name) const;
    /// That piece's point; a piece with points but not this one gives null; a piece without any falls back on the
    /// name alone. A negative piece means any.
    SceneObject* Anchor(std::string_view name, int piece) const;
    bool Has(std::string_view name) const { return Anchor(name) != nullptr; }
    /// World position, world normal and world linear matrix of a point; false when it is not there.
    bool Pose(std::string_view name, int piece, Vec3& position, Vec3& normal, Mat4& rotation) const;
    /// Where the point is now, following its bones.
    static Vec3 WorldPosition(const Point& point);
    /// Puts a board's points on its booster tips: names with "IMAGE11" or "IMAGE12" on the left one.
    void SnapVehicleTipsToBooster(int piece, Renderer* renderer);

    /// The late step: every live point's anchor onto its point.
    void MoveAnchors();

private:
    static std::string PieceKey(int piece, std::string_view name);
    bool PieceHasPoints(int piece) const;

    CaseBlindMap<std::shared_ptr<Point>> _points;
    struct KeyLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return CompareIgnoreCase(a, b) < 0; }
    };
    /// In any letter case; ordered so that the walk each frame and the first match of Pose are stable.
    std::map<std::string, std::shared_ptr<Point>, KeyLess> _byPiece;
    std::map<int, std::vector<Handle<Renderer>>> _pieceRenderers;
};

} // namespace qel
