#pragma once

#include "engine/widgets/Graphic.h"
#include "engine/widgets/Sprite.h"

namespace qel {

enum class ImageType { Simple, Sliced, Filled };
/// Where a radial fill begins.
enum class FillOrigin { Bottom, Right, Top, Left };

/// Shows a sprite tinted by its colour: stretched, nine-sliced or radially filled. Without a sprite it is a
/// solid rectangle of its colour.
class ImageWidget : public Graphic {
public:
    explicit ImageWidget(SceneObject& object) : Graphic(object) {}

    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite);

    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    /// Nine-slicing: sprite pixels a unit are the sprite's own divided by 100, times this; 1 by default.
    float PixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);
    /// Simple images: fits the sprite into the box without stretching it, centred.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on);

    /// Radial fills: the share shown, 0..1; 1 by default.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _clockwise; }
    void SetFillClockwise(bool clockwise);
    FillOrigin GetFillOrigin() const { return _origin; }
    void SetFillOrigin(FillOrigin origin);

    void Build(UiGeometry& out, float pixelsPerUnit) override;

    /// A small white sprite that solid rectangles use, so that they batch with everything else.
    static const SpritePtr& WhiteSprite();

private:
    void BuildSliced(UiGeometry& out, const Sprite& sprite, Rect box);
    void BuildRadial(UiGeometry& out, const Sprite& sprite, Rect box);

    SpritePtr _sprite;
    ImageType _type = ImageType::Simple;
    float _ppuMultiplier = 1;
    bool _preserveAspect = false;
    float _fillAmount = 1;
    bool _clockwise = true;
    FillOrigin _origin = FillOrigin::Bottom;
};

} // namespace qel
