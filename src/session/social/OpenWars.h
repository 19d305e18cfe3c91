#pragma once

#include "base/Bytes.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The open war events: School Wars, Capture the Flag, PBG and War of Emperium. Their battle information sets
/// the registry entries; their scores, flag and tower news, rejoin replies and rankings are told. The PBG
/// registration reply is left to the event registry.
class OpenWars {
public:
    explicit OpenWars(SessionContext& session);

    void OnSwBattleInfo(ByteSpan msg);
    void OnCtfBattleInfo(ByteSpan msg);
    void OnPbgBattleInfo(ByteSpan msg);
    void OnWoeBattleInfo(ByteSpan msg);
    void OnSwScore(ByteSpan msg);

    bool PbgQueued = false;
    int32_t PbgQueueNum = 0;

private:
    void Refreshed() const;

    SessionContext& _session;
};

} // namespace qel
