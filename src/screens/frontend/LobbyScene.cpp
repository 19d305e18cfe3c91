/*
 * Shows characters on the select map and drives the main camera around them. ShowCharacters and
 * ShowCreate follow the same order: EnsureMap finds the spots, ClearCharacters removes the former
 * view, Aim sets the camera, and BuildCharacter turns each character towards the camera position
 * that Aim stored. Sway then moves the camera about that stored pose every frame. Hide only
 * deactivates the scene, while Clear restores the camera and destroys the scene.
 */
#include "screens/frontend/LobbyScene.h"

#include "base/Log.h"
#include "base/Math.h"
#include "base/Text.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterMaterials.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "character/EquipmentLooks.h"
#include "character/LegacyAnimator.h"
#include "character/WeaponMount.h"
#include "data/AssetPaths.h"
#include "data/map/WldLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "fx/CharacterBuild.h"
#include "gamedata/GameData.h"
#include "view/kit/UiKit.h"
#include "world/Ground.h"
#include "world/MapAssembler.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

constexpr Color RingColor{1, 0.82f, 0.4f, 0.95f};
/// The pick box about a character: centred this high above its feet, with these half-sizes.
constexpr float PickLift = 10;
// The box is 10 units wide and reaches from 1 below the feet to 21 above them. Even at the tight
// spacing of 10.44 units, the boxes of neighbours on level ground do not overlap.
constexpr Vec3 PickHalf{5, 11, 5};

const std::shared_ptr<Texture>& RingTexture()
{
    // Made on first use and then shared by every later ring.
    static std::shared_ptr<Texture> ring;
    if (!ring)
        ring = Texture::FromImage(UiKit::Ring(3)->Pixels(), {.Name = "SelectRing", .Mipmaps = false});
    return ring;
}

} // namespace

LobbyScene::LobbyScene(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateCamera, [this] { Sway(); });
}

LobbyScene& LobbyScene::Create()
{
    return SceneObject::Create("LobbyScene").Add<LobbyScene>();
}

// Returns at once when the map is there. Gates in the map file replace the default spots; with no
// file, no matching gate or an early exception the defaults stay, and they are snapped to the
// ground all the same. An exception after the map was assigned is only logged, so the result can
// still be true.
bool LobbyScene::EnsureMap()
{
    if (_map)
        return true;
    try {
        _map = MapAssembler::Build(std::string(SelectMap), &Object());
        const Path file = AssetPaths::FindFile(SelectMap, {AssetPaths::Map()});
        if (!file.empty()) {
            const WldData wld = WldLoader::Load(file);
            if (wld.Gates) {
                int count = 0;
                Vec3 sum{};
                for (const LandGate& gate : *wld.Gates) {
                    const Vec3 centre = (gate.Min + gate.Max) / 2.f;
                    if (StartsWithIgnoreCase(gate.Name, "character[")) {
                        sum += centre;
                        ++count;
                    } else if (EqualsIgnoreCase(gate.Name, "Create_Char")) {
                        _createSpot = centre;
                    }
                }
                // The row is centred on the mean of the gate centres: two gates at x = -10 and x =
                // 4 give x = -3. The test also keeps the division away from zero.
                if (count > 0)
                    _center = sum / static_cast<float>(count);
            }
        }
    } catch (const std::exception& error) {
        Log::Warning("[LOBBY] cha_select.wld: {}", error.what());
    }
    _center = Ground::Snap(_center);
    _createSpot = Ground::Snap(_createSpot);
    return static_cast<bool>(_map);
}

