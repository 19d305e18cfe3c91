/*
 * Holds the player's buffs and blows in fixed slots and derives from them the flags and scales
 * that the rest of the game reads. Messages fill, extend or empty slots, and Expire empties those
 * whose time is up. None of these touch the derived values: ApplyBlows has to run afterwards, and
 * it also brings in learned passives and worn items. Incoming floats pass through Finite or a
 * clamp before they are stored or summed, so one bad number cannot spoil later results.
 */
#include "combat/StatusModel.h"

#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillHash.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

/// Wire and data floats can be anything; a NaN would stick in every sum it touches.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0;
}

constexpr int WornSlotCount = 19;
constexpr int32_t VarMoveSpeed = 5;
constexpr int32_t VarAttackSpeed = 6;

// A slot can be filled and still not count: HoldBuff stores skill id 0 as given, and such a buff
// adds nothing to the sums.
bool Held(const std::optional<StatusModel::Buff>& buff)
{
    return buff && buff->SkillId != 0 && buff->SkillId != StatusModel::RemoveSkill;
}

} // namespace

const SkillInfo* StatusModel::Buff::Info() const
{
    // Undoes the packing of the id: 0x00020005 is main id 5, sub id 2.
    return GameData::FindSkill(SkillId & 0xFFFF, SkillId >> 16);
}

bool StatusModel::HoldBuff(int slot, uint32_t skillId, int32_t level, float now)
{
    if (slot < 0 || slot >= SkillFactSize)
        return false;
    if (skillId == RemoveSkill) {
        Buffs[static_cast<size_t>(slot)].reset();
        return true;
    }
    const auto row = SkillHash::LevelFor(skillId, level);
    const float life = row ? Finite(row->Life) : 0;
    // Replaces whatever the slot held, with no merging of times. A life of 30 at time 100 ends at
    // 130; a missing level row or a life of 0 gives NoEnd.
    Buffs[static_cast<size_t>(slot)] = Buff{skillId, level, life > 0 ? now + life : NoEnd};
    return true;
}

bool StatusModel::HoldBuffFor(int slot, uint32_t skillId, int32_t level, float seconds, float now)
{
    if (slot < 0 || slot >= SkillFactSize)
        return false;
    if (skillId == RemoveSkill) {
        Buffs[static_cast<size_t>(slot)].reset();
        return true;
    }
    seconds = Finite(seconds);
    Buffs[static_cast<size_t>(slot)] =
        Buff{skillId, level, seconds > 0 ? now + std::min(seconds, MaxHoldSeconds) : NoEnd};
    return true;
}

// Slots beyond the end of a short flag list are left alone. A flagged slot that was already empty
// is not reported.
std::vector<int> StatusModel::RemoveBuffs(std::span<const uint8_t> flags)
{
    std::vector<int> removed;
    for (size_t i = 0; i < std::min<size_t>(flags.size(), SkillFactSize); ++i)
        if (flags[i] != 0 && Buffs[i]) {
            Buffs[i].reset();
            removed.push_back(static_cast<int>(i));
        }
    return removed;
}

// Only slots covered by both lists are touched. Negative seconds shorten a buff, even to before
// now; it then stays in its slot until the next Expire.
void StatusModel::ExtendBuffs(std::span<const uint8_t> flags, std::span<const float> seconds)
{
    const size_t count = std::min({flags.size(), seconds.size(), static_cast<size_t>(SkillFactSize)});
    for (size_t i = 0; i < count; ++i)
        if (auto& buff = Buffs[i]; flags[i] != 0 && buff && buff->EndsAt != NoEnd)
            buff->EndsAt += std::clamp(Finite(seconds[i]), -MaxExtendSeconds, MaxExtendSeconds);
}

std::vector<int> StatusModel::ClearBuffs()
{
    const std::array<uint8_t, SkillFactSize> all = [] {
        std::array<uint8_t, SkillFactSize> flags{};
        flags.fill(1);
        return flags;
    }();
    return RemoveBuffs(all);
}

float StatusModel::BlowSeconds(float seconds)
{
    // Finite has to come first, since a clamp lets NaN through. NaN thus becomes 0 and then the
    // minimum of 0.1.
    return std::clamp(Finite(seconds), MinBlowSeconds, MaxBlowSeconds);
}

