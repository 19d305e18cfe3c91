#pragma once

#include "base/Bytes.h"
#include "platform/Folders.h"

#include <string_view>

namespace qel::testbed {

/// The practice pack's skin effects, under a data root that also holds the practice effects and cast.
struct SkinFxPack {
    /// The sword's own skin effect: the practice buff at the tip, shown only while attacking, and a glow over
    /// every part of the blade that an upgraded sword breathes with.
    static constexpr std::string_view SwordSelf = "practice_sword.effskin";
    /// The textures the effects name: the glow, and the flowing light of highly upgraded gear.
    static constexpr std::string_view GlowTexture = "practice_glow.tga";
    static constexpr std::string_view FlowTexture = "level_flow.tga";

    static void Write(const Path& root);

    /// A blade-trail record between the sword's two trace points, sampled during attacks, as a piece file
    /// carries it.
    static Bytes BladeTrail();
};

} // namespace qel::testbed
