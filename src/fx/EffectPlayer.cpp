/*
 * Plays one effect group as a flat list of node instances, redrawn once per frame. Play checks
 * nesting and the shared start budget, creates the scene object and lets Build turn the node tree
 * into instances, parents ahead of children. Step then advances the clock, plays due sounds, moves
 * the root by following or flying, and computes and draws each instance from its parent's matrix
 * of the same frame. Drawing instances fill vertex lists between Begin and Flush, which swaps them
 * with the mesh. The static name rules at the end of the player part decide which effects are
 * aimed along +X.
 */
#include "fx/EffectPlayer.h"

#include "base/Log.h"
#include "base/Text.h"
#include "base/Time.h"
#include "character/SoundFx.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "fx/BlurInst.h"
#include "fx/EffectAssets.h"
#include "fx/Followers.h"
#include "fx/GroundInst.h"
#include "fx/LightningInst.h"
#include "fx/MeshInst.h"
#include "fx/MoveTargetInst.h"
#include "fx/PartInst.h"
#include "fx/PointLightInst.h"
#include "fx/RotInst.h"
#include "fx/SeqInst.h"
#include "fx/SkinMeshInst.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace qel {

bool EffectPlayer::DrawLandFx = true;

// An empty list counts as finite. Opposite infinities cannot cancel out, because their sum is NaN.
bool AllFinite(std::span<const Vec3> points)
{
    // Infinities and NaNs survive a sum, so one test at the end does for all.
    Vec3 sum(0);
    for (const Vec3& p : points)
        sum += p;
    return IsFinite(sum);
}

int32_t SafeInt(double value)
{
    // Tested before the clamp, since NaN would pass through std::clamp unchanged and casting it to
    // an integer is undefined.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

namespace {

// The result is a view into `file`, so it lives no longer than that text. A path ending in a slash
// gives an empty name, which the rules below test for.
std::string_view FileNamePart(std::string_view file)
{
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return EqualsIgnoreCase(name, n); });
}

// The cast is unchecked, so `Record` must be the very type that MakeInstance has just matched. The
// instance keeps a reference to the record, which lives as long as the player's group.
template <class Kind, class Record>
std::unique_ptr<EffectPlayer::Inst> Make(const EffBase& record)
{
    return std::make_unique<Kind>(static_cast<const Record&>(record));
}

std::unique_ptr<EffectPlayer::Inst> MakeInstance(const EffBase& record)
{
    // By the record's exact kind: a derived record would need its own instance.
    const auto& type = typeid(record);
    if (type == typeid(SequenceProp))
        return Make<EffectPlayer::SeqInst, SequenceProp>(record);
    if (type == typeid(ParticleProp))
        return Make<EffectPlayer::PartInst, ParticleProp>(record);
    if (type == typeid(GroundProp))
        return Make<EffectPlayer::GroundInst, GroundProp>(record);
    if (type == typeid(MeshProp))
        return Make<EffectPlayer::MeshInst, MeshProp>(record);
    if (type == typeid(MoveRotateProp))
        return Make<EffectPlayer::RotInst, MoveRotateProp>(record);
    if (type == typeid(BlurProp))
        return Make<EffectPlayer::BlurInst, BlurProp>(record);
    if (type == typeid(LightningProp))
        return Make<EffectPlayer::LightningInst, LightningProp>(record);
    if (type == typeid(MoveTargetProp))
        return Make<EffectPlayer::MoveTargetInst, MoveTargetProp>(record);
    if (type == typeid(SkinMeshProp))
        return Make<EffectPlayer::SkinMeshInst, SkinMeshProp>(record);
    if (type == typeid(PointLightProp))
        return Make<EffectPlayer::PointLightInst, PointLightProp>(record);
    // Build skips a node whose record kind has no instance.
    return nullptr;
}

/// Places the children of a node that has no record of its own.
const EffBase& PlainRecord()
{
    // Static because instances hold their record by reference. The zero life adds nothing to the
    // run length, and T gives 1 for it.
    static const EffBase record = [] {
        EffBase r;
        r.Life = 0;
        return r;
    }();
    return record;
}

