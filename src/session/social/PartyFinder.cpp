#include "session/social/PartyFinder.h"
#include "session/social/Guarded.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/RichText.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"

#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

/// The search runs; nothing to tell.
constexpr int32_t Searching = 4;

template <size_t N>
std::string Pick(const std::array<std::string_view, N>& texts, int32_t result, std::string_view otherwise)
{
    return std::string(result >= 0 && result < static_cast<int32_t>(N) ? texts[result] : otherwise);
}

} // namespace

PartyFinder::PartyFinder(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::PartyFinderSearchFb, this, &PartyFinder::OnSearchFb);
    table.On(NetConstants::PartyFinderResultUpdate, this, &PartyFinder::OnResults);
    table.On(NetConstants::PartyFinderResultDone, this, &PartyFinder::OnResults);
    table.On(NetConstants::PartyFinderJoinFb, this, &PartyFinder::OnJoinFb);
    table.On(NetConstants::PartyFinderQuestion, this, &PartyFinder::OnQuestion);
}

std::string PartyFinder::PartySearchFbText(int32_t result)
{
    static constexpr std::array<std::string_view, 4> Texts = {
        "The search failed.", "Party finder is off on this server.", "That map can't be searched.",
        "Wait a moment before searching again."};
    return Pick(Texts, result, "The search failed.");
}

std::string PartyFinder::PartyJoinFbText(int32_t result)
{
    static constexpr std::array<std::string_view, 12> Texts = {"The request failed.",
                                                               "Party finder is off on this server.",
                                                               "That party is gone.",
                                                               "Wait a moment before asking again.",
                                                               "That party is private.",
                                                               "Request sent to the leader.",
                                                               "That party is full.",
                                                               "You're already in a party.",
                                                               "The leader declined.",
                                                               "Not during a club battle.",
                                                               "The leader's map doesn't allow parties.",
                                                               "Your map doesn't allow parties."};
    return Pick(Texts, result, "The request failed.");
}

void PartyFinder::OnSearchFb(ByteSpan msg)
{
    if (msg.size() >= 12) {
        const int32_t result = ByteReader(msg).I32At(8);
        if (result != Searching)
            System(PartySearchFbText(result));
    }
    _session.RefreshMenu();
}

void PartyFinder::OnResults(ByteSpan)
{
    _session.RefreshMenu();
}

void PartyFinder::OnJoinFb(ByteSpan msg)
{
    if (msg.size() >= 12)
        System(PartyJoinFbText(ByteReader(msg).I32At(8)));
}

void PartyFinder::OnQuestion(ByteSpan msg)
{
    GameHud* hud = _session.Hud.Get();
    if (msg.size() < 56 || !hud)
        return;
    ByteReader r(msg);
    const uint32_t partyId = r.U32At(8);
    const uint32_t asker = r.U32At(12);
    const int level = r.U16At(20);
    const std::string name = GameEncoding::DecodeToNul(msg.subspan(22, 33));
    hud->Ask().ShowConfirm("Party finder",
                           fmt::format("{} (Lv {}) wants to join your party.", RichText::Escape(name), level),
                           Guarded(_session, [this, partyId, asker](bool yes) {
                               LoginClient* login = _session.Login();
                               if (!login)
                                   return;
                               ByteWriter body;
                               body.U32(partyId).U32(asker).I32(yes ? 1 : 0);
                               login->SendAgent(PacketIO::WithHeader(NetConstants::PartyFinderReply, body.Data()));
                           }));
}

void PartyFinder::System(std::string_view text) const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->AddSystem(text);
}

} // namespace qel
