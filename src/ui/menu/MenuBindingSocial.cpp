#include "ui/menu/MenuBinding.h"

#include "gamedata/GameData.h"
#include "model/PlayerState.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/combat/ProgressionMessages.h"
#include "session/combat/QuickSlots.h"
#include "session/items/SkillShop.h"
#include "session/present/SkillsMenuPresenter.h"
#include "session/present/WhileAlive.h"
#include "session/social/EventRegistry.h"
#include "session/social/Records.h"
#include "session/social/WarMap.h"
#include "ui/menu/EventScreens.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/SkillsScreen.h"

namespace qel {

void MenuBinding::HearSkills(GameMenu& menu)
{
    auto* skills = dynamic_cast<SkillsScreen*>(menu.ScreenOf(GameMenu::Tab::Skills));
    if (!skills)
        return;
    skills->RaiseTapped.Connect(*this, [this](uint32_t id) {
        const SkillInfo* skill = GameData::FindSkill(id & 0xFFFF, id >> 16);
        if (!skill || !_session.Hud)
            return;
        const auto question = SkillsMenuPresenter::RaiseQuestion(*skill, _session.State.FindSkill(id));
        if (!question)
            return;
        _session.Ask().ShowConfirm(question->Title, question->Body, WhileAlive(_session, [this, skill](bool yes) {
                                       if (!yes)
                                           return;
                                       // Looked up again: the answer may come after the skill list changed.
                                       if (const LearnedSkill* learned = _session.State.FindSkill(skill->Id()))
                                           _session.Get<ProgressionMessages>().UpgradeSkill(*learned);
                                       else if (const auto price = SkillsMenuPresenter::Price(*skill))
                                           _session.Get<SkillShop>().BuySkill(skill, *price);
                                   }));
    });
    skills->SetTapped.Connect(*this, [this](int slot, uint32_t id) {
        if (const LearnedSkill* learned = _session.State.FindSkill(id))
            _session.Get<QuickSlots>().SetSkillQuick(slot, learned);
    });
}

void MenuBinding::HearEvents(GameMenu& menu)
{
    auto* events = dynamic_cast<EventsScreen*>(menu.ScreenOf(GameMenu::Tab::Events));
    if (!events)
        return;
    events->RegisterTapped.Connect(*this, [this](const std::string& name, int team) {
        // The event as the registry holds it now.
        EventRegistry& registry = _session.Get<EventRegistry>();
        if (const EventRegistry::PvpEvent* event = registry.Find(name))
            registry.ToggleEventRegistration(*event, team);
    });
    events->JoinTapped.Connect(*this,
                               [this](const std::string& name) { _session.Get<WarMap>().JoinEventBattle(name); });
    events->LeaveTapped.Connect(*this, [this] { _session.Get<WarMap>().LeaveEventMap(); });
}

void MenuBinding::HearRewards(GameMenu& menu)
{
    auto* rewards = dynamic_cast<RewardsScreen*>(menu.ScreenOf(GameMenu::Tab::Rewards));
    if (!rewards)
        return;
    rewards->DayTapped.Connect(*this, [this](int32_t day) { _session.Get<Records>().ClaimDailyReward(day); });
    rewards->ClaimTapped.Connect(
        *this, [this](int32_t level, bool premium) { _session.Get<Records>().ClaimBattlePassReward(level, premium); });
}

} // namespace qel
