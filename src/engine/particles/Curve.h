#pragma once

#include "base/Color.h"

#include <vector>

namespace qel {

/// A number over a time from 0 to 1, through keys; before the first and after the last it holds.
class Curve {
public:
    struct Key {
        float Time = 0;
        float Value = 0;
    };

    Curve() = default;
    /// The same everywhere.
    explicit Curve(float constant) : _keys{{0, constant}} {}
    /// Straight lines between keys, which are sorted by time here.
    static Curve Linear(std::vector<Key> keys);
    /// Easing in and out between two keys.
    static Curve EaseInOut(float time0, float value0, float time1, float value1);

    float Evaluate(float time) const;
    bool IsEmpty() const { return _keys.empty(); }

private:
    std::vector<Key> _keys;
    bool _eased = false;
};

/// A colour over a time from 0 to 1: colour keys and alpha keys apart, each blended linearly.
class Gradient {
public:
    struct ColorKey {
        float Time = 0;
        Color Value;
    };
    struct AlphaKey {
        float Time = 0;
        float Alpha = 1;
    };

    /// White and opaque throughout.
    Gradient() = default;
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);

    Color Evaluate(float time) const;

private:
    std::vector<ColorKey> _colors;
    std::vector<AlphaKey> _alphas;
};

} // namespace qel
