#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>

namespace qel {

struct ItemInfo;
struct PlayerState;
struct SkillInfo;
class CooldownTable;
class WornTable;

/// The ten skill slots the HUD shows: the server's quick slots of the tray page, or, until the server has sent
/// them, the learned skills that the avatar can animate.
class SkillBar {
public:
    static constexpr int SlotsPerTab = 10;
    static constexpr int TabCount = 4;

    /// Whether the avatar has clips for a skill; every skill counts without an animator.
    using CanAnimate = std::function<bool(const SkillInfo&)>;

    struct Page {
        const PlayerState& Player;
        /// 0..3.
        int Tab = 0;
        /// The learned skills in bar order, for before the quick slots arrive.
        std::span<const SkillInfo* const> Fallback;
        CanAnimate Animates;
    };

    /// The skill in slot 0..9; null for an empty slot.
    static const SkillInfo* SkillInSlot(const Page& page, int slot);

    /// What auto-hunt needs to judge a skill.
    struct Readiness {
        const PlayerState& Player;
        const WornTable& Worn;
        const CooldownTable& Cooldowns;
        float Now = 0;
    };
    /// The first attack skill of the ten slots that is learned, cooled down, fits the weapons and, where the
    /// skill data has its level, can be paid for and has its ammunition.
    static const SkillInfo* AutoSkill(const Page& page, const Readiness& readiness);
};

/// Item kinds that may sit in an action quick slot, and the queue of slot changes waiting to go to the server.
/// Each change remembers what the slot held, so that a change that cannot be sent can be undone.
class ActionQuickQueue {
public:
    struct Change {
        int Slot = 0;
        uint32_t ItemId = 0;
        /// The slot's value before the change.
        uint32_t Previous = 0;
    };

    static bool CanActionQuick(const ItemInfo* item);

    /// Replaces a waiting change of the same slot, keeping the first one's Previous, and queues the new one last.
    void Push(const Change& change);
    /// Forgets the slot's waiting changes, as when the slot is cleared.
    void RemoveSlot(int slot);
    bool Empty() const { return _changes.empty(); }
    /// Takes the oldest change; the queue must not be empty.
    Change Pop();

private:
    std::deque<Change> _changes;
};

} // namespace qel