bool StatusModel::ApplyBlow(int32_t kind, float seconds, float var1, float var2, float now)
{
    if (kind < 1 || kind > BlowKindCount)
        return false;
    // NaN changes nothing; a huge change stops at its bound.
    const float move = var1 != var1 ? 0 : std::clamp(var1, -MaxBlowMoveChange, MaxBlowMoveChange);
    const float delay = var2 != var2 ? 0 : std::clamp(var2, MinBlowDelayChange, MaxBlowDelayChange);
    // Kinds 1 to 5 overwrite each other in slot 0, so a stun ends a numb and the other way round.
    // Kind 7 goes to slot 2.
    Blows[static_cast<size_t>(BlowIndex(kind))] = Blow{kind, now + BlowSeconds(seconds), move, delay};
    return true;
}

void StatusModel::CureBlows(uint32_t kindMask)
{
    // The range of the kind is checked before the shift, because an empty slot's kind of 0 would
    // shift by -1. A mask of 2 cures kind 2, the stun.
    for (Blow& blow : Blows)
        if (blow.Kind >= 1 && blow.Kind <= BlowKindCount && (kindMask >> (blow.Kind - 1) & 1))
            blow = {};
}

// A time equal to the end already counts as over. The caller learns what ran out and can then
// derive the scales again.
StatusModel::Expired StatusModel::Expire(float now)
{
    Expired expired;
    for (size_t i = 0; i < Buffs.size(); ++i)
        if (Buffs[i] && now >= Buffs[i]->EndsAt) {
            Buffs[i].reset();
            expired.BuffSlots.push_back(static_cast<int>(i));
        }
    for (Blow& blow : Blows)
        if (blow.Kind > 0 && now >= blow.EndsAt) {
            blow = {};
            expired.Blow = true;
        }
    return expired;
}

template <class Visit>
void StatusModel::ForEachSkill(const PlayerState& player, Visit visit) const
{
    for (const LearnedSkill& learned : player.Skills)
        if (learned.Info && learned.Info->Passive())
            visit(learned.Info->Id(), learned.Level);
    for (const auto& buff : Buffs)
        if (Held(buff))
            visit(buff->SkillId, buff->Level);
}

// Sums into locals and then overwrites the members, so a flag falls again once its buff is gone.
// Passives add to the skill delay only; they cannot stun or prohibit.
void StatusModel::SumSkillFlags(const PlayerState& player)
{
    bool stun = false, noSkill = false, noPotion = false;
    float delay = 0;
    for (const auto& buff : Buffs) {
        if (!Held(buff))
            continue;
        stun = stun || SkillHash::HasSpec(buff->SkillId, buff->Level, SpecStun);
        noSkill = noSkill || SkillHash::HasSpec(buff->SkillId, buff->Level, SpecProhibitSkill);
        noPotion = noPotion || SkillHash::HasSpec(buff->SkillId, buff->Level, SpecProhibitPotion);
        delay += Finite(SkillHash::SpecSum(buff->SkillId, buff->Level, SpecSkillDelay));
    }
    for (const LearnedSkill& learned : player.Skills)
        if (learned.Info && learned.Info->Passive())
            delay += Finite(SkillHash::SpecSum(learned.Info->Id(), learned.Level, SpecSkillDelay));
    _specStun = stun;
    ProhibitSkill = noSkill;
    ProhibitPotion = noPotion;
    _skillDelayAdd = delay;
}

