/*
 * Sends market searches and holds the latest page of hits for the Market view. A search or page
 * request sets SearchPending, and the server's answer clears it and replaces the hits, page and
 * total together.
 */
#include "session/items/MarketSearch.h"

#include "base/GameEncoding.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/MarketSearchMessages.h"

#include <algorithm>

namespace qel {

const ItemInfo* MarketSearch::SearchResult::Info() const
{
    // The id packs two numbers, with the first in the low 16 bits: 0x00020005 looks up 5 and 2.
    return GameData::FindItem(ItemId & 0xFFFF, ItemId >> 16);
}

MarketSearch::MarketSearch(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &MarketSearch::OnSearchResult);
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
    // Cut after encoding because the limit counts encoded bytes, and the message pads its body on
    // the assumption that the name fits.
    text.resize(std::min(text.size(), NameBytes));
    SearchResults.clear();
    SearchPending = true;
    SearchPage = 0;
    SearchTotal = 0;
    _session.Send(MarketSearchItemMsg{.Name = std::move(text)});
    _session.Mark(View::MenuMarket);
}

void MarketSearch::SearchMarketPage(int32_t page)
{
    if (page < 0)
        return;
    // The old hits stay in place until the answer arrives, unlike in a new search.
    SearchPending = true;
    _session.Send(MarketSearchPageMsg{.Page = static_cast<uint32_t>(page)});
    _session.Mark(View::MenuMarket);
}

void MarketSearch::OnSearchResult(const MarketSearchResultMsg& msg)
{
    SearchPending = false;
    SearchTotal = static_cast<int32_t>(msg.Total);
    SearchPage = static_cast<int32_t>(msg.Page);
    SearchResults.clear();
    for (const auto& hit : msg.Hits)
        SearchResults.push_back({.Shop = hit.Shop, .Pos = hit.Pos, .ItemId = hit.ItemId, .Price = hit.Price});
    // An empty later page stays silent, since it doesn't mean that the search found nothing.
    if (SearchResults.empty() && SearchPage == 0)
        _session.Say("No shops are selling that here.");
    _session.Mark(View::MenuMarket);
}

} // namespace qel
