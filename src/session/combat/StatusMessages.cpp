#include "session/combat/StatusMessages.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Math.h"
#include "base/Text.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/core/MovementSync.h"
#include "session/world/ActorWire.h"
#include "ui/hud/ActionBar.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/PlayerFrame.h"
#include "ui/hud/SecurityCheck.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qel {
namespace {

constexpr size_t MoveSize = 28;
constexpr size_t MoveSpeedSize = 32;
constexpr int32_t CooltimeByType = 1;
constexpr int32_t CaptchaWrong = 1;
constexpr int32_t CaptchaVerified = 2;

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
    for (const int32_t type : {NetConstants::GctrlSkillPushBrd, NetConstants::GctrlSkillPullBrd,
                               NetConstants::GctrlSkillDashBrd, NetConstants::GctrlSkillPositionShiftBrd})
        table.On(type, this, &StatusMessages::OnSkillMove);
    table.On(NetConstants::GctrlSkillTeleportBrd, this, &StatusMessages::OnSkillTeleport);
    table.On(NetConstants::GctrlSkillExpireFb, this, &StatusMessages::OnSkillExpire);
    table.On(NetConstants::GctrlSkillConsumeFb, this, &StatusMessages::OnSkillConsume);
    table.On(NetConstants::GctrlSkillCancelBrd, this, &StatusMessages::OnSkillCancel);
    table.On(NetConstants::GctrlItemCooltimeUpdate, this, &StatusMessages::OnItemCooltime);
    table.On(NetConstants::GctrlItemCooltimeError, this, &StatusMessages::OnItemCooltimeError);
    table.On(NetConstants::GctrlDeathTimerFbField, this, &StatusMessages::OnDeathTimer);
    table.On(NetConstants::GctrlDeathTimerFbAgent, this, &StatusMessages::OnDeathTimer);
    table.On(NetConstants::GctrlSkillDelayAdjust, this, &StatusMessages::OnSkillDelayAdjust);
    table.On(NetConstants::GctrlSkillDelayAdjustMulti, this, &StatusMessages::OnSkillDelayAdjustMulti);
    table.On(NetConstants::GctrlCaptchaShow, this, &StatusMessages::OnCaptchaShow);
    table.On(NetConstants::GctrlCaptchaInputFb, this, &StatusMessages::OnCaptchaFb);
}

void StatusMessages::OnSkillMove(ByteSpan message)
{
    Move(message, false);
}

void StatusMessages::OnSkillTeleport(ByteSpan message)
{
    Move(message, true);
}

