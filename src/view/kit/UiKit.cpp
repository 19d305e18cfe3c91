/*
 * Builds the interface's widgets in code, as named child objects under a parent that the caller
 * gives. Rounded boxes, discs and gradients are computed into pixel buffers, stored in one map
 * under a text key and handed out again on later requests. Image puts such a sprite on a new
 * object, and the panels, buttons, fields and bars are put together from Image, Label, Fill and
 * Shine. The map is shared state without a lock. Child names matter: DisabledLook finds a button's
 * parts by "Text", "Line" and "Shine", so a renamed part silently loses its disabled look.
 */
#include "view/kit/UiKit.h"

#include "base/Utf8.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Font.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Shadow.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/Toggle.h"

#include <fmt/format.h>

namespace qel {
namespace {

constexpr char32_t HairSpace = 0x200A;
constexpr char32_t Bullet = 0x2022;

// The clamp comes before the cast because a byte would wrap: 1.2 would give 306, stored as 50,
// instead of 255.
uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(RoundToInt(Clamp01(value) * 255));
}

Color32 ToBytes(Color c)
{
    return {ToByte(c.R), ToByte(c.G), ToByte(c.B), ToByte(c.A)};
}

// Compares squared distance over all four channels, so colours count as equal within about
// 0.00001. One byte step is about 0.004 and still counts as different, and so does a change of
// alpha alone.
bool SameColor(Color a, Color b)
{
    const Color d = a - b;
    return d.R * d.R + d.G * d.G + d.B * d.B + d.A * d.A < 1e-10f;
}

// Hands back a reference to its argument or to the sans font, so the argument must outlive the
// result; the callers pass function-local statics.
const std::shared_ptr<Font>& OrSans(const std::shared_ptr<Font>& font)
{
    return font ? font : UiKit::Sans();
}

// Starts from the button's present tints so that the states not named here keep their values.
// Without a disabled colour, that one stays as it was too.
void SetTints(Button& button, Color pressed, std::optional<Color> disabled)
{
    TintStates tints = button.Tints();
    tints.Pressed = pressed;
    if (disabled)
        tints.Disabled = *disabled;
    button.SetTints(tints);
}

constexpr Color PressedTint{0.8f, 0.8f, 0.8f, 1};

} // namespace

// The colours made by Hex may be set at run time during start-up, so a static object in another
// source file must not read them while it is being initialised.
const Color UiKit::Gold = Hex("7EC8A8");
const Color UiKit::GoldDim = Hex("5A8F78");
const Color UiKit::GoldLine{0.40f, 0.62f, 0.55f, 0.55f};
const Color UiKit::GoldLineFaint{0.40f, 0.62f, 0.55f, 0.28f};
const Color UiKit::PanelFill{0.07f, 0.11f, 0.10f, 0.88f};
const Color UiKit::SlotFill{0.02f, 0.04f, 0.03f, 0.80f};
const Color UiKit::TextMain = Hex("EEF4F1");
const Color UiKit::TextDim = Hex("9AADA4");
const Color UiKit::TanFill{0.22f, 0.38f, 0.32f, 0.97f};
const Color UiKit::TanLine = Hex("5A8F78");
const Color UiKit::ChipFill{0.18f, 0.26f, 0.24f, 0.97f};
const Color UiKit::MetalLine = Hex("5A7068");
const Color UiKit::Hp = Hex("D9453F");
const Color UiKit::HpBack{0.25f, 0.06f, 0.05f, 0.90f};
const Color UiKit::Mp = Hex("3D7BD9");
const Color UiKit::MpBack{0.06f, 0.10f, 0.22f, 0.90f};
const Color UiKit::Green = Hex("5CCB6E");
const Color UiKit::Blue = Hex("5AA9F0");
const Color UiKit::Red = Hex("E5534B");
const Color UiKit::Yellow = Hex("F1C232");

