/*
 * Keeps one panel and refills it on each call that has a text and exits: the previous rows are
 * destroyed, a gold button per exit is built, and the panel is resized round them. _built ties one
 * call to the next, as it holds what the following call must destroy. Hiding only deactivates the
 * panel, so old rows stay until the next refill.
 */
#include "view/hud/GatePrompt.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudLayout.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {

void GatePrompt::ShowGatePrompt(std::string_view text, std::vector<Exit> exits)
{
    if (text.empty() || exits.empty()) {
        if (RectTransform* panel = _panel.Get())
            panel->Object().SetActive(false);
        return;
    }
    if (!_panel) {
        if (!_root)
            return;
        RectTransform& panel = UiKit::Panel(*_root, "Gate", 8);
        TextLabel& label = UiKit::Label(panel, "Text", "", 13, UiKit::TextMain, TextAnchor::MiddleCenter);
        label.SetWrap(true);
        UiKit::Place(label.Layout(), HudLayout::TL, 10, 10, 280, 30);
        _panel = panel;
        _text = label;
    }
    for (const Handle<RectTransform>& old : _built) {
        if (RectTransform* rt = old.Get())
            rt->Object().Destroy();
    }
    _built.clear();
    _text->SetText(std::string(text));

    RectTransform& panel = *_panel;
    const size_t n = exits.size();
    const float listHeight = 32.f * n;
    // Six exits take 6 x 32 = 192 units and fit; seven take 224 and scroll.
    const bool scrolls = n > 1 && listHeight > 220.5f;
    RectTransform* list = &panel;
    float visible = std::min(listHeight, 220.f);
    if (scrolls) {
        RectTransform& content = HudLayout::ScrollList(panel, "GateView", "GateList", 10, 46, 280, 220, listHeight);
        // Destroying the content's parent takes the rows with it, so scrolled buttons are not
        // added to _built themselves.
        _built.emplace_back(*content.ParentRect());
        list = &content;
        visible = 220;
    }
    for (size_t i = 0; i < n; ++i) {
        Button& button = UiKit::GoldButton(*list, fmt::format("Move{}", i), n == 1 ? "MOVE" : exits[i].Name, 11);
        RectTransform& rt = *button.Object().Get<RectTransform>();
        if (n == 1)
            UiKit::Place(rt, HudLayout::TL, 100, 46, 100, 26);
        else if (scrolls)
            UiKit::Place(rt, HudLayout::TL, 0, 32.f * i, 280, 26);
        else
            UiKit::Place(rt, HudLayout::TL, 20, 46 + 32.f * i, 260, 26);
        button.Clicked.Connect([go = std::move(exits[i].Go)] {
            if (go)
                go();
        });
        if (!scrolls)
            _built.emplace_back(rt);
    }
    // The text takes the 46 units above the rows and 6 stay free below: three exits give 96 + 52 =
    // 148.
    UiKit::Place(panel, HudLayout::TC, (UiKit::Reference.x - 300) / 2, 120, 300, visible + 46 + 6);
    panel.Object().SetActive(true);
}

} // namespace qel
