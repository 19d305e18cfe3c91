/*
 * Leads the player through up to two panels, map and then stop, and turns the final pick into one
 * ride request. Each panel's options carry callbacks that open the next panel or start the ride,
 * so control returns here holding only a handle to the NPC and copies of the route data. Ticket
 * and distance are checked at the moment of riding, not while browsing. The server's answer
 * arrives later through the handler registered in the constructor and ends in a note and at most
 * one line of text.
 */
#include "session/items/BusTravel.h"

#include "base/Log.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "session/SessionContext.h"
#include "session/items/NpcDialogue.h"
#include "session/items/NpcReply.h"
#include "session/items/TravelMessages.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

BusTravel::BusTravel(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &BusTravel::OnReqBusFb);
}

std::shared_ptr<InvItem> BusTravel::FindTicket() const
{
    for (const auto& item : _session.State.Inventory)
        if (const ItemInfo* info = item->Info(); info && info->ItemType == ItemTypeBusTicket)
            return item;
    return nullptr;
}

std::string BusTravel::Speaker(const CrowActor& npc) const
{
    const std::string name = NpcReply::NameOf(&npc);
    return name.empty() ? "Bus" : name;
}

void BusTravel::ShowBusVillages(CrowActor& npc, const std::string& busFile)
{
    _session.Get<NpcDialogue>().SetTalkNpc(npc);
    const std::vector<BusStop>& stops = BusList(busFile);
    if (stops.empty()) {
        _session.Say("This bus route has no stops.");
        return;
    }
    std::vector<std::string> villages;
    // Keeps the first appearance of each map in route order: stops on maps A, B, A give the
    // options A, B.
    for (const BusStop& stop : stops)
        if (std::ranges::find(villages, stop.Map) == villages.end())
            villages.push_back(stop.Map);
    if (villages.size() == 1) {
        ShowBusStops(npc, busFile, villages.front());
        return;
    }
    std::string text = "Where would you like to go?";
    // A missing ticket is only a warning here. The destinations can still be browsed, and RideBus
    // is what refuses the trip.
    if (!FindTicket())
        text += "\n<color=#E5534B>You need a Bus Ticket to ride.</color>";
    std::vector<NpcDialogue::Option> options;
    options.reserve(villages.size());
    // The panel can outlive the actor, so the callbacks keep a handle and resolve it when clicked;
    // a captured reference could dangle.
    const Handle<CrowActor> who(npc);
    for (const std::string& village : villages)
        options.push_back({village, [this, who, busFile, village] {
                               if (CrowActor* n = who.Get())
                                   ShowBusStops(*n, busFile, village);
                           }});
    _session.Get<NpcDialogue>().ShowPanel(Speaker(npc), text, std::move(options));
}

void BusTravel::ShowBusStops(CrowActor& npc, const std::string& busFile, const std::string& village)
{
    const Handle<CrowActor> who(npc);
    std::vector<NpcDialogue::Option> options;
    // The stop is captured by value, and the handle's result is passed on even when null, because
    // RideBus answers that case by closing the panel.
    for (const BusStop& stop : BusList(busFile))
        if (stop.Map == village)
            options.push_back({stop.Station, [this, who, stop] { RideBus(who.Get(), stop); }});
    options.push_back({"Back", [this, who, busFile] {
                           if (CrowActor* n = who.Get())
                               ShowBusVillages(*n, busFile);
                       }});
    _session.Get<NpcDialogue>().ShowPanel(Speaker(npc), village + ": pick a stop.", std::move(options));
}

void BusTravel::RideBus(CrowActor* npc, const BusStop& stop)
{
    const auto hide = [this] { _session.Get<NpcDialogue>().HidePanel(); };
    if (!npc) {
        hide();
        return;
    }
    // Looked up at click time because the bag may have changed while the panels were open. The
    // request names the ticket by its current cell.
    const std::shared_ptr<InvItem> ticket = FindTicket();
    if (!ticket) {
        _session.Say("You need a Bus Ticket to ride the bus.");
        return;
    }
    if (NpcReply::Distance(_session, npc) > NpcReply::Reach) {
        hide();
        _session.Say("You've walked away from the bus stop.");
        return;
    }
    _session.Send(ReqBusMsg{.TicketX = static_cast<uint16_t>(ticket->X),
                            .TicketY = static_cast<uint16_t>(ticket->Y),
                            .NpcId = npc->GlobId,
                            .LinkId = stop.LinkId});
    hide();
    _session.Say("Taking the bus to " + stop.Map + " - " + stop.Station + "...");
    Log::Info("[BUS] ride: npc {} link {} to {} - {}, ticket at {},{}", npc->GlobId, stop.LinkId, stop.Map,
              stop.Station, ticket->X, ticket->Y);
}

void BusTravel::OnReqBusFb(const ReqBusFbMsg& msg)
{
    const int32_t code = msg.Code;
    _session.Notes.Write(ReqBusFbMsg::Type, "[BUS] REQ_BUS_FB {}", code);
    if (code == 1)
        return;
    // The range test must come before the index. Code 3 shows the requirements text, while code 7
    // is outside the table and gives "The bus refused (7)."
    const bool listed = code >= 0 && code < 5 && !BusFbText[static_cast<size_t>(code)].empty();
    _session.Say(listed ? std::string(BusFbText[static_cast<size_t>(code)])
                        : fmt::format("The bus refused ({}).", code));
}

} // namespace qel
