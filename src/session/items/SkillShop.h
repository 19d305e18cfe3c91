#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

class SessionContext;
struct GatheringFbMsg;
struct PurchaseSkillFbMsg;
struct SkillInfo;

/// Skills bought for gold from the skill tree: the client checks what the first level needs, asks to confirm and
/// sends the purchase; the server's answer is one line.
class SkillShop {
public:
    /// The stat names of the refusal, by stat index; indices 2 and 4 both read "Int".
    static constexpr std::array<std::string_view, 6> StatLabels{"Pow", "Vit", "Int", "Dex", "Int", "Stm"};
    static constexpr std::array<std::string_view, 5> PurchaseSkillFbText{
        "The skill couldn't be learned.", "You already know that skill.", "You don't meet that skill's requirements.",
        "Not enough gold.", "That skill can't be learned."};

    explicit SkillShop(SessionContext& session);

    void BuySkill(const SkillInfo* skill, uint32_t price);

private:
    void OnPurchaseSkillFb(const PurchaseSkillFbMsg& msg);

    SessionContext& _session;
};

/// The gathering bar that follows the server's gathering answer, the redraw of the HUD's point counters after a
/// point value changed, and the request that deposits premium points. Whether a gathering runs is the character's
/// state (CharacterExtras), whose completion and cancel messages end it.
class GatherBar {
public:
    static constexpr uint32_t DefaultMilliseconds = 3000;

    explicit GatherBar(SessionContext& session);

    void OnGatherFb(const GatheringFbMsg& msg);
    /// Once a tick: the bar's text once its time has run out.
    void UpdateParity();
    /// Redraws the point strip, the only place that shows the counters.
    void RefreshPointsHud();
    void DepositVumPoints(uint32_t amount) const;

private:
    SessionContext& _session;
    float _gatherEndsAt = 0;
};

} // namespace qel