/// Every player that follows a body; kept for the whole run, so that no player leaves it after it has gone.
Followers<EffectPlayer>& PlayersFollowing()
{
    static auto* const followers = new Followers<EffectPlayer>;
    return *followers;
}

} // namespace

EffectPlayer* EffectPlayer::Play(const EffectPlay& play)
{
    const int depth = play.StartedBy ? play.StartedBy->_depth + 1 : 0;
    // Only an effect with a starter gets past depth 0, so StartedBy is set inside this branch.
    // With MaxDepth 2, an effect at depth 2 still plays, and one it starts itself, at depth 3, is
    // refused.
    if (depth > MaxDepth) {
        // Particles ask for their sub-effects one by one: one line for the whole tree.
        if (!std::exchange(play.StartedBy->_started->DepthWarned, true))
            Log::Warning("[EFF] {} nests deeper than {} effects; not played", play.File, MaxDepth);
        return nullptr;
    }
    // The count is shared by the whole line of effects and leaves out the first one. At 95 one
    // more is let through; at 96 the next is refused, before any group lookup or scene object.
    if (play.StartedBy && play.StartedBy->_started->Count >= MaxStartedEffects) {
        if (!std::exchange(play.StartedBy->_started->Warned, true))
            Log::Warning("[EFF] {} not played: the effects above it have started {} already", play.File,
                         MaxStartedEffects);
        return nullptr;
    }
    auto group = EffectGroup::Find(play.File);
    if (!group || !group->Root)
        return nullptr;

    SceneObject& object = SceneObject::Create("Eff_" + std::string(FileNamePart(play.File)));
    EffectPlayer& player = object.Add<EffectPlayer>(group);
    player._depth = depth;
    // Counted only here, so a file that could not be found uses up none of the budget. Sharing the
    // pointer replaces the fresh counter that the new player was built with.
    if (play.StartedBy) {
        player._started = play.StartedBy->_started;
        ++player._started->Count;
    }
    player._follow = play.Follow;
    if (play.Follow) {
        PlayersFollowing().Join(*play.Follow, player);
        player._joined = play.Follow;
        // Turned into the body's axes, the inverse of what Step does each frame. A body at (10, 0,
        // 0) turned half round about Y, with Pos (12, 0, 0), gives (-2, 0, 0).
        player.FollowOffset = glm::inverse(play.Follow->Rotation()) * (play.Pos - play.Follow->Position());
    }
    player._target = play.Target;
    player.TargetOffset = play.TargetOffset;
    player._pos = player._start = play.Pos;
    player._rot = play.Rot;

    // A direction from the caller wins. Otherwise the start rotation's +X is flattened to the
    // ground plane; when it points almost straight up or down, too little is left to normalise and
    // the direction stays unset.
    if (play.MoveRotateWorldPlusX) {
        player.MoveRotateWorldPlusX = play.MoveRotateWorldPlusX;
    } else if (IsFlagNoneSlashEgp(play.File) && HasMoveRotatePlusXTravel(play.File, 40)) {
        const Vec3 v = play.Rot * Vec3(1, 0, 0);
        if (v.x * v.x + v.z * v.z > 0.0001f)
            player.MoveRotateWorldPlusX = Normalized(Vec3(v.x, 0, v.z));
    }

    // Set before Build, as are the position, follow and target, because each instance's Init
    // receives this player. `_duration` and `_travel` are still 0 at that point.
    player._neverDie = (group->Flags & EffectGroup::FlagNeverDie) != 0 || (play.MaxDuration >= 60 && play.Follow);
    player.Build(group->Root.get(), nullptr);

    // The run lasts until the last node has ended, its tail included: Begin 1, Life 2 and a tail
    // of 0.5 give 3.5 seconds, cut to MaxDuration if that is shorter. Looping effects use the same
    // length as their period.
    float longest = 0;
    for (const auto& inst : player._insts)
        longest = std::max(longest, inst->P.Begin + inst->P.Life + inst->Tail());
    player._duration = longest < 0.2f ? 0.2f : std::min(longest, play.MaxDuration);

    const bool slash = IsFlagNoneSlashEgp(play.File);
    const bool flies = play.ForceFly || (group->Flags & (EffectGroup::FlagTargetPos | EffectGroup::FlagTargetId)) != 0;
    // The flight time is fixed from the distance at the start: 320 units take 2 seconds, and the
    // run then lasts at least 2.05, even beyond MaxDuration.
    if (play.Target && !play.Follow && !slash && flies) {
        player._travel = glm::distance(play.Pos, play.Target->Position() + play.TargetOffset) / TravelSpeed;
        player._duration = std::max(player._duration, player._travel + 0.05f);
    }
    return &player;
}

