/*
 * Finds and decodes a list of gate records inside a larger run of bytes. Scan tries one offset
 * after another, ReadList follows the markers from there, and ReadOne decodes a record by its
 * version and rejects it when its values do not agree. The strict checks in ReadOne are what tells
 * a real list from bytes that merely resemble one, so loosening them can make Scan stop too early.
 * A cursor passed by reference carries the position from record to record.
 */
#include "data/gate/LandGates.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Text.h"

namespace qel {

namespace {

constexpr uint32_t GateFollows = 1;
constexpr uint32_t ListEnds = 0;
/// More than this many gates before a record makes the list bad, so 4097 is the most a list holds.
constexpr size_t MostGatesBefore = 4096;
constexpr uint32_t MaxTrailing = 1000;
constexpr int64_t NameWidth = 65;
constexpr int MaxExits = 8;

/// Bytes of a record after its version and size words, before its trailing 12-byte entries.
int64_t BodySize(uint32_t version)
{
    // Zero marks an unknown version; ReadOne refuses it and Scan uses it to dismiss an offset
    // cheaply.
    switch (version) {
    case 256:
    case 257:
        return 120;
    case 258:
        return 184;
    case 259:
        return 796;
    case 512:
        return 800;
    default:
        return 0;
    }
}

} // namespace

uint32_t LandGates::U(ByteSpan bytes, int64_t offset)
{
    return ByteReader(bytes).U32At(offset);
}

uint16_t LandGates::W(ByteSpan bytes, int64_t offset)
{
    return ByteReader(bytes).U16At(offset);
}

Vec3 LandGates::V(ByteSpan bytes, int64_t offset)
{
    return ByteReader(bytes).V3At(offset);
}

std::string LandGates::Str(ByteSpan bytes, int64_t offset, int64_t width)
{
    const int64_t size = static_cast<int64_t>(bytes.size());
    if (offset < 0 || offset >= size)
        return "";
    // The field is cut at the end of the bytes, so a width reaching past them is no error.
    const int64_t count = std::min(width, size - offset);
    return std::string(
        Trim(GameEncoding::DecodeToNul(bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(count)))));
}

