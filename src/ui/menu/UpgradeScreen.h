#pragma once

#include "ui/hud/ItemPicker.h"
#include "ui/menu/MenuScreen.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

class GameMenu;
struct InvItem;

/// Refining one weapon or armour piece: three slots (the gear, a stack of refine stones and, for one try, an
/// anti-destroy necklace from the bag), the grade, cost and success rate of the next try, and the button that
/// asks before the session runs the try. While a try runs the screen keeps the menu on itself.
class UpgradeScreen : public MenuScreen {
public:
    static constexpr uint32_t ItemTypeGear = 0;
    static constexpr uint32_t ItemTypeStone = 6;
    static constexpr uint32_t ItemTypeNecklace = 43;
    static constexpr int NecklaceSlot = 7;
    static constexpr const char* Busy = "Upgrade in progress — wait for it to finish.";

    explicit UpgradeScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    bool MayLeave() override;

    // What the session's refine tells the screen.
    void GearDestroyed();
    void ProtectCharge(int left);
    void RebindStone(const std::shared_ptr<InvItem>& bagItem);
    void RebindProtect(const std::shared_ptr<InvItem>& bagItem);

    /// The gear's grade as that stone raises it; with no stone the defence grade of armour, else the item grade.
    static int GrindGrade(const InvItem* gear, const InvItem* stone);
    static bool StoneMatchesGear(const InvItem* stone, const InvItem* gear);
    static bool IsArmorRefinePotion(const InvItem& item);
    /// "Normal", "High", "Top" by a stone's grind level.
    static constexpr const char* GrindLevelNames[] = {"Normal", "High", "Top"};

    const std::shared_ptr<InvItem>& Gear() const { return _gear; }
    const std::shared_ptr<InvItem>& Stone() const { return _stone; }
    const std::shared_ptr<InvItem>& Protect() const { return _protect; }

private:
    /// The pick's current bag object, the pick itself while a try runs, or none once it is gone.
    std::shared_ptr<InvItem> RefreshUpgradePick(const std::shared_ptr<InvItem>& pick) const;
    PickCard UpgradeCard(std::string_view key, const std::shared_ptr<InvItem>& item, bool showQty) const;
    void BuildSlot(RectTransform& content, std::string key, std::string caption, const std::shared_ptr<InvItem>& item,
                   float x, bool showQty, bool equipped);
    void OpenPicker(const std::string& key, const std::string& caption);
    void ChooseGear(std::shared_ptr<InvItem> gear);
    bool Accepts(std::string_view key, const InvItem& item) const;
    void Confirm();
    void Redraw();
    /// The worn necklace when it is an anti-destroy item.
    std::shared_ptr<InvItem> EquippedNecklace() const;

    GameMenu& _menu;
    std::shared_ptr<InvItem> _gear;
    std::shared_ptr<InvItem> _stone;
    std::shared_ptr<InvItem> _protect;
};

} // namespace qel
