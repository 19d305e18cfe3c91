/*
 * Lays out an item's basic and equipment blocks in sequence, where position alone tells the fields
 * apart. Unused names and add-ons are therefore still written, as empty strings and zeros.
 */
#include "testbed/pack/tables/ItemWriter.h"

#include "base/ByteWriter.h"
#include "testbed/pack/tables/PracticeClasses.h"
#include "testbed/pack/tables/TaggedBody.h"

namespace qel::testbed {

Bytes ItemBasicBlock(const PracticeItem& item)
{
    ByteWriter out;
    out.U16(item.Main).U16(item.Sub).Zeros(4).U32(item.Level).U32(item.Type);
    GameString(out, item.NameKey);
    out.F32(item.ExpMultiple).Zeros(4).U32(item.Flags).U32(item.Buy).U32(item.Sell).I64(0).Zeros(10);
    out.U32(item.ClassMask).U32(item.SchoolMask);
    for (const uint16_t stat : item.Stats)
        out.U16(stat);
    out.U16(item.LevelDown).U16(0).U16(0).U16(0).I32(item.Bright).Zeros(12).U16(item.IconX).U16(item.IconY);
    GameString(out, item.FieldFile);
    GameString(out, item.IconFile);
    GameString(out, "");
    GameString(out, "");
    GameString(out, "");
    // All 16 names are written even when empty, which keeps the 16 blank ones after them in place.
    for (const auto& file : item.WearRight)
        GameString(out, file);
    for (int i = 0; i < 16; ++i)
        GameString(out, "");
    // Without the tail the block stops here, so Activity, Contribution and GenSet are dropped.
    if (!item.WithTail)
        return out.Take();
    GameString(out, "");
    GameString(out, "");
    out.Zeros(9).U32(item.Activity).U32(item.Contribution).Zeros(20);
    GameString(out, "");
    GameString(out, "");
    out.Zeros(10);
    GameString(out, item.GenSet);
    return out.Take();
}

Bytes ItemSuitBlock(const PracticeItem& item)
{
    ByteWriter out;
    out.U32(item.Suit).U32(0).Zeros(4).U16(item.DamageLow).U16(item.DamageHigh).I16(item.Defense);
    // These rates and resistances come from the constants shared with the servers, so both sides
    // count the same gear bonuses.
    out.I16(PracticeClasses::ItemHitRate).I16(PracticeClasses::ItemAvoidRate);
    for (const int16_t resist : PracticeClasses::ItemResist)
        out.I16(resist);
    out.U32(item.Attack).U16(6).U16(0).Zeros(16).Zeros(20);
    // The four pairs take 32 bytes, from 76 to 107; the closing word brings the block to 110.
    for (const auto& [kind, value] : item.Addons)
        out.I32(kind).I32(value);
    out.U16(2);
    return out.Take();
}

} // namespace qel::testbed
