#pragma once

#include "session/present/Presenter.h"

#include "base/Handle.h"
#include "session/social/WarMap.h"
#include "view/hud/HudViews.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace qel {

class RectTransform;
class SessionContext;

/// The war lands on the HUD: the small score board with its tab and its tap, the full score tables (each standing
/// once, one asked for again replacing its window, the newest on top, at most as many as the war map keeps), and the
/// death panel's hint while an automatic revive counts down.
class WarPresenter : public Presenter {
public:
    explicit WarPresenter(SessionContext& session) : _session(session) {}

    /// The small board's texts.
    struct BoardText {
        std::string Title;
        std::string Tab;
        std::vector<WarBoardRow> Rows;
        std::string Mine;
    };

    void Present(GameHud& hud, const ViewMarks& changed) override;
    void Drop() override;
    /// The texts of `board` as it stands now (its clock counts to this moment).
    static BoardText Text(const WarMap::Board& board);

private:
    SessionContext& _session;
    uint32_t _tables = 0;
    struct Shown {
        std::string Title;
        Handle<RectTransform> Window;
    };
    /// The tables standing, oldest first; no two of one title.
    std::deque<Shown> _shown;
};

} // namespace qel
