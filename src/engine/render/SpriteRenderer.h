#pragma once

#include "base/Color.h"
#include "engine/render/Renderer.h"

namespace qel {

/// A picture standing in the world at 100 pixels a unit, centred on its object, tinted and seen from both sides.
/// It draws with one shared material; set Materials to draw it otherwise.
class SpriteRenderer : public Renderer {
public:
    static constexpr float PixelsPerUnit = 100;

    explicit SpriteRenderer(SceneObject& object, std::shared_ptr<Texture> texture = nullptr);

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    Color Tint() const { return _tint; }
    void SetTint(Color tint);

    bool Prepare(const Camera& camera, DrawSource& source) override;

protected:
    Bounds ComputeWorldBounds() const override;

private:
    void Rebuild();

    std::shared_ptr<Texture> _texture;
    Color _tint = Color::White;
    std::shared_ptr<Mesh> _quad;
};

} // namespace qel
