#pragma once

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
struct CaptchaInputFbMsg;
struct CaptchaShowMsg;
struct ItemCooltimeErrorMsg;
struct ItemCooltimeUpdateMsg;
struct SkillCancelBrdMsg;
struct SkillConsumeFbMsg;
struct SkillDelayAdjustMsg;
struct SkillDelayAdjustMultiMsg;
struct SkillExpireFbMsg;
struct SkillMoveLayout;
struct SkillTeleportBrdMsg;

/// The server's word on skill state: forced moves (push, pull, dash, shift, teleport) and the slides that walk
/// them, cancelled and expired skills, skill costs paid, item cool-downs and the scaling of skill cool-downs,
/// and the security check's prompt. It also works out the cool-down sweeps of the skill and action slots, which
/// their presenter draws.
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
    /// A longer deadline is cut to this: the prompt blocks the HUD, and a far deadline would never close it.
    static constexpr float CaptchaMaxSeconds = 600;
    /// The prompt closes itself this long after its deadline.
    static constexpr float CaptchaGraceSeconds = 2;
    /// The longest item cool-down taken from the server, seconds.
    static constexpr int64_t MaxItemCooldownSeconds = 3600;

    /// Once a frame: advances the forced moves.
    void UpdateSlides();
    void ClearSlides() { _slides.clear(); }
    bool Sliding() const { return !_slides.empty(); }
    /// Stretches what is left of a skill's cool-down.
    void ScaleCooldown(uint32_t skillId, float factor);
    /// Works out the sweeps of the ten skill slots and the six action slots.
    void UpdateCooldownHud();
    const std::array<SlotCooldown, 10>& SkillSweeps() const { return _skillSweeps; }
    const std::array<SlotCooldown, 6>& ItemSweeps() const { return _itemSweeps; }
    /// Seconds until the item can be used again: the longer of its own and its type's delay.
    float ItemCooldownLeft(uint32_t itemId) const;
    /// (Re)opens the security-check prompt on the next draw.
    void ShowCaptcha();
    /// Closes a prompt whose deadline passed a while ago.
    void ExpireCaptcha();
    bool CaptchaOpen() const { return _captchaOpen; }
    uint32_t CaptchaCode() const { return _captchaShown; }
    /// Game time of the prompt's deadline.
    float CaptchaEndsAt() const { return _captchaEndsAt; }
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

    /// Any of the four sliding moves, which share one layout.
    template <class M>
    void OnSkillMove(const M& msg)
    {
        Move(msg, false);
    }
    void OnSkillTeleport(const SkillTeleportBrdMsg& msg);
    void Move(const SkillMoveLayout& msg, bool teleport);
    void OnSkillExpire(const SkillExpireFbMsg& msg);
    void OnSkillConsume(const SkillConsumeFbMsg& msg);
    void OnSkillCancel(const SkillCancelBrdMsg& msg);
    void OnItemCooltime(const ItemCooltimeUpdateMsg& msg);
    void OnItemCooltimeError(const ItemCooltimeErrorMsg& msg);
    /// Either server's notice that no revive time is left.
    template <class M>
    void OnDeathTimer(const M&)
    {
        SayNoReviveTime();
    }
    void SayNoReviveTime();
    void OnSkillDelayAdjust(const SkillDelayAdjustMsg& msg);
    void OnSkillDelayAdjustMulti(const SkillDelayAdjustMultiMsg& msg);
    void OnCaptchaShow(const CaptchaShowMsg& msg);
    void OnCaptchaFb(const CaptchaInputFbMsg& msg);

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
