#pragma once

#include "base/Bytes.h"
#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "session/SessionContext.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qel {

class CrowActor;

/// What the NPC services, shops, lockers and games share: the reach of an NPC, the result line of an answer
/// table, and prompt callbacks that outlive nothing.
namespace NpcReply {

/// How far (flat units) an NPC's window stays usable.
constexpr float Reach = 50;

/// The i32 code at +8, or `fallback` when the message is shorter than 12 bytes.
int32_t Code(ByteSpan message, int32_t fallback = -1);
/// The table's entry for the message's code when it has one and it is not empty; otherwise
/// "That didn't work ({0})." with the code (-1 for a message shorter than 12 bytes).
std::string Line(ByteSpan message, std::span<const std::string_view> texts);
/// The same for a code already read.
std::string Line(int32_t code, std::span<const std::string_view> texts);
/// Says Line on the system chat.
void Fb(const SessionContext& session, ByteSpan message, std::span<const std::string_view> texts);
/// Flat distance between the NPC and the avatar; a large number without either.
float Distance(const SessionContext& session, const CrowActor* npc);
/// The NPC exists, is not dead and stands within Reach of the avatar.
bool InReach(const SessionContext& session, const CrowActor* npc);
/// The record's name, or "" without a record.
std::string NameOf(const CrowActor* npc);
/// The NPC record id (main | sub << 16), 0 without a record.
uint32_t RecordId(const CrowActor* npc);

/// A callback for a HUD prompt that does nothing once the session is gone: prompts outlive it.
template <class F>
auto Guard(SessionContext& session, F run)
{
    return [life = Handle<Component>(session.Owner()), run = std::move(run)](auto&&... args) {
        if (life)
            run(std::forward<decltype(args)>(args)...);
    };
}

} // namespace NpcReply
} // namespace qel
