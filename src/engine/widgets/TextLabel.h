#pragma once

#include "engine/widgets/Graphic.h"
#include "engine/widgets/TextLayout.h"

#include <string>

namespace qel {

/// Text in a widget's box. It is rasterised at its size times the canvas scale, so it stays crisp on any
/// screen; markup, wrapping and truncation as TextSettings says. Overflows both ways by default. Does not
/// take taps unless asked.
class TextLabel : public Graphic {
public:
    explicit TextLabel(SceneObject& object);

    const std::string& Text() const { return _text; }
    void SetText(std::string text);

    const TextSettings& Settings() const { return _settings; }
    void SetSettings(const TextSettings& settings);
    void SetFont(std::shared_ptr<Font> font);
    int FontSize() const { return _settings.Size; }
    void SetFontSize(int size);
    void SetBold(bool bold);
    void SetAlignment(TextAnchor alignment);
    void SetWrap(bool wrap);
    void SetTruncate(bool truncate);
    void SetLineSpacing(float spacing);
    void SetRichText(bool rich);

    /// Measured at once for the current text and width, also while hidden, in units.
    float PreferredWidth();
    float PreferredHeight();
    /// The layout as last drawn or measured, brought up to date.
    const TextLayout& CurrentLayout();

    /// Window pixels a unit where it stands: its canvas's scale, 1 outside any canvas.
    float PixelsPerUnit() const;

    void Build(UiGeometry& out, float pixelsPerUnit) override;

private:
    void Changed();
    const TextLayout& LayoutAt(float pixelsPerUnit);

    std::string _text;
    TextSettings _settings;
    TextLayout _layout;
    bool _valid = false;
    float _laidOutScale = 0;
    Vec2 _laidOutBox{};
};

} // namespace qel
