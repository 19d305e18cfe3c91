/*
 * Gives HUD graphics their drop shadow and makes the kit's scroll view into a named list of a set
 * height.
 */
#include "view/hud/HudLayout.h"

#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Shadow.h"
#include "view/kit/UiKit.h"

namespace qel {

void HudLayout::AddShadow(Graphic& graphic)
{
    // Reuses a shadow already on the object, so a repeated call restyles it instead of stacking a
    // second one.
    Shadow& shadow = graphic.Object().GetOrAdd<Shadow>();
    shadow.SetColor(Color::Black.WithAlpha(0.75f));
    shadow.SetDistance({0.7f, -0.7f});
}

RectTransform& HudLayout::ScrollList(RectTransform& parent, std::string viewName, std::string listName, float x,
                                     float y, float w, float h, float contentHeight)
{
    RectTransform* content = nullptr;
    RectTransform& view = UiKit::MakeScroll(parent, x, y, w, h, &content);
    view.Object().SetName(std::move(viewName));
    content->Object().SetName(std::move(listName));
    // The width delta of 0 keeps the content as wide as the viewport.
    content->SetSizeDelta({0, contentHeight});
    view.Object().Get<ScrollView>()->SetWheelSensitivity(24);
    return *content;
}

} // namespace qel
