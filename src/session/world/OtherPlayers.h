#pragma once

#include "base/KeyedQueue.h"
#include "session/world/PendingPc.h"

#include <cstdint>
#include <unordered_map>

namespace qel {

class SessionContext;
struct DropPcMessage;

/// The other players in view: each one's last known appearance, kept from the drop message (3132) for as long
/// as the player is in view, and a body built from it, one a frame once the world is ready, and built again
/// when the looks change. Whom each player sides with goes, with each report, to the table the hostility rules and
/// the name plates read. At most MaxInView players are kept: past that, one who comes nearer to the own
/// character than the farthest kept takes the farthest one's place, and one farther off is refused.
class OtherPlayers {
public:
    /// Each body loads several piece files.
    static constexpr int PcBuildsPerFrame = 1;
    /// Players kept in view at once: a crowded town's shop street, where each open shop is a player.
    static constexpr size_t MaxInView = 300;

    explicit OtherPlayers(SessionContext& session);

    /// The kept record of a player; null when the player is not in view.
    PendingPc* Record(uint32_t gaeaId);
    /// How many builds wait.
    size_t PendingCount() const { return _pendingPcs.Size(); }
    /// How many players are kept in view.
    size_t Count() const { return _pcData.size(); }

    /// The current map is a peace zone, where players carry their weapons at rest.
    bool PeaceMap() const;

    /// Builds the next waiting player; nothing until the world is ready.
    void BuildPendingPcs();
    /// Builds the player again from the kept record on a later frame, where its body stands now and facing as
    /// it faces; nothing for the own character or a player not in view.
    void RebuildPc(uint32_t gaeaId);
    /// The player left view: the record and its waiting builds go, and the body fades out.
    void RemovePc(uint32_t gaeaId);
    /// The character leaves for another map: the kept records, the waiting builds and whom the others side with
    /// go; the bodies go with the old map's actors. Whom the own character sides with stays.
    void ForgetPlayers();

private:
    void OnDropPc(const DropPcMessage& msg);
    /// Takes the body down and queues the player; the new body stands where the old one stood, facing as it faced.
    /// A looks change also keeps whether it lies dead; a new report (`fromReport`) says that for itself.
    void Requeue(uint32_t gaeaId, bool fromReport);
    /// Queues the player's build unless it is queued already.
    void Enqueue(uint32_t gaeaId);
    /// Whether a new player at `pos` may be kept: there is room, or the farthest kept player is farther from the
    /// own character and is let go (its body goes at once) to make room.
    bool MakeRoom(Vec3 pos);
    /// The record, the waiting build, whom the player sides with and the body go; the body fades out or goes at once.
    void Forget(uint32_t gaeaId, bool fade);

    SessionContext& _session;
    std::unordered_map<uint32_t, PendingPc> _pcData;
    /// Gaea ids, each at most once; the build reads the record as it is then.
    KeyedQueue<uint32_t, uint32_t> _pendingPcs;
};

} // namespace qel