void LobbyScene::Aim(Vec3 focus, float distance, float height, float lookUp)
{
    _cam = Camera::Main();
    if (!_cam)
        return;
    SceneObject& eye = _cam->Object();
    // Saved on the first Aim only. A later Aim would find the lobby's own values in the camera,
    // and Clear would then restore those.
    if (!_saved)
        _saved = SavedCamera{_cam->FieldOfView, _cam->Near,     _cam->Far,     _cam->Clear,
                             _cam->Background,  eye.Position(), eye.Rotation()};
    // The eye stands on the +Z side of the focus. Both points are kept because Sway works from
    // them and BuildCharacter reads _camPos.
    _camPos = focus + Vec3{0, height, distance};
    _camLook = focus + Vec3{0, lookUp, 0};
    eye.SetPosition(_camPos);
    eye.SetRotation(LookRotation(_camLook - _camPos));
    _cam->FieldOfView = 40;
    _cam->Near = 1;
    _cam->Far = 4000;
    _cam->Clear = CameraClear::SolidColor;
    _cam->Background = {0.62f, 0.7f, 0.82f, 1};
}

SceneObject* LobbyScene::BuildCharacter(int classIndex, int hair, int face, int hairColor,
                                        std::span<const uint32_t> worn, std::span<const uint32_t> disguise, Vec3 place,
                                        float idleTicks)
{
    // Declared outside the block because the disguise span points into it until the equipment has
    // been made. Worn items without a disguise list get a list of zeros of the same length.
    std::vector<uint32_t> noDisguise;
    if (!worn.empty() && disguise.empty()) {
        noDisguise.assign(worn.size(), 0);
        disguise = noDisguise;
    }
    classIndex = std::clamp(classIndex, 0, 15);
    SceneObject* character = nullptr;
    try {
        const auto equipment = EquipmentLooks::LobbyEquipment(worn, disguise, classIndex, hair, face, {}, nullptr);
        character = &CharacterBuild::Build(GameData::ClassSkin(classIndex), &Object(), {}, equipment,
                                           CharacterMaterials::HairTint(hairColor));
    } catch (const std::exception& error) {
        Log::Warning("[LOBBY] character: {}", error.what());
        return nullptr;
    }
    character->SetPosition(place);
    Vec3 toCamera = _camPos - place;
    // Dropping the height keeps the character upright while it faces the camera. Within 0.1 units
    // horizontally there is no useful direction, so the built rotation stays.
    toCamera.y = 0;
    if (toCamera.x * toCamera.x + toCamera.z * toCamera.z > 0.01f)
        character->SetRotation(LookRotation(toCamera));
    WeaponMount::SetAttackMode(*character, false);
    LegacyAnimator* player = CharacterPreview::SetUpAnimation(*character);
    const CharacterRig* rig = character->Get<CharacterRig>();
    if (player && rig) {
        CharacterAnimator& animator = CharacterAnimator::Attach(*character, *player, rig->Chf);
        animator.Peace = true;
        const auto item = [&worn](size_t slot) -> const ItemInfo* {
            // A slot past the end of the list, 0 and 0xFFFFFFFF all count as empty. Otherwise the
            // low 16 bits are the first key and the high 16 bits the second: 0x00020005 looks up
            // (5, 2).
            if (slot >= worn.size() || worn[slot] == 0 || worn[slot] == 0xFFFFFFFF)
                return nullptr;
            return GameData::FindItem(worn[slot] & 0xFFFF, worn[slot] >> 16);
        };
        const ItemInfo* right = item(5);
        const ItemInfo* left = item(6);
        if (right || left) {
            animator.WeaponSub = CharacterAnimator::CheckAniSub(right, left);
            animator.AttackSub = CharacterAnimator::CheckAttackAniSub(right, left);
        }
        animator.SnapToIdle(idleTicks);
    }
    return character;
}

