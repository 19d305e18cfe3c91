#pragma once

#include "engine/widgets/UiAtlas.h"

#include <memory>

namespace qel {

/// Borders of a nine-sliced sprite, in its pixels.
struct SpriteBorder {
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;

    bool IsZero() const { return Left == 0 && Bottom == 0 && Right == 0 && Top == 0; }
};

struct SpriteOptions {
    /// As a fraction of the picture; the default is its centre.
    Vec2 Pivot{0.5f, 0.5f};
    float PixelsPerUnit = 100;
    SpriteBorder Border;
};

/// A picture that widgets show, packed into the shared atlas. It keeps its own pixels too, for whoever wants
/// to read them back. Shared by pointer; destroying one only marks it, so that caches can make it anew.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(Image pixels, SpriteOptions options = {});

    const Image& Pixels() const { return _pixels; }
    int Width() const { return _pixels.Width; }
    int Height() const { return _pixels.Height; }
    Vec2 Size() const { return {_pixels.Width, _pixels.Height}; }
    Vec2 Pivot() const { return _options.Pivot; }
    float PixelsPerUnit() const { return _options.PixelsPerUnit; }
    const SpriteBorder& Border() const { return _options.Border; }
    const UiAtlasSlot& Slot() const { return _slot; }

    void Destroy() { _destroyed = true; }
    bool IsDestroyed() const { return _destroyed; }

private:
    Sprite(Image pixels, SpriteOptions options);

    Image _pixels;
    SpriteOptions _options;
    UiAtlasSlot _slot;
    bool _destroyed = false;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace qel
