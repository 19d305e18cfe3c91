#pragma once

#include "base/Handle.h"
#include "character/MoveSource.h"
#include "data/anim/AnimSet.h"
#include "engine/scene/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace qel {

struct ChfData;
struct ItemInfo;
class LegacyAnimator;

/// Chooses what a character plays: the idle or move loop of its stance, and one-shots (attacks, skills, hit
/// reactions, death, gestures) that run once, report their end and give way to the loop. Plays the sound cues
/// of the running animation's configuration.
class CharacterAnimator : public Component {
public:
    /// Stance 17: riding a board.
    static constexpr int AniSubHoverboard = 17;

    explicit CharacterAnimator(SceneObject& object);

    Handle<LegacyAnimator> Player;
    std::optional<AnimSet> Set;
    Handle<MoveSource> Locomotion;
    int WeaponSub = 0;
    int AttackSub = 0;
    bool BoardRiding = false;
    bool Peace = true;
    bool Running = true;
    bool Panting = false;
    /// Replaces the locomotion's moving state when set.
    std::optional<bool> MovingOverride;
    /// Clip speeds, floored at 0.1 when used.
    float AttackSpeed = 1;
    float MoveSpeed = 1;
    int LastAttackSelect = 0;
    bool Dead = false;
    bool HoldingDeath = false;

    /// Adds the states to a built character and marks its player as driven.
    static CharacterAnimator& Attach(SceneObject& character, LegacyAnimator& player, const ChfData& chf);

    bool Busy() const { return _oneShotMain >= 0; }
    bool Casting() const { return _skillShot && _oneShotMain >= 0; }
    bool Attacking() const { return _oneShotMain == 4; }
    bool AttackPastStrike() const;
    const std::string& Current() const { return _current; }
    int CurrentMain() const;
    /// The last one-shot's length in seconds at the player's present speed (floored at 0.05).
    float OneShotSeconds() const;

    /// The next attack variant of the stance; false when it has none.
    bool PlayAttack(std::function<void()> onEnd);
    bool PlayOnce(int main, int sub, int select, std::function<void()> onEnd, float speed = 1);
    bool PlaySkill(int main, int sub, std::function<void()> onEnd);
    void PlayShock();
    /// Drops the running one-shot without its callback; the next tick picks the loop.
    void CancelOneShot();
    void SetDead(bool dead);

    /// The longest track of both lists, in ticks.
    static uint32_t ClipLength(const AnimClip& clip);

    /// The frame's clip choice; followed by PlayFrameSounds.
    void Tick();
    void SnapToIdle(float ticks);
    void PlayFrameSounds();
    /// Null when no loop fits.
    const std::string* PickIdle() const;
    const std::string* PickMove() const;

    static int CheckAniSub(const ItemInfo* right, const ItemInfo* left);
    static int CheckAttackAniSub(const ItemInfo* right, const ItemInfo* left);

private:
    const std::string* Variant0(int main, int sub) const;

    int _oneShotMain = -1;
    int _oneShotSub = 0;
    uint32_t _oneShotEnd = 0;
    std::function<void()> _onEnd;
    int _attackSelect = 0;
    std::string _current;
    bool _skillShot = false;
    std::string _soundClip;
    float _soundLast = 0;
};

} // namespace qel
