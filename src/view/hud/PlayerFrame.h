#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "view/kit/UiKit.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

class GameHud;
class ImageWidget;
class RectTransform;
class TextLabel;

/// The player frame in the top-left corner (portrait, level, name, the HP, SP, MP and EXP bars, the auto-potion
/// line), the own nameplate's colours and badges, the clock line and the status strip. Setters do nothing while
/// their widget is missing.
class PlayerFrame {
public:
    explicit PlayerFrame(GameHud& hud) : _hud(hud) {}

    // Built by the HUD in its order. Returns the frame's block.
    RectTransform& BuildFrame(RectTransform& root);
    void BuildStatusStrip(RectTransform& root);
    void BuildFuel(RectTransform& root);
    void BuildClock(RectTransform& root);
    void BuildVumPoints(RectTransform& root);

    /// Name into the frame and the own nameplate, class and school into the subtitle, and the level; applies the
    /// portrait and the school badge.
    void SetPlayer(std::string_view name, int classIndex, std::string_view school, int level);
    /// Shows "Lv. n", n at least 1.
    void SetLevel(int level);
    void SetHp(int64_t current, int64_t maximum);
    void SetMp(int64_t current, int64_t maximum);
    void SetSp(int64_t current, int64_t maximum);
    /// A fraction 0..1 of the way to the next level.
    void SetExp(float fraction);
    /// Shows the auto-potion line; an empty text hides it.
    void SetAutoPotion(std::string_view text);
    void SetDuelBars(bool dueling);
    void SetOwnParty(bool inParty);
    void SetOwnPkNameColor(Color color);
    void RefreshOwnNameColor();
    /// Hides the premium plates; the flag itself is not shown.
    void SetPremium(bool on);
    /// Hides the pool panel; the pool is not shown.
    void SetVumPointsPool(uint32_t total, uint32_t found, bool dropActive);
    /// Hides the fuel label; the fuel is not shown.
    void SetVehicleFuel(bool full, bool boosting);
    void SetPeriod(std::string_view text);
    void SetWeather(std::string_view text);
    void SetGather(std::string_view text);
    /// Refreshes the status line when the points change.
    void SetPoints();
    void RefreshStatusStrip();
    void RefreshClock();
    void ApplyPortraitClassIcon();
    void UpdateOwnSchoolBadge();
    /// The late driver's retry while only the tinted fallback can be shown.
    void RetryPortrait();

    /// -1 for an empty text, else 0 for "Sacred", 1 for "Mystic", 2 for "Phoenix" (ignoring case, in that order),
    /// else -1.
    static int ParseSchoolIndex(std::string_view school);

    int ClassIndex() const { return _classIndex; }
    int SchoolIndex() const { return _schoolIndex; }

private:
    UiKit::Bar HudRow(RectTransform& frame, std::string_view label, float y, Color fill);
    static void SetGauge(const UiKit::Bar& bar, int64_t current, int64_t maximum);

    GameHud& _hud;
    Handle<ImageWidget> _portrait;
    Handle<TextLabel> _level, _name, _sub, _premium, _autoText, _clock, _stripText, _fuel;
    Handle<RectTransform> _autoRow, _strip, _vumPoints;
    UiKit::Bar _hp, _sp, _mp, _exp;

    int _classIndex = -1;
    int _schoolIndex = -1;
    bool _inParty = false;
    Color _pkNameColor = Color::White;
    std::string _period, _weather, _gather;
};

} // namespace qel
