/*
 * Turns animation `.bin` files into an AnimClip with one track per bone record. Load sets the
 * cipher table that the file's version asks for, then ParseContainer reads one to three track
 * lists in that version's order, and ReadList calls ReadOneAnimation for each record. They all
 * draw on the same SerialFile, so every step must use up exactly its own bytes; even key lists
 * that are not kept are skipped by their size, or whatever follows would be read from the wrong
 * place. A record has a version of its own, separate from the container's.
 */
#include "data/anim/AnimationLoader.h"

#include "base/Log.h"
#include "base/Text.h"
#include "data/container/CryptTables.h"
#include "data/container/SerialFile.h"
#include "data/mesh/XFileLoader.h"

#include <array>

namespace qel {

namespace {

/// The least a track record can take: its version, four list counts and a name length.
constexpr int64_t SmallestRecord = 24;

uint32_t SkipKeys(SerialFile& file, int64_t keySize)
{
    const uint32_t count = file.ReadU32();
    // Widened before multiplying: 300,000,000 keys of 20 bytes are 6,000,000,000 bytes, more than
    // 32 bits hold.
    file.Skip(int64_t{count} * keySize);
    return count;
}

uint32_t SkipPositionKeys(SerialFile& file)
{
    return SkipKeys(file, AnimationLoader::PositionKeySize);
}

uint32_t SkipRotateKeys(SerialFile& file)
{
    return SkipKeys(file, AnimationLoader::RotateKeySize);
}

uint32_t SkipScaleKeys(SerialFile& file)
{
    return SkipKeys(file, AnimationLoader::ScaleKeySize);
}

std::vector<AnimKey> ReadMatrixKeys(SerialFile& file)
{
    const uint32_t count = file.ReadU32();
    // Checked before the vector is allocated, so a corrupt count cannot ask for a huge block of
    // memory.
    if (!file.Holds(count, AnimationLoader::MatrixKeySize))
        throw InvalidData("{} matrix keys do not fit in the {} bytes left", count, file.Remaining());
    std::vector<AnimKey> keys(count);
    for (AnimKey& key : keys) {
        key.Time = file.ReadU32();
        // Time, these 12 bytes and 16 floats make 4 + 12 + 64 = 80 bytes, the MatrixKeySize
        // checked above.
        file.Skip(12);
        std::array<float, 16> values{};
        for (float& value : values)
            value = file.ReadF32();
        // Split into scale, position and rotation, so that matrix keys take the same form as
        // compressed ones.
        const Placement parts = ToSqt(XFileLoader::MatrixFromDx(values));
        key.Scale = parts.Scale;
        key.Pos = parts.Position;
        key.Quat = parts.Rotation;
    }
    return keys;
}

AnimKey ReadQuatPosKey(SerialFile& file)
{
    AnimKey key;
    key.Time = file.ReadU32();
    key.Scale = file.ReadV3();
    key.Pos = file.ReadV3();
    // Read in a statement of its own: C++ does not fix the order in which arguments are evaluated,
    // and two reads in one call could swap the halves.
    const uint32_t a = file.ReadU32();
    key.Quat = AnimationLoader::DecompressQuat(a, file.ReadU32());
    return key;
}

std::vector<AnimKey> ReadQuatPosKeys(SerialFile& file)
{
    const uint32_t count = file.ReadU32();
    // A key is 4 bytes of time, 12 of scale, 12 of position and 8 of rotation, 36 in all.
    if (!file.Holds(count, AnimationLoader::QuatPosKeySize))
        throw InvalidData("{} compressed keys do not fit in the {} bytes left", count, file.Remaining());
    std::vector<AnimKey> keys(count);
    for (AnimKey& key : keys)
        key = ReadQuatPosKey(file);
    return keys;
}

/// Falls back on the matrix keys when the record has no compressed ones.
void UseMatrixKeys(BoneAnim& track, std::vector<AnimKey> matrixKeys)
{
    // Counted before the move below empties the vector. The warning needs the count even when the
    // keys are not used.
    track.LegacyMatrixCount = static_cast<int32_t>(matrixKeys.size());
    if (track.Keys.empty() && !matrixKeys.empty()) {
        track.Keys = std::move(matrixKeys);
        track.MatrixKeysUsed = true;
    }
}

/// Warns of lists that the player will not evaluate.
void WarnIfLegacyPopulated(const BoneAnim& track)
{
    if (track.LegacyRotateCount > 0 || track.LegacyPositionCount > 0 || track.LegacyScaleCount > 0 ||
        (track.LegacyMatrixCount > 0 && !track.MatrixKeysUsed))
        Log::Warning("[ANI] '{}' has legacy keys not evaluated: rotate={} pos={} scale={} matrix={} (quatPos={})",
                     track.Bone, track.LegacyRotateCount, track.LegacyPositionCount, track.LegacyScaleCount,
                     track.LegacyMatrixCount, track.Keys.size());
}

int32_t Count(uint32_t count)
{
    // The track's counts are signed, so 3,000,000,000 is held at 2147483647 and does not turn
    // negative.
    return static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
}

} // namespace

Quat AnimationLoader::DecompressQuat(uint32_t a, uint32_t b)
{
    // 32767 stands for zero: a half of 0 gives -32767 / 32768, just above -1, and 65535 gives
    // 32768 / 32768 = 1.
    const auto signedHalf = [](uint32_t half) { return static_cast<float>(static_cast<int32_t>(half) - 32767); };
    const float x = signedHalf(a >> 16) * Div1_32768;
    const float y = signedHalf(a & 0xFFFF) * Div1_32768;
    const float z = signedHalf(b >> 16) * Div1_32768;
    // w uses the whole range from 0 to 1. It needs no sign, because a quaternion and its negative
    // are the same rotation.
    const float w = static_cast<float>(b & 0xFFFF) * Div1_65535;
    return {w, x, y, z};
}

BoneAnim AnimationLoader::ReadOneAnimation(SerialFile& file)
{
    const uint32_t version = file.ReadU32();
    BoneAnim track;
    std::vector<AnimKey> matrixKeys;
    // One step for each part of a record, so that the cases below differ only in order and
    // padding.
    const auto position = [&] { track.LegacyPositionCount = Count(SkipPositionKeys(file)); };
    const auto rotation = [&] { track.LegacyRotateCount = Count(SkipRotateKeys(file)); };
    const auto scale = [&] { track.LegacyScaleCount = Count(SkipScaleKeys(file)); };
    const auto matrix = [&] { matrixKeys = ReadMatrixKeys(file); };
    const auto compressed = [&] { track.Keys = ReadQuatPosKeys(file); };
    const auto name = [&] { track.Bone = file.ReadString(); };
    switch (version) {
    case 0x100:
        // The comma operator runs its operands from left to right, so each line is the order in
        // the file. This version has no compressed keys, which leaves the matrix keys as the only
        // source.
        position(), rotation(), scale(), matrix(), name();
        break;
    case 0x101:
        position(), rotation(), scale(), matrix(), compressed(), name();
        break;
    case 0x102:
        name(), rotation(), position(), file.Skip(4), compressed(), file.Skip(4), matrix(), scale();
        break;
    case 0x103:
        name(), rotation(), file.Skip(4), position(), compressed(), matrix(), file.Skip(4), scale();
        break;
    default:
        throw InvalidData("Unsupported per-bone anim record version 0x{:X}", version);
    }
    // Has to wait for the whole record, since the matrix keys come before the compressed ones in
    // some versions and after them in others. The warning in turn depends on the choice made here.
    UseMatrixKeys(track, std::move(matrixKeys));
    WarnIfLegacyPopulated(track);
    return track;
}

void AnimationLoader::ReadList(SerialFile& file, std::vector<BoneAnim>& into)
{
    const uint32_t count = file.ReadU32();
    // Each record takes at least 24 bytes, so 1000 tracks need 24000 bytes left; a corrupt count
    // fails here and not after a long loop.
    if (!file.Holds(count, SmallestRecord))
        throw InvalidData("{} tracks do not fit in the {} bytes left", count, file.Remaining());
    // Appends without clearing |into|, which container version 0x104 relies on.
    for (uint32_t i = 0; i < count; ++i)
        into.push_back(ReadOneAnimation(file));
}

AnimClip AnimationLoader::ParseContainer(SerialFile& file, uint32_t version, const Path& path)
{
    AnimClip clip;
    clip.SourcePath = path.string();
    switch (version) {
    case 0x100:
        ReadList(file, clip.Main);
        break;
    case 0x101:
        ReadList(file, clip.Main);
        ReadList(file, clip.UpperBody);
        break;
    case 0x102:
    case 0x200:
    case 0x201:
        // The upper body comes first here, the reverse of 0x101. 0x200 and 0x201 have the same
        // layout and differ from 0x102 only in being enciphered.
        ReadList(file, clip.UpperBody);
        ReadList(file, clip.Main);
        break;
    case 0x103:
        ReadList(file, clip.UpperBody);
        file.Skip(4);
        ReadList(file, clip.Main);
        break;
    case 0x104:
        ReadList(file, clip.Main);
        ReadList(file, clip.UpperBody);
        // Added to the same tracks: lists of 3 and 5 records give 8.
        ReadList(file, clip.UpperBody);
        break;
    default:
        throw InvalidData("Unsupported anim container version 0x{:X} in {}", version, path.string());
    }
    return clip;
}

AnimClip AnimationLoader::Load(const Path& path)
{
    SerialFile file = SerialFile::Open(path);
    const uint32_t version = file.FileId();
    // One table a version: the later versions are read as the common build wrote them, and no other is tried.
    std::optional<CryptTables::Table> table;
    if (version == 0x200)
        table = CryptTables::AniBinVer1();
    else if (version >= 0x201)
        table = CryptTables::AniBinEncrypt(CryptTables::Variant::Else);
    // The tables are in the writing direction and are inverted for reading. This must happen
    // before the first list is read.
    if (table)
        file.SetDecryptTable(CryptTables::Invert(*table));
    AnimClip clip = ParseContainer(file, version, path);
    const std::string name = path.filename().string();
    if (table)
        Log::Info("[ANI] {} ver=0x{:X} main={} upper={}", name, version, clip.Main.size(), clip.UpperBody.size());
    else
        Log::Info("[ANI] {} ver=0x{:X} (unencrypted) main={} upper={}", name, version, clip.Main.size(),
                  clip.UpperBody.size());
    return clip;
}

} // namespace qel
