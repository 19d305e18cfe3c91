/*
 * Reads an animation's `.cfg` file into an AnimConfig and remembers the outcome under the
 * animation's name. ForAnimation looks in a process-wide map first; on a first request it finds
 * the file and calls Load, which picks the cipher table by version and hands over to Parse. Parse
 * reads the fields in the order of that version, rejects implausible values, and only then
 * searches the bytes behind them for sounds. From version 0x201 on there are several candidate
 * tables, and the checks in Parse decide which one is accepted.
 */
#include "data/anim/AnimConfig.h"

#include "base/ByteReader.h"
#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "data/container/CryptTables.h"
#include "data/container/CryptTablesGen.h"
#include "data/container/SerialFile.h"
#include "data/container/VariantTrial.h"

#include <array>

namespace qel {

namespace {

constexpr int32_t MaxMain = 49;
constexpr int32_t MaxSub = 99;
constexpr int32_t MaxSounds = 10;
constexpr int64_t SoundNameSize = 32;

uint16_t ReadU16(SerialFile& file)
{
    const Bytes bytes = file.ReadBuffer(2);
    // Low byte first: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void ReadStrikes(SerialFile& file, AnimConfig& config, int count)
{
    // The block takes 9 * 12 = 108 bytes whatever |count| says, so the reader ends at the same
    // place for a short list, and the sound search starts behind it.
    const Bytes block = file.ReadBuffer(AnimConfig::StrikeCount * AnimConfig::StrikeSize);
    const ByteReader strikes(block);
    // A count above 9 is cut to 9. The value kept is the third u32 of a record: for record 2 it
    // lies at 2 * 12 + 8 = 32.
    for (int i = 0; i < std::min(count, AnimConfig::StrikeCount); ++i)
        config.StrikeFrames.push_back(strikes.U32At(i * AnimConfig::StrikeSize + 8));
}

std::string AsciiName(ByteSpan slot)
{
    std::string name;
    for (const uint8_t byte : slot) {
        // A name may fill its slot completely, so the end of the slot ends it as well as a zero
        // byte.
        if (byte == 0)
            break;
        name += byte < 128 ? static_cast<char>(byte) : '?';
    }
    return name;
}

/// The sound table has no fixed place: it is found behind the first sound name.
void ReadSounds(SerialFile& file, AnimConfig& config)
{
    const Bytes rest = file.ReadBuffer(file.Remaining());
    const int64_t dot = AnimConfig::IndexOfWav(rest);
    if (dot < 0)
        return;
    int64_t start = dot;
    // Walks back from the dot to the byte after the previous zero. The 31 steps keep it within one
    // 32-byte slot when no zero turns up.
    for (int steps = 0; start > 0 && rest[static_cast<size_t>(start - 1)] != 0 && steps < 31; ++steps)
        --start;
    // The count is an i32 directly before the first name. With "step.wav" at offset 4 the dot is
    // at 8, the start at 4 and the table at 0.
    const int64_t table = start - 4;
    if (table < 0)
        return;
    // Both distances lie past the ten name slots, which end at table + 4 + 10 * 32 = table + 324.
    const int64_t times = table + (config.Version < 0x106 ? 404 : 364);
    const ByteReader in(rest);
    // Covers the count and the ten u16 times, the last of which starts at times + 18.
    if (times + 22 > in.Size())
        return;
    int32_t count = in.I32At(table);
    // A name was found, so an implausible count still lets the first slot be tried.
    if (count < 1 || count > MaxSounds)
        count = 1;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t slot = table + 4 + SoundNameSize * i;
        if (!in.Holds(slot, 1) || !in.Holds(times + 2 * i, 2))
            break;
        const std::string name = AsciiName(in.BytesAt(slot, std::min(SoundNameSize, in.Size() - slot)));
        // Only this slot is passed over. Names and times share the index, so the later ones stay
        // paired.
        if (name.empty() || !SerialFile::IsPrintableName(name))
            continue;
        config.Sounds.push_back({name, in.U16At(times + 2 * i)});
    }
}

/// The fields of the version's layout, up to the strikes.
void ReadFields(SerialFile& file, AnimConfig& c)
{
    const uint32_t v = c.Version;
    const auto mainAndSub = [&] {
        c.Main = file.ReadI32();
        c.Sub = file.ReadI32();
    };
    // The order of the tests matters: 0x111 to 0x115 also satisfy the next one, while anything
    // above, such as 0x200, is meant to fall through to it.
    if (v >= 0x111 && v <= 0x115) {
        for (int i = 0; i < 4; ++i)
            file.ReadString();
        c.Flags = file.ReadU32();
        c.STime = file.ReadU32();
        c.ETime = file.ReadU32();
        file.Skip(4);
        c.UnitTime = file.ReadU32();
        mainAndSub();
        file.Skip(18);
        ReadStrikes(file, c, ReadU16(file));
    } else if (v >= 0x108) {
        file.Skip(256);
        c.Flags = file.ReadU32();
        // Here the unit time comes before the time range; in the other two layouts it follows the
        // range and four skipped bytes.
        c.UnitTime = file.ReadU32();
        c.STime = file.ReadU32();
        c.ETime = file.ReadU32();
        file.Skip(4);
        mainAndSub();
        ReadStrikes(file, c, ReadU16(file));
    } else {
        file.Skip(256);
        c.Flags = file.ReadU32();
        c.STime = file.ReadU32();
        c.ETime = file.ReadU32();
        file.Skip(4);
        c.UnitTime = file.ReadU32();
        mainAndSub();
        // Versions below 0x104 end here with no strikes, and Parse looks for no sounds in them
        // either.
        if (v >= 0x104) {
            file.Skip(18);
            const int count = ReadU16(file);
            // In 0x104 alone two more bytes stand between the count and the block.
            if (v == 0x104)
                file.Skip(2);
            ReadStrikes(file, c, count);
        }
    }
}

CaseBlindMap<std::shared_ptr<const AnimConfig>>& Cache()
{
    // Created on the first call. A null value is a remembered miss, not an absent entry.
    static CaseBlindMap<std::shared_ptr<const AnimConfig>> cache;
    return cache;
}

} // namespace

std::string AniMainName(int32_t main)
{
    // The five empty names keep "SkillF" at index 26. They and numbers outside 0 to 28 come back
    // as digits: 23 gives "23" and -1 gives "-1".
    static constexpr std::array<std::string_view, 29> Names{
        "GuardN",    "Placid",   "Walk",   "Run",      "Attack",    "Shock", "Die",    "Create", "Talk",   "SkillA",
        "Gesture",   "ShockMix", "GuardL", "ConftWin", "ConftLoss", "Spec",  "SkillB", "SkillC", "SkillD", "SkillE",
        "Gathering", "",         "",       "",         "",          "",      "SkillF", "SkillG", "SkillH"};
    if (main >= 0 && main < static_cast<int32_t>(Names.size()) && !Names[static_cast<size_t>(main)].empty())
        return std::string(Names[static_cast<size_t>(main)]);
    return std::to_string(main);
}

int64_t AnimConfig::IndexOfWav(ByteSpan bytes)
{
    // Clearing bit 0x20 folds a lower-case ASCII letter to upper case: 'w' is 0x77 and becomes
    // 0x57, 'W'.
    constexpr uint8_t UpperCase = static_cast<uint8_t>(~0x20);
    // Written as a sum because `size() - 4` would wrap around for fewer than four bytes.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (bytes[i] == '.' && (bytes[i + 1] & UpperCase) == 'W' && (bytes[i + 2] & UpperCase) == 'A' &&
            (bytes[i + 3] & UpperCase) == 'V')
            return static_cast<int64_t>(i);
    return -1;
}

