#pragma once

#include "base/Handle.h"
#include "base/RepeatedLines.h"
#include "character/EquipmentLooks.h"

#include <memory>

namespace qel {

class PremiumFeetAura;
struct InvItem;
struct ItemInfo;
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
    /// A rebuild for a change of looks waits until this long (real seconds) after the last one built: a server that
    /// changed what the player wears every frame would otherwise rebuild the whole character every frame.
    static constexpr float RespawnGapSeconds = 0.2f;

    explicit OwnAvatar(SessionContext& session);

    /// The own character's equipment list, with the grade glows and set aura into `fx`.
    EquipmentLooks::Equipment ResolveEquipment(WornFx* fx) const;
    /// (Re)builds the avatar. The old one stays until the new one is built, and stays when the build fails.
    /// Gives whether an avatar was built.
    bool SpawnPlayer();
    /// A step of the tick: rebuilds once what the avatar wears has changed and it is not busy with a one-shot,
    /// at most once every RespawnGapSeconds.
    void RespawnIfDirty();
    /// Rebuilds at once, once the character has joined.
    void RebuildPlayer();

    /// The slot of the left hand in use: that of the second weapon set while it is in use.
    int ActiveLeftSlot() const;
    /// The record of what a worn slot holds; none for an empty slot.
    const ItemInfo* WornItemInfo(int slot) const;
    /// What a worn slot holds as a bag item for the menus; none for an empty slot.
    std::shared_ptr<InvItem> WornInvItem(int slot) const;
    /// The worn item's grade; 0 for an empty slot.
    int WornGrade(int slot) const;
    /// Puts the premium aura of the player's tier on the avatar, or takes it off for tier 0; nothing when the avatar
    /// already shows that tier's.
    void RefreshPremiumAura();
    /// Asks for RefreshPremiumAura in this frame's tick: taking an aura off searches the whole scene, and a server may
    /// change the tier in every message it sends.
    void AskPremiumAura() { _auraAsked = true; }
    /// A step of the tick: the aura that this frame's premium states asked for, once.
    void UpdatePremiumAura();

private:
    void SetUpCamera(SceneObject& avatar);

    SessionContext& _session;
    Handle<PremiumFeetAura> _premiumFeet;
    /// What the aura was last put on for.
    Handle<SceneObject> _auraBody;
    int _auraTier = 0;
    bool _auraAsked = false;
    /// A server that changes the looks again and again rebuilds the avatar five times a second: its build is
    /// described once, then counted.
    RepeatedLines _builds{LogLevel::Info, "[LIVE]", "builds of the avatar"};
    RepeatedLines _failedBuilds{LogLevel::Error, "[LIVE]", "failed builds of the avatar"};
    float _respawnedAt = -RespawnGapSeconds;
};

} // namespace qel
