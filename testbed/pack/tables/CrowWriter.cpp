/*
 * Lays out a monster's or NPC's two blocks front to back, with no offsets stored, so a field of
 * another width shifts what follows it.
 */
#include "testbed/pack/tables/CrowWriter.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"

namespace qel::testbed {
namespace {

ByteWriter& Name(ByteWriter& out, std::string_view text)
{
    // The length counts encoded bytes plus the closing zero: "guard.ntk" gives 10, and empty text
    // still gives 1 and a zero byte.
    const Bytes bytes = GameEncoding::Encode(text);
    return out.I32(static_cast<int32_t>(bytes.size() + 1)).Raw(bytes).U8(0);
}

} // namespace

Bytes CrowBasicBlock(const PracticeCrow& crow)
{
    ByteWriter out;
    out.U16(crow.Main).U16(crow.Sub).U32(crow.Kind).Zeros(8).CStr(crow.NameKey, 33).U8(0).U16(crow.Level);
    out.U32(crow.MaxHp).Zeros(8);
    return out.Take();
}

Bytes CrowActionBlock(const PracticeCrow& crow)
{
    ByteWriter out;
    out.Zeros(12).F32(crow.Walk).Zeros(4).F32(crow.Run).U16(crow.Radius);
    // With SkinLength set, the length word stands alone and no name bytes follow, so the talk
    // name's own length comes next.
    if (crow.SkinLength)
        out.I32(*crow.SkinLength);
    else
        Name(out, crow.Skin);
    Name(out, crow.Talk).Zeros(4);
    for (int i = 0; i < 3; ++i)
        Name(out, "");
    for (const auto& sale : crow.Sales)
        Name(out, sale);
    Name(out, crow.Shop);
    if (crow.EndAfterShop)
        return out.Take();
    out.Zeros(20).U32(2).Zeros(24);
    Name(out, crow.Exchange);
    Name(out, "");
    Name(out, "contribution.ini");
    return out.Take();
}

} // namespace qel::testbed
