#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Handle.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace qel {

class CanvasGroup;
class Graphic;
class HudProjector;
class ImageWidget;

/// Floating numbers and words over the world: damage dealt and taken, heals, misses, level-ups. Each pops, rises,
/// drifts and fades over its world point and goes after Life seconds. Plain numbers are drawn with the PC digit
/// sheet; heals, words and anything the sheet cannot draw fall back to a bold label in the caller's colour and
/// size. Main thread only.
class DamagePopups {
public:
    static constexpr float Life = 1.2f;
    static constexpr float PopPhase = 0.15f;
    static constexpr float StartScale = 1.6f;
    static constexpr float FadeFactor = 2.2f;
    static constexpr float Rise = 34;
    static constexpr float MaxDrift = 18;
    /// Live popups at most: a flood of hits from the server replaces the oldest instead of piling up widgets.
    static constexpr size_t MaxPopups = 64;

    DamagePopups(RectTransform& hudRoot, const HudProjector& projector) : _root(hudRoot), _projector(projector) {}

    /// Spawns one popup at `world`, `lift` layout units higher on screen, and places it at once. A critical text
    /// loses a trailing "!".
    void Show(Vec3 world, std::string text, Color color, float size, bool critical, float lift = 0);
    /// Places every live popup and removes those older than Life; the late driver's pass.
    void UpdatePopups();
    size_t Count() const { return _popups.size(); }

    /// The characters 0..9 of `text`, in order.
    static std::string ExtractDigits(std::string_view text);

private:
    struct Popup {
        Handle<RectTransform> Root;
        Handle<CanvasGroup> Fade;
        Vec3 World{};
        float Born = 0;
        float Drift = 0;
        float Lift = 0;
    };

    /// A plain image of `sprite`, `width` x `height`, with its left-middle at `x` on the popup's row.
    static ImageWidget& PlaceDamageSprite(RectTransform& root, std::string name, SpritePtr sprite, float width,
                                          float height, float x);
    static bool TryBuildDamageArt(RectTransform& root, std::string_view text, bool critical, bool incoming);
    static void StyleDamageShadow(Graphic& graphic, bool critical);
    void PlacePopup(Popup& popup) const;

    Handle<RectTransform> _root;
    const HudProjector& _projector;
    std::vector<Popup> _popups;
};

} // namespace qel
