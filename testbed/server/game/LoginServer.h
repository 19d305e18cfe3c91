#pragma once

#include "testbed/server/game/StandInServer.h"

namespace qel::testbed {

/// Hands out a session key and the list of agent servers, once the version message carries the right key.
class LoginServer : public StandInServer {
public:
    /// Stops the server's thread while this part of it still stands: the thread calls Handle.
    ~LoginServer() override { Stop(); }
    struct Agent {
        std::string Ip = "127.0.0.1";
        int32_t Port = 0;
        int32_t Group = 1;
        int32_t Number = 0;
        int32_t Current = 10;
        int32_t Max = 100;
        bool Pk = false;
    };

    LoginServer(wire::Secrets secrets, std::vector<Agent> agents, std::string sessionKey = "K3yOfPract1c");

    /// Replaces the list; for agents whose ports are known only once they run.
    void SetAgents(std::vector<Agent> agents);
    /// The session keys that whitelist requests carried, deciphered.
    std::vector<std::string> Whitelisted() const;

protected:
    void Handle(Peer& peer, const wire::Request& request) override;
    bool AnswersItself(int32_t type) const override
    {
        return type == wire::Version || type == wire::AskServers || type == wire::Whitelist;
    }

private:
    std::vector<Agent> _agents;
    std::string _sessionKey;
    mutable std::mutex _stateMutex;
    std::vector<std::string> _whitelisted;
};

} // namespace qel::testbed