void LobbyScene::ShowCharacters(std::span<const LobbyCharacter> list)
{
    Object().SetActive(true);
    EnsureMap();
    ClearCharacters();
    const size_t shown = std::min(list.size(), MaxShown);
    // One or two characters are seen from 46 units, and each further one adds 6, so five give 64.
    // The cast to int comes before the subtraction, as an unsigned 0 - 2 would wrap round.
    Aim(_center, 46 + 6.f * std::max(0, static_cast<int>(shown) - 2), 9, 10);
    // From seven characters on, the spacing shrinks from 14.5 to 10.44 units.
    const float s = list.size() < 7 ? Spacing : Spacing * 0.72f;
    for (size_t i = 0; i < shown; ++i) {
        const LobbyCharacter& c = list[i];
        // Centres the row on _center: three characters get the offsets 14.5, 0 and -14.5.
        const float x = s * ((static_cast<float>(shown) - 1) / 2 - static_cast<float>(i));
        const Vec3 place = Ground::Snap(_center + Vec3{x, 0, 0});
        SceneObject* built = BuildCharacter(c.ClassIndex, c.Hair, c.Face, c.HairColor, c.Worn, c.Disguise, place, 0);
        // A failed build still takes a place, as an empty handle, so that an index here matches
        // the index in the list. Pick and CharacterAt cope with the gap.
        _chars.push_back(built ? Handle<SceneObject>(*built) : Handle<SceneObject>());
    }
    Select(list.empty() ? -1 : 0);
}

SceneObject* LobbyScene::CharacterAt(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < _chars.size() ? _chars[index].Get() : nullptr;
}

// Leaves the ring alone: ShowCharacters places it again through Select, and ShowCreate hides it.
void LobbyScene::ClearCharacters()
{
    for (const auto& character : _chars)
        Kill(character.Get());
    _chars.clear();
    Kill(_preview.Get());
    _preview = {};
    _selected = -1;
}

void LobbyScene::Select(int index)
{
    _selected = index;
    // The ring is made on the first selection and reused. An index without a character, such as
    // -1, hides it.
    if (!_ring) {
        SceneObject& ring = Object().CreateChild("SelectRing");
        ring.Add<SpriteRenderer>(RingTexture()).SetTint(RingColor);
        ring.SetLocalRotation(AngleAxis(90, Axis::Right));
        ring.SetLocalScale(Vec3(13));
        _ring = ring;
    }
    SceneObject* character = CharacterAt(index);
    _ring->SetActive(character != nullptr);
    if (character)
        _ring->SetPosition(character->Position() + Vec3{0, 0.3f, 0});
}

int LobbyScene::Pick(Vec2 screen) const
{
    if (!_cam)
        return -1;
    const Ray ray = _cam->ScreenPointToRay(screen);
    int best = -1;
    float nearest = 0;
    for (size_t i = 0; i < _chars.size(); ++i) {
        const SceneObject* character = _chars[i].Get();
        if (!character)
            continue;
        const Vec3 centre = character->Position() + Vec3{0, PickLift, 0};
        const auto hit = Bounds{centre - PickHalf, centre + PickHalf}.Intersect(ray);
        // Where several boxes lie under the pointer, the hit nearest along the ray wins.
        if (hit && (best < 0 || *hit < nearest)) {
            best = static_cast<int>(i);
            nearest = *hit;
        }
    }
    return best;
}

std::optional<Vec2> LobbyScene::HeadScreen(int index) const
{
    const SceneObject* character = CharacterAt(index);
    if (!_cam || !character)
        return std::nullopt;
    const Vec3 point = _cam->WorldToScreenPoint(character->Position() + Vec3{0, 23, 0});
    // A point behind the camera has no usable screen position, so it gives no result.
    return point.z > 0 ? std::optional(Vec2{point.x, point.y}) : std::nullopt;
}

std::optional<Vec3> LobbyScene::HeadViewport(int index) const
{
    const SceneObject* character = CharacterAt(index);
    if (!_cam || !character)
        return std::nullopt;
    const Vec3 point = _cam->WorldToViewportPoint(character->Position() + Vec3{0, 16, 0});
    return point.z > 0 ? std::optional(point) : std::nullopt;
}

void LobbyScene::RotatePreview(float degrees)
{
    const float x = _previewYaw + degrees;
    // Wraps the yaw into one turn: -30 becomes 330 and 725 becomes 5. The clamp catches rounding
    // at the ends.
    _previewYaw = std::clamp(x - 360 * std::floor(x / 360), 0.f, 360.f);
    if (SceneObject* preview = _preview.Get())
        preview->SetRotation(AngleAxis(_previewYaw, Axis::Up) * _previewBase);
}