// The cursor moves only when a record is accepted.
std::optional<LandGate> LandGates::ReadOne(ByteSpan bytes, int64_t& cursor)
{
    const ByteReader in(bytes);
    const int64_t d = cursor;
    if (!in.Holds(d, 8))
        return std::nullopt;
    const uint32_t version = U(bytes, d);
    const uint32_t size = U(bytes, d + 4);
    const int64_t body = BodySize(version);
    if (body == 0 || !in.Holds(d, 8 + body))
        return std::nullopt;

    LandGate gate;
    // Raw offsets count from the record's first byte; the name follows the version and size words.
    gate.Name = Str(bytes, d + 8, NameWidth);
    uint32_t trailing = 0;
    const auto oneExit = [&](int64_t at) {
        LandGate::Exit exit;
        exit.Mid = W(bytes, d + at);
        exit.Sid = W(bytes, d + at + 2);
        exit.ToGate = U(bytes, d + at + 4);
        gate.Exits.push_back(exit);
    };
    switch (version) {
    case 256:
        // The first version stores the flags before the id and the upper corner before the lower.
        gate.Flags = U(bytes, d + 76);
        gate.Id = U(bytes, d + 80);
        oneExit(84);
        gate.Max = V(bytes, d + 100);
        gate.Min = V(bytes, d + 112);
        trailing = U(bytes, d + 124);
        break;
    case 257:
        gate.Id = U(bytes, d + 76);
        gate.Flags = U(bytes, d + 80);
        trailing = U(bytes, d + 84);
        oneExit(88);
        gate.Min = V(bytes, d + 104);
        gate.Max = V(bytes, d + 116);
        break;
    case 258:
        gate.Id = U(bytes, d + 140);
        gate.Flags = U(bytes, d + 144);
        trailing = U(bytes, d + 148);
        oneExit(152);
        gate.Min = V(bytes, d + 168);
        gate.Max = V(bytes, d + 180);
        break;
    // Versions 259 and 512 arrive here, since BodySize has already refused unknown ones.
    default: {
        gate.Id = U(bytes, d + 140);
        gate.Flags = U(bytes, d + 144);
        trailing = U(bytes, d + 148);
        // The record has room for eight exits in parallel arrays: names from 152 to 152 + 8 * 65 =
        // 672, then indices to 704, id pairs to 736 and gate ids to 768. A larger count would read
        // into the fields behind them.
        const uint32_t exits = std::min<uint32_t>(U(bytes, d + 768), MaxExits);
        for (uint32_t k = 0; k < exits; ++k) {
            LandGate::Exit exit;
            exit.NameKey = Str(bytes, d + 152 + NameWidth * k, NameWidth);
            exit.NameIndex = static_cast<int32_t>(U(bytes, d + 672 + 4 * k));
            exit.Mid = W(bytes, d + 704 + 4 * k);
            exit.Sid = W(bytes, d + 706 + 4 * k);
            exit.ToGate = U(bytes, d + 736 + 4 * k);
            gate.Exits.push_back(std::move(exit));
        }
        const bool v512 = version == 512;
        if (v512)
            gate.NewSystem = U(bytes, d + 772) != 0;
        // Version 512 has the extra NewSystem word, so its corners stand 4 bytes later.
        gate.Min = V(bytes, d + (v512 ? 784 : 780));
        gate.Max = V(bytes, d + (v512 ? 796 : 792));
        break;
    }
    }

    if (trailing > MaxTrailing)
        return std::nullopt;
    // Trailing entries are counted but not decoded. Version 257 with two of them gives 120 + 24 =
    // 144, so the size word must be 144 or 148.
    const int64_t extent = body + 12 * int64_t{trailing};
    if (!in.Holds(d, 8 + extent))
        return std::nullopt;
    if (size != extent && size != extent + 4)
        return std::nullopt;
    if (gate.Flags < 1 || gate.Flags > 3)
        return std::nullopt;
    // Written as negations, so that a NaN corner fails too.
    if (!(gate.Min.x <= gate.Max.x) || !(gate.Min.y <= gate.Max.y) || !(gate.Min.z <= gate.Max.z))
        return std::nullopt;
    // The cast matters where char is signed: bytes above 127 would be negative and fail the test.
    for (const char c : gate.Name)
        if (static_cast<unsigned char>(c) < 32)
            return std::nullopt;
    // Advances by the computed extent, even when the size word is 4 larger.
    cursor = d + 8 + extent;
    return gate;
}

std::optional<std::vector<LandGate>> LandGates::ReadList(ByteSpan bytes, int64_t& cursor)
{
    std::vector<LandGate> gates;
    const ByteReader in(bytes);
    while (in.Holds(cursor, 4)) {
        const uint32_t marker = U(bytes, cursor);
        cursor += 4;
        if (marker == ListEnds)
            return gates;
        if (marker != GateFollows || gates.size() > MostGatesBefore)
            return std::nullopt;
        auto gate = ReadOne(bytes, cursor);
        if (!gate)
            return std::nullopt;
        gates.push_back(std::move(*gate));
    }
    // A list must be closed by its end marker; running out of bytes discards the gates read so
    // far.
    return std::nullopt;
}

std::optional<std::vector<LandGate>> LandGates::Scan(ByteSpan bytes)
{
    const auto size = static_cast<int64_t>(bytes.size());
    // Every byte offset is tried, aligned or not, and the first list that reads through wins. The
    // bound also covers the two words read below.
    for (int64_t s = 0; s + 16 < size; ++s) {
        if (U(bytes, s) != GateFollows || BodySize(U(bytes, s + 4)) == 0)
            continue;
        // A copy, so that a failed attempt does not disturb the scan position.
        int64_t cursor = s;
        if (auto gates = ReadList(bytes, cursor); gates && !gates->empty())
            return gates;
    }
    return std::nullopt;
}

} // namespace qel
