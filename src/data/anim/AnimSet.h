#pragma once

#include "data/anim/AnimClip.h"

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qel {

struct ChfData;

/// A character's animation names grouped by what they are for (main kind) and the weapon stance (sub kind).
class AnimSet {
public:
    struct Slot {
        int32_t Main = 0;
        int32_t Sub = 0;
        /// In the order they were added; a name listed twice is here twice.
        std::vector<std::string> Names;
    };

    /// In the order the slots were created.
    std::vector<Slot> Slots;

    /// The character's animations in file order, each put in the slot of its configuration; names without one are
    /// left out. No character gives an empty set.
    static AnimSet FromChf(const ChfData* chf);
    static AnimSet FromAnimations(std::span<const std::string> animations);

    /// 0 for a slot that is absent.
    int Count(int32_t main, int32_t sub) const;
    /// The name at |select| modulo the slot's count; null for an absent or empty slot.
    const std::string* Get(int32_t main, int32_t sub, int32_t select) const;
    /// "[Attack/2 x3] " for each slot.
    std::string Describe() const;

    /// Clips that nobody plays any more and that stay read for the next character that needs them: about a
    /// dressed character's and a few monsters'.
    static constexpr size_t KeptClips = 64;
    /// Names that gave no clip and are not looked for again, up to this many; then they are all forgotten.
    static constexpr size_t KeptMisses = 1024;

    /// The key file of an animation, read once and kept while anything plays it and while it is among the
    /// KeptClips used last; a miss (null) is remembered too. Everything is forgotten when the data folders change
    /// (`AssetPaths::Generation`), so that what a server names in turn costs no more memory than what is on show.
    /// Any thread may ask.
    static std::shared_ptr<const AnimClip> LoadClip(std::string_view animName);

private:
    const Slot* Find(int32_t main, int32_t sub) const;
};

} // namespace qel
