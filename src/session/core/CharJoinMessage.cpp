/*
 * Reads fixed fields from byte 33 first, then searches for the character's name and works out
 * every later offset from where it starts. The blocks of the structure are read in rising order,
 * each behind its own length check, and the first check that fails leaves its block and those
 * after it empty. The quick slots are the exception: they are counted back from the message's end.
 */
#include "session/core/CharJoinMessage.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qel {
namespace {

// The terminating zero is part of the pattern, so "Ann" doesn't match at the start of "Anna". The
// search begins at StructStart, so a hit is at least 53 and the subtractions of 12 and 17 in Read
// can't wrap below zero.
std::optional<size_t> FindName(ByteSpan message, std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    Bytes pattern = GameEncoding::Encode(name);
    pattern.push_back(0);
    const auto tail = message.subspan(CharJoinMsg::StructStart);
    const auto hit = std::ranges::search(tail, pattern);
    if (hit.empty())
        return std::nullopt;
    return CharJoinMsg::StructStart + static_cast<size_t>(hit.begin() - tail.begin());
}

// Rounds a position up so that its distance from the structure's start is a multiple of `alignment`.
size_t Aligned(size_t at, size_t alignment)
{
    // The offset counts from StructStart, not from the message's start. With an alignment of 8,
    // position 169 has offset 116, which rounds up to 120 and gives 173.
    const size_t offset = at - CharJoinMsg::StructStart;
    return CharJoinMsg::StructStart + (offset + alignment - 1) / alignment * alignment;
}

// Needs a message of at least QuickSlotsMinSize bytes, which Read checks. The 40 skill ids fill
// 160 bytes from length - 303 to length - 143, where six action entries of 8 bytes follow.
void ReadQuickSlots(ByteReader& r, CharJoinMsg& join)
{
    const auto length = static_cast<int64_t>(r.Size());
    CharJoinMsg::QuickSlots quick;
    r.Seek(length - 303);
    for (uint32_t& slot : quick.Skills)
        slot = r.U32();
    for (size_t i = 0; i < quick.Actions.size(); ++i) {
        r.Seek(length - 143 + 8 * static_cast<int64_t>(i));
        const uint16_t used = r.U16();
        r.Skip(2);
        const uint32_t id = r.U32();
        quick.Actions[i] = used == 0 ? 0xFFFFFFFF : id;
    }
    join.Quick = quick;
}

// The structure after the class flags at `c`. Each block needs its length check; a field past a check that
// the message does not hold makes the reader throw.
void ReadCharStats(ByteReader& r, size_t c, CharJoinMsg& join)
{
    const size_t length = r.All().size();
    // This check reaches just past the school. The hair, its colour and the face run on to c + 14,
    // and a message that ends between the two makes the reader throw.
    if (length < c + 6)
        return;
    CharJoinMsg::Looks look;
    r.Seek(static_cast<int64_t>(c + 4));
    look.School = r.U16();
    r.Skip(2);
    look.Hair = r.U16();
    look.HairColor = r.U16();
    look.Face = r.U16();
    join.Look = look;

    if (length < c + 24)
        return;
    // The 64-bit money needs a multiple of 8, while c is only sure of a multiple of 4, so this
    // adds 0 or 4 bytes. For c = 137, c + 32 is 169 and m becomes 173.
    const size_t m = Aligned(c + 32, 8);
    CharJoinMsg::Standing stand;
    r.Seek(static_cast<int64_t>(c + 16));
    stand.Bright = r.I32();
    stand.LivingPoints = r.I32();
    stand.Level = r.U16();
    r.Seek(static_cast<int64_t>(m));
    stand.Money = BoundedGold(r.I64());
    r.Seek(static_cast<int64_t>(m + 40));
    stand.ClubId = r.U32();
    join.Stand = stand;

    if (length < m + 112)
        return;
    CharJoinMsg::Points points;
    r.Seek(static_cast<int64_t>(m + 88));
    for (int32_t& stat : points.Stats)
        stat = r.U16();
    points.StatPoints = r.U16();
    join.Stat = points;

    if (length < m + 128)
        return;
    CharJoinMsg::Experience exp;
    r.Seek(static_cast<int64_t>(m + 112));
    exp.Now = r.I64();
    exp.Max = r.I64();
    r.Seek(static_cast<int64_t>(m + 136));
    // Bounded before the cast, for an unsigned value above INT32_MAX would turn negative.
    exp.SkillPoints = static_cast<int32_t>(std::min<uint32_t>(r.U32(), INT32_MAX));
    join.Exp = exp;

    if (length < m + 164)
        return;
    CharJoinMsg::Gauges gauge;
    r.Seek(static_cast<int64_t>(m + 152));
    gauge.HpNow = r.U16();
    gauge.HpMax = r.U16();
    gauge.MpNow = r.U16();
    gauge.MpMax = r.U16();
    gauge.SpNow = r.U16();
    gauge.SpMax = r.U16();
    join.Gauge = gauge;
}

} // namespace

void CharJoinMsg::Read(ByteReader& r)
{
    const ByteSpan message = r.All();
    CharJoinMsg& join = *this;
    r.Seek(33);
    join.GaeaId = r.U32();
    join.MapMid = r.U16();
    join.MapSid = r.U16();
    join.Position = r.V3();
    if (!std::isfinite(join.Position.x) || !std::isfinite(join.Position.y) || !std::isfinite(join.Position.z))
        throw InvalidData("join position is not finite");

    join.NameAt = FindName(message, CharacterName);
    if (!join.NameAt)
        return;
    const size_t n = *join.NameAt;
    r.Seek(static_cast<int64_t>(n - 12));
    join.InvenLines = r.U16();
    // Rounds down to a multiple of 4, so c lies 37 to 40 bytes past the name's start. A name at
    // 100 gives 83, rounded to 80, and c = 137.
    const size_t c = 57 + ((n - 17) & ~size_t{3});
    if (message.size() < c + 4)
        return;
    r.Seek(static_cast<int64_t>(c));
    join.ClassFlags = r.U32();
    ReadCharStats(r, c, join);
    if (message.size() >= QuickSlotsMinSize)
        ReadQuickSlots(r, join);
}

// Higher bits don't matter once a lower one is set: flags 0x14 give 2, while 0x10000 gives none.
std::optional<int32_t> CharJoinMsg::ClassIndex() const
{
    if (!ClassFlags || *ClassFlags == 0)
        return std::nullopt;
    const int lowest = std::countr_zero(*ClassFlags);
    if (lowest > 15)
        return std::nullopt;
    return lowest;
}

} // namespace qel
