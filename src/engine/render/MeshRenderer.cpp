/*
 * Hands RenderSystem a mesh placed by its object's world matrix: culling asks for the world bounds
 * first, and Prepare then fills in the draw source.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/SceneObject.h"

namespace qel {

MeshRenderer::MeshRenderer(SceneObject& object, std::shared_ptr<Mesh> mesh,
                           std::vector<std::shared_ptr<Material>> materials)
    : Renderer(object), _mesh(std::move(mesh))
{
    SetMaterials(std::move(materials));
}

bool MeshRenderer::Prepare(const Camera&, DrawSource& source)
{
    const Mat4& world = Object().WorldMatrix();
    if (!_mesh || !CheckPlacement(world))
        return false;
    source.DrawnMesh = _mesh.get();
    source.Model = world;
    // A negative determinant, as from a scale of (-1, 1, 1), flips the triangles' winding.
    source.Mirrored = glm::determinant(glm::mat3(world)) < 0;
    return true;
}

Bounds MeshRenderer::ComputeWorldBounds() const
{
    return _mesh ? _mesh->GetBounds().Transformed(Object().WorldMatrix()) : Bounds{};
}

} // namespace qel
