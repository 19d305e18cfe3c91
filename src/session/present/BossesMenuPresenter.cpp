/*
 * Builds the Bosses screen's model afresh on each call and hands it over whole: first the used
 * boss maps of the game data, then the picked map's bosses with their state texts. A map without a
 * name or a boss without game data is shown by its ids instead.
 */
#include "session/present/BossesMenuPresenter.h"

#include "base/Math.h"
#include "base/Time.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "gamedata/MapInfo.h"
#include "session/SessionContext.h"
#include "session/present/BossesMenuView.h"
#include "session/social/FieldBosses.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace qel {

namespace {

// Caps on one model: maps past the ninth and bosses past the eighth are left out.
constexpr size_t MaxMaps = 9, MaxBosses = 8;
constexpr uint32_t NoMap = 0xFFFFFFFF;

} // namespace

void BossesMenuPresenter::Present(MenuPort& menu)
{
    BossesMenuView* view = menu.ScreenView<BossesMenuView>();
    if (!view)
        return;
    const FieldBosses& bosses = _session.Get<FieldBosses>();
    // A BossMapId equal to NoMap means nothing is picked, and the boss loop below then doesn't
    // run.
    BossesMenuModel model{.Live = true, .Picked = bosses.BossMapId != NoMap};
    std::vector<const MapInfo*> maps;
    if (const auto* all = GameData::Maps())
        for (const auto& [id, map] : *all)
            if (map.BossMap && map.Used)
                maps.push_back(&map);
    // Sorting comes before the cut, so the cap keeps the lowest ids whatever order the game data
    // has.
    std::ranges::sort(maps, {}, &MapInfo::Id);
    for (size_t j = 0; j < std::min(MaxMaps, maps.size()); ++j) {
        const MapInfo& map = *maps[j];
        model.Maps.push_back({.Id = map.Id(),
                              .Name = map.Name.empty() ? fmt::format("Map {}/{}", map.MainId, map.SubId) : map.Name,
                              .Chosen = map.Id() == bosses.BossMapId});
    }
    // The respawns count from the moment the model is made, which is right before every build.
    const float now = Time::Game();
    for (size_t i = 0; model.Picked && i < std::min(MaxBosses, bosses.Bosses.size()); ++i) {
        const FieldBosses::BossInfo& boss = bosses.Bosses[i];
        // MobId packs two ids, the low 16 bits first: 0x00020005 gives mid 5 and sid 2.
        const uint32_t mid = boss.MobId & 0xFFFF, sid = boss.MobId >> 16;
        const CrowInfo* crow = GameData::FindCrow(mid, sid);
        std::string state = "<color=#5CCB6E>Alive</color>";
        if (!boss.Alive) {
            const float d = boss.RespawnAt - now;
            // With 3900 seconds to go this reads 1h 5m.
            state = d > 0 ? fmt::format("Respawns in {}h {}m", ToInt<int64_t>(d / 3600),
                                        ToInt<int64_t>(std::fmod(d, 3600.f) / 60))
                          : "Respawning soon";
        }
        model.Bosses.push_back({.Name = crow ? crow->Name() : fmt::format("Boss {}/{}", mid, sid), .State = state});
    }
    view->Present(std::move(model));
}

} // namespace qel
