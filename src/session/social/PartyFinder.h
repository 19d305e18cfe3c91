#pragma once

#include "base/Bytes.h"

#include <string>

namespace qel {

class SessionContext;

/// The party finder on the leader's side: another player's request to join is asked in a yes/no box and
/// answered. The finder's result messages are owned here too; this client offers no search of its own.
class PartyFinder {
public:
    explicit PartyFinder(SessionContext& session);

    static std::string PartySearchFbText(int32_t result);
    static std::string PartyJoinFbText(int32_t result);

private:
    void OnSearchFb(ByteSpan msg);
    void OnResults(ByteSpan msg);
    void OnJoinFb(ByteSpan msg);
    void OnQuestion(ByteSpan msg);
    void System(std::string_view text) const;

    SessionContext& _session;
};

} // namespace qel
