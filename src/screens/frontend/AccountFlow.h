#pragma once

#include "base/Task.h"

#include <cstdint>
#include <string>

namespace qel {

class FrontEnd;
struct LobbyCharacter;

/// From the login screen to the character list: the login server's status probe, the login (server list,
/// then an agent login on the first server to check the account), the server rows, the agent login on the
/// chosen server, and the character list with the selected character's info.
class AccountFlow {
public:
    /// The channel is full: the account is fine and another server may be chosen.
    static constexpr uint16_t ChannelFull = 15;
    /// Seconds of real time that a login may take before it counts as unreachable.
    static constexpr float LoginCap = 25;

    explicit AccountFlow(FrontEnd& frontEnd) : _frontEnd(frontEnd) {}

    /// The start-up probe of the login server; it never sets Busy.
    Task<> CheckServers();
    void OnLogin();
    void OnContinue();
    void PopulateServers();
    void SelectServer(int32_t index);
    void PopulateCharacters();
    /// The characters screen's line naming the server of the client's list that the account is signed in to.
    void ShowServerLine(size_t pick);
    void SelectCharacter(int32_t index);
    bool CanCreateCharacter() const;

    /// Every refusal other than acceptance and a full channel: the credentials are wrong.
    static bool CredentialRejectsServerSelect(uint16_t result) { return result != 0 && result != ChannelFull; }
    /// "I" .. "X" for 1 .. 10, decimal digits otherwise.
    static std::string Roman(int32_t n);
    /// "Low", "Medium", "High", or "—" when the server has no capacity.
    static std::string LoadWord(int32_t current, int32_t max);
    /// "LV. 12 · ARCHER · PHOENIX", letter-spaced: the line under a character's name.
    static std::string CharacterLine(const LobbyCharacter& character);

private:
    Task<> LoginFlow();
    Task<> AgentFlow();
    /// Drives the client's server-list fetch, showing its progress texts; with a cap, gives up after it.
    Task<> FetchServers(float capSeconds);

    FrontEnd& _frontEnd;
};

} // namespace qel