Color UiKit::Hex(std::string_view hex)
{
    if (hex.size() != 6 && hex.size() != 8)
        return Color::Clear;
    // Eight digits fill the 32 bits exactly; the length test above is what keeps the shifts from
    // losing digits.
    uint32_t value = 0;
    for (const char c : hex) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return Color::Clear;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    // With eight digits the low byte is the alpha: "FF000080" gives the colour 0xFF0000 and alpha
    // 128 / 255, about 0.5.
    return hex.size() == 6 ? Color::FromRgb(value) : Color::FromRgb(value >> 8, (value & 0xFF) / 255.f);
}

// Fonts

const std::shared_ptr<Font>& UiKit::Sans()
{
    return Font::Default();
}

const std::shared_ptr<Font>& UiKit::Serif()
{
    // The lookup runs once. If it yields null, the static stays null and each later call falls
    // through to the sans font without trying again.
    static const std::shared_ptr<Font> font =
        Font::Create({"Times New Roman", "Georgia", "Noto Serif", "Droid Serif", "serif"}, 32);
    return OrSans(font);
}

const std::shared_ptr<Font>& UiKit::Combat()
{
    static const std::shared_ptr<Font> font =
        Font::Create({"Impact", "Arial Black", "Helvetica Neue Condensed Black", "Futura Condensed ExtraBold",
                      "Hiragino Sans W8", "sans-serif"},
                     48);
    return OrSans(font);
}

// Sprites

std::unordered_map<std::string, SpritePtr>& UiKit::Sprites()
{
    static std::unordered_map<std::string, SpritePtr> sprites;
    return sprites;
}

// Runs `make` only when the key has no live sprite. The key must therefore name whatever the
// caller wants told apart, since the arguments caught in `make` are not compared.
const SpritePtr& UiKit::Get(const std::string& key, const std::function<SpritePtr()>& make)
{
    // An unordered_map keeps references to its elements valid when it grows, so returned
    // references survive later insertions; erasing the entry would end them.
    SpritePtr& slot = Sprites()[key];
    // A sprite destroyed elsewhere leaves a non-null pointer behind, so the slot is refilled in
    // place and earlier references see the new sprite.
    if (!slot || slot->IsDestroyed())
        slot = make();
    return slot;
}

// Signed distance in pixels from a point to the outline: negative inside, 0 on the edge, positive
// outside. For w = h = 36 and r = 16 the centre gives -2 - 16 = -18, and the middle of the right
// edge gives 16 - 16 = 0.
float UiKit::RoundedRectDistance(float x, float y, float w, float h, float r)
{
    const float cx = w / 2, cy = h / 2;
    // Folds the four quadrants into one and measures from the inner rectangle that holds the
    // corner centres. Both values are positive only in a corner, where the square root below gives
    // the round shape.
    const float qx = std::abs(x - cx) - (cx - r), qy = std::abs(y - cy) - (cy - r);
    return std::min(std::max(qx, qy), 0.f) +
           std::sqrt(std::max(qx, 0.f) * std::max(qx, 0.f) + std::max(qy, 0.f) * std::max(qy, 0.f)) - r;
}

// A negative `stroke` fills the shape, and 0 or more leaves only a band inside the edge. A
// positive `forceSize` makes a full circle of that pixel radius and ignores `radius`. Without
// `top` the sprite is white and `bottom` is unused.
SpritePtr UiKit::MakeRounded(int radius, float stroke, int forceSize, std::optional<Color> top,
                             std::optional<Color> bottom)
{
    // The extra unit leaves a straight strip between the corners: radius 4 gives (2 * 4 + 1) * 4 =
    // 36 pixels a side with corners of 16. A forced size of 64 gives 128 pixels.
    const int side = forceSize > 0 ? 2 * forceSize : (2 * radius + 1) * Oversample;
    const int r = forceSize > 0 ? side / 2 : Oversample * radius;
    // The qualified name is needed because UiKit::Image, the widget maker, hides the pixel buffer
    // type inside this class.
    qel::Image pixels(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Samples at pixel centres, hence the half; this keeps the shape symmetrical.
            const float d = RoundedRectDistance(x + 0.5f, y + 0.5f, static_cast<float>(side), static_cast<float>(side),
                                                static_cast<float>(r));
            // Coverage falls from 1 to 0 over the one pixel around the edge, which smooths the
            // outline.
            float a = Clamp01(0.5f - d);
            // Fades out what lies deeper than the band. The 4 turns units into pixels as
            // Oversample does, so a stroke of 1.2 keeps about 4.8 pixels, and the two must change
            // together.
            if (stroke >= 0)
                a *= Clamp01(d + 0.5f + 4 * stroke);
            Color color = Color::White;
            if (top) {
                // Row 0 takes the bottom colour and the last row the top one, so rows count
                // upwards here. The divisor is at least 3, since even radius 0 gives a side of 4.
                const float t = Clamp01(static_cast<float>(y) / static_cast<float>(side - 1));
                color = bottom.value_or(Color::White) + (*top - bottom.value_or(Color::White)) * t;
            }
            color.A *= a;
            pixels.At(x, y) = ToBytes(color);
        }
    }
    // One pixel more than the corner keeps the curve out of the stretched part: for radius 4,
    // borders of 17 leave 2 of 36 pixels to stretch. Circles get no border, which tells Image not
    // to slice them.
    const float border = forceSize > 0 ? 0.f : static_cast<float>(r + 1);
    return Sprite::Create(std::move(pixels), {.Border = {border, border, border, border}});
}

