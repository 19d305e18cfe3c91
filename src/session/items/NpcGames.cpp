/*
 * Runs the player's side of the odd-even gamble and the chaos machine, and says aloud what the
 * server answers. A gamble starts with OpenOddEven, which keeps the NPC's id and the bet; from
 * then on the server's codes drive it, as OnOddEvenFb asks for a pick, offers to double or
 * collects. SendOddEven reads the kept id, so OpenOddEven must come first. The chaos machine keeps
 * no state between steps: its callbacks carry the chosen cell, item id and NPC record until one
 * message is sent.
 */
#include "session/items/NpcGames.h"

#include "base/NumberFormat.h"
#include "base/Text.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/items/NpcGamesMessages.h"
#include "session/items/NpcReply.h"
#include "world/CrowActor.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

// One past the last index of the nine-entry ChaosFbText, so success has no line there and must be
// tested before the table is read.
constexpr int32_t ChaosSuccess = 9;

} // namespace

NpcGames::NpcGames(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &NpcGames::OnOddEvenFb);
    t.On(this, &NpcGames::OnChaosFb);
    t.On(this, &NpcGames::OnScaleChangeFb);
}

void NpcGames::SendOddEven(int32_t step, int32_t odd, uint32_t gold) const
{
    _session.Send(OddEvenMsg{.Npc = _gambleNpc, .Step = step, .Odd = odd, .Gold = gold});
}

void NpcGames::OpenOddEven(CrowActor& npc)
{
    // Kept before the prompt opens, because the bet callback and the later rounds address the NPC
    // by this id.
    _gambleNpc = npc.GlobId;
    _session.Ask().ShowInput("Odd or even: your bet (gold)", "Gold", true, [this](const std::string& text) {
        // Zero is refused along with text that is no number; " 500 " is trimmed and gives 500.
        const auto bet = ParseNumber<uint32_t>(Trim(text));
        if (!bet || *bet == 0) {
            _session.Say("Enter how much gold to bet.");
            return;
        }
        // Betting the whole purse is allowed: with 500 gold, 500 passes and 501 is refused.
        if (_session.State.Money < *bet) {
            _session.Say("You don't have that much gold.");
            return;
        }
        // Stored only once the bet has passed the checks; AskOddEven shows it in its question.
        _gambleBet = *bet;
        SendOddEven(Bet, 0, *bet);
    });
}

void NpcGames::AskOddEven()
{
    // Builds a button's callback with the choice captured by value, 1 for odd and 0 for even. Pick
    // must go out before Confirm, since only Pick carries the choice.
    const auto pick = [this](int32_t odd) {
        return [this, odd] {
            SendOddEven(Pick, odd, 0);
            SendOddEven(Confirm, 0, 0);
        };
    };
    _session.Ask().ShowActions(fmt::format("Bet {} gold: odd or even?", FormatGrouped(_gambleBet)),
                               {{"Odd", pick(1)}, {"Even", pick(0)}, {"Quit", [this] { SendOddEven(Quit, 0, 0); }}});
}

void NpcGames::OnOddEvenFb(const OddEvenFbMsg& msg)
{
    // Anything but 1 reads as even. Only the win and loss lines, codes 5 and 6, use it.
    const std::string_view outcome = msg.Outcome == 1 ? "Odd" : "Even";
    switch (msg.Code) {
    case 0:
    case 7:
        AskOddEven();
        return;
    case 2:
        _session.Say("Not enough gold for that bet.");
        return;
    case 3:
        _session.Say("That bet is over the limit.");
        return;
    // No choice to double is offered here; the winnings are collected at once.
    case 4:
        _session.Say("That's the last round; take your winnings.");
        SendOddEven(Collect, 0, 0);
        return;
    case 5:
        _session.Ask().ShowActions(
            fmt::format("{}! You win {} gold (round {}).", outcome, FormatGrouped(msg.Winnings), msg.Round),
            {{"Double or nothing", [this] { SendOddEven(Double, 0, 0); }},
             {"Take the gold", [this] { SendOddEven(Collect, 0, 0); }}});
        return;
    case 6:
        _session.Say(std::string(outcome) + ". You lost the bet.");
        return;
    case 8:
        _session.Say("Winnings collected.");
        return;
    default:
        _session.Say("The game can't be played right now.");
        return;
    }
}

void NpcGames::OpenChaosMachine(CrowActor& npc)
{
    std::vector<PromptAction> choices;
    // Taken as a number now, so the callbacks below need no reference to the NPC when they run
    // later.
    const uint32_t record = NpcReply::RecordId(&npc);
    for (const auto& item : _session.State.Inventory) {
        if (!item->Info())
            continue;
        const std::string name = item->DisplayName();
        choices.push_back(
            {name, [this, x = item->X, y = item->Y, id = item->Id, name, record] {
                 _session.Ask().ShowConfirm(
                     "Chaos machine", "Put " + name + " in the chaos machine?", [this, x, y, id, record](bool yes) {
                         if (!yes)
                             return;
                         // The bag may have changed while the box was open: the item must still
                         // lie in its cell, or another would go into the machine.
                         const auto now = Bag::BagItemAt(_session.State, x, y);
                         if (!now || now->Id != id) {
                             _session.Say("That item is no longer in your bag.");
                             return;
                         }
                         // The machine is addressed by the NPC's record id, not by the global id
                         // the gamble uses.
                         _session.Send(ChaosMachineMsg{
                             .X = static_cast<uint16_t>(x), .Y = static_cast<uint16_t>(y), .NpcRecord = record});
                     });
             }});
    }
    if (choices.empty()) {
        _session.Say("Your bag is empty.");
        return;
    }
    _session.Ask().ShowActions("Chaos machine: which item?", std::move(choices));
}

void NpcGames::OnChaosFb(const ChaosMachineFbMsg& msg)
{
    const int32_t code = msg.Code;
    // With 9 and everything outside 0 to 9 handled first, 0 to 8 remain, which all fit the table:
    // code 4 says "Not enough gold."
    if (code == ChaosSuccess)
        _session.Say("Success! Check your bag.");
    else if (code < 0 || code >= 10)
        _session.Say("The machine failed.");
    else
        _session.Say(ChaosFbText[static_cast<size_t>(code)]);
}

void NpcGames::OnScaleChangeFb(const ScaleChangeFbMsg& msg)
{
    switch (msg.Code) {
    case 1:
        // The scale is a factor, shown in per cent: 1.25 becomes 125%.
        _session.Say("Size changed to " + FormatFixed(msg.Scale * 100, 0) + "%.");
        return;
    case 2:
        _session.Say("You don't have the size card.");
        return;
    default:
        _session.Say("Your size couldn't be changed.");
        return;
    }
}

} // namespace qel
