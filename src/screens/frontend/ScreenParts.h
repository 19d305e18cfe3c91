#pragma once

#include "base/Color.h"
#include "engine/widgets/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class Button;
class RawImageWidget;
class RectTransform;
class TextField;
class TextLabel;

/// The small building pieces that the front end's screens share. Places are in the 959 x 438 layout space,
/// top-left corner and size, as UiKit::Place takes them.
namespace ScreenParts {

inline constexpr Vec2 TL{0, 1};
inline constexpr Vec2 TC{0.5f, 1};
inline constexpr Vec2 BL{0, 0};
inline constexpr Vec2 BR{1, 0};
inline constexpr Vec2 C{0.5f, 0.5f};

/// "Logo": our logo, w wide and as high as the picture's aspect asks (w x w when the picture is missing).
RawImageWidget& Logo(RectTransform& parent, float x, float y, float w);
/// The "QEL ONLINE · TEVARON" line at the bottom left.
RectTransform& PoweredBy(RectTransform& parent);
/// Adds a drop shadow and gives the same label back.
TextLabel& Shadowed(TextLabel& text);
TextLabel& Title(RectTransform& parent, std::string text, float y, float size);
TextLabel& Subtitle(RectTransform& parent, std::string text, float y);
/// The round "Back" button at the top left.
RectTransform& BackButton(RectTransform& parent, std::function<void()> onTap);
/// "Error": an empty wrapping line in the error colour.
TextLabel& ErrorLabel(RectTransform& parent, float x, float y, float w);
/// A registration field with its label above it.
TextField& RegField(RectTransform& parent, std::string name, const std::string& label, bool password, float x, float y,
                    int limit);
/// A 1 x 64 sprite that fades smoothly to transparent: opaque at the top, or at the bottom.
const SpritePtr& Fade(bool top);
/// A tappable card with a "Fill" and a "Line".
RectTransform& Card(RectTransform& parent, std::string name, float x, float y, float w, float h,
                    std::function<void()> onTap);
/// A card with a centred "Text".
RectTransform& Chip(RectTransform& parent, std::string name, std::string label, float x, float y, float w, float h,
                    std::function<void()> onTap);
/// A small arrow button: "Fill", "Line" and a chevron "Icon", mirrored when it points left.
RectTransform& Arrow(RectTransform& parent, std::string name, float x, float y, float w, float h, int radius,
                     float iconSize, bool left, std::function<void()> onTap);
/// The pager's 28 x 24 arrow at x.
RectTransform& PagerArrow(RectTransform& parent, std::string name, float x, bool left, std::function<void()> onTap);
/// The wizard's 44 x 34 look arrow.
RectTransform& LookArrow(RectTransform& parent, std::string name, float x, float y, bool left,
                         std::function<void()> onTap);
/// An empty label that wraps, truncates below its box and spaces its lines by 1.08.
TextLabel& Wrapped(RectTransform& parent, std::string name, float size, Color color, bool centred = false);
/// Paints a card selected (tan, gold line) or plain.
void PaintCard(RectTransform& card, bool selected);

/// Every line of the PC text entry; empty when it has none or the lookup fails in any way.
std::vector<std::string> PcText(std::string_view id);
/// Line `index` of it, trimmed; `fallback` when there is no such line or it is blank.
std::string PcLine(std::string_view id, size_t index, std::string_view fallback);

} // namespace ScreenParts
} // namespace qel
