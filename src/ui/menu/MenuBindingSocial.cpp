/*
 * Turns taps on the skills, events, rewards, attendance and vote screens into session calls. Each
 * Hear method fetches its screen by tab and connects nothing when the tab has no screen of the
 * expected type. Taps carry ids, names or numbers, and the skill, event and vote handlers look the
 * matching record up in the session before acting, since it may have changed after the screen was
 * drawn.
 */
#include "ui/menu/MenuBinding.h"

#include "gamedata/GameData.h"
#include "model/PlayerRecords.h"
#include "model/PlayerState.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/combat/ProgressionMessages.h"
#include "session/combat/QuickSlots.h"
#include "session/items/Attendance.h"
#include "session/items/SkillShop.h"
#include "session/present/SkillsMenuPresenter.h"
#include "session/present/WhileAlive.h"
#include "session/social/EventRegistry.h"
#include "session/social/Records.h"
#include "session/social/WarMap.h"
#include "ui/menu/EventScreens.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MarketScreens.h"
#include "ui/menu/SkillsScreen.h"

namespace qel {

void MenuBinding::HearSkills(GameMenu& menu)
{
    auto* skills = dynamic_cast<SkillsScreen*>(menu.ScreenOf(GameMenu::Tab::Skills));
    if (!skills)
        return;
    skills->RaiseTapped.Connect(*this, [this](uint32_t id) {
        // The id packs two 16-bit halves, main number low and sub number high: 0x00020005 is
        // looked up as main 5, sub 2.
        const SkillInfo* skill = GameData::FindSkill(id & 0xFFFF, id >> 16);
        if (!skill || !_session.Hud)
            return;
        // The second argument is null for a skill not learned yet, so the question can cover both
        // buying and raising. No question means there is nothing to offer, and the tap ends here.
        const auto question = SkillsMenuPresenter::RaiseQuestion(*skill, _session.State.FindSkill(id));
        if (!question)
            return;
        // Nothing is sent before a yes. The learned list is tried first, so a skill learned while
        // the question stood open is upgraded instead of bought again; an unlearned one is bought
        // only if Price yields a value.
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
    // A skill that is no longer learned leaves the quick slot as it was.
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
        // An event that has left the registry makes the tap do nothing.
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

void MenuBinding::HearAttendance(GameMenu& menu)
{
    if (auto* attendance = dynamic_cast<AttendanceScreen*>(menu.ScreenOf(GameMenu::Tab::Attendance)))
        attendance->CheckInTapped.Connect(*this, [this] { _session.Get<Attendance>().CheckIn(); });
}

void MenuBinding::HearVote(GameMenu& menu)
{
    auto* vote = dynamic_cast<VoteScreen*>(menu.ScreenOf(GameMenu::Tab::Vote));
    if (!vote)
        return;
    vote->VoteTapped.Connect(*this, [this](uint32_t chaNum) {
        // The candidate of the election as the server tells it now; one gone since the screen was drawn is let go.
        const std::shared_ptr<DuzoVoteInfo> now = _session.State.DuzoVote;
        // The local shared_ptr keeps this vote record alive through the call, even if the state is
        // given a new one meanwhile; the candidate pointer passed below points into it.
        if (!now)
            return;
        const auto found = std::ranges::find(now->Candidates, chaNum, &DuzoCandidate::ChaNum);
        if (found != now->Candidates.end())
            _session.Get<Attendance>().VoteDuzo(&*found);
    });
}

} // namespace qel
