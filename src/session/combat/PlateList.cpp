/*
 * Builds the list of name plates from scratch on each update: actors first, then labelled ground
 * loot, both filtered by distance from the avatar. The list is then cut to MaxPlates and the view
 * marked for redraw. ActorPlate fills in one actor's plate and takes its colour from NameColorOf.
 */
#include "session/combat/PlateList.h"

#include "base/Bounded.h"
#include "combat/PkLogic.h"
#include "combat/PvpRules.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/items/GroundLootTable.h"
#include "session/social/Pets.h"
#include "settings/GameSettings.h"
#include "world/CrowActor.h"
#include "world/GroundLoot.h"

#include <algorithm>

namespace qel {
namespace {

// The actor's height is clamped before the lift: a height of 5 puts the plate at 13.5, and 30 puts
// it at 20.5.
constexpr float MinPlateHeight = 12, MaxPlateHeight = 19, PlateLift = 1.5f;
// Slightly below 1, so a rounding error in the fraction doesn't show a health bar on an unhurt
// actor.
constexpr float FullHp = 0.999f;
constexpr int32_t Schools = 3;

Color FromArray(const std::array<float, 4>& c)
{
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

PlateList::PlateList(SessionContext& session, CombatState& combat) : _session(session), _combat(combat) {}

bool PlateList::IsDuelOpponent(const CrowActor* actor) const
{
    if (!actor)
        return false;
    const CombatActor view = _combat.View(*actor);
    const PvpRules::Scene scene{.State = _combat.Pvp, .Player = _session.State, .Map = nullptr};
    return PvpRules(scene).IsDuelOpponent(&view);
}

Color PlateList::NameColorOf(const CrowActor& actor, const CrowInfo& info, bool selected) const
{
    const CrowKind kind = info.Kind;
    if (kind == CrowKind::Npc)
        return NpcName;
    if (kind == CrowKind::Pc) {
        const uint32_t id = actor.GlobId;
        // The order decides: a party member keeps the party colour even as a duel opponent or
        // hostile player, and only the remaining players show their PK colour.
        if (std::ranges::any_of(_session.State.Party, [id](const PartyMember& m) { return m.GaeaId == id; }))
            return PartyName;
        if (IsDuelOpponent(&actor) || _combat.IsHostilePlayer(&actor))
            return FoeName;
        return FromArray(PkLogic::GetPkColor(actor.Bright));
    }
    // This comes before the selection colour, so a mob that gives no experience keeps NoExpName
    // when selected. The level is raised to at least 1 for the lookup.
    if (kind == CrowKind::Mob && GameData::GetExpRate(std::max(_session.State.Level, 1), info.Level) <= 0)
        return NoExpName;
    return selected ? SelectedMobName : MobName;
}

PlateList::Plate PlateList::ActorPlate(const CrowActor& actor, const CrowInfo& info) const
{
    const bool selected = _session.Target() == &actor;
    const bool pc = info.Kind == CrowKind::Pc;
    Plate plate{.Target = actor.Object(),
                .Height = std::clamp(actor.Height, MinPlateHeight, MaxPlateHeight) + PlateLift,
                .Name = info.Name(),
                .Level = info.Kind == CrowKind::Mob ? info.Level : 0,
                .Hp = actor.HpFraction(),
                .Npc = info.Kind == CrowKind::Npc,
                .Selected = selected,
                .ShowHp = actor.HpFraction() < FullHp && !actor.Dead,
                .NoHp = actor.IsSummon,
                .Pc = pc,
                .Duel = pc && IsDuelOpponent(&actor),
                .NameColor = NameColorOf(actor, info, selected)};
    if (pc) {
        // The own school comes from the session's state, that of others from the PvP allegiances.
        const int32_t school = actor.GlobId == _session.Actors.MyGaeaId ? _session.State.School
                                                                        : _combat.Pvp.AllegianceOf(actor.GlobId).School;
        // Shifted by one so that 0 can mean none: school 2 becomes 3, while -1 and 3 both become
        // 0.
        plate.SchoolPlus1 = school >= 0 && school < Schools ? school + 1 : 0;
        plate.ClassPlus1 = actor.ClassIndex >= 0 ? actor.ClassIndex + 1 : 0;
    }
    return plate;
}

void PlateList::UpdatePlates()
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    // Returns before the list is cleared, so the plates of the last update stay while there is no
    // avatar.
    if (!avatar)
        return;
    _plateList.clear();
    const Vec3 me = avatar->Position();
    const bool hideSummons = GameSettings::HideSummons();
    const CrowActor* myPet = _session.Get<Pets>().MyPetActor();
    for (CrowActor* actor : _session.Actors.Crows()) {
        if (!actor->Info)
            continue;
        SceneObject& object = actor->Object();
        // Must come before the IsActive check below: a summon hidden here would be skipped there
        // and never shown again after the setting is turned off.
        if (actor->IsSummon) {
            // Only the others' summons hide: the own pet stays in view.
            if (hideSummons && actor != myPet) {
                if (object.IsActiveSelf())
                    object.SetActive(false);
                continue;
            }
            if (!object.IsActiveSelf())
                object.SetActive(true);
        }
        if (!object.IsActive())
            continue;
        // Squares are compared, which spares a square root for each actor.
        if (LengthSquared(object.Position() - me) > PlateRange * PlateRange)
            continue;
        const CrowInfo& info = *actor->Info;
        const std::string name = info.Name();
        // A name that is empty or merely repeats its key is no readable name, and the actor gets
        // no plate.
        if (name.empty() || name == info.NameKey)
            continue;
        _plateList.push_back(ActorPlate(*actor, info));
    }
    for (const GroundLoot* loot : _session.Get<GroundLootTable>().Loot()) {
        if (!loot || loot->Label.empty())
            continue;
        if (LengthSquared(loot->Object().Position() - me) > LootLabelRange * LootLabelRange)
            continue;
        _plateList.push_back({.Target = loot->Object(),
                              .Height = loot->LabelHeight,
                              .Name = loot->Label,
                              .Hp = 0,
                              .NameColor = loot->NameColor});
    }
    // A crowd shows the plates nearest to the player; the chosen target's always.
    KeepLowest(_plateList, MaxPlates, [&me](const Plate& plate) {
        const SceneObject* target = plate.Target.Get();
        // A squared distance is never negative, so -1 sorts the selected plate ahead of even an
        // actor standing on the player. A plate whose target is gone gets the same value, as it
        // has no position to measure.
        return plate.Selected || !target ? -1.f : LengthSquared(target->Position() - me);
    });
    _session.Mark(View::Plates);
}

} // namespace qel
