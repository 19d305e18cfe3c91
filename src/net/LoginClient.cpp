/*
 * Takes a player from the login server to a chosen character. The login server gives the server
 * list and a key; LoginAgent then logs in at one game server, whose link stays open for creating,
 * deleting and joining characters, and the answer to a join tells where the field server is. Each
 * exchange sends a request and pumps the one shared link frame by frame until the answer or a
 * deadline comes. Send throws, and Guard turns that into LastError. The order matters: the channel
 * and the key that BuildLogin sends come from the steps before it.
 */
#include "net/LoginClient.h"

#include "base/Bounded.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "net/NetConstants.h"

#include <algorithm>

namespace qel {
namespace {

namespace Nc = NetConstants;

// Shortest messages that hold every field read from them; shorter ones are ignored.
constexpr size_t ServerSize = 52;
constexpr size_t LoginFbSize = 52;
constexpr size_t ChaBainfoSize = 12;
constexpr size_t LobbyCharSize = 12;
constexpr size_t ChaNewFbSize = 16;
constexpr size_t ConnectFieldSize = 45;

constexpr float TunnelTimeout = 10;
constexpr int32_t LoginServerPort = 5101;

std::string_view TrueFalse(bool value)
{
    return value ? "True" : "False";
}

} // namespace

// The defaults come from the settings at construction, so NetConstants has to be configured before
// a LoginClient is made.
LoginClient::LoginClient()
    : Host(Nc::Settings().DefaultLoginHost),
      LoginPort(Nc::Settings().DefaultLoginPort),
      _tea(Nc::Settings().DefaultTeaKey)
{
}

Task<> LoginClient::Guard(Task<> work)
{
    // A failed Send anywhere in the awaited steps unwinds them to this point, so the steps need no
    // checks of their own and the caller reads the outcome from LastError.
    try {
        co_await work;
    } catch (const std::exception& error) {
        LastError = error.what();
        Log::Error("[LOGIN] {}", LastError);
    }
}

// Connections ---------------------------------------------------------------------------------------------------

Task<> LoginClient::Connect(std::string host, int32_t port, bool addGarbage)
{
    Close();
    _link.SetPadding(addGarbage);
    LastError.clear();
    UsedTunnel = false;
    if (!_forceTunnel && Nc::PreferMobileTunnel())
        _forceTunnel = true;
    // Host and port do not reach the tunnel; the channel name is all that picks its address, so
    // the port has to tell which server is meant. 5101 and the configured LoginPort both count as
    // the login server.
    const std::string_view channel = port == LoginServerPort || port == LoginPort ? "login" : "agent";

    std::string tcpError;
    if (!_forceTunnel) {
        StatusText = fmt::format("Connecting {}:{}…", host, port);
        co_await ConnectTcp(host, port);
        if (TransportReady()) {
            StatusText = fmt::format("Connected ({}:{})", host, port);
            Log::Info("[LOGIN] connected TCP {}:{} garbage={}", host, port, TrueFalse(addGarbage));
            co_return;
        }
        // Emptied as well as saved: callers would take a non-empty LastError after a working
        // tunnel for a failure.
        tcpError = std::exchange(LastError, "");
    }

    const std::string address = Nc::TunnelWs(channel);
    StatusText = "Trying mobile tunnel…";
    Log::Info("[LOGIN] TCP skipped/failed ({}); trying {}", tcpError, address);
    const std::string tunnelError = co_await _link.ConnectTunnel(address, TunnelTimeout);
    if (tunnelError.empty()) {
        UsedTunnel = true;
        // Remembered so that the agent connection after the login server goes straight to the
        // tunnel instead of waiting for TCP to fail again.
        _forceTunnel = true;
        StatusText = "Connected (mobile tunnel)";
        Log::Info("[LOGIN] connected WS {} garbage={}", address, TrueFalse(addGarbage));
        co_return;
    }
    LastError = tcpError.empty() ? tunnelError : fmt::format("TCP: {}; tunnel: {}", tcpError, tunnelError);
    StatusText = "Login server unreachable";
    _link.Close();
    Log::Error("[LOGIN] {}", LastError);
}

Task<> LoginClient::ConnectTcp(std::string host, int32_t port)
{
    LastError = co_await _link.ConnectTcp(host, port, fmt::format("bad login host '{}'", host));
}

Task<> LoginClient::Pump()
{
    ReadOnce();
    co_await NextFrame();
}

void LoginClient::ReadOnce()
{
    if (!_link.Exists())
        return;
    try {
        // The end of the stream is no error here: the messages framed before it still have to be
        // popped by the waiting loop.
        _link.ReadAvailable(false);
    } catch (const std::exception& error) {
        LastError = error.what();
        Log::Error("[LOGIN] pump: {}", LastError);
    }
}

void LoginClient::PumpAgent(std::vector<Message>& into)
{
    if (!_link.Exists())
        return;
    if (const auto failure = _link.PumpMessages(into, [this](ByteSpan answer) { SendAgent(answer); })) {
        LastError = *failure;
        Log::Error("[LOGIN] agent {}: {}", _link.SendFailed() ? "send" : "read", LastError);
        Close();
    }
}

void LoginClient::Send(ByteSpan packet)
{
    _link.Send(packet);
}

void LoginClient::SendAgent(ByteSpan packet)
{
    // For calls that no Guard covers, such as the heartbeat answer from PumpAgent: a packet is
    // dropped while the link is down, and a failure is logged and kept in LastError instead of
    // thrown.
    if (!TransportReady())
        return;
    try {
        Send(packet);
    } catch (const std::exception& error) {
        LastError = error.what();
        Log::Error("[LOGIN] agent send: {}", LastError);
    }
}

void LoginClient::Close()
{
    _link.Close();
}

void LoginClient::AnswerHeartbeat()
{
    // Uses Send rather than SendAgent, so a failure ends the exchange that is waiting instead of
    // letting it run to its deadline.
    Send(PacketIO::HeartbeatAns());
}

// Login server --------------------------------------------------------------------------------------------------

Task<> LoginClient::ConnectLoginServer()
{
    return Guard(ConnectLoginServerSteps());
}

Task<> LoginClient::ConnectLoginServerSteps()
{
    Servers.clear();
    LastError.clear();
    // No padding towards the login server; LoginAgent turns it on for the game server.
    co_await Connect(Host, LoginPort, false);
    if (LastError.empty())
        co_await HandshakeLoginServer();
    // Reached after a failed handshake too, since Guard has caught it. The login server is not
    // needed once its list is read.
    Close();
    if (LastError.empty() && Servers.empty())
        LastError = "The login server sent no game servers.";
}

Task<> LoginClient::HandshakeLoginServer()
{
    return Guard(HandshakeLoginServerSteps());
}

Task<> LoginClient::HandshakeLoginServerSteps()
{
    Send(BuildVersion());
    float deadline = Time::Real() + 8;
    bool keyReceived = false;
    bool listRequested = false;
    bool listEnded = false;
    while (!listEnded && Time::Real() < deadline) {
        co_await Pump();
        Message message;
        while (_link.TryPop(message)) {
            switch (PacketIO::ReadType(message)) {
            case Nc::VersionInfo:
                _lines.Write(Nc::VersionInfo, "[LOGIN] VERSION_INFO");
                break;
            case Nc::SndGameSvr:
                // A message too short to parse gives no server, and a server already listed is
                // skipped, so a repeated list adds nothing.
                if (const auto server = ParseServer(message); server && !HasServer(*server))
                    AppendBounded(Servers, MaxServers, *server);
                break;
            case Nc::SndGameSvrEnd:
                // The inner loop still drains what has arrived, so a key that comes behind the end
                // marker is read as well.
                listEnded = true;
                Log::Info("[LOGIN] GAME_SVR_END count={}", Servers.size());
                break;
            case Nc::SndEncryptKey:
                EncryptKey = PacketIO::ReadCString(message, 8, Nc::EncryptKey + 1);
                keyReceived = true;
                _lines.Write(Nc::SndEncryptKey, "[LOGIN] ENCRYPT_KEY len={}", EncryptKey.size());
                break;
            default:
                _lines.Write(PacketIO::ReadType(message), "[LOGIN] login-svr msg {} size={}",
                             PacketIO::ReadType(message), message.size());
            }
        }
        // The list is asked for once, and only after the key has come. The wait then starts anew:
        // a key after 7 seconds leaves the list until second 15.
        if (keyReceived && !listRequested && !listEnded) {
            Send(PacketIO::WithHeader(Nc::ReqGameSvr));
            listRequested = true;
            deadline = Time::Real() + 8;
        }
    }
    for (const GameServerInfo& server : Servers)
        Log::Info("[LOGIN] agent {}:{} group={} ch={}", server.Ip, server.Port, server.Group, server.Number);
    // Without an end marker the servers received so far stay, and ConnectLoginServerSteps adds an
    // error only if there are none.
    if (!listEnded || EncryptKey.empty())
        co_return;
    // The stream is flushed by the send itself: every write goes out at once or is queued in order.
    Send(BuildGameSvrWhitelist(EncryptKey));
    Log::Info("[LOGIN] sent REQ_GAME_SVR_WHILELIST");
    // Close follows and on TCP resets the connection, which throws away unsent bytes; the pause
    // gives the request time to leave.
    co_await WaitRealSeconds(1);
}

Message LoginClient::BuildVersion() const
{
    ByteWriter writer;
    writer.At(8).I32(PatchProgramVer).I32(GameProgramVer).U32(Nc::Settings().VersionKey);
    Message message = writer.Take();
    PacketIO::WriteHeader(message, Nc::VersionInfo);
    return message;
}

Message LoginClient::BuildGameSvrWhitelist(std::string_view sessionKey) const
{
    Message message(24);
    PacketIO::WriteHeader(message, Nc::ReqGameSvrWhitelist);
    PacketIO::WriteCString(message, 8, Nc::EncryptKey + 1, sessionKey);
    _tea.EncryptInPlace(std::span(message).subspan(8, Nc::EncryptKey + 1), Nc::EncryptKey + 1);
    return message;
}

std::optional<GameServerInfo> LoginClient::ParseServer(ByteSpan message)
{
    // 52 bytes cover the fields up to Max, 4 bytes at 48. The Pk flag is the byte behind them, so
    // a message of exactly 52 leaves it false.
    if (message.size() < ServerSize)
        return std::nullopt;
    const ByteReader reader(message);
    return GameServerInfo{
        .Ip = PacketIO::ReadCString(message, 8, Nc::MaxIpLength + 1),
        .Port = reader.I32At(32),
        .Group = reader.I32At(36),
        .Number = reader.I32At(40),
        .Current = reader.I32At(44),
        .Max = reader.I32At(48),
        .Pk = message.size() > 52 && reader.U8At(52) != 0,
    };
}

bool LoginClient::HasServer(const GameServerInfo& server) const
{
    // Current, Max and Pk do not count, so the same server sent again with another Current is a
    // duplicate and the first entry stays.
    return std::ranges::any_of(Servers, [&](const GameServerInfo& known) {
        return known.Port == server.Port && known.Group == server.Group && known.Number == server.Number &&
               known.Ip == server.Ip;
    });
}

// Agent server --------------------------------------------------------------------------------------------------

Task<> LoginClient::LoginAgent(std::optional<GameServerInfo> agent)
{
    Characters.clear();
    LastError.clear();
    // Set before connecting, so that silence can be told from a refusal afterwards.
    LoginResult = NoAnswer;
    if (!agent) {
        LastError = "No game server selected.";
        co_return;
    }
    Channel = agent->Number;
    Log::Info("[LOGIN] connecting agent {}:{} ch={}", agent->Ip, agent->Port, agent->Number);
    Close();
    co_await Connect(agent->Ip, agent->Port, true);
    if (LastError.empty())
        co_await HandshakeAgent();
    if (LastError.empty() && LoginResult == NoAnswer)
        LastError = "The game server accepted the connection but never answered the login.";
    // The link survives only an accepted login, because creating, deleting and joining go on over
    // it.
    if (LoginResult != Nc::LoginFbOk)
        Close();
}

Task<> LoginClient::HandshakeAgent()
{
    return Guard(HandshakeAgentSteps());
}

Task<> LoginClient::HandshakeAgentSteps()
{
    Send(BuildLogin());
    const float deadline = Time::Real() + 10;
    bool answered = false;
    bool listComplete = false;
    bool idsReceived = false;
    // The ids whose records were asked for. None is removed when its record comes: the full size
    // is what Characters is compared with.
    std::vector<int32_t> pending;
    // Both the login answer and the list are needed, in whichever order they come; an account with
    // an empty id list is complete at once.
    while (!(answered && listComplete) && !(answered && idsReceived && pending.empty()) && Time::Real() < deadline) {
        co_await Pump();
        Message message;
        while (_link.TryPop(message)) {
            const int32_t type = PacketIO::ReadType(message);
            const ByteReader reader(message);
            if (type == Nc::LoginFb && message.size() >= LoginFbSize) {
                LoginResult = reader.U16At(50);
                if (message.size() >= 54)
                    ChaRemain = reader.U16At(52);
                answered = true;
                _lines.Write(Nc::LoginFb, "[LOGIN] LOGIN_FB result={} ChaRemain={} (0=OK)", LoginResult, ChaRemain);
                if (LoginResult != Nc::LoginFbOk) {
                    LastError = LoginErrorText(LoginResult);
                    co_return;
                }
                Send(PacketIO::WithHeader(Nc::ReqChaBaInfo));
            } else if (type == Nc::SndEncryptKey) {
                // Replaces the key from the login server; the login itself has already gone out
                // with that one.
                EncryptKey = PacketIO::ReadCString(message, 8, Nc::EncryptKey + 1);
                _lines.Write(Nc::SndEncryptKey, "[LOGIN] agent ENCRYPT_KEY");
            } else if (type == Nc::ChaBainfo && message.size() >= ChaBainfoSize) {
                const int32_t count = reader.I32At(8);
                // Only the ids that the message holds, and no more than one server keeps for an account.
                const int64_t present = static_cast<int64_t>(message.size() - ChaBainfoSize) / 4;
                // The sender's count is only an upper bound. A message of 24 bytes has room for
                // (24 - 12) / 4 = 3 ids, so a count of 5 gives at most 3 and a count of -1 gives
                // 0.
                const int64_t taken = std::clamp<int64_t>(count, 0, std::min<int64_t>(Nc::MaxOneServerChar, present));
                pending.clear();
                for (int64_t i = 0; i < taken; ++i)
                    pending.push_back(reader.I32At(12 + 4 * i));
                _lines.Write(Nc::ChaBainfo, "[LOGIN] CHA_BAINFO count={}", count);
                idsReceived = true;
                for (const int32_t id : pending)
                    Send(BuildChaBasicInfo(id));
                if (pending.empty())
                    listComplete = true;
            } else if (type == Nc::LobbyCharSel && message.size() >= LobbyCharSize) {
                const LobbyCharacter character = *ParseLobbyChar(message);
                // A record nobody asked for is no character of this account's list.
                if (std::ranges::find(pending, static_cast<int32_t>(character.CharId)) == pending.end())
                    continue;
                KeepCharacter(character);
                _lines.Write(Nc::LobbyCharSel, "[LOGIN] character id={} name={} size={} hair={} face={} worn={}",
                             character.CharId, character.Name, message.size(), character.Hair, character.Face,
                             character.Worn.size());
                // KeepCharacter stores an id once, so a record sent twice does not complete the
                // list early: with 3 ids asked for, the third different record does.
                if (!pending.empty() && Characters.size() >= pending.size())
                    listComplete = true;
            } else {
                _lines.Write(type, "[LOGIN] agent msg {} size={}", type, message.size());
            }
        }
    }
    std::string names;
    for (const LobbyCharacter& character : Characters)
        names += (names.empty() ? "" : ", ") + character.Name;
    Log::Info("[LOGIN] characters: {}", names.empty() ? "(none)" : names);
}

Message LoginClient::BuildLogin() const
{
    // Fixed offsets: channel at 8, PIN at 12, password at 19, user id at 40, key at 61 and the
    // PcidLength block at 76 and again at 141.
    Message message(240);
    PacketIO::WriteHeader(message, Nc::Login2);
    const std::span<uint8_t> bytes(message);
    std::memcpy(bytes.data() + 8, &Channel, 4);
    // Each field is enciphered on its own, as wide as it is. The PIN's 7 bytes are too few for the cipher and
    // go out as written, which the servers expect.
    const auto field = [&](size_t offset, size_t width, std::string_view value) {
        PacketIO::WriteCString(bytes, offset, width, value);
        _tea.EncryptInPlace(bytes.subspan(offset, width), width);
    };
    field(12, Nc::UsrRandPassLength + 1, Pin);
    field(19, Nc::UsrPassLength + 1, Password);
    field(40, Nc::UsrIdLength + 1, UserId);
    field(61, Nc::EncryptKey + 1, EncryptKey);
    field(76, Nc::PcidLength, "");
    // Copied after enciphering, so both blocks carry the same bytes.
    std::copy_n(bytes.begin() + 76, Nc::PcidLength, bytes.begin() + 141);
    return message;
}

Message LoginClient::BuildChaBasicInfo(int32_t charId)
{
    ByteWriter writer;
    writer.At(8).I32(charId);
    Message message = writer.Take();
    PacketIO::WriteHeader(message, Nc::ReqChaBInfo);
    return message;
}

std::optional<LobbyCharacter> LoginClient::ParseLobbyChar(ByteSpan message)
{
    if (message.size() < LobbyCharSize)
        return std::nullopt;
    const ByteReader reader(message);
    LobbyCharacter character;
    // How much is read depends on the record's length: id and name come from any record, class,
    // looks and level from 94 bytes on, worn items from 1120 and the saved map from 1124. Whatever
    // is missing keeps its default.
    character.CharId = reader.U32At(8);
    character.Name = PacketIO::ReadCString(message, 12, Nc::ChrIdLength);
    if (message.size() > 93) {
        const uint32_t classFlag = reader.U32At(48);
        for (int32_t i = 0; i < 16; ++i) {
            // Matches only when exactly one of the low 16 bits is set and no other: 0x10 gives 4,
            // while 0 or 0x11 match nothing and leave -1.
            if (classFlag == 1u << i)
                character.ClassIndex = i;
        }
        character.School = reader.U16At(52);
        character.Hair = reader.U16At(54);
        character.Face = reader.U16At(56);
        character.Sex = reader.U16At(58);
        character.HairColor = reader.U16At(60);
        character.Level = reader.U16At(92);
    }
    if (message.size() >= 1120) {
        // Slots are 48 bytes apart from 112 on, and 112 + 21 * 48 = 1120 is the length tested
        // above. Slot 2 has its item at 208 and its costume at 212.
        for (int64_t slot = 0; slot < 21; ++slot) {
            character.Worn.push_back(reader.U32At(112 + 48 * slot));
            character.Disguise.push_back(reader.U32At(116 + 48 * slot));
        }
    }
    if (message.size() >= 1124)
        character.SaveMap = reader.U32At(1120);
    return character;
}

std::string LoginClient::LoginErrorText(uint16_t result)
{
    // HandshakeAgentSteps asks only after a result other than LoginFbOk. A code without a text of
    // its own is shown as a number, so that it can still be told apart.
    switch (result) {
    case 1:
        return "Login failed.";
    case 2:
        return "Login failed: server system error.";
    case 4:
        return "This account is already logged in.";
    case 5:
        return "Incorrect username or password.";
    case 6:
        return "Logins from this IP address are blocked.";
    case 7:
        return "This account is blocked.";
    case 15:
        return "This channel is full.";
    case 19:
        return "Incorrect PIN.";
    case 23:
        return "Please wait a moment before logging in again.";
    case 25:
        return "The server rejected this client version.";
    case 27:
        return "This device is blocked.";
    default:
        return fmt::format("Login failed (code {}).", result);
    }
}

// Characters ----------------------------------------------------------------------------------------------------

Task<> LoginClient::CreateCharacter(NewCharacter character)
{
    return Guard(CreateCharacterSteps(std::move(character)));
}

Task<> LoginClient::CreateCharacterSteps(NewCharacter character)
{
    LastError.clear();
    Send(BuildCreate(character));
    // -1 stands for no answer yet, which the loop and the check after it rely on.
    int32_t result = -1;
    int32_t newId = 0;
    float deadline = Time::Real() + 12;
    while (result == -1 && Time::Real() < deadline) {
        co_await Pump();
        DrainCreate(result, newId);
    }
    if (result == -1) {
        LastError = "The server did not answer.";
        co_return;
    }
    if (result != 1) {
        LastError = CreateError(result);
        co_return;
    }
    const auto listed = [&] {
        return std::ranges::any_of(Characters, [&](const LobbyCharacter& c) { return c.CharId == uint32_t(newId); });
    };
    // An id of 0 or less names no record to ask for, and the record may already have come along
    // with the answer; in both cases the work is done.
    if (newId <= 0 || listed())
        co_return;
    Send(BuildChaBasicInfo(newId));
    deadline = Time::Real() + 8;
    // Running out of time here adds no error: the server has accepted the new character, and only
    // its record is absent from Characters.
    while (!listed() && Time::Real() < deadline) {
        co_await Pump();
        DrainCreate(result, newId);
    }
}

void LoginClient::DrainCreate(int32_t& result, int32_t& newId)
{
    Message message;
    // Empties the framer. A create answer or a character record is taken up, a heartbeat is
    // answered, and any other message is dropped. The two out values change only with a create
    // answer, so the caller can repeat this once a frame until they do.
    while (_link.TryPop(message)) {
        const int32_t type = PacketIO::ReadType(message);
        const ByteReader reader(message);
        if (type == Nc::LobbyCharSel && message.size() >= LobbyCharSize) {
            if (std::optional<LobbyCharacter> character = ParseLobbyChar(message))
                KeepCharacter(std::move(*character));
        } else if (type == Nc::ChaNewFb && message.size() >= ChaNewFbSize) {
            result = reader.I32At(8);
            newId = reader.I32At(12);
            if (message.size() >= 18)
                ChaRemain = reader.U16At(16);
        } else if (type == Nc::HeartbeatClientReq) {
            AnswerHeartbeat();
        }
    }
}

void LoginClient::KeepCharacter(LobbyCharacter character)
{
    // A known id is overwritten in place, which keeps its position and lets a fresh record update
    // the old; a new one goes to the end, within MaxOneServerChar.
    const auto same = std::ranges::find(Characters, character.CharId, &LobbyCharacter::CharId);
    if (same != Characters.end())
        *same = std::move(character);
    else
        AppendBounded(Characters, static_cast<size_t>(Nc::MaxOneServerChar), std::move(character));
}

Message LoginClient::BuildCreate(const NewCharacter& character) const
{
    ByteWriter writer;
    // Class at 8, school at 12, face at 14, hair at 16, hair colour at 18 and sex at 20; face
    // comes before hair. The float follows at 24 and the name at 28, inside the 64 bytes.
    writer.At(8).I32(character.ClassIndex).U16(static_cast<uint16_t>(character.School));
    writer.U16(static_cast<uint16_t>(character.Face)).U16(static_cast<uint16_t>(character.Hair));
    writer.U16(static_cast<uint16_t>(character.HairColor)).U16(static_cast<uint16_t>(character.Sex));
    writer.At(24).F32(1.f).At(64);
    Message message = writer.Take();
    PacketIO::WriteCString(message, 28, Nc::ChrIdLength + 1, character.Name);
    PacketIO::WriteHeader(message, Nc::ChaNew);
    return message;
}

std::string LoginClient::CreateError(int32_t result)
{
    // These codes are a set apart from LoginErrorText's: 4 there means already logged in, here
    // that no more characters can be created.
    switch (result) {
    case 2:
        return "That name is already taken.";
    case 3:
        return "Name must be at least 4 characters with no spaces.";
    case 4:
        return "This account cannot create more characters.";
    case 8:
        return "That name isn't allowed.";
    default:
        return fmt::format("Could not create the character (code {}).", result);
    }
}

Task<> LoginClient::DeleteCharacter(uint32_t charId, std::string pin)
{
    return Guard(DeleteCharacterSteps(charId, std::move(pin)));
}

Task<> LoginClient::DeleteCharacterSteps(uint32_t charId, std::string pin)
{
    LastError.clear();
    Send(BuildDelete(charId, pin));
    enum class Answer { None, Deleted, Refused } answer = Answer::None;
    const float deadline = Time::Real() + 10;
    while (answer == Answer::None && Time::Real() < deadline) {
        co_await Pump();
        Message message;
        while (_link.TryPop(message)) {
            switch (PacketIO::ReadType(message)) {
            case Nc::HeartbeatClientReq:
                AnswerHeartbeat();
                break;
            case Nc::ChaDelFbOk:
                answer = Answer::Deleted;
                break;
            case Nc::ChaDelFbError:
            case Nc::ChaDelFbClub:
                answer = Answer::Refused;
                break;
            default:
                break;
            }
        }
    }
    // The local list changes only after the server has confirmed the deletion; after a refusal or
    // silence the character stays in it.
    if (answer == Answer::None)
        LastError = "The server did not answer.";
    else if (answer == Answer::Refused)
        LastError = "Could not delete that character. Check the PIN.";
    else
        std::erase_if(Characters, [&](const LobbyCharacter& c) { return c.CharId == charId; });
}

Message LoginClient::BuildDelete(uint32_t charId, std::string_view pin) const
{
    Message message(36);
    PacketIO::WriteHeader(message, Nc::ChaDel);
    std::memcpy(message.data() + 8, &charId, 4);
    // The PIN stands in a field of password width here, unlike the 7 bytes in BuildLogin, and is
    // enciphered whole.
    PacketIO::WriteCString(message, 12, Nc::UsrPassLength + 1, pin);
    _tea.EncryptInPlace(std::span(message).subspan(12, Nc::UsrPassLength + 1), Nc::UsrPassLength + 1);
    return message;
}

// Join ----------------------------------------------------------------------------------------------------------

Task<> LoginClient::JoinCharacter(uint32_t charId)
{
    LastError.clear();
    JoinCharacterId = static_cast<int32_t>(charId);
    // An id that is not in the list is still sent; only the name then stays as it was.
    if (const auto found = std::ranges::find(Characters, charId, &LobbyCharacter::CharId); found != Characters.end())
        JoinedCharacterName = found->Name;
    // Cleared first, or the answer to an earlier join would end the wait at once.
    FieldReady = false;
    co_await HandshakeJoinField();
}

Task<> LoginClient::HandshakeJoinField()
{
    return Guard(HandshakeJoinFieldSteps());
}

Task<> LoginClient::HandshakeJoinFieldSteps()
{
    Send(BuildJoin(JoinCharacterId));
    Log::Info("[LOGIN] sent GAME_JOIN charId={}", JoinCharacterId);
    const float deadline = Time::Real() + 8;
    while (!FieldReady && Time::Real() < deadline) {
        co_await Pump();
        Message message;
        // Stop at the answer: what follows it belongs to the live session.
        while (!FieldReady && _link.TryPop(message)) {
            const int32_t type = PacketIO::ReadType(message);
            if (type != Nc::ConnectClientField || message.size() < ConnectFieldSize) {
                _lines.Write(type, "[LOGIN] agent msg (post-join) {} size={}", type, message.size());
                continue;
            }
            const ByteReader reader(message);
            FieldJoinType = reader.I32At(8);
            FieldGaeaId = reader.U32At(12);
            FieldSlotAgent = reader.U32At(16);
            FieldPort = reader.I32At(20);
            FieldIp = PacketIO::ReadCString(message, 24, Nc::MaxIpLength + 1);
            // Set once all the fields above are filled, as it also ends both loops and leaves
            // later messages in the framer for PumpAgent.
            FieldReady = true;
            Log::Info("[LOGIN] CONNECT_CLIENT_FIELD ip={} port={} gaeaId={} slotAgent={}", FieldIp, FieldPort,
                      FieldGaeaId, FieldSlotAgent);
        }
    }
    if (!FieldReady) {
        LastError = "no CONNECT_CLIENT_FIELD reply";
        Log::Error("[LOGIN] no CONNECT_CLIENT_FIELD reply");
    }
}

Message LoginClient::BuildJoin(int32_t charId)
{
    ByteWriter writer;
    writer.At(8).I32(charId);
    Message message = writer.Take();
    PacketIO::WriteHeader(message, Nc::GameJoin);
    return message;
}

Task<> LoginClient::Run()
{
    co_await ConnectLoginServer();
    if (!LastError.empty())
        co_return;
    if (UserId.empty() || Password.empty()) {
        Log::Info("[LOGIN] no userid/password set; stopping after login-server handshake. Fill LoginClient "
                  "fields to print character names.");
        co_return;
    }
    co_await LoginAgent(Servers.empty() ? std::nullopt : std::optional(Servers.front()));
    if (LoginResult != Nc::LoginFbOk)
        co_return;
    // A negative id means that none was chosen. An id set beforehand wins over JoinFirstCharacter
    // and need not be in Characters.
    if (JoinCharacterId < 0 && JoinFirstCharacter && !Characters.empty())
        JoinCharacterId = static_cast<int32_t>(Characters.front().CharId);
    if (JoinCharacterId >= 0)
        co_await JoinCharacter(static_cast<uint32_t>(JoinCharacterId));
    // The agent link is kept for the live session only once the field server's address is known.
    if (!FieldReady)
        Close();
}

} // namespace qel
