#pragma once

#include "testbed/server/game/StandInServer.h"

#include <functional>

namespace qel::testbed {

/// Takes the join identity and, like the real one, says nothing back: a link that stays up counts as joined.
/// It answers the ping (5241) with its answer (5242); tests script whatever else the field sends.
class FieldServer : public StandInServer {
public:
    /// Stops the server's thread while this part of it still stands: the thread calls Handle.
    ~FieldServer() override { Stop(); }
    explicit FieldServer(wire::Secrets secrets) : StandInServer("field", std::move(secrets), true) {}

    /// Told of each request that nothing answers and that the server would answer, on the server's thread; set
    /// before Start.
    std::function<void(const wire::Request&)> Unanswered;

    static constexpr int32_t Ping = 5241, PingAnswer = 5242;

protected:
    bool AnswersItself(int32_t type) const override { return type == Ping; }
    void Handle(Peer& peer, const wire::Request& request) override
    {
        if (request.Type == Ping) {
            peer.Send(wire::Message(PingAnswer));
            return;
        }
        if (Unanswered && !wire::TakenSilently(request.Type))
            Unanswered(request);
    }
};

} // namespace qel::testbed
