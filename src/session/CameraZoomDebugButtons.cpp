/*
 * Builds a small overlay canvas with two round buttons that zoom the follow camera, in debug
 * builds only. Create makes the canvas and gives each button a handler that holds the camera by
 * handle; MakeButton draws one button and wires its tap.
 */
#include "session/CameraZoomDebugButtons.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/kit/UiKit.h"
#include "world/ThirdPersonFollowCamera.h"

namespace qel {

CameraZoomDebugButtons* CameraZoomDebugButtons::Create(ThirdPersonFollowCamera* camera)
{
#ifdef NDEBUG
    (void)camera;
    // Release builds end up here whatever the camera, so callers must accept a null result.
    return nullptr;
#else
    if (!camera)
        return nullptr;
    EventSystem::EnsureExists();
    SceneObject& canvasObject = SceneObject::Create("CameraZoomDebugCanvas");
    canvasObject.Add<Canvas>().SetSortingOrder(CanvasOrder);
    RectTransform& root = *canvasObject.Get<RectTransform>();
    // The handlers keep this handle and test it at each tap, because the buttons can outlive the
    // camera.
    const Handle<ThirdPersonFollowCamera> follow = *camera;
    // Below MORE and MENU and their captions (centres y 120, captions to y 147.5), over neither of them nor the
    // minimap; at y 98 they covered both buttons' tops and took their taps.
    MakeButton(root, "\u2212", ButtonX[0], ButtonY, [follow] {
        if (follow)
            follow->ZoomOut();
    });
    MakeButton(root, "+", ButtonX[1], ButtonY, [follow] {
        if (follow)
            follow->ZoomIn();
    });
    return &canvasObject.Add<CameraZoomDebugButtons>();
#endif
}

RectTransform& CameraZoomDebugButtons::MakeButton(RectTransform& parent, const std::string& label, float x, float y,
                                                  std::function<void()> onClick)
{
    RectTransform& button = UiKit::Rect("Zoom " + label, parent);
    // With centre y 165 and size 26 the button's top is at 152, clear of the captions that end at
    // 147.5; the two buttons are 6 apart.
    UiKit::PlaceCenter(button, {1, 1}, x, y, ButtonSize, ButtonSize);
    UiKit::Fill(UiKit::Image(button, "Disc", UiKit::Circle(), UiKit::SlotFill, true).Layout());
    UiKit::Fill(UiKit::Image(button, "Ring", UiKit::Ring(1.2f), UiKit::GoldLine).Layout());
    UiKit::Fill(UiKit::Label(button, "Label", label, 14, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout());
    UiKit::Clickable(button, std::move(onClick));
    return button;
}

} // namespace qel
