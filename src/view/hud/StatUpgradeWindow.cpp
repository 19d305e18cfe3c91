/*
 * Lets the player split a pool of free points over the stat rows, with the draft held here until a
 * yes/no question confirms it. Show resets the draft, rebuilds the rows and wires the buttons;
 * each press that changes the draft goes through RefreshStatUpgradeUi, which rewrites the labels
 * from the draft, the totals and the pool. Confirm passes a copy of the draft to the prompt, and
 * the caller's callback runs only on a yes. Nothing here alters the player's stats or closes the
 * window after a yes; that is left to the caller, through Hide.
 */
#include "view/hud/StatUpgradeWindow.h"

#include "base/NumberFormat.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/CombatRatings.h"
#include "model/PlayerRecords.h"
#include "view/hud/GameHud.h"
#include "view/hud/ModalStack.h"
#include "view/hud/Prompts.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

#include <numeric>

namespace qel {

// Picks one of two sources for a stat. The fetched sheet wins when it is there, is not private and
// its six values add up to more than zero; otherwise the combat ratings are worked out from the
// state and the worn items.
int StatUpgradeWindow::StatTotal(const PlayerState& state, const WornTable* worn, const InspectInfo* selfStats, int e)
{
    if (const InspectInfo* s = selfStats; s && !s->StatsPrivate) {
        // Summed in 64 bits, so six large 32-bit values cannot overflow. A sheet whose values add
        // up to zero counts as holding no stats and falls through to the ratings.
        const int64_t sum = int64_t{s->Pow} + s->Str + s->Spi + s->Dex + s->Int + s->Sta;
        if (sum > 0) {
            // This order defines the stat index used throughout the window: 0 is Pow, 3 is Dex, 5
            // is Sta. On this path an index outside 0..5 is clamped to the nearest end, while the
            // ratings path below returns 0 for it.
            const std::array<int32_t, 6> byIndex{s->Pow, s->Str, s->Spi, s->Dex, s->Int, s->Sta};
            return byIndex[static_cast<size_t>(std::clamp(e, 0, 5))];
        }
    }
    if (e < 0 || e >= 6)
        return 0;
    return CombatRatings::For(state, worn).Stats[static_cast<size_t>(e)];
}

StatUpgradeWindow::Amounts StatUpgradeWindow::StatTotals(const PlayerState& state, const WornTable* worn,
                                                         const InspectInfo* selfStats)
{
    Amounts totals{};
    // Without a usable sheet, each index works out the combat ratings anew, so this suits opening
    // a window better than running every frame.
    for (int e = 0; e < static_cast<int>(totals.size()); ++e)
        totals[static_cast<size_t>(e)] = StatTotal(state, worn, selfStats, e);
    return totals;
}

bool StatUpgradeWindow::Shown() const
{
    return _panel && _panel->Object().IsActiveSelf();
}

void StatUpgradeWindow::Hide()
{
    if (RectTransform* panel = _panel.Get())
        ModalStack::Close(*panel);
}

int StatUpgradeWindow::StatDraftSpent() const
{
    return std::accumulate(_draft.begin(), _draft.end(), 0);
}

void StatUpgradeWindow::Show(int freePoints, Amounts totals, std::function<void(const Amounts&)> raise)
{
    // Leaves before anything is touched, so a window that is already open keeps its draft and
    // callback.
    if (freePoints <= 0)
        return;
    _prompts.HideActions();
    // A draft never survives from one opening to the next.
    _draft = {};
    _free = freePoints;
    _totals = totals;
    _raise = std::move(raise);

    if (!_panel)
        _panel = _modals.MakePanel("StatUpgrade", {.ShadeAlpha = 0.5f});
    RectTransform& panel = *_panel;
    // The content is built afresh on every opening; the shade stays.
    for (SceneObject* child : std::vector(panel.Object().Children()))
        if (child->Name() != "Shade")
            child->Destroy();

    RectTransform& box = ModalStack::Box(panel, 360, 292, 10, false);
    if (SceneObject* fill = box.Object().FindChild("Fill")) {
        fill->Get<ImageWidget>()->SetSprite(UiKit::Rounded(12));
        fill->Get<ImageWidget>()->SetColor({0.08f, 0.07f, 0.05f, 0.97f});
    }
    if (SceneObject* line = box.Object().FindChild("Line"))
        line->Get<ImageWidget>()->SetSprite(UiKit::RoundedStroke(12));

    TextLabel& title = UiKit::Label(box, "Title", "Upgrade stats", 14, UiKit::Gold, TextAnchor::MiddleLeft, true);
    UiKit::Place(title.Layout(), GameHud::TL, 16, 10, 240, 24);
    TextLabel& remain = UiKit::Label(box, "Remain", "", 10, UiKit::TextMain, TextAnchor::MiddleRight, true);
    UiKit::Place(remain.Layout(), GameHud::TL, 200, 12, 144, 20);
    _remain = remain;

    // Each row writes one slot of _rowValues, so the row table must not hold more than its five
    // entries. The row number r sets the position and the object names; the stat index e addresses
    // the draft and the totals, and the two need not match.
    for (size_t r = 0; r < GameHud::StatRaiseRows.size(); ++r) {
        const auto& row = GameHud::StatRaiseRows[r];
        const auto e = static_cast<size_t>(row.Stat);
        const float y = 42 + 34 * static_cast<float>(r);
        TextLabel& key = UiKit::Label(box, fmt::format("K{}", r), std::string(row.Label), 11, UiKit::Hex("C9C0AE"),
                                      TextAnchor::MiddleLeft, true);
        UiKit::Place(key.Layout(), GameHud::TL, 16, y, 52, 28);
        TextLabel& base = UiKit::Label(box, fmt::format("Base{}", r), FormatGrouped(_totals[e]), 11, UiKit::TextMain,
                                       TextAnchor::MiddleRight);
        UiKit::Place(base.Layout(), GameHud::TL, 68, y, 56, 28);
        Button& minus = UiKit::GoldButton(box, fmt::format("M{}", r), "−", 14);
        UiKit::Place(*minus.Object().Get<RectTransform>(), GameHud::TL, 140, y + 1, 40, 26);
        // The index is captured by value because the loop variable is gone by the time of a press.
        // A stat at zero ignores the press, so no draft amount goes negative.
        minus.Clicked.Connect([this, e] {
            if (_draft[e] > 0) {
                --_draft[e];
                RefreshStatUpgradeUi();
            }
        });
        TextLabel& add =
            UiKit::Label(box, fmt::format("Add{}", r), "+0", 12, UiKit::Gold, TextAnchor::MiddleCenter, true);
        UiKit::Place(add.Layout(), GameHud::TL, 186, y, 72, 28);
        _rowValues[r] = add;
        Button& plus = UiKit::GoldButton(box, fmt::format("P{}", r), "+", 14);
        UiKit::Place(*plus.Object().Get<RectTransform>(), GameHud::TL, 262, y + 1, 40, 26);
        // The limit is on the whole draft, not on the row: with 5 free points and 3 + 2 drafted,
        // plus does nothing on any row until a point is taken back.
        plus.Clicked.Connect([this, e] {
            if (StatDraftSpent() < _free) {
                ++_draft[e];
                RefreshStatUpgradeUi();
            }
        });
    }

    // The name serves as both object name and caption. The last button ends at 256 + 88 = 344,
    // which leaves the same 16 margin in the 360 wide box as on the left.
    const auto button = [&](const char* name, float x, std::function<void()> run) {
        Button& b = UiKit::GoldButton(box, name, name, 11);
        UiKit::Place(*b.Object().Get<RectTransform>(), GameHud::TL, x, 248, 88, 28);
        b.Clicked.Connect(std::move(run));
    };
    button("Reset", 16, [this] {
        _draft = {};
        RefreshStatUpgradeUi();
    });
    button("Cancel", 152, [this] { Hide(); });
    button("Apply", 256, [this] { Confirm(); });

    // Fills the labels that were built with placeholder text, before the panel is opened.
    RefreshStatUpgradeUi();
    _modals.Open(panel);
}

void StatUpgradeWindow::RefreshStatUpgradeUi()
{
    if (TextLabel* remain = _remain.Get())
        remain->SetText(
            fmt::format("Left  <color=#E8C26A>{}</color> / {}", std::max(0, _free - StatDraftSpent()), _free));
    // A drafted stat shows the gain and the result: 3 points on a total of 120 read "+3 → 123".
    // The sum is made in 64 bits so that it cannot overflow.
    for (size_t r = 0; r < GameHud::StatRaiseRows.size(); ++r) {
        const auto e = static_cast<size_t>(GameHud::StatRaiseRows[r].Stat);
        if (TextLabel* label = _rowValues[r].Get())
            label->SetText(_draft[e] == 0 ? std::string("0")
                                          : fmt::format("+{} → {}", _draft[e], int64_t{_draft[e]} + _totals[e]));
    }
}

void StatUpgradeWindow::Confirm()
{
    const int spent = StatDraftSpent();
    // An empty draft asks nothing and leaves the window as it is.
    if (spent == 0)
        return;
    std::string summary;
    for (const auto& row : GameHud::StatRaiseRows)
        if (const int amount = _draft[static_cast<size_t>(row.Stat)]; amount > 0)
            summary += fmt::format("{}{} +{}", summary.empty() ? "" : ", ", row.Label, amount);
    // The prompt's answer comes later, so the lambda owns copies of the draft and the callback.
    // Presses or a new Show in the meantime cannot change what the question described.
    const Amounts copy = _draft;
    _prompts.ShowConfirm("Apply stat points",
                         fmt::format("Spend {} point{}: {}?", spent, spent == 1 ? "" : "s", summary),
                         [raise = _raise, copy](bool yes) {
                             if (yes && raise)
                                 raise(copy);
                         });
}

} // namespace qel
