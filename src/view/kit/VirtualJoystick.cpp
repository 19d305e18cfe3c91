/*
 * Builds and runs a touch stick: a finger on the disc moves a knob and sets the direction returned
 * by MoveDirection. AutoWire assembles canvas, disc and knob, and Wire hands the two boxes and the
 * reach to the component. Press and drag events go through Follow, release and drag end through
 * ResetStick. The file-wide instance pointer names the current stick: enabling a stick claims it,
 * and disabling that same stick clears it.
 */
#include "view/kit/VirtualJoystick.h"

#include "engine/Engine.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ImageWidget.h"
#include "view/kit/UiKit.h"

namespace qel {
namespace {

VirtualJoystick* instance = nullptr;

constexpr int CanvasOrder = 12;

} // namespace

VirtualJoystick::VirtualJoystick(SceneObject& object) : Component(object) {}

VirtualJoystick* VirtualJoystick::Instance()
{
    return instance;
}

void VirtualJoystick::SetInstance(VirtualJoystick* stick)
{
    instance = stick;
}

void VirtualJoystick::Wire(RectTransform* background, RectTransform* handle, float radius)
{
    _background = background;
    _handle = handle;
    _radius = radius;
    // Placement is repeated here because an OnEnable that ran before the disc was known left
    // ApplySafePad without anything to move.
    ApplySafePad();
}

void VirtualJoystick::OnEnable()
{
    instance = this;
    ApplySafePad();
}

void VirtualJoystick::OnDisable()
{
    // A stick that has lost its place to a newer one must not clear the newer one's entry.
    if (instance == this)
        instance = nullptr;
}

SceneObject* VirtualJoystick::FindJoystickCanvas()
{
    for (Canvas* canvas : Scene::Current().FindAll<Canvas>(Inactive::Include)) {
        if (canvas->Object().Name() == "JoystickCanvas")
            return &canvas->Object();
    }
    return nullptr;
}

void VirtualJoystick::EnsureExists()
{
    // A live stick stands on its canvas; only without one is the scene searched.
    if (!instance && !FindJoystickCanvas())
        AutoWire();
}

void VirtualJoystick::AutoWire()
{
    if (Scene::Current().Find<VirtualJoystick>())
        return;
    EventSystem::EnsureExists();

    SceneObject& canvasObject = SceneObject::Create("JoystickCanvas");
    canvasObject.Add<Canvas>().SetSortingOrder(CanvasOrder);
    RectTransform& root = *canvasObject.Get<RectTransform>();

    RectTransform& disc = UiKit::Rect("JoystickBG", root);
    disc.SetAnchors({0, 0}, {0, 0});
    disc.SetPivot({0.5f, 0.5f});
    disc.SetSizeDelta({DiscSize, DiscSize});
    disc.SetAnchoredPosition({PadX, UiKit::Reference.y - PadYFromTop});
    auto& face = disc.Object().Add<ImageWidget>();
    face.SetSprite(UiKit::Circle());
    face.SetColor(Color::Black.WithAlpha(0.55f));
    face.SetRaycastTarget(true);
    UiKit::Fill(UiKit::Image(disc, "Ring", UiKit::Ring(1.4f), {0.55f, 0.55f, 0.58f, 0.55f}).Layout(), 0);

    RectTransform& knob = UiKit::Rect("JoystickHandle", disc);
    knob.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    knob.SetPivot({0.5f, 0.5f});
    knob.SetSizeDelta({KnobSize, KnobSize});
    knob.SetAnchoredPosition({});
    UiKit::Fill(UiKit::Image(knob, "Knob", UiKit::RadialDisc("knobBlack", UiKit::Hex("2A2A2C"), UiKit::Hex("050506")),
                             Color::White)
                    .Layout());
    UiKit::Fill(UiKit::Image(knob, "KnobRing", UiKit::Ring(1.2f), {0.62f, 0.62f, 0.66f, 0.6f}).Layout());

    disc.Object().Add<VirtualJoystick>().Wire(&disc, &knob, WiredRadius);
}

void VirtualJoystick::RestoreAfterResume()
{
    SceneObject* canvas = FindJoystickCanvas();
    if (!canvas) {
        // AutoWire builds nothing when an active stick already exists, so the canvas can still be
        // absent afterwards. The last lookup then accepts an object of that name even if it
        // carries no Canvas.
        AutoWire();
        canvas = FindJoystickCanvas();
        if (!canvas)
            canvas = Scene::Current().Find("JoystickCanvas");
    }
    if (!canvas)
        return;
    if (Canvas* component = canvas->Get<Canvas>())
        component->SetEnabled(true);
    canvas->SetActive(true);
    if (VirtualJoystick* stick = canvas->GetInChildren<VirtualJoystick>(Inactive::Include)) {
        stick->SetEnabled(true);
        stick->Object().SetActive(true);
        stick->ResetStick();
        // Set directly, so that a stick that was already enabled becomes current without relying
        // on OnEnable.
        instance = stick;
        stick->ApplySafePad();
    }
    EventSystem::EnsureExists();
    // Layout needs no forcing here: boxes are computed whenever they are read.
}

void VirtualJoystick::ResetStick()
{
    if (RectTransform* knob = _handle.Get())
        knob->SetAnchoredPosition({});
    _direction = {};
}

void VirtualJoystick::ApplySafePad()
{
    if (!Engine::Exists())
        return;
    const Window& window = Engine::Current().GetWindow();
    ApplySafePad(window.Size(), window.SafeArea());
}

void VirtualJoystick::ApplySafePad(Vec2 screen, Rect safeArea)
{
    RectTransform* disc = _background.Get();
    if (!disc)
        return;
    // Pixels become layout units; a zero screen size keeps the factor 1 instead of dividing by
    // zero. On a screen twice the reference width, a safe area starting at 100 pixels adds 50
    // units, which puts the disc's centre at x = 218.
    const float sx = screen.x != 0 ? UiKit::Reference.x / screen.x : 1;
    const float sy = screen.y != 0 ? UiKit::Reference.y / screen.y : 1;
    disc->SetAnchoredPosition({safeArea.X * sx + PadX, safeArea.Y * sy + (UiKit::Reference.y - PadYFromTop)});
}

void VirtualJoystick::Follow(Vec2 screen)
{
    RectTransform* disc = _background.Get();
    if (!disc)
        return;
    const auto local = disc->ScreenToLocal(screen);
    // Without a local point the knob and the direction keep their last values.
    if (!local)
        return;
    Vec2 point = *local;
    // A point past the rim is pulled back along its own line. With radius 40, (60, 80) has length
    // 100 and becomes (24, 32), which gives the direction (0.6, 0.8).
    if (const float length = glm::length(point); length > _radius && length > 0)
        point *= _radius / length;
    if (RectTransform* knob = _handle.Get())
        knob->SetAnchoredPosition(point);
    _direction = point / _radius;
}

} // namespace qel