EffectPlayer::EffectPlayer(SceneObject& object, std::shared_ptr<const EffectGroup> group)
    : Component(object), _group(std::move(group))
{
    EachFrame(Phase::Effects, [this] { Step(Time::Delta()); });
}

EffectPlayer::~EffectPlayer()
{
    // Covers a player destroyed without an earlier OnDestroy; after one, `_disposed` makes this
    // call do nothing.
    OnDestroy();
}

// Siblings are walked in the loop and children by recursion. A node that gets no instance is
// passed over with its whole subtree, though its own sound is already queued.
void EffectPlayer::Build(const EffectNode* node, Inst* parent)
{
    for (; node; node = node->Sibling.get()) {
        if (!node->Sound.empty())
            _sounds.emplace_back(node->Prop ? node->Prop->Begin : 0.f, node->Sound);
        std::unique_ptr<Inst> inst;
        if (node->Prop)
            inst = MakeInstance(*node->Prop);
        else if (node->Child)
            inst = std::make_unique<Inst>(PlainRecord());
        if (!inst)
            continue;
        inst->Parent = parent;
        inst->Init(*this);
        // The plain pointer stays valid as the parent of the children: `_insts` may move its
        // unique_ptrs when it grows, but not the instances they own.
        Inst* built = inst.get();
        _insts.push_back(std::move(inst));
        Build(node->Child.get(), built);
    }
}

void EffectPlayer::MoveTo(Vec3 pos)
{
    // With RootMatrix set, the next Step replaces this position by the matrix's own.
    if (!_follow && !_target)
        _pos = pos;
}

Camera* EffectPlayer::MainCamera()
{
    // One camera handle serves all players and is looked up again only when it is empty. The
    // result can still be null, which the billboard helpers handle.
    static Handle<Camera> cached;
    if (!cached)
        cached = Camera::Main();
    return cached.Get();
}

