#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/UpgradeMenuView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

class GameMenu;
struct InvItem;

/// Refining one weapon or armour piece: three slots (the gear, a stack of refine stones and, for one try, an
/// anti-destroy necklace from the bag), the grade, cost and success rate of the next try, and the button that
/// asks before the session runs the try. While a try runs the screen keeps the menu on itself.
class UpgradeScreen : public MenuScreen, public UpgradeMenuView {
public:
    static constexpr int NecklaceSlot = UpgradeMenuModel::NecklaceSlot;

    explicit UpgradeScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    bool MayLeave() override;
    void Present(UpgradeMenuModel model) override;
    UpgradePicks Picks() const override { return _picks; }

    // What the session's refine tells the screen.
    void GearDestroyed();
    void ProtectCharge(int left);
    void RebindStone(const std::shared_ptr<InvItem>& bagItem);
    void RebindProtect(const std::shared_ptr<InvItem>& bagItem);

    /// Puts `item` in the slot (none empties it), and shows the screen again. A new gear empties the stone slot
    /// unless `keepStone`.
    void Choose(UpgradeSlot slot, std::shared_ptr<InvItem> item, bool keepStone = true);

    const std::shared_ptr<InvItem>& Gear() const { return _picks.Gear; }
    const std::shared_ptr<InvItem>& Stone() const { return _picks.Stone; }
    const std::shared_ptr<InvItem>& Protect() const { return _picks.Protect; }

    /// A slot was tapped: offer the bag items that fit it. Carries the slot's caption and the picks.
    Signal<UpgradeSlot, std::string, UpgradePicks> SlotTapped;
    /// Ask, then run a try with the picks.
    Signal<UpgradePicks> UpgradeTapped;
    /// Leaving or closing was refused while a try runs.
    Signal<> LeaveRefused;

private:
    void BuildSlot(RectTransform& content, UpgradeSlot slot, std::string key, const UpgradeMenuModel::Slot& model,
                   float x);
    void Redraw();

    GameMenu& _menu;
    UpgradeMenuModel _model;
    UpgradePicks _picks;
};

} // namespace qel
