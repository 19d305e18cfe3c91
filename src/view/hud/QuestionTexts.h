#pragma once

#include "base/Handle.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Sprite.h"

#include <array>

namespace qel {

class ImageWidget;

/// The power-up word of a picked-up question item: its picture from the PC interface sheets flies in as three
/// stacked copies of falling size that appear one after another and fade; while a lasting power-up runs, a faint
/// copy of its word stays. Main thread only.
class QuestionTexts {
public:
    /// The layers' alpha while shown: the two large ones are faint.
    static constexpr float FaintAlpha = 100.f / 255;
    static constexpr float KeepAlpha = 50.f / 255;
    /// Each layer fades over this long after its end.
    static constexpr float FadeTime = 0.45f;
    /// Units above the screen's centre.
    static constexpr float Above = 96;

    explicit QuestionTexts(RectTransform& parent) : _parent(parent) {}

    /// Plays the word of power-up `type`; nothing when its picture is missing.
    void Show(int type);
    /// Keeps the faint word of `type` on screen while no animation plays; 0 takes it away.
    void SetKeep(int type);
    /// The per-frame animation step.
    void TickQText();

    bool Playing() const { return _playing; }
    int KeepType() const { return _keepType; }

private:
    void EnsureQText();
    void QtPlace(ImageWidget& image, const SpritePtr& sprite, float ratio) const;

    Handle<RectTransform> _parent;
    std::array<Handle<ImageWidget>, 3> _layers;
    Handle<ImageWidget> _keep;
    float _start = 0;
    bool _playing = false;
    int _keepType = 0;
};

} // namespace qel
