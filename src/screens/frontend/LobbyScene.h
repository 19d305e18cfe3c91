#pragma once

#include "base/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "net/LobbyCharacter.h"

#include <optional>
#include <span>
#include <vector>

namespace qel {

/// The 3D scene behind character select and creation: the select map, the account's characters side by side
/// with a pulsing ring under the selected one, or one preview character in the chosen school's outfit. It owns
/// the main camera while shown and gives it back when cleared.
class LobbyScene : public Component {
public:
    static constexpr std::string_view SelectMap = "cha_select.wld";
    /// Units between neighbouring characters.
    static constexpr float Spacing = 14.5f;
    static constexpr size_t MaxShown = 16;

    explicit LobbyScene(SceneObject& object);

    static LobbyScene& Create();

    bool EnsureMap();
    void Aim(Vec3 focus, float distance, float height, float lookUp);
    SceneObject* BuildCharacter(int classIndex, int hair, int face, int hairColor, std::span<const uint32_t> worn,
                                std::span<const uint32_t> disguise, Vec3 place, float idleTicks);
    void ShowCharacters(std::span<const LobbyCharacter> list);
    void ClearCharacters();
    void Select(int index);
    /// The character under a screen point (pixels from the bottom left), or -1.
    int Pick(Vec2 screen) const;
    std::optional<Vec2> HeadScreen(int index) const;
    std::optional<Vec3> HeadViewport(int index) const;
    int CharacterCount() const { return static_cast<int>(_chars.size()); }
    void RotatePreview(float degrees);
    void ResetPreviewYaw() { _previewYaw = 0; }
    float PreviewYaw() const { return _previewYaw; }
    void ShowCreate(int school, int classIndex, int hair, int face, int hairColor, bool closeUp);
    static void FreezeCreatePreview(SceneObject* character, float ticks);
    static void Kill(SceneObject* object);
    void Hide();
    void Clear();

    Vec3 Center() const { return _center; }
    Vec3 CreateSpot() const { return _createSpot; }
    SceneObject* CharacterAt(int index) const;
    SceneObject* Preview() const { return _preview.Get(); }

private:
    void Sway();
    void OnDestroy() override;

    Handle<SceneObject> _map;
    Vec3 _center{-2.46f, -0.24f, -380.57f};
    Vec3 _createSpot{-2.46f, -0.24f, -380.57f};
    std::vector<Handle<SceneObject>> _chars;
    Handle<SceneObject> _preview;
    Handle<SceneObject> _ring;
    int _selected = -1;
    Handle<Camera> _cam;
    Vec3 _camPos{}, _camLook{};
    float _t = 0;
    struct SavedCamera {
        float FieldOfView, Near, Far;
        CameraClear Clear;
        Color Background;
        Vec3 Position;
        Quat Rotation;
    };
    std::optional<SavedCamera> _saved;
    float _previewYaw = 0;
    Quat _previewBase{1, 0, 0, 0};
    int _previewClass = -1;
};

} // namespace qel