// Only the red, green and blue of the two colours are used; the alpha comes from the disc's
// outline alone.
SpritePtr UiKit::MakeRadial(Color center, Color edge)
{
    qel::Image pixels(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            // Opaque up to 127 pixels from the middle, then fading to nothing at 128.
            const float a = Clamp01(128 - glm::length(p - Vec2(128, 128)));
            // The light sits off centre, at (96, 166.4), and the colour reaches `edge` 204.8
            // pixels from it. The disc's middle is about 50 pixels away and so gets t of about
            // 0.24.
            const float t = std::min(1.f, glm::length(p - Vec2(96, 166.4f)) / 204.8f);
            const Color c = center + (edge - center) * t;
            pixels.At(x, y) = ToBytes({c.R, c.G, c.B, a});
        }
    }
    return Sprite::Create(std::move(pixels));
}

const SpritePtr& UiKit::Rounded(int radius)
{
    return Get(fmt::format("round{}", radius), [=] { return MakeRounded(radius, -1); });
}

const SpritePtr& UiKit::RoundedStroke(int radius, float stroke)
{
    return Get(fmt::format("stroke{}_{}", radius, stroke), [=] { return MakeRounded(radius, stroke); });
}

const SpritePtr& UiKit::Circle()
{
    // The 32 has no effect here, because the forced size of 64 sets both the side and the corner
    // radius.
    return Get("circle", [] { return MakeRounded(32, -1, 64); });
}

const SpritePtr& UiKit::Ring(float stroke)
{
    return Get(fmt::format("ring{}", stroke), [=] { return MakeRounded(32, stroke, 64); });
}

const SpritePtr& UiKit::Gradient(std::string_view name, Color top, Color bottom, int radius)
{
    // The colours are not part of the key, so a new pair of colours needs a new name or radius.
    return Get(fmt::format("grad{}{}", name, radius), [=] { return MakeRounded(radius, -1, 0, top, bottom); });
}

const SpritePtr& UiKit::RadialDisc(std::string_view name, Color center, Color edge)
{
    return Get(fmt::format("radial{}", name), [=] { return MakeRadial(center, edge); });
}

const SpritePtr& UiKit::Backdrop(Color center, Color edge)
{
    // The key holds the centre rounded to bytes, without its alpha and without `edge`; a request
    // that differs only in those gets the sprite made first.
    const Color32 c = ToBytes(center);
    return Get(fmt::format("backdrop{:02X}{:02X}{:02X}", c.R, c.G, c.B), [=] {
        qel::Image pixels(256, 128);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 256; ++x) {
                // An ellipse around (128, 79.36). The 0.6 weakens the sideways falloff: at the
                // left border, level with the centre, d is about 0.77 and the blend about 0.87,
                // while the corners reach 1.
                const float dy = (y - 79.36f) / 89.6f, dx = (x - 128) / 128.f;
                const float d = std::min(1.f, std::sqrt(dy * dy + 0.6f * dx * dx));
                // The smoothstep curve has no slope at 0 or 1, so neither the centre nor the
                // capped outer area shows a visible ring.
                const float s = d * d * (3 - 2 * d);
                pixels.At(x, y) = ToBytes(center + (edge - center) * Clamp01(s));
            }
        }
        return Sprite::Create(std::move(pixels));
    });
}

