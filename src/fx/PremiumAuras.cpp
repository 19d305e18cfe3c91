/*
 * Both entry points empty a body before giving it a new aura, by destroying the auras and the
 * matching effect players that follow it. The own player's aura is tracked in a handle that the
 * caller keeps, while another player's aura is only marked to die with its body. An exception from
 * spawning ends here as a log line.
 */
#include "fx/PremiumAuras.h"

#include "base/Log.h"
#include "base/Text.h"
#include "fx/EffectPlayer.h"

#include <exception>

namespace qel {

namespace {

/// The data's premium aura effects, by the names of their players' objects.
bool IsPremiumEffect(std::string_view name)
{
    return ContainsIgnoreCase(name, "premium") || ContainsIgnoreCase(name, "aura_20") ||
           ContainsIgnoreCase(name, "aura_32");
}

} // namespace

void RemovePremiumAurasOf(const SceneObject& body)
{
    for (PremiumFeetAura* aura : PremiumFeetAura::Following(body))
        aura->Object().Destroy();
    for (EffectPlayer* player : EffectPlayer::Following(body)) {
        if (IsPremiumEffect(player->Object().Name()))
            player->Object().Destroy();
    }
}

void ClearPremiumFeet(Handle<PremiumFeetAura>& premiumFeet, SceneObject* body)
{
    // The own aura is destroyed through its handle because it may follow a body other than `body`,
    // or `body` may be null.
    if (PremiumFeetAura* own = premiumFeet.Get())
        own->Object().Destroy();
    premiumFeet = nullptr;
    if (body)
        RemovePremiumAurasOf(*body);
}

void ApplyPremiumAura(Handle<PremiumFeetAura>& premiumFeet, SceneObject* go, int tier)
{
    // Clearing comes before the tier check, so a tier of 0 or less still takes the old aura away.
    ClearPremiumFeet(premiumFeet, go);
    if (tier <= 0 || !go)
        return;
    try {
        premiumFeet = PremiumFeetAura::Spawn(go, tier);
        Log::Info("[LIVE] premium green feet aura tier={} on {}", tier, go->Name());
    } catch (const std::exception& failure) {
        Log::Warning("[LIVE] premium aura: {}", failure.what());
    }
}

namespace {

void SpawnPcPremiumAura(SceneObject& body, int tier)
{
    try {
        if (PremiumFeetAura* aura = PremiumFeetAura::Spawn(&body, tier))
            aura->DiesWithBody = true;
    } catch (const std::exception& failure) {
        Log::Warning("[LIVE] pc premium aura: {}", failure.what());
    }
}

} // namespace

void ApplyPcPremiumAura(SceneObject* go, int tier)
{
    if (tier <= 0 || !go)
        return;
    RemovePremiumAurasOf(*go);
    SpawnPcPremiumAura(*go, tier);
}

} // namespace qel
