#pragma once

#include "base/ByteWriter.h"
#include "base/Bytes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The stand-in servers' own view of the game protocol. It shares no code with the client, so that a slip on
/// either side shows up in a test.
namespace qel::testbed::wire {

/// What the servers and the client of one practice world agree on.
struct Secrets {
    std::string PassPhrase;
    std::vector<std::string> Paddings;
    uint32_t VersionKey = 0;
};

// The message types that the stand-ins speak.
enum Type : int32_t {
    Version = 110,
    Heartbeat = 160,
    HeartbeatAnswer = 161,
    Combined = 170,
    AskServers = 1659,
    ServerEntry = 1669,
    ServersEnd = 1679,
    Whitelist = 1756,
    Login = 2166,
    LoginAnswer = 2167,
    SessionKey = 2219,
    Create = 2260,
    CreateAnswer = 2261,
    Delete = 2269,
    Deleted = 2271,
    NotDeleted = 2272,
    AskOneCharacter = 2361,
    AskCharacterIds = 2364,
    CharacterIds = 2365,
    CharacterRecord = 2449,
    Join = 2470,
    FieldAddress = 2475,
    FieldIdentity = 2476,
};

/// What a client sends that the servers take without a word back to it: the keep-alive, the landing on a map
/// (the ready that follows it is answered), a position report while walking, the action state (peace or battle,
/// walking or running) and the stat-privacy setting. The others in view hear of a move or a state; the sender
/// does not.
inline bool TakenSilently(int32_t type)
{
    constexpr int32_t Landing = 3142, GotoReport = 3151, ActionState = 3148, PrivateStats = 4985;
    return type == HeartbeatAnswer || type == Landing || type == GotoReport || type == ActionState ||
           type == PrivateStats;
}

/// A message of `type` whose payload `body` writes from offset 8; the size is filled in.
Bytes Message(int32_t type, const std::function<void(ByteWriter&)>& body = {});
/// A combined message holding `inner` (whole messages), packed with liblzo2's own compressor when asked.
Bytes Combine(ByteSpan inner, bool compress);

/// The payload of one request, with the padding string (when the link pads) taken out.
struct Request {
    int32_t Type = 0;
    /// Offset 0 is the byte that followed the header (after the padding).
    Bytes Body;
    std::string Padding;

    /// A code page 1252 field; Latin-1 is enough for the practice world.
    std::string Text(size_t offset, size_t width) const;
    uint32_t U32(size_t offset) const;
    int32_t I32(size_t offset) const;
    uint16_t U16(size_t offset) const;
    float F32(size_t offset) const;
};

/// Cuts whole messages off the front of `stream`; none when more bytes are needed. Throws std::runtime_error for
/// a size that no message may have, or for padding that is none of `paddings` when `padded`.
std::optional<Request> Cut(Bytes& stream, bool padded, const std::vector<std::string>& paddings);

/// Deciphers a credential field as the servers do, and gives its text.
std::string Decipher(ByteSpan field, std::string_view passPhrase);

} // namespace qel::testbed::wire
