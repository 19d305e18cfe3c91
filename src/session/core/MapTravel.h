#pragma once

#include "base/Bytes.h"
#include "base/Handle.h"
#include "base/Math.h"
#include "base/Task.h"
#include "base/TaskRunner.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class SceneObject;
class SessionContext;
struct MapInfo;

/// Where a map move puts the character: the map and the position there.
struct MapMove {
    uint16_t Mid = 0;
    uint16_t Sid = 0;
    Vec3 Pos{};
};

/// The scene of the map the character stands in: built after the join and again whenever the server moves the
/// character to another map. Looks the map up, throws the old scene away, builds the new one frame by frame while
/// reporting progress, then applies what depends on the map (minimap, peace, gates, music, HUD label) and tells
/// the agent server that the character has landed.
///
/// One entry runs at a time: an entry asked for while another builds waits for it, and of several map moves
/// that arrive meanwhile only the newest is carried out.
class MapTravel {
public:
    explicit MapTravel(SessionContext& session);

    /// Enters map (mid, sid): nothing when it is unknown or already shown. Loading reports progress from
    /// `progressFrom` to `progressTo`.
    Task<> EnterMapAsync(uint16_t mid, uint16_t sid, float progressFrom, float progressTo);
    /// The same entry within one call, without progress, for a revive onto another map. While an entry runs, it
    /// becomes the newest target of the running move instead, so that two builds never overlap: the avatar then
    /// stands at `at` (else where it stands now) once the map is built, and the move sends no land-in of its own,
    /// since the revive sends its own.
    void EnterMap(uint16_t mid, uint16_t sid, std::optional<Vec3> at = std::nullopt);
    /// Applies a map-move answer: another map is built and entered, the same map only moves the avatar. Throws
    /// InvalidData for a position that is not a number, before anything changes.
    void MoveToMap(const MapMove& move);
    /// The steps after the character stands in a map.
    void AfterLandReady();

    /// A map entry or move is under way.
    bool Busy() const { return _building || _moving; }
    /// The built map's root; none before the first build.
    SceneObject* Root() const { return _map.Get(); }
    const std::string& Wld() const { return _mapWld; }
    const std::string& Level() const { return _mapLevel; }
    bool Peace() const { return _mapPeace; }
    /// The map's name for the player: its name with blanks for underscores, else the map file's stem.
    const std::string& DisplayName() const { return _displayName; }
    /// The line the entry of an unknown map left for the player; shown once the HUD exists.
    const std::string& PendingNotice() const { return _pendingNotice; }
    void ClearPendingNotice() { _pendingNotice.clear(); }

    /// The map's name for the player, as DisplayName gives it.
    static std::string MakeDisplayName(const std::string& name, const std::string& wld);

private:
    struct Target {
        uint16_t Mid = 0;
        uint16_t Sid = 0;
        Vec3 Pos{};
        /// Whether the move ends with the land-in and ready requests; a revive sends its own.
        bool LandIn = true;
    };

    bool TryBeginEnterMap(uint16_t mid, uint16_t sid, const MapInfo*& info, std::string& wld, bool& mapChange);
    void FinishEnterMap(const MapInfo& info, uint16_t mid, uint16_t sid, const std::string& wld);
    Task<> MoveToMapRoutine();
    void PlaceAvatar(Vec3 pos);

    SessionContext& _session;
    Handle<SceneObject> _map;
    std::string _mapWld;
    std::string _mapLevel;
    bool _mapPeace = false;
    /// A map has been entered in this session, so the next entry is a change of map.
    bool _mapEntered = false;
    std::string _displayName;
    std::string _pendingNotice;
    bool _building = false;
    bool _moving = false;
    std::optional<Target> _target;
};

} // namespace qel
