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

} // namespace qel
