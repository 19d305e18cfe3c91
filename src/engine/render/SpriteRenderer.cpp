/*
 * Keeps a flat quad sized to its texture and hands it to the draw source with the object's world
 * matrix, while the texture and tint travel as this renderer's overrides on top of the shared
 * material.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/SceneObject.h"

namespace qel {
namespace {

const std::shared_ptr<Material>& SpriteMaterial()
{
    static const std::shared_ptr<Material> material = Material::Create(Shader::Find("Engine/Sprite"), "sprite");
    return material;
}

} // namespace

SpriteRenderer::SpriteRenderer(SceneObject& object, std::shared_ptr<Texture> texture)
    : Renderer(object), _quad(Mesh::Create("sprite"))
{
    SetMaterial(SpriteMaterial());
    SetTexture(std::move(texture));
    SetTint(Color::White);
}

void SpriteRenderer::SetTexture(std::shared_ptr<Texture> texture)
{
    _texture = std::move(texture);
    Overrides().SetTexture("_MainTex", _texture);
    Rebuild();
}

void SpriteRenderer::SetTint(Color tint)
{
    _tint = tint;
    Overrides().SetColor("_Color", tint);
}

void SpriteRenderer::Rebuild()
{
    // A 200 x 100 texture gives half = (1, 0.5), so a quad of 2 x 1 units. Without a texture all
    // four corners fall on the origin.
    const Vec2 half = _texture ? Vec2(_texture->Width(), _texture->Height()) / (2 * PixelsPerUnit) : Vec2(0);
    const Vec3 points[] = {{-half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}, {half.x, -half.y, 0}};
    const Vec2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    _quad->SetVertices(points);
    _quad->SetUvs(uvs);
    _quad->SetTriangles(triangles);
}

bool SpriteRenderer::Prepare(const Camera&, DrawSource& source)
{
    const Mat4& world = Object().WorldMatrix();
    if (!_texture || !CheckPlacement(world))
        return false;
    source.DrawnMesh = _quad.get();
    source.Model = world;
    // A negative determinant means an odd number of flipped axes, which reverses the winding:
    // scale (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 and counts as not mirrored.
    source.Mirrored = glm::determinant(glm::mat3(world)) < 0;
    return true;
}

Bounds SpriteRenderer::ComputeWorldBounds() const
{
    return _texture ? _quad->GetBounds().Transformed(Object().WorldMatrix()) : Bounds{};
}

} // namespace qel
