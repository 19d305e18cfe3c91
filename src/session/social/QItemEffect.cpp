#include "session/social/QItemEffect.h"

#include "base/ByteReader.h"
#include "base/Math.h"
#include "base/Time.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatTopics.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/InfoFrames.h"
#include "ui/hud/MenuButtons.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace qel {

QItemEffect::QItemEffect(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &QItemEffect::OnFact);
    session.Messages.On(this, &QItemEffect::OnFactEnd);
}

std::string_view QItemEffect::NameOf(int32_t type)
{
    if (type < 0 || static_cast<size_t>(type) >= QItemNames.size() || QItemNames[static_cast<size_t>(type)].empty())
        return "Power Up";
    return QItemNames[static_cast<size_t>(type)];
}

void QItemEffect::OnFact(const QitemFactBrdMsg& msg)
{
    const int32_t type = msg.Kind;
    if (msg.GaeaId != _session.Actors.MyGaeaId || type == 0)
        return;
    const std::string name(NameOf(type));
    GameHud* hud = _session.Hud.Get();
    if (hud)
        hud->ShowQuestionText(type);
    if (IsInstant(type)) {
        _session.Say(name + "!");
        return;
    }
    _qitemType = type;
    _qitemParam1 = msg.Param1;
    _qitemParam2 = msg.Param2;
    _qitemLife = std::max(0.5f, msg.Seconds);
    _qitemEndsAt = Time::Game() + _qitemLife;
    ApplyBonuses();
    RefreshQItemBanner();
    if (hud)
        hud->SetQuestionKeep(type);
    _session.Say(name + " active!");
}

void QItemEffect::OnFactEnd(const QitemFactEndBrdMsg& msg)
{
    if (msg.GaeaId == _session.Actors.MyGaeaId)
        ClearQItemFact();
}

void QItemEffect::ClearQItemFact()
{
    if (!Active())
        return;
    _qitemType = _qitemParam1 = _qitemParam2 = 0;
    _qitemLife = _qitemEndsAt = 0;
    ApplyBonuses();
    if (GameHud* hud = _session.Hud.Get()) {
        hud->Info().SetQItem("");
        hud->Menus().SetQBoxEffect(0, 0);
        hud->SetQuestionKeep(0);
    }
}

void QItemEffect::RefreshQItemBanner()
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    if (_session.State.VehicleActive || !Active()) {
        hud->Info().SetQItem("");
        hud->Menus().SetQBoxEffect(0, 0);
        return;
    }
    const float left = std::max(0.f, _qitemEndsAt - Time::Game());
    hud->Menus().SetQBoxEffect(_qitemType, _qitemLife > 0 ? left / _qitemLife : 0);
    hud->Info().SetQItem(
        fmt::format("{} · {}:{:02}", NameOf(_qitemType), ToInt<int64_t>(left) / 60, ToInt<int64_t>(left) % 60));
}

bool QItemEffect::Lasting() const
{
    return Active() && Time::Game() < _qitemEndsAt;
}

float QItemEffect::QItemMoveBonus() const
{
    const bool moves = _qitemType == 1 || _qitemType == 2 || _qitemType == 9 || _qitemType == 10;
    return Lasting() && moves ? static_cast<float>(_qitemParam1) / 100 : 0;
}

float QItemEffect::QItemAttackBonus() const
{
    const bool attacks = _qitemType == 2 || _qitemType == 10;
    return Lasting() && attacks ? static_cast<float>(_qitemParam2) / 100 : 0;
}

void QItemEffect::ApplyBonuses()
{
    CombatTopics& combat = _session.Combat();
    combat.State.Speed.QItemMove = QItemMoveBonus();
    combat.State.Speed.QItemAttack = QItemAttackBonus();
    combat.Status.ApplyBlows();
}

} // namespace qel