std::optional<AnimConfig> AnimConfig::Parse(const SerialFile& source, uint32_t version,
                                            std::optional<std::span<const uint8_t, 256>> table)
{
    // Each attempt gets its own reader, so a failed one leaves neither a position nor a table
    // behind for the next.
    SerialFile file = source.Reopen();
    if (table)
        file.SetDecryptTable(CryptTables::Invert(*table));
    AnimConfig config;
    config.Version = version;
    try {
        ReadFields(file, config);
    } catch (const InvalidData&) {
        // A wrong table can yield lengths that run past the end, so this counts as a failed
        // attempt and not as an error.
        return std::nullopt;
    }
    // These ranges are also what tells a wrong table from the right one; loosening them makes a
    // false match more likely.
    if (config.Main < 0 || config.Main > MaxMain || config.Sub < 0 || config.Sub > MaxSub ||
        config.ETime < config.STime)
        return std::nullopt;
    if (version >= 0x104) {
        try {
            ReadSounds(file, config);
        } catch (const InvalidData&) {
            // A sound table cut short leaves the sounds read so far.
        }
    }
    return config;
}

AnimConfig AnimConfig::Load(const Path& path)
{
    const SerialFile file = SerialFile::Open(path);
    const uint32_t version = file.FileId();
    if (version < 0x201) {
        std::optional<std::span<const uint8_t, 256>> table;
        // Of the versions below 0x201 only 0x200 is enciphered; the older ones are parsed without
        // a table.
        if (version == 0x200)
            table = CryptTablesGen::Table("ANI_CFG_VER_1");
        if (auto config = Parse(file, version, table))
            return std::move(*config);
        throw InvalidData("cfg 0x{:X} did not parse", version);
    }
    auto outcome = TryVariants([&](CryptTables::Variant variant) {
        return Parse(file, version, CryptTablesGen::Get2021("2021_ANI_CFG_V1", variant));
    });
    if (outcome.Found)
        return std::move(*outcome.Found);
    throw InvalidData("cfg 0x{:X}: no build variant decoded", version);
}

std::shared_ptr<const AnimConfig> AnimConfig::ForAnimation(std::string_view animName)
{
    if (animName.empty())
        return nullptr;
    auto& cache = Cache();
    // The pointer found may be null: a known miss is answered without searching the folders again.
    if (const auto found = cache.find(animName); found != cache.end())
        return found->second;
    std::shared_ptr<const AnimConfig> result;
    const Path path = AssetPaths::FindFile(WithExtension(animName, ".cfg"), {AssetPaths::Animation()});
    if (!path.empty()) {
        try {
            auto config = std::make_shared<AnimConfig>(Load(path));
            // Load knows only the path, so the name is filled in here, before the pointer becomes
            // one to const.
            config->Name = std::string(animName);
            result = std::move(config);
        } catch (const std::exception& error) {
            Log::Warning("[ANICFG] {}: {}", animName, error.what());
        }
    }
    // Reached after a failure too, so a bad file is logged once per name and not at each request.
    cache.emplace(std::string(animName), result);
    return result;
}

} // namespace qel
