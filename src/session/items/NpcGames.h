#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

class CrowActor;
class SessionContext;
struct ChaosMachineFbMsg;
struct OddEvenFbMsg;
struct ScaleChangeFbMsg;

/// Two NPC games that the server runs: the odd-even gamble (a bet, then odd or even, doubling a win over rounds
/// or taking it) and the chaos machine (one bag item in, a random outcome out). The client offers the choices
/// through the HUD's prompts and shows the answers. Also the answer of a size-change card.
class NpcGames {
public:
    enum Step : int32_t { Bet = 0, Quit = 1, Pick = 2, Double = 3, Confirm = 4, Collect = 5 };

    static constexpr std::array<std::string_view, 9> ChaosFbText{
        "The machine broke down.",   "That item can't go in the machine.",
        "That isn't the right NPC.", "Non-drop items can't go in.",
        "Not enough gold.",          "Your bag is full.",
        "You're missing materials.", "The item couldn't be used up.",
        "No luck this time."};

    explicit NpcGames(SessionContext& session);

    void OpenOddEven(CrowActor& npc);
    void OpenChaosMachine(CrowActor& npc);
    void SendOddEven(int32_t step, int32_t odd, uint32_t gold) const;
    void AskOddEven();

private:
    void OnOddEvenFb(const OddEvenFbMsg& msg);
    void OnChaosFb(const ChaosMachineFbMsg& msg);
    void OnScaleChangeFb(const ScaleChangeFbMsg& msg);

    SessionContext& _session;
    uint32_t _gambleNpc = 0;
    uint32_t _gambleBet = 0;
};

} // namespace qel
