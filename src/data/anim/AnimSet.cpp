#include "data/anim/AnimSet.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "data/AssetPaths.h"
#include "data/anim/AnimConfig.h"
#include "data/anim/AnimationLoader.h"
#include "data/character/ChfData.h"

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
        auto slot = std::find_if(set.Slots.begin(), set.Slots.end(),
                                 [&](const Slot& s) { return s.Main == config->Main && s.Sub == config->Sub; });
        if (slot == set.Slots.end())
            slot = set.Slots.insert(set.Slots.end(), Slot{config->Main, config->Sub, {}});
        slot->Names.push_back(name);
    }
    return set;
}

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
    if (!slot || slot->Names.empty())
        return nullptr;
    // Taken unsigned, so that the smallest i32 has a magnitude too.
    const uint32_t magnitude = select < 0 ? 0u - static_cast<uint32_t>(select) : static_cast<uint32_t>(select);
    return &slot->Names[magnitude % slot->Names.size()];
}

std::string AnimSet::Describe() const
{
    std::string text;
    for (const Slot& slot : Slots)
        text += fmt::format("[{}/{} x{}] ", AniMainName(slot.Main), slot.Sub, slot.Names.size());
    return text;
}

std::shared_ptr<const AnimClip> AnimSet::LoadClip(std::string_view animName)
{
    if (animName.empty())
        return nullptr;
    static CaseBlindMap<std::shared_ptr<const AnimClip>> clipCache;
    if (const auto found = clipCache.find(animName); found != clipCache.end())
        return found->second;
    std::shared_ptr<const AnimClip> clip;
    if (const Path path = AssetPaths::FindAnimationBin(animName); !path.empty()) {
        try {
            clip = std::make_shared<const AnimClip>(AnimationLoader::Load(path));
        } catch (const std::exception& error) {
            Log::Warning("[ANI] {}: {}", animName, error.what());
        }
    }
    clipCache.emplace(std::string(animName), clip);
    return clip;
}

} // namespace qel
