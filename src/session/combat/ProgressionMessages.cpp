/*
 * Checks and sends the requests that spend skill and stat points, and folds the server's answers
 * into the player state. The constructor registers the handlers, and each works in the same order:
 * a refusal, where the answer can carry one, is told to the player and ends the handler, then the
 * state changes, then the affected views are marked and RefreshMenu is called. Skill answers also
 * have StatusUpkeep apply the blows again, and stat answers invalidate the own stats held by
 * Inspect.
 */
#include "session/combat/ProgressionMessages.h"

#include "base/Time.h"
#include "combat/Progression.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/ProgressionMessagesMessages.h"
#include "session/combat/QuickSlots.h"
#include "session/combat/StatusUpkeep.h"
#include "session/social/Inspect.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr Color UiGold{0.91f, 0.76f, 0.42f, 1};

} // namespace

ProgressionMessages::ProgressionMessages(SessionContext& session, CombatState& combat, StatusUpkeep& status,
                                         QuickSlots& quick)
    : _session(session), _combat(combat), _status(status), _quick(quick)
{
    MessageTable& table = session.Messages;
    table.On(this, &ProgressionMessages::OnLevelUpFb);
    table.On(this, &ProgressionMessages::OnLearnSkillFb);
    table.On(this, &ProgressionMessages::OnSkillUpFb);
    table.On(this, &ProgressionMessages::OnStatsUpFb);
    table.On(this, &ProgressionMessages::OnStatsUpModernFb);
}

void ProgressionMessages::UpgradeSkill(const LearnedSkill& skill)
{
    if (!skill.Info)
        return;
    // An empty result means the upgrade may be asked for; otherwise it holds the line to show.
    // Worn gear is part of the check, so the answer can change with equipment.
    if (const auto refusal = Progression::UpgradeRefusal(skill, _session.State, &_session.Worn)) {
        _session.Say(*refusal);
        return;
    }
    _session.Send(ReqSkillUpMsg{.SkillId = skill.Info->Id()});
}

void ProgressionMessages::RaiseStat(int32_t statIndex)
{
    if (statIndex < 0 || statIndex >= Progression::StatCount || _session.State.StatPoints <= 0)
        return;
    _session.Send(ReqStatsUpMsg{.Stat = statIndex});
}

void ProgressionMessages::RaiseStatsModern(std::span<const int32_t> amounts)
{
    // The loop below reads as many amounts as the request holds, six, so it relies on this check
    // to turn away a shorter span.
    if (!_session.Field() || !Progression::CanRaiseStats(amounts, _session.State.StatPoints))
        return;
    ReqStatsUpModernMsg request;
    // The wire field has 16 bits: the clamp keeps 70000 at 65535, where the bare cast would wrap
    // it to 4464.
    for (size_t i = 0; i < request.Amounts.size(); ++i)
        request.Amounts[i] = static_cast<uint16_t>(std::clamp(amounts[i], 0, 0xFFFF));
    _session.Send(request);
}

void ProgressionMessages::OnLevelUpFb(const ReqLevelUpFbMsg& msg)
{
    PlayerState& state = _session.State;
    const int32_t level = msg.Level;
    // The wire count is unsigned; capping it at INT32_MAX keeps a huge value from turning negative
    // in the cast.
    Progression::ApplyLevelUp(state, level, msg.StatPoints,
                              static_cast<int32_t>(std::min<uint32_t>(msg.SkillPoints, INT32_MAX)));
    _session.Say(fmt::format("Level up! You are now level {}.", level));
    if (SceneObject* avatar = _combat.Avatar()) {
        // The new text takes the lowest step that no floating one holds.
        const float now = Time::Unscaled();
        // Expired texts go first, so that their steps are free again for the search below.
        std::erase_if(_levelUpTexts, [now](const auto& text) { return now - text.first >= LevelUpTextLife; });
        // With steps 0 and 1 still floating the new text takes step 2, 80 layout units up; once
        // step 0 has expired it is reused even while step 1 still floats.
        int step = 0;
        while (std::ranges::find(_levelUpTexts, step, &std::pair<float, int>::second) != _levelUpTexts.end())
            ++step;
        _levelUpTexts.emplace_back(now, step);
        _combat.ShowDamage(avatar->Position() + LevelUpHeight * Axis::Up, "LEVEL UP!", UiGold, LevelUpTextSize, false,
                           LevelUpStep * static_cast<float>(step));
    }
    // The bars carry the level and the experience.
    _session.Mark(View::Bars);
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuStats);
    _session.RefreshMenu();
}

