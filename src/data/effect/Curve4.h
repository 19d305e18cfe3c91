#pragma once

namespace qel {

/// A value over a node's life: Start at 0 %, Mid1 at Rate1 %, Mid2 at Rate2 %, End at 100 %.
struct Curve4 {
    float Rate1 = 0;
    float Rate2 = 0;
    float Start = 0;
    float Mid1 = 0;
    float Mid2 = 0;
    float End = 0;

    /// Piecewise linear through the four keys; `t` is the fraction of the life, and holds End past 1.
    float Eval(float t) const;

    /// Accumulated from `f0` along the segments' slopes times `gain`, clamped to 0 and above after every segment.
    /// It runs on past u = 1 along the last slope. The alpha form stays within 0..1 and aims its last segment
    /// 0.1 below End, so that a fade to nothing is gone a little before the node ends.
    float Pc(float u, float f0, float gain, bool alpha) const;

    /// What Pc works out from the curve alone, once, for a loop that asks the same curve of many particles.
    struct Course {
        float A = 0, C = 0, S1 = 0, S2 = 0, S3 = 0, Cap = 0;
        float Pc(float u, float f0, float gain) const;
    };
    Course Prepared(bool alpha) const;
};

} // namespace qel
