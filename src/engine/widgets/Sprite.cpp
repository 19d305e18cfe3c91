/*
 * Builds a sprite by keeping its pixels and adding them to the shared atlas, whose slot it then
 * holds.
 */
#include "engine/widgets/Sprite.h"

namespace qel {

Sprite::Sprite(Image pixels, SpriteOptions options) : _pixels(std::move(pixels)), _options(options)
{
    _slot = UiAtlas::Shared().Add(_pixels, 2, true);
}

std::shared_ptr<Sprite> Sprite::Create(Image pixels, SpriteOptions options)
{
    return std::shared_ptr<Sprite>(new Sprite(std::move(pixels), options));
}

} // namespace qel
