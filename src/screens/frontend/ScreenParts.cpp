/*
 * Builds the front end's recurring widgets from UiKit pieces and reads display texts from the game
 * data with a fallback. The builders create named children under the given parent and return a
 * reference, so callers can adjust the result. Card and Arrow are the bases: Chip adds a text to a
 * card, while PagerArrow and LookArrow fix the sizes of an arrow. The child names "Fill" and
 * "Line" are a contract, since later painting finds the pieces by them. The logo and the two fades
 * are kept in static variables and shared.
 */
#include "screens/frontend/ScreenParts.h"

#include "base/Log.h"
#include "base/Text.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Shadow.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "view/kit/UiKit.h"

#include <cmath>

namespace qel::ScreenParts {
namespace {

/// The logo, loaded once; a missing file is tried again at the next call.
const std::shared_ptr<Texture>& LogoTexture()
{
    static std::shared_ptr<Texture> logo;
    if (!logo) {
        const Path file = Folders::Assets() / "Branding" / "tevaron_logo.png";
        // A picture that can't be decoded leaves the pointer null as well, so it too is tried
        // again at the next call.
        if (Files::IsFile(file))
            if (auto image = ImageCodec::Decode(Files::Read(file)))
                logo =
                    Texture::FromImage(*image, {.Name = "tevaron_logo", .Mipmaps = false, .Wrap = TextureWrap::Clamp});
    }
    return logo;
}

SpritePtr MakeFade(bool top)
{
    Image pixels(1, 64, Color32{255, 255, 255, 0});
    for (int i = 0; i < 64; ++i) {
        // x goes from 0 to 1 over the 64 rows, or from 1 to 0. For top, row 0 is transparent and
        // row 63 opaque.
        const float x = top ? i / 63.f : 1 - i / 63.f;
        // The smoothstep curve is level at both ends, so the fade shows no hard edge. x = 0.25
        // gives about 0.156 and thus alpha 40; x = 0.5 gives one half.
        const float s = x * x * (3 - 2 * x);
        pixels.At(0, i).A = static_cast<uint8_t>(std::lround(s * 255));
    }
    return Sprite::Create(std::move(pixels));
}

} // namespace

RawImageWidget& Logo(RectTransform& parent, float x, float y, float w)
{
    auto& image = UiKit::Rect("Logo", parent).Object().Add<RawImageWidget>();
    image.SetRaycastTarget(false);
    const auto& texture = LogoTexture();
    // Square until a texture says otherwise. A 400 x 100 picture at w = 200 gets a height of 50.
    // The width test keeps the division below from dividing by zero.
    float h = w;
    if (texture && texture->Width() > 0) {
        image.SetTexture(texture);
        h = w * static_cast<float>(texture->Height()) / static_cast<float>(texture->Width());
    } else {
        // With no picture the widget keeps its place in the layout but is fully transparent.
        image.SetColor({1, 1, 1, 0});
    }
    UiKit::Place(image.Layout(), TL, x, y, w, h);
    return image;
}

RectTransform& PoweredBy(RectTransform& parent)
{
    // The y still counts from the top: 408 + 20 leaves 10 of the 438 units below the line.
    RectTransform& line = UiKit::Place(UiKit::Rect("PoweredBy", parent), BL, 28, 408, 300, 20);
    UiKit::Fill(Shadowed(UiKit::Label(line, "Text", "QEL ONLINE  ·  TEVARON", 9, UiKit::Hex("7EC8A8"))).Layout());
    return line;
}

TextLabel& Shadowed(TextLabel& text)
{
    // Each call adds a Shadow, so call it once for a label.
    auto& shadow = text.Object().Add<Shadow>();
    shadow.SetColor({0, 0, 0, 0.85f});
    shadow.SetDistance({1, -1});
    return text;
}

TextLabel& Title(RectTransform& parent, std::string text, float y, float size)
{
    TextLabel& title = UiKit::Label(parent, "Title", std::move(text), size, UiKit::Gold, TextAnchor::MiddleLeft, true);
    // Here y is the vertical middle of the text, not its top: y 22 with size 16 gives a box from 6
    // to 38.
    UiKit::Place(title.Layout(), TL, 56, y - size, 520, 2 * size);
    auto& shadow = title.Object().Add<Shadow>();
    shadow.SetColor({0.2f, 0.55f, 0.45f, 0.4f});
    shadow.SetDistance({0, -1});
    return title;
}

TextLabel& Subtitle(RectTransform& parent, std::string text, float y)
{
    TextLabel& subtitle = UiKit::Label(parent, "Subtitle", std::move(text), 9, UiKit::TextDim);
    // Also centred on y: 40 gives a box from 33 to 47.
    UiKit::Place(subtitle.Layout(), TL, 56, y - 7, 520, 14);
    return subtitle;
}

RectTransform& BackButton(RectTransform& parent, std::function<void()> onTap)
{
    // PlaceCenter takes the middle, so the 28 wide disc spans 17 to 45 both ways.
    RectTransform& back = UiKit::PlaceCenter(UiKit::Rect("Back", parent), TL, 31, 31, 28, 28);
    UiKit::Fill(UiKit::Image(back, "Disc", UiKit::Circle(), UiKit::SlotFill, true).Layout());
    UiKit::Fill(UiKit::Image(back, "Ring", UiKit::Ring(1.2f), UiKit::GoldLine).Layout());
    UiKit::Icon(back, "Icon", UiIcon::Back, UiKit::TextMain, 16);
    UiKit::Clickable(back, std::move(onTap));
    return back;
}

TextLabel& ErrorLabel(RectTransform& parent, float x, float y, float w)
{
    // Centred by default; screens that want the line at the left set the alignment afterwards.
    TextLabel& error = UiKit::Label(parent, "Error", "", 9, UiKit::Hex("F08A80"), TextAnchor::MiddleCenter);
    error.SetWrap(true);
    // Failure texts come from servers and web services: shown as they are, never as markup.
    error.SetRichText(false);
    UiKit::Place(error.Layout(), TL, x, y, w, 14);
    return error;
}

TextField& RegField(RectTransform& parent, std::string name, const std::string& label, bool password, float x, float y,
                    int limit)
{
    // The caption's name is made from the field's before that string is moved into Input below;
    // swapping the two would use a moved-from string.
    TextLabel& caption = UiKit::Label(parent, name + "L", UiKit::Spaced(label, 1), 8, UiKit::Hex("B5AC99"));
    UiKit::Place(caption.Layout(), TL, x, y, 330, 12);
    TextField& field = UiKit::Input(parent, std::move(name), "", password);
    field.SetCharacterLimit(limit);
    // The caption takes 12 units and the input starts 16 below y, so a whole field is 46 high.
    // Rows need at least that distance.
    UiKit::Place(*field.Object().Get<RectTransform>(), TL, x, y + 16, 330, 30);
    return field;
}

const SpritePtr& Fade(bool top)
{
    static SpritePtr fadeTop, fadeBottom;
    // Each direction has its own sprite, made at the first request. The static variables keep the
    // returned reference valid for later calls.
    SpritePtr& kept = top ? fadeTop : fadeBottom;
    if (!kept)
        kept = MakeFade(top);
    return kept;
}

RectTransform& Card(RectTransform& parent, std::string name, float x, float y, float w, float h,
                    std::function<void()> onTap)
{
    RectTransform& card = UiKit::Place(UiKit::Rect(std::move(name), parent), TL, x, y, w, h);
    // PaintCard looks for the names "Fill" and "Line" and puts back exactly these two colours for
    // a plain card. Keep both functions in step.
    UiKit::Fill(UiKit::Image(card, "Fill", UiKit::Rounded(6), UiKit::ChipFill, true).Layout());
    UiKit::Fill(UiKit::Image(card, "Line", UiKit::RoundedStroke(6, 1.2f), UiKit::GoldLineFaint).Layout());
    UiKit::Clickable(card, std::move(onTap));
    return card;
}

RectTransform& Chip(RectTransform& parent, std::string name, std::string label, float x, float y, float w, float h,
                    std::function<void()> onTap)
{
    // The card comes first and the label is added to it, so PaintCard works on a chip too.
    RectTransform& chip = Card(parent, std::move(name), x, y, w, h, std::move(onTap));
    UiKit::Fill(UiKit::Label(chip, "Text", std::move(label), 10, UiKit::TextMain, TextAnchor::MiddleCenter).Layout());
    return chip;
}

RectTransform& Arrow(RectTransform& parent, std::string name, float x, float y, float w, float h, int radius,
                     float iconSize, bool left, std::function<void()> onTap)
{
    RectTransform& arrow = UiKit::Place(UiKit::Rect(std::move(name), parent), TL, x, y, w, h);
    UiKit::Fill(UiKit::Image(arrow, "Fill", UiKit::Rounded(radius), UiKit::ChipFill, true).Layout());
    UiKit::Fill(UiKit::Image(arrow, "Line", UiKit::RoundedStroke(radius, 1.2f), UiKit::GoldLine).Layout());
    // There is one chevron, pointing right. A scale of -1 in x mirrors the icon alone, so the
    // frame and its tap area stay as they are.
    ImageWidget& icon = UiKit::Icon(arrow, "Icon", UiIcon::ChevronRight, UiKit::TextMain, iconSize);
    if (left)
        icon.Layout().SetScale({-1, 1});
    UiKit::Clickable(arrow, std::move(onTap));
    return arrow;
}

RectTransform& PagerArrow(RectTransform& parent, std::string name, float x, bool left, std::function<void()> onTap)
{
    RectTransform& arrow = Arrow(parent, std::move(name), x, 0, 28, 24, 4, 14, left, std::move(onTap));
    // Used without a null check because Arrow has just made this child. Renaming "Fill" there
    // would break this line.
    arrow.Object().FindChild("Fill")->Get<ImageWidget>()->SetColor(UiKit::PanelFill);
    return arrow;
}

RectTransform& LookArrow(RectTransform& parent, std::string name, float x, float y, bool left,
                         std::function<void()> onTap)
{
    return Arrow(parent, std::move(name), x, y, 44, 34, 6, 16, left, std::move(onTap));
}

TextLabel& Wrapped(RectTransform& parent, std::string name, float size, Color color, bool centred)
{
    TextLabel& text = UiKit::Label(parent, std::move(name), "", size, color,
                                   centred ? TextAnchor::MiddleCenter : TextAnchor::UpperLeft);
    text.SetWrap(true);
    text.SetTruncate(true);
    text.SetLineSpacing(1.08f);
    return text;
}

void PaintCard(RectTransform& card, bool selected)
{
    // Either piece may be missing and is then skipped, so a card with only one of them can be
    // painted as well.
    if (SceneObject* fill = card.Object().FindChild("Fill"))
        fill->Get<ImageWidget>()->SetColor(selected ? UiKit::TanFill : UiKit::ChipFill);
    if (SceneObject* line = card.Object().FindChild("Line"))
        line->Get<ImageWidget>()->SetColor(selected ? UiKit::Gold : UiKit::GoldLineFaint);
}

std::vector<std::string> PcText(std::string_view id)
{
    // A failed lookup costs the caller a text, not the whole screen: the exception ends here with
    // a warning.
    try {
        return GameData::GameExText(id);
    } catch (const std::exception& error) {
        Log::Warning("[FRONT] text {}: {}", id, error.what());
        return {};
    }
}

std::string PcLine(std::string_view id, size_t index, std::string_view fallback)
{
    const auto lines = PcText(id);
    // The index is tested first, which keeps the access in range. With the lines "  Knight " and
    // "", index 0 gives "Knight", while 1 and 2 give the fallback, which is returned untrimmed.
    if (index >= lines.size() || IsBlank(lines[index]))
        return std::string(fallback);
    return std::string(Trim(lines[index]));
}

} // namespace qel::ScreenParts
