#include "testbed/server/game/Social.h"

#include "base/ByteWriter.h"

namespace qel::testbed {
namespace {

// The chat family as the servers number and lay it out.
constexpr int32_t ChatLine = 3109, ChatHeard = 3110, Loudspeaker = 3112, LoudspeakerAnswer = 3114;
constexpr int32_t ShoutChannel = 6, WhisperChannel = 4;
constexpr size_t LinkBytes = 184;

Bytes Heard(int32_t channel, const std::string& from, const std::string& text, ByteSpan link)
{
    return wire::Message(ChatHeard, [&](ByteWriter& w) {
        w.I32(channel).CStr(from, 34).CStr(text, 106);
        if (link.size() == LinkBytes)
            w.Raw(link);
        else
            w.Zeros(LinkBytes);
    });
}

ByteSpan LinkIn(const wire::Request& request, size_t offset)
{
    if (request.Body.size() < offset + LinkBytes)
        return {};
    return ByteSpan(request.Body).subspan(offset, LinkBytes);
}

} // namespace

void Social::Serve(StandInServer& agent, StandInServer& field, std::string speaker)
{
    agent.On(ChatLine, [speaker](Peer& peer, const wire::Request& request) {
        const int32_t channel = request.I32(0);
        // A whisper comes back as the target's answer, every other line as the room hears it.
        const std::string from = channel == WhisperChannel ? request.Text(4, 34) : speaker;
        peer.Send(Heard(channel, from, request.Text(38, 106), LinkIn(request, 144)));
    });
    field.On(Loudspeaker, [speaker](Peer& peer, const wire::Request& request) {
        peer.Send(wire::Message(LoudspeakerAnswer, [](ByteWriter& w) { w.I32(1); }));
        peer.Send(Heard(ShoutChannel, speaker, request.Text(4, 101), LinkIn(request, 105)));
    });
}

} // namespace qel::testbed
