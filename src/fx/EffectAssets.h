#pragma once

#include "data/effect/EffBase.h"
#include "data/mesh/XFileData.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "platform/Folders.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

/// The textures, materials and static meshes that every effect draws with. Everything is kept for the process's
/// lifetime, misses too, so a name that was asked for once costs no disk again. Main thread only.
class EffectAssets {
public:
    /// The generated glow of point lights, known under this name.
    static constexpr std::string_view GlowTextureName = "__qel_pointlight_glow";
    static constexpr std::string_view MissingTextureName = "__qel_missing_tex";

    /// A texture by its name in the data, its alpha repaired for the use: an additive one is made opaque when
    /// it has no alpha at all, another one takes its alpha from its brightness when it is flat opaque. None for an
    /// empty name or a texture that cannot be found or read (warned once).
    static std::shared_ptr<qel::Texture> Texture(std::string_view name, bool additive);
    /// The file of a texture name, trying the effect folders' loose spellings and at last the generic flare.
    /// Empty when nothing fits.
    static Path ResolveTexture(std::string_view name);
    /// Gives a flat-opaque picture its alpha from its brightness; anything else is uploaded as it is. The
    /// argument must be readable; an unreadable one comes back unchanged.
    static std::shared_ptr<qel::Texture> EnsureEffectAlpha(std::shared_ptr<qel::Texture> texture);
    /// Makes a picture whose alpha is nowhere above 7 opaque; anything else is uploaded as it is.
    static std::shared_ptr<qel::Texture> OpaqueIfNoAlpha(std::shared_ptr<qel::Texture> texture);
    /// A white 64 x 64 disc whose alpha falls off with the square of the distance from its middle.
    static std::shared_ptr<qel::Texture> GlowTexture();
    /// A transparent 2 x 2 picture that stands in for a texture name that was not found.
    static std::shared_ptr<qel::Texture> MissingTexture();

    /// One shared material per texture name and blend setting of a node record, on the effect shader.
    static std::shared_ptr<qel::Material> Material(const EffBase& record, std::string_view texture);
    static std::shared_ptr<qel::Material> Material(const EffBase& record) { return Material(record, record.Texture); }
    /// Effects test depth with less-or-equal and are pulled a little towards the viewer.
    static void EnsureFxDepth(qel::Material& material);
    /// The shader of every effect material: the effect shader, else the sprite shader; none when neither exists.
    static std::shared_ptr<qel::Shader> EffectShader();

    /// A mesh file of the object, effect and character folders merged into one mesh with one sub-mesh, white
    /// vertex colours and no normals. None for a missing or damaged file (warned once).
    static std::shared_ptr<qel::Mesh> XMesh(std::string_view name);
    /// The texture file named by the first textured material of a mesh file; none when it names none.
    static std::optional<std::string> XMeshTexture(std::string_view name);
    /// Merges the meshes of a loaded file; the texture name of its first textured material goes to `texture`.
    static std::shared_ptr<qel::Mesh> BuildMesh(std::string_view name, const XFileData& file,
                                                std::optional<std::string>& texture);

    /// How many texture and mesh files were read so far, to show that the caches hold.
    static int FilesRead();
};

} // namespace qel