// Objects and placement

RectTransform& UiKit::Rect(std::string name, RectTransform& parent)
{
    return parent.Object().CreateChild(std::move(name)).Add<RectTransform>();
}

RectTransform& UiKit::Fill(RectTransform& rt, float inset)
{
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({inset, inset});
    // The upper offset is measured from the parent's top right corner, so going inwards takes a
    // negative value.
    rt.SetOffsetMax({-inset, -inset});
    return rt;
}

// The two anchors coincide, so the size delta is the full size and does not follow the parent.
RectTransform& UiKit::Place(RectTransform& rt, Vec2 anchor, float x, float y, float w, float h)
{
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({w, h});
    // Subtracts the anchor's own place in the reference space and flips y, which runs up in the
    // layout. With anchor (1, 1), x = 900 and y = 10 give (-59, -10); with anchor (0.5, 0), y =
    // 400 gives 38 above the bottom edge.
    rt.SetAnchoredPosition({x - anchor.x * Reference.x, -(y - (1 - anchor.y) * Reference.y)});
    return rt;
}

// Turns the centre into a top-left corner, so the pivot is still the top left: cx = 100 with w =
// 40 starts at 80.
RectTransform& UiKit::PlaceCenter(RectTransform& rt, Vec2 anchor, float cx, float cy, float w, float h)
{
    return Place(rt, anchor, cx - w / 2, cy - h / 2, w, h);
}

// Visual primitives

ImageWidget& UiKit::Image(RectTransform& parent, std::string name, SpritePtr sprite, Color color, bool raycast)
{
    auto& image = Rect(std::move(name), parent).Object().Add<ImageWidget>();
    // Has to be read before the move below, which leaves `sprite` empty. A null sprite is allowed
    // and is shown unsliced.
    const bool sliced = sprite && !sprite->Border().IsZero();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    if (sliced) {
        image.SetType(ImageType::Sliced);
        // Brings corners drawn at four pixels a unit back to size: the 16 pixel corner of radius 4
        // shows as 4 units.
        image.SetPixelsPerUnitMultiplier(Oversample);
    }
    return image;
}

TextLabel& UiKit::Label(RectTransform& parent, std::string name, std::string text, float size, Color color,
                        TextAnchor align, bool bold, std::shared_ptr<Font> font)
{
    auto& label = Rect(std::move(name), parent).Object().Add<TextLabel>();
    TextSettings settings;
    if (font)
        settings.Typeface = std::move(font);
    else
        settings.Typeface = Sans();
    // Half sizes go to the even neighbour, so 9.5 becomes 10 and 12.5 becomes 12.
    settings.Size = RoundToInt(size);
    settings.Bold = bold;
    settings.Alignment = align;
    // Markup in the text is interpreted, so a label that shows typed text has to turn this off, as
    // Input does.
    settings.RichText = true;
    label.SetSettings(settings);
    label.SetColor(color);
    label.SetText(std::move(text));
    // Captions lie over button faces; taking taps here would keep them from the face below.
    label.SetRaycastTarget(false);
    return label;
}

std::string UiKit::Spaced(std::string_view s, int spaces)
{
    // Works on code points, since inserting between bytes would break characters that UTF-8 stores
    // in several.
    const std::u32string chars = Utf8::Decode(s);
    // Also guards the cast below, where a negative count would become a huge size.
    if (chars.size() < 2 || spaces <= 0)
        return std::string(s);
    std::u32string spaced;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0)
            spaced.append(static_cast<size_t>(spaces), HairSpace);
        spaced += chars[i];
    }
    return Utf8::Encode(spaced);
}

