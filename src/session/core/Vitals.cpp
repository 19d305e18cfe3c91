/*
 * Copies the character's numbers from server messages into the player's state and marks the views
 * that draw them. The messages carry totals, not changes, so the handlers overwrite instead of
 * adding. For experience and money the old total is compared first, so that a rise can be
 * announced.
 */
#include "session/core/Vitals.h"

#include "base/Math.h"
#include "base/NumberFormat.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/VitalsMessages.h"
#include "session/items/SellQueue.h"

namespace qel {

Vitals::Vitals(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &Vitals::OnUpdateState);
    session.Messages.On(this, &Vitals::OnUpdateExp);
    session.Messages.On(this, &Vitals::OnUpdateMoney);
    session.Messages.On(this, &Vitals::OnUpdateSp);
    session.Messages.On(this, &Vitals::OnUpdateSkp);
}

void Vitals::OnUpdateState(const UpdateStateMsg& msg)
{
    PlayerState& state = _session.State;
    state.HpNow = msg.HpNow;
    state.HpMax = msg.HpMax;
    state.MpNow = msg.MpNow;
    state.MpMax = msg.MpMax;
    state.SpNow = msg.SpNow;
    state.SpMax = msg.SpMax;
    _session.Mark(View::Bars);
}

void Vitals::OnUpdateExp(const UpdateExpMsg& msg)
{
    // A loss (the death penalty) lowers the bar without a word; the maximum stays.
    const int64_t exp = BoundedExp(msg.Exp);
    // Has to be taken before ExpNow is overwritten: 1200 after 1000 gives 200 and the line "+200
    // EXP". An empty result gives no line, but the new total is stored all the same.
    const std::optional<int64_t> gain = CheckedSub(exp, _session.State.ExpNow);
    _session.State.ExpNow = exp;
    if (gain && *gain > 0)
        _session.Say("+" + FormatGrouped(*gain) + " EXP");
    _session.Mark(View::Bars);
}

void Vitals::OnUpdateMoney(const UpdateMoneyMsg& msg)
{
    // While a sale runs, the shown money stays put and the sale shows its own takings at its end.
    if (!_session.Get<SellQueue>().HoldMoney(msg.Money)) {
        // Spending gives a negative gain, 500 to 300 being -200, and is stored without a line.
        const std::optional<int64_t> gain = CheckedSub(msg.Money, _session.State.Money);
        _session.State.Money = msg.Money;
        if (gain && *gain > 0)
            _session.Say("+" + FormatGrouped(*gain) + " gold");
    }
    _session.Mark(View::Purse);
}

void Vitals::OnUpdateSp(const UpdateSpMsg& msg)
{
    _session.State.SpNow = msg.SpNow;
    _session.Mark(View::Bars);
}

void Vitals::OnUpdateSkp(const UpdateSkpMsg& msg)
{
    _session.State.SkillPoints = msg.SkillPoints;
    _session.Mark(View::MenuStats);
    _session.Mark(View::MenuSkills);
}

} // namespace qel
