/*
 * Keeps a table of six scheduled events and turns server messages into each one's state, end time,
 * registration flag, chat lines and the HUD banner. The constructor fills the table and binds the
 * message types to handlers that receive the matching entry, so one set of handlers serves all
 * six. State messages store the new state first and then choose the banner again, while
 * UpdateEvents repeats that choice about once a second so the time shown moves. Registration
 * requests are built from the entry's flags, and the server's reply text sets or clears the flag
 * that decides the next request. The server-wide speed events take a separate path, into the
 * combat state.
 */
#include "session/social/EventRegistry.h"
#include "session/social/EventRegistryMessages.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Math.h"
#include "base/Time.h"
#include "model/SpeedBonuses.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "platform/Device.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/StatusUpkeep.h"
#include "session/social/QItemEffect.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

using State = EventRegistry::EventState;

// The position in the table is the result code, so the order is part of the protocol. The wording
// matters too: OnRegisterFb compares these texts to decide whether the player is registered, so
// rewording "registered", "queued" or "registration cancelled" changes behaviour.
constexpr std::string_view TyrannyFb[] = {"failed",
                                          "registration isn't open",
                                          "wrong channel",
                                          "invalid character",
                                          "wrong school",
                                          "your level is too low",
                                          "already registered",
                                          "already queued",
                                          "queued",
                                          "registered",
                                          "registration cancelled",
                                          "couldn't cancel",
                                          "this device is already registered",
                                          "device check failed",
                                          "you need a club"};
// Agrees with the table above for codes 0 to 11 and differs from 12 on, so the two can't be
// merged.
constexpr std::string_view SchoolWarsFb[] = {"failed",
                                             "registration isn't open",
                                             "wrong channel",
                                             "invalid character",
                                             "wrong school",
                                             "your level is too low",
                                             "already registered",
                                             "already queued",
                                             "queued",
                                             "registered",
                                             "registration cancelled",
                                             "couldn't cancel",
                                             "not enough contribution",
                                             "this device is already registered",
                                             "device check failed"};
// Success has two codes here, 11 and 12, one for each team. Both texts start with "registered",
// which is what OnRegisterFb tests.
constexpr std::string_view CtfFb[] = {"failed",
                                      "registration isn't open",
                                      "wrong channel",
                                      "invalid character",
                                      "wrong school",
                                      "invalid team",
                                      "your level is too low",
                                      "already registered",
                                      "you're on the other team",
                                      "team A is full",
                                      "team B is full",
                                      "registered (team A)",
                                      "registered (team B)",
                                      "team A is too strong",
                                      "team B is too strong",
                                      "registration cancelled",
                                      "couldn't cancel",
                                      "not enough contribution",
                                      "device check failed",
                                      "this device is already registered"};
constexpr std::string_view WoeFb[] = {"failed",
                                      "registration isn't open",
                                      "wrong channel",
                                      "invalid character",
                                      "wrong school",
                                      "your level is too low",
                                      "already registered",
                                      "already queued",
                                      "queued",
                                      "registered",
                                      "registration cancelled",
                                      "couldn't cancel"};
// The order differs from the start: code 1 is an invalid character here, but closed registration
// in the other tables.
constexpr std::string_view CdmFb[] = {"failed",
                                      "invalid character",
                                      "registration isn't open",
                                      "wrong channel",
                                      "your level is too low",
                                      "you need a club",
                                      "your club's rank is too low",
                                      "only the club master can register",
                                      "already registered",
                                      "the event is full",
                                      "registered",
                                      "registration cancelled",
                                      "couldn't cancel",
                                      "not enough club members",
                                      "device check failed",
                                      "this device is already registered"};
// There is no school entry, so the codes from 4 on sit one lower than in the Tyranny table:
// "registered" is 8, not 9.
constexpr std::string_view PbgFb[] = {"failed",
                                      "registration isn't open",
                                      "wrong channel",
                                      "invalid character",
                                      "your level is too low",
                                      "already registered",
                                      "already queued",
                                      "queued",
                                      "registered",
                                      "registration cancelled",
                                      "couldn't cancel",
                                      "not enough contribution",
                                      "device check failed",
                                      "this device is already registered"};

// Indexed by the winner's index from the message; OnWinner admits 0 to 2 and must change with the
// length of this table.
constexpr std::string_view SchoolShort[] = {"Sacred Gate", "Mystic Peak", "Phoenix"};

