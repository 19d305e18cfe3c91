#include "fx/PremiumAuras.h"

#include "base/Log.h"
#include "base/Text.h"
#include "engine/scene/Scene.h"
#include "fx/EffectPlayer.h"
#include "fx/PieceFxHost.h"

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
    if (!Scene::Exists())
        return;
    const Scene& scene = Scene::Current();
    for (PremiumFeetAura* aura : scene.FindAll<PremiumFeetAura>(Inactive::Include)) {
        if (aura->Follow() == &body)
            aura->Object().Destroy();
    }
    for (EffectPlayer* player : scene.FindAll<EffectPlayer>(Inactive::Include)) {
        if (player->Follow() == &body && IsPremiumEffect(player->Object().Name()))
            player->Object().Destroy();
    }
}

void ClearPremiumFeet(Handle<PremiumFeetAura>& premiumFeet, SceneObject* body)
{
    if (PremiumFeetAura* own = premiumFeet.Get())
        own->Object().Destroy();
    premiumFeet = nullptr;
    if (body)
        RemovePremiumAurasOf(*body);
}

void ApplyPremiumAura(Handle<PremiumFeetAura>& premiumFeet, SceneObject* go, int tier)
{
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

void ApplyBuiltPcPremiumAura(SceneObject& body, int tier)
{
    if (tier <= 0)
        return;
    for (PieceFxHost* host : body.GetAllInChildren<PieceFxHost>(Inactive::Include)) {
        const EffectPlayer* aura = host->Aura();
        if (aura && aura->Follow() == &body && IsPremiumEffect(aura->Object().Name()))
            host->SetAura({});
    }
    SpawnPcPremiumAura(body, tier);
}

} // namespace qel
