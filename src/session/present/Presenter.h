#pragma once

namespace qel {

class GameHud;
class ViewMarks;

/// Draws one part of the HUD from the session's state. It runs once a frame after the tick and redraws when
/// the topics marked its part (see View), or when what it shows has moved on its own.
class Presenter {
public:
    virtual ~Presenter() = default;

    virtual void Present(GameHud& hud, const ViewMarks& changed) = 0;
    /// Runs in place of Present while there is no HUD: lets go of what is shown only as it happens (lines, numbers
    /// over the world, flashes, a window that opens on an event), so that a HUD that comes later does not play it
    /// late. The marks wait for the HUD all the same.
    virtual void Drop() {}
};

} // namespace qel
