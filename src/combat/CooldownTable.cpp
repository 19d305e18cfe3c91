/*
 * Keeps one start and end time per key on the caller's game clock. Entries are not removed when
 * they run out; the readers answer 0 once the end has passed, and Clear empties the table.
 */
#include "combat/CooldownTable.h"

#include "gamedata/SkillHash.h"

#include <algorithm>
#include <cmath>

namespace qel {

void CooldownTable::Start(uint32_t key, float seconds, float now)
{
    // NaN fails this test too and starts nothing.
    if (!(seconds > MinSeconds) || !std::isfinite(seconds))
        return;
    _entries[key] = {now, now + seconds};
}

const CooldownTable::Entry* CooldownTable::Find(uint32_t key) const
{
    const auto found = _entries.find(key);
    return found == _entries.end() ? nullptr : &found->second;
}

float CooldownTable::Left(uint32_t key, float now) const
{
    const Entry* entry = Find(key);
    return entry ? std::max(0.0f, entry->End - now) : 0;
}

float CooldownTable::Fraction(uint32_t key, float now) const
{
    const Entry* entry = Find(key);
    if (!entry || entry->End <= now)
        return 0;
    return (entry->End - now) / std::max(0.01f, entry->End - entry->Start);
}

void CooldownTable::Scale(uint32_t key, float factor, float now)
{
    const auto found = _entries.find(key);
    if (found == _entries.end() || !std::isfinite(factor))
        return;
    // A huge factor would put the end at infinity and lock the skill for good.
    const float left = std::max(0.0f, found->second.End - now);
    // With 10 s left, a factor of 1000 is cut to 3600 s. With 5000 s left, a factor of 2 keeps
    // 5000, so the cap never shortens a delay.
    found->second.End = now + std::min(left * std::max(0.0f, factor), std::max(left, MaxScaledSeconds));
}

float CooldownTable::SkillSeconds(const SkillUse& use)
{
    const uint32_t gradeSteps = static_cast<uint32_t>(use.LevelIndex) * use.Grade;
    const float delay = use.Row ? use.Row->Delay : 0;
    // Level index 2 and grade 5 at character level 20 add 10 / 20 = 0.5 s before scaling. The
    // floor of 1 prevents a division by zero.
    return use.DelayScale *
           (delay + static_cast<float>(gradeSteps) / static_cast<float>(std::max<int32_t>(1, use.CharacterLevel)));
}

} // namespace qel
