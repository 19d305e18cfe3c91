#pragma once

#include "base/Bytes.h"
#include "base/CaseBlindMap.h"
#include "base/Math.h"
#include "platform/Folders.h"

#include <memory>
#include <string_view>

namespace qel {

class AudioClip;
class AudioSource;
struct AppliedSettings;

/// Short sound effects of the PC data (".wav" under "Sounds"/"sfx"), played at world positions through a pool of
/// 16 positional sources. Files are decoded once, a miss remembered. Main thread only; silent without a device.
class SoundFx {
public:
    static constexpr int PoolSize = 16;
    static constexpr float MinDistance = 20;
    static constexpr float MaxDistance = 220;
    /// Sounds farther from the main camera than 1.5 × MaxDistance² (squared) are not played at all.
    static constexpr float CullDistanceSquared = 1.5f * MaxDistance * MaxDistance;

    /// The effect volume, 0 to 1, and the switch; the settings set both.
    static inline float Volume = 0.8f;
    static inline bool Enabled = true;

    static void Play(std::string_view file, Vec3 position, float volumeFactor);
    /// Where the sounds lie: the data root's "Sounds"/"sfx"; empty without a data root.
    static Path SfxDir();
    /// The decoded file, through the cache; null for a missing or broken one, with a "[SFX] " warning.
    static std::shared_ptr<AudioClip> Clip(std::string_view file);
    /// A free source, or the next one cut off when all 16 play.
    static AudioSource& Source();
    /// A RIFF WAVE file: 8, 16 and 24-bit integers or 32-bit floats. Null when it is not one; throws InvalidData
    /// for one cut short.
    static std::shared_ptr<AudioClip> LoadWav(ByteSpan bytes, std::string name);
    /// The settings' sound-effect volume and switch.
    static void Apply(const AppliedSettings& settings);
    /// Follows the settings from now on; called at the first sound.
    static void FollowSettings();
    /// The number of sources made so far that still exist.
    static int SourceCount();
    /// For tests and data reinstalls: forgets the decoded files.
    static void ForgetClips();
};

} // namespace qel
