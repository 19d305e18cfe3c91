#pragma once

#include "session/SessionContext.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qel {

class CrowActor;

/// What the NPC services, shops, lockers and games share: the reach of an NPC and the result line of an answer
/// table.
namespace NpcReply {

/// How far (flat units) an NPC's window stays usable.
constexpr float Reach = 50;

/// The table's entry for an answer's code when it has one and it is not empty; otherwise "That didn't work
/// ({0})." with the code.
std::string Line(int32_t code, std::span<const std::string_view> texts);
/// Flat distance between the NPC and the avatar; a large number without either.
float Distance(const SessionContext& session, const CrowActor* npc);
/// The NPC exists, is not dead and stands within Reach of the avatar.
bool InReach(const SessionContext& session, const CrowActor* npc);
/// The record's name, or "" without a record.
std::string NameOf(const CrowActor* npc);
/// The NPC record id (main | sub << 16), 0 without a record.
uint32_t RecordId(const CrowActor* npc);

} // namespace NpcReply
} // namespace qel