// The kinds are 1, 2 and 4, so 3 and other values fall through to the general word.
std::string KindWord(int32_t kind)
{
    switch (kind) {
    case EventRegistry::KindMoveSpeed:
        return "movement speed";
    case EventRegistry::KindAttackSpeed:
        return "attack speed";
    case EventRegistry::KindAttackPower:
        return "attack power";
    default:
        return "bonus";
    }
}

std::string HexDigest(std::string_view text)
{
    // EVP_Digest reports how many bytes it wrote. The buffer has the library's maximum size, and
    // MD5 fills 16 bytes of it.
    std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    // On failure no bytes are formatted, so the result is an empty string.
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
        length = 0;
    std::string hex;
    // The hyphen goes before every byte but the first: bytes 10 and 255 give "0A-FF", and a full
    // MD5 gives 47 characters.
    for (unsigned i = 0; i < length; ++i)
        hex += fmt::format("{}{:02X}", i ? "-" : "", digest[i]);
    return hex;
}

} // namespace

float EventRegistry::PvpEvent::SecondsLeft() const
{
    // The end is stored as a moment, so nothing has to count it down; once it has passed, the
    // answer stays 0.
    return std::max(0.f, EndsAt - Time::Game());
}

EventRegistry::EventRegistry(SessionContext& session) : _session(session)
{
    // Designated initialisers must follow the field order of PvpEvent. Fields left out keep their
    // defaults: no winner message, no contribution, no team, but a device digest. The names are
    // also the keys that Tyranny(), Ctf() and the other lookups pass to Find, so a name must
    // change in both places.
    _events = {
        {.Name = "Tyranny",
         .Base = 4639,
         .RegisterReq = 4647,
         .RegisterFb = NetConstants::GctrlTyrannyRegisterFb,
         .FbText = TyrannyFb},
        {.Name = "School Wars",
         .Base = 4749,
         .RegisterReq = 4757,
         .RegisterFb = 4758,
         .Winner = 4774,
         .HasContri = true,
         .FbText = SchoolWarsFb},
        {.Name = "Capture the Flag",
         .Base = 4789,
         .RegisterReq = 4797,
         .RegisterFb = 4798,
         .Winner = 4820,
         .HasContri = true,
         .HasTeam = true,
         .TeamWinner = true,
         .FbText = CtfFb},
        {.Name = "War of Emperium",
         .Base = 6203,
         .RegisterReq = 6211,
         .RegisterFb = 6212,
         .HasHash = false,
         .ClubEvent = true,
         .FbText = WoeFb},
        {.Name = "Club Death Match",
         .Base = 5009,
         .RegisterReq = 5018,
         .RegisterFb = 5019,
         .ClubEvent = true,
         .FbText = CdmFb},
        {.Name = "PBG",
         .Base = 5509,
         .RegisterReq = NetConstants::GctrlPbgRegisterReq,
         .RegisterFb = NetConstants::GctrlPbgRegisterFb,
         .HasContri = true,
         .FbText = PbgFb},
    };
    MessageTable& t = session.Messages;
    t.On(this, &EventRegistry::OnEventFact);
    t.On(this, &EventRegistry::OnEventFactEnd);
    // The registry never grows, so its entries may be captured by reference.
    for (PvpEvent& e : _events) {
        // The five state types are consecutive: Base 4639 binds 4639 to 4643 as steps 0 to 4. The
        // step is captured by value because the loop variable is gone when a message arrives.
        for (int step = 0; step < 5; ++step)
            t.On<EventStateMsg>(e.Base + step,
                                [this, &e, step](const EventStateMsg& msg) { OnStateMessage(e, step, msg); });
        t.On<EventRegisterFbMsg>(e.RegisterFb, [this, &e](const EventRegisterFbMsg& msg) { OnRegisterFb(e, msg); });
        // Without this test, events with no winner message would bind a handler to type 0.
        if (e.Winner != 0)
            t.On<EventWinnerMsg>(e.Winner, [this, &e](const EventWinnerMsg& msg) { OnWinner(e, msg); });
    }
}

EventRegistry::PvpEvent* EventRegistry::Find(std::string_view name)
{
    // Compares the names exactly, case included.
    const auto found = std::ranges::find(_events, name, &PvpEvent::Name);
    return found == _events.end() ? nullptr : &*found;
}

// Tells the menu and the listeners of Changed; the banner is not redrawn here.
void EventRegistry::Refresh()
{
    _session.RefreshMenu();
    Changed();
}

