#pragma once

#include "base/Handle.h"

#include <array>
#include <functional>
#include <string>

namespace qel {

class ModalStack;
class WornTable;
struct InspectInfo;
struct PlayerState;
class Prompts;
class RectTransform;
class TextLabel;

/// The modal window where the player drafts free stat points onto five stats with -/+ and then spends them in
/// one go after a yes/no question. It keeps only the draft; the caller gives the free points and the current
/// totals when it opens the window, and hears the confirmed amounts. The session's reply closes it. Main thread
/// only.
class StatUpgradeWindow {
public:
    /// Six amounts by stat index (4 is never raised here).
    using Amounts = std::array<int, 6>;

    /// The stat shown now for stat index `e`: the player's own sheet's when it was fetched, is public and holds
    /// any stats, else the combat ratings' total worked out from the state and the worn items.
    static int StatTotal(const PlayerState& state, const WornTable* worn, const InspectInfo* selfStats, int e);
    /// The same for every index, as Show takes them.
    static Amounts StatTotals(const PlayerState& state, const WornTable* worn, const InspectInfo* selfStats);

    StatUpgradeWindow(ModalStack& modals, Prompts& prompts) : _modals(modals), _prompts(prompts) {}

    /// Opens with an empty draft; nothing without free points. `totals` are the stats shown now, by index;
    /// `raise` hears the confirmed draft.
    void Show(int freePoints, Amounts totals, std::function<void(const Amounts&)> raise);
    void Hide();
    bool Shown() const;
    /// The sum of the draft.
    int StatDraftSpent() const;

private:
    void RefreshStatUpgradeUi();
    void Confirm();

    ModalStack& _modals;
    Prompts& _prompts;
    Handle<RectTransform> _panel;
    Handle<TextLabel> _remain;
    std::array<Handle<TextLabel>, 5> _rowValues;
    Amounts _draft{};
    Amounts _totals{};
    int _free = 0;
    std::function<void(const Amounts&)> _raise;
};

} // namespace qel
