#pragma once

#include <cstdint>

namespace qel {

struct CombatActor;
struct MapInfo;
struct PlayerState;
struct PvpState;

/// Who may attack whom among players: duels, the PK switch, the map's PK flags, free-PK and bright events,
/// the personal PK list, the PK level limit and the sides of the running war event.
class PvpRules {
public:
    /// The facts of this moment. The map record may be null (unknown map).
    struct Scene {
        const PvpState& State;
        const PlayerState& Player;
        const MapInfo* Map = nullptr;
        bool MapPeace = false;
        /// The HUD's PK switch; false without a HUD.
        bool PkSwitchOn = false;
    };

    explicit PvpRules(const Scene& scene) : _scene(scene) {}

    static bool HasClub(uint32_t clubId) { return clubId != 0 && clubId != 0xFFFFFFFF; }

    /// The player may attack this other player now.
    bool IsHostilePlayer(const CombatActor* actor) const;
    /// A foe of the duel that is being fought.
    bool IsDuelFoe(const CombatActor* actor) const;
    /// A foe of the running duel, whether or not the fight has begun (for name plates).
    bool IsDuelOpponent(const CombatActor* actor) const;
    bool InWarMap() const;
    /// The land info's PK flag once it has arrived, else the map record's PK zone.
    bool CurrentPkZone() const;
    bool PvpMap() const;
    bool CanPkToggle() const { return !_scene.MapPeace && PvpMap(); }

private:
    bool DuelFoeSetHolds(const CombatActor& actor) const;
    bool WarRules(const CombatActor& actor) const;

    const Scene& _scene;
};

} // namespace qel
