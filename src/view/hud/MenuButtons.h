#pragma once

#include "base/Handle.h"
#include "view/hud/HoldMenuButton.h"

#include <array>

namespace qel {

class GameHud;
class ImageWidget;
class RectTransform;
class TextLabel;

/// The HUD's ways into the game menu and a few side features: the MENU and MORE hold menus in the top-right
/// corner, the bag and party quick buttons (docked beside the minimap) and the question-item box button with the
/// gauge of the running question-item effect. Taps only raise WindowRequested, MenuPressed and QBoxPressed;
/// the MORE item "Quest" switches the quest tracker inside the HUD, and "Lots" raises "lots" for the draw-lots wheel.
class MenuButtons {
public:
    static const std::array<HoldMenuButton::Item, 7> HoldWindowItems;
    static const std::array<HoldMenuButton::Item, 5> HoldExtraItems;

    explicit MenuButtons(GameHud& hud) : _hud(hud) {}

    /// MENU, then MORE, then the quick buttons.
    void BuildHoldMenus(RectTransform& safe);

    /// Shown while the player is in a party, unless the large chat log covers its place.
    void SetPartyButton(bool on);
    /// The large chat log hides the party button while it is up.
    void SetPartyButtonCovered(bool covered);
    void SetQBoxLocked(bool locked);
    /// The running question-item effect (type 0: none) and the share of it left, 0..1. Changes below 0.004 of
    /// the same type are not drawn.
    void SetQBoxEffect(int type, float fraction);
    void RefreshQBox();

    RectTransform* BagButton() const { return _bagBtn.Get(); }
    RectTransform* PartyButton() const { return _partyBtn.Get(); }
    HoldMenuButton* Menu(bool more) const { return (more ? _more : _menu).Get(); }
    bool QBoxLocked() const { return _qLocked; }
    int QBoxType() const { return _qType; }
    float QBoxFraction() const { return _qFrac; }

private:
    HoldMenuButton& BuildHoldMenu(RectTransform& safe, std::string_view id, float x, float y, std::string_view caption,
                                  UiIcon icon, bool primary, std::span<const HoldMenuButton::Item> items);
    void BuildQuickButtons(RectTransform& safe);
    static RectTransform& RoundButton(RectTransform& safe, std::string_view id, float x, float y, Color disc,
                                      ImageWidget*& discImage, Vec2 anchor);

    GameHud& _hud;
    Handle<HoldMenuButton> _menu, _more;
    Handle<RectTransform> _bagBtn, _partyBtn, _qGauge, _qGaugeFill;
    Handle<ImageWidget> _qIcon, _qLockImg;
    Handle<TextLabel> _qFallback;
    bool _inParty = false;
    bool _partyCovered = false;
    bool _qLocked = false;
    int _qType = 0;
    float _qFrac = 0;
};

} // namespace qel