// Covers the upper half of the parent and follows its size, because the anchors span that half and
// both offsets are zero.
ImageWidget& UiKit::Shine(RectTransform& parent, int radius, float alpha)
{
    ImageWidget& shine = Image(parent, "Shine", Rounded(radius), Color::White.WithAlpha(alpha));
    shine.Layout().SetAnchors({0, 0.5f}, {1, 1});
    shine.Layout().SetOffsetMin({});
    shine.Layout().SetOffsetMax({});
    return shine;
}

// Hangs from the window's top edge at full width: the pivot is at the top, and the zero width
// delta adds nothing to the anchored span.
ImageWidget& UiKit::TopBar(RectTransform& window, float height)
{
    ImageWidget& bar = Image(window, "TopBar", Gradient("topbar", Hex("D4D6D8"), Hex("74767A"), 2), Color::White);
    bar.Layout().SetAnchors({0, 1}, {1, 1});
    bar.Layout().SetPivot({0.5f, 1});
    bar.Layout().SetSizeDelta({0, height});
    bar.Layout().SetAnchoredPosition({});
    return bar;
}

// Centred in the parent and of fixed size, whatever the parent's size.
ImageWidget& UiKit::Icon(RectTransform& parent, std::string name, UiIcon icon, Color color, float size)
{
    ImageWidget& image = Image(parent, std::move(name), UiIcons::Get(icon), color);
    image.SetPreserveAspect(true);
    image.Layout().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    image.Layout().SetAnchoredPosition({});
    image.Layout().SetSizeDelta({size, size});
    return image;
}

// Composite widgets

RectTransform& UiKit::Panel(RectTransform& parent, std::string name, int radius, std::optional<Color> fill,
                            std::optional<Color> line)
{
    // The root carries no graphic and its parts take no taps, so Clickable on a panel adds its own
    // transparent target.
    RectTransform& panel = Rect(std::move(name), parent);
    // Caps the corners at 4 units; the default of 8 therefore also gives 4.
    const int r = std::min(radius, 4);
    const Color fillColor = fill.value_or(PanelFill);
    Fill(Image(panel, "Fill", Rounded(r), fillColor).Layout());
    // Only these two fills get a shine, and their alpha has to match as well.
    if (SameColor(fillColor, TanFill) || SameColor(fillColor, ChipFill))
        Shine(panel, r, 0.2f);
    Fill(Image(panel, "Line", RoundedStroke(r, 1.2f), line.value_or(GoldLine)).Layout());
    return panel;
}

// Returns the fill, the part a button tints and, with `raycast`, the part that takes taps. The
// shine and the rim do neither.
ImageWidget& UiKit::ButtonFace(RectTransform& rt, bool tan, bool raycast)
{
    const SpritePtr& face = tan ? Gradient("tevaronTeal", Hex("3E9478"), Hex("1B4A3D"), 4)
                                : Gradient("metal", Hex("8C8C8C"), Hex("383838"), 4);
    ImageWidget& fill = Image(rt, "Fill", face, Color::White, raycast);
    Fill(fill.Layout());
    Shine(rt, 4, 0.16f);
    Fill(Image(rt, "Line", RoundedStroke(4, 1.2f), tan ? Gold : MetalLine).Layout());
    return fill;
}

namespace {

/// Greys a push button's caption and rim and hides its shine while it takes no taps: the engine's disabled
/// tint darkens the face only, which left a disabled button reading as a live one.
class DisabledLook : public Component {
public:
    static constexpr Color Caption{0.58f, 0.60f, 0.60f, 0.9f};
    static constexpr Color Rim{0.35f, 0.37f, 0.37f, 0.6f};

    explicit DisabledLook(SceneObject& object) : Component(object)
    {
        // Polls each frame, so callers can disable the button in whatever way they like without
        // telling this component.
        EachFrame(Phase::LateWidgets, [this] { Apply(); });
    }

