#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "base/Math.h"
#include "engine/widgets/Sprite.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

struct DropItemMsg;
struct DropOutMsg;
struct DropMoneyMsg;
struct PickupItemMsg;
struct PickupMoneyMsg;
struct TakeFbMsg;

class GroundLoot;
class SceneObject;
class SessionContext;

/// Items and money lying on the ground: one pick-up object per drop the field server announced, the HUD's loot
/// list of the nearest ones, and the pick-up itself. A tap makes a drop the loot target; the avatar walks to it
/// and, within reach, asks for it. A take-all sweep does this for every drop nearby in turn.
class GroundLootTable : public Tracked {
public:
    static constexpr int CrowItem = 3;
    static constexpr int CrowMoney = 4;
    /// Horizontal pick-up distance.
    static constexpr float PickupReach = 18;
    static constexpr float LootListRange = 60;
    static constexpr int LootListMax = 40;
    /// Drops held at most; the server drops out what leaves the view, so more is a flood.
    static constexpr size_t MaxDrops = 1000;
    /// The nearest-drop choice looks this far.
    static constexpr float LootSweepRange = 80;
    /// A drop refused as someone else's is passed over by the automatic choice for this long (game seconds).
    static constexpr float SkipSeconds = 15;
    /// After a pick-up request the sweep waits this long before choosing the next drop.
    static constexpr float SweepPause = 0.35f;
    static constexpr float ListInterval = 0.25f;
    static constexpr uint32_t ItemTypeQItem = 26;
    static inline const Color Gold{0.91f, 0.76f, 0.42f, 1};
    static inline const Color MoneyName{1, 0.85f, 0.35f, 1};

    /// A row of the loot list: the drop's key, its icon and its name.
    struct ListRow {
        uint64_t Key = 0;
        SpritePtr Icon;
        std::string Name;
        bool Money = false;
    };

    explicit GroundLootTable(SessionContext& session);

    static uint64_t LootKey(int kind, uint32_t globalId) { return static_cast<uint64_t>(kind) << 32 | globalId; }

    /// Makes the pick-up object of a drop, replacing one of the same key; nothing before the world is ready.
    /// Gives false when the table is full and the drop is new.
    bool AddLoot(int kind, uint32_t globalId, Vec3 serverPos, SpritePtr icon, Color tint, std::string label,
                 const std::string& fieldFile, uint32_t itemId = 0);
    /// True when the drop existed.
    bool RemoveLoot(int kind, uint32_t globalId);
    /// On a map change: every drop goes, and the walk and the sweep end.
    void ClearLoot();

    /// The drops that still exist, in table order.
    std::vector<GroundLoot*> Loot() const;
    /// Whether the drop still lies on the ground.
    bool HasLoot(int kind, uint32_t globalId) const;
    size_t Count() const { return _loot.size(); }
    /// The serial of the newest item drop that the server announced, whether or not the ground had room to show
    /// it; 0 before the first. A drop routine notes it and then watches for its own item with `DroppedSince`.
    uint64_t DropSerial() const { return _dropSerial; }
    /// Whether one of the last `RecentDrops` item drops announced came after `serial` and was of `itemId`.
    bool DroppedSince(uint32_t itemId, uint64_t serial) const;
    static constexpr size_t RecentDrops = 64;

    /// The nearest pickable drop within LootSweepRange (3D), or none.
    GroundLoot* NearestLoot() const;
    void LootNearest(bool sweep);
    /// Makes the drop the loot target.
    void PickUp(GroundLoot* drop);
    void OnLootPressed() { LootNearest(false); }
    void OnLootTakeAll() { LootNearest(true); }
    /// A tap on the loot list's row of that key.
    void OnLootPicked(uint64_t key);
    /// At most every ListInterval: the list of the nearest drops and the loot button's drop; marks the loot list.
    void UpdateLootList();
    /// The nearest drops, nearest first, at most LootListMax.
    const std::vector<ListRow>& ListShown() const { return _list; }
    /// The drop the loot button picks up; none while fallen or when nothing lies near.
    SceneObject* ButtonTarget() const { return _buttonTarget.Get(); }
    /// Once a frame: the sweep's next choice, the walk to the target and the pick-up request.
    void UpdateLoot();

    GroundLoot* Target() const;
    bool Sweeping() const { return _lootSweep; }
    /// Q-box items may be picked up.
    bool QBoxEnabled = true;
    static constexpr std::string_view QBoxLockedNotice = "Q box is locked. Tap Q to unlock it first.";

private:
    void OnDropItem(const DropItemMsg& msg);
    void OnDropMoney(const DropMoneyMsg& msg);
    void OnDropOut(const DropOutMsg& msg);
    void OnPickupMoney(const PickupMoneyMsg& msg);
    void OnPickupItem(const PickupItemMsg& msg);
    void OnTakeFb(const TakeFbMsg& msg);

    /// Stops the walk: no forced moving, and the server hears where the avatar stands.
    void EndWalk();
    bool Fallen() const;

    SessionContext& _session;
    Handle<SceneObject> _lootRoot;
    std::map<uint64_t, Handle<GroundLoot>> _loot;
    struct AnnouncedDrop {
        uint64_t Serial = 0;
        uint32_t ItemId = 0;
    };
    /// The newest last.
    std::deque<AnnouncedDrop> _recentDrops;
    uint64_t _dropSerial = 0;
    Handle<GroundLoot> _lootTarget;
    Handle<GroundLoot> _lootAsked;
    bool _lootSweep = false;
    bool _walking = false;
    float _nextAutoLoot = 0;
    float _nextLootList = 0;
    float _nextChaseGoto = 0;
    std::vector<ListRow> _list;
    Handle<SceneObject> _buttonTarget;
};

} // namespace qel
