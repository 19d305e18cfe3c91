/*
 * Small helpers that turn answer codes into text and read an NPC's distance, name and record,
 * coping with a null NPC.
 */
#include "session/items/NpcReply.h"

#include "base/Math.h"
#include "engine/scene/SceneObject.h"
#include "world/CrowActor.h"

#include <fmt/format.h>
#include <limits>

namespace qel::NpcReply {

// Empty entries stand for codes without wording: code 2 on a table whose third entry is "" gives
// "That didn't work (2)."
std::string Line(int32_t code, std::span<const std::string_view> texts)
{
    if (code >= 0 && static_cast<size_t>(code) < texts.size() && !texts[static_cast<size_t>(code)].empty())
        return std::string(texts[static_cast<size_t>(code)]);
    return fmt::format("That didn't work ({}).", code);
}

float Distance(const SessionContext& session, const CrowActor* npc)
{
    const SceneObject* avatar = session.Actors.Avatar.Get();
    // The largest float exceeds Reach, so InReach is false without an avatar too.
    if (!npc || !avatar)
        return std::numeric_limits<float>::max();
    return CrowActor::HorizontalDist(npc->Object().Position(), avatar->Position());
}

bool InReach(const SessionContext& session, const CrowActor* npc)
{
    return npc && !npc->Dead && Distance(session, npc) <= Reach;
}

std::string NameOf(const CrowActor* npc)
{
    return npc && npc->Info ? npc->Info->Name() : std::string();
}

uint32_t RecordId(const CrowActor* npc)
{
    return npc && npc->Info ? npc->Info->Id() : 0;
}

} // namespace qel::NpcReply
