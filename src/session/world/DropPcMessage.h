#pragma once

#include "base/ByteReader.h"
#include "base/Bytes.h"
#include "model/PcAllegiance.h"
#include "net/NetConstants.h"
#include "session/world/PendingPc.h"

#include <cstdint>
#include <optional>

namespace qel {

/// Where the fields of a player's drop message lie. The server sends one of two layouts, told apart by
/// whether the values read from them are plausible.
struct DropLayout {
    int32_t Tribe, Class, School, Sex, Bright, CharId, Level, Guild, Alliance, Party, GaeaId, Pos, Dir, Action,
        ActState, TarPos;
};

/// Another player coming into view (3132): name, class, level, allegiance, where the player stands and goes,
/// looks, and the worn items, whose list has no fixed place and is found by a scored search. Reading touches
/// nothing but the item table.
struct DropPcMessage {
    static constexpr int32_t Type = NetConstants::GctrlDropPc;
    static constexpr DropLayout Aligned{44, 48, 52, 60, 64, 68, 72, 80, 84, 168, 180, 192, 204, 216, 220, 224};
    static constexpr DropLayout Packed{41, 45, 49, 57, 59, 63, 67, 73, 77, 155, 167, 179, 191, 203, 207, 211};
    /// Shorter drops are not read.
    static constexpr size_t MinSize = 260;
    static constexpr size_t MinLength = MinSize;
    static constexpr int32_t NameAt = 8;
    static constexpr int32_t NameBytes = 33;
    /// One put-on entry per equipment slot 0..19.
    static constexpr int32_t ItemClientSize = 28;
    static constexpr int32_t ClientGradeAt = 20;
    static constexpr int32_t PutOnSlots = 20;
    static constexpr int32_t PutOnBytes = ItemClientSize * PutOnSlots;
    /// The premium block at the message's end: a tier, two flags and eleven values.
    static constexpr int32_t PremiumBytes = 25;

    PendingPc Pc;
    PcAllegiance Allegiance;
    bool IsPacked = false;
    /// Offset of the put-on list; -1 when none was recognised.
    int32_t PutOnAt = -1;
    /// The layout the message was read in; none when neither reads it plausibly, and then nothing else is read.
    const DropLayout* Layout = nullptr;
    /// The whole message's length.
    size_t Length = 0;

    /// Reads the message in the layout that reads it plausibly; with none, only the length.
    void Read(ByteReader& r);

    /// Which layout reads the message plausibly, the aligned one first; none for neither.
    static const DropLayout* LayoutOf(ByteSpan message);
    /// A one-bit class flag of at most 0x8000, a level of 1..1000 and a position within 200,000 across.
    static bool PlausibleDrop(ByteSpan message, const DropLayout& layout);
    /// Reads a message of at least MinLength bytes in a layout. Throws InvalidData for a position that is not
    /// a sane point, and for a walking player's target that is not.
    static DropPcMessage Read(ByteSpan message, const DropLayout& layout);

    /// The best-scoring offset from `from` on, in steps of 4, that looks like a put-on list; -1 for none.
    static int32_t FindPutOnItems(ByteSpan message, int32_t from);
    /// Every id is empty or a plausible item id, and at least one is known or four are unknown. A known head or
    /// body piece outside its own slot, or another known item in one of theirs, shows a list read from the wrong
    /// place: the riding flag behind the list reads as one more item of a list begun an entry late.
    static bool LooksLikePutOn(ByteSpan message, int32_t offset);
    /// Body armour weighs most, then any known item, then the head and the right hand once more.
    static int PutOnScore(ByteSpan message, int32_t offset);
    /// The premium tier at the message's end; 0 when the block does not lie behind `after` or is implausible.
    static int32_t ReadDropPremiumTier(ByteSpan message, int64_t after);
};

} // namespace qel
