/*
 * Reads the lists that several skin file kinds have in common, filling a ChfData from wherever the
 * reader stands. Both list readers check their count through ReadCount before they loop, and
 * callers must call them in the order of their file's layout.
 */
#include "data/character/SkinContainerReader.h"

namespace qel {
namespace {

uint32_t ReadCount(SerialFile& file, const SkinContainerReader::Limits& limits, int64_t smallestEntry)
{
    const uint32_t count = file.ReadU32();
    // A wrong table in a trial gives counts in the billions; the bytes left bound them before any work is done.
    if ((limits.Count && count > *limits.Count) || !file.Holds(count, smallestEntry))
        throw InvalidData(fmt::runtime(limits.Problem), count);
    return count;
}

} // namespace

void SkinContainerReader::ReadPieces(SerialFile& file, ChfData& data, const Limits& limits)
{
    // The smallest entry is a clear flag alone, 4 bytes, so a count of 10 needs at least 40 bytes
    // left.
    const uint32_t count = ReadCount(file, limits, 4);
    for (uint32_t i = 0; i < count; ++i) {
        if (!file.ReadBool32())
            continue;
        // The string is read even for an entry beyond the slots, because the next flag lies behind
        // it.
        std::string name = file.ReadString();
        if (i < data.Pieces.size())
            data.Pieces[i] = std::move(name);
    }
}

void SkinContainerReader::ReadAnimations(SerialFile& file, ChfData& data, const Limits& limits)
{
    const uint32_t count = ReadCount(file, limits, 4);
    for (uint32_t i = 0; i < count; ++i)
        data.Animations.push_back(AnimationName(file.ReadString()));
}

void SkinContainerReader::ReadBoundBox(SerialFile& file, ChfData& data)
{
    if (!file.ReadBool32())
        return;
    data.Max = file.ReadV3();
    data.Min = file.ReadV3();
}

std::string SkinContainerReader::AnimationName(std::string_view stored)
{
    const size_t dot = stored.rfind('.');
    // Only the last extension is replaced: "a.b.cfg" becomes "a.b.x".
    return dot == std::string_view::npos ? std::string(stored) : std::string(stored.substr(0, dot)) + ".x";
}

} // namespace qel
