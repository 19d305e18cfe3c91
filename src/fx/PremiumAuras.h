#pragma once

#include "fx/PremiumFeetAura.h"

namespace qel {

// Putting the premium glow on players and taking it away. Each also removes the data's own premium aura effects
// that follow the same body, which the glow replaces. What follows a body is found through the followers' own
// index (`EffectPlayer::Following`, `PremiumFeetAura::Following`), never by a search of the scene.

/// Replaces the own player's aura, kept in `premiumFeet`: clears it and whatever follows `go`, then, for a tier
/// above 0 and an avatar, spawns the new one. A failure is logged and leaves the avatar without an aura.
void ApplyPremiumAura(Handle<PremiumFeetAura>& premiumFeet, SceneObject* go, int tier);

/// Removes the own player's aura and every premium aura and premium aura effect that follows `body` (none:
/// only the own aura).
void ClearPremiumFeet(Handle<PremiumFeetAura>& premiumFeet, SceneObject* body);

/// Replaces the aura of another player's body for a tier above 0; a tier of 0 or no body leaves everything as it
/// is. Nobody keeps this aura: it goes with the body.
void ApplyPcPremiumAura(SceneObject* go, int tier);

/// Destroys every premium aura and every premium aura effect that follows `body`.
void RemovePremiumAurasOf(const SceneObject& body);

} // namespace qel
