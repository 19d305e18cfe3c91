/*
 * Turns the file name of a drop's model into a "Model" child that can be drawn. Attach asks Load,
 * which answers from Cache or else finds and reads the file and has Build merge it. Failures
 * travel as a null entry, not as an exception, so callers test the result. Models of the same file
 * share one mesh and one set of materials.
 */
#include "world/FieldMeshes.h"

#include "base/Log.h"
#include "base/Text.h"
#include "character/CharacterMaterials.h"
#include "data/AssetPaths.h"
#include "data/mesh/XFileData.h"
#include "data/mesh/XFileLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace qel {

CaseBlindMap<std::shared_ptr<const FieldMeshes::Entry>> FieldMeshes::Cache;

namespace {

// `part` must be lower case, since only the file name is folded.
bool Names(std::string_view fileName, std::string_view part)
{
    return !fileName.empty() && ToLower(fileName).find(part) != std::string::npos;
}

} // namespace

std::string FieldMeshes::MoneyFile(int64_t amount)
{
    // The limits belong to the smaller pile: 60 gives "Money_1.X", 61 and 200 give "Money_2.X",
    // 201 gives "Money_3.X".
    if (amount > 200)
        return "Money_3.X";
    return amount > 60 ? "Money_2.X" : "Money_1.X";
}

bool FieldMeshes::IsMesh(std::string_view fileName)
{
    return Names(fileName, ".x") || Names(fileName, ".mxf");
}

bool FieldMeshes::IsEffect(std::string_view fileName)
{
    return Names(fileName, ".egp");
}

bool FieldMeshes::Attach(SceneObject& parent, const std::string& fileName, Bounds& bounds)
{
    bounds = {};
    const auto entry = Load(fileName);
    if (!entry || !entry->Mesh)
        return false;
    // Created only once the entry is known to be good, so a failure leaves `parent` without an
    // empty child.
    SceneObject& model = parent.CreateChild("Model");
    model.Add<MeshRenderer>(entry->Mesh, entry->Materials);
    bounds = entry->Mesh->GetBounds();
    return true;
}

std::shared_ptr<const FieldMeshes::Entry> FieldMeshes::Load(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;
    // A null entry is a hit too: an earlier failure is returned without searching or warning
    // again.
    if (const auto cached = Cache.find(fileName); cached != Cache.end())
        return cached->second;
    std::shared_ptr<const Entry> entry;
    try {
        const Path folder = AssetPaths::Root().empty() ? Path() : AssetPaths::Root() / "Data" / "object";
        Path path = folder.empty() ? Path() : AssetPaths::FindFile(fileName, {folder});
        // "sword.mxf" is looked for as "sword.x" when no file has the exact name. The suffix test
        // guarantees the four characters that are cut off.
        if (path.empty() && !folder.empty() && EndsWithIgnoreCase(fileName, ".mxf"))
            path = AssetPaths::FindFile(fileName.substr(0, fileName.size() - 4) + ".x", {folder});
        if (path.empty())
            path = AssetPaths::FindX(fileName);
        if (path.empty())
            Log::Warning("[LOOT] field mesh not found: {}", fileName);
        else
            entry = Build(XFileLoader::Load(path, CryptTables::Variant::Else), fileName);
    } catch (const std::exception& error) {
        Log::Warning("[LOOT] field mesh {}: {}", fileName, error.what());
    }
    // Outside the try block, so failures are stored as well.
    Cache.emplace(fileName, entry);
    return entry;
}

std::shared_ptr<const FieldMeshes::Entry> FieldMeshes::Build(const XFileData& file, const std::string& meshName)
{
    std::vector<Vec3> points;
    std::vector<Vec2> uvs;
    std::vector<std::vector<uint32_t>> subMeshes;
    std::vector<std::shared_ptr<Material>> materials;
    for (const XMesh& mesh : file.Meshes) {
        if (mesh.Vertices.empty() || mesh.Triangles.empty())
            continue;
        // Indices count from the start of their own mesh. After a first mesh of 100 vertices,
        // index 0 of the second must become 100.
        const auto base = static_cast<uint32_t>(points.size());
        points.insert(points.end(), mesh.Vertices.begin(), mesh.Vertices.end());
        // Missing coordinates are filled with zero, keeping one for each vertex; otherwise those
        // of later meshes would slide onto the wrong vertices.
        for (size_t i = 0; i < mesh.Vertices.size(); ++i)
            uvs.push_back(i < mesh.UVs.size() ? mesh.UVs[i] : Vec2(0));
        const auto lists = CharacterMaterials::SplitSubmeshes(mesh);
        for (size_t k = 0; k < lists.size(); ++k) {
            // Skipped before either list grows, so `subMeshes` and `materials` stay in step and
            // sub-mesh k is drawn with material k.
            if (lists[k].empty())
                continue;
            std::vector<uint32_t>& shifted = subMeshes.emplace_back(lists[k]);
            for (uint32_t& index : shifted)
                index += base;
            // A mesh may have fewer materials than triangle lists; the material is then made
            // without a record or texture.
            const XMaterial* record = k < mesh.Materials.size() ? &mesh.Materials[k] : nullptr;
            materials.push_back(CharacterMaterials::MakeMaterial(record ? record->TextureFile : "", record, ""));
        }
    }
    if (points.empty() || subMeshes.empty())
        return nullptr;
    auto mesh = Mesh::Create(meshName);
    // With 65535 points the highest index is 65534, which fits 16 bits; from 65536 points on, 32
    // bits are used.
    mesh->SetIndexFormat(points.size() >= 65536 ? IndexFormat::U32 : IndexFormat::U16);
    mesh->SetVertices(points);
    mesh->SetUvs(uvs);
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t k = 0; k < subMeshes.size(); ++k)
        mesh->SetTriangles(subMeshes[k], static_cast<int>(k));
    // Needs the vertices and triangles set above. Attach later hands out the bounds computed next.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return std::make_shared<const Entry>(Entry{std::move(mesh), std::move(materials)});
}

} // namespace qel
