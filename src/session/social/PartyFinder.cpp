/*
 * Handles the server's party finder messages: result codes become lines said to the player, and
 * another player's join request becomes a yes/no box whose answer goes back to the server. The
 * constructor ties each message type to its handler, and the handlers then run as messages arrive.
 * No request is kept here; the ids needed for a reply travel inside the box's callback.
 */
#include "session/social/PartyFinder.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/RichText.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"

#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

/// The search runs; nothing to tell.
constexpr int32_t Searching = 4;

// The code is the index into the texts. Negative codes and codes from N up give the fallback, so
// with four texts both -1 and 4 do.
template <size_t N>
std::string Pick(const std::array<std::string_view, N>& texts, int32_t result, std::string_view otherwise)
{
    return std::string(result >= 0 && result < static_cast<int32_t>(N) ? texts[result] : otherwise);
}

} // namespace

PartyFinder::PartyFinder(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(this, &PartyFinder::OnSearchFb);
    table.On(this, &PartyFinder::OnResultUpdate);
    table.On(this, &PartyFinder::OnResultDone);
    table.On(this, &PartyFinder::OnJoinFb);
    table.On(this, &PartyFinder::OnQuestion);
}

std::string PartyFinder::PartySearchFbText(int32_t result)
{
    // The order follows the server's codes, so a text can't be moved or inserted without shifting
    // the others. Code 4 has no entry and would read as a failure, which is why OnSearchFb filters
    // it out first.
    static constexpr std::array<std::string_view, 4> Texts = {
        "The search failed.", "Party finder is off on this server.", "That map can't be searched.",
        "Wait a moment before searching again."};
    return Pick(Texts, result, "The search failed.");
}

std::string PartyFinder::PartyJoinFbText(int32_t result)
{
    // Indexed by code as well; 5 is the one entry that reports success, the rest are refusals or
    // failures.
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

void PartyFinder::OnSearchFb(const PartyFinderSearchFbMsg& msg)
{
    // Result is 0 when the message ends before the code, and 0 has a failure text, so HasResult
    // must be tested too.
    if (msg.HasResult && msg.Result != Searching)
        System(PartySearchFbText(msg.Result));
}

// Without a search of its own the client lists no results: they are taken and let go.
void PartyFinder::OnResultUpdate(const PartyFinderResultUpdateMsg&) {}

void PartyFinder::OnResultDone(const PartyFinderResultDoneMsg&) {}

void PartyFinder::OnJoinFb(const PartyFinderJoinFbMsg& msg)
{
    if (msg.HasResult)
        System(PartyJoinFbText(msg.Result));
}

void PartyFinder::OnQuestion(const PartyFinderQuestionMsg& msg)
{
    // The ids are copied so that the callback can capture them by value and doesn't depend on msg
    // when the player answers later. The name is only needed while the text is built, so a
    // reference will do.
    const uint32_t partyId = msg.PartyId;
    const uint32_t asker = msg.Asker;
    const int level = msg.Level;
    const std::string& name = msg.Name;
    _session.Ask().ShowConfirm("Party finder",
                               fmt::format("{} (Lv {}) wants to join your party.", RichText::Escape(name), level),
                               [this, partyId, asker](bool yes) {
                                   // A refusal is sent as well, with the same ids and Yes false.
                                   _session.Send(PartyFinderReplyMsg{.PartyId = partyId, .Asker = asker, .Yes = yes});
                               });
}

void PartyFinder::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
