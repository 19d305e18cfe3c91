#pragma once

#include "base/RepeatedLines.h"
#include "base/Task.h"
#include "net/GameServerInfo.h"
#include "net/Link.h"
#include "net/LobbyCharacter.h"
#include "net/NewCharacter.h"
#include "net/TeaCipher.h"

#include <optional>
#include <string>
#include <vector>

namespace qel {

/// The client's first connection: to the login server for the game-server list, then to the chosen agent
/// server, whose link stays open for the whole stay in the world.
///
/// Every task clears LastError first; an empty LastError afterwards means success, and the result fields say
/// what came back. A task never throws. The owner runs one task at a time and keeps this object alive while it
/// runs. Needs NetConstants::Configure first.
class LoginClient {
public:
    static constexpr uint16_t NoAnswer = 0xFFFF;
    /// Game servers listed at most; the server picker shows a few dozen.
    static constexpr size_t MaxServers = 64;

    LoginClient();
    LoginClient(const LoginClient&) = delete;
    LoginClient& operator=(const LoginClient&) = delete;
    ~LoginClient() { Close(); }

    /// Login-server address, an IP address literal.
    std::string Host;
    int32_t LoginPort;
    std::string UserId;
    std::string Password;
    std::string Pin;
    /// Number of the chosen agent server, sent in the login.
    int32_t Channel = 0;
    int32_t GameProgramVer = 0;
    int32_t PatchProgramVer = 0;
    /// At most MaxServers, each once.
    std::vector<GameServerInfo> Servers;
    /// Only characters whose record was asked for, each once, at most NetConstants::MaxOneServerChar.
    std::vector<LobbyCharacter> Characters;
    /// The session key text of the last key message, at most 12 characters.
    std::string EncryptKey;
    std::string LastError;
    /// NoAnswer until the agent server answers the login; 0 is accepted.
    uint16_t LoginResult = NoAnswer;
    /// Character slots left on the account.
    uint16_t ChaRemain = 0;
    int32_t JoinCharacterId = -1;
    /// The start-up driver's path: join the first listed character when none is chosen.
    bool JoinFirstCharacter = false;
    std::string JoinedCharacterName;
    // Where and how to join the field server, from the agent's answer to the join.
    std::string FieldIp;
    int32_t FieldPort = 0;
    uint32_t FieldGaeaId = 0;
    uint32_t FieldSlotAgent = 0;
    int32_t FieldJoinType = 0;
    bool FieldReady = false;
    /// The current connection runs over the tunnel.
    bool UsedTunnel = false;
    /// A short progress text for the screen while connecting.
    std::string StatusText;

    /// Fetches the game-server list into Servers, and closes the login-server connection again.
    Task<> ConnectLoginServer();
    /// Opens this object's one connection (closing any earlier one) over TCP, or over the tunnel when TCP
    /// fails, when the device prefers it, or once the tunnel has worked for this object.
    Task<> Connect(std::string host, int32_t port, bool addGarbage);
    Task<> ConnectTcp(std::string host, int32_t port);
    Task<> HandshakeLoginServer();
    /// Reads what has arrived, then waits for the next frame.
    Task<> Pump();

    /// Logs the account in to `agent` and fills Characters. Success leaves the connection open.
    Task<> LoginAgent(std::optional<GameServerInfo> agent);
    Task<> HandshakeAgent();
    /// The new character joins Characters once the server sends its record.
    Task<> CreateCharacter(NewCharacter character);
    Task<> DeleteCharacter(uint32_t charId, std::string pin);
    /// Fills the Field fields and sets FieldReady. Messages behind the server's answer stay for the session.
    Task<> JoinCharacter(uint32_t charId);
    Task<> HandshakeJoinField();
    /// The start-up driver's path: server list, login, and a join when a character is chosen.
    Task<> Run();

    /// Once a frame, in the live session: every complete agent message into `into`, in arrival order. Answers
    /// heartbeats. When the server has ended the stream, the messages that came before the end are handed out
    /// first, and then the connection is closed.
    void PumpAgent(std::vector<Message>& into);
    /// Pads on the agent link, then sends. Throws on failure; for this object's own tasks.
    void Send(ByteSpan packet);
    /// For the live session's requests: dropped while the link is down; a failure sets LastError and is logged,
    /// and the connection stays.
    void SendAgent(ByteSpan packet);
    /// Drops the connection at once.
    void Close();

    bool TransportReady() const { return _link.Up(); }
    bool AgentConnected() const { return _link.Up(); }

    Message BuildVersion() const;
    Message BuildGameSvrWhitelist(std::string_view sessionKey) const;
    Message BuildLogin() const;
    static Message BuildChaBasicInfo(int32_t charId);
    Message BuildCreate(const NewCharacter& character) const;
    Message BuildDelete(uint32_t charId, std::string_view pin) const;
    static Message BuildJoin(int32_t charId);
    /// None for a message too short to hold a server.
    static std::optional<GameServerInfo> ParseServer(ByteSpan message);
    bool HasServer(const GameServerInfo& server) const;
    /// None for a message too short to hold an id.
    static std::optional<LobbyCharacter> ParseLobbyChar(ByteSpan message);
    static std::string LoginErrorText(uint16_t result);
    static std::string CreateError(int32_t result);

private:
    /// Ends a task whose send or read failed with LastError set, rather than letting it die silently.
    Task<> Guard(Task<> work);
    Task<> ConnectLoginServerSteps();
    Task<> HandshakeLoginServerSteps();
    Task<> HandshakeAgentSteps();
    Task<> CreateCharacterSteps(NewCharacter character);
    Task<> DeleteCharacterSteps(uint32_t charId, std::string pin);
    Task<> HandshakeJoinFieldSteps();
    void ReadOnce();
    void DrainCreate(int32_t& result, int32_t& newId);
    void AnswerHeartbeat();
    /// Replaces the record of a listed character, or lists a new one while there is room.
    void KeepCharacter(LobbyCharacter character);

    Link _link;
    TeaCipher _tea;
    bool _forceTunnel = false;
    /// The lines about single messages, per type: a server that repeats one gets a line and a count.
    RepeatedLines _lines{LogLevel::Info, "[LOGIN]", "lines about message"};
};

} // namespace qel
