#pragma once

#include "base/Bytes.h"
#include "gamedata/BusRoutes.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class CrowActor;
class SessionContext;
struct ReqBusFbMsg;
struct InvItem;

/// Riding the bus from a bus-stop NPC: the route's destinations grouped by map, then the stops of one map, then
/// the request that pays with a bus ticket from the bag. The server's refusal is one line; success shows nothing.
class BusTravel {
public:
    using BusStop = BusRoutes::Stop;
    static constexpr uint32_t ItemTypeBusTicket = 8;
    static constexpr std::array<std::string_view, 5> BusFbText{
        "The bus can't take you right now.", "", "You need a Bus Ticket.",
        "You don't meet that destination's requirements.", "Your PK level is too low to ride the bus."};

    explicit BusTravel(SessionContext& session);

    static const std::vector<BusStop>& BusList(std::string_view file) { return BusRoutes::Find(file); }
    /// The first bus ticket in bag order.
    std::shared_ptr<InvItem> FindTicket() const;
    void ShowBusVillages(CrowActor& npc, const std::string& busFile);
    void ShowBusStops(CrowActor& npc, const std::string& busFile, const std::string& village);
    void RideBus(CrowActor* npc, const BusStop& stop);

private:
    void OnReqBusFb(const ReqBusFbMsg& msg);
    std::string Speaker(const CrowActor& npc) const;

    SessionContext& _session;
};

} // namespace qel