void ProgressionMessages::OnLearnSkillFb(const ReqLearnSkillFbMsg& msg)
{
    // The low 16 bits and the high 16 bits are the two lookup keys: 0x00020005 is looked up as 5
    // and 2. The lookup comes before the verdict because the refusal line takes the skill too, and
    // it may be null.
    const SkillInfo* skill = GameData::FindSkill(msg.SkillId & 0xFFFF, msg.SkillId >> 16);
    if (msg.Result != 0) {
        _session.Say(Progression::LearnRefusalLine(msg.Result, skill));
        return;
    }
    Progression::ApplyLearned(_session.State, skill);
    // A skill with a negative main animation stays off the bar, and the search keeps a repeated
    // answer from adding a skill twice.
    if (skill && skill->AniMain >= 0 && std::ranges::find(_session.SkillBar, skill) == _session.SkillBar.end())
        _session.SkillBar.push_back(skill);
    _quick.RefreshSkillBar();
    _status.ApplyBlows();
    _session.Say(Progression::LearnedLine(skill));
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuStats);
    _session.RefreshMenu();
}

void ProgressionMessages::OnSkillUpFb(const ReqSkillUpFbMsg& msg)
{
    if (msg.Result != 0) {
        _session.Say(Progression::UpgradeRefusalLine(msg.Result));
        return;
    }
    // The level counts from zero, so an answer of 4 is announced as level 5.
    const int32_t level = msg.Level;
    const Progression::SkillUp up = Progression::ApplySkillUp(_session.State, msg.SkillId, level);
    // A skill that was not learned before is named by the plain word.
    _session.Say(fmt::format("{} is now level {}.", up.Skill && !up.Added ? up.Skill->Name() : "Skill", level + 1));
    _status.ApplyBlows();
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuStats);
    _session.RefreshMenu();
}

void ProgressionMessages::OnStatsUpFb(const ReqStatsUpFbMsg& msg)
{
    const int32_t index = msg.Stat;
    // The index comes off the wire and addresses the stat array, so one outside it drops the whole
    // answer.
    if (index < 0 || index >= Progression::StatCount)
        return;
    PlayerState& state = _session.State;
    state.Stats[static_cast<size_t>(index)] += 1;
    _session.Get<Inspect>().InvalidateSelfStats();
    // The server's own count wins when the answer is long enough to carry it; a shorter one costs
    // one point, but not below zero.
    if (msg.StatPoints)
        state.StatPoints = *msg.StatPoints;
    else if (state.StatPoints > 0)
        state.StatPoints -= 1;
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuStats);
    _session.RefreshMenu();
}

void ProgressionMessages::OnStatsUpModernFb(const ReqStatsUpModernFbMsg& msg)
{
    const int32_t sum = Progression::ApplyStatsRaised(_session.State, msg.Amounts, msg.FreePoints);
    _session.Get<Inspect>().InvalidateSelfStats();
    _session.Say(Progression::AppliedStatsLine(sum));
    // Stays set until TakeStatUpgradeClose reads and clears it, so the close is reported once.
    _closeStatUpgrade = true;
    _session.Mark(View::StatUpgrade);
    _session.Mark(View::MenuInventory);
    _session.Mark(View::MenuStats);
    _session.RefreshMenu();
}

} // namespace qel
