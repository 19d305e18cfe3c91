/*
 * Keeps the HUD's modal panels on one canvas and ends them together. Root finds or makes that
 * canvas; MakePanel adds a hidden panel through Adopt, which records it, and Open and Close then
 * only switch it on and off. EndAll destroys whatever Adopt has recorded and leaves the canvas
 * standing.
 */
#include "view/hud/ModalStack.h"

#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "view/kit/UiKit.h"

#include <vector>

namespace qel {

RectTransform& ModalStack::Root()
{
    if (RectTransform* root = _root.Get())
        return *root;
    // One per scene: a HUD made after another ended finds the canvas that one left.
    for (SceneObject* top : Scene::Current().TopLevel())
        if (top->Name() == "ModalCanvas" && !top->IsDestroyed())
            if (RectTransform* root = top->Get<RectTransform>(); root && top->Get<Canvas>()) {
                // A window of the last HUD may have lifted it; it starts again at its own order.
                top->Get<Canvas>()->SetSortingOrder(CanvasOrder);
                _root = *root;
                return *root;
            }
    SceneObject& object = SceneObject::Create("ModalCanvas");
    object.Add<Canvas>().SetSortingOrder(CanvasOrder);
    RectTransform& root = *object.Get<RectTransform>();
    _root = root;
    return root;
}

RectTransform& ModalStack::MakePanel(std::string name, PanelStyle style)
{
    RectTransform& panel = Adopt(UiKit::Fill(UiKit::Rect(std::move(name), Root())));
    panel.Object().SetActive(false);
    ImageWidget& shade = UiKit::Image(panel, "Shade", nullptr, Color::Black.WithAlpha(style.ShadeAlpha), true);
    UiKit::Fill(shade.Layout());
    // The click handler keeps a handle instead of a reference, so it finds null, not a dangling
    // panel, if the panel has been destroyed.
    Handle<RectTransform> self = panel;
    UiKit::Clickable(shade.Layout(), [self, onShade = std::move(style.OnShade)] {
        // Closing comes first, so that OnShade may open this panel again without having it hidden
        // straight after.
        if (RectTransform* open = self.Get())
            Close(*open);
        if (onShade)
            onShade();
    });
    return panel;
}

RectTransform& ModalStack::Box(RectTransform& panel, float width, float height, float above, bool topBar)
{
    RectTransform& box = UiKit::Panel(panel, "Box", 10);
    // The layout's y grows downward, so subtracting `above` lifts the box.
    UiKit::PlaceCenter(box, {0.5f, 0.5f}, UiKit::Reference.x / 2, UiKit::Reference.y / 2 - above, width, height);
    // A tap on the box must not fall through to the shade behind it.
    UiKit::Clickable(box).SetTargetGraphic(nullptr);
    if (topBar)
        UiKit::TopBar(box, 7);
    return box;
}

void ModalStack::Open(RectTransform& panel)
{
    RectTransform& root = Root();
    panel.Object().SetActive(true);
    panel.Object().SetAsLastSibling();
    root.Object().SetAsLastSibling();
}

void ModalStack::Close(RectTransform& panel)
{
    panel.Object().SetActive(false);
}

RectTransform& ModalStack::Adopt(RectTransform& layer)
{
    // Layers that ended by themselves leave empty handles; clearing them here keeps the list from
    // growing with each short-lived one.
    std::erase_if(_made, [](const Handle<SceneObject>& made) { return !made; });
    _made.emplace_back(layer.Object());
    return layer;
}

void ModalStack::EndAll()
{
    // A recorded layer may already be gone, so each handle is resolved before its object is
    // destroyed.
    for (const Handle<SceneObject>& made : _made)
        if (SceneObject* object = made.Get())
            object->Destroy();
    _made.clear();
}

} // namespace qel
