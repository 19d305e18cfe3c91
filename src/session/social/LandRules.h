#pragma once

#include "session/social/LandRulesMessages.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// What the land-info message says of the current map's wars, and the server-wide PK switches and PK list: it
/// writes the PvP facts that the combat rules read, asks for a war land's boards on arrival and redraws the
/// board and the PK toggle.
class LandRules {
public:
    /// Players marked for PK that are kept; a server that marks more marks no more.
    static constexpr size_t MaxPkHostiles = 500;

    explicit LandRules(SessionContext& session);

    /// Applies a land-info message of more than 16 bytes.
    void OnLandInfo(const LandInfoMsg& msg);
    /// The requests and lines of arriving on a war land; after every land-info message.
    void OnWarLand();
    /// The end of a club battle or club challenge forgets the players marked for PK.
    void ClearPkHostiles();

private:
    void OnServerInfo(const ServerInfoMsg& msg);
    void OnPkAdd(const PlayerKillingAddMsg& msg);
    void OnPkDel(const PlayerKillingDelMsg& msg);
    void OnBrightEvent(const ServerBrightEventInfoMsg& msg);
    void RefreshPk() const;

    SessionContext& _session;
};

} // namespace qel
