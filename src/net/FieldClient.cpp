/*
 * Joins the field server and then carries the session's traffic with it over one Link. Run
 * connects by TCP or the tunnel, sends the join identity and pumps the link until JoinWatchSeconds
 * have passed, keeping what arrives in Received. After that the owner calls PumpField once a
 * frame, which hands out Received before anything newer. Errors end up in LastError, which Connect
 * clears at its start, so an empty text after it means that a link is up.
 */
#include "net/FieldClient.h"

#include "base/Bounded.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "net/NetConstants.h"

#include <cstring>

namespace qel {
namespace {

namespace Nc = NetConstants;

constexpr float TunnelTimeout = 10;

} // namespace

Task<> FieldClient::Connect(std::string host, int32_t port)
{
    Close();
    _link.SetPadding(true);
    LastError.clear();
    if (!PreferTunnel && Nc::PreferMobileTunnel())
        PreferTunnel = true;
    std::string tcpError;
    if (!PreferTunnel) {
        co_await ConnectTcp(host, port);
        if (_link.Up()) {
            Log::Info("[FIELD] connected TCP {}:{}", host, port);
            co_return;
        }
        // Taking the text also empties LastError, since a tunnel that then succeeds must leave it
        // empty for Run to go on.
        tcpError = std::exchange(LastError, "");
    }
    const std::string address = Nc::TunnelWs("field");
    Log::Info("[FIELD] trying tunnel {} (tcpErr={})", address, tcpError);
    const std::string tunnelError = co_await _link.ConnectTunnel(address, TunnelTimeout);
    if (tunnelError.empty()) {
        Log::Info("[FIELD] connected WS {}", address);
        co_return;
    }
    LastError = tcpError.empty() ? tunnelError : fmt::format("TCP: {}; tunnel: {}", tcpError, tunnelError);
    _link.Close();
    Log::Error("[FIELD] {}", LastError);
}

Task<> FieldClient::ConnectTcp(std::string host, int32_t port)
{
    LastError = co_await _link.ConnectTcp(host, port, fmt::format("bad field host '{}'", host));
}

Task<> FieldClient::Run()
{
    LastError.clear();
    Joined = false;
    co_await Connect(Host, Port);
    if (!LastError.empty())
        co_return;
    // Send is used rather than SendRaw because a lost join identity has to end the join; SendRaw
    // would only log it.
    try {
        Send(BuildJoinIdentity());
    } catch (const std::exception& error) {
        LastError = error.what();
        Log::Error("[FIELD] send: {}", LastError);
        co_return;
    }
    Log::Info("[FIELD] sent JOIN_FIELD_IDENTITY, watching for an immediate disconnect/error...");
    const float deadline = Time::Real() + JoinWatchSeconds;
    size_t heldBytes = 0;
    while (Time::Real() < deadline) {
        co_await Pump();
        Message message;
        while (_link.TryPop(message)) {
            // PumpField does not run yet, so heartbeats are answered here. The request is still
            // kept in Received, and PumpField later passes it on without answering it a second
            // time.
            if (PacketIO::ReadType(message) == Nc::HeartbeatClientReq)
                SendRaw(PacketIO::HeartbeatAns());
            // Counted before the move below, which gives the message away. A total of exactly
            // 1048576 bytes passes and one more fails.
            heldBytes += message.size();
            if (!AppendBounded(Received, MaxHeldMessages, std::move(message)) || heldBytes > MaxHeldBytes) {
                LastError = "the field server sent too much while joining";
                Log::Error("[FIELD] {} ({} messages, {} bytes)", LastError, Received.size(), heldBytes);
                Received.clear();
                Close();
                co_return;
            }
        }
        // A TCP stream that the server ended is as gone as a closed tunnel.
        if (!_link.Up() || _link.PeerClosed()) {
            LastError = "field connection dropped";
            Log::Error("[FIELD] field connection dropped ({})", TransportName());
            co_return;
        }
    }
    Joined = true;
    Log::Info("[FIELD] connection stable after JOIN_FIELD_IDENTITY -- treating as joined");
}

Task<> FieldClient::Pump()
{
    ReadOnce();
    co_await NextFrame();
}

void FieldClient::ReadOnce()
{
    if (!_link.Exists())
        return;
    try {
        _link.ReadAvailable(false);
    } catch (const std::exception& error) {
        LastError = error.what();
        Log::Error("[FIELD] {}", LastError);
    }
}

void FieldClient::PumpField(std::vector<Message>& into)
{
    if (!_link.Exists())
        return;
    for (Message& kept : Received)
        into.push_back(std::move(kept));
    Received.clear();
    // The answer goes through SendRaw, which catches a failed send; an exception here would cut
    // off the delivery of the messages behind the heartbeat.
    if (const auto failure = _link.PumpMessages(into, [this](ByteSpan answer) { SendRaw(answer); })) {
        LastError = *failure;
        // SendFailed looks at the tunnel that Close drops, so it is asked first.
        Log::Error("[FIELD] {}: {}", _link.SendFailed() ? "send" : "read", LastError);
        Close();
    }
}

void FieldClient::Send(ByteSpan packet)
{
    _link.Send(packet);
}

void FieldClient::SendRaw(ByteSpan packet)
{
    if (!_link.Up())
        return;
    try {
        Send(packet);
    } catch (const std::exception& error) {
        LastError = error.what();
        Log::Error("[FIELD] send: {}", LastError);
    }
}

void FieldClient::SendGoto(Vec3 current, Vec3 target, uint32_t actionState)
{
    SendRaw(BuildGoto(current, target, actionState));
}

void FieldClient::Close()
{
    _link.Close();
}

void FieldClient::WriteVec3(std::span<uint8_t> dest, size_t offset, Vec3 value)
{
    // Comparing the offset first keeps the subtraction from wrapping. In the 36 bytes of
    // BuildGoto, offset 24 leaves exactly 12 and fits; 25 would leave 11 and throw.
    if (offset > dest.size() || dest.size() - offset < 12)
        throw std::out_of_range(fmt::format("three floats at {} lie outside {} bytes", offset, dest.size()));
    std::memcpy(dest.data() + offset, &value.x, 4);
    std::memcpy(dest.data() + offset + 4, &value.y, 4);
    std::memcpy(dest.data() + offset + 8, &value.z, 4);
}

Message FieldClient::BuildJoinIdentity() const
{
    ByteWriter writer;
    // The payload starts at 8: join type at 8, GaeaId at 12, SlotFieldAgent at 16 and the two
    // 16-bit ones at 20 and 22.
    writer.At(8).I32(JoinType).U32(GaeaId).U32(SlotFieldAgent).I16(1).I16(1).At(60);
    Message message = writer.Take();
    PacketIO::WriteHeader(message, Nc::JoinFieldIdentity);
    return message;
}

Message FieldClient::BuildGoto(Vec3 current, Vec3 target, uint32_t actionState)
{
    Message message(36);
    PacketIO::WriteHeader(message, Nc::GctrlGoto);
    std::memcpy(message.data() + 8, &actionState, 4);
    WriteVec3(message, 12, current);
    WriteVec3(message, 24, target);
    return message;
}

} // namespace qel
