#pragma once

namespace qel {

/// What the land-info message says of the current map's war events and PK time.
struct LandWar {
    /// False until the server has described the map; the map record's PK flags stand in until then.
    bool HasLandInfo = false;
    bool ClubBattle = false;
    bool ClubDeathMatch = false;
    bool Pk = false;
    bool Tyranny = false;
    bool SchoolWars = false;
    bool CaptureTheFlag = false;
    bool CdmBattle = false;
    bool CdmLobby = false;
    bool PbgBattle = false;
    bool PbgLobby = false;
    bool Woe = false;

    /// Any war event runs here; HasLandInfo alone does not count.
    bool InWarMap() const
    {
        return ClubBattle || ClubDeathMatch || Pk || Tyranny || SchoolWars || CaptureTheFlag || CdmBattle || CdmLobby ||
               PbgBattle || PbgLobby || Woe;
    }
};

} // namespace qel
