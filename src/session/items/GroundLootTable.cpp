/*
 * Turns the server's drop messages into objects on the ground and walks the avatar to the one
 * chosen for pick-up. Handlers fill and empty a table keyed by kind and id; taps, the loot button
 * and the sweep set a shared target, which the per-frame update walks to and then asks the server
 * for. A request does not remove the drop: it stays in the table until a drop-out, a replacement
 * or a map change takes it away. Objects are held through handles that can go empty, so each use
 * tests them first.
 */
#include "session/items/GroundLootTable.h"

#include "base/NumberFormat.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/core/MovementSync.h"
#include "session/items/GroundLootMessages.h"
#include "session/world/CrowMessages.h"
#include "view/kit/IconAtlas.h"
#include "view/tooltip/ItemTooltip.h"
#include "world/CharacterLocomotion.h"
#include "world/FieldMeshes.h"
#include "world/Ground.h"
#include "world/GroundLoot.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

/// The pick-up refusals, by result code.
constexpr std::array<std::string_view, 5> TakeFbText = {"", "Someone else has the right to that item for now.",
                                                        "Your bag is full.", "You can't carry more event items.",
                                                        "You're too far away."};
// These codes are also indexes into TakeFbText: 1 gives the text about someone else's right, 2 the
// one about the full bag.
constexpr int TakeFbForOthers = 1;
constexpr int TakeFbBagFull = 2;

} // namespace

GroundLootTable::GroundLootTable(SessionContext& session) : _session(session)
{
    // The table owns the handlers bound with `On`; the drop-out message is only observed, because
    // another topic handles it too.
    MessageTable& table = session.Messages;
    table.On(this, &GroundLootTable::OnDropItem);
    table.On(this, &GroundLootTable::OnDropMoney);
    table.On(this, &GroundLootTable::OnPickupMoney);
    table.On(this, &GroundLootTable::OnPickupItem);
    table.On(this, &GroundLootTable::OnTakeFb);
    // The actors' topic owns the drop-out; the drops it names are ours.
    table.Observe(this, &GroundLootTable::OnDropOut);
}

bool GroundLootTable::AddLoot(int kind, uint32_t globalId, Vec3 serverPos, SpritePtr icon, Color tint,
                              std::string label, const std::string& fieldFile, uint32_t itemId)
{
    // Counts as success, so that callers don't report a drop as refused for lack of room while the
    // world is still loading.
    if (!_session.IsWorldReady)
        return true;
    // A drop dropped again is replaced; a new one waits for room.
    if (!RemoveLoot(kind, globalId) && _loot.size() >= MaxDrops)
        return false;
    // The parent object is made with the first drop and made again whenever its handle has gone
    // empty.
    if (!_lootRoot.Get())
        _lootRoot = SceneObject::Create("Loot");
    SceneObject& object =
        SceneObject::Create(fmt::format("{}{}", kind == CrowMoney ? "Gold_" : "Item_", globalId), _lootRoot.Get());
    // The server's point is snapped to the ground and then raised by one unit.
    object.SetPosition(Ground::Snap(serverPos) + Vec3(0, 1, 0));
    auto& drop = object.Add<GroundLoot>();
    drop.Label = std::move(label);
    drop.Crow = kind;
    drop.GlobId = globalId;
    drop.ItemId = itemId;
    drop.Born = Time::Game();
    drop.NameColor = kind == CrowMoney ? MoneyName : Color::White;
    drop.Build(icon ? std::move(icon) : GroundLoot::MakeCoin(), tint, fieldFile, fieldFile);
    _loot[LootKey(kind, globalId)] = drop;
    // Zero makes the next UpdateLootList rebuild at once instead of waiting out the rest of
    // ListInterval.
    _nextLootList = 0;
    return true;
}

bool GroundLootTable::RemoveLoot(int kind, uint32_t globalId)
{
    const auto found = _loot.find(LootKey(kind, globalId));
    if (found == _loot.end())
        return false;
    // The object may already be gone while its entry remains; the entry is then still erased and
    // the result is still true.
    if (GroundLoot* drop = found->second.Get()) {
        if (_lootTarget.Get() == drop)
            _lootTarget = nullptr;
        drop->Object().Destroy();
    }
    _loot.erase(found);
    _nextLootList = 0;
    return true;
}

