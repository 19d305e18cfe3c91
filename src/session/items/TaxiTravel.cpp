/*
 * Leads from a list of maps to a list of stops to the request. The chosen card and the table
 * indices travel inside the prompt actions, so this class stores no choice between steps. The fare
 * shown beside a stop is worked out again before sending, and the card is looked up again because
 * its cell goes into the request. The server's answer arrives separately in OnTaxiFb.
 */
#include "session/items/TaxiTravel.h"

#include "base/NumberFormat.h"
#include "gamedata/GameData.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/core/CharacterJoin.h"
#include "session/items/ItemCards.h"
#include "session/items/NpcReply.h"
#include "session/items/TravelMessages.h"

#include <fmt/format.h>

namespace qel {

TaxiTravel::TaxiTravel(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &TaxiTravel::OnTaxiFb);
}

void TaxiTravel::ShowTaxiMaps(const std::shared_ptr<InvItem>& card)
{
    const auto& maps = GameData::TaxiMaps();
    if (maps.empty()) {
        _session.Say("No taxi stations are set up.");
        return;
    }
    std::vector<PromptAction> actions;
    for (size_t i = 0; i < maps.size(); ++i) {
        // A hidden map keeps its place: the request names maps by their index in the whole table.
        if (GameData::IsHiddenDestination(maps[i].Name, std::nullopt))
            continue;
        // Captures the table index, not the position in the list: with map 1 hidden, the second
        // entry shown still passes 2.
        actions.push_back({maps[i].Name, [this, card, i] { ShowTaxiStops(card, i); }});
    }
    _session.Ask().ShowActions("Taxi: pick a map", std::move(actions));
}

void TaxiTravel::ShowTaxiStops(const std::shared_ptr<InvItem>& card, size_t mapIndex)
{
    const auto& maps = GameData::TaxiMaps();
    if (mapIndex >= maps.size())
        return;
    const TaxiStations::TaxiMap& map = maps[mapIndex];
    std::vector<PromptAction> actions;
    for (size_t i = 0; i < map.Stations.size(); ++i) {
        const TaxiStations::TaxiStation& station = map.Stations[i];
        if (GameData::IsHiddenDestination(map.Name, station.Name))
            continue;
        actions.push_back({fmt::format("{}  ({} gold)", station.Name, FormatGrouped(TaxiFare(station))),
                           [this, card, mapIndex, i] { RideTaxi(card, mapIndex, i); }});
    }
    actions.push_back({"Back", [this, card] { ShowTaxiMaps(card); }});
    _session.Ask().ShowActions("Taxi: " + map.Name, std::move(actions));
}

int64_t TaxiTravel::TaxiFare(const TaxiStations::TaxiStation& station) const
{
    // Packs the current map into one number to compare with the station's MapId, Mid in the low 16
    // bits and Sid above them: Mid 5 and Sid 2 give 0x20005.
    const uint32_t here = uint32_t{_session.Map.Mid} | uint32_t{_session.Map.Sid} << 16;
    // Added in 64 bits, so two large charges can't overflow. With a basic charge of 100 and a map
    // charge of 50, a stop on this map costs 100 and one elsewhere 150.
    return int64_t{GameData::TaxiBasicCharge()} + (station.MapId == here ? 0 : int64_t{station.MapCharge});
}

void TaxiTravel::RideTaxi(const std::shared_ptr<InvItem>& card, size_t mapIndex, size_t stopIndex)
{
    const auto& maps = GameData::TaxiMaps();
    // A null card passes through both prompts and ends here without a message.
    if (!card || mapIndex >= maps.size() || stopIndex >= maps[mapIndex].Stations.size())
        return;
    const TaxiStations::TaxiStation& station = maps[mapIndex].Stations[stopIndex];
    // The card may have moved while the player chose.
    const std::shared_ptr<InvItem> held = Bag::Refind(_session.State, card.get());
    if (!held) {
        _session.Say(ItemCards::MovedText);
        return;
    }
    // Uses the map the character is on now, so the fare can differ from the one listed if the map
    // changed meanwhile.
    if (_session.State.Money < TaxiFare(station)) {
        _session.Say("You don't have enough gold for the taxi.");
        return;
    }
    _session.Send(ReqTaxiMsg{.CardX = static_cast<uint16_t>(held->X),
                             .CardY = static_cast<uint16_t>(held->Y),
                             .MapIndex = static_cast<uint32_t>(mapIndex),
                             .StationIndex = static_cast<uint32_t>(stopIndex),
                             .GaeaId = _session.Get<CharacterJoin>().GaeaId()});
    _session.Say("Taking a taxi to " + station.Map + " - " + station.Name + "...");
}

void TaxiTravel::OnTaxiFb(const ReqTaxiFbMsg& msg)
{
    const int32_t code = msg.Code;
    if (code == 1)
        return;
    // The bound matches the eight texts of TaxiFbText and must follow its size. A code outside it,
    // such as 9 or -1, is shown as a number.
    _session.Say(code >= 0 && code < 8 ? std::string(TaxiFbText[static_cast<size_t>(code)])
                                       : fmt::format("The taxi refused ({}).", code));
}

} // namespace qel
