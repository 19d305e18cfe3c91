/*
 * Answers three login requests: the version check with a session key, the request for the server
 * list, and the whitelist message, which is recorded without a reply. Handle runs on the server's
 * thread while other code sets the agents or reads the whitelisted keys, so both lists are guarded
 * by _stateMutex.
 */
#include "testbed/server/game/LoginServer.h"

namespace qel::testbed {

LoginServer::LoginServer(wire::Secrets secrets, std::vector<Agent> agents, std::string sessionKey)
    : StandInServer("login", std::move(secrets), false), _agents(std::move(agents)), _sessionKey(std::move(sessionKey))
{
}

void LoginServer::SetAgents(std::vector<Agent> agents)
{
    const std::lock_guard lock(_stateMutex);
    _agents = std::move(agents);
}

std::vector<std::string> LoginServer::Whitelisted() const
{
    const std::lock_guard lock(_stateMutex);
    return _whitelisted;
}

void LoginServer::Handle(Peer& peer, const wire::Request& request)
{
    switch (request.Type) {
    case wire::Version:
        // A client of another build is not served at all.
        if (request.U32(8) != Secrets().VersionKey)
            return peer.Drop();
        peer.Send(wire::Message(wire::SessionKey, [&](ByteWriter& w) { w.CStr(_sessionKey, 13); }));
        break;
    case wire::AskServers: {
        Bytes all;
        std::vector<Agent> agents;
        {
            // The list is copied so that the lock is not held while the messages are built and
            // sent.
            const std::lock_guard lock(_stateMutex);
            agents = _agents;
        }
        for (const Agent& agent : agents) {
            const Bytes entry = wire::Message(wire::ServerEntry, [&](ByteWriter& w) {
                // 21 bytes of address and 3 zeros put the port at body offset 24.
                w.CStr(agent.Ip, 21).Zeros(3).I32(agent.Port).I32(agent.Group).I32(agent.Number);
                w.I32(agent.Current).I32(agent.Max).U8(agent.Pk ? 1 : 0);
            });
            all.insert(all.end(), entry.begin(), entry.end());
        }
        // Follows the last entry, and is sent alone when the list is empty.
        const Bytes end = wire::Message(wire::ServersEnd, [](ByteWriter& w) { w.I32(0); });
        all.insert(all.end(), end.begin(), end.end());
        peer.Send(all);
        break;
    }
    case wire::Whitelist: {
        const std::lock_guard lock(_stateMutex);
        _whitelisted.push_back(wire::Decipher(ByteSpan(request.Body).first(13), Secrets().PassPhrase));
        break;
    }
    default:
        break;
    }
}

} // namespace qel::testbed