// `stateMove` is the base of both speeds, so a slowing blow also slows attacks.
StatusModel::Speeds StatusModel::SumSpeeds(float stateMove, const Inputs& inputs) const
{
    float s14 = 0, s18 = 0;
    ForEachSkill(inputs.Player, [&](uint32_t id, int32_t level) {
        s14 += Finite(SkillHash::SpecSum(id, level, SkillHash::SpecMoveVelo));
        s18 += Finite(SkillHash::SpecSum(id, level, SkillHash::SpecAttackVelo));
    });
    float varMove = 0, varAttack = 0, volMove = 0, volAttack = 0;
    for (const ItemInfo* item : inputs.WornItems) {
        if (!item)
            continue;
        // The two pairs of an item are read independently, so one item can add to a speed through
        // both.
        if (item->VarType == VarMoveSpeed)
            varMove += Finite(item->VarValue);
        else if (item->VarType == VarAttackSpeed)
            varAttack += Finite(item->VarValue);
        if (item->VolType == VarMoveSpeed)
            volMove += Finite(item->VolValue);
        else if (item->VolType == VarAttackSpeed)
            volAttack += Finite(item->VolValue);
    }
    const SpeedBonuses& bonus = inputs.Bonuses;
    stateMove = Finite(stateMove);
    // The two parts are floored separately, so a negative one cannot eat into the other. With a
    // state of 1, a skill sum of 0.2, a GmSpeedPct of 50, and a volMove of 30 at run speed 150,
    // the result is 1.7 + 0.2 = 1.9.
    const float move =
        std::max(0.0f, stateMove + s14 + Finite(bonus.QItemMove) + Finite(bonus.GmSpeedPct) / 100 + varMove) +
        std::max(0.0f, volMove / std::max(1.0f, Finite(inputs.RunSpeed)));
    // The skill sum is subtracted here, so a positive value slows attacks. A volAttack of 5 adds 5
    // / 100 * 60 = 3.
    const float attack = std::max(0.1f, std::max(0.0f, stateMove - s18 + Finite(bonus.QItemAttack) +
                                                           Finite(bonus.GmAttackSpeedPct) / 100 + varAttack) +
                                            volAttack / 100 * PcFrameRate);
    // Sums of huge values can still overflow into infinities; those stop nothing and speed nothing.
    return {std::isfinite(move) ? move : 0, std::isfinite(attack) ? attack : 0.1f};
}

std::vector<const ItemInfo*> StatusModel::SpeedItems(const WornTable& worn)
{
    std::vector<const ItemInfo*> items;
    for (int slot = 0; slot < WornSlotCount; ++slot)
        if (slot != static_cast<int>(WornSlot::Vehicle) && worn.ActiveWornSlot(slot))
            if (const ItemInfo* item = worn.InfoAt(slot))
                items.push_back(item);
    return items;
}

void StatusModel::ApplyBlows(const Inputs& inputs)
{
    float move = 1;
    bool stun = false;
    for (const Blow& blow : Blows) {
        // These three kinds and the stun share slot 0, so at most one of them sets the factor. A
        // Var1 of -0.3 leaves 0.7.
        if (blow.Kind == BlowNumb || blow.Kind == BlowStone || blow.Kind == BlowFrozen)
            move += blow.Var1;
        else if (blow.Kind == BlowStun) {
            stun = true;
            move = 0;
        }
    }
    // Must run before the next lines, which read the _specStun it sets.
    SumSkillFlags(inputs.Player);
    Stunned = stun || _specStun;
    const Speeds speeds = SumSpeeds(_specStun ? 0 : move, inputs);
    AttackScale = speeds.Attack;
    // Forced to 0 because passives, bonuses and items could lift the sum above 0 even for a
    // stunned player.
    MoveScale = Stunned ? 0 : speeds.Move;
}

// Uses the delay sum of the last SumSkillFlags but reads the blows live. A sum of 0.2 and a numb
// with a Var2 of 1 give 2.2.
float StatusModel::DelayScale() const
{
    float scale = 1 + _skillDelayAdd;
    for (const Blow& blow : Blows)
        if (blow.Kind == BlowNumb)
            scale += blow.Var2;
    return std::isfinite(scale) ? std::max(0.0f, scale) : 1;
}

bool StatusModel::Panting(int64_t spNow, int64_t spMax, float lowSp) const
{
    if (Stunned)
        return true;
    // The test of the maximum also prevents a division by 0.
    if (spMax >= 1 && static_cast<float>(spNow) / static_cast<float>(spMax) <= lowSp)
        return true;
    // Stunned is only as fresh as the last ApplyBlows, so the blows are checked directly as well.
    return std::ranges::any_of(Blows, [](const Blow& blow) { return blow.Kind == BlowStun || blow.Kind == BlowMad; });
}

} // namespace qel
