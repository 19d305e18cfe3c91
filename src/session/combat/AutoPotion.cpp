/*
 * Keeps the auto-potion thresholds the server has confirmed and turns its verdicts into chat lines
 * and a label. SetAutoPotion sends a request and changes no field; the values are stored when
 * OnAutoPotionFb receives an acceptance. Opening the window is a separate one-shot flag that
 * OpenAutoMenu raises and TakeOpenRequest lowers.
 */
#include "session/combat/AutoPotion.h"

#include "base/NumberFormat.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/AutoMessages.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr int32_t Accepted = 2;
constexpr int32_t MapRefused = 3;
constexpr int32_t ValuesRefused = 1;

// Zero, negative values and NaN all fail the comparison and give the fallback.
float OrDefault(float value, float fallback)
{
    return value > 0 ? value : fallback;
}

// A threshold that is not a number goes out as the least one.
float AtLeastOne(float value)
{
    // 0.4 becomes 1 and 35 stays 35; infinity also becomes 1. There is no upper limit here.
    return std::isfinite(value) ? std::max(1.f, value) : 1.f;
}

std::string Whole(float value)
{
    return FormatFixed(value, 0);
}

} // namespace

AutoPotion::AutoPotion(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &AutoPotion::OnAutoPotionFb);
}

AutoPotion::Thresholds AutoPotion::ShownThresholds() const
{
    // Each value falls back on its own: confirmed 70, 0 and 20 show as 70, 30 and 20.
    return {OrDefault(AutoPotionHp, 50), OrDefault(AutoPotionMp, 30), OrDefault(AutoPotionSp, 30)};
}

void AutoPotion::OpenAutoMenu()
{
    _openAsked = true;
    _session.Mark(View::AutoWindow);
}

bool AutoPotion::TakeOpenRequest()
{
    // Reads and clears in one step, so one request opens the window once.
    return std::exchange(_openAsked, false);
}

void AutoPotion::SetAutoPotion(float hp, float mp, float sp)
{
    _session.Send(ReqAutoPotionMsg{.Hp = AtLeastOne(hp), .Mp = AtLeastOne(mp), .Sp = AtLeastOne(sp)});
}

void AutoPotion::OnAutoPotionFb(const ReqAutoPotionFbMsg& msg)
{
    switch (msg.Result) {
    case Accepted:
        // These are the figures from the reply, which may differ from those requested. The other
        // cases leave the last confirmed ones in place.
        AutoPotionHp = msg.Hp;
        AutoPotionMp = msg.Mp;
        AutoPotionSp = msg.Sp;
        _label = fmt::format("AUTO-POTION HP<{}% · MP<{}%", Whole(AutoPotionHp), Whole(AutoPotionMp));
        _session.Mark(View::AutoPotionLabel);
        _session.Say(fmt::format("Auto-potion set: HP {}%, MP {}%, SP {}%.", Whole(AutoPotionHp), Whole(AutoPotionMp),
                                 Whole(AutoPotionSp)));
        break;
    case MapRefused:
        _session.Say("Auto-potion isn't allowed on this map.");
        break;
    case ValuesRefused:
        _session.Say("Those auto-potion values aren't allowed.");
        break;
    // Any result without a case of its own, 0 included, ends here.
    default:
        _session.Say("Auto-potion is off on this server.");
        break;
    }
}

} // namespace qel
