#pragma once

#include "model/PlayerRecords.h"
#include "ui/menu/MenuScreen.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class GameMenu;
struct InvItem;

/// A running trade with another player: both offers as 5 x 2 boxes, the gold each side puts in, lock, agree
/// and cancel, and the bag from which items are offered.
class TradeScreen : public MenuScreen {
public:
    explicit TradeScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;

    /// "Agreed", "Locked — waiting to agree" or "Open".
    static std::string_view StatusLine(bool locked, bool agreed);

private:
    void BuildTradeSide(RectTransform& content, float x, const std::string& title, const std::string& name,
                        std::string_view status, const std::vector<TradeSlot>& slots, bool ours);
    void BuildBag(RectTransform& content);

    GameMenu& _menu;
    /// The own offer's slot last tapped, told by its box cell.
    std::optional<TradeSlot> _selectedOffer;
    std::shared_ptr<InvItem> _selectedBag;
    float _scrollY = 0;
};

} // namespace qel