void StatusMessages::Move(ByteSpan message, bool teleport)
{
    if (message.size() < MoveSize)
        return;
    const ByteReader r(message);
    const int32_t kind = r.I32At(8);
    const uint32_t id = r.U32At(12);
    const Vec3 wanted = r.V3At(16);
    // A destination that is not finite would leave the actor nowhere.
    if (!ActorWire::SanePos(wanted))
        return;
    const Vec3 destination = Ground::Snap(wanted);
    const float speed = !teleport && message.size() >= MoveSpeedSize ? r.F32At(28) : 0;

    Slide slide{.Move = ForcedSlide::Toward(destination, speed)};
    if (_session.Actors.IsMe(kind, id)) {
        SceneObject* avatar = _combat.Avatar();
        if (!avatar)
            return;
        _melee.StopAttack();
        _melee.EndChase();
        _session.Movement().ResetServerPos(destination);
        slide.Transform = *avatar;
        slide.Player = true;
    } else {
        CrowActor* actor = _session.Actors.Anyone(kind, id);
        if (!actor)
            return;
        actor->Teleport(actor->Object().Position());
        slide.Transform = actor->Object();
        slide.Actor = *actor;
    }
    std::erase_if(_slides, [&](const Slide& s) { return s.Transform == slide.Transform; });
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
    for (size_t i = _slides.size(); i-- > 0;) {
        Slide& slide = _slides[i];
        SceneObject* transform = slide.Transform.Get();
        if (!transform) {
            _slides.erase(_slides.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const Vec3 advanced = slide.Move.Advance(transform->Position(), dt);
        const Vec3 placed = Ground::Snap(advanced);
        transform->SetPosition(placed);
        if (!slide.Move.ArrivedAt(placed, advanced))
            continue;
        transform->SetPosition(slide.Move.Destination);
        if (slide.Player)
            if (CharacterLocomotion* move = _combat.Locomotion())
                move->ResetNav();
        _slides.erase(_slides.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void StatusMessages::OnSkillExpire(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const uint32_t id = ByteReader(message).U32At(8);
    const SkillInfo* skill = GameData::FindSkill(id & 0xFFFF, id >> 16);
    _combat.Say(skill ? skill->Name() + " has expired." : std::string("A skill has expired."));
}

void StatusMessages::OnSkillConsume(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r(message);
    PlayerState& state = _session.State;
    state.HpNow = r.U16At(10);
    state.MpNow = r.U16At(12);
    state.SpNow = r.U16At(14);
    if (message.size() >= 18)
        state.CombatPoints = r.U16At(16);
    if (GameHud* hud = _combat.Hud()) {
        hud->Player().SetHp(state.HpNow, state.HpMax);
        hud->Player().SetMp(state.MpNow, state.MpMax);
        hud->Player().SetSp(state.SpNow, state.SpMax);
    }
}

void StatusMessages::OnSkillCancel(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const uint32_t gaeaId = ByteReader(message).U32At(8);
    CharacterAnimator* anim = nullptr;
    if (gaeaId == _session.Actors.MyGaeaId)
        anim = _combat.PlayerAnim();
    else if (CrowActor* other = _session.Actors.Pc(gaeaId))
        anim = other->Anim.Get();
    if (anim && anim->Busy())
        anim->CancelOneShot();
}

void StatusMessages::OnItemCooltime(ByteSpan message)
{
    if (message.size() < 36)
        return;
    const ByteReader r(message);
    const uint32_t key = r.U32At(12);
    // Only the difference of the server's clock counts, as seconds. Clocks so far apart that the difference does
    // not fit are nonsense, and start nothing.
    const std::optional<int64_t> span = CheckedSub(r.I64At(24), r.I64At(16));
    if (!span || *span <= 0)
        return;
    CooldownTable& table = r.I32At(32) == CooltimeByType ? _combat.ItemCoolByType : _combat.ItemCoolById;
    table.Start(key, static_cast<float>(*span), CombatState::Now());
}

void StatusMessages::OnItemCooltimeError(ByteSpan)
{
    _combat.Say("That item is still cooling down.");
}

void StatusMessages::OnDeathTimer(ByteSpan)
{
    _combat.Say("No revive time left.");
}

void StatusMessages::ScaleCooldown(uint32_t skillId, float factor)
{
    // A factor that is not a number must not freeze the sweep for ever.
    _combat.SkillCool.Scale(skillId, std::isfinite(factor) ? factor : 1, CombatState::Now());
}

void StatusMessages::OnSkillDelayAdjust(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r(message);
    ScaleCooldown(r.U32At(8), r.F32At(12));
}

void StatusMessages::OnSkillDelayAdjustMulti(ByteSpan message)
{
    if (message.size() < 10)
        return;
    const ByteReader r(message);
    const uint16_t count = r.U16At(8);
    for (size_t i = 0, at = 10; i < count && at + 8 <= message.size(); ++i, at += 8)
        ScaleCooldown(r.U32At(static_cast<int64_t>(at)), r.F32At(static_cast<int64_t>(at + 4)));
}

float StatusMessages::ItemCooldownLeft(uint32_t itemId) const
{
    const float now = CombatState::Now();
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
        _itemSweeps[slot] = {};
        if (slot >= quick.size() || quick[slot] == PlayerState::EmptySlot)
            continue;
        const uint32_t itemId = quick[slot];
        const float left = ItemCooldownLeft(itemId);
        if (left <= 0)
            continue;
        const CooldownTable::Entry* byId = _combat.ItemCoolById.Find(itemId);
        const ItemInfo* item = GameData::FindItem(itemId & 0xFFFF, itemId >> 16);
        const CooldownTable::Entry* entry = byId && byId->End - now >= left - 0.01f ? byId
                                            : item ? _combat.ItemCoolByType.Find(item->ItemType)
                                                   : byId;
        if (entry)
            _itemSweeps[slot] = {.Fraction = left / std::max(0.01f, entry->End - entry->Start), .SecondsLeft = left};
    }
    if (GameHud* hud = _combat.Hud()) {
        for (int slot = 0; slot < static_cast<int>(_skillSweeps.size()); ++slot) {
            const SlotCooldown& sweep = _skillSweeps[static_cast<size_t>(slot)];
            hud->Actions().SetSkillCooldown(slot, sweep.Fraction, sweep.SecondsLeft);
        }
        for (int slot = 0; slot < static_cast<int>(_itemSweeps.size()); ++slot) {
            const SlotCooldown& sweep = _itemSweeps[static_cast<size_t>(slot)];
            hud->Actions().SetItemCooldown(slot, sweep.Fraction, sweep.SecondsLeft);
        }
    }
}

void StatusMessages::OnCaptchaShow(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r(message);
    const float seconds = r.F32At(12);
    _captchaShown = r.U32At(8);
    _captchaOpen = true;
    _captchaEndsAt =
        CombatState::Now() + (std::isfinite(seconds) ? std::max(CaptchaMinSeconds, seconds) : CaptchaMinSeconds);
    ShowCaptcha();
}

void StatusMessages::ShowCaptcha()
{
    if (GameHud* hud = _combat.Hud())
        hud->Security().ShowCaptcha(_captchaShown, _captchaEndsAt,
                                    [this](const std::string& typed) { AnswerCaptcha(typed); });
}

void StatusMessages::AnswerCaptcha(const std::string& typed)
{
    const std::string_view text = Trim(typed);
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        _combat.Say("Type the numbers shown.");
        ShowCaptcha();
        return;
    }
    if (LoginClient* login = _session.Login())
        login->SendAgent(PacketIO::WithHeader(NetConstants::GctrlCaptchaInput, ByteWriter().U32(number).Take()));
}

void StatusMessages::OnCaptchaFb(ByteSpan message)
{
    const int32_t result = message.size() >= 12 ? ByteReader(message).I32At(8) : 0;
    if (result == CaptchaWrong) {
        // A verdict that comes after the prompt closed must not open a prompt that nothing would close.
        if (!_captchaOpen)
            return;
        _combat.Say("Wrong code -- try again.");
        ShowCaptcha();
        return;
    }
    _captchaOpen = false;
    if (GameHud* hud = _combat.Hud())
        hud->Security().HideCaptcha();
    _combat.Say(result == CaptchaVerified ? "Verified. Thank you." : "Captcha failed.");
}

void StatusMessages::ExpireCaptcha()
{
    if (!_captchaOpen || CombatState::Now() <= _captchaEndsAt + CaptchaGraceSeconds)
        return;
    _captchaOpen = false;
    _captchaShown = 0;
    if (GameHud* hud = _combat.Hud())
        hud->Security().HideCaptcha();
}

} // namespace qel
