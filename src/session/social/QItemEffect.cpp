/*
 * Keeps the player's own question-item effect and turns it into speed bonuses and display text. A
 * pick-up message stores type, parameters and end time, then ApplyBonuses writes the resulting
 * fractions into the combat state. An end message goes through ClearQItemFact, which zeroes the
 * fields and runs the same path to take the bonuses back. Banner text and share are worked out
 * from the stored end time when asked for.
 */
#include "session/social/QItemEffect.h"

#include "base/Math.h"
#include "base/Time.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/StatusUpkeep.h"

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
    // Broadcasts about other players are dropped, and so is type 0, which marks that no effect is
    // held.
    if (msg.GaeaId != _session.Actors.MyGaeaId || type == 0)
        return;
    const std::string name(NameOf(type));
    _pickedType = type;
    ++_picks;
    _session.Mark(View::QItem);
    if (IsInstant(type)) {
        _session.Say(name + "!");
        return;
    }
    // A new lasting effect replaces the running one and times don't add up; an instant one has
    // returned above and leaves it running.
    _qitemType = type;
    _qitemParam1 = msg.Param1;
    _qitemParam2 = msg.Param2;
    // The lower bound also keeps the divisor in ShareLeft above zero.
    _qitemLife = std::max(0.5f, msg.Seconds);
    _qitemEndsAt = Time::Game() + _qitemLife;
    ApplyBonuses();
    RefreshQItemBanner();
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
    // The type must be zero before ApplyBonuses runs, which then computes both bonuses as 0.
    _qitemType = _qitemParam1 = _qitemParam2 = 0;
    _qitemLife = _qitemEndsAt = 0;
    ApplyBonuses();
    _session.Mark(View::QItem);
}

void QItemEffect::RefreshQItemBanner()
{
    _session.Mark(View::QItem);
}

std::string QItemEffect::BannerText() const
{
    if (_session.State.VehicleActive || !Active())
        return {};
    const float left = std::max(0.f, _qitemEndsAt - Time::Game());
    // With 125 seconds left the clock reads 2:05.
    return fmt::format("{} · {}:{:02}", NameOf(_qitemType), ToInt<int64_t>(left) / 60, ToInt<int64_t>(left) % 60);
}

float QItemEffect::ShareLeft() const
{
    if (_session.State.VehicleActive || !Active() || _qitemLife <= 0)
        return 0;
    return std::max(0.f, _qitemEndsAt - Time::Game()) / _qitemLife;
}

bool QItemEffect::Lasting() const
{
    return Active() && Time::Game() < _qitemEndsAt;
}

float QItemEffect::QItemMoveBonus() const
{
    const bool moves = _qitemType == 1 || _qitemType == 2 || _qitemType == 9 || _qitemType == 10;
    // The parameter is a percentage: 25 gives 0.25. Types 2 and 10 also raise attack speed, from
    // the second parameter.
    return Lasting() && moves ? static_cast<float>(_qitemParam1) / 100 : 0;
}

float QItemEffect::QItemAttackBonus() const
{
    const bool attacks = _qitemType == 2 || _qitemType == 10;
    return Lasting() && attacks ? static_cast<float>(_qitemParam2) / 100 : 0;
}

void QItemEffect::ApplyBonuses()
{
    _session.Get<CombatState>().Speed.QItemMove = QItemMoveBonus();
    _session.Get<CombatState>().Speed.QItemAttack = QItemAttackBonus();
    _session.Get<StatusUpkeep>().ApplyBlows();
}

} // namespace qel
