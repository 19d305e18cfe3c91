/*
 * Evaluates keyframed numbers and colors over time. Curve and Gradient sort their keys by time
 * when built, then read them through Sample, which relies on that order and on at least one key.
 */
#include "engine/particles/Curve.h"

#include <algorithm>

namespace qel {
namespace {

// Holds the end values outside the keys. Between keys at 0 and 2, a time of 0.5 blends with t =
// 0.25. Where two keys share a time, that time gives the first one's value and later times go on
// from the second, which makes a step.
template <class Key, class Value, class Blend>
auto Sample(const std::vector<Key>& keys, float time, Value Key::*value, Blend blend)
{
    if (time <= keys.front().Time)
        return keys.front().*value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].Time) {
            const float span = keys[i].Time - keys[i - 1].Time;
            const float t = span > 0 ? (time - keys[i - 1].Time) / span : 1;
            return blend(keys[i - 1].*value, keys[i].*value, t);
        }
    }
    return keys.back().*value;
}

} // namespace

Curve Curve::Linear(std::vector<Key> keys)
{
    Curve curve;
    curve._keys = std::move(keys);
    std::ranges::stable_sort(curve._keys, {}, &Key::Time);
    return curve;
}

Curve Curve::EaseInOut(float time0, float value0, float time1, float value1)
{
    Curve curve = Linear({{time0, value0}, {time1, value1}});
    curve._eased = true;
    return curve;
}

float Curve::Evaluate(float time) const
{
    if (_keys.empty())
        return 1;
    return Sample(_keys, time, &Key::Value,
                  [this](float a, float b, float t) { return _eased ? SmoothStep(a, b, t) : LerpUnclamped(a, b, t); });
}

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : _colors(std::move(colors)), _alphas(std::move(alphas))
{
    std::ranges::stable_sort(_colors, {}, &ColorKey::Time);
    std::ranges::stable_sort(_alphas, {}, &AlphaKey::Time);
}

Color Gradient::Evaluate(float time) const
{
    Color color = _colors.empty() ? Color::White
                                  : Sample(_colors, time, &ColorKey::Value,
                                           [](Color a, Color b, float t) { return a + (b - a) * t; });
    // Replaces whatever alpha the color keys blended to, so transparency comes from the alpha keys
    // alone.
    color.A = _alphas.empty() ? 1 : Sample(_alphas, time, &AlphaKey::Alpha, [](float a, float b, float t) {
        return LerpUnclamped(a, b, t);
    });
    return color;
}

} // namespace qel
