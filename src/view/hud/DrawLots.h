#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "model/PlayerRecords.h"
#include "view/hud/DrawLotsSpin.h"
#include "view/kit/UiKit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class Button;
class ImageWidget;
class RectTransform;
class TextLabel;
class Toggle;
struct PlayerState;

/// The lottery window: eight prizes round a wheel with a golden hand, the SPIN disc and the ×1, ×5 and ×10
/// buttons, the choice of the EP or the Gold draw, the day's EP, the pity meter and the prize pool. It keeps no
/// lottery state: it shows the draw-lots fields of the player's state it is given and hands the player's
/// choices to the callbacks; the server's answer comes back as a draw sequence that the wheel plays (or skips,
/// when the player asked so). While a sequence plays the window's controls are inert. Main thread only.
class DrawLots {
public:
    /// The preference that remembers the skip toggle, 1 for on.
    static constexpr std::string_view SkipKey = "qel.lots.skip";
    /// The day's EP that the daily bar counts up to.
    static constexpr int64_t DailyEp = 50;

    struct Callbacks {
        /// Hears the number of draws: 1, 5 or 10.
        std::function<void(int)> Spin;
        /// Hears the kind: 0 the EP draw, 1 the Gold draw.
        std::function<void(int)> Kind;
        /// Runs once when a draw sequence has ended.
        std::function<void()> Done;
    };

    /// Builds under `hudRoot` on first use. `addSystem` writes a chat system line, `hideActions` closes the
    /// shared action list.
    DrawLots(RectTransform& hudRoot, std::function<void(std::string_view)> addSystem,
             std::function<void()> hideActions);

    /// Opens or refreshes the window over the HUD from `state`; an open window keeps its last result.
    void ShowDrawLots(const PlayerState& state, Callbacks callbacks);
    /// Removes the result box and hides the window; the done callback is not called.
    void HideDrawLots();
    /// Fills every widget from `state`.
    void RefreshDrawLots(const PlayerState& state);
    /// Opens or closes the prize pool; nothing while a spin runs.
    void ToggleLotsRates();

    /// Plays the server's draws: `slots` are the winning slots (any number; it wraps), `won` their prize names.
    void BeginDrawLotsSpin(std::span<const int> slots, std::span<const std::string> won);
    /// The late driver's step.
    void UpdateDrawLotsSpin();

    bool Shown() const;
    bool LotsSkipOn() const;
    bool DrawLotsSpinning() const { return _spin.Spinning(); }
    const DrawLotsSpin& Spin() const { return _spin; }
    /// The slot whose selection ring shows, or -1.
    int RingedSlot() const;

    /// The price of the `n`-th EP draw of the day, from 0; 50 past the ladder and for a negative `n`.
    static int64_t EpPrice(int64_t n);
    /// What EP draws `from` .. `from` + `count` - 1 cost together; a negative `from` or `count` counts as 0.
    static int64_t EpCost(int64_t from, int64_t count);
    /// The badge's saving of a bulk price over as many single ones, in whole percent (halves to even), 1 to 40.
    static int SavePercent(int64_t bulk, int64_t singles);
    /// `raw` trimmed (or `fallback` when blank), without a trailing quantity such as " x10".
    static std::string LotsCaption(std::string_view raw, std::string_view fallback);
    /// Money shortened past 100 million: "100M", "1.23B", "2.5T".
    static std::string FormatHudGold(int64_t amount);
    static Color LotsFrameColor(int slot, std::string_view name);

private:
    struct SlotUi {
        Handle<ImageWidget> Sel, Frame, Icon;
        Handle<TextLabel> Name, Amount;
    };

    void BuildDrawLots();
    void BuildSlot(RectTransform& box, int i);
    void BuildButtons(RectTransform& box);
    void SetLotsHand(float angle);
    void SetLotsSpinButtons(bool on);
    void SetResult(std::string_view text);
    void Landed(bool last);
    void FinishLotsSkipResults();
    void ShowLotsResultModal(std::span<const DrawLotsSpin::Draw> draws);
    void HideLotsResultModal();
    void Finished(std::string_view line);

    Handle<RectTransform> _hudRoot;
    std::function<void(std::string_view)> _addSystem;
    std::function<void()> _hideActions;
    Callbacks _callbacks;
    DrawLotsSpin _spin;
    /// The prizes last shown, for the prize pool.
    std::vector<DrawLotsPrize> _prizes;
    int _lotsKind = 0;

    Handle<RectTransform> _lotsPanel, _lotsBox, _lotsHand, _lotsRatesBox, _lotsResultModal;
    Handle<TextLabel> _lotsInfo, _lotsResult, _lotsPityLabel, _lotsPityHint, _lotsEpLbl, _lotsGoldLbl, _lotsDailyLbl,
        _lotsX1Lbl, _lotsX5Lbl, _lotsX10Lbl, _lotsSave5, _lotsSave10, _lotsResultBody;
    Handle<RectTransform> _lotsSave5Box, _lotsSave10Box;
    UiKit::Bar _lotsPity, _lotsDaily;
    Handle<RectTransform> _lotsPityRoot, _lotsDailyRoot;
    Handle<Button> _lotsSpinBtn, _lotsEpBtn, _lotsGoldBtn, _lotsX1Btn, _lotsX5Btn, _lotsX10Btn;
    Handle<ImageWidget> _lotsEpFill, _lotsGoldFill, _lotsPityIcon;
    Handle<Toggle> _lotsSkipToggle;
    std::array<SlotUi, DrawLotsSpin::Slots> _slots;
};

} // namespace qel