float EventRegistry::EndsIn(float seconds)
{
    // A wait of 900 seconds received at game time 100 ends at 1000. One of 700000 is cut to
    // 604800, and a negative one ends now.
    return Time::Game() + Clamp(seconds, 0, MaxEventSeconds);
}

void EventRegistry::SetEventState(PvpEvent& e, EventState s, float seconds, const char* notice)
{
    // State and end are stored before Refresh, so listeners of Changed read the new values.
    e.State = s;
    e.EndsAt = EndsIn(seconds);
    if (notice)
        _session.Say(notice);
    Refresh();
}

void EventRegistry::OnStateMessage(PvpEvent& e, int step, const EventStateMsg& msg)
{
    const float seconds = msg.Seconds;
    switch (step) {
    case 0:
        // The temporary string lives until the call returns, so the pointer stays valid for as
        // long as SetEventState uses it.
        SetEventState(e, State::Register, seconds, (e.Name + ": registration is open.").c_str());
        break;
    case 1:
        SetEventState(e, State::Battle, seconds, (e.Name + " has begun!").c_str());
        break;
    case 2:
        SetEventState(e, State::Reward, seconds, (e.Name + " is over.").c_str());
        break;
    case 3:
        SetEventState(e, State::Off, 0, nullptr);
        e.Registered = false;
        break;
    // Step 4, the last one bound, is an advance notice: it changes neither the state nor the
    // timer.
    default:
        if (msg.HasMinutes)
            _session.Say(fmt::format("{} starts in {} minute(s).", e.Name, msg.Minutes));
        break;
    }
    // Shows the new state at once, without waiting for the next pass of UpdateEvents. A held line
    // still keeps its place.
    RefreshEventBanner();
}

void EventRegistry::OnRegisterFb(PvpEvent& e, const EventRegisterFbMsg& msg)
{
    const int32_t code = msg.Code;
    // The sign is tested before the cast, since a negative code would become a huge index. Codes
    // past the table are shown as numbers: Capture the Flag has 20 texts, so 20 reads "code 20".
    const std::string text = code >= 0 && static_cast<size_t>(code) < e.FbText.size()
                                 ? std::string(e.FbText[static_cast<size_t>(code)])
                                 : fmt::format("code {}", code);
    // The prefix test takes in the team forms but not "already registered", which leaves the flag
    // as it was, as do the failures. A place in the queue counts as registered, so the next toggle
    // asks to cancel.
    if (text.starts_with("registered") || text == "queued")
        e.Registered = true;
    else if (text == "registration cancelled")
        e.Registered = false;
    _session.Say(e.Name + ": " + text + ".");
    Refresh();
}

void EventRegistry::OnWinner(const PvpEvent& e, const EventWinnerMsg& msg)
{
    std::string who = "nobody";
    if (msg.HasWinner) {
        const uint16_t index = msg.Index;
        // An index outside the range for its kind of winner leaves "nobody": 2 is a school, but
        // not a team.
        if (e.TeamWinner && index <= 1)
            who = index == 0 ? "Team A" : "Team B";
        else if (!e.TeamWinner && index <= 2)
            who = std::string(SchoolShort[index]);
    }
    _session.Say(e.Name + " winner: " + who + "!");
}

void EventRegistry::OnEventFact(const EventFactBrdMsg& msg)
{
    ApplyEventFact(msg.Kind, msg.Percent, false);
}

void EventRegistry::OnEventFactEnd(const EventFactEndBrdMsg& msg)
{
    // A percentage of 0 puts the stored bonus back to none.
    ApplyEventFact(msg.Kind, 0, true);
}

void EventRegistry::ApplyEventFact(int32_t kind, int32_t pct, bool end)
{
    // Only the two speed kinds are stored; attack power and unknown kinds are just announced.
    if (kind == KindMoveSpeed)
        _gmSpeedPct = pct;
    else if (kind == KindAttackSpeed)
        _gmAttackSpeedPct = pct;
    const std::string word = KindWord(kind);
    _session.Say(end ? "The " + word + " event has ended." : fmt::format("Event: +{}% {}!", pct, word));
    _session.Get<CombatState>().Speed.GmSpeedPct = static_cast<float>(_gmSpeedPct);
    _session.Get<CombatState>().Speed.GmAttackSpeedPct = static_cast<float>(_gmAttackSpeedPct);
    // Called after both percentages are written, so it never runs between the old and the new
    // values.
    _session.Get<StatusUpkeep>().ApplyBlows();
}

