#include "testbed/server/game/Social.h"

#include "base/ByteWriter.h"

namespace qel::testbed {
namespace {

// The chat family as the servers number and lay it out.
constexpr int32_t ChatLine = 3109, ChatHeard = 3110, Loudspeaker = 3112, LoudspeakerAnswer = 3114;
constexpr int32_t ShoutChannel = 6, WhisperChannel = 4;
constexpr size_t LinkBytes = 184;
// The party family.
constexpr int32_t PartyInvitation = 3471, PartyAnswer = 3472, WholeParty = 3480, MemberHp = 3483;

void MemberRecord(ByteWriter& w, uint32_t id, const std::string& name, uint32_t classBit)
{
    w.U32(id).CStr(name, 36).U32(1u << classBit).U16(0).U16(0).U16(1).U16(0);
}

void FallingHp(Peer& peer, int step)
{
    if (step > 5)
        return;
    peer.Send(wire::Message(MemberHp, [&](ByteWriter& w) {
        w.U32(Social::SpeakerId).U16(static_cast<uint16_t>(1000 - 100 * step)).U16(1000);
    }));
    peer.After(Social::HpStepSeconds, [step](Peer& again) { FallingHp(again, step + 1); });
}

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

void Social::Serve(StandInServer& agent, StandInServer& field, std::string speaker, uint32_t playerId,
                   std::string playerName)
{
    agent.On(ChatLine, [speaker](Peer& peer, const wire::Request& request) {
        const int32_t channel = request.I32(0);
        if (channel == WhisperChannel && request.Text(38, 106) == "party?") {
            peer.Send(wire::Message(PartyInvitation, [&](ByteWriter& w) {
                w.U32(PartyId).U32(SpeakerId).I32(2).I32(3).U8(1).Zeros(3).CStr(speaker, 33).Zeros(8);
            }));
            return;
        }
        // A whisper comes back as the target's answer, every other line as the room hears it.
        const std::string from = channel == WhisperChannel ? request.Text(4, 34) : speaker;
        peer.Send(Heard(channel, from, request.Text(38, 106), LinkIn(request, 144)));
    });
    agent.On(PartyAnswer, [speaker, playerId, playerName](Peer& peer, const wire::Request& request) {
        if (request.I32(0) != 0 || request.U32(4) != PartyId)
            return;
        peer.Send(wire::Message(WholeParty, [&](ByteWriter& w) {
            w.U32(PartyId).U32(SpeakerId).I32(2).I32(3).U8(1).Zeros(3).U32(2);
            MemberRecord(w, SpeakerId, speaker, 1);
            MemberRecord(w, playerId, playerName, 3);
        }));
        FallingHp(peer, 1);
    });
    field.On(Loudspeaker, [speaker](Peer& peer, const wire::Request& request) {
        peer.Send(wire::Message(LoudspeakerAnswer, [](ByteWriter& w) { w.I32(1); }));
        peer.Send(Heard(ShoutChannel, speaker, request.Text(4, 101), LinkIn(request, 105)));
    });
}

} // namespace qel::testbed
