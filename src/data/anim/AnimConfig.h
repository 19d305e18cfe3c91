#pragma once

#include "base/Bytes.h"
#include "platform/Folders.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qel {

class SerialFile;

/// The main kinds of animation, as configurations number them. 21 to 25 have no name.
enum class AniMain : int32_t {
    GuardN = 0,
    Placid = 1,
    Walk = 2,
    Run = 3,
    Attack = 4,
    Shock = 5,
    Die = 6,
    Create = 7,
    Talk = 8,
    SkillA = 9,
    Gesture = 10,
    ShockMix = 11,
    GuardL = 12,
    ConftWin = 13,
    ConftLoss = 14,
    Spec = 15,
    SkillB = 16,
    SkillC = 17,
    SkillD = 18,
    SkillE = 19,
    Gathering = 20,
    SkillF = 26,
    SkillG = 27,
    SkillH = 28,
};

/// The kind's name, or its number for one without a name.
std::string AniMainName(int32_t main);

/// What an animation is for, its time range, where its attacks strike and which sounds it plays, from its `.cfg`
/// file. Times are animation ticks.
struct AnimConfig {
    static constexpr uint32_t FlagLoop = 1;
    static constexpr int NameSize = 128, DivCount = 8, StrikeCount = 9, StrikeSize = 12;

    struct Sound {
        std::string File;
        uint32_t Time = 0;
    };

    /// The animation name it was looked up by.
    std::string Name;
    uint32_t Version = 0;
    uint32_t Flags = 0;
    uint32_t UnitTime = 0;
    uint32_t STime = 0;
    /// Never before STime.
    uint32_t ETime = 0;
    /// 0 to 49, an AniMain.
    int32_t Main = 0;
    /// The weapon stance, 0 to 99.
    int32_t Sub = 0;
    /// At most StrikeCount.
    std::vector<uint32_t> StrikeFrames;
    /// At most 10.
    std::vector<Sound> Sounds;

    bool Loop() const { return (Flags & FlagLoop) != 0; }

    /// The configuration of an animation name, read once and kept for the process, a miss included (null).
    /// A file that cannot be read is logged and kept as a miss.
    static std::shared_ptr<const AnimConfig> ForAnimation(std::string_view animName);

    /// Throws InvalidData when no table parses the file.
    static AnimConfig Load(const Path& path);
    /// One attempt over the file's bytes with a table in the writing direction, or none; null when the fields
    /// run out or are implausible.
    static std::optional<AnimConfig> Parse(const SerialFile& file, uint32_t version,
                                           std::optional<std::span<const uint8_t, 256>> table);

    /// The first ".wav" in any letter case, or -1.
    static int64_t IndexOfWav(ByteSpan bytes);
};

} // namespace qel
