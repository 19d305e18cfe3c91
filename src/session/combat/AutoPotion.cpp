#include "session/combat/AutoPotion.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/NumberFormat.h"
#include "engine/widgets/RectTransform.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/SessionContext.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/PlayerFrame.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr int32_t Accepted = 2;
constexpr int32_t MapRefused = 3;
constexpr int32_t ValuesRefused = 1;

float OrDefault(float value, float fallback)
{
    return value > 0 ? value : fallback;
}

// A threshold that is not a number goes out as the least one.
float AtLeastOne(float value)
{
    return std::isfinite(value) ? std::max(1.f, value) : 1.f;
}

std::string Whole(float value)
{
    return FormatFixed(value, 0);
}

} // namespace

AutoPotion::AutoPotion(SessionContext& session) : _session(session)
{
    session.Messages.On(NetConstants::GctrlReqAutoPotionFb, this, &AutoPotion::OnAutoPotionFb);
}

void AutoPotion::OpenAutoMenu()
{
    if (GameHud* hud = _session.Hud.Get())
        hud->ShowAutoPotion(OrDefault(AutoPotionHp, 50), OrDefault(AutoPotionMp, 30), OrDefault(AutoPotionSp, 30),
                            [this](float hp, float mp, float sp) { SetAutoPotion(hp, mp, sp); });
}

void AutoPotion::SetAutoPotion(float hp, float mp, float sp)
{
    if (FieldClient* field = _session.Field())
        field->SendRaw(
            PacketIO::WithHeader(NetConstants::GctrlReqAutoPotion,
                                 ByteWriter().F32(AtLeastOne(hp)).F32(AtLeastOne(mp)).F32(AtLeastOne(sp)).Take()));
}

void AutoPotion::OnAutoPotionFb(ByteSpan message)
{
    GameHud* hud = _session.Hud.Get();
    if (message.size() < 24 || !hud)
        return;
    const ByteReader r(message);
    switch (r.I32At(8)) {
    case Accepted:
        AutoPotionHp = r.F32At(12);
        AutoPotionMp = r.F32At(16);
        AutoPotionSp = r.F32At(20);
        hud->Player().SetAutoPotion(
            fmt::format("AUTO-POTION HP<{}% · MP<{}%", Whole(AutoPotionHp), Whole(AutoPotionMp)));
        hud->AddSystem(fmt::format("Auto-potion set: HP {}%, MP {}%, SP {}%.", Whole(AutoPotionHp), Whole(AutoPotionMp),
                                   Whole(AutoPotionSp)));
        break;
    case MapRefused:
        hud->AddSystem("Auto-potion isn't allowed on this map.");
        break;
    case ValuesRefused:
        hud->AddSystem("Those auto-potion values aren't allowed.");
        break;
    default:
        hud->AddSystem("Auto-potion is off on this server.");
        break;
    }
}

} // namespace qel
