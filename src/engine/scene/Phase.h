#pragma once

#include <cstddef>

namespace qel {

/// The steps of a frame, in their order. Within one phase, callbacks run in the order in which they were added.
/// Drawing follows the last phase, and destruction follows drawing.
enum class Phase {
    Input,
    /// The session and the screens.
    Logic,
    /// The components' tasks.
    Tasks,
    Movement,
    /// Key frames pose the bones, and then the animation states choose what plays next.
    Animation,
    AnimationStates,
    Effects,

    // The late steps see where everything has ended up in this frame.
    LatePose,
    LateAnchors,
    LateEffects,
    LateGuards,
    LateCamera,
    /// Whatever is built facing the camera.
    LateBillboards,
    LateWidgets,
};

constexpr size_t PhaseCount = static_cast<size_t>(Phase::LateWidgets) + 1;

} // namespace qel
