/*
 * Applies the server's word on skills, cool-downs and the security check to the player's combat
 * state and to actors in the scene. The constructor subscribes the handlers. A forced move either
 * places its object at once or becomes an entry in _slides, which UpdateSlides advances until it
 * arrives or its object is gone. Cool-down messages write to the tables in CombatState, and
 * UpdateCooldownHud turns those into one sweep per slot. The security check is a small state kept
 * in _captchaOpen, _captchaShown and _captchaEndsAt: a server message opens it, and a verdict or
 * ExpireCaptcha closes it.
 */
#include "session/combat/StatusMessages.h"

#include "base/Math.h"
#include "base/Text.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/StatusMessagesMessages.h"
#include "session/core/MovementSync.h"
#include "session/world/ActorWire.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qel {
namespace {

// Values of CaptchaInputFbMsg::Result. Any other value, including the 0 of a message without a
// result, counts as a failed check.
constexpr int32_t CaptchaWrong = 1;
constexpr int32_t CaptchaVerified = 2;

// An entry started at 10 and ending at 14 gives, at time 11, 3 seconds left and a fraction of
// 0.75. A missing or finished entry gives a zeroed sweep. The floor of 0.01 keeps the division
// finite when an entry's start and end coincide.
StatusMessages::SlotCooldown Sweep(const CooldownTable::Entry* entry, float now)
{
    if (!entry || entry->End <= now)
        return {};
    const float left = entry->End - now;
    return {.Fraction = left / std::max(0.01f, entry->End - entry->Start), .SecondsLeft = left};
}

} // namespace

StatusMessages::StatusMessages(SessionContext& session, CombatState& combat, MeleeLoop& melee)
    : _session(session), _combat(combat), _melee(melee)
{
    MessageTable& table = session.Messages;
    table.On(this, &StatusMessages::OnSkillMove<SkillPushBrdMsg>);
    table.On(this, &StatusMessages::OnSkillMove<SkillPullBrdMsg>);
    table.On(this, &StatusMessages::OnSkillMove<SkillDashBrdMsg>);
    table.On(this, &StatusMessages::OnSkillMove<SkillPositionShiftBrdMsg>);
    table.On(this, &StatusMessages::OnSkillTeleport);
    table.On(this, &StatusMessages::OnSkillExpire);
    table.On(this, &StatusMessages::OnSkillConsume);
    table.On(this, &StatusMessages::OnSkillCancel);
    table.On(this, &StatusMessages::OnItemCooltime);
    table.On(this, &StatusMessages::OnItemCooltimeError);
    table.On(this, &StatusMessages::OnDeathTimer<DeathTimerFbFieldMsg>);
    table.On(this, &StatusMessages::OnDeathTimer<DeathTimerFbAgentMsg>);
    table.On(this, &StatusMessages::OnSkillDelayAdjust);
    table.On(this, &StatusMessages::OnSkillDelayAdjustMulti);
    table.On(this, &StatusMessages::OnCaptchaShow);
    table.On(this, &StatusMessages::OnCaptchaFb);
}

void StatusMessages::OnSkillTeleport(const SkillTeleportBrdMsg& msg)
{
    Move(msg, true);
}

// Shared by the four sliding moves and the teleport. Nothing changes until the destination has
// passed the check and the object has been found, so a message about an unknown actor leaves the
// running slides alone.
void StatusMessages::Move(const SkillMoveLayout& msg, bool teleport)
{
    // A destination that is not finite would leave the actor nowhere.
    if (!ActorWire::SanePos(msg.Destination))
        return;
    // Snapped before the slide is built, so the slide's end, the avatar's server position and an
    // instant placement all use the same point on the ground.
    const Vec3 destination = Ground::Snap(msg.Destination);
    const float speed = teleport ? 0 : msg.Speed;

    Slide slide{.Move = ForcedSlide::Toward(destination, speed)};
    if (_session.Actors.IsMe(msg.CrowKind, msg.Id)) {
        SceneObject* avatar = _combat.Avatar();
        if (!avatar)
            return;
        // The player's attack and chase end before the avatar is moved for them. MovementSync is
        // given the destination straight away, even though a slide still needs several frames to
        // get there.
        _melee.StopAttack();
        _melee.EndChase();
        _session.Get<MovementSync>().ResetServerPos(destination);
        slide.Transform = *avatar;
        slide.Player = true;
    } else {
        CrowActor* actor = _session.Actors.Anyone(msg.CrowKind, msg.Id);
        if (!actor)
            return;
        // The actor is teleported to the place where it already stands, so the slide sets out from
        // its present position.
        actor->Teleport(actor->Object().Position());
        slide.Transform = actor->Object();
        slide.Actor = *actor;
    }
    // An object has at most one slide, and the latest move wins. This also runs before a teleport:
    // an older slide left in the list would drag the object away from its new place on the next
    // update.
    std::erase_if(_slides, [&](const Slide& s) { return s.Transform == slide.Transform; });
    // A sliding message whose move ForcedSlide judges instant is placed at once, just like a
    // teleport, and never enters the list.
    if (teleport || slide.Move.Instant()) {
        slide.Transform->SetPosition(destination);
        if (slide.Player)
            if (CharacterLocomotion* move = _combat.Locomotion())
                move->ResetNav();
        return;
    }
    _slides.push_back(std::move(slide));
}

