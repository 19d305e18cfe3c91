#include "world/MapAssembler.h"

#include "base/Log.h"
#include "character/CharacterMaterials.h"
#include "data/AssetPaths.h"
#include "data/map/NavMesh.h"
#include "data/map/ReplacePieceLoader.h"
#include "data/map/StaticTerrainLoader.h"
#include "data/map/WldLoader.h"
#include "data/texture/DdsLoader.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "world/GroundTiles.h"
#include "world/LandEffects.h"
#include "world/NavQuery.h"

#include <filesystem>

namespace qel {

// Replaced by each build; empty when the map file did not load or gives no music.
std::optional<std::string> MapAssembler::LastBgm;
// Keyed by the name as written in the material. A null value is a known miss.
std::unordered_map<std::string, std::shared_ptr<Texture>> MapAssembler::TexCache;
// Keyed by the record's file name. A null value is a piece that was not found or did not load.
std::unordered_map<std::string, std::shared_ptr<const ReplacePieceData>> MapAssembler::PieceCache;

namespace {

constexpr const char* SkyDomeName = "SkyDome";
constexpr const char* SkyTexture = "Fractal.dds";
constexpr float SkyRadius = 1400;
constexpr Color NavGroundTint{0.62f, 0.60f, 0.55f, 1};
constexpr Color PlaceholderTint{0.35f, 0.40f, 0.32f, 1};

// An empty list counts as one, so there is no division by zero. 3 of 12 gives 0.25.
float Fraction(int done, size_t count)
{
    return static_cast<float>(done) / static_cast<float>(std::max<size_t>(1, count));
}

std::string Stem(std::string_view fileName)
{
    return std::filesystem::path(std::string(fileName)).stem().string();
}

std::string FilePart(std::string_view fileName)
{
    return std::filesystem::path(std::string(fileName)).filename().string();
}

// The last argument is the first vertex count to get 32-bit indices: with 65536, a mesh of 65535
// vertices still gets 16-bit ones.
std::shared_ptr<Mesh> NewMesh(std::string name, size_t vertexCount, size_t wideFrom)
{
    auto mesh = Mesh::Create(std::move(name));
    mesh->SetIndexFormat(vertexCount >= wideFrom ? IndexFormat::U32 : IndexFormat::U16);
    return mesh;
}

} // namespace

// The strings and callbacks are taken by value, so the coroutine keeps its own copies across the
// frame waits. The parent is a bare pointer and is read only before the first wait.
Task<> MapAssembler::BuildAsync(std::string wldFileName, DoneCallback onDone, ProgressCallback progress,
                                SceneObject* parent)
{
    const auto report = [&](float fraction, const std::string& text) {
        if (progress)
            progress(fraction, text);
    };
    const std::string label = wldFileName.empty() ? std::string("map") : FilePart(wldFileName);
    report(0.02f, label);
    SceneObject& root =
        SceneObject::Create("Map_" + Stem(wldFileName), parent && !parent->IsDestroyed() ? parent : nullptr);
    const Handle<SceneObject> rootHandle(root);

    Path wldPath = AssetPaths::FindFile(wldFileName, {AssetPaths::Map()});
    // When the search finds nothing, the path is still put together: the warning below can name
    // it, and the terrain step further down still has a path to work from.
    if (wldPath.empty() && !AssetPaths::Map().empty() && !wldFileName.empty())
        wldPath = AssetPaths::Join(AssetPaths::Map(), wldFileName);
    std::optional<WldData> wld;
    try {
        // With an error code, exists reports trouble as false instead of throwing. Failures here
        // leave the map data empty and the build goes on.
        std::error_code error;
        if (!wldPath.empty() && std::filesystem::exists(wldPath, error))
            wld = WldLoader::Load(wldPath);
        else
            Log::Warning("[MAP] {} not found at {}", wldFileName, wldPath.string());
    } catch (const std::exception& error) {
        Log::Warning("[MAP] {}: {}", wldFileName, error.what());
    }
    report(0.12f, label);
    co_await NextFrame();

    // These are reset even when the file did not load, so the last map's navmesh, music and fog do
    // not stay on.
    NavQuery::Current = wld ? wld->Nav : nullptr;
    LastBgm = wld ? wld->Bgm : std::nullopt;
    ApplyFog(wld ? wld->Fog : std::nullopt);
    // The old dome hangs under the camera, not under the old map's root, so it has to be removed
    // by hand. This comes before the new dome is made, as the search goes by name and would find
    // that one too.
    ClearSkyDome();
    if (wld && wld->Fog && wld->Fog->Sky)
        BuildSkyDome(&root, *wld->Fog);
    int built = 0;

    if (wld) {
        for (size_t i = 0; i < wld->Meshes.size(); ++i) {
            const XMesh& mesh = wld->Meshes[i];
            if (BuildMeshObject(mesh, root))
                ++built;
            // Waits a frame after the first mesh and then after every eighth one. This stage moves
            // the progress from 0.12 to at most 0.37: mesh 9 of 16 reports about 0.26.
            if (i % 8 == 0) {
                report(0.12f + 0.25f * Fraction(static_cast<int>(i + 1), wld->Meshes.size()),
                       mesh.Name.empty() ? label : mesh.Name);
                co_await NextFrame();
            }
        }
        for (size_t a = 0; a < wld->PlacedObjects.size(); ++a) {
            const PlacedObject& record = wld->PlacedObjects[a];
            // Adds the number of meshes built for the record, not one per record.
            built += BuildOnePlacedObject(record, root);
            // The last record reports as well, so this stage ends at 0.75 whatever the count.
            if (a % 4 == 0 || a + 1 == wld->PlacedObjects.size()) {
                report(0.37f + 0.38f * Fraction(static_cast<int>(a + 1), wld->PlacedObjects.size()),
                       record.FileName.empty() ? label : record.FileName);
                co_await NextFrame();
            }
        }
    }

    report(0.78f, label + " terrain");
    co_await NextFrame();
    // Depends on the path, not on the map data, so terrain is tried even when the map file failed
    // to load.
    if (!wldPath.empty()) {
        std::vector<XMesh> terrain;
        bool readable = true;
        try {
            terrain = StaticTerrainLoader::Load(wldPath);
        } catch (const std::exception& error) {
            Log::Warning("[MAP] terrain for {}: {}", wldFileName, error.what());
            readable = false;
        }
        // The label is the map's file name with a 0 added, as in "a.wld0".
        const std::string terrainLabel = FilePart(wldPath.string() + "0");
        for (size_t j = 0; readable && j < terrain.size(); ++j) {
            if (BuildMeshObject(terrain[j], root))
                ++built;
            if (j % 4 == 0) {
                report(0.78f + 0.12f * Fraction(static_cast<int>(j + 1), terrain.size()), terrainLabel);
                co_await NextFrame();
            }
        }
    }

    if (wld) {
        report(0.92f, "ground tiles");
        co_await NextFrame();
        // Tiles and effects are not counted as built, so a map with nothing else still gets a
        // floor below.
        GroundTiles::Build(wld->Tiles, root);
        LandEffects::Build(wld->LandEffects, root);
    }

    // Only when no mesh at all was built. The navmesh is preferred, since it has the shape of the
    // walkable ground; the plain plane is the last resort.
    if (built == 0) {
        if (wld && wld->Nav) {
            Log::Warning("[MAP] {} has no ground geometry in the pack -- drawing its navmesh as the floor.",
                         wldFileName);
            BuildNavGround(root, *wld->Nav);
        } else {
            Log::Warning("[MAP] {} has no usable real geometry -- using a placeholder ground plane, NOT real level "
                         "data.",
                         wldFileName);
            BuildPlaceholderGround(root);
        }
    }
    report(1, label);
    Log::Info("[MAP] {} realPieces={}", wldFileName, built);
    // Frames may have passed since the root was made, so it is handed over only if the handle
    // still resolves.
    if (onDone && rootHandle)
        onDone(root);
}

SceneObject& MapAssembler::Build(const std::string& wldFileName, SceneObject* parent)
{
    // The callback writes to this local, which outlives the task because both belong to this call.
    SceneObject* built = nullptr;
    Task<> task = BuildAsync(
        wldFileName, [&](SceneObject& root) { built = &root; }, {}, parent);
    task.RunToEnd();
    return *built;
}

void MapAssembler::ApplyFog(const std::optional<WldFog>& fog)
{
    // Without fog data only the fog is switched off; the camera's background and far plane stay as
    // they are.
    if (!fog) {
        RenderSettings::Fog().Enabled = false;
        return;
    }
    float start = 750, end = fog->NewRange ? 2200.0f : 1100.0f;
    // A fixed range must end beyond its start: start 500 with end 300 becomes 500 to 600.
    if (fog->StaticRange) {
        start = fog->Start;
        end = fog->End > start ? fog->End : start + 100;
    }
    // The flag only chooses the colour: a map with a day-night cycle starts in its day colour.
    const Color colour = fog->Enabled ? fog->Day : fog->Color;
    RenderSettings::Fog() = {.Enabled = true, .Tint = colour, .Start = start, .End = end};
    if (Camera* camera = Camera::Main()) {
        camera->Clear = CameraClear::SolidColor;
        camera->Background = colour;
        // Only ever raised here, to reach at least 400 past the end of the fog: an end of 2200
        // gives 4000, an end of 5000 gives 5400.
        camera->Far = std::max({camera->Far, end + 400, 4000.0f});
    }
    Log::Info("[MAP] fog {:.0f}-{:.0f} colour=({:.3f}, {:.3f}, {:.3f}, {:.3f}) dayNight={} static={}", start, end,
              colour.R, colour.G, colour.B, colour.A, fog->Enabled, fog->StaticRange);
}

// Looks only among the main camera's children. A dome that was built without a camera hangs under
// the map root and goes with it.
void MapAssembler::ClearSkyDome()
{
    if (Camera* camera = Camera::Main())
        for (SceneObject* child : camera->Object().Children())
            if (child->Name() == SkyDomeName && !child->IsDestroyed()) {
                // Returns at once, so the list of children is not walked any further after the
                // change.
                child->Destroy();
                return;
            }
}

SceneObject& MapAssembler::BuildSkyDome(SceneObject* parent, const WldFog& fog)
{
    Camera* camera = Camera::Main();
    // Under the camera the dome moves with it, so the viewer stays at its centre.
    SceneObject& dome = Primitives::Create(PrimitiveKind::Sphere, SkyDomeName, camera ? &camera->Object() : parent);
    dome.SetLocalPosition(Vec3(0));
    // Mirrored in x so that the texture reads the right way round from inside.
    dome.SetLocalScale({-SkyRadius, SkyRadius, SkyRadius});
    // Without a collider the dome cannot catch rays or contacts meant for the map.
    if (auto* collider = dome.Get<Collider>())
        collider->Destroy();
    auto* renderer = dome.Get<MeshRenderer>();
    renderer->CastShadows = false;
    renderer->ReceiveShadows = false;
    renderer->Backdrop = true;
    renderer->SetMaterial(MakeMaterial(SkyTexture, fog.Day, false));
    Log::Info("[MAP] sky dome {}", SkyTexture);
    return dome;
}

SceneObject& MapAssembler::BuildNavGround(SceneObject& parent, const NavMesh& nav)
{
    auto mesh = NewMesh("NavGround", nav.Vertices.size(), 65001);
    mesh->SetVertices(nav.Vertices);
    // Each cell twice, once each way round, so that it is seen and hit from both sides.
    std::vector<uint32_t> triangles;
    triangles.reserve(nav.CellVerts.size() * 2);
    for (const int32_t index : nav.CellVerts)
        triangles.push_back(static_cast<uint32_t>(index));
    // The copy swaps the last two corners: (0, 1, 2) is added again as (0, 2, 1).
    for (size_t c = 0; c + 2 < nav.CellVerts.size(); c += 3)
        triangles.insert(triangles.end(),
                         {static_cast<uint32_t>(nav.CellVerts[c]), static_cast<uint32_t>(nav.CellVerts[c + 2]),
                          static_cast<uint32_t>(nav.CellVerts[c + 1])});
    mesh->SetTriangles(triangles);
    // Needs the triangles, and has to come before the loop below, which reads the normals.
    mesh->RecalculateNormals();
    // Flat ground light, slopes darker.
    std::vector<Color32> colours;
    std::vector<Vec2> uvs;
    colours.reserve(nav.Vertices.size());
    uvs.reserve(nav.Vertices.size());
    for (size_t i = 0; i < nav.Vertices.size(); ++i) {
        // The sign is dropped, so up and down count alike. A y of 1 gives 1, 0.5 gives 0.775 and 0
        // gives 0.55.
        const float grey = std::min(std::abs(mesh->Normals()[i].y), 1.0f) * 0.45f + 0.55f;
        colours.push_back(Color{grey, grey, grey, 1}.ToBytes());
        // Taken from the ground position, one texture length per 64 units: x = 128 gives u = 2.
        uvs.push_back({nav.Vertices[i].x / 64, nav.Vertices[i].z / 64});
    }
    mesh->SetColors(colours);
    mesh->SetUvs(uvs);
    mesh->RecalculateBounds();
    SceneObject& floor = parent.CreateChild("NavGround (navmesh as floor; real ground not in pack)");
    auto& renderer = floor.Add<MeshRenderer>(mesh, std::vector{MakeMaterial({}, NavGroundTint, false)});
    renderer.ReceiveShadows = true;
    floor.Add<MeshCollider>(nav.Vertices, triangles);
    return floor;
}

SceneObject& MapAssembler::BuildPlaceholderGround(SceneObject& parent)
{
    SceneObject& plane = Primitives::Create(PrimitiveKind::Plane, "PlaceholderGround (NOT real map data)", &parent);
    plane.SetLocalScale({20, 1, 20});
    plane.Get<MeshRenderer>()->SetMaterial(MakeMaterial({}, PlaceholderTint, false));
    return plane;
}

// Gathers what BuildMeshObject reads, so that a mesh used as loaded and one baked by TransformMesh
// go through the same code.
MeshParts MeshParts::Of(const XMesh& mesh)
{
    return {.Name = mesh.Name,
            .Vertices = mesh.Vertices,
            .Normals = mesh.Normals,
            .UVs = mesh.UVs,
            .Triangles = mesh.Triangles,
            .FaceMaterials = mesh.FaceMaterials,
            .TrianglePolygons = mesh.TrianglePolygons,
            .Materials = mesh.Materials};
}

// Starts from the source mesh and replaces only what the placement changed; the triangles are
// replaced only for a mirrored one. Source is a bare pointer, so the mesh given to TransformMesh
// must still exist here.
MeshParts PlacedMesh::Parts() const
{
    MeshParts parts = MeshParts::Of(*Source);
    parts.Vertices = Vertices;
    parts.Normals = Normals;
    if (TurnedTriangles)
        parts.Triangles = *TurnedTriangles;
    return parts;
}

SceneObject* MapAssembler::BuildMeshObject(const XMesh& mesh, SceneObject& parent)
{
    return BuildMeshObject(MeshParts::Of(mesh), parent);
}

SceneObject* MapAssembler::BuildMeshObject(const MeshParts& source, SceneObject& parent)
{
    if (source.Vertices.empty() || source.Triangles.size() < 3)
        return nullptr;
    SceneObject& object = parent.CreateChild(source.Name.empty() ? std::string("piece") : std::string(source.Name));
    auto mesh = NewMesh(std::string(source.Name), source.Vertices.size(), 65536);
    mesh->SetVertices(source.Vertices);
    // Normals, and the texture coordinates below, are used only when there is one per vertex.
    if (source.Normals.size() == source.Vertices.size())
        mesh->SetNormals(source.Normals);
    if (source.UVs.size() == source.Vertices.size())
        mesh->SetUvs(source.UVs);
    // Sorts the triangles into one list per submesh. The place in the list matters: submesh k is
    // drawn with material k, so the materials below are added in the same order.
    const auto lists = CharacterMaterials::SplitSubmeshes(
        source.Triangles,
        XMesh::TriangleMaterials(source.FaceMaterials, source.TrianglePolygons, source.Triangles.size() / 3),
        source.Materials.size());
    mesh->SetSubMeshCount(static_cast<int>(lists.size()));
    for (size_t k = 0; k < lists.size(); ++k)
        mesh->SetTriangles(lists[k], static_cast<int>(k));
    if (source.Normals.empty())
        mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    std::vector<std::shared_ptr<Material>> materials;
    for (size_t k = 0; k < lists.size(); ++k) {
        if (k < source.Materials.size()) {
            const XMaterial& m = source.Materials[k];
            materials.push_back(MakeMaterial(m.TextureFile, m.Diffuse, m.SoftBlend));
        } else {
            // A submesh beyond the mesh's own materials is drawn in plain white, so that each
            // submesh has a material.
            materials.push_back(MakeMaterial({}, Color::White, false));
        }
    }
    object.Add<MeshRenderer>(mesh, std::move(materials));
    // Every map mesh is its own, so its collider has nothing to share with another's.
    object.Add<MeshCollider>(source.Vertices, source.Triangles);
    return &object;
}

// Tries the shaders in order of fit. A soft-blended mesh whose shader is not found is drawn with
// the ordinary one, and the sprite shader comes last.
std::shared_ptr<Shader> MapAssembler::FindShader(bool softBlend)
{
    if (softBlend)
        if (auto shader = Shader::Find("QEL/TerrainSoftBlend"))
            return shader;
    if (auto shader = Shader::Find("QEL/CharacterUnlit"))
        return shader;
    return Shader::Find("Engine/Sprite");
}

// Makes a new material on each call, so a tint set on one does not show on another; only the
// textures are shared, through TexCache. Without a name or a found texture, the material has just
// its tint.
std::shared_ptr<Material> MapAssembler::MakeMaterial(const std::string& textureName, Color tint, bool softBlend)
{
    auto material = Material::Create(FindShader(softBlend), textureName.empty() ? std::string("map") : textureName);
    if (softBlend)
        material->SetRenderQueue(RenderQueue::SoftTerrain);
    // "_Color" and "_BaseColor" are one tint to the engine, as are "_MainTex" and "_BaseMap".
    material->SetMainColor(tint);
    if (textureName.empty())
        return material;
    auto cached = TexCache.find(textureName);
    if (cached == TexCache.end()) {
        std::shared_ptr<Texture> texture;
        if (const Path path = AssetPaths::FindTexture(textureName); !path.empty())
            if (const auto image = DdsLoader::Load(path))
                texture = Texture::FromImage(image->Pixels, {.Name = image->Name, .Mipmaps = image->Mipmaps});
        // A miss is stored too, as null, so the disk is not searched again for the same name.
        cached = TexCache.emplace(textureName, std::move(texture)).first;
    }
    if (cached->second)
        material->SetMainTexture(cached->second);
    return material;
}

// Remembered misses go as well, so files that were absent before are looked for again.
void MapAssembler::ForgetCaches()
{
    TexCache.clear();
    PieceCache.clear();
    GroundTiles::ForgetCaches();
}

// Bakes the placement into copies of the points and normals and leaves the source untouched, since
// a cached piece can be placed many times. The result points back to the source for everything
// else.
PlacedMesh MapAssembler::TransformMesh(const XMesh& mesh, const Mat4& matrix)
{
    PlacedMesh placed;
    placed.Source = &mesh;
    placed.Vertices.reserve(mesh.Vertices.size());
    for (const Vec3& v : mesh.Vertices)
        placed.Vertices.push_back(TransformPoint(matrix, v));
    // The upper 3 x 3 part leaves out the translation, which must not move a direction.
    // Normalizing then takes the scale out.
    const glm::mat3 turn(matrix);
    placed.Normals.reserve(mesh.Normals.size());
    for (const Vec3& n : mesh.Normals)
        placed.Normals.push_back(Normalized(turn * n));
    placed.Transform = matrix * mesh.Transform;
    // Baking a mirror into the points turns every triangle round; turning the corners back keeps the faces
    // that rays hit from above the ones that face up.
    if (glm::determinant(turn) < 0) {
        // A scale of (-1, 1, 1) has determinant -1, so the corners (0, 1, 2) become (0, 2, 1). The
        // triangles keep their order, so the per-triangle polygon numbers still fit.
        std::vector<uint32_t>& turned = placed.TurnedTriangles.emplace(mesh.Triangles);
        for (size_t t = 0; t + 2 < turned.size(); t += 3)
            std::swap(turned[t + 1], turned[t + 2]);
    }
    return placed;
}

// Returns the number of meshes built, which may be above one. It is 0 for a record without a name,
// a piece that is missing or does not load, and a piece without meshes. The optional output gets
// the file part of the name even when the piece fails, and is empty when there is no name.
int MapAssembler::BuildOnePlacedObject(const PlacedObject& record, SceneObject& parent, std::string* pieceFile)
{
    if (pieceFile)
        pieceFile->clear();
    if (record.FileName.empty())
        return 0;
    if (pieceFile)
        *pieceFile = FilePart(record.FileName);
    auto cached = PieceCache.find(record.FileName);
    if (cached == PieceCache.end()) {
        std::shared_ptr<const ReplacePieceData> piece;
        try {
            if (const Path path = AssetPaths::FindPiece(record.FileName); !path.empty())
                piece = std::make_shared<const ReplacePieceData>(ReplacePieceLoader::Load(path));
            else
                Log::Warning("[MAP] piece not found: {}", record.FileName);
        } catch (const std::exception& error) {
            Log::Warning("[MAP] piece {}: {}", record.FileName, error.what());
        }
        // Failures are stored as null, so each bad name is searched for and warned about once,
        // however many records use it.
        cached = PieceCache.emplace(record.FileName, std::move(piece)).first;
    }
    const auto& piece = cached->second;
    // Left before the holder is made, so a piece without meshes adds no empty object to the map.
    if (!piece || piece->Meshes.empty())
        return 0;
    SceneObject& holder = parent.CreateChild("Piece_" + Stem(record.FileName));
    int count = 0;
    for (const XMesh& mesh : piece->Meshes)
        if (BuildMeshObject(TransformMesh(mesh, record.Transform).Parts(), holder))
            ++count;
    return count;
}

int MapAssembler::BuildPlacedObjects(const std::vector<PlacedObject>& records, SceneObject& parent)
{
    int total = 0, failed = 0;
    for (const PlacedObject& record : records) {
        const int count = BuildOnePlacedObject(record, parent);
        total += count;
        // A record without a name also gives 0 but is not a failure, so it is left out of the
        // warning.
        if (count == 0 && !record.FileName.empty())
            ++failed;
    }
    if (failed > 0)
        Log::Warning("[MAP] {} of {} placed object instance(s) could not be built (missing file or an unported "
                     "piece section).",
                     failed, records.size());
    return total;
}

} // namespace qel
