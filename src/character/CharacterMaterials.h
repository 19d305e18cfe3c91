#pragma once

#include "base/Color.h"
#include "data/mesh/XMesh.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qel {

struct CpsData;
class Material;
class Renderer;
class Shader;

/// The materials of character pieces, and the sub-mesh split that they follow: one material a sub-mesh, with
/// the character shader, white or the untextured diffuse colour, a cut-out of 0.15 and the piece's texture.
class CharacterMaterials {
public:
    static constexpr std::string_view ShaderName = "QEL/CharacterUnlit";
    static constexpr float Cutoff = 0.15f;

    /// Triangles grouped by the material of the polygon each was cut from: one list a material (empty ones
    /// included), or a single list when the mesh has no face materials. Out-of-range material numbers are clamped.
    static std::vector<std::vector<uint32_t>> SplitSubmeshes(const XMesh& xmesh);
    /// The same over lists held elsewhere, with one material to a triangle, for a mesh of `materials` materials.
    static std::vector<std::vector<uint32_t>> SplitSubmeshes(std::span<const uint32_t> triangles,
                                                             std::span<const int> triangleMaterials, size_t materials);

    /// `subMeshCount` materials, or one a mesh material; back-pieces take their own texture rules.
    static std::vector<std::shared_ptr<Material>> BuildMaterials(const XMesh& xmesh, const CpsData* cps,
                                                                 std::optional<int> subMeshCount,
                                                                 std::string_view pieceFileName);
    /// One material; `xm` may be none.
    static std::shared_ptr<Material> MakeMaterial(std::string_view texName, const XMaterial* xm,
                                                  std::string_view pieceFileName);

    /// None, with an error line, when the client's character shader is missing.
    static std::shared_ptr<Shader> FindCharacterShader();

    /// A packed 15-bit colour (red in bits 10-14); 0 or less is no tint.
    static std::optional<Color> HairTint(int packed);
    /// A flat untextured material named "standin" for placeholder bodies.
    static std::shared_ptr<Material> SolidTint(Color tint);
    /// Sets the main colour of every material of the renderer.
    static void Tint(Renderer& renderer, Color tint);

    static bool LooksLikeHoverboard(std::string_view file);
    static bool LooksLikeBackpack(std::string_view file);
};

} // namespace qel
