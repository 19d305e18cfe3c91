#pragma once

#include "base/Bytes.h"
#include "base/Signal.h"
#include "session/social/EventRegistryMessages.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class SessionContext;

/// The six scheduled PvP events: one entry each, its state and time left from the server's event messages, the
/// HUD's event banner, registration requests, and the server-wide speed and power events. Entries live as long
/// as the session and change in place, so screens may keep pointers to them. Times are game seconds.
class EventRegistry {
public:
    enum class EventState : int32_t { Off = 0, Register = 1, Battle = 2, Reward = 3 };

    /// The longest wait that an event's timer counts down: a week, the events' schedule. Longer, broken or
    /// negative seconds from the wire count as this or as none.
    static constexpr float MaxEventSeconds = 7 * 86400;
    /// The game time at which `seconds` from now run out, bounded as above.
    static float EndsIn(float seconds);

    /// One scheduled event and the message types that belong to it.
    struct PvpEvent {
        std::string Name;
        /// First of the five state message types Base+0 .. Base+4.
        int32_t Base = 0;
        int32_t RegisterReq = 0;
        int32_t RegisterFb = 0;
        /// 0: the event announces no winner.
        int32_t Winner = 0;
        bool HasContri = false;
        bool HasTeam = false;
        bool HasHash = true;
        bool ClubEvent = false;
        /// The winner is a team (A/B), not a school.
        bool TeamWinner = false;
        EventState State = EventState::Off;
        float EndsAt = 0;
        bool Registered = false;
        std::span<const std::string_view> FbText;

        float SecondsLeft() const;
    };

    static constexpr int32_t EventFactBrd = 3556, EventFactEndBrd = 3557;
    static constexpr int32_t KindMoveSpeed = 1, KindAttackSpeed = 2, KindAttackPower = 4;
    /// Bytes of the device digest field in a registration request.
    static constexpr size_t HashBytes = EventRegistration::DigestWidth;

    explicit EventRegistry(SessionContext& session);

    std::vector<PvpEvent>& Events() { return _events; }
    const std::vector<PvpEvent>& Events() const { return _events; }
    /// The first entry of that name; null when none.
    PvpEvent* Find(std::string_view name);
    PvpEvent* Tyranny() { return Find("Tyranny"); }
    PvpEvent* SchoolWars() { return Find("School Wars"); }
    PvpEvent* Ctf() { return Find("Capture the Flag"); }
    PvpEvent* Woe() { return Find("War of Emperium"); }
    PvpEvent* Cdm() { return Find("Club Death Match"); }
    PvpEvent* Pbg() { return Find("PBG"); }

    /// Sets the state and its end, says `notice` when there is one, and refreshes the menu.
    void SetEventState(PvpEvent& e, EventState s, float seconds, const char* notice);
    /// The banner shows the last event in battle, or failing that the first whose registration is open; a line
    /// held on it stays until its time is over.
    void RefreshEventBanner();
    /// Puts `text` on the event banner (empty hides it); the banner redraws on the next frame.
    void ShowEventBanner(std::string text);
    /// Puts `text` on the event banner and keeps it there for `seconds` of game time: until then no refresh takes
    /// the banner back.
    void HoldEventBanner(std::string text, float seconds);
    /// What the event banner shows; empty while it is hidden.
    const std::string& EventBanner() const { return _banner; }
    /// Asks to register in `e`, or to cancel when registered; the reply decides. `team` is 0 or 1.
    void ToggleEventRegistration(const PvpEvent& e, int team);
    /// Once a frame: ends a question-item effect on time; refreshes the banners once a second.
    void UpdateEvents();

    /// The registration request of `e` (header included).
    Bytes RegistrationRequest(const PvpEvent& e, int team) const;
    /// The body of that request.
    EventRegistration Registration(const PvpEvent& e, int team) const;
    /// Two MD5 digests of the device's stored random identifier, as hyphenated upper-case hex; made once.
    static const std::string& DeviceHash();

    /// The server's movement and attack speed events, percent; 0 when none runs.
    int32_t GmSpeedPct() const { return _gmSpeedPct; }
    int32_t GmAttackSpeedPct() const { return _gmAttackSpeedPct; }

    /// An entry's state, end, registration or the banner changed.
    Signal<> Changed;

private:
    void OnMessage(PvpEvent& e, ByteSpan msg);
    void OnStateMessage(PvpEvent& e, int step, const EventStateMsg& msg);
    void OnRegisterFb(PvpEvent& e, const EventRegisterFbMsg& msg);
    void OnWinner(const PvpEvent& e, const EventWinnerMsg& msg);
    void OnEventFact(const EventFactBrdMsg& msg);
    void OnEventFactEnd(const EventFactEndBrdMsg& msg);
    void ApplyEventFact(int32_t kind, int32_t pct, bool end);
    void Refresh();

    SessionContext& _session;
    std::vector<PvpEvent> _events;
    float _nextEventBanner = 0;
    std::string _banner;
    /// Game time until which a held line keeps the banner.
    float _bannerHeldUntil = 0;
    int32_t _gmSpeedPct = 0;
    int32_t _gmAttackSpeedPct = 0;
};

} // namespace qel
