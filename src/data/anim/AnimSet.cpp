/*
 * Groups animation names by main and sub kind, and keeps the clips read from their key files.
 * FromAnimations asks AnimConfig for the kinds of each name and builds the slots that Count, Get
 * and Describe read. LoadClip uses no set: it works on one ClipCache shared by the process, looks
 * there under the lock, reads the file with the lock released, and locks again to store the
 * result. The cache refers weakly to the clips it has read and strongly to those used last, so a
 * clip lives as long as a user or the recent list holds it.
 */
#include "data/anim/AnimSet.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "data/AssetPaths.h"
#include "data/anim/AnimConfig.h"
#include "data/anim/AnimationLoader.h"
#include "data/character/ChfData.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace qel {

AnimSet AnimSet::FromChf(const ChfData* chf)
{
    return chf ? FromAnimations(chf->Animations) : AnimSet{};
}

AnimSet AnimSet::FromAnimations(std::span<const std::string> animations)
{
    AnimSet set;
    for (const std::string& name : animations) {
        const auto config = AnimConfig::ForAnimation(name);
        if (!config)
            continue;
        // A slot is created when its pair of kinds first appears: names of kinds 4/2, 2/2 and 4/2
        // give two slots, the first with two names.
        auto slot = std::find_if(set.Slots.begin(), set.Slots.end(),
                                 [&](const Slot& s) { return s.Main == config->Main && s.Sub == config->Sub; });
        if (slot == set.Slots.end())
            slot = set.Slots.insert(set.Slots.end(), Slot{config->Main, config->Sub, {}});
        slot->Names.push_back(name);
    }
    return set;
}

// The pointer goes into `Slots`, as does the one Get returns, so changing the slots or their names
// can leave it dangling.
const AnimSet::Slot* AnimSet::Find(int32_t main, int32_t sub) const
{
    for (const Slot& slot : Slots)
        if (slot.Main == main && slot.Sub == sub)
            return &slot;
    return nullptr;
}

int AnimSet::Count(int32_t main, int32_t sub) const
{
    const Slot* slot = Find(main, sub);
    return slot ? static_cast<int>(slot->Names.size()) : 0;
}

const std::string* AnimSet::Get(int32_t main, int32_t sub, int32_t select) const
{
    const Slot* slot = Find(main, sub);
    // The check for no names also keeps the modulo below from dividing by zero.
    if (!slot || slot->Names.empty())
        return nullptr;
    // Taken unsigned, so that the smallest i32 has a magnitude too.
    const uint32_t magnitude = select < 0 ? 0u - static_cast<uint32_t>(select) : static_cast<uint32_t>(select);
    // With three names, 5 picks index 2, and -4 has magnitude 4 and picks index 1.
    return &slot->Names[magnitude % slot->Names.size()];
}

std::string AnimSet::Describe() const
{
    std::string text;
    for (const Slot& slot : Slots)
        text += fmt::format("[{}/{} x{}] ", AniMainName(slot.Main), slot.Sub, slot.Names.size());
    return text;
}

namespace {

/// What was read of the animation files: every clip still played by someone, the last ones used whether played or
/// not, and the names that gave none.
struct ClipCache {
    // Guards all the other fields. The methods do not take it themselves; the caller must hold it.
    std::mutex Lock;
    uint64_t Generation = 0;
    // An entry does not keep its clip alive. One whose clip is gone stays until a sweep or until
    // the file is read again.
    CaseBlindMap<std::weak_ptr<const AnimClip>> Read;
    /// How large `Read` may grow before the clips nobody holds are swept out of it.
    size_t SweepAt = AnimSet::KeptClips;
    /// The one used last first.
    std::deque<std::shared_ptr<const AnimClip>> Recent;
    CaseBlindSet Misses;

    /// Forgets everything when the data folders changed since it was filled.
    void Follow(uint64_t generation)
    {
        if (Generation == generation)
            return;
        Read.clear();
        Recent.clear();
        Misses.clear();
        // The threshold grew with the old contents, so it starts over with them.
        SweepAt = AnimSet::KeptClips;
        Generation = generation;
    }

    // Moves the clip to the front. Removing it first keeps it in the list once, and since the list
    // grows by at most one, a single removal at the back restores the limit.
    void Use(const std::shared_ptr<const AnimClip>& clip)
    {
        if (const auto found = std::ranges::find(Recent, clip); found != Recent.end())
            Recent.erase(found);
        Recent.push_front(clip);
        if (Recent.size() > AnimSet::KeptClips)
            Recent.pop_back();
    }

    void Keep(std::string_view name, const std::shared_ptr<const AnimClip>& clip)
    {
        if (!clip) {
            if (Misses.size() >= AnimSet::KeptMisses)
                Misses.clear();
            Misses.emplace(name);
            return;
        }
        // Replaces an expired entry, or one that another thread stored while this file was being
        // read.
        Read.insert_or_assign(std::string(name), clip);
        Use(clip);
        if (Read.size() >= SweepAt) {
            std::erase_if(Read, [](const auto& entry) { return entry.second.expired(); });
            // Letting the map double before the next sweep keeps sweeps rare: 100 living clips set
            // the mark at 200, 20 leave it at 64.
            SweepAt = std::max(AnimSet::KeptClips, 2 * Read.size());
        }
    }
};

ClipCache& TheClips()
{
    static ClipCache cache;
    return cache;
}

} // namespace

std::shared_ptr<const AnimClip> AnimSet::LoadClip(std::string_view animName)
{
    if (animName.empty())
        return nullptr;
    ClipCache& cache = TheClips();
    // Taken before the file is looked for, so that a change of folders during the read can be
    // noticed below.
    const uint64_t generation = AssetPaths::Generation();
    {
        const std::scoped_lock lock(cache.Lock);
        cache.Follow(generation);
        if (const auto found = cache.Read.find(animName); found != cache.Read.end()) {
            // Fails when the last holder has let go of the clip; the file is then read again.
            if (auto clip = found->second.lock()) {
                cache.Use(clip);
                return clip;
            }
        }
        if (cache.Misses.contains(animName))
            return nullptr;
    }
    // Read outside the lock: a long file keeps nobody else waiting.
    std::shared_ptr<const AnimClip> clip;
    // No file leaves the clip null without a warning; a file that fails to load is logged. Both
    // are stored as misses.
    if (const Path path = AssetPaths::FindAnimationBin(animName); !path.empty()) {
        try {
            clip = std::make_shared<const AnimClip>(AnimationLoader::Load(path));
        } catch (const std::exception& error) {
            Log::Warning("[ANI] {}: {}", animName, error.what());
        }
    }
    const std::scoped_lock lock(cache.Lock);
    // If another call has moved the cache to a newer generation meanwhile, this result belongs to
    // the old folders: the caller still gets it, but it is not stored.
    if (cache.Generation == generation)
        cache.Keep(animName, clip);
    return clip;
}

} // namespace qel
