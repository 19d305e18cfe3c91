#include "session/present/WarPresenter.h"

#include "engine/widgets/RectTransform.h"
#include "session/SessionContext.h"
#include "session/present/WhileAlive.h"
#include "session/social/WarMap.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/TimedPanels.h"
#include "ui/hud/WarBoard.h"

#include <optional>
#include <vector>

namespace qel {

void WarPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    WarMap& map = _session.Get<WarMap>();
    if (changed.Has(View::WarBoard)) {
        const WarMap::Board& board = map.ShownBoard();
        if (board.Kind == WarMap::BoardKind::None) {
            hud.War().SetWarBoard("", "", std::nullopt, "", {}, {});
        } else {
            std::function<void()> onTab;
            if (!board.Tab.empty())
                onTab = WhileAlive(_session, [&map] { map.NextWarTab(); });
            hud.War().SetWarBoard(board.Title, board.Tab, board.Rows, board.Mine, std::move(onTab),
                                  WhileAlive(_session, [&map] { map.OpenBoard(); }));
        }
    }
    if (changed.Has(View::WarTable)) {
        // Each table asked for since the last frame opens over the one before, as it was asked. A server that
        // sends results again and again would stack a full-screen window for each; past the map's kept tables,
        // the oldest goes.
        for (; _tables < map.TablesOpened(); ++_tables)
            if (const WarMap::Table* table = map.TableNumber(_tables))
                _shown.push_back(hud.ShowWarTable(table->Title, table->Subtitle, table->Headers, table->Widths,
                                                  table->Rows, table->Highlight));
        std::erase_if(_shown, [](const Handle<RectTransform>& shown) { return !shown.Get(); });
        for (; _shown.size() > WarMap::KeptTables; _shown.pop_front())
            _shown.front().Get()->Object().Destroy();
    }
    // The panel takes a hint only once it is built, which its own presenter may have done this frame.
    if (changed.Has(View::EventRevive) || changed.Has(View::Death)) {
        const std::optional<std::string>& hint = map.DeathHint();
        hud.Timed().SetDeathHint(hint ? &*hint : nullptr);
    }
}

} // namespace qel
