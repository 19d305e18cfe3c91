/*
 * Evaluates a four-key curve in two ways: Eval interpolates between the keys, while Pc adds up
 * slopes from a given start value. Prepared computes those slopes once, and Course::Pc applies
 * them.
 */
#include "data/effect/Curve4.h"

#include "base/Math.h"

#include <limits>

namespace qel {

float Curve4::Eval(float t) const
{
    const float a = Clamp01(Rate1 / 100);
    // The lower bound a keeps the second key from falling before the first.
    const float b = Clamp(Rate2 / 100, a, 1);
    if (t < a)
        return a > 0 ? Lerp(Start, Mid1, t / a) : Mid1;
    if (t < b)
        return a < b ? Lerp(Mid1, Mid2, (t - a) / (b - a)) : Mid2;
    return b < 1 ? Lerp(Mid2, End, (t - b) / (1 - b)) : End;
}

float Curve4::Pc(float u, float f0, float gain, bool alpha) const
{
    return Prepared(alpha).Pc(u, f0, gain);
}

Curve4::Course Curve4::Prepared(bool alpha) const
{
    const float a = Rate1 / 100;
    const float c = Rate2 / 100;
    // Equal keys get slope 0 instead of a division by zero. Rate1 = 20 with Start 0 and Mid1 1
    // gives 5 per unit of u.
    const float s1 = Rate1 == 0 ? 0 : (Mid1 - Start) / a;
    const float s2 = Rate2 - Rate1 == 0 ? 0 : (Mid2 - Mid1) / (c - a);
    float s3 = 0;
    if (Rate2 != 100) {
        if (!alpha)
            s3 = (End - Mid2) / (1 - c);
        else if (End != Mid2)
            s3 = (End - Mid2 - 0.1f) / (1 - c);
    }
    const float cap = alpha ? 1 : std::numeric_limits<float>::max();
    return {.A = a, .C = c, .S1 = s1, .S2 = s2, .S3 = s3, .Cap = cap};
}

float Curve4::Course::Pc(float u, float f0, float gain) const
{
    const float a = A, c = C, cap = Cap;
    if (u <= 0)
        return Clamp(f0, 0, cap);
    float v = f0;
    if (a > 0)
        v = Clamp(v + std::min(u, a) * S1 * gain, 0, cap);
    if (u > a && c > a)
        v = Clamp(v + (std::min(u, c) - a) * S2 * gain, 0, cap);
    // Starts at the later key, so nothing overlaps when c lies before a.
    if (const float last = std::max(a, c); u > last)
        v = Clamp(v + (u - last) * S3 * gain, 0, cap);
    return v;
}

} // namespace qel