void LobbyScene::ShowCreate(int school, int classIndex, int hair, int face, int hairColor, bool closeUp)
{
    Object().SetActive(true);
    EnsureMap();
    float ticks = 0;
    // Must be read before ClearCharacters destroys the old preview. A change of hair or face
    // within one class thus keeps the animation time, while another class starts at 0.
    if (SceneObject* old = _preview.Get(); old && _previewClass == classIndex)
        if (const LegacyAnimator* player = old->GetInChildren<LegacyAnimator>(Inactive::Include))
            ticks = player->Ticks();
    ClearCharacters();
    const Vec3 place = _createSpot - Vec3{9, 0, 0};
    if (closeUp)
        Aim(place, 12, 13.5f, 14.2f);
    else
        Aim(place, 40, 8, 10);
    const auto& outfit = GameData::StarterOutfit(std::clamp(school, 0, 2), classIndex);
    SceneObject* preview = BuildCharacter(classIndex, hair, face, hairColor, outfit, {}, place, ticks);
    _previewClass = classIndex;
    if (preview) {
        _preview = *preview;
        // Taken before the yaw is applied. RotatePreview turns from this base each time, so turns
        // do not pile up in it.
        _previewBase = preview->Rotation();
        if (_previewYaw != 0)
            preview->SetRotation(AngleAxis(_previewYaw, Axis::Up) * _previewBase);
        FreezeCreatePreview(preview, ticks);
    }
    if (_ring)
        _ring->SetActive(false);
}

void LobbyScene::FreezeCreatePreview(SceneObject* character, float ticks)
{
    if (!character)
        return;
    if (CharacterAnimator* animator = character->Get<CharacterAnimator>()) {
        // The animator runs once more and is then disabled, so that it stops driving the player.
        // Speed 0 and the fixed tick then hold the pose.
        animator->Tick();
        animator->SetEnabled(false);
    }
    if (LegacyAnimator* player = character->GetInChildren<LegacyAnimator>(Inactive::Include)) {
        player->Speed = 0;
        player->ApplyAtTicks(ticks);
    }
}

void LobbyScene::Kill(SceneObject* object)
{
    if (!object)
        return;
    // Deactivated first, so the object is out of view even if its destruction completes later.
    object->SetActive(false);
    object->Destroy();
}

void LobbyScene::Hide()
{
    Object().SetActive(false);
}

void LobbyScene::Clear()
{
    ClearCharacters();
    if (_saved && _cam) {
        _cam->FieldOfView = _saved->FieldOfView;
        _cam->Near = _saved->Near;
        _cam->Far = _saved->Far;
        _cam->Clear = _saved->Clear;
        _cam->Background = _saved->Background;
        _cam->Object().SetPosition(_saved->Position);
        _cam->Object().SetRotation(_saved->Rotation);
    }
    _saved.reset();
    Kill(_map.Get());
    // Comes last, as it destroys the object that this component sits on.
    Kill(&Object());
}

void LobbyScene::Sway()
{
    if (!_cam)
        return;
    _t += Time::Delta();
    SceneObject& eye = _cam->Object();
    // Offsets the stored position, not the current one, so the camera cannot drift: at most 1.5
    // units sideways and 0.5 up or down.
    const Vec3 at = _camPos + Vec3{1.5f * std::sin(0.25f * _t), 0.5f * std::sin(0.17f * _t), 0};
    eye.SetPosition(at);
    eye.SetRotation(LookRotation(_camLook - at));
    if (_ring && _ring->IsActive())
        if (auto* renderer = _ring->Get<SpriteRenderer>())
            renderer->SetTint({RingColor.R, RingColor.G, RingColor.B, 0.65f + 0.3f * std::sin(3 * _t)});
}

void LobbyScene::OnDestroy()
{
    // Does nothing after Clear, which has already emptied the list.
    for (const auto& character : _chars)
        Kill(character.Get());
}

} // namespace qel
