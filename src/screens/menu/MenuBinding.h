#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace qel {

class GameMenu;
class SessionContext;
class UpgradeScreen;
enum class UpgradeSlot;
struct UpgradePicks;
struct InvItem;

/// Ties the menu's screens to one live session, as the HUD's binding ties the HUD: it has a screen's presenter
/// hand it its model right before the menu builds it, and takes the screens' taps to the topics. It sits on the
/// session's object, so every tie ends with the session.
class MenuBinding : public Component {
public:
    MenuBinding(SceneObject& object, SessionContext& session, GameMenu& menu);

    /// Binds `menu` to `session`, on the session's object.
    static MenuBinding& Attach(SessionContext& session, GameMenu& menu);

private:
    /// The frame's requests on opening a tab, what ends with a close, and the question before closing on a trade.
    void HearFrame(GameMenu& menu);
    void HearQuests(GameMenu& menu);
    void HearInventory(GameMenu& menu);
    void HearCharacter(GameMenu& menu);
    void HearStats(GameMenu& menu);
    void HearTrade(GameMenu& menu);
    void HearLocker(GameMenu& menu);
    void HearItemBank(GameMenu& menu);
    void HearItemShop(GameMenu& menu);
    void HearUpgrade(GameMenu& menu);
    void HearMarket(GameMenu& menu);
    void HearMyShop(GameMenu& menu);
    void HearShop(GameMenu& menu);
    void HearSettings(GameMenu& menu);
    void HearGames(GameMenu& menu);
    void HearPet(GameMenu& menu);
    void HearBosses(GameMenu& menu);
    void HearRankings(GameMenu& menu);
    void HearRecords(GameMenu& menu);
    void HearSkills(GameMenu& menu);
    void HearEvents(GameMenu& menu);
    void HearRewards(GameMenu& menu);
    void HearAttendance(GameMenu& menu);
    void HearVote(GameMenu& menu);
    void HearParty(GameMenu& menu);
    void HearFriends(GameMenu& menu);
    void HearClub(GameMenu& menu);
    /// The pet's learned skills in the HUD's picker, or a line saying it has none.
    void ShowPetSkills();
    /// The picker of the pet's skill slot A or B; its choice goes to the pet topic.
    void AskPetSkill(bool slotB);
    /// A skill row's "+": asks, then raises a learned skill or buys one not yet learned; nothing without a HUD.
    void RaiseTreeSkill(uint32_t id);
    /// The HUD's item window for `item`, with one action when `action` is set; nothing without a HUD.
    void ShowItem(const std::shared_ptr<InvItem>& item, std::string label, std::function<void()> action);
    void AskSplit(const std::shared_ptr<InvItem>& item);
    void AskQuickSlot(const std::shared_ptr<InvItem>& item);
    /// The picker of the bag items that fit an Upgrade slot; the choice goes back to the screen.
    void AskUpgradePick(UpgradeScreen& screen, UpgradeSlot slot, const std::string& caption, const UpgradePicks& picks);

    SessionContext& _session;
};

} // namespace qel
