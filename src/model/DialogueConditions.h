#pragma once

#include "gamedata/NpcTalk.h"

namespace qel {

struct PlayerState;

/// Judges an NPC dialogue's conditions against the player, to choose which case and answers to show.
///
/// The caller passes the level, class index and school apart from the state; a class index outside 0..31 or a
/// negative school switches that test off. Without a player state only the tests that need none are made.
namespace DialogueConditions {

/// The value tests' sign codes: 0 always, 1 equal, 2 above, 3 below, 4 at least, 5 at most, others never.
bool NumericCompare(int64_t conditionValue, int64_t playerValue, uint32_t sign);

bool Passes(const NpcTalk::Condition* condition, int32_t level, int32_t classIndex, int32_t school,
            const PlayerState* player);

/// The first case of the dialogue, in file order, whose condition passes; null when none or no dialogue.
const NpcTalk::Case* CaseFor(const NpcTalk::Dialogue* dialogue, int32_t level, int32_t classIndex, int32_t school,
                             const PlayerState* player);

} // namespace DialogueConditions
} // namespace qel
