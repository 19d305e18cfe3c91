#pragma once

#include "base/Bytes.h"
#include "platform/Folders.h"

#include <string_view>

namespace qel::testbed {

/// The data block of a skin-effect record: a fixed length of zeros, written at offsets (growing when a write
/// runs past its end).
class SkinData {
public:
    explicit SkinData(size_t length) : _bytes(length, 0) {}
    SkinData& U32(size_t at, uint32_t value) { return Raw(at, &value, 4); }
    SkinData& F32(size_t at, float value) { return Raw(at, &value, 4); }
    SkinData& Str(size_t at, std::string_view text) { return Raw(at, text.data(), text.size()); }
    const Bytes& Take() const { return _bytes; }

private:
    SkinData& Raw(size_t at, const void* data, size_t size);
    Bytes _bytes;
};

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
