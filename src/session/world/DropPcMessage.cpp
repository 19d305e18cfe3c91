/*
 * Turns the raw bytes of one player drop into a DropPcMessage. The layout comes first: each
 * candidate is tried by the class flag, level and position it yields, and the fixed fields are
 * then read through the one that fits. The worn items have no fixed offset, so every place behind
 * the target position is judged by the item ids it would give, and the best one wins. The riding
 * flag, weapon set and premium tier are read relative to that list, so without a list they keep
 * their defaults.
 */
#include "session/world/DropPcMessage.h"

#include "base/ByteReader.h"
#include "gamedata/GameData.h"
#include "net/PacketIO.h"
#include "session/world/ActorWire.h"

#include <bit>
#include <cmath>
#include <vector>

namespace qel {
namespace {

// Tested before the id is split, since its halves of 0xFFFF would exceed MaxItemId and make an
// empty slot look impossible.
constexpr uint32_t NoItem = 0xFFFFFFFF;
/// Item main and sub ids never go beyond this.
constexpr uint32_t MaxItemId = 4000;
/// A drop's position lies within this of the origin, across.
constexpr float PlausibleReach = 200'000;

// Unknown is an id within range that the item table lacks; Impossible rules out the whole list,
// not just its slot.
enum class Entry { Empty, Known, Unknown, Impossible };

/// Head and body pieces: each suit has exactly the slot of its own number.
constexpr uint32_t BodySlots = 5;

/// A known head or body piece outside its own slot, or another item in one of theirs: the list is misread.
bool Misplaced(const ItemInfo& item, int32_t slot)
{
    // With Suit 2, slot 2 passes and slot 3 fails. An item of Suit 9 fails in slots 0 to 4 and
    // passes in any later one.
    const bool bodySuit = item.Suit < BodySlots;
    const bool bodySlot = slot >= 0 && static_cast<uint32_t>(slot) < BodySlots;
    return (bodySuit || bodySlot) && item.Suit != static_cast<uint32_t>(slot);
}

/// What the id at one place names, before its slot is known.
struct Looked {
    Entry Kind = Entry::Empty;
    const ItemInfo* Item = nullptr;
};

Looked LookUp(const ByteReader& in, int64_t at)
{
    const uint32_t id = in.U32At(at);
    if (id == NoItem)
        return {};
    // The low half is the main id, the high half the sub id: 0x0003000A is main 10, sub 3. A zero
    // word has main 0 and is therefore impossible, not empty.
    const uint32_t main = id & 0xFFFF;
    const uint32_t sub = id >> 16;
    if (main < 1 || main > MaxItemId || sub > MaxItemId)
        return {.Kind = Entry::Impossible};
    const ItemInfo* item = GameData::FindItem(main, sub);
    return {.Kind = item ? Entry::Known : Entry::Unknown, .Item = item};
}

// The slot test is kept apart from the table lookup so that one looked-up id can serve several
// candidates, in each of which it falls in a different slot.
Entry InSlot(const Looked& looked, int32_t slot)
{
    return looked.Item && Misplaced(*looked.Item, slot) ? Entry::Impossible : looked.Kind;
}

/// Every entry is empty or plausible, and at least one is known or four are unknown.
template <class EntryOf>
bool LooksLike(EntryOf entryOf)
{
    int known = 0;
    int unknown = 0;
    for (int32_t slot = 0; slot < DropPcMessage::PutOnSlots; ++slot) {
        switch (entryOf(slot)) {
        case Entry::Impossible:
            return false;
        case Entry::Known:
            ++known;
            break;
        case Entry::Unknown:
            ++unknown;
            break;
        case Entry::Empty:
            break;
        }
    }
    return known >= 1 || unknown >= 4;
}

// A known item in slots 1 to 4 gives 6, an unknown one 2. Elsewhere it is 2 and 1, and a known
// item in slot 0 or 5 gets 2 more, so 4.
template <class EntryOf>
int Score(EntryOf entryOf)
{
    int score = 0;
    for (int32_t slot = 0; slot < DropPcMessage::PutOnSlots; ++slot) {
        const Entry entry = entryOf(slot);
        if (entry != Entry::Known && entry != Entry::Unknown)
            continue;
        const bool known = entry == Entry::Known;
        const bool body = slot >= 1 && slot <= 4;
        score += body ? (known ? 6 : 2) : (known ? 2 : 1);
        if (known && (slot == 0 || slot == 5))
            score += 2;
    }
    return score;
}

bool Holds(ByteSpan message, int64_t offset, int64_t length)
{
    return offset >= 0 && offset + length <= static_cast<int64_t>(message.size());
}

} // namespace

bool DropPcMessage::PlausibleDrop(ByteSpan message, const DropLayout& layout)
{
    const ByteReader in(message);
    const uint32_t flag = in.U32At(layout.Class);
    // Zero has no bit set and fails too. What passes is one of bits 0 to 15, which keeps the class
    // index within 0..15.
    if (flag > 0x8000 || std::popcount(flag) != 1)
        return false;
    const uint16_t level = in.U16At(layout.Level);
    if (level < 1 || level > 1000)
        return false;
    const Vec3 pos = in.V3At(layout.Pos);
    // The height is not tested; NaN fails the comparisons.
    return std::abs(pos.x) < PlausibleReach && std::abs(pos.z) < PlausibleReach;
}

const DropLayout* DropPcMessage::LayoutOf(ByteSpan message)
{
    if (PlausibleDrop(message, Aligned))
        return &Aligned;
    if (PlausibleDrop(message, Packed))
        return &Packed;
    return nullptr;
}

void DropPcMessage::Read(ByteReader& r)
{
    const ByteSpan message = r.All();
    const DropLayout* layout = LayoutOf(message);
    if (layout)
        *this = Read(message, *layout);
    // Set after the assignment above, which replaces the whole object and would reset both to
    // their defaults.
    Layout = layout;
    Length = message.size();
}

DropPcMessage DropPcMessage::Read(ByteSpan message, const DropLayout& layout)
{
    const ByteReader in(message);
    DropPcMessage drop;
    // Compares addresses, not contents: the caller must pass the Packed constant itself, as
    // LayoutOf does, since a copy would count as aligned.
    drop.IsPacked = &layout == &Packed;
    PendingPc& pc = drop.Pc;
    pc.Name = PacketIO::ReadCString(message, NameAt, NameBytes);
    // The class index is the number of the set bit: flag 0x10 gives 4.
    pc.ClassIndex = std::countr_zero(in.U32At(layout.Class));
    pc.Level = in.U16At(layout.Level);
    pc.GaeaId = in.U32At(layout.GaeaId);
    pc.Pos = in.V3At(layout.Pos);
    pc.Dir = ActorWire::Direction(in.V3At(layout.Dir));
    pc.ActState = in.U32At(layout.ActState);
    pc.TarPos = in.V3At(layout.TarPos);
    pc.Action = in.I32At(layout.Action);
    pc.Dead = pc.Action == 11 || pc.Action == 12;
    if (!ActorWire::SanePos(pc.Pos))
        throw InvalidData("player position is not a sane point");
    // The target matters only while walking, so a standing player's is not tested.
    if (pc.Action == PendingPc::ActionMoving && !ActorWire::SanePos(pc.TarPos))
        throw InvalidData("player target is not a sane point");

    drop.Allegiance = {.School = in.U16At(layout.School),
                       .CharId = in.U32At(layout.CharId),
                       .Club = in.U32At(layout.Guild),
                       .Alliance = in.U32At(layout.Alliance),
                       .Party = in.U32At(layout.Party)};
    // Three more 16-bit values follow the school directly; in the aligned layout they lie at 54,
    // 56 and 58.
    pc.Hair = in.U16At(layout.School + 2);
    pc.HairColor = in.U16At(layout.School + 4);
    pc.Face = in.U16At(layout.School + 6);
    pc.Bright = in.I32At(layout.Bright);

    // The search begins right behind the three floats of the target, at 236 in the aligned layout
    // and 223 in the packed one.
    const int32_t at = FindPutOnItems(message, layout.TarPos + 12);
    drop.PutOnAt = at;
    if (at < 0)
        return drop;
    for (int32_t slot = 0; slot < PutOnSlots; ++slot) {
        const int64_t entry = at + int64_t{slot} * ItemClientSize;
        const uint32_t id = in.U32At(entry);
        // Empty slots get no entry in Worn, so a missing key means nothing is worn there.
        if (id != NoItem)
            pc.Worn[slot] = {.Id = id, .Disguise = in.U32At(entry + 4), .Grade = in.U8At(entry + ClientGradeAt)};
    }
    const int64_t tail = int64_t{at} + PutOnBytes;
    if (Holds(message, tail, 8)) {
        pc.Vehicle = in.I32At(tail) != 0;
        // The flag of the second weapon set sits a little behind, among values that are never 0 or 1.
        for (int64_t i = tail + 4; i < tail + 64 && Holds(message, i, 4); i += 4) {
            const int32_t value = in.I32At(i);
            if (value == 0 || value == 1) {
                pc.UseArmSub = value == 1;
                break;
            }
        }
    }
    pc.PremiumTier = ReadDropPremiumTier(message, tail);
    return drop;
}

bool DropPcMessage::LooksLikePutOn(ByteSpan message, int32_t offset)
{
    if (!Holds(message, offset, PutOnBytes))
        return false;
    const ByteReader in(message);
    return LooksLike([&](int32_t slot) { return InSlot(LookUp(in, int64_t{offset} + slot * ItemClientSize), slot); });
}

// Impossible entries simply add nothing, so the score means something only for an offset that
// LooksLikePutOn accepts.
int DropPcMessage::PutOnScore(ByteSpan message, int32_t offset)
{
    const ByteReader in(message);
    return Score([&](int32_t slot) { return InSlot(LookUp(in, int64_t{offset} + slot * ItemClientSize), slot); });
}

int32_t DropPcMessage::FindPutOnItems(ByteSpan message, int32_t from)
{
    const ByteReader in(message);
    const int64_t start = std::max(from, 0);
    const auto size = static_cast<int64_t>(message.size());
    if (start + PutOnBytes > size)
        return -1;
    // Candidates lie 4 bytes apart and their entries 28, so all of them stand on one grid of 4: each id on it is
    // looked up once, not once for every candidate that covers it. A long message costs a lookup per 4 bytes.
    constexpr int64_t Step = 4;
    // Slot s of a candidate lies 7 * s grid places after its first. The candidate at start + 8 has
    // first = 2, so its slot 3 is place 23, byte start + 92.
    constexpr int64_t EntryStep = ItemClientSize / Step;
    static_assert(ItemClientSize % Step == 0);
    std::vector<Looked> grid;
    grid.reserve(static_cast<size_t>((size - start) / Step));
    for (int64_t at = start; at + 4 <= size; at += Step)
        grid.push_back(LookUp(in, at));
    int32_t best = -1;
    int bestScore = 0;
    for (int64_t o = start; o + PutOnBytes <= size; o += Step) {
        const int64_t first = (o - start) / Step;
        const auto entryOf = [&](int32_t slot) {
            return InSlot(grid[static_cast<size_t>(first + slot * EntryStep)], slot);
        };
        if (!LooksLike(entryOf))
            continue;
        const int score = Score(entryOf);
        // Only a higher score replaces the best, so among equals the earliest offset stays.
        if (best < 0 || score > bestScore) {
            best = static_cast<int32_t>(o);
            bestScore = score;
        }
    }
    return best;
}

int32_t DropPcMessage::ReadDropPremiumTier(ByteSpan message, int64_t after)
{
    const auto length = static_cast<int64_t>(message.size());
    if (after + PremiumBytes > length)
        return 0;
    const ByteReader in(message);
    // The block is found from the end of the message, and the check above keeps it from
    // overlapping the list.
    const int64_t block = length - PremiumBytes;
    const uint8_t tier = in.U8At(block);
    if (tier > 2 || in.U8At(block + 1) > 1 || in.U8At(block + 2) > 1)
        return 0;
    // Eleven 16-bit values fill bytes 3 to 24 of the block; one above 5000 means these bytes are
    // something else.
    for (int64_t i = block + 3; i < length; i += 2) {
        if (in.U16At(i) > 5000)
            return 0;
    }
    return tier;
}

} // namespace qel
