/*
 * Maps a pointer position to a clamped fraction of the bar's width and reports it; without a bar,
 * a callback or a width of at least 1, nothing is reported.
 */
#include "view/hud/ThresholdSlider.h"

#include "engine/widgets/RectTransform.h"

namespace qel {

void ThresholdSlider::Init(RectTransform& bar, std::function<void(float)> set)
{
    _bar = bar;
    _set = std::move(set);
}

void ThresholdSlider::Apply(Vec2 screen)
{
    RectTransform* bar = _bar.Get();
    if (!bar)
        return;
    const auto local = bar->ScreenToLocal(screen);
    const Rect box = bar->LocalRect();
    if (!local || box.Width < 1 || !_set)
        return;
    // With X = -50 and a width of 200, a local x of 0 gives 0.25.
    _set(Clamp01((local->x - box.X) / box.Width));
}

} // namespace qel
