#pragma once

#include "session/combat/AutoHunt.h"
#include "session/combat/AutoPotion.h"
#include "session/combat/CharacterExtras.h"
#include "session/combat/CombatReplies.h"
#include "session/combat/CombatState.h"
#include "session/combat/DeathRevive.h"
#include "session/combat/LastingEffects.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/OthersCasts.h"
#include "session/combat/PkSwitch.h"
#include "session/combat/PlateList.h"
#include "session/combat/ProgressionMessages.h"
#include "session/combat/QuickSlots.h"
#include "session/combat/SkillEffects.h"
#include "session/combat/SkillUse.h"
#include "session/combat/StatusMessages.h"
#include "session/combat/StatusUpkeep.h"

namespace qel {

class SessionContext;

/// The session's fighting: the shared combat state and one topic for each part of it, built in this order
/// (each registers its messages as it is built). The session's tick calls the per-frame steps in the order
/// that the frame needs them.
struct CombatTopics {
    explicit CombatTopics(SessionContext& session);

    /// The avatar was built anew: its speeds, its lock and the visuals of what it holds go onto the new body.
    void AvatarRebuilt();

    CombatState State;
    SkillEffects Effects;
    LastingEffects Lasting;
    MeleeLoop Melee;
    SkillUse Skills;
    StatusUpkeep Status;
    StatusMessages StatusNews;
    DeathRevive Death;
    CombatReplies Replies;
    PkSwitch Pk;
    CharacterExtras Extras;
    AutoPotion Potion;
    AutoHunt Hunt;
    QuickSlots Quick;
    ProgressionMessages Progress;
    OthersCasts Others;
    PlateList Plates;
};

} // namespace qel
