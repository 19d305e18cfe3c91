#pragma once

#include "base/Color.h"
#include "base/Math.h"
#include "base/Task.h"
#include "data/map/WldData.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

class Material;
class NavMesh;
class SceneObject;
class Shader;
class Texture;
struct ReplacePieceData;
struct XMaterial;
struct XMesh;

/// The lists a map mesh object is built from, held by a mesh file or by a placed copy.
struct MeshParts {
    std::string_view Name;
    std::span<const Vec3> Vertices;
    std::span<const Vec3> Normals;
    std::span<const Vec2> UVs;
    std::span<const uint32_t> Triangles;
    std::span<const int> FaceMaterials;
    std::span<const uint32_t> TrianglePolygons;
    std::span<const XMaterial> Materials;

    static MeshParts Of(const XMesh& mesh);
};

/// A placed copy of a piece's mesh: points and normals of its own, moved by the placement; the source's UVs, face
/// materials and materials shared, unchanged. A mirroring placement bakes its mirror into the points, which turns
/// every triangle round, so it alone keeps triangles of its own with their corners turned back: they still face
/// the same way on screen and to rays.
struct PlacedMesh {
    const XMesh* Source = nullptr;
    std::vector<Vec3> Vertices;
    std::vector<Vec3> Normals;
    /// None: the source's triangles.
    std::optional<std::vector<uint32_t>> TurnedTriangles;
    Mat4 Transform{1};

    MeshParts Parts() const;
};

/// Turns a map file into the live scene of that map: a root object holding its meshes, placed objects, static
/// terrain and ground tiles, plus the scene's fog, the main camera's background and far plane, and a sky dome.
/// It publishes the map's navigation mesh (NavQuery::Current) and the name of its music (LastBgm). When the data
/// holds no usable geometry for the map, it draws a substitute floor so that the player still has ground.
///
/// Main thread only. Two builds must not run at once: they share the published globals and the sky dome. The
/// caller owns the root and destroys it when it leaves the map; the caches live for the process.
class MapAssembler {
public:
    using DoneCallback = std::function<void(SceneObject& root)>;
    /// A fraction from 0 to 1 and a label.
    using ProgressCallback = std::function<void(float fraction, const std::string& label)>;

    /// The build as a frame-stepped task: creating it does nothing; each step that suspends waits one frame.
    /// A missing or unreadable map still gives a root (with a placeholder floor) and calls `onDone`.
    static Task<> BuildAsync(std::string wldFileName, DoneCallback onDone = {}, ProgressCallback progress = {},
                             SceneObject* parent = nullptr);
    /// The same task run to its end within the call.
    static SceneObject& Build(const std::string& wldFileName, SceneObject* parent = nullptr);

    /// The music file of the map whose build last published its globals; none when that map could not be read.
    static std::optional<std::string> LastBgm;

    /// The map's fog on the scene and the main camera, or fog off for none. The camera's far plane never shrinks.
    static void ApplyFog(const std::optional<WldFog>& fog);
    /// Destroys the "SkyDome" child of the main camera, if any.
    static void ClearSkyDome();
    /// A dome round the main camera (or under `parent` without one), seen from inside.
    static SceneObject& BuildSkyDome(SceneObject* parent, const WldFog& fog);
    /// The navigation mesh drawn two-sided as a floor, with a collider.
    static SceneObject& BuildNavGround(SceneObject& parent, const NavMesh& nav);
    /// A flat 200 x 200 plane with a collider.
    static SceneObject& BuildPlaceholderGround(SceneObject& parent);

    /// One mesh's scene object with its materials and collider; none for a mesh without a usable triangle.
    static SceneObject* BuildMeshObject(const MeshParts& mesh, SceneObject& parent);
    static SceneObject* BuildMeshObject(const XMesh& mesh, SceneObject& parent);
    /// A new material of the map's shader, tinted and, when named and found, textured.
    static std::shared_ptr<Material> MakeMaterial(const std::string& textureName, Color tint, bool softBlend);
    static std::shared_ptr<Shader> FindShader(bool softBlend);
    /// A placed copy of `mesh` by `matrix`; it refers to `mesh`, which must outlive it.
    static PlacedMesh TransformMesh(const XMesh& mesh, const Mat4& matrix);
    /// The scene objects built for one placed object; `pieceFile` receives the piece's file-name part.
    static int BuildOnePlacedObject(const PlacedObject& record, SceneObject& parent, std::string* pieceFile = nullptr);
    /// All of them, with one warning for those that built nothing.
    static int BuildPlacedObjects(const std::vector<PlacedObject>& records, SceneObject& parent);

    /// Textures by the exact name that materials give; a miss is kept as none.
    static std::unordered_map<std::string, std::shared_ptr<Texture>> TexCache;
    /// Piece files by the exact name that placements give; a miss or a broken file is kept as none.
    static std::unordered_map<std::string, std::shared_ptr<const ReplacePieceData>> PieceCache;

    /// Drops both caches and the ground tiles' ones, for when the installed data changes or the drawing
    /// context that the textures live in is replaced.
    static void ForgetCaches();
};

} // namespace qel
