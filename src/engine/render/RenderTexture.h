#pragma once

#include "engine/render/Texture.h"

namespace qel {

/// A picture that cameras draw into, with 24-bit depth and a stencil, usable as a texture afterwards. Row 0
/// is the bottom row, as on the screen, so what it shows is the right way up.
class RenderTexture {
public:
    /// None with a log line for a size that a texture could not have.
    static std::shared_ptr<RenderTexture> Create(int width, int height, std::string name = {});
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    ~RenderTexture();

    int Width() const { return _color->Width(); }
    int Height() const { return _color->Height(); }
    /// What materials and widgets draw it with.
    const std::shared_ptr<Texture>& ColorTexture() const { return _color; }

    /// Binds it as the target of drawing, making it on first use. Needs a context.
    void BindTarget();
    /// Its pixels as they are now.
    Image ReadPixels();

private:
    explicit RenderTexture(std::shared_ptr<Texture> color) : _color(std::move(color)) {}

    std::shared_ptr<Texture> _color;
    uint32_t _generation = 0;
    unsigned _framebuffer = 0;
    unsigned _depthStencil = 0;
};

} // namespace qel
