/*
 * Animates a word picture from three timed layers plus one lasting faint copy. Show only sets up
 * the sprites and the start time; TickQText has to run each frame to turn the elapsed time into
 * each layer's alpha. The _playing flag ties the two parts together: the kept word stays hidden
 * while it is set, and the tick that ends the animation brings it back.
 */
#include "view/hud/QuestionTexts.h"

#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "view/hud/GameHud.h"
#include "view/kit/PcMenuIcons.h"
#include "view/kit/UiKit.h"

#include <algorithm>

namespace qel {

namespace {

SpritePtr Word(int type)
{
    return PcMenuIcons::Get("QText" + std::to_string(type));
}

} // namespace

// Creates the hidden images once, on first need. _keep is made last and serves as the mark that
// all of them exist; it stays empty when the parent is gone, which the callers check.
void QuestionTexts::EnsureQText()
{
    RectTransform* parent = _parent.Get();
    if (!parent || _keep)
        return;
    for (size_t i = 0; i < _layers.size(); ++i) {
        ImageWidget& layer = UiKit::Image(*parent, "QText" + std::to_string(i), nullptr, Color::Black.WithAlpha(0));
        layer.Object().SetActive(false);
        _layers[i] = layer;
    }
    ImageWidget& keep = UiKit::Image(*parent, "QTextKeep", nullptr, Color::Black.WithAlpha(0));
    keep.Object().SetActive(false);
    _keep = keep;
}

// Centres the image and sizes it from its sprite, which must not be null. A 100 by 50 sprite at
// ratio 1 comes out 60 by 30.
void QuestionTexts::QtPlace(ImageWidget& image, const SpritePtr& sprite, float ratio) const
{
    image.SetSprite(sprite);
    RectTransform& rt = image.Layout();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition({0, Above});
    rt.SetSizeDelta(sprite->Size() * ratio * 0.6f);
}

// A call during a running animation restarts it with the new word. Everything is hidden here, and
// the next tick decides what appears.
void QuestionTexts::Show(int type)
{
    const SpritePtr sprite = Word(type);
    if (!sprite)
        return;
    EnsureQText();
    if (!_keep)
        return;
    _start = Time::Unscaled();
    _playing = true;
    for (size_t i = 0; i < _layers.size(); ++i) {
        ImageWidget& layer = *_layers[i];
        QtPlace(layer, sprite, GameHud::QtRatio[i]);
        layer.Object().SetActive(false);
    }
    _keep->Object().SetActive(false);
}

// A type without a picture leaves the word kept so far unchanged.
void QuestionTexts::SetKeep(int type)
{
    if (type == 0) {
        if (ImageWidget* keep = _keep.Get())
            keep->Object().SetActive(false);
        _keepType = 0;
        return;
    }
    const SpritePtr sprite = Word(type);
    if (!sprite)
        return;
    EnsureQText();
    if (!_keep)
        return;
    _keepType = type;
    QtPlace(*_keep, sprite, 1);
    _keep->SetColor(Color::White.WithAlpha(KeepAlpha));
    _keep->Object().SetActive(!_playing);
}

void QuestionTexts::TickQText()
{
    if (!_playing || !_keep)
        return;
    const float elapsed = Time::Unscaled() - _start;
    bool any = false;
    for (size_t i = 0; i < _layers.size(); ++i) {
        ImageWidget* layer = _layers[i].Get();
        if (!layer)
            continue;
        float alpha = 0;
        // A layer still waiting for its start counts as active, so a gap between two layers does
        // not end the animation early.
        if (elapsed < GameHud::QtBegin[i])
            any = true;
        else {
            const float base = i == 2 ? 1.f : FaintAlpha;
            if (elapsed <= GameHud::QtEnd[i]) {
                alpha = base;
                any = true;
            } else {
                // Fades linearly from the layer's own base: 0.09 past the end, a fifth of
                // FadeTime, leaves 80 percent of it.
                alpha = base * std::clamp(1 - (elapsed - GameHud::QtEnd[i]) / FadeTime, 0.f, 1.f);
                any = any || alpha > 0;
            }
        }
        layer->SetColor(Color::White.WithAlpha(alpha));
        layer->Object().SetActive(alpha > 0);
    }
    // Reached once each layer has faded to 0.
    if (!any) {
        _playing = false;
        if (_keepType != 0)
            _keep->Object().SetActive(true);
    }
}

} // namespace qel