    void Apply()
    {
        const Button* button = Object().Get<Button>();
        const bool usable = !button || button->AnswersPointer();
        // Acts only on a change. This also protects the saved colours: a second pass while
        // disabled would store the grey as the original.
        if (usable == _usable)
            return;
        _usable = usable;
        SceneObject* text = Object().FindChild("Text");
        SceneObject* line = Object().FindChild("Line");
        if (TextLabel* caption = text ? text->Get<TextLabel>() : nullptr) {
            // Saved at the moment of disabling, so a colour the screen chose earlier comes back. A
            // colour set while disabled is lost when the button is enabled again.
            if (!usable)
                _caption = caption->GetColor();
            caption->SetColor(usable ? _caption : Caption);
        }
        if (ImageWidget* rim = line ? line->Get<ImageWidget>() : nullptr) {
            if (!usable)
                _rim = rim->GetColor();
            rim->SetColor(usable ? _rim : Rim);
        }
        if (SceneObject* shine = Object().FindChild("Shine"))
            shine->SetActive(usable);
    }

private:
    // Starts as usable, so a button that is disabled from the start is greyed on the first pass.
    bool _usable = true;
    Color _caption = Color::White;
    Color _rim = Color::White;
};

TextLabel& ButtonText(RectTransform& root, std::string text, float fontSize)
{
    TextLabel& label =
        UiKit::Label(root, "Text", std::move(text), fontSize, Color::White, TextAnchor::MiddleCenter, true);
    UiKit::Fill(label.Layout());
    auto& shadow = label.Object().Add<Shadow>();
    shadow.SetColor({0, 0, 0, 0.7f});
    // Falls to the right and down, as y runs up.
    shadow.SetDistance({0.6f, -0.6f});
    return label;
}

} // namespace

// The face must exist before the button that tints it. DisabledLook handles the caption, rim and
// shine, which the tint leaves alone.
Button& UiKit::PushButton(RectTransform& parent, std::string name, std::string text, float fontSize, bool tan,
                          TextLabel** label)
{
    RectTransform& root = Rect(std::move(name), parent);
    ImageWidget& face = ButtonFace(root, tan, true);
    TextLabel& caption = ButtonText(root, std::move(text), fontSize);
    if (label)
        *label = &caption;
    auto& button = root.Object().Add<Button>();
    button.SetTargetGraphic(&face);
    SetTints(button, PressedTint, Color{0.6f, 0.6f, 0.6f, 0.7f});
    root.Object().Add<DisabledLook>();
    return button;
}

Button& UiKit::GoldButton(RectTransform& parent, std::string name, std::string text, float fontSize, TextLabel** label)
{
    return PushButton(parent, std::move(name), std::move(text), fontSize, true, label);
}

Button& UiKit::MetalButton(RectTransform& parent, std::string name, std::string text, float fontSize, TextLabel** label)
{
    // The grey face went out of use: both kinds of button are tan now, and callers keep their names.
    return PushButton(parent, std::move(name), std::move(text), fontSize, true, label);
}

// Builds its own face because ButtonFace offers no red one. The part names match those of
// ButtonFace, which DisabledLook relies on.
Button& UiKit::DangerButton(RectTransform& parent, std::string name, std::string text, float fontSize,
                            TextLabel** label)
{
    RectTransform& root = Rect(std::move(name), parent);
    ImageWidget& face = Image(root, "Fill", Gradient("danger", Hex("B8433D"), Hex("5A1A17"), 4), Color::White, true);
    Fill(face.Layout());
    Shine(root, 4, 0.14f);
    Fill(Image(root, "Line", RoundedStroke(4, 1.2f), Hex("D9726B")).Layout());
    TextLabel& caption = ButtonText(root, std::move(text), fontSize);
    if (label)
        *label = &caption;
    auto& button = root.Object().Add<Button>();
    button.SetTargetGraphic(&face);
    SetTints(button, PressedTint, Color{0.55f, 0.55f, 0.55f, 0.6f});
    root.Object().Add<DisabledLook>();
    return button;
}

// `size` scales only the icon, 12.1 units for 22; the caller still has to size the root. The
// "Disc" is a square with corners of 2 units. No DisabledLook is added, and the disabled tint
// stays the engine's.
Button& UiKit::CloseButton(RectTransform& parent, std::string name, float size)
{
    RectTransform& root = Rect(std::move(name), parent);
    ImageWidget& disc = Image(root, "Disc", Gradient("close", Hex("474747"), Hex("151515"), 2), Color::White, true);
    Fill(disc.Layout());
    Fill(Image(root, "Ring", RoundedStroke(2, 1.2f), Hex("BDBDBD")).Layout());
    Icon(root, "Icon", UiIcon::Close, Color::White, 0.55f * size);
    auto& button = root.Object().Add<Button>();
    button.SetTargetGraphic(&disc);
    SetTints(button, PressedTint, std::nullopt);
    return button;
}

