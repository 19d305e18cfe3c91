/*
 * Packs a bag item and its label into the fixed link record and unpacks them again. ToItem writes
 * what ItemFromLink and LabelOf read back, so the three must agree on the offsets; neither reader
 * looks at the flag.
 */
#include "session/social/ChatLink.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

std::optional<ChatLink> ChatLink::ToItem(const InvItem& item)
{
    const ItemInfo* info = item.Info();
    if (item.Raw.size() < InvItem::ItemCustomBytes || !info)
        return std::nullopt;
    ChatLink link;
    const int grade = item.Grade();
    link.Label = fmt::format("< {}{} >", grade > 0 ? fmt::format("+{} ", grade) : "", info->Name());
    ByteWriter out;
    // The whole record is zeroed first, so the flag stays 0 and gaps such as bytes 12-15 are
    // defined before the pieces are placed.
    out.Zeros(Size);
    out.At(HeadAt).Raw(ByteSpan(item.Raw).first(HeadSize));
    out.At(TailAt).Raw(ByteSpan(item.Raw).subspan(HeadSize, InvItem::ItemCustomBytes - HeadSize));
    out.At(LabelAt).CStr(link.Label, LabelWidth);
    std::ranges::copy(out.Data(), link.Data.begin());
    // What the record can hold is what the reader's text must contain.
    link.Label = LabelOf(link.Data);
    return link;
}

std::string ChatLink::LabelOf(ByteSpan record)
{
    if (record.size() < Size)
        return {};
    return GameEncoding::DecodeToNul(record.subspan(LabelAt, LabelWidth));
}

std::shared_ptr<InvItem> ChatLink::ItemFromLink(ByteSpan record)
{
    if (record.size() < Size)
        return nullptr;
    Bytes raw(record.begin() + HeadAt, record.begin() + HeadAt + HeadSize);
    // The tail is 74 - 8 = 66 bytes, 16 to 81, and ends right before the label.
    raw.insert(raw.end(), record.begin() + TailAt, record.begin() + TailAt + (InvItem::ItemCustomBytes - HeadSize));
    return InvItem::FromRecord(std::move(raw));
}

} // namespace qel
