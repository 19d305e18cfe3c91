/*
 * Writes animation key files and configuration files, whose field order depends on version
 * numbers. A key file is a run of track lists, each track laid out by its own record version. A
 * configuration is a single record whose strike and sound blocks have fixed sizes, so the code
 * positions the writer with At instead of only appending. Both end in PcContainer.
 */
#include "testbed/pack/anim/AnimWriter.h"

#include "base/ByteWriter.h"
#include "testbed/pack/PcContainer.h"

namespace qel::testbed {

namespace {

void Track(ByteWriter& out, const AnimTrack& track)
{
    // Writes the count and that many blank keys of the given size: 3 positions take 4 + 48 bytes.
    const auto separate = [&out](uint32_t count, size_t size) { out.U32(count).Zeros(count * size); };
    const auto matrices = [&] {
        out.U32(static_cast<uint32_t>(track.Matrices.size()));
        for (const MatrixKey& key : track.Matrices) {
            out.U32(key.Time).Zeros(12);
            for (const float f : key.Dx)
                out.F32(f);
        }
    };
    const auto compressed = [&] {
        out.U32(static_cast<uint32_t>(track.Compressed.size()));
        for (const PackedKey& key : track.Compressed)
            out.U32(key.Time).V3(key.Scale).V3(key.Pos).U32(key.A).U32(key.B);
    };
    const auto name = [&] { CountedString(out, track.Bone); };
    out.U32(track.RecordVersion);
    // 0x100 and 0x101 end with the bone name, and the others begin with it. 0x102 and the default
    // differ in where the two zero words and the matrices stand; an unlisted version gets the
    // default layout.
    switch (track.RecordVersion) {
    case 0x100:
        separate(track.Positions, 16), separate(track.Rotations, 20), separate(track.Scales, 16), matrices(), name();
        break;
    case 0x101:
        separate(track.Positions, 16), separate(track.Rotations, 20), separate(track.Scales, 16), matrices();
        compressed(), name();
        break;
    case 0x102:
        name(), separate(track.Rotations, 20), separate(track.Positions, 16), out.U32(0), compressed(), out.U32(0);
        matrices(), separate(track.Scales, 16);
        break;
    default:
        name(), separate(track.Rotations, 20), out.U32(0), separate(track.Positions, 16), compressed(), matrices();
        out.U32(0), separate(track.Scales, 16);
        break;
    }
}

} // namespace

Bytes WriteAnimBin(uint32_t version, const std::vector<std::vector<AnimTrack>>& lists, const PackKeys::Table* table)
{
    ByteWriter body;
    for (size_t i = 0; i < lists.size(); ++i) {
        // The extra word appears only when there is a second list. The number of lists is not
        // stored.
        if (version == 0x103 && i == 1)
            body.U32(0xDEAD);
        body.U32(static_cast<uint32_t>(lists[i].size()));
        for (const AnimTrack& track : lists[i])
            Track(body, track);
    }
    return PcContainer("ANIMATION", version, body.Data(), table);
}

Bytes WriteAnimCfg(const AnimCfg& cfg, const PackKeys::Table* table)
{
    const uint32_t v = cfg.Version;
    ByteWriter body;
    // The block is always nine entries of 12 bytes, and a strike fills the last word of its entry:
    // the second lands at block + 20. StrikeCount is written as given, whatever Strikes holds.
    const auto strikes = [&] {
        body.U16(cfg.StrikeCount);
        if (v == 0x104)
            body.U16(0);
        const size_t block = body.Size();
        for (size_t i = 0; i < cfg.Strikes.size() && i < 9; ++i)
            body.At(block + 12 * i + 8).U32(cfg.Strikes[i]);
        body.At(block + 108);
    };
    // This range lies inside the next condition, so it must be tested first. The default 0x116
    // takes the second branch.
    if (v >= 0x111 && v <= 0x115) {
        for (int i = 0; i < 4; ++i)
            CountedString(body, "x");
        body.U32(cfg.Flags).U32(cfg.STime).U32(cfg.ETime).U32(0).U32(cfg.UnitTime).I32(cfg.Main).I32(cfg.Sub);
        body.Zeros(18);
        strikes();
    } else if (v >= 0x108) {
        body.Zeros(256).U32(cfg.Flags).U32(cfg.UnitTime).U32(cfg.STime).U32(cfg.ETime).U32(0).I32(cfg.Main);
        body.I32(cfg.Sub);
        strikes();
    } else {
        body.Zeros(256).U32(cfg.Flags).U32(cfg.STime).U32(cfg.ETime).U32(0).U32(cfg.UnitTime).I32(cfg.Main);
        body.I32(cfg.Sub);
        if (v >= 0x104) {
            body.Zeros(18);
            strikes();
        }
    }
    // Without sounds there is no table at all, even if SoundCount is set.
    if (v >= 0x104 && !cfg.Sounds.empty()) {
        // The table: a count, ten 32-byte name slots, and the times further on.
        const size_t table0 = body.Size() + 16;
        body.At(table0).I32(cfg.SoundCount.value_or(static_cast<int32_t>(cfg.Sounds.size())));
        // The count and names fill 4 + 10 * 32 = 324 bytes; the times start 40 bytes later, or 80
        // before 0x106.
        const size_t times = table0 + (v < 0x106 ? 404 : 364);
        for (size_t i = 0; i < cfg.Sounds.size(); ++i) {
            body.At(table0 + 4 + 32 * i).Raw(cfg.Sounds[i].first);
            body.At(times + 2 * i).U16(cfg.Sounds[i].second);
        }
        // Leaves the writer at the table's end, since the loop jumps between names and times.
        body.At(times + 24);
    }
    return PcContainer("ANIMATION CONFIG", v, body.Data(), table);
}

} // namespace qel::testbed
