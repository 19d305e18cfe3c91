#pragma once

#include <memory>
#include <string_view>

namespace qel {

struct CpsData;
class EffSkin;
class Renderer;
class SceneObject;
class TracePoints;

/// Where the character build hands what its pieces show besides their meshes: grade glows, skin effects,
/// trails and the body aura. The effects layer supplies it; the build cannot be called without one.
class PieceFxSink {
public:
    virtual ~PieceFxSink() = default;

    /// One built piece with something to show, on the character's "Model" object (the trace points' object).
    /// `grade` is the worn grade level, 0 for none; `selfEffect` the piece's own skin effect, or none.
    virtual void AddPiece(SceneObject& model, const CpsData& cps, TracePoints& traces, Renderer* renderer, int grade,
                          std::shared_ptr<const EffSkin> selfEffect) = 0;

    /// The body aura of a full set: an effect-group file name.
    virtual void SetAura(SceneObject& model, std::string_view effectGroup) = 0;
};

} // namespace qel