void EffectPlayer::Step(float dt)
{
    if (_disposed)
        return;
    _age += dt;

    // Each sound plays once per player, not once per loop.
    for (size_t i = _sounds.size(); i-- > 0;) {
        if (_sounds[i].first <= _age) {
            SoundFx::Play(_sounds[i].second, _pos, 1);
            // Walking from the back means that the erase shifts only entries already looked at.
            _sounds.erase(_sounds.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Once the handle gives no body, the effect stays at its last position and rotation.
    if (SceneObject* follow = _follow.Get()) {
        _pos = follow->Position() + follow->Rotation() * FollowOffset;
        _rot = follow->Rotation();
    }
    SceneObject* target = _target.Get();
    if (target && _travel > 0) {
        // The path runs from the fixed start to where the target is now, so a moving target is
        // still met at k = 1. With `_travel` 2 and age 0.5, k is 0.25.
        const float k = Clamp01(_age / _travel);
        _pos = _start + (target->Position() + TargetOffset - _start) * k;
        if (k >= 1 && !_arrived) {
            _arrived = true;
            if (Arrived)
                Arrived();
        }
    } else if (!_arrived && Arrived && _age >= std::max(0.2f, 0.85f * _duration)) {
        // Without a flight, or once its target is gone, arrival comes at 85% of the run but not
        // before 0.2 seconds: a run of 2 seconds gives 1.7. With no callback set `_arrived` stays
        // false, so one assigned later is still called.
        _arrived = true;
        Arrived();
    }

    Camera* camera = MainCamera();
    Mat4 root;
    if (RootMatrix) {
        // The scale is multiplied on the right, so the tree grows about its root and the
        // translation read back into `_pos` is unaffected.
        root = *RootMatrix * glm::scale(Mat4(1), Vec3(Scale));
        _pos = root[3];
    } else {
        root = glm::translate(Mat4(1), _pos) * glm::mat4_cast(_rot) * glm::scale(Mat4(1), Vec3(Scale));
    }
    for (const auto& inst : _insts) {
        // Relies on the parent-first order of `_insts`: the parent's World must already be this
        // frame's.
        inst->World = inst->Compute(inst->Parent ? inst->Parent->World : root, _age);
        inst->Draw(_age, dt, camera);
    }

    // Runs after drawing and on every hidden frame, so renderers that were created or enabled
    // meanwhile are switched off too. `_hidden` limits the switching on to the one frame in which
    // the effect returns.
    if (!Visible) {
        Object().ForEachInChildren<Renderer>([](Renderer& r) { r.SetEnabled(false); }, Inactive::Include);
        _hidden = true;
    } else if (_hidden) {
        Object().ForEachInChildren<Renderer>([](Renderer& r) { r.SetEnabled(true); }, Inactive::Include);
        _hidden = false;
    }

    if (_age > _duration) {
        if (_neverDie) {
            // Clearing `_arrived` lets the callback fire again in the next loop. The sounds
            // already erased are not queued again.
            _age = 0;
            _arrived = false;
        } else {
            Object().Destroy();
        }
    }
}

std::vector<EffectPlayer*> EffectPlayer::Following(const SceneObject& body)
{
    std::vector<EffectPlayer*> players = PlayersFollowing().Of(body);
    // The player's own handle has the last word: one that is disposed, or no longer gives this
    // very body, is dropped.
    std::erase_if(players, [&](const EffectPlayer* player) { return player->_disposed || player->Follow() != &body; });
    return players;
}

void EffectPlayer::OnDestroy()
{
    if (_disposed)
        return;
    _disposed = true;
    // Goes by `_joined` because the `_follow` handle may give nothing by now. The exchange makes
    // sure the player leaves just once.
    if (_joined)
        PlayersFollowing().Leave(*std::exchange(_joined, nullptr), *this);
    for (const auto& inst : _insts)
        inst->Dispose();
}

Color EffectPlayer::SoftAura(Color color) const
{
    // A body aura at full opacity is drawn at 0.28, while one with a lower AlphaScale keeps its
    // own value. Colour is dimmed along with alpha: at 0.28 the factor is 0.35 + 0.65 * 0.28 =
    // 0.532.
    float a = Clamp01(AlphaScale);
    if (BodyAura && a > 0.999f)
        a = 0.28f;
    if (a >= 0.999f)
        return color;
    const float dim = 0.35f + 0.65f * a;
    return {color.R * dim, color.G * dim, color.B * dim, color.A * a};
}

float EffectPlayer::EffAlpha(const Curve4& alpha, float t)
{
    if (alpha.Start <= 0.001f && alpha.Mid1 <= 0.001f && alpha.Mid2 <= 0.001f && alpha.End <= 0.001f)
        return 0;
    return Clamp01(alpha.Eval(t));
}

std::shared_ptr<Texture> EffectPlayer::GroundTexture(Vec3 at)
{
    // Starts slightly above the point, so that a surface the point lies exactly on is still hit.
    // The mask takes every layer but the one rays pass through.
    const auto hit = Physics::Raycast(Ray{at + Vec3(0, 0.01f, 0), Vec3(0, -1, 0)},
                                      {.MaxDistance = 1000, .LayerMask = ~(1u << IgnoreRaycastLayer)});
    if (!hit)
        return nullptr;
    const auto* renderer = hit->Object().Get<qel::Renderer>();
    if (!renderer || !renderer->GetMaterial())
        return nullptr;
    return renderer->GetMaterial()->MainTexture();
}

// The order matters: the first name list rules a file out whatever its data says, and the second
// accepts without loading the group. Other files count when their group has no target flag and
// some move-rotate node is fast enough along X.
bool EffectPlayer::IsFlagNoneSlashEgp(std::string_view file)
{
    const std::string_view name = FileNamePart(file);
    if (name.empty())
        return false;
    if (StartsWithIgnoreCase(name, "grounddestruction") ||
        IsOneOf(name, {"3punch_fire.egp", "3punch_fire_2.egp", "kwon_t.egp", "KCB112_T.egp", "meongryoung_ready.egp",
                       "miragekick_fire.egp", "kpilsal_t.egp", "skill_shock.egp"}))
        return false;
    if (IsOneOf(name, {"FAB114_AT.egp", "KBB114_AT.egp", "KCB105_S.egp", "FCC111_AT.egp", "FCC112_AT.egp",
                       "FCB112_AT.egp", "FCB112.egp", "FBA101_SK.egp", "FBA105_SK.egp", "KAA109.egp", "FBB109_ST.egp",
                       "FBA113.egp", "SCD108_T.egp", "AGH.egp", "SBA108_SK.egp", "bowstring_att_2.egp",
                       "bowstring_att_3.egp", "bowstring_fire_2.egp"}))
        return true;
    const auto group = EffectGroup::Find(file);
    if (!group || (group->Flags & (EffectGroup::FlagTargetPos | EffectGroup::FlagTargetId)) != 0)
        return false;
    return HasMoveRotatePlusXTravel(file, 40);
}

bool EffectPlayer::HasMoveRotatePlusXTravel(std::string_view file, float minAbsVx)
{
    if (FileNamePart(file).empty())
        return false;
    const auto group = EffectGroup::Find(file);
    if (!group)
        return false;
    for (const EffectNode* node : group->Nodes()) {
        const EffBase* prop = node->Prop.get();
        // The exact type is checked before the cast. The speed counts in both directions, so -50
        // passes a minimum of 40.
        if (prop && typeid(*prop) == typeid(MoveRotateProp) &&
            std::abs(static_cast<const MoveRotateProp&>(*node->Prop).Velocity.x) >= minAbsVx)
            return true;
    }
    return false;
}

bool EffectPlayer::IsContactMeleeSlashEgp(std::string_view file)
{
    return IsOneOf(FileNamePart(file),
                   {"FBA101_SK.egp", "FBA105_SK.egp", "FCB112_AT.egp", "FCB112.egp", "SBA108_SK.egp", "FCC112_AT.egp"});
}

bool EffectPlayer::NeedsPlusXAim(std::string_view file)
{
    const std::string_view name = FileNamePart(file);
    if (name.empty())
        return false;
    // The second test is not covered by the first, which turns down some names, and groups with a
    // target flag, before it looks at their travel.
    if (IsFlagNoneSlashEgp(file) || HasMoveRotatePlusXTravel(file, 40))
        return true;
    if (StartsWithIgnoreCase(name, "pungryonggak") || StartsWithIgnoreCase(name, "grounddestruction"))
        return true;
    if (IsOneOf(name, {"KBC108_AT.egp", "FAA108_ST.egp", "FAA110.egp", "FAC111_ST.egp", "FCC109.egp", "FCC106_ST.egp",
                       "FCC112_ST.egp", "fcc114_bt.egp", "FBB109_ST.egp", "AGH.egp", "KJH.egp", "ABA112_ST01.egp"}))
        return true;
    const auto group = EffectGroup::Find(file);
    if (!group)
        return false;
    // Last resort: a node placed 4 or more units along X, either way, in its own local matrix.
    // Column 3 holds the translation; the parents' placement is not added.
    for (const EffectNode* node : group->Nodes()) {
        if (node->Prop && std::abs(node->Prop->Local[3].x) >= 4)
            return true;
    }
    return false;
}

// Instance base

void EffectPlayer::Inst::Dispose()
{
    // Flush does nothing from here on, as it tests for the mesh first.
    Mesh.reset();
}

float EffectPlayer::Inst::T(float age) const
{
    // Written as a negation so that a NaN life also ends here, and zero never reaches the
    // division. With Begin 1 and Life 4, age 2 gives 0.25.
    if (!(P.Life > 0))
        return 1;
    return Clamp01((age - P.Begin) / P.Life);
}

void EffectPlayer::Inst::MakeRenderer(const std::string& name)
{
    MakeRenderer(name, P);
}

void EffectPlayer::Inst::MakeRenderer(const std::string& name, const EffBase& record)
{
    // Needs Owner, so the base Init must have run. The mesh belongs to this instance alone, but
    // the material is shared with other effects, and a change to it shows there too.
    Go = &Owner->Object().CreateChild(name);
    Mesh = Mesh::Create(name);
    Mesh->MarkDynamic();
    Renderer = &Go->Add<MeshRenderer>(Mesh, std::vector{EffectAssets::Material(record)});
    Renderer->CastShadows = false;
    Renderer->ReceiveShadows = false;
}

void EffectPlayer::Inst::Begin()
{
    V.clear();
    UV.clear();
    C.clear();
    I.clear();
}

void EffectPlayer::Inst::Quad(Vec3 center, Vec3 right, Vec3 up, Color color, int frame, int cols, int rows)
{
    // The single slot is always written, so no EndQuads is needed.
    BeginQuads(1);
    QuadAt(0, center, right, up, color, frame, cols, rows);
}

// Notes the current ends, then grows all four lists: with 8 points and 12 indices already there, 2
// quads make 16 and 24. The slots of QuadAt count from these marks.
void EffectPlayer::Inst::BeginQuads(size_t quads)
{
    _quadVertex = V.size();
    _quadIndex = I.size();
    V.resize(_quadVertex + 4 * quads);
    UV.resize(_quadVertex + 4 * quads);
    C.resize(_quadVertex + 4 * quads);
    I.resize(_quadIndex + 6 * quads);
}

void EffectPlayer::Inst::QuadAt(size_t slot, Vec3 center, Vec3 right, Vec3 up, Color color, int frame, int cols,
                                int rows)
{
    // A damaged count of 0 would divide by zero below, and a negative frame would give a negative
    // cell.
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    frame = std::max(frame, 0);
    const size_t at = _quadVertex + 4 * slot;
    Vec3* const v = V.data() + at;
    v[0] = center - right + up;
    v[1] = center + right + up;
    v[2] = center - right - up;
    v[3] = center + right - up;
    float left = 0, top = 1, w = 1, h = 1;
    if (cols > 1 || rows > 1) {
        // Texture v is 1 at the top. With 4 columns and 2 rows, frame 5 is column 1, row 1: u runs
        // from 0.25 to 0.5 and v from 0.5 down to 0. Frames past the last cell wrap round, so
        // frame 8 is the first cell again.
        const int column = frame % cols;
        const int row = (frame / cols) % rows;
        left = static_cast<float>(column) / cols;
        top = 1 - static_cast<float>(row) / rows;
        w = 1.f / cols;
        h = 1.f / rows;
    }
    Vec2* const uv = UV.data() + at;
    uv[0] = {left, top};
    uv[1] = {left + w, top};
    uv[2] = {left, top - h};
    uv[3] = {left + w, top - h};
    const Color32 bytes = color.ToBytes();
    Color32* const c = C.data() + at;
    c[0] = c[1] = c[2] = c[3] = bytes;
    const auto n = static_cast<uint32_t>(at);
    uint32_t* const k = I.data() + _quadIndex + 6 * slot;
    // Corners run top left, top right, bottom left, bottom right. Both triangles share the edge
    // 1-2 and wind the same way. The numbers count from the start of the whole list, not from this
    // quad.
    k[0] = n, k[1] = n + 1, k[2] = n + 2, k[3] = n + 2, k[4] = n + 1, k[5] = n + 3;
}

void EffectPlayer::Inst::BeginOnlyQuads(size_t quads)
{
    // Whatever the lists hold stays as room: every slot used is written, and EndQuads cuts the rest, so only
    // growth beyond last frame's length is zeroed.
    _quadVertex = 0;
    _quadIndex = 0;
    V.resize(4 * quads);
    UV.resize(4 * quads);
    C.resize(4 * quads);
    I.resize(6 * quads);
}

void EffectPlayer::Inst::EndQuads(size_t used)
{
    // Keeps the slots from 0 upwards, so those used must be filled without gaps. Room for 10 with
    // 3 used leaves 12 points and 18 indices after the marks.
    V.resize(_quadVertex + 4 * used);
    UV.resize(_quadVertex + 4 * used);
    C.resize(_quadVertex + 4 * used);
    I.resize(_quadIndex + 6 * used);
}

void EffectPlayer::Inst::Flush()
{
    if (!Mesh)
        return;
    // A damaged file can carry numbers that are not numbers; such a frame draws nothing rather than a warning.
    if (V.empty() || !AllFinite(V)) {
        // The triangles first: points emptied under them would drop them with a warning.
        Mesh->SetTriangles({});
        Mesh->SetVertices({});
        return;
    }
    // Beyond this, 16-bit indices cannot reach every point. The format is not set back when a
    // later frame is smaller.
    if (V.size() > 65535)
        Mesh->SetIndexFormat(IndexFormat::U32);
    // The lists change places with the mesh's: no copy, and the old ones are the room for the next frame.
    Mesh->Exchange(V, UV, C, I);
    // The exchange has found the bounds.
    const Bounds& bounds = Mesh->GetBounds();
    // The size has a floor of 24 and a margin of 8: a length of 5 gives 24, one of 30 gives 38.
    const float h = glm::length(bounds.Extents());
    if (Renderer)
        Renderer->SetLocalBounds(Bounds::Around(bounds.Center(), Vec3(std::max(24.f, h + 8))));
}

int EffectPlayer::Inst::Frame(float age, bool loop) const
{
    // Multiplied in 64 bits, because two large counts from a file could overflow an int.
    const int64_t n = int64_t(P.Cols) * int64_t(P.Rows);
    if (n < 2)
        return 0;
    // The floor on AniTime prevents a division by zero, and ages before Begin give step 0.
    const int64_t k = std::max<int64_t>(0, SafeInt((age - P.Begin) / std::max(P.AniTime, 0.005f)));
    if (!loop)
        return static_cast<int>(k % n);
    // There and back without repeating the end cells: 4 cells have a period of 6 and run 0 1 2 3 2
    // 1. Step 5 is past the last cell, so it gives 6 - 5 = 1. Without `loop`, the cells start over
    // from 0 after the last.
    int64_t p = 2 * n - 2;
    if (p <= 0)
        p = 1;
    const int64_t d = k % p;
    return static_cast<int>(d < n ? d : p - d);
}

bool EffectPlayer::Inst::NoTexture() const
{
    return !Renderer || !Renderer->GetMaterial() || !Renderer->GetMaterial()->MainTexture();
}

void EffectPlayer::Inst::Billboard(const Camera* camera, Vec3& right, Vec3& up)
{
    if (!camera) {
        right = {1, 0, 0};
        up = {0, 1, 0};
        return;
    }
    // The camera's own axes make the quad parallel to the screen, rather than turned towards the
    // camera's position.
    right = camera->Object().Right();
    up = camera->Object().Up();
}

void EffectPlayer::Inst::BillboardUp(const Camera* camera, Vec3& right, Vec3& up)
{
    // Keeps the quad upright and turns it about the vertical alone. World X remains when there is
    // no camera, or when the flattened right axis is too short to normalise.
    up = {0, 1, 0};
    right = {1, 0, 0};
    if (!camera)
        return;
    const Vec3 flat = Flat(camera->Object().Right());
    if (LengthSquared(flat) >= 1e-6f)
        right = Normalized(flat);
}

void EffectPlayer::Inst::WorldAxes(Vec3& right, Vec3& up) const
{
    // Reads the matrix Step has just stored, so it belongs in Draw, not in Compute. Normalising
    // drops the node's scale; an axis scaled to almost nothing is replaced by the world's.
    const Vec3 x = World[0];
    const Vec3 y = World[1];
    right = LengthSquared(x) > 1e-8f ? Normalized(x) : Vec3(1, 0, 0);
    up = LengthSquared(y) > 1e-8f ? Normalized(y) : Vec3(0, 1, 0);
}

} // namespace qel