void GroundLootTable::ClearLoot()
{
    // The loop only destroys objects; the map is cleared afterwards, so the iteration is not
    // disturbed. The view is marked here because UpdateLootList does nothing while there is no
    // avatar.
    for (auto& [key, drop] : _loot)
        if (GroundLoot* live = drop.Get())
            live->Object().Destroy();
    _loot.clear();
    _lootTarget = nullptr;
    _lootAsked = nullptr;
    _lootSweep = false;
    _nextLootList = 0;
    _list.clear();
    _buttonTarget = nullptr;
    _session.Mark(View::LootList);
}

bool GroundLootTable::HasLoot(int kind, uint32_t globalId) const
{
    // An entry alone is not enough, since its object may have been destroyed; both must exist.
    const auto found = _loot.find(LootKey(kind, globalId));
    return found != _loot.end() && found->second.Get();
}

std::vector<GroundLoot*> GroundLootTable::Loot() const
{
    // Map order is key order. The kind sits in the upper 32 bits, so items (3) come before money
    // (4), each sorted by id.
    std::vector<GroundLoot*> live;
    for (const auto& [key, drop] : _loot)
        if (GroundLoot* found = drop.Get())
            live.push_back(found);
    return live;
}

bool GroundLootTable::DroppedSince(uint32_t itemId, uint64_t serial) const
{
    // Only the last 64 announcements are kept. With the newest serial at 80 the search covers 17
    // to 80, so a caller that asks too late can miss its drop.
    return std::ranges::any_of(
        _recentDrops, [&](const AnnouncedDrop& drop) { return drop.Serial > serial && drop.ItemId == itemId; });
}

GroundLoot* GroundLootTable::Target() const
{
    return _lootTarget.Get();
}

bool GroundLootTable::Fallen() const
{
    return _session.Dead;
}

GroundLoot* GroundLootTable::NearestLoot() const
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return nullptr;
    const Vec3 me = avatar->Position();
    const float now = Time::Game();
    GroundLoot* best = nullptr;
    // Starting at the range limit makes one comparison do both jobs: a drop at exactly 80 is left
    // out, and of two equally near drops the first in table order wins.
    float bestDistance = LootSweepRange;
    for (GroundLoot* drop : Loot()) {
        if ((drop->QItem && !QBoxEnabled) || drop->SkipUntil > now)
            continue;
        const float d = glm::distance(me, drop->Object().Position());
        if (d < bestDistance) {
            best = drop;
            bestDistance = d;
        }
    }
    return best;
}

void GroundLootTable::LootNearest(bool sweep)
{
    if (!_session.Actors.Avatar.Get() || Fallen())
        return;
    GroundLoot* nearest = NearestLoot();
    if (!nearest) {
        _session.Say("Nothing to loot nearby.");
        return;
    }
    // PickUp clears the sweep flag, so the flag must be set after the call, or take-all would stop
    // after one drop.
    PickUp(nearest);
    _lootSweep = sweep;
}

void GroundLootTable::PickUp(GroundLoot* drop)
{
    if (!drop || Fallen())
        return;
    if (drop->QItem && !QBoxEnabled) {
        _session.Say(QBoxLockedNotice);
        return;
    }
    // The walk to the drop is the only steering now: no fight, talk or walk point pulls the other way.
    MeleeLoop& melee = _session.Get<MeleeLoop>();
    melee.StopAttack();
    _session.TalkTarget = nullptr;
    melee.CancelWalkPoint();
    _lootTarget = drop;
    _lootSweep = false;
}

// The tapped row can be older than the table. Looking the drop up by key makes a tap on a vanished
// drop do nothing.
void GroundLootTable::OnLootPicked(uint64_t key)
{
    const auto found = _loot.find(key);
    if (found != _loot.end())
        PickUp(found->second.Get());
}

