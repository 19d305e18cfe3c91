#pragma once

#include "base/Signal.h"

#include <cstdint>
#include <vector>

namespace qel {

struct BossDetailFbMsg;
class SessionContext;

/// The field bosses of a map, as the bosses screen asks for them: one entry per monster, alive or the game
/// time of its respawn, in arrival order.
class FieldBosses {
public:
    /// Bosses listed at most; one map has a handful.
    static constexpr size_t MaxBosses = 64;
    /// The longest respawn shown, in seconds.
    static constexpr float MaxRespawnSeconds = 30 * 86400;
    struct BossInfo {
        uint32_t MobId = 0;
        bool Alive = false;
        /// Game time of the respawn; meaningful when not alive.
        float RespawnAt = 0;
    };

    explicit FieldBosses(SessionContext& session);

    /// Forgets the list and asks for the bosses of `mapId`.
    void RequestBosses(uint32_t mapId);

    std::vector<BossInfo> Bosses;
    /// The map the list belongs to; all ones before the first request.
    uint32_t BossMapId = 0xFFFFFFFF;
    /// An answer arrived.
    Signal<> Changed;

private:
    void OnBossDetail(const BossDetailFbMsg& msg);

    SessionContext& _session;
};

} // namespace qel
