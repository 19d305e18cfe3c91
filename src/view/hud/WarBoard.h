#pragma once

#include "base/Handle.h"
#include "engine/widgets/RectTransform.h"
#include "view/hud/HudViews.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qel {

class TextLabel;

/// The two displays of a war event's scores: the small board at the HUD's left that shows the running scores
/// while the event lasts, and the modal score table of results. Names in them come from players and are shown
/// as they are, never as markup. Main thread only.
class WarBoard {
public:
    static constexpr float WarBoardW = 176, WarRowH = 11;
    static constexpr int WarBoardRows = 6;

    using Row = WarBoardRow;

    explicit WarBoard(RectTransform& safeRoot) : _safeRoot(safeRoot) {}

    /// Fills and shows the board; no rows (as opposed to an empty list) hide it. `onTab` hears the tab chip,
    /// `onOpen` the rest of the board.
    void SetWarBoard(std::string_view title, std::string_view tab, const std::optional<std::vector<Row>>& rows,
                     std::string_view mine, std::function<void()> onTab, std::function<void()> onOpen);
    bool Shown() const;

    /// A table of results under `parent`, stretched over it and on top of its other children: a title, a
    /// subtitle, one column per header and width (layout units; columns without a width are left out), the
    /// rows, and one highlighted row (any index outside the rows for none). Its close button and shade
    /// destroy it; each call makes a new table.
    static RectTransform& BuildWarTable(RectTransform& parent, std::string_view title, std::string_view subtitle,
                                        std::span<const std::string> headers, std::span<const float> widths,
                                        std::span<const std::vector<std::string>> rows, int highlight);

private:
    void Build();

    Handle<RectTransform> _safeRoot;
    Handle<RectTransform> _board;
    Handle<RectTransform> _tab;
    Handle<TextLabel> _title, _tabLabel, _mine;
    std::array<Handle<TextLabel>, WarBoardRows> _left, _right;
    std::function<void()> _warTabTap, _warOpen;
};

} // namespace qel
