#pragma once

#include "base/Color.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TextLayout.h"
#include "view/kit/UiIcons.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace qel {

class Button;
class Font;
class ImageWidget;
class RectTransform;
class TextField;
class TextLabel;
class Toggle;

/// How MakeBar dresses a bar.
struct BarStyle {
    Color Fill;
    Color Back;
    /// 0 makes a bar without a label.
    float LabelSize = 0;
    int Radius = 2;
};

/// The toolkit that every screen is built with, in code. Screens lay out in the 959 x 438 reference space,
/// origin at the top left, y down; the kit's widgets are named objects that callers find by name. Every
/// panel, face, bar, disc and ring is a sprite computed pixel by pixel on first request and cached by a key
/// for the process. Main thread only.
class UiKit {
public:
    static constexpr Vec2 Reference{959, 438};
    /// Texture pixels a layout unit of the rounded sprites; sliced images show them at that density.
    static constexpr int Oversample = 4;

    static const Color Gold, GoldDim, GoldLine, GoldLineFaint, PanelFill, SlotFill, TextMain, TextDim, TanFill, TanLine,
        ChipFill, MetalLine, Hp, HpBack, Mp, MpBack, Green, Blue, Red, Yellow;

    /// From six (RRGGBB, opaque) or eight (RRGGBBAA) hex digits without the '#'; transparent black for
    /// anything else.
    static Color Hex(std::string_view hex);

    // Fonts: made on first read; a serif or combat font that the system lacks is the sans font.
    static const std::shared_ptr<Font>& Sans();
    static const std::shared_ptr<Font>& Serif();
    static const std::shared_ptr<Font>& Combat();

    // Sprites, cached by key; a second request of a key gives the first sprite whatever the other arguments.
    /// Filled white rounded square of corner radius `radius` units, nine-sliced. Key "round" + radius.
    static const SpritePtr& Rounded(int radius);
    /// Its outline, `stroke` units wide. Key "stroke{radius}_{stroke}".
    static const SpritePtr& RoundedStroke(int radius, float stroke = 1.2f);
    /// A white disc, 128 x 128 pixels. Key "circle".
    static const SpritePtr& Circle();
    /// A white ring in the disc's frame, its band 4 x `stroke` pixels wide. Key "ring" + stroke.
    static const SpritePtr& Ring(float stroke = 1.5f);
    /// A rounded square whose colour runs from `top` to `bottom`. Key "grad" + name + radius.
    static const SpritePtr& Gradient(std::string_view name, Color top, Color bottom, int radius);
    /// A lit disc, 256 x 256, from `center` to `edge`. Key "radial" + name.
    static const SpritePtr& RadialDisc(std::string_view name, Color center, Color edge);
    /// A 256 x 128 vignette from `center` to `edge`. Key "backdrop" + the centre as RRGGBB.
    static const SpritePtr& Backdrop(Color center, Color edge);
    /// The cache itself.
    static std::unordered_map<std::string, SpritePtr>& Sprites();

    // Objects and placement
    /// A new widget object of that name under `parent`, keeping its local placement.
    static RectTransform& Rect(std::string name, RectTransform& parent);
    /// Stretches `rt` over its parent, `inset` units in from every side.
    static RectTransform& Fill(RectTransform& rt, float inset = 0);
    /// Anchors at `anchor` of the parent, pivot top left, size (w, h), its top-left corner at (x, y) of the
    /// reference space from the top left, y down; it keeps its distance from the anchor on any parent size.
    static RectTransform& Place(RectTransform& rt, Vec2 anchor, float x, float y, float w, float h);
    static RectTransform& PlaceCenter(RectTransform& rt, Vec2 anchor, float cx, float cy, float w, float h);

    // Visual primitives
    static ImageWidget& Image(RectTransform& parent, std::string name, SpritePtr sprite, Color color,
                              bool raycast = false);
    /// Font size `size` rounded half to even; rich text on; overflows both ways; never takes taps.
    static TextLabel& Label(RectTransform& parent, std::string name, std::string text, float size, Color color,
                            TextAnchor align = TextAnchor::MiddleLeft, bool bold = false,
                            std::shared_ptr<Font> font = {});
    /// `s` with `spaces` hair spaces between every two characters.
    static std::string Spaced(std::string_view s, int spaces = 1);
    static ImageWidget& Shine(RectTransform& parent, int radius = 4, float alpha = 0.2f);
    static ImageWidget& TopBar(RectTransform& window, float height = 8);
    static ImageWidget& Icon(RectTransform& parent, std::string name, UiIcon icon, Color color, float size);

    // Composite widgets
    static RectTransform& Panel(RectTransform& parent, std::string name, int radius = 8, std::optional<Color> fill = {},
                                std::optional<Color> line = {});
    static ImageWidget& ButtonFace(RectTransform& rt, bool tan, bool raycast = true);
    static Button& GoldButton(RectTransform& parent, std::string name, std::string text, float fontSize,
                              TextLabel** label = nullptr);
    static Button& MetalButton(RectTransform& parent, std::string name, std::string text, float fontSize,
                               TextLabel** label = nullptr);
    static Button& DangerButton(RectTransform& parent, std::string name, std::string text, float fontSize,
                                TextLabel** label = nullptr);
    static Button& CloseButton(RectTransform& parent, std::string name, float size = 22);
    /// Makes a box tappable: its own graphic, or a transparent one, takes taps; `onClick` hears the clicks.
    static Button& Clickable(RectTransform& rt, std::function<void()> onClick = {});
    static TextField& Input(RectTransform& parent, std::string name, std::string placeholder, bool password);
    static Toggle& Checkbox(RectTransform& parent, std::string name, std::string label, bool on);

    /// A progress bar's handle.
    struct Bar {
        RectTransform* Root = nullptr;
        ImageWidget* Fill = nullptr;
        /// None for a bar made without a label.
        TextLabel* Label = nullptr;

        /// Shows `fraction`, clamped to 0..1; sets the label's text when one is given and the bar has a label.
        void Set(float fraction, std::optional<std::string_view> label = std::nullopt) const;
    };
    static Bar MakeBar(RectTransform& parent, std::string name, const BarStyle& style);

    // Lists
    /// A vertical list clipped to (x, y, w, h) from the parent's top left: returns the viewport "Scroll" and
    /// hands out its content "List", as wide as the viewport and h tall until the caller sizes it.
    static RectTransform& MakeScroll(RectTransform& parent, float x, float y, float w, float h,
                                     RectTransform** content = nullptr);
    /// A scrollable, word-wrapped rich-text block; text shorter than the box does not scroll.
    static TextLabel& DetailText(RectTransform& parent, float x, float y, float w, float h, std::string text,
                                 float size);

private:
    static const SpritePtr& Get(const std::string& key, const std::function<SpritePtr()>& make);
    static SpritePtr MakeRounded(int radius, float stroke, int forceSize = 0, std::optional<Color> top = {},
                                 std::optional<Color> bottom = {});
    static float RoundedRectDistance(float x, float y, float w, float h, float r);
    static SpritePtr MakeRadial(Color center, Color edge);
    static Button& PushButton(RectTransform& parent, std::string name, std::string text, float fontSize, bool tan,
                              TextLabel** label);
};

} // namespace qel
