#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "engine/widgets/PointerHandlers.h"
#include "model/MenuTab.h"
#include "view/kit/UiIcons.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace qel {

class ImageWidget;
class RectTransform;

/// A round menu button whose tap springs a column of item discs out below it, over a shade that dims the screen
/// and closes the fan when tapped. Choosing an item closes the fan and hands on the item's tab, or its action
/// when it has one. Lives on the button's own object; animates on unscaled time.
class HoldMenuButton : public Component, public PressHandler {
public:
    struct Item {
        std::string_view Label;
        UiIcon Icon;
        MenuTab Tab;
        /// Empty for an item that opens a tab.
        std::string_view Action;
    };

    static const Color ColorIdle;
    static constexpr float OpenDuration = 0.16f;
    static constexpr float CloseDuration = 0.11f;
    static constexpr float ShadeMaxAlpha = 0.45f;
    /// The fan's canvas order: above the HUD, below the game menu.
    static constexpr int FanOrder = 25;

    explicit HoldMenuButton(SceneObject& object);

    /// Builds the fan, closed: item i rests at (columnX, firstY + i * stepY) units from the button's centre, y up.
    void Init(RectTransform& button, std::span<const Item> items, float columnX, float firstY, float stepY,
              std::function<void(MenuTab)> pick, std::function<void(std::string_view)> act);

    void Open();
    void Close();
    void Choose(int index);
    bool IsOpen() const { return _open; }
    bool IsClosing() const { return _closing; }
    float OpenProgress() const { return _openAnim; }

    /// 1 + 2.25 u^3 + 1.25 u^2 with u = t - 1: overshoots to about 1.057 near 0.63, then settles on 1.
    static float EaseOutBack(float t);
    static float EaseInQuad(float t);

    void OnPress(const PointerEvent&) override { _held = true; }
    void OnRelease(const PointerEvent&) override;

private:
    void TickAnimation();
    bool FanShowing() const;

    Handle<RectTransform> _self, _fan;
    Handle<ImageWidget> _shade;
    std::vector<Item> _items;
    std::function<void(MenuTab)> _pick;
    std::function<void(std::string_view)> _act;
    std::vector<Handle<RectTransform>> _discs;
    std::vector<Handle<ImageWidget>> _faces;
    std::vector<Vec2> _targets;
    bool _held = false;
    bool _open = false;
    bool _closing = false;
    float _openAnim = 0;
    float _selfScale = 1;
};

} // namespace qel
