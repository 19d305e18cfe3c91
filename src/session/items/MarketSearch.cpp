#include "session/items/MarketSearch.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"

#include <algorithm>

namespace qel {
namespace {

constexpr uint32_t EmptyRecord = 0xFFFFFFFF;
constexpr int64_t HitsFrom = 12;
constexpr int64_t TitleWidth = 50;

} // namespace

const ItemInfo* MarketSearch::SearchResult::Info() const
{
    return GameData::FindItem(ItemId & 0xFFFF, ItemId >> 16);
}

MarketSearch::MarketSearch(SessionContext& session) : _session(session)
{
    session.Messages.On(NetConstants::GctrlPMarketSearchResult, this, &MarketSearch::OnSearchResult);
    // Hits point at shops of the map being left.
    session.MapLeft.Connect([this] {
        SearchResults.clear();
        SearchPending = false;
        SearchPage = SearchTotal = 0;
    });
}

void MarketSearch::SearchMarket(std::string_view name)
{
    if (IsBlank(name)) {
        _session.Say("Type an item name to search for.");
        return;
    }
    Bytes text = GameEncoding::Encode(Trim(name));
    text.resize(std::min(text.size(), NameBytes));
    ByteWriter body;
    body.Raw(text).Zeros(BodyBytes - text.size());
    SearchResults.clear();
    SearchPending = true;
    SearchPage = 0;
    SearchTotal = 0;
    _session.SendField(NetConstants::GctrlPMarketSearchItem, body.Data());
    _session.RefreshMenu();
}

void MarketSearch::SearchMarketPage(int32_t page)
{
    if (page < 0)
        return;
    SearchPending = true;
    ByteWriter body;
    body.U32(static_cast<uint32_t>(page));
    _session.SendField(NetConstants::GctrlPMarketSearchResultReq, body.Data());
    _session.RefreshMenu();
}

void MarketSearch::OnSearchResult(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r(message);
    const auto end = static_cast<int64_t>(message.size());
    SearchPending = false;
    SearchTotal = static_cast<int32_t>(r.U32At(8));
    SearchPage = static_cast<int32_t>(r.U32At(end - 4));
    SearchResults.clear();
    size_t read = 0;
    for (int64_t at = HitsFrom; at + static_cast<int64_t>(HitBytes) <= end - 4 && read < PageHits;
         at += HitBytes, ++read) {
        const uint32_t id = r.U32At(at + 64);
        if (id == EmptyRecord || r.U8At(at) == 0)
            continue;
        SearchResults.push_back(
            {.Shop = r.CStrAt(at, TitleWidth), .Pos = r.V3At(at + 52), .ItemId = id, .Price = r.I64At(at + 72)});
    }
    if (SearchResults.empty() && SearchPage == 0)
        _session.Say("No shops are selling that here.");
    _session.RefreshMenu();
}

} // namespace qel
