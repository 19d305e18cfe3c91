#pragma once

namespace qel {

class SessionContext;

/// What stays within the avatar's reach once it stands in the world: which NPC the talk button offers, the NPC
/// windows, which close once their NPC is left behind, and the target, dropped when it dies (NPCs excepted) or is
/// left too far behind, with the ring under it.
class WorldReach {
public:
    /// A target farther than this is dropped.
    static constexpr float TargetRange = 400;

    explicit WorldReach(SessionContext& session) : _session(session) {}

    /// Once a frame, from the first frame with both the HUD and the avatar.
    void UpdateReach();

private:
    SessionContext& _session;
};

} // namespace qel
