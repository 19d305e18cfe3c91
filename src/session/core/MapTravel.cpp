#include "session/core/MapTravel.h"

#include "base/Log.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/GameData.h"
#include "gamedata/MapInfo.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/LastingEffects.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/PkSwitch.h"
#include "session/combat/StatusUpkeep.h"
#include "session/core/GateWatch.h"
#include "session/core/HudBinding.h"
#include "session/core/MapMessages.h"
#include "session/core/MovementSync.h"
#include "session/core/PrivateStats.h"
#include "session/core/Stance.h"
#include "session/items/GroundLootTable.h"
#include "session/items/SellQueue.h"
#include "session/items/WornSync.h"
#include "session/social/Duel.h"
#include "session/social/Pets.h"
#include "session/social/Vehicle.h"
#include "session/world/OtherPlayers.h"
#include "world/CharacterLocomotion.h"
#include "world/Ground.h"
#include "world/MapAssembler.h"
#include "world/MapMusic.h"

#include <algorithm>
#include <filesystem>

namespace qel {
namespace {

bool Finite(Vec3 p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// Raised while it lives.
class BuildingFlag {
public:
    explicit BuildingFlag(bool& flag) : _flag(flag) { _flag = true; }
    BuildingFlag(const BuildingFlag&) = delete;
    BuildingFlag& operator=(const BuildingFlag&) = delete;
    ~BuildingFlag() { _flag = false; }

private:
    bool& _flag;
};

} // namespace

MapTravel::MapTravel(SessionContext& session) : _session(session) {}

std::string MapTravel::MakeDisplayName(const std::string& name, const std::string& wld)
{
    if (name.empty())
        return std::filesystem::path(wld).stem().string();
    std::string shown = name;
    std::ranges::replace(shown, '_', ' ');
    return shown;
}

bool MapTravel::TryBeginEnterMap(uint16_t mid, uint16_t sid, const MapInfo*& info, std::string& wld, bool& mapChange)
{
    info = GameData::FindMap(mid, sid);
    mapChange = false;
    // A level file that cannot be read or does not decode names no .wld either: the old scene stays, and later
    // entries still run.
    try {
        wld = info ? info->WldFile() : std::string();
    } catch (const std::exception& error) {
        Log::Error("[LIVE] map {}/{} level {}: {}", mid, sid, info->LevelFile, error.what());
        wld.clear();
    }
    if (wld.empty()) {
        Log::Error("[LIVE] map {}/{} isn't in mapslist.mst (or its .lev names no .wld)", mid, sid);
        const std::string notice =
            fmt::format("Map {}/{} isn't in this game data yet (new map?). Update the game files to see it.", mid, sid);
        // A HUD made after this says it again, so that the player learns why the world is empty.
        _session.Say(notice);
        _pendingNotice = notice;
        return false;
    }
    if (_map && wld == _mapWld && mid == _session.Map.Mid && sid == _session.Map.Sid)
        return false;
    mapChange = static_cast<bool>(_map);
    // The first map of a session keeps the actors that were announced before it existed, built or not: the server
    // does not announce them again.
    if (mapChange) {
        // Leaving a map ends any duel; one that started during the join holds on the first map.
        _session.Get<Duel>().DuelReset();
        _session.Get<LastingEffects>().ClearAllBlowFx();
        _session.Actors.ClearCrows(true);
        _session.Get<GroundLootTable>().ClearLoot();
        _session.MapLeft();
        _map->Destroy();
        _map = nullptr;
    }
    return true;
}

Task<> MapTravel::EnterMapAsync(uint16_t mid, uint16_t sid, float progressFrom, float progressTo)
{
    while (_building)
        co_await NextFrame();
    // Whatever ends this entry, a build that failed or a task that was stopped, lets the next one run.
    const BuildingFlag building(_building);
    const MapInfo* info = nullptr;
    std::string wld;
    bool mapChange = false;
    if (!TryBeginEnterMap(mid, sid, info, wld, mapChange))
        co_return;
    SceneObject* built = nullptr;
    const auto progress = [this, progressFrom, progressTo, &wld](float t, const std::string& label) {
        _session.Loading(label.empty() ? wld : label,
                         progressFrom + (progressTo - progressFrom) * std::clamp(t, 0.f, 1.f));
    };
    co_await MapAssembler::BuildAsync(
        wld, [&built](SceneObject& root) { built = &root; }, progress);
    _map = built;
    FinishEnterMap(*info, mid, sid, wld);
}

void MapTravel::EnterMap(uint16_t mid, uint16_t sid, std::optional<Vec3> at)
{
    if (Busy()) {
        // A build is running: this becomes the place the running move ends in.
        const Vec3 here = _session.Actors.Avatar ? _session.Actors.Avatar->Position() : Vec3{};
        _target = Target{mid, sid, at.value_or(here), false};
        if (!_moving)
            _session.StartTask(MoveToMapRoutine());
        return;
    }
    const MapInfo* info = nullptr;
    std::string wld;
    bool mapChange = false;
    if (!TryBeginEnterMap(mid, sid, info, wld, mapChange))
        return;
    const BuildingFlag building(_building);
    _map = &MapAssembler::Build(wld);
    FinishEnterMap(*info, mid, sid, wld);
}

void MapTravel::FinishEnterMap(const MapInfo& info, uint16_t mid, uint16_t sid, const std::string& wld)
{
    _mapLevel = info.LevelFile;
    _mapWld = wld;
    _session.Map = {mid, sid};
    const bool mapChange = _mapEntered;
    _mapEntered = true;
    _mapPeace = info.PeaceZone;
    _session.Get<Stance>().OnMapEntered();
    // The map's war facts wait for its own land-info message.
    _session.Get<CombatState>().Pvp.War = {};
    _session.Get<PkSwitch>().RefreshPkToggleUi();
    // The hand is empty on another map.
    if (mapChange)
        _session.Get<WornSync>().ForgetHold();
    // Buffs do not follow the character onto another map; a peaceful map also guards against holds that arrive late.
    if (mapChange || _mapPeace)
        _session.Get<StatusUpkeep>().ClearBuffsOnMapChange(_mapPeace);
    _session.Get<GateWatch>().LoadGates(mid, sid);
    _session.Get<Pets>().OnMapEntered();
    _session.Get<Vehicle>().OnMapEntered();
    _session.Object().GetOrAdd<MapMusic>().PlayMapBgm(MapAssembler::LastBgm);
    _displayName = MakeDisplayName(info.Name, wld);
    _session.Mark(View::Map);
    Log::Info("[LIVE] entered map {}/{} ({} -> {})", mid, sid, _mapLevel, wld);
    _session.Say("Entered " + RichText::Escape(_displayName) + ".");
    if (_session.IsWorldReady)
        _session.Get<PrivateStats>().SyncPrivateStats();
}

void MapTravel::AfterLandReady()
{
    // The vehicle worn at the join was named before the field link could ask for its data; once the data is in,
    // later landings do not ask again.
    if (!_session.State.VehicleDataReady)
        _session.Get<Vehicle>().ReqGetVehicle();
    if (_session.IsWorldReady)
        _session.Get<PrivateStats>().SyncPrivateStats();
}

void MapTravel::MoveToMap(const MapMove& move)
{
    const auto [mid, sid, pos] = move;
    // A position that is not a number would reach the ground rays and the navigation mesh.
    if (!Finite(pos))
        throw InvalidData("map move position is not finite");
    _session.Get<HudBinding>().CloseTalk();
    _session.Get<MeleeLoop>().StopAttack();
    _session.Get<MeleeLoop>().EndChase();
    _session.Get<MeleeLoop>().SelectTarget(nullptr);
    _session.TalkTarget = nullptr;
    // The shop belonged to the place the character leaves, even when the move stays on this map.
    SellQueue& sale = _session.Get<SellQueue>();
    sale.ShopNpc = nullptr;
    sale.ShopActive = false;
    if (Busy() || mid != _session.Map.Mid || sid != _session.Map.Sid) {
        // Players reported on the old map are not built on the new one.
        _session.Get<OtherPlayers>().ForgetPlayers();
        // The newest answer wins: a move already under way ends where this one says.
        _target = Target{mid, sid, pos};
        if (!_moving)
            _session.StartTask(MoveToMapRoutine());
        return;
    }
    PlaceAvatar(pos);
}

void MapTravel::PlaceAvatar(Vec3 pos)
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return;
    avatar->SetPosition(Ground::Snap(pos));
    _session.Get<MovementSync>().ResetServerPos(avatar->Position());
    if (auto* locomotion = avatar->Get<CharacterLocomotion>())
        locomotion->ResetNav();
}

Task<> MapTravel::MoveToMapRoutine()
{
    _moving = true;
    while (_target) {
        const Target target = _target.value_or(Target{});
        _target.reset();
        _session.Loading("Loading world data", 0.6f);
        co_await EnterMapAsync(target.Mid, target.Sid, 0.6f, 0.92f);
        // A newer answer came while this map was built: the character is no longer going here.
        if (_target)
            continue;
        PlaceAvatar(target.Pos);
        if (target.LandIn) {
            _session.Send(ReqLandinMsg{});
            _session.Send(ReqReadyMsg{});
            AfterLandReady();
            Log::Info("[LIVE] moved to map {}/{} at ({:.2f}, {:.2f}, {:.2f}): sent REQ_LANDIN + REQ_READY", target.Mid,
                      target.Sid, target.Pos.x, target.Pos.y, target.Pos.z);
        }
        _session.Loading("Entering the world", 1);
    }
    _moving = false;
}

} // namespace qel
