#pragma once

#include "engine/widgets/Graphic.h"

#include <memory>

namespace qel {

class Texture;

/// Shows a whole texture, or the part of it that a UV rectangle picks; a negative width or height mirrors
/// it. Without a texture it is a solid rectangle of its colour. It draws apart from the atlas, so each one
/// costs a draw of its own.
class RawImageWidget : public Graphic {
public:
    explicit RawImageWidget(SceneObject& object) : Graphic(object) {}

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    /// In texture coordinates, v from the bottom; the whole texture by default.
    const Rect& UvRect() const { return _uv; }
    void SetUvRect(const Rect& uv);

    void Build(UiGeometry& out, float pixelsPerUnit) override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uv{0, 0, 1, 1};
};

} // namespace qel