void EventRegistry::RefreshEventBanner()
{
    if (Time::Game() < _bannerHeldUntil)
        return;
    const PvpEvent* shown = nullptr;
    // A battle replaces whatever was found before it, while an open registration counts only if
    // nothing was found yet. With entry 1 registering and entries 3 and 5 in battle, 5 is shown;
    // with 2 and 4 registering, 2 is.
    for (const PvpEvent& e : _events) {
        if (e.State == State::Battle || (e.State == State::Register && !shown))
            shown = &e;
    }
    if (!shown) {
        ShowEventBanner("");
        return;
    }
    const float seconds = shown->SecondsLeft();
    const int64_t whole = ToInt<int64_t>(seconds);
    // Hours are not split off: 125 seconds read 2:05, and 7200 read 120:00.
    const int64_t minutes = whole / 60, rest = whole % 60;
    ShowEventBanner(shown->State == State::Battle
                        ? fmt::format("{} · {}:{:02} left", shown->Name, minutes, rest)
                        : fmt::format("{} registration · {}:{:02}", shown->Name, minutes, rest));
}

// Does not look at the hold itself, so a direct call replaces even a held line.
void EventRegistry::ShowEventBanner(std::string text)
{
    _banner = std::move(text);
    _session.Mark(View::EventBanner);
}

void EventRegistry::HoldEventBanner(std::string text, float seconds)
{
    ShowEventBanner(std::move(text));
    // A later hold replaces the earlier deadline, even with a shorter one. Zero or negative
    // seconds hold nothing, and the next refresh may take the banner.
    _bannerHeldUntil = Time::Game() + std::max(0.f, seconds);
}

EventRegistration EventRegistry::Registration(const PvpEvent& e, int team) const
{
    // The level is clamped before it is narrowed to 16 bits, so 40000 becomes 32767 and does not
    // wrap to a negative number. Register is the opposite of the current flag, which makes one
    // request serve for both joining and cancelling.
    EventRegistration body{.CharId = _session.CharacterId(),
                           .Level = static_cast<int16_t>(std::clamp(_session.State.Level, 0, 0x7FFF)),
                           .Register = !e.Registered};
    // The next fields are assigned only where the event's flags ask for them. Capture the Flag
    // gets all three; War of Emperium gets none and leaves the defaults of EventRegistration.
    if (e.HasContri)
        body.Contribution = 0;
    if (e.HasTeam)
        body.Team = static_cast<int16_t>(team);
    if (e.HasHash)
        body.Digest = DeviceHash();
    return body;
}

Bytes EventRegistry::RegistrationRequest(const PvpEvent& e, int team) const
{
    ByteWriter w;
    Registration(e, team).Write(w);
    return PacketIO::WithHeader(e.RegisterReq, w.Data());
}

void EventRegistry::ToggleEventRegistration(const PvpEvent& e, int team)
{
    // The entry is const here: its flag changes when OnRegisterFb handles the reply, not on
    // sending.
    EventRegisterRequests::Send(_session, e.RegisterReq, Registration(e, team));
}

const std::string& EventRegistry::DeviceHash()
{
    // The static initialiser runs on the first call, and later calls return the same string, so
    // the reference stays valid and an identifier that changes afterwards has no effect.
    static const std::string hash = [] {
        std::string id = Device::Identifier();
        if (id.empty())
            id = "device";
        // The different suffixes give two different digests of one identifier. They are joined
        // with no separator, 47 characters each and 94 together.
        return HexDigest(id + "#war-gate") + HexDigest(id + "#war-seal");
    }();
    return hash;
}

void EventRegistry::UpdateEvents()
{
    QItemEffect& qitem = _session.Get<QItemEffect>();
    // Tested every frame, before the once-a-second return below, so the effect does not outlast
    // its end by up to a second.
    if (qitem.Active() && Time::Game() >= qitem.EndsAt())
        qitem.ClearQItemFact();
    const float now = Time::Game();
    if (now < _nextEventBanner)
        return;
    // Counted from now, not from the previous deadline, so a long frame is followed by one refresh
    // and not by a burst to catch up.
    _nextEventBanner = now + 1;
    RefreshEventBanner();
    // Asked again because the effect may have been cleared above.
    if (qitem.Active())
        qitem.RefreshQItemBanner();
}

} // namespace qel