void StatusMessages::UpdateSlides()
{
    const float dt = Time::Delta();
    // Runs from the back, so erasing an entry only shifts those already visited.
    for (size_t i = _slides.size(); i-- > 0;) {
        Slide& slide = _slides[i];
        SceneObject* transform = slide.Transform.Get();
        if (!transform) {
            _slides.erase(_slides.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const Vec3 advanced = slide.Move.Advance(transform->Position(), dt);
        // The step is taken first and then put on the ground. Arrival is judged from both points,
        // since the ground may change what the step produced.
        const Vec3 placed = Ground::Snap(advanced);
        transform->SetPosition(placed);
        if (!slide.Move.ArrivedAt(placed, advanced))
            continue;
        // Ends exactly on the destination, whatever the last step left over. The entry is erased
        // last because slide refers into the vector.
        transform->SetPosition(slide.Move.Destination);
        if (slide.Player)
            if (CharacterLocomotion* move = _combat.Locomotion())
                move->ResetNav();
        _slides.erase(_slides.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void StatusMessages::OnSkillExpire(const SkillExpireFbMsg& msg)
{
    // The id packs two numbers, the low 16 bits and the high 16 bits: 0x00020005 is looked up as 5
    // and 2. A skill not in the game data still gets a general notice.
    const SkillInfo* skill = GameData::FindSkill(msg.SkillId & 0xFFFF, msg.SkillId >> 16);
    _session.Say(skill ? skill->Name() + " has expired." : std::string("A skill has expired."));
}

void StatusMessages::OnSkillConsume(const SkillConsumeFbMsg& msg)
{
    // The short form of the message carries no combat points; the stored value then stays instead
    // of dropping to zero.
    if (msg.CombatPoints)
        _session.State.CombatPoints = *msg.CombatPoints;
    _combat.SetGauges(msg.Hp, msg.Mp, msg.Sp);
}

void StatusMessages::OnSkillCancel(const SkillCancelBrdMsg& msg)
{
    // Stays null when the id is neither the player's nor a known player character's, and the
    // message then has no effect.
    CharacterAnimator* anim = nullptr;
    if (msg.GaeaId == _session.Actors.MyGaeaId)
        anim = _combat.PlayerAnim();
    else if (CrowActor* other = _session.Actors.Pc(msg.GaeaId))
        anim = other->Anim.Get();
    if (anim && anim->Busy())
        anim->CancelOneShot();
}

void StatusMessages::OnItemCooltime(const ItemCooltimeUpdateMsg& msg)
{
    // Only the difference of the server's clock counts, as seconds. Clocks so far apart that the difference does
    // not fit are nonsense, and start nothing; a span beyond the longest delay an item has is cut to that, so
    // that no sweep stays on a slot for good.
    const std::optional<int64_t> span = CheckedSub(msg.End, msg.Start);
    if (!span || *span <= 0)
        return;
    // The key is an item type or an item id depending on KeyKind, and the two are kept in separate
    // tables. The span runs from the local time of arrival: Start 1000 and End 1030 give 30
    // seconds from now, while a span of 5000 is cut to 3600.
    CooldownTable& table = msg.KeyKind == ItemCooltimeUpdateMsg::ByType ? _combat.ItemCoolByType : _combat.ItemCoolById;
    table.Start(msg.Key, static_cast<float>(std::min<int64_t>(*span, MaxItemCooldownSeconds)), CombatState::Now());
}

void StatusMessages::OnItemCooltimeError(const ItemCooltimeErrorMsg&)
{
    _session.Say("That item is still cooling down.");
}

void StatusMessages::SayNoReviveTime()
{
    _session.Say("No revive time left.");
}

void StatusMessages::ScaleCooldown(uint32_t skillId, float factor)
{
    _combat.SkillCool.Scale(skillId, factor, CombatState::Now());
}

void StatusMessages::OnSkillDelayAdjust(const SkillDelayAdjustMsg& msg)
{
    ScaleCooldown(msg.SkillId, msg.Factor);
}

void StatusMessages::OnSkillDelayAdjustMulti(const SkillDelayAdjustMultiMsg& msg)
{
    for (const SkillDelayAdjustMultiMsg::Entry& entry : msg.Entries)
        ScaleCooldown(entry.SkillId, entry.Factor);
}

float StatusMessages::ItemCooldownLeft(uint32_t itemId) const
{
    const float now = CombatState::Now();
    // An item missing from the game data has no known type, so only the delay under its own id
    // counts.
    const ItemInfo* item = GameData::FindItem(itemId & 0xFFFF, itemId >> 16);
    const float byId = _combat.ItemCoolById.Left(itemId, now);
    return item ? std::max(byId, _combat.ItemCoolByType.Left(item->ItemType, now)) : byId;
}

void StatusMessages::UpdateCooldownHud()
{
    const float now = CombatState::Now();
    for (int slot = 0; slot < static_cast<int>(_skillSweeps.size()); ++slot) {
        const SkillInfo* skill = _combat.SkillInSlot(slot);
        _skillSweeps[static_cast<size_t>(slot)] =
            skill ? Sweep(_combat.SkillCool.Find(skill->Id()), now) : SlotCooldown{};
    }
    const auto& quick = _session.State.ActionQuick;
    for (size_t slot = 0; slot < _itemSweeps.size(); ++slot) {
        // Cleared first, so each early continue below leaves the slot showing ready. The action
        // list may also be shorter than the row of sweeps.
        _itemSweeps[slot] = {};
        if (slot >= quick.size() || quick[slot] == PlayerState::EmptySlot)
            continue;
        const uint32_t itemId = quick[slot];
        const float left = ItemCooldownLeft(itemId);
        if (left <= 0)
            continue;
        const CooldownTable::Entry* byId = _combat.ItemCoolById.Find(itemId);
        const ItemInfo* item = GameData::FindItem(itemId & 0xFFFF, itemId >> 16);
        // Picks the delay that left came from, so the fraction is measured against the right span.
        // With 3 seconds left by id and 8 by type, left is 8 and the type's entry is used. The
        // 0.01 allows for rounding between the two ways of working out the time left.
        const CooldownTable::Entry* entry = byId && byId->End - now >= left - 0.01f ? byId
                                            : item ? _combat.ItemCoolByType.Find(item->ItemType)
                                                   : byId;
        if (entry)
            _itemSweeps[slot] = {.Fraction = left / std::max(0.01f, entry->End - entry->Start), .SecondsLeft = left};
    }
    // The slots' presenter compares the sweeps with what it drew.
}

void StatusMessages::OnCaptchaShow(const CaptchaShowMsg& msg)
{
    // A second message while a prompt is open replaces both its code and its deadline.
    _captchaShown = msg.Code;
    _captchaOpen = true;
    // A wait of 2 becomes 5 and one of 9000 becomes 600. NaN and infinity are caught first and get
    // the minimum.
    _captchaEndsAt =
        CombatState::Now() +
        (std::isfinite(msg.Seconds) ? Clamp(msg.Seconds, CaptchaMinSeconds, CaptchaMaxSeconds) : CaptchaMinSeconds);
    ShowCaptcha();
}

void StatusMessages::ShowCaptcha()
{
    _session.Mark(View::Captcha);
}

void StatusMessages::AnswerCaptcha(const std::string& typed)
{
    const std::string_view text = Trim(typed);
    uint32_t number = 0;
    // The whole trimmed text must be one unsigned 32-bit number: " 42 " is sent as 42, while
    // "12a", "-5" and "4294967296" are asked for again. Sending does not close the prompt; it
    // waits for the verdict.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        _session.Say("Type the numbers shown.");
        ShowCaptcha();
        return;
    }
    _session.Send(CaptchaInputMsg{.Number = number});
}

void StatusMessages::OnCaptchaFb(const CaptchaInputFbMsg& msg)
{
    // A wrong answer leaves the deadline as it was, so retries do not gain time.
    if (msg.Result == CaptchaWrong) {
        // A verdict that comes after the prompt closed must not open a prompt that nothing would close.
        if (!_captchaOpen)
            return;
        _session.Say("Wrong code -- try again.");
        ShowCaptcha();
        return;
    }
    _captchaOpen = false;
    _session.Mark(View::Captcha);
    _session.Say(msg.Result == CaptchaVerified ? "Verified. Thank you." : "Captcha failed.");
}

void StatusMessages::ExpireCaptcha()
{
    // With a deadline of 100 the prompt is still open at 102 and closes after that, so a verdict
    // on a last-moment answer can still find it open.
    if (!_captchaOpen || CombatState::Now() <= _captchaEndsAt + CaptchaGraceSeconds)
        return;
    _captchaOpen = false;
    _captchaShown = 0;
    _session.Mark(View::Captcha);
}

} // namespace qel
