#pragma once

#include "base/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class SessionContext;
struct ItemInfo;
struct MarketSearchResultMsg;

/// The search of the map's private shops for an item by name: one page of up to ten hits at a time, each the
/// shop's title, where it stands, the item and its price. The Market tab reads the state and pages through it.
class MarketSearch {
public:
    static constexpr size_t NameBytes = 49;
    static constexpr size_t PageHits = 10;

    struct SearchResult {
        std::string Shop;
        Vec3 Pos{};
        uint32_t ItemId = 0;
        int64_t Price = 0;

        const ItemInfo* Info() const;
    };

    explicit MarketSearch(SessionContext& session);

    void SearchMarket(std::string_view name);
    void SearchMarketPage(int32_t page);

    std::vector<SearchResult> SearchResults;
    int32_t SearchPage = 0;
    int32_t SearchTotal = 0;
    bool SearchPending = false;

private:
    void OnSearchResult(const MarketSearchResultMsg& msg);

    SessionContext& _session;
};

} // namespace qel
