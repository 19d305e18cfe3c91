#pragma once

#include "base/Handle.h"
#include "character/EquipmentLooks.h"

namespace qel {

class PremiumFeetAura;
class SceneObject;
class SessionContext;
struct WornFx;

/// The player's own character in the world: its model from the class's character file and what it wears, its
/// animation, the stick-driven walk, the follow camera and the premium aura. Rebuilt whenever what it wears or
/// how it looks changes, at the place where it stood.
class OwnAvatar {
public:
    /// The camera sees at least this far while the avatar is followed.
    static constexpr float MinFarClip = 3000;

    explicit OwnAvatar(SessionContext& session);

    /// The own character's equipment list, with the grade glows and set aura into `fx`.
    EquipmentLooks::Equipment ResolveEquipment(WornFx* fx) const;
    /// (Re)builds the avatar. The old one stays until the new one is built, and stays when the build fails.
    /// Gives whether an avatar was built.
    bool SpawnPlayer();
    /// A step of the tick: rebuilds once what the avatar wears has changed and it is not busy with a one-shot.
    void RespawnIfDirty();

    /// The avatar's model scale.
    float MyScale = 1;

private:
    void SetUpCamera(SceneObject& avatar);

    SessionContext& _session;
    Handle<PremiumFeetAura> _premiumFeet;
};

} // namespace qel
