#pragma once

#include <span>
#include <string>
#include <vector>

namespace qel {

/// The arithmetic of the draw-lots wheel, without widgets: a plan of draws, and for each a spin of the hand
/// from where it rests, clockwise, several turns with a quartic ease-out, ending exactly over the winning slot;
/// between the draws of a multi-draw a short pause. Angles are radians clockwise from the top, slot i at i π/4;
/// times are seconds.
class DrawLotsSpin {
public:
    static constexpr int Slots = 8;
    static constexpr float OneDuration = 3.6f, SeveralDuration = 1.8f, Pause = 0.45f;

    /// One draw of a sequence.
    struct Draw {
        int Slot = 0;
        std::string Name;
    };
    /// What an Update did.
    enum class Step {
        /// Nothing runs, or a pause goes on.
        Idle,
        /// The next draw's spin began.
        Started,
        Turned,
        /// A draw landed and another follows after the pause.
        Landed,
        /// The last draw landed.
        Finished,
    };

    /// Any slot number wraps into 0..7 (-1 is 7); a missing or empty name is "a prize".
    static std::vector<Draw> MakePlan(std::span<const int> slots, std::span<const std::string> names);
    /// The angle that a spin from `angle` to `slot` ends at.
    static float Target(float angle, int slot, bool several);
    /// The slot under the hand at `angle`.
    static int SlotAt(float angle);

    /// Starts spinning through `plan` from the first draw; nothing for an empty plan.
    void Begin(std::vector<Draw> plan);
    /// Ends at once on the plan's last draw, as when the animation is skipped.
    void Skip(std::vector<Draw> plan);
    /// Moves the sequence on by `seconds`.
    Step Update(float seconds);
    /// Forgets the last result.
    void ClearResult()
    {
        _win = -1;
        _won.clear();
    }
    /// Where the hand rests now, with nothing running.
    void SetAngle(float angle) { _angle = angle; }

    bool Spinning() const { return _spinning; }
    float Angle() const { return _angle; }
    /// The winning slot of the current or last draw; -1 for none.
    int Win() const { return _win; }
    /// The prize of the current or last draw ("" for none); after a skipped multi-draw "N× prizes".
    const std::string& Won() const { return _won; }
    const std::vector<Draw>& Plan() const { return _plan; }
    /// The draw being spun, from 0.
    size_t Index() const { return _index; }
    bool Several() const { return _plan.size() > 1; }

private:
    void StartLotsSpin();

    std::vector<Draw> _plan;
    size_t _index = 0;
    bool _spinning = false;
    float _angle = 0;
    float _from = 0, _to = 0;
    float _elapsed = 0, _duration = 0;
    float _pause = 0;
    int _win = -1;
    std::string _won;
};

} // namespace qel
