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
};

} // namespace qel
