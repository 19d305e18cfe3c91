#pragma once

#include "base/Math.h"
#include "base/Task.h"
#include "net/Link.h"

#include <string>
#include <vector>

namespace qel {

/// The connection to the field server. Every message it sends carries a padding string; nothing is enciphered.
///
/// The owner fills it from LoginClient's join fields and runs Run; once Joined, the live session pumps it every
/// frame. Tasks report through LastError (empty = success) and never throw. Needs NetConstants::Configure.
class FieldClient {
public:
    /// The field server sends no acceptance: a link that stays up this long after the join identity counts as
    /// joined.
    static constexpr float JoinWatchSeconds = 3;
    /// What Run holds for the live session at most; a server that sends more while the client joins fails the
    /// join ("the field server sent too much while joining").
    static constexpr size_t MaxHeldMessages = 4096;
    static constexpr size_t MaxHeldBytes = size_t{1} << 20;
    /// The join type of a first entry into the world.
    static constexpr int32_t EmJoinTypeFirst = 0;

    FieldClient() = default;
    FieldClient(const FieldClient&) = delete;
    FieldClient& operator=(const FieldClient&) = delete;
    ~FieldClient() { Close(); }

    /// An IP address literal, from LoginClient::FieldIp.
    std::string Host;
    int32_t Port = 0;
    uint32_t GaeaId = 0;
    uint32_t SlotFieldAgent = 0;
    /// From LoginClient::FieldJoinType.
    int32_t JoinType = EmJoinTypeFirst;
    bool Joined = false;
    std::string LastError;
    /// Go straight to the tunnel; the owner copies LoginClient::UsedTunnel.
    bool PreferTunnel = false;
    /// What arrived while Run watched the link, in order; the first PumpField hands it out.
    std::vector<Message> Received;

    /// Connects, sends the join identity and watches the link for JoinWatchSeconds.
    Task<> Run();
    /// TCP first unless the tunnel is preferred, then the tunnel.
    Task<> Connect(std::string host, int32_t port);
    Task<> ConnectTcp(std::string host, int32_t port);
    /// Reads what has arrived, then waits for the next frame.
    Task<> Pump();

    /// Once a frame, in the live session: Received first, then every complete message, in order. Answers
    /// heartbeats. When the server has ended the stream, what came before the end is handed out first, and then
    /// the connection is closed.
    void PumpField(std::vector<Message>& into);
    /// Pads and sends. Throws on failure; for this object's own tasks.
    void Send(ByteSpan packet);
    /// For every field-link request: dropped while the link is down; a failure sets LastError and is logged, and
    /// the connection stays.
    void SendRaw(ByteSpan packet);
    /// Sends the move request (GctrlGoto) as SendRaw does.
    void SendGoto(Vec3 current, Vec3 target, uint32_t actionState);
    void Close();

    bool Connected() const { return _link.Up(); }
    bool TransportReady() const { return _link.Up(); }
    std::string_view TransportName() const { return _link.TransportName(); }

    /// Three floats at `offset`, `offset` + 4 and `offset` + 8. Throws std::out_of_range outside `dest`.
    static void WriteVec3(std::span<uint8_t> dest, size_t offset, Vec3 value);
    Message BuildJoinIdentity() const;
    static Message BuildGoto(Vec3 current, Vec3 target, uint32_t actionState);

private:
    void ReadOnce();

    Link _link;
};

} // namespace qel
