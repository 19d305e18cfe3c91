#include "session/combat/ProgressionMessages.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "combat/Progression.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "net/FieldClient.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/QuickSlots.h"
#include "session/combat/StatusUpkeep.h"
#include "session/core/HudBinding.h"
#include "session/social/Inspect.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/PlayerFrame.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr Color UiGold{0.91f, 0.76f, 0.42f, 1};
constexpr size_t LevelUpMessageSize = 16;
constexpr size_t LearnSize = 28;
constexpr size_t SkillUpSize = 36;
constexpr size_t StatsUpSize = 12;
constexpr size_t StatsUpWithPoints = 14;
constexpr size_t StatsModernSize = 22;

} // namespace

ProgressionMessages::ProgressionMessages(SessionContext& session, CombatState& combat, StatusUpkeep& status,
                                         QuickSlots& quick)
    : _session(session), _combat(combat), _status(status), _quick(quick)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::GctrlReqLevelUpFb, this, &ProgressionMessages::OnLevelUpFb);
    table.On(NetConstants::GctrlReqLearnSkillFb, this, &ProgressionMessages::OnLearnSkillFb);
    table.On(NetConstants::GctrlReqSkillUpFb, this, &ProgressionMessages::OnSkillUpFb);
    table.On(NetConstants::GctrlReqStatsUpFb, this, &ProgressionMessages::OnStatsUpFb);
    table.On(NetConstants::GctrlReqStatsUpModernFb, this, &ProgressionMessages::OnStatsUpModernFb);
}

void ProgressionMessages::Send(int32_t type, Bytes body) const
{
    if (FieldClient* field = _session.Field())
        field->SendRaw(PacketIO::WithHeader(type, std::move(body)));
}

void ProgressionMessages::UpgradeSkill(const LearnedSkill& skill)
{
    if (!skill.Info)
        return;
    if (const auto refusal = Progression::UpgradeRefusal(skill, _session.State, &_session.Worn)) {
        _session.Say(*refusal);
        return;
    }
    ByteWriter w;
    w.U32(skill.Info->Id()).U32(0);
    Send(NetConstants::GctrlReqSkillUp, w.Take());
}

void ProgressionMessages::RaiseStat(int32_t statIndex)
{
    if (statIndex < 0 || statIndex >= Progression::StatCount || _session.State.StatPoints <= 0)
        return;
    ByteWriter w;
    w.I32(statIndex);
    Send(NetConstants::GctrlReqStatsUp, w.Take());
}

void ProgressionMessages::RaiseStatsModern(std::span<const int32_t> amounts)
{
    if (!_session.Field() || !Progression::CanRaiseStats(amounts, _session.State.StatPoints))
        return;
    ByteWriter w;
    for (int i = 0; i < Progression::StatCount; ++i)
        w.U16(static_cast<uint16_t>(std::clamp(amounts[static_cast<size_t>(i)], 0, 0xFFFF)));
    w.I32(0);
    Send(NetConstants::GctrlReqStatsUpModern, w.Take());
}

void ProgressionMessages::OnLevelUpFb(ByteSpan message)
{
    if (message.size() < LevelUpMessageSize)
        return;
    const ByteReader r(message);
    PlayerState& state = _session.State;
    const int32_t level = r.U16At(8);
    Progression::ApplyLevelUp(state, level, r.U16At(10),
                              static_cast<int32_t>(std::min<uint32_t>(r.U32At(12), INT32_MAX)));
    _session.Say(fmt::format("Level up! You are now level {}.", level));
    GameHud* hud = _combat.Hud();
    if (SceneObject* avatar = _combat.Avatar(); avatar && hud)
        hud->ShowDamage(avatar->Position() + LevelUpHeight * Axis::Up, "LEVEL UP!", UiGold, LevelUpTextSize, false);
    if (hud && !_session.CharacterName.empty())
        hud->Player().SetPlayer(_session.CharacterName, state.ClassIndex, Progression::SchoolName(state.School),
                                std::max(level, 1));
    _session.Mark(View::Bars);
    _session.RefreshMenu();
}

void ProgressionMessages::OnLearnSkillFb(ByteSpan message)
{
    if (message.size() < LearnSize)
        return;
    const ByteReader r(message);
    const uint32_t id = r.U32At(8);
    const int32_t result = r.I32At(24);
    const SkillInfo* skill = GameData::FindSkill(id & 0xFFFF, id >> 16);
    if (result != 0) {
        if (_combat.Hud())
            _session.Say(Progression::LearnRefusalLine(result, skill));
        return;
    }
    Progression::ApplyLearned(_session.State, skill);
    if (skill && skill->AniMain >= 0 && std::ranges::find(_session.SkillBar, skill) == _session.SkillBar.end())
        _session.SkillBar.push_back(skill);
    _quick.RefreshSkillBar();
    _status.ApplyBlows();
    _session.Say(Progression::LearnedLine(skill));
    _session.RefreshMenu();
}

void ProgressionMessages::OnSkillUpFb(ByteSpan message)
{
    if (message.size() < SkillUpSize)
        return;
    const ByteReader r(message);
    const int32_t result = r.I32At(32);
    if (result != 0) {
        if (_combat.Hud())
            _session.Say(Progression::UpgradeRefusalLine(result));
        return;
    }
    const int32_t level = r.U16At(16);
    const SkillInfo* skill = Progression::ApplySkillUp(_session.State, r.U32At(8), level);
    if (_combat.Hud())
        _session.Say(fmt::format("{} is now level {}.", skill ? skill->Name() : "Skill", level + 1));
    _status.ApplyBlows();
    _session.RefreshMenu();
}

void ProgressionMessages::PointsChanged() const
{
    if (GameHud* hud = _combat.Hud())
        hud->Player().SetPoints();
}

void ProgressionMessages::OnStatsUpFb(ByteSpan message)
{
    if (message.size() < StatsUpSize)
        return;
    const ByteReader r(message);
    const int32_t index = r.I32At(8);
    if (index < 0 || index >= Progression::StatCount)
        return;
    PlayerState& state = _session.State;
    state.Stats[static_cast<size_t>(index)] += 1;
    _session.Looks().InvalidateSelfStats();
    if (message.size() >= StatsUpWithPoints)
        state.StatPoints = r.U16At(12);
    else if (state.StatPoints > 0)
        state.StatPoints -= 1;
    PointsChanged();
    _session.RefreshMenu();
}

void ProgressionMessages::OnStatsUpModernFb(ByteSpan message)
{
    if (message.size() < StatsModernSize)
        return;
    const ByteReader r(message);
    std::array<uint16_t, Progression::StatCount> amounts{};
    for (int i = 0; i < Progression::StatCount; ++i)
        amounts[static_cast<size_t>(i)] = r.U16At(8 + 2 * static_cast<size_t>(i));
    const int32_t sum = Progression::ApplyStatsRaised(_session.State, amounts, r.U16At(20));
    _session.Looks().InvalidateSelfStats();
    _session.Say(Progression::AppliedStatsLine(sum));
    PointsChanged();
    if (GameHud* hud = _combat.Hud())
        hud->HideStatUpgrade();
    _session.RefreshMenu();
}

} // namespace qel
