/*
 * Decides each frame which clip a character's player runs and which sound cues it sets off.
 * PlayOnce starts a one-shot and records its main number, end tick and callback; Tick then leaves
 * the player alone until that tick, releases the one-shot and goes back to choosing a loop. Loops
 * come from the riding, peace, panting and moving flags, with fallbacks when the set lacks a
 * stance. The current animation name ties this together: it keeps a running loop from restarting,
 * finds the configuration and tells the cue tracking that the clip has changed.
 */
#include "character/CharacterAnimator.h"

#include "character/LegacyAnimator.h"
#include "character/SoundFx.h"
#include "data/anim/AnimConfig.h"
#include "data/character/ChfData.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/ItemInfo.h"

#include <cmath>

namespace qel {

namespace {

// Attacking() in the header compares with a literal 4, so MainAttack must keep that value.
constexpr int MainIdle = 0, MainPeace = 1, MainWalk = 2, MainRun = 3, MainAttack = 4, MainShock = 5, MainDie = 6,
              MainPanting = 12;

/// Sound cues are heard from above the feet.
constexpr float SoundHeight = 8;

std::shared_ptr<const AnimConfig> ConfigOf(const std::string& name)
{
    return name.empty() ? nullptr : AnimConfig::ForAnimation(name);
}

} // namespace

CharacterAnimator::CharacterAnimator(SceneObject& object) : Component(object)
{
    // The choice comes first, so that the cues are read from the clip this frame settled on.
    EachFrame(Phase::AnimationStates, [this] {
        Tick();
        PlayFrameSounds();
    });
}

CharacterAnimator& CharacterAnimator::Attach(SceneObject& character, LegacyAnimator& player, const ChfData& chf)
{
    auto& states = character.Add<CharacterAnimator>();
    states.Player = &player;
    states.Set = AnimSet::FromChf(&chf);
    states.Locomotion = character.Get<MoveSource>();
    player.Driven = true;
    return states;
}

bool CharacterAnimator::AttackPastStrike() const
{
    if (_oneShotMain != MainAttack || !Player)
        return false;
    // With strikes at ticks 12 and 30 this turns true at tick 30. An attack without a
    // configuration counts as past its strike at once.
    const auto config = ConfigOf(_current);
    if (!config)
        return true;
    uint32_t last = 0;
    for (uint32_t strike : config->StrikeFrames)
        last = std::max(last, strike);
    return static_cast<float>(last) <= Player->Ticks();
}

int CharacterAnimator::CurrentMain() const
{
    if (_oneShotMain >= 0)
        return _oneShotMain;
    const auto config = ConfigOf(_current);
    return config ? config->Main : -1;
}

float CharacterAnimator::OneShotSeconds() const
{
    // The floor keeps a stopped player from causing a division by zero. At speed 2 the result is
    // half the unscaled length.
    const float speed = std::max(Player ? Player->Speed : 1.f, 0.05f);
    return static_cast<float>(_oneShotEnd) / LegacyAnimator::TicksPerSecond / speed;
}

uint32_t CharacterAnimator::ClipLength(const AnimClip& clip)
{
    uint32_t length = 0;
    for (const auto* list : {&clip.Main, &clip.UpperBody}) {
        for (const BoneAnim& track : *list)
            length = std::max(length, track.DurationTicks());
    }
    return length;
}

bool CharacterAnimator::PlayOnce(int main, int sub, int select, std::function<void()> onEnd, float speed)
{
    if (!Set || !Player)
        return false;
    // Everything that can fail is looked up before any member changes, so a refused call leaves a
    // running one-shot and its callback intact.
    const std::string* name = Set->Get(main, sub, select);
    const auto clip = name ? AnimSet::LoadClip(*name) : nullptr;
    if (!clip)
        return false;
    // Cleared for every one-shot; PlaySkill sets it again after this call returns.
    _skillShot = false;
    Player->Speed = speed;
    _oneShotMain = main;
    _oneShotSub = sub;
    const auto config = ConfigOf(*name);
    // The configured end counts only when it lies after the start: 0 to 40 ends at tick 40 even if
    // the longest track has 60, while 0 to 0 falls back to 60.
    _oneShotEnd = config && config->STime < config->ETime ? config->ETime : ClipLength(*clip);
    // Starting over a running one-shot replaces its callback, which is then not called.
    _onEnd = std::move(onEnd);
    _current = *name;
    Player->Play(clip, true);
    return true;
}

bool CharacterAnimator::PlayAttack(std::function<void()> onEnd)
{
    if (!Set)
        return false;
    const int stance = Set->Count(MainAttack, AttackSub) > 0 ? AttackSub : 0;
    const int n = Set->Count(MainAttack, stance);
    if (n == 0)
        return false;
    // Variants take turns: with three of them the selection runs 0, 1, 2, 0. The counter is shared
    // by all stances and advances even if the clip fails to load, so one bad variant does not
    // block the next.
    const int v = _attackSelect % n;
    ++_attackSelect;
    LastAttackSelect = v;
    return PlayOnce(MainAttack, stance, v, std::move(onEnd), std::max(AttackSpeed, 0.1f));
}

bool CharacterAnimator::PlaySkill(int main, int sub, std::function<void()> onEnd)
{
    const bool played = PlayOnce(main, sub, 0, std::move(onEnd), std::max(AttackSpeed, 0.1f));
    _skillShot = played;
    return played;
}

void CharacterAnimator::PlayShock()
{
    // A hit reaction gives way to any one-shot in progress.
    if (_oneShotMain < 0 && !Dead)
        PlayOnce(MainShock, 0, 0, nullptr, 1);
}

void CharacterAnimator::CancelOneShot()
{
    _onEnd = nullptr;
    _oneShotMain = -1;
}

void CharacterAnimator::SetDead(bool dead)
{
    if (Dead == dead)
        return;
    Dead = dead;
    // Tick disables the player once the death clip has ended, so a revived character needs it
    // enabled again.
    if (Player)
        Player->SetEnabled(true);
    if (dead) {
        const int stance = Set && Set->Count(MainDie, WeaponSub) > 0 ? WeaponSub : 0;
        const bool ok = PlayOnce(MainDie, stance, 0, nullptr, 1);
        HoldingDeath = ok;
        if (!ok)
            _oneShotMain = -1;
    } else {
        // Forgetting the name makes the next tick start a loop afresh.
        _current.clear();
        _oneShotMain = -1;
        HoldingDeath = false;
    }
}

void CharacterAnimator::Tick()
{
    if (!Player || !Set)
        return;
    if (_oneShotMain >= 0) {
        if (Player->Ticks() < static_cast<float>(_oneShotEnd))
            return;
        if (Dead) {
            // The body is held one tick before the end: an end of 50 poses at 49, and the test
            // keeps an unsigned 0 from wrapping. The one-shot is not released, so Busy() stays
            // true while the pose is held.
            Player->ApplyAtTicks(static_cast<float>(_oneShotEnd > 0 ? _oneShotEnd - 1 : 0));
            Player->SetEnabled(false);
            return;
        }
        // The one-shot is released before the callback runs, so Busy() is already false inside it.
        // The callback may change the player or the set, hence the second check after it.
        auto callback = std::move(_onEnd);
        _onEnd = nullptr;
        _oneShotMain = -1;
        if (callback)
            callback();
        if (!Player || !Set)
            return;
    }
    if (Dead)
        return;
    const bool moving = MovingOverride ? *MovingOverride : (Locomotion && Locomotion->IsMoving());
    const std::string* name;
    if (moving) {
        Player->Speed = std::max(MoveSpeed, 0.1f);
        name = PickMove();
    } else {
        Player->Speed = 1;
        name = PickIdle();
    }
    // The same loop plays on without a restart, but the speed set above has already taken effect.
    if (!name || *name == _current)
        return;
    if (auto clip = AnimSet::LoadClip(*name)) {
        Player->Play(std::move(clip), true);
        // Recorded only after a successful load, so a clip that fails is tried again on the next
        // tick.
        _current = *name;
    }
}

void CharacterAnimator::SnapToIdle(float ticks)
{
    // Choosing first makes the pose come from the present loop without waiting for a frame; a
    // one-shot still running keeps its own clip.
    Tick();
    if (Player)
        Player->SnapPose(ticks);
}

const std::string* CharacterAnimator::Variant0(int main, int sub) const
{
    return Set ? Set->Get(main, sub, 0) : nullptr;
}

const std::string* CharacterAnimator::PickIdle() const
{
    const auto first = [this](std::initializer_list<std::pair<int, int>> slots) -> const std::string* {
        for (const auto& [main, sub] : slots) {
            if (const std::string* name = Variant0(main, sub))
                return name;
        }
        return nullptr;
    };
    const int board = AniSubHoverboard;
    if (BoardRiding) {
        if (Peace && Variant0(MainPeace, board))
            return Variant0(MainPeace, board);
        if (Panting && Variant0(MainPanting, board))
            return Variant0(MainPanting, board);
        return first({{MainIdle, board}, {MainPeace, board}, {MainIdle, 0}, {MainPeace, 0}});
    }
    if (Peace)
        return first({{MainPeace, 0}, {MainIdle, WeaponSub}, {MainIdle, 0}, {MainPeace, 0}});
    if (Panting && Variant0(MainPanting, WeaponSub))
        return Variant0(MainPanting, WeaponSub);
    // With a WeaponSub of 5 and no idle for it, stance 0's idle is used, then the peace loop.
    return first({{MainIdle, WeaponSub}, {MainIdle, 0}, {MainPeace, 0}});
}

const std::string* CharacterAnimator::PickMove() const
{
    const int main = Running ? MainRun : MainWalk;
    const int stance = BoardRiding ? AniSubHoverboard : Peace ? 0 : WeaponSub;
    // Running in stance 5 tries run 5, run 0 and walk 0, and then stands idle rather than
    // returning nothing.
    for (const auto& [m, s] :
         {std::pair{main, stance}, std::pair{main, 0}, std::pair{Running ? MainWalk : MainRun, 0}}) {
        if (const std::string* name = Variant0(m, s))
            return name;
    }
    return PickIdle();
}

void CharacterAnimator::PlayFrameSounds()
{
    if (!Player || !Player->Clip || _current.empty())
        return;
    const auto config = ConfigOf(_current);
    if (!config || config->Sounds.empty()) {
        _soundClip = _current;
        return;
    }
    const uint32_t length = ClipLength(*Player->Clip);
    // A zero length would make the remainder below not a number.
    if (length == 0)
        return;
    const float a = std::fmod(Player->Ticks(), static_cast<float>(length));
    if (_soundClip != _current) {
        _soundClip = _current;
        // Just before tick 0, so that a cue at time 0 fires on the clip's first frame.
        _soundLast = -1;
    }
    const float last = _soundLast;
    for (const AnimConfig::Sound& cue : config->Sounds) {
        const auto b = static_cast<float>(cue.Time);
        // A cue fires when it lies after the last position and up to the present one. From 10 to
        // 14 a cue at 12 fires and one at 10 does not; after a wrap from 95 to 5, cues at 97 and 3
        // both fire.
        const bool fires = a >= last ? (last < b && b <= a) : (b > last || b <= a);
        if (fires)
            SoundFx::Play(cue.File, Object().Position() + Vec3(0, SoundHeight, 0), 1);
    }
    _soundLast = a;
}

int CharacterAnimator::CheckAniSub(const ItemInfo* right, const ItemInfo* left)
{
    if (!right)
        return 0;
    const bool leftKind1 = left && left->Attack == 1;
    const uint32_t k = right->Attack;
    const uint32_t f = right->HandFlags;
    // Stances of kinds 3 to 15, by kind.
    static constexpr int ByKind[16] = {0, 0, 0, 4, 5, 10, 15, 6, 7, 18, 19, 19, 20, 21, 22, 23};
    if (k < 1 || k > 15)
        return 0;
    // Flag bits 1 and 2 decide before the left hand does: flags 1 give 2 and flags 3 give 9.
    // Without bit 1, a left item of kind 1 gives 3, anything else 1.
    if (k == 1)
        return (f & 1) ? ((f & 2) ? 9 : 2) : (leftKind1 ? 3 : 1);
    if (k == 2)
        return (f & 1) ? ((f & 2) ? 13 : 12) : (leftKind1 ? 14 : 11);
    return ByKind[k];
}

int CharacterAnimator::CheckAttackAniSub(const ItemInfo* right, const ItemInfo* left)
{
    // This bit overrides the kind. PlayAttack falls back to stance 0 when the set has no attacks
    // for the result.
    if (right && (right->HandFlags & 4))
        return 16;
    return CheckAniSub(right, left);
}

} // namespace qel
