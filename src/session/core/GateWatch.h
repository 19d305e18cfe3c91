#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "base/Task.h"
#include "data/gate/LandGate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class CrowActor;
class SessionContext;
struct CrowInfo;
struct GateOutFbMsg;

/// The current map's gates and the bus and buggy stops: once a tick it decides what the gate prompt offers for
/// where the avatar stands, sends the gate-out request the player chooses and applies the answer. Prompts stay
/// away for the first seconds of a map, while a request waits for its answer and while a map is being entered.
class GateWatch {
public:
    /// A gate that one can leave by carries this flag.
    static constexpr uint32_t ExitFlag = 2;
    /// No prompt within this many seconds of the gates' loading.
    static constexpr float QuietSeconds = 3;
    /// A request without an answer is given up after this long.
    static constexpr float AnswerWait = 8;
    /// A gate refused for bad data is not offered again for this long.
    static constexpr float FailCooldown = 6;
    static constexpr uint32_t NoGate = 0xFFFFFFFF;
    /// Stop NPCs within this flat distance are considered.
    static constexpr float BuggyRange = 28;
    /// The player's lines for the gate-out results, from 1.
    static constexpr std::array<std::string_view, 13> GateOutFbText{"",
                                                                    "The move failed.",
                                                                    "Map data error.",
                                                                    "Gate data error.",
                                                                    "Map data error.",
                                                                    "Gate data error.",
                                                                    "That area's server isn't available.",
                                                                    "That area can't be entered right now.",
                                                                    "You don't meet that area's requirements.",
                                                                    "A club battle is in progress there.",
                                                                    "A club battle is in progress there.",
                                                                    "That map is locked during the club war.",
                                                                    "Gate data error."};

    /// One button of the gate prompt.
    struct Exit {
        std::string Name;
        std::function<void()> Go;
    };
    /// What the gate prompt offers; no exits: it is hidden.
    struct Prompt {
        std::string Text;
        std::vector<Exit> Exits;
    };

    explicit GateWatch(SessionContext& session);

    /// Takes the map's gate list and starts the quiet time; the prompt is hidden.
    void LoadGates(uint16_t mid, uint16_t sid);
    /// Once a tick.
    void UpdateGates();
    /// Asks to leave by exit `exit` of the gate with that id; nothing while a request waits.
    void RequestGateOut(uint32_t gateId, int exit);

    /// The exit's target map's name, else the gate's name, else "Map mid/sid".
    static std::string ExitName(const LandGate& gate, int exit);
    /// A bus or buggy stop NPC, by its record.
    static bool IsBusBuggyNpc(const CrowInfo& info);

    /// The nearest living stop NPC strictly within `range` across; none when there is none.
    CrowActor* FindNearBuggy(float range) const;
    /// The gate that belongs to the gate pad nearest to `p` within `range`; none when none.
    const LandGate* GateNearVisualPad(Vec3 p, float range) const;
    /// The gate that belongs to a stop NPC; none when none.
    const LandGate* GateLinkedToBuggy(const CrowActor& npc) const;
    /// The bus route of a stop NPC's talk: the first bus answer of a case that applies to the player; empty when
    /// there is none.
    std::string BusFileForNpc(const CrowActor& npc) const;
    /// The stops of a bus route as a gate prompt; a stop rides the bus from that NPC.
    void ShowBusStopsAsGatePrompt(CrowActor& npc, const std::string& busFile);
    /// Puts a gate pad in front of every stop NPC in view, replacing the pads added before.
    void RefreshBusBuggyMarkers();

    /// None when the map is unknown.
    const std::optional<std::vector<LandGate>>& Gates() const { return _gates; }
    /// The gate whose prompt is shown, by id; NoGate when none.
    uint32_t ShownGate() const { return _shownGate; }
    bool RequestWaiting() const { return _gateReq; }
    /// What the gate prompt shows now.
    const Prompt& Offered() const { return _prompt; }

private:
    void OnGateOutFb(const GateOutFbMsg& msg);
    Task<> RefreshBusBuggyMarkersSoon();
    void AddBusBuggyMarkers();
    bool Eligible(const LandGate& gate) const;
    const LandGate* FindGate(uint32_t id) const;
    void ShowGate(const LandGate* gate);
    void Offer(std::string text, std::vector<Exit> exits);
    void HidePrompt();

    SessionContext& _session;
    Prompt _prompt;
    std::optional<std::vector<LandGate>> _gates;
    uint32_t _shownGate = NoGate;
    /// The stop NPC whose bus prompt is shown (_stopShown).
    Handle<CrowActor> _shownBuggy;
    bool _stopShown = false;
    float _mapLoadedAt = 0;
    bool _gateReq = false;
    float _gateReqAt = -100;
    uint32_t _gateFailId = NoGate;
    float _gateFailCooldownUntil = 0;
};

} // namespace qel
