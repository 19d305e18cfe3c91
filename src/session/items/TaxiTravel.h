#pragma once

#include "base/Bytes.h"
#include "gamedata/SetOptions.h"

#include <array>
#include <memory>
#include <string_view>

namespace qel {

class SessionContext;
struct ReqTaxiFbMsg;
struct InvItem;

/// Riding the taxi with a taxi card: a list of maps, then a map's stops with their fares, then the request on the
/// agent link naming the card's cell and the stop by its place in the taxi-station table. A refusal is one line;
/// success shows nothing.
class TaxiTravel {
public:
    static constexpr std::array<std::string_view, 8> TaxiFbText{"The taxi can't take you right now.",
                                                                "",
                                                                "You need a taxi card.",
                                                                "You don't have enough gold for the taxi.",
                                                                "You can't ride the taxi right now.",
                                                                "That map can't be reached by taxi.",
                                                                "That stop can't be found.",
                                                                "The taxi stop can't be found."};

    explicit TaxiTravel(SessionContext& session);

    void ShowTaxiMaps(const std::shared_ptr<InvItem>& card);
    void ShowTaxiStops(const std::shared_ptr<InvItem>& card, size_t mapIndex);
    /// The basic charge, plus the station's map charge when it lies on another map.
    int64_t TaxiFare(const TaxiStations::TaxiStation& station) const;
    void RideTaxi(const std::shared_ptr<InvItem>& card, size_t mapIndex, size_t stopIndex);
    void OnTaxiFb(const ReqTaxiFbMsg& msg);

private:
    SessionContext& _session;
};

} // namespace qel
