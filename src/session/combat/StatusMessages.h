#pragma once

#include "base/Bytes.h"
#include "base/Handle.h"
#include "base/Math.h"
#include "combat/ForcedSlide.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class CombatState;
class CrowActor;
class MeleeLoop;
class SceneObject;
class SessionContext;

/// The server's word on skill state: forced moves (push, pull, dash, shift, teleport) and the slides that walk
/// them, cancelled and expired skills, skill costs paid, item cool-downs and the scaling of skill cool-downs,
/// and the security check's prompt. It also draws the cool-down sweeps of the skill and action slots.
class StatusMessages {
public:
    StatusMessages(SessionContext& session, CombatState& combat, MeleeLoop& melee);

    /// The sweep of one slot: the share of the delay still to run and the seconds left; both 0 when ready.
    struct SlotCooldown {
        float Fraction = 0;
        float SecondsLeft = 0;
    };
    /// A shorter security-check deadline is lengthened to this.
    static constexpr float CaptchaMinSeconds = 5;
    /// The prompt closes itself this long after its deadline.
    static constexpr float CaptchaGraceSeconds = 2;

    /// Once a frame: advances the forced moves.
    void UpdateSlides();
    void ClearSlides() { _slides.clear(); }
    bool Sliding() const { return !_slides.empty(); }
    /// Stretches what is left of a skill's cool-down.
    void ScaleCooldown(uint32_t skillId, float factor);
    /// Works out the sweeps of the ten skill slots and the six action slots and draws them on the HUD.
    void UpdateCooldownHud();
    const std::array<SlotCooldown, 10>& SkillSweeps() const { return _skillSweeps; }
    const std::array<SlotCooldown, 6>& ItemSweeps() const { return _itemSweeps; }
    /// Seconds until the item can be used again: the longer of its own and its type's delay.
    float ItemCooldownLeft(uint32_t itemId) const;
    /// (Re)opens the security-check prompt.
    void ShowCaptcha();
    /// Closes a prompt whose deadline passed a while ago.
    void ExpireCaptcha();
    bool CaptchaOpen() const { return _captchaOpen; }
    uint32_t CaptchaCode() const { return _captchaShown; }
    /// The prompt's answer: a number is sent, anything else asks again.
    void AnswerCaptcha(const std::string& typed);

private:
    struct Slide {
        Handle<SceneObject> Transform;
        /// None for the player's own avatar.
        Handle<CrowActor> Actor;
        bool Player = false;
        ForcedSlide Move;
    };

    void OnSkillMove(ByteSpan message);
    void OnSkillTeleport(ByteSpan message);
    void Move(ByteSpan message, bool teleport);
    void OnSkillExpire(ByteSpan message);
    void OnSkillConsume(ByteSpan message);
    void OnSkillCancel(ByteSpan message);
    void OnItemCooltime(ByteSpan message);
    void OnItemCooltimeError(ByteSpan message);
    void OnDeathTimer(ByteSpan message);
    void OnSkillDelayAdjust(ByteSpan message);
    void OnSkillDelayAdjustMulti(ByteSpan message);
    void OnCaptchaShow(ByteSpan message);
    void OnCaptchaFb(ByteSpan message);

    SessionContext& _session;
    CombatState& _combat;
    MeleeLoop& _melee;
    std::vector<Slide> _slides;
    std::array<SlotCooldown, 10> _skillSweeps{};
    std::array<SlotCooldown, 6> _itemSweeps{};
    /// The open prompt's code; a code of 0 is a real code, so whether one is open is kept apart.
    uint32_t _captchaShown = 0;
    bool _captchaOpen = false;
    float _captchaEndsAt = 0;
};

} // namespace qel