void GroundLootTable::UpdateLootList()
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    const float now = Time::Game();
    if (!avatar || now < _nextLootList)
        return;
    // Drops are measured in 3D here. The button's choice reaches 80 units and the list only 60, so
    // a drop at 70 can be the button's target without having a row.
    _nextLootList = now + ListInterval;
    const Vec3 me = avatar->Position();
    std::vector<std::pair<float, uint64_t>> near;
    for (const auto& [key, handle] : _loot)
        if (const GroundLoot* drop = handle.Get())
            if (const float d = glm::distance(me, drop->Object().Position()); d <= LootListRange)
                near.emplace_back(d, key);
    // Sorts by distance alone; being stable, it leaves equally near drops in key order, so their
    // rows don't trade places between rebuilds.
    std::ranges::stable_sort(near, {}, &std::pair<float, uint64_t>::first);
    _list.clear();
    for (const auto& [distance, key] : near) {
        if (_list.size() >= static_cast<size_t>(LootListMax))
            break;
        // The keys were gathered from live drops just above and nothing in between removes one, so
        // the entry is there.
        const GroundLoot* drop = _loot.at(key).Get();
        _list.push_back({.Key = key, .Icon = drop->Icon, .Name = drop->Label, .Money = drop->Crow == CrowMoney});
    }
    GroundLoot* nearest = Fallen() ? nullptr : NearestLoot();
    _buttonTarget = nearest ? &nearest->Object() : nullptr;
    _session.Mark(View::LootList);
}

void GroundLootTable::EndWalk()
{
    // UpdateLoot calls this on every frame without a target. The flag limits EndChase to walks
    // begun here, so a chase run by the fight is left alone.
    if (!_walking)
        return;
    _walking = false;
    _session.Get<MeleeLoop>().EndChase();
}

void GroundLootTable::UpdateLoot()
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return;
    const float now = Time::Game();
    // A fallen character stops walking and sweeping; nothing is asked for until it stands again.
    if (Fallen()) {
        _lootTarget = nullptr;
        _lootSweep = false;
        EndWalk();
        return;
    }
    // The sweep chooses again only when the target is gone and the pause after the last request is
    // over. Finding nothing in range ends it.
    if (!_lootTarget.Get() && _lootSweep && now >= _nextAutoLoot) {
        _lootTarget = NearestLoot();
        if (!_lootTarget.Get())
            _lootSweep = false;
    }
    // Also reached when the drop being walked to was removed, for instance by a drop-out; the walk
    // then ends.
    if (!_lootTarget.Get()) {
        EndWalk();
        return;
    }
    GroundLoot* drop = _lootTarget.Get();
    auto* locomotion = avatar->Get<CharacterLocomotion>();
    // Movement already under way in the locomotion takes precedence: it drops the target and ends
    // the sweep as well.
    if (locomotion && locomotion->IsMoving()) {
        _lootTarget = nullptr;
        _lootSweep = false;
        EndWalk();
        return;
    }
    // Stunned: the walk waits where it is and goes on when the stun ends.
    if (locomotion && locomotion->Locked)
        return;
    const Vec3 me = avatar->Position();
    const Vec3 there = drop->Object().Position();
    // Reach is measured flat, so a drop on a slope above or below the avatar can still be picked
    // up.
    const float d = glm::length(Flat(me - there));
    // The target is cleared before sending, so one arrival sends one request. The drop is
    // remembered in `_lootAsked` because the refusal carries a result code but no drop id.
    if (d <= PickupReach) {
        EndWalk();
        _lootTarget = nullptr;
        _lootAsked = drop;
        _nextAutoLoot = now + SweepPause;
        _session.Send(FieldToInvenMsg{.Kind = drop->Crow, .GlobalId = drop->GlobId});
        return;
    }
    const MovementSync& movement = _session.Get<MovementSync>();
    const float speed =
        locomotion ? locomotion->MoveSpeed * locomotion->SpeedScale : MovementSync::RunSpeed() * movement.MoveScale;
    // Round whatever stands between, as every other walk does: straight into a tree the avatar would run on the
    // spot for good, and a hunt waiting for its loot with it.
    bool corner = false;
    const Vec3 waypoint = _session.Get<MeleeLoop>().ChaseWaypoint(me, there, corner);
    Vec3 heading = Flat(waypoint - me);
    float leg = glm::length(heading);
    // Without a corner to round, or when already standing on it, the walk heads straight for the
    // drop. That leg is longer than PickupReach and a kept corner leg longer than 0.01, so the
    // division below never meets a zero length.
    if (!corner || leg <= 0.01f) {
        heading = Flat(there - me);
        leg = d;
    }
    const Vec3 direction = heading / glm::length(heading);
    // Capping the step at the leg prevents overshooting: at speed 50 and a 0.02 s frame the step
    // is 1 unit, but with 0.4 left it is 0.4.
    const float step = std::min(std::max(1.0f, speed) * Time::Delta(), leg);
    const Vec3 next = me + direction * step;
    if (locomotion)
        locomotion->MoveTo(next);
    else
        avatar->SetPosition(Ground::Snap(next));
    avatar->SetRotation(LookRotation(direction));
    // The avatar runs there, as it does on any chase.
    CombatState& combat = _session.Get<CombatState>();
    if (CharacterAnimator* anim = combat.PlayerAnim())
        anim->MovingOverride = true;
    combat.Chasing = true;
    combat.ChaseBy = CombatState::Steer::Walk;
    _walking = true;
    // The server is told the drop's place, not the corner being rounded, and at most once per
    // GotoInterval.
    if (now >= _nextChaseGoto && _session.Field()) {
        _session.Get<MovementSync>().SendGotoTracked(avatar->Position(), there);
        _nextChaseGoto = now + movement.GotoInterval;
    }
}