Button& UiKit::Clickable(RectTransform& rt, std::function<void()> onClick)
{
    // Reuses a graphic already on the object, so a picture or label becomes the tap target itself
    // and takes the pressed tint.
    Graphic* graphic = rt.Object().Get<Graphic>();
    if (!graphic) {
        auto& clear = rt.Object().Add<ImageWidget>();
        clear.SetColor(Color::Clear);
        graphic = &clear;
    }
    graphic->SetRaycastTarget(true);
    auto& button = rt.Object().Add<Button>();
    button.SetTargetGraphic(graphic);
    SetTints(button, PressedTint, std::nullopt);
    // An empty function is not connected, since calling one would throw.
    if (onClick)
        button.Clicked.Connect(std::move(onClick));
    return button;
}

TextField& UiKit::Input(RectTransform& parent, std::string name, std::string placeholder, bool password)
{
    RectTransform& root = Rect(std::move(name), parent);
    ImageWidget& fill = Image(root, "Fill", Rounded(6), {0.05f, 0.05f, 0.055f, 0.96f}, true);
    Fill(fill.Layout());
    Fill(Image(root, "Line", RoundedStroke(4, 1.2f), GoldLine).Layout());
    // Fill would inset the top and bottom too; the text needs the full height and 12 units at the
    // sides only.
    const auto sideInsets = [](RectTransform& rt) {
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetOffsetMin({12, 0});
        rt.SetOffsetMax({-12, 0});
    };
    TextLabel& text = Label(root, "Text", "", 12, TextMain, TextAnchor::MiddleLeft);
    // Typed markup has to appear as the characters entered, not as formatting.
    text.SetRichText(false);
    sideInsets(text.Layout());
    TextLabel& hint =
        Label(root, "Placeholder", std::move(placeholder), 12, {0.6f, 0.57f, 0.5f, 0.8f}, TextAnchor::MiddleLeft);
    sideInsets(hint.Layout());

    auto& field = root.Object().Add<TextField>();
    field.SetTargetGraphic(&fill);
    field.SetTextLabel(&text);
    field.SetPlaceholder(&hint);
    field.SetCaretColor(Gold);
    field.SetSelectionColor({0.66f, 0.62f, 0.47f, 0.45f});
    if (password) {
        field.SetContent(ContentType::Password);
        field.SetMaskCharacter(Bullet);
    }
    return field;
}

Toggle& UiKit::Checkbox(RectTransform& parent, std::string name, std::string label, bool on)
{
    RectTransform& root = Rect(std::move(name), parent);
    RectTransform& box = Rect("Box", root);
    box.SetAnchors({0, 0.5f}, {0, 0.5f});
    box.SetPivot({0, 0.5f});
    box.SetSizeDelta({13, 13});
    box.SetAnchoredPosition({});
    // Of the parts made here, only this fill takes taps; the mark and the label let them through.
    ImageWidget& fill = Image(box, "Fill", Rounded(3), {0.95f, 0.93f, 0.88f, 1}, true);
    Fill(fill.Layout());
    ImageWidget& check = Icon(box, "Check", UiIcon::Check, Hex("3A2A0A"), 11);
    TextLabel& text = Label(root, "Label", std::move(label), 9.5f, Hex("C9C0AE"), TextAnchor::MiddleLeft);
    Fill(text.Layout());
    // Has to follow Fill, which resets the offsets. The text starts 22 units in, 9 past the 13
    // unit box.
    text.Layout().SetOffsetMin({22, 0});

    auto& toggle = root.Object().Add<Toggle>();
    toggle.SetTargetGraphic(&fill);
    toggle.SetMark(&check);
    toggle.SetIsOn(on, false);
    return toggle;
}

