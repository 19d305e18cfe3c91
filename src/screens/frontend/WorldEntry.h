#pragma once

#include "base/Handle.h"
#include "base/Task.h"
#include "net/LobbyCharacter.h"
#include "session/HandOver.h"

#include <string>

namespace qel {

class FrontEnd;
class LiveSession;

/// Takes a chosen character into the world, and brings the player back after the world was left: entering from
/// character select, resuming after a lost link, and returning to character select. All three share one
/// sign-in step and the first two one field-join step. While the session builds the map the loading screen
/// follows its progress; once the world is ready the front end fades out.
class WorldEntry {
public:
    /// Seconds of real time that the session may take to report the character in the world.
    static constexpr float WorldDeadline = 20;
    static constexpr int ResumeAttempts = 10;
    static constexpr float ResumeDelay = 4;
    static constexpr int ReturnAttempts = 8;
    static constexpr float ReturnDelay = 3;
    /// Seconds of the fade that reveals the world.
    static constexpr float RevealSeconds = 0.4f;

    explicit WorldEntry(FrontEnd& frontEnd) : _frontEnd(frontEnd) {}

    void OnEnterWorld();
    Task<> ResumeFlow(ReconnectInfo record);
    Task<> CharSelectFlow(CharSelectResume record);
    /// The loading screen's bar, its line and subtitle for a progress report.
    void SetLoading(std::string_view text, float fraction);
    static bool IsLoadingAssetName(std::string_view text);

    /// The session that the last join added, while it exists.
    LiveSession* Session() const { return _session.Get(); }

    /// Makes the agent link the front end's own again before a request of its own. After an entry that timed out
    /// the link belongs to the late session, which reads every message on it; a request sent there would lose
    /// its answer. That session goes, and the client signs in afresh with its account on the same server.
    /// Empty when the front end's client is ready; otherwise why it could not sign in.
    Task<std::string> TakeBackAgent();

private:
    /// Why a step failed, and whether trying again may help.
    struct Outcome {
        bool Ok = false;
        std::string Reason;
        /// Wrong user name or password (login results 1 and 5): trying again cannot help.
        bool BadCredentials = false;
    };

    Task<> EnterFlow(LobbyCharacter character);
    /// A fresh connection: the server list, then the agent login on `serverPick` (server 0 when out of range).
    Task<Outcome> SignIn(std::string user, std::string pass, int32_t serverPick);
    /// The join: field address, field server, and the session, which must report the world in time.
    Task<Outcome> JoinField(LobbyCharacter character, float fieldFraction, float waitFraction);
    /// Closes and destroys the session and links of an earlier attempt.
    void DropEarlierSession();
    Task<> Reveal();

    FrontEnd& _frontEnd;
    Handle<LiveSession> _session;
};

} // namespace qel