void GroundLootTable::OnDropItem(const DropItemMsg& msg)
{
    // The drop is logged before AddLoot, so DroppedSince also sees one that the full table turns
    // away.
    const uint32_t itemId = msg.ItemId;
    _recentDrops.push_back({.Serial = ++_dropSerial, .ItemId = itemId});
    if (_recentDrops.size() > RecentDrops)
        _recentDrops.pop_front();
    // The id packs two 16-bit halves: 0x00020005 is looked up as 5 and 2. Where nothing is found,
    // the drop still appears, labelled "Item".
    const ItemInfo* info = GameData::FindItem(itemId & 0xFFFF, itemId >> 16);
    const uint32_t globalId = msg.GlobalId;
    if (!AddLoot(CrowItem, globalId, msg.Pos, IconAtlas::ForItem(info), Color::White,
                 info ? info->Name() : std::string("Item"), info ? info->FieldFile : std::string(), itemId))
        return _session.Messages.Refused(DropItemMsg::Type, msg.Length, "the ground holds as many drops as it shows");
    // AddLoot also reports success before the world is ready, without making an entry, so the drop
    // has to be looked up again before its item details are set.
    const auto found = _loot.find(LootKey(CrowItem, globalId));
    if (found == _loot.end())
        return;
    if (GroundLoot* drop = found->second.Get()) {
        drop->QItem = info && info->ItemType == ItemTypeQItem;
        drop->NameColor = info ? ItemTooltip::LevelColor(info) : Color::White;
    }
}

void GroundLootTable::OnDropMoney(const DropMoneyMsg& msg)
{
    // The null icon makes AddLoot draw a coin, tinted gold here.
    if (!AddLoot(CrowMoney, msg.GlobalId, msg.Pos, nullptr, Gold, FormatGrouped(msg.Amount) + " gold",
                 FieldMeshes::MoneyFile(msg.Amount)))
        _session.Messages.Refused(DropMoneyMsg::Type, msg.Length, "the ground holds as many drops as it shows");
}

void GroundLootTable::OnDropOut(const DropOutMsg& msg)
{
    // The message can name other kinds of object too; only the two kinds kept in this table are
    // removed.
    for (const DropOutMsg::Entry& gone : msg.Gone)
        if (gone.CrowType == CrowItem || gone.CrowType == CrowMoney)
            RemoveLoot(gone.CrowType, gone.Id);
}

void GroundLootTable::OnPickupMoney(const PickupMoneyMsg& msg)
{
    // The message carries the new total, so it replaces the old value; adding Amount as well would
    // count the pick-up twice.
    _session.State.Money = msg.Money;
    _session.Say("Picked up " + FormatGrouped(msg.Amount) + " gold.");
    _session.Mark(View::Purse);
}

void GroundLootTable::OnPickupItem(const PickupItemMsg&) {}

void GroundLootTable::OnTakeFb(const TakeFbMsg& msg)
{
    const int32_t code = msg.Code;
    // Codes below 1 need no notice. Codes 1 to 4 have a text, and from 5 upwards nothing is said.
    if (code < 1)
        return;
    if (code < static_cast<int32_t>(TakeFbText.size()))
        _session.Say(TakeFbText[static_cast<size_t>(code)]);
    // A drop that is someone else's for now is passed over by the sweep and auto-hunt for a while.
    if (code == TakeFbForOthers)
        if (GroundLoot* asked = _lootAsked.Get())
            asked->SkipUntil = Time::Game() + SkipSeconds;
    // Ends the automatic choice, since further requests would meet the same full bag; a target
    // already set is still walked to.
    if (code == TakeFbBagFull)
        _lootSweep = false;
}

} // namespace qel
