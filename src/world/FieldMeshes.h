#pragma once

#include "base/CaseBlindMap.h"
#include "base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class Material;
class Mesh;
class SceneObject;
struct XFileData;

/// The small meshes that show items and money lying on the ground: each mesh file of the data's object folder
/// is read once and merged into one mesh with a sub-mesh a material, shared by every loot object that shows it.
/// Main thread only.
class FieldMeshes {
public:
    /// Shared by the loot objects; they must not change or free it.
    struct Entry {
        std::shared_ptr<qel::Mesh> Mesh;
        std::vector<std::shared_ptr<Material>> Materials;
    };

    /// By file name, letter case ignored; a miss or a broken file is kept as none and never tried again.
    static CaseBlindMap<std::shared_ptr<const Entry>> Cache;

    /// "Money_3.X" above 200, "Money_2.X" above 60, else "Money_1.X".
    static std::string MoneyFile(int64_t amount);
    /// Names a mesh file: ".x" or ".mxf" anywhere in it, letter case ignored.
    static bool IsMesh(std::string_view fileName);
    /// Names an effect group: ".egp" anywhere in it, letter case ignored.
    static bool IsEffect(std::string_view fileName);

    /// A "Model" child of `parent` showing the file; `bounds` gets the mesh's local bounds (empty on failure).
    /// False when the file cannot be shown, and the caller picks another look.
    static bool Attach(SceneObject& parent, const std::string& fileName, Bounds& bounds);
    /// The cached entry, reading the file on the first ask; none with a "[LOOT] " warning when it is missing
    /// or unreadable.
    static std::shared_ptr<const Entry> Load(const std::string& fileName);
    /// Every mesh of the file merged without its frames, normals recomputed; none when nothing has triangles.
    static std::shared_ptr<const Entry> Build(const XFileData& file, const std::string& meshName);
};

} // namespace qel
