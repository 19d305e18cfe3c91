/*
 * Answers chat, party, club and character information messages by installing handlers on the agent
 * and field links. The handlers read requests at fixed byte offsets and build replies in
 * fixed-width layouts, so the widths and offsets here have to agree with one another. Club
 * membership lives in a Roll and the player's own party in an OwnParty, both shared by pointer
 * among handlers and guarded by a mutex of their own. AnswerPartyOrders must be given the party
 * that AcceptInvitations returns if leaving, a new leader or new rules are to reach it. The
 * speaker's party is a scripted exchange inside Serve and keeps no state.
 */
#include "testbed/server/game/Social.h"

#include "base/ByteWriter.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/server/game/Crowd.h"

#include <algorithm>

#include <memory>

namespace qel::testbed {
namespace {

// The chat family as the servers number and lay it out.
constexpr int32_t ChatLine = 3109, ChatHeard = 3110, Loudspeaker = 3112, LoudspeakerAnswer = 3114;
constexpr int32_t ShoutChannel = 6, WhisperChannel = 4;
// The size of the link block that closes a chat line. In a ChatLine request it starts at 144,
// after the channel (4), a name (34) and the text (106), so a line with a link is at least 328
// bytes long.
constexpr size_t LinkBytes = 184;
// The party family.
constexpr int32_t PartyInvitation = 3471, PartyAnswer = 3472, WholeParty = 3480, MemberDetail = 3481, MemberHp = 3483;
constexpr int32_t PlayerInvites = 3469, InviteAnswered = 3470;
// Authority and Dissolve, like ChangeOption, number both the request and its answer, while Secede
// is answered by MemberLeft.
constexpr int32_t Secede = 3473, MemberJoined = 3474, MemberLeft = 3476, Authority = 3478, Dissolve = 3479,
                  ChangeOption = 3643;
// Must differ from Social::PartyId (77): the party orders compare against this id to tell the
// player's own party from the speaker's.
constexpr uint32_t OwnPartyId = 78;
// The club family.
constexpr int32_t ClubInvitation = 3765, ClubAnswer = 3766, ClubRecord = 3741, ClubMembers = 3743,
                  ClubMemberState = 3776;
constexpr int32_t NoticeSave = 3830, NoticeSaved = 3831, NoticeTold = 3833, Leave = 3778, Left = 3779;
// Character information.
constexpr int32_t CharInfoAsk = 4979, CharInfoAnswer = 4982;
// The first field of a CharInfoAnswer. After InfoGiven the whole record follows; after
// InfoCoolingDown there are just eight zero bytes.
constexpr int32_t InfoGiven = 3, InfoCoolingDown = 2;

// Builds the full information record. The id, name, class, school, level and club come from the
// arguments; the stats, the worn blade and the closing numbers are the same for whoever is asked
// about. An empty `club` leaves its field blank.
Bytes CharInfo(uint32_t id, const Social::Card& card, const std::string& club)
{
    return wire::Message(CharInfoAnswer, [&](ByteWriter& w) {
        // The class travels as a single bit, not as an index: ClassIndex 2 becomes 4. The index
        // must therefore stay below 32.
        w.I32(InfoGiven).Zeros(4).U32(id).CStr(card.Name, 36).U32(1u << card.ClassIndex).U16(card.School).Zeros(6);
        w.U16(card.Level).U16(0);
        // Twenty worn slots of 80 bytes follow these numbers: five empty, one filled, fourteen
        // empty. The filled one adds up to the same size, 4 + 33 + 1 + 42 = 80, and a change to it
        // must keep that sum or everything after it shifts.
        w.CStr(club, 36).U16(40).U16(55).U16(900).U16(300).U16(200).Zeros(6);
        // Worn slot 5: a blade of grade 4.
        w.Zeros(5 * 80).U32(0x00010001).Zeros(33).U8(4).Zeros(42).Zeros(14 * 80);
        w.U16(10).U16(20).U16(30).U16(40).U16(50).U16(60).U16(70).U16(80).U16(90);
        w.I16(1).I16(2).I16(3).I16(4).I16(5).I32(120).I32(88).I32(66).U8(0).U8(0).CStr("Hero", 38);
    });
}

/// A party member, who stands on the practice campus.
void MemberRecord(ByteWriter& w, uint32_t id, const Social::Card& card)
{
    // A record is 52 bytes: 4 + 36 + 4 + 2 + 2 + 2 + 2. The whole-party message lays records back
    // to back, so the size may not vary with the member.
    w.U32(id).CStr(card.Name, 36).U32(1u << card.ClassIndex).U16(card.School).U16(0);
    w.U16(PracticeMaps::CampusMapId).U16(0);
}

/// A member's place, full HP and level: the member record carries no level, so the server follows a new party
/// with one of these for each other member.
Bytes MemberPlace(uint32_t id, uint16_t level, float x, float z)
{
    // HP and full HP are both 1000 here, which is the figure FallingHp counts down from.
    return wire::Message(MemberDetail, [&](ByteWriter& w) {
        w.U32(id).F32(x).F32(0).F32(z).U16(1000).U16(1000).Zeros(4).U16(level).Zeros(2);
    });
}

/// The joined character as `joined` tells it, else by the name it was served under.
Social::Card Own(const std::function<std::optional<Social::Card>()>& joined, const std::string& name)
{
    // An empty std::function throws when called, so `joined` is tested first. It is asked anew at
    // each use, so a change of level or name shows in the next answer.
    const std::optional<Social::Card> own = joined ? joined() : std::nullopt;
    return own.value_or(Social::Card{.Name = name, .Level = 42, .ClassIndex = 2, .School = 1});
}

// Sends one HP step and schedules the next. Step 1 goes out at once with 900 of 1000, step 5 with
// 500, and step 6 ends the chain without sending.
void FallingHp(Peer& peer, int step)
{
    if (step > 5)
        return;
    peer.Send(wire::Message(MemberHp, [&](ByteWriter& w) {
        w.U32(Social::SpeakerId).U16(static_cast<uint16_t>(1000 - 100 * step)).U16(1000);
    }));
    // The delayed call captures the step alone and works on the peer it is handed when it runs, so
    // no reference to this call's `peer` is kept.
    peer.After(Social::HpStepSeconds, [step](Peer& again) { FallingHp(again, step + 1); });
}

// Lays out a chat line as clients receive it. A link of any length other than LinkBytes is
// replaced by zeros, so the message keeps its fixed size of 4 + 34 + 106 + 184 = 328 bytes.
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

// Gives a view into the request's body, not a copy, so it must be used before the handler returns.
// A body too short to hold the whole link gives an empty view, which Heard turns into zeros.
ByteSpan LinkIn(const wire::Request& request, size_t offset)
{
    if (request.Body.size() < offset + LinkBytes)
        return {};
    return ByteSpan(request.Body).subspan(offset, LinkBytes);
}

} // namespace

std::function<std::optional<Social::Card>()> Social::JoinedIn(const PracticeStory& story)
{
    // The story is captured by reference and asked at each call. With no hero seated the result is
    // empty, and Own falls back to the served name.
    return [&story]() -> std::optional<Card> {
        const std::optional<PracticeStory::Hero> hero = story.Seated();
        if (!hero)
            return std::nullopt;
        return Card{.Name = hero->Card.Name,
                    .Level = hero->Card.Level,
                    .ClassIndex = static_cast<uint32_t>(hero->Card.ClassIndex),
                    .School = hero->Card.School};
    };
}

std::string Social::Roll::ClubOf(const std::string& name) const
{
    const std::lock_guard lock(_mutex);
    const auto club = _clubs.find(name);
    return club == _clubs.end() ? std::string() : club->second;
}

void Social::Roll::Join(const std::string& name, std::string club)
{
    const std::lock_guard lock(_mutex);
    // A name maps to one club, so joining another replaces the first.
    _clubs[name] = std::move(club);
}

void Social::Roll::Leave(const std::string& name)
{
    const std::lock_guard lock(_mutex);
    _clubs.erase(name);
}

std::map<std::string, std::string> Social::Roll::Members() const
{
    const std::lock_guard lock(_mutex);
    return _clubs;
}

void Social::Roll::Resume(std::map<std::string, std::string> members)
{
    const std::lock_guard lock(_mutex);
    // Replaces the whole roll; names joined before this call and missing from `members` are
    // dropped.
    _clubs = std::move(members);
}

void Social::TellClub(Peer& peer, const Roll& roll, const std::string& speaker, const std::string& name)
{
    // A character in some other club is told nothing either, since the record below describes
    // ClubName alone.
    if (roll.ClubOf(name) != ClubName)
        return;
    peer.Send(wire::Message(ClubRecord, [&](ByteWriter& w) {
        w.U32(ClubId).CStr(ClubName, 33).CStr("LNT", 33).U32(5001).CStr(speaker, 33).Zeros(4).U32(2).Zeros(20);
        w.CStr("Welcome", 419);
    }));
    // 5001 stands for the speaker and 101 for the player. The same numbers return in the member
    // state message, so they must be changed together. The leading 2 counts the entries.
    peer.Send(wire::Message(ClubMembers, [&](ByteWriter& w) {
        w.U32(2).U32(5001).U32(0).CStr(speaker, 33).U32(101).U32(0).CStr(name, 33);
    }));
    // Both are on: the club's speaker stands beside the player.
    peer.Send(wire::Message(ClubMemberState, [](ByteWriter& w) {
        w.U32(2).U32(5001).U8(1).Zeros(4).U32(0).U32(101).U8(1).Zeros(4).U32(0);
    }));
}

std::shared_ptr<Social::Roll> Social::Serve(StandInServer& agent, StandInServer& field, std::string speaker,
                                            uint32_t playerId, std::string playerName,
                                            std::function<std::optional<Card>()> joined)
{
    // The handlers on both links hold this pointer, so the roll lives on even if the caller drops
    // the one returned.
    auto roll = std::make_shared<Roll>();
    agent.On(ChatLine, [speaker](Peer& peer, const wire::Request& request) {
        const int32_t channel = request.I32(0);
        // The text must match exactly and be whispered; "club?" on another channel is echoed like
        // any other line. The whisper's target name is not looked at.
        if (channel == WhisperChannel && request.Text(38, 106) == "club?") {
            peer.Send(wire::Message(ClubInvitation,
                                    [&](ByteWriter& w) { w.U32(SpeakerId).CStr(ClubName, 33).CStr(speaker, 33); }));
            return;
        }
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
    const Card speakerCard{.Name = speaker, .Level = SpeakerLevel, .ClassIndex = SpeakerClass, .School = SpeakerSchool};
    agent.On(PartyAnswer, [speakerCard, playerId, playerName, joined](Peer& peer, const wire::Request& request) {
        // Acceptance is a 0 followed by the party id that the invitation carried. Any other answer
        // gets no reply.
        if (request.I32(0) != 0 || request.U32(4) != PartyId)
            return;
        peer.Send(wire::Message(WholeParty, [&](ByteWriter& w) {
            w.U32(PartyId).U32(SpeakerId).I32(2).I32(3).U8(1).Zeros(3).U32(2);
            MemberRecord(w, SpeakerId, speakerCard);
            MemberRecord(w, playerId, Own(joined, playerName));
        }));
        peer.Send(MemberPlace(SpeakerId, SpeakerLevel, SpeakerX, SpeakerZ));
        FallingHp(peer, 1);
    });
    field.On(ClubAnswer, [speaker, playerName, joined, roll](Peer& peer, const wire::Request& request) {
        // The invitation went out on the agent link, but its answer arrives on the field link. The
        // length is checked before byte 4, the accepting flag, is read.
        if (request.U32(0) != SpeakerId || request.Body.size() < 5 || request.Body[4] != 1)
            return;
        const std::string name = Own(joined, playerName).Name;
        // The roll must be changed before TellClub runs, because TellClub sends nothing for a name
        // it does not find there. Both use the one `name`, so they agree even if the joined
        // character changes meanwhile.
        roll->Join(name, ClubName);
        TellClub(peer, *roll, speaker, name);
    });
    agent.On(NoticeSave, [](Peer& peer, const wire::Request& request) {
        peer.Send(wire::Message(NoticeSaved, [](ByteWriter& w) { w.I32(1); }));
        peer.Send(wire::Message(NoticeTold, [&](ByteWriter& w) { w.CStr(request.Text(0, 419), 419); }));
    });
    agent.On(Leave, [playerName, joined, roll](Peer& peer, const wire::Request&) {
        // Leaving while in no club changes nothing and is still answered with success.
        roll->Leave(Own(joined, playerName).Name);
        peer.Send(wire::Message(Left, [](ByteWriter& w) { w.I32(1); }));
    });
    // Long enough ago that the first ask is never too soon.
    auto lastAsk = std::make_shared<double>(-1e9);
    // Remembers that the previous ask was refused, so that two refusals never come in a row.
    auto cooled = std::make_shared<bool>(false);
    const std::vector<Crowd::Player> campus = Crowd::Practice().Players;
    agent.On(CharInfoAsk, [=](Peer& peer, const wire::Request& request) {
        const uint32_t id = request.U32(0);
        // The player's own information returns before the clock is touched, so it neither suffers
        // nor starts a cool-down.
        if (id == playerId) {
            const Card own = Own(joined, playerName);
            peer.Send(CharInfo(playerId, own, roll->ClubOf(own.Name)));
            return;
        }
        const double now = StandInServer::Now();
        // One clock serves all other ids, and refused asks restart it too. Asks at 0.0, 0.5, 0.8
        // and 1.0 seconds are answered, refused, answered and refused, whoever they are about.
        const bool tooSoon = now - *lastAsk < Social::CoolDownSeconds;
        *lastAsk = now;
        if (tooSoon && !*cooled) {
            *cooled = true;
            peer.Send(wire::Message(CharInfoAnswer, [](ByteWriter& w) { w.I32(InfoCoolingDown).Zeros(8); }));
            return;
        }
        *cooled = false;
        // Another player of the campus as the crowd shows them; anyone else is taken for the speaker.
        const auto other = std::ranges::find(campus, id, &Crowd::Player::GaeaId);
        if (other == campus.end()) {
            // The asked id is sent back even though the card is the speaker's, so the answer
            // matches the request.
            peer.Send(CharInfo(id, speakerCard, ClubName));
            return;
        }
        const Card card{
            .Name = other->Name, .Level = other->Level, .ClassIndex = other->ClassIndex, .School = other->School};
        peer.Send(CharInfo(id, card, other->ClubName));
    });
    field.On(Loudspeaker, [speaker](Peer& peer, const wire::Request& request) {
        peer.Send(wire::Message(LoudspeakerAnswer, [](ByteWriter& w) { w.I32(1); }));
        // A shout's request has no name field and a shorter text: text at 4, 101 bytes wide, then
        // the link at 105. Heard widens it to the common chat layout.
        peer.Send(Heard(ShoutChannel, speaker, request.Text(4, 101), LinkIn(request, 105)));
    });
    return roll;
}

Social::OwnParty::Kept Social::OwnParty::Keep()
{
    const std::lock_guard lock(Mutex);
    return {.Members = Members, .Leader = Leader, .ItemRule = ItemRule, .GoldRule = GoldRule, .Private = Private};
}

void Social::OwnParty::Resume(const Kept& kept)
{
    const std::lock_guard lock(Mutex);
    Members = kept.Members;
    // Keeps the rule that a party without members has leader 0, whatever leader was kept.
    Leader = kept.Members.empty() ? 0 : kept.Leader;
    ItemRule = kept.ItemRule;
    GoldRule = kept.GoldRule;
    Private = kept.Private;
}

std::shared_ptr<Social::OwnParty> Social::AcceptInvitations(StandInServer& agent, uint32_t playerId,
                                                            const std::string& playerName, std::vector<Joiner> joiners,
                                                            const std::function<std::optional<Card>()>& joined)
{
    auto party = std::make_shared<OwnParty>();
    const auto cardOf = [](const Joiner& joiner) {
        // The level is left at its default because MemberRecord does not write it; the client
        // learns it from MemberPlace.
        return Card{.Name = joiner.Name, .ClassIndex = joiner.ClassIndex, .School = joiner.School};
    };
    // The whole party: the player (`me`) first, then its members in the order they joined. Under the party's lock,
    // which is why the player's card is asked for before it is taken.
    const auto whole = [playerId, joiners, cardOf](const OwnParty& now, const Card& me) {
        return wire::Message(WholeParty, [&](ByteWriter& w) {
            w.U32(OwnPartyId).U32(now.Leader).I32(now.ItemRule).I32(now.GoldRule).U8(now.Private).Zeros(3);
            w.U32(static_cast<uint32_t>(now.Members.size() + 1));
            MemberRecord(w, playerId, me);
            for (const uint32_t id : now.Members)
                if (const auto joiner = std::ranges::find(joiners, id, &Joiner::GaeaId); joiner != joiners.end())
                    MemberRecord(w, id, cardOf(*joiner));
        });
    };
    const auto places = [joiners](Peer& peer, const std::vector<uint32_t>& members) {
        for (const uint32_t id : members)
            if (const auto joiner = std::ranges::find(joiners, id, &Joiner::GaeaId); joiner != joiners.end())
                peer.Send(MemberPlace(id, joiner->Level, joiner->X, joiner->Z));
    };
    // The party owns this function, so capturing a shared pointer to it would form a cycle and the
    // party would never be freed. The weak pointer makes the call do nothing once the party is
    // gone.
    party->Tell = [whole, places, joined, playerName, weak = std::weak_ptr<OwnParty>(party)](Peer& peer) {
        const std::shared_ptr<OwnParty> now = weak.lock();
        if (!now)
            return;
        const Card me = Own(joined, playerName);
        std::vector<uint32_t> members;
        Bytes message;
        {
            // The message is built and the member list copied under the lock; sending waits until
            // it is released, so the link is not used while other handlers are held up.
            const std::lock_guard lock(now->Mutex);
            if (now->Members.empty())
                return;
            members = now->Members;
            message = whole(*now, me);
        }
        peer.Send(message);
        places(peer, members);
    };
    // `joiners` may be moved here because `whole` and `places` already took copies of their own.
    agent.On(PlayerInvites, [playerId, playerName, joined, joiners = std::move(joiners), party, whole, places,
                             cardOf](Peer& peer, const wire::Request& request) {
        const uint32_t invitee = request.U32(0);
        const Card me = Own(joined, playerName);
        const auto joiner = std::ranges::find(joiners, invitee, &Joiner::GaeaId);
        bool first = false;
        bool joins = joiner != joiners.end();
        Bytes news;
        if (joins) {
            // The check for a duplicate or a full party and the insertion share one lock, so no
            // other handler can change the members in between.
            const std::lock_guard lock(party->Mutex);
            // The player and seven others at most.
            joins = std::ranges::find(party->Members, invitee) == party->Members.end() && party->Members.size() < 7;
            if (joins) {
                // Has to be read before the insertion, after which the list is never empty.
                first = party->Members.empty();
                party->Members.push_back(invitee);
                if (first) {
                    // The rules the player asked for: item and gold rule, and the private flag.
                    party->Leader = playerId;
                    party->ItemRule = request.I32(4);
                    party->GoldRule = request.I32(8);
                    party->Private = request.Body.size() > 12 ? request.Body[12] : 0;
                    // Built after the leader and rules are set, since `whole` reads them, and
                    // while the lock is still held.
                    news = whole(*party, me);
                }
            }
        }
        peer.Send(wire::Message(InviteAnswered, [&](ByteWriter& w) {
            // The name fills bytes 16 to 48 and the result sits at 49: 0 for joined, 1 for
            // refused. `joiner` may be past the end on a refusal, so it is read only when `joins`
            // holds.
            w.At(16).CStr(joins ? joiner->Name : "", 33).At(49).I32(joins ? 0 : 1);
        }));
        if (!joins)
            return;
        if (first) {
            peer.Send(news);
        } else {
            peer.Send(wire::Message(MemberJoined, [&](ByteWriter& w) {
                w.U32(OwnPartyId);
                MemberRecord(w, joiner->GaeaId, cardOf(*joiner));
            }));
        }
        // One place is enough for a new party too, as the invitee is then its sole member besides
        // the player.
        places(peer, {invitee});
    });
    return party;
}

// Without `own` the orders are still answered; there is just no party state to update.
void Social::AnswerPartyOrders(StandInServer& agent, const std::shared_ptr<OwnParty>& own)
{
    // What becomes of the party the player made: a member leaves it, and it ends when the player leaves it or
    // ends it (a leaver who is no joiner is the player itself).
    const auto follow = [own](uint32_t partyId, std::optional<uint32_t> leaver) {
        if (!own || partyId != OwnPartyId)
            return;
        const std::lock_guard lock(own->Mutex);
        // With members A and B and A leading, A leaving gives B the lead. The player's id is not
        // in the list, so erasing it removes nothing and the whole party is cleared, as it is when
        // no leaver is given.
        if (!leaver || std::erase(own->Members, *leaver) == 0)
            own->Members.clear();
        if (own->Members.empty())
            own->Leader = 0;
        else if (leaver && own->Leader == *leaver)
            own->Leader = own->Members.front();
    };
    // Each answer names the party and the member, as the request did.
    agent.On(Secede, [follow](Peer& peer, const wire::Request& request) {
        follow(request.U32(0), request.U32(4));
        peer.Send(wire::Message(MemberLeft, [&](ByteWriter& w) { w.U32(request.U32(0)).U32(request.U32(4)); }));
    });
    agent.On(Authority, [own](Peer& peer, const wire::Request& request) {
        if (own && request.U32(0) == OwnPartyId) {
            const std::lock_guard lock(own->Mutex);
            // With no members there is no party, and the leader must stay 0.
            if (!own->Members.empty())
                own->Leader = request.U32(4);
        }
        peer.Send(wire::Message(Authority, [&](ByteWriter& w) { w.U32(request.U32(0)).U32(request.U32(4)); }));
    });
    agent.On(Dissolve, [follow](Peer& peer, const wire::Request& request) {
        follow(request.U32(0), std::nullopt);
        peer.Send(wire::Message(Dissolve, [&](ByteWriter& w) { w.U32(request.U32(0)); }));
    });
    // The rules: the player's gaea id, the party's id, the item and gold rules and the private flag.
    agent.On(ChangeOption, [own](Peer& peer, const wire::Request& request) {
        // The private flag is byte 16, so 17 bytes are needed before the rules are taken up. A
        // shorter request leaves the party as it was but is still echoed.
        if (own && request.Body.size() >= 17 && request.U32(4) == OwnPartyId) {
            const std::lock_guard lock(own->Mutex);
            own->ItemRule = request.I32(8);
            own->GoldRule = request.I32(12);
            own->Private = request.Body[16];
        }
        peer.Send(wire::Message(ChangeOption, [&](ByteWriter& w) {
            // Asking a span for more bytes than it holds is undefined, hence the smaller of the
            // body's size and 20.
            w.Raw(ByteSpan(request.Body).first(std::min<size_t>(request.Body.size(), 20)));
        }));
    });
}

} // namespace qel::testbed
