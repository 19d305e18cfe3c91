#pragma once

#include "testbed/server/game/StandInServer.h"

#include <functional>

namespace qel::testbed {

/// Takes the join identity and, like the real one, says nothing back: a link that stays up counts as joined.
/// Tests script whatever the field then sends.
class FieldServer : public StandInServer {
public:
    /// Stops the server's thread while this part of it still stands: the thread calls Handle.
    ~FieldServer() override { Stop(); }
    explicit FieldServer(wire::Secrets secrets) : StandInServer("field", std::move(secrets), true) {}

    /// Told of each request that nothing answers, on the server's thread; set before Start.
    std::function<void(const wire::Request&)> Unanswered;

protected:
    void Handle(Peer&, const wire::Request& request) override
    {
        if (Unanswered)
            Unanswered(request);
    }
};

} // namespace qel::testbed