UiKit::Bar UiKit::MakeBar(RectTransform& parent, std::string name, const BarStyle& style)
{
    Bar bar;
    bar.Root = &Rect(std::move(name), parent);
    Fill(Image(*bar.Root, "Back", Rounded(style.Radius), style.Back).Layout());
    bar.Fill = &Image(*bar.Root, "Fill", Rounded(style.Radius), style.Fill);
    // A new bar is full until Set is first called.
    Fill(bar.Fill->Layout());
    // A child of the fill, so the shine shortens along with it.
    ImageWidget& shine = Image(bar.Fill->Layout(), "Shine", Rounded(style.Radius), {1, 1, 1, 0.16f});
    shine.Layout().SetAnchors({0, 0.55f}, {1, 1});
    shine.Layout().SetOffsetMin({});
    shine.Layout().SetOffsetMax({});
    if (style.LabelSize > 0) {
        bar.Label = &Label(*bar.Root, "Text", "", style.LabelSize, TextMain, TextAnchor::MiddleCenter);
        Fill(bar.Label->Layout());
        auto& shadow = bar.Label->Object().Add<Shadow>();
        shadow.SetColor({0, 0, 0, 0.8f});
        shadow.SetDistance({0.6f, -0.6f});
    }
    return bar;
}

// Moves only the fill's right anchor; as its offsets are zero, 0.25 covers exactly a quarter of
// the bar. Without a label argument the old text stays, while an empty one clears it.
void UiKit::Bar::Set(float fraction, std::optional<std::string_view> label) const
{
    if (Fill)
        Fill->Layout().SetAnchorMax({Clamp01(fraction), 1});
    if (label && Label)
        Label->SetText(std::string(*label));
}

// Lists

RectTransform& UiKit::MakeScroll(RectTransform& parent, float x, float y, float w, float h, RectTransform** content)
{
    RectTransform& view = Rect("Scroll", parent);
    // With the top left anchor the reference size cancels out, so x and y count from the parent's
    // own corner.
    Place(view, {0, 1}, x, y, w, h);
    // Nearly invisible, yet hit, so that a drag anywhere in the list scrolls it.
    auto& catcher = view.Object().Add<ImageWidget>();
    catcher.SetColor({0, 0, 0, 0.003f});
    view.Object().Add<RectMask>();

    RectTransform& list = Rect("List", view);
    list.SetAnchors({0, 1}, {1, 1});
    // Pinned at the top, the list grows downwards when its height is set, and its first rows stay
    // in place.
    list.SetPivot({0.5f, 1});
    list.SetAnchoredPosition({});
    list.SetSizeDelta({0, h});

    auto& scroll = view.Object().Add<ScrollView>();
    scroll.SetContent(&list);
    scroll.SetAxes(false, true);
    scroll.SetWheelSensitivity(20);
    if (content)
        *content = &list;
    return view;
}

TextLabel& UiKit::DetailText(RectTransform& parent, float x, float y, float w, float h, std::string text, float size)
{
    RectTransform* content = nullptr;
    MakeScroll(parent, x, y, w, h, &content);
    TextLabel& desc = Label(*content, "Desc", std::move(text), size, Hex("C9C0AE"), TextAnchor::UpperLeft);
    desc.SetWrap(true);
    RectTransform& box = desc.Layout();
    box.SetAnchors({0, 1}, {0, 1});
    box.SetPivot({0, 1});
    box.SetAnchoredPosition({2, 0});
    // Leaves 2 units on the left and 8 on the right, but never goes below 40, so a narrow box
    // still has room to wrap words.
    const float width = std::max(40.f, w - 10);
    // The width must be set before the height is measured, because the line breaks depend on it.
    box.SetSizeDelta({width, h});
    const float preferred = std::max(desc.PreferredHeight(), 8.f);
    box.SetSizeDelta({width, preferred + 8});
    // For h = 100, a text 150 high makes the list 164, which scrolls by 64, while one of 60 keeps
    // it at 100. The measuring happens only here, so a caller that changes the text later must
    // resize both boxes.
    content->SetSizeDelta({content->SizeDelta().x, std::max(h, preferred + 14)});
    return desc;
}

} // namespace qel
