#pragma once

#include "base/Bytes.h"
#include "session/social/PartyFinderMessages.h"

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
    void OnSearchFb(const PartyFinderSearchFbMsg& msg);
    void OnResultUpdate(const PartyFinderResultUpdateMsg& msg);
    void OnResultDone(const PartyFinderResultDoneMsg& msg);
    void OnJoinFb(const PartyFinderJoinFbMsg& msg);
    void OnQuestion(const PartyFinderQuestionMsg& msg);
    void System(std::string_view text) const;

    SessionContext& _session;
};

} // namespace qel
