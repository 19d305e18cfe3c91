#pragma once

#include "session/social/QItemEffectMessages.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

class SessionContext;

/// Question-item boxes: the effect that a pick-up gives. Instant effects are only told; a lasting one is kept
/// with its parameters and end, shown in a banner and on the Q-box button, and feeds the status model's speed
/// sums until its end (game time), its end message, or a mount or dismount.
class QItemEffect {
public:
    static constexpr std::array<std::string_view, 13> QItemNames = {
        "",     "Speed Up", "Crazy Time", "Power Up", "Exp Time", "Exp Get", "Lucky",
        "Bomb", "Oh No",    "Speed Up",   "Madness",  "Power Up", "Heal"};

    /// A lasting effect's span: half a second to an hour.
    static constexpr float MinSeconds = 0.5f;
    static constexpr float MaxSeconds = 3600;

    explicit QItemEffect(SessionContext& session);

    /// The name used in texts: types outside the table, or nameless, read "Power Up".
    static std::string_view NameOf(int32_t type);
    static bool IsInstant(int32_t type) { return type == 5 || type == 7 || type == 8 || type == 12; }

    bool Active() const { return _qitemType != 0; }
    int32_t Type() const { return _qitemType; }
    float EndsAt() const { return _qitemEndsAt; }

    /// Ends the lasting effect; nothing when none lasts.
    void ClearQItemFact();
    /// Redraws the banner with the name and time left, and the Q-box share.
    void RefreshQItemBanner();
    /// The banner's text: the name and the time left; empty without an effect and while riding.
    std::string BannerText() const;
    /// The Q-box button's share of the effect's time that is left; 0 without an effect and while riding.
    float ShareLeft() const;
    /// The type of the last pick-up of ours, lasting or instant, and how many there were this session.
    int32_t PickedType() const { return _pickedType; }
    uint32_t Picks() const { return _picks; }
    /// Fractions added to the movement and attack-speed scales while the effect lasts.
    float QItemMoveBonus() const;
    float QItemAttackBonus() const;

private:
    void OnFact(const QitemFactBrdMsg& msg);
    void OnFactEnd(const QitemFactEndBrdMsg& msg);
    /// Hands the bonuses to the status model and lets it sum the speeds again.
    void ApplyBonuses();
    bool Lasting() const;

    SessionContext& _session;
    int32_t _qitemType = 0;
    int32_t _qitemParam1 = 0;
    int32_t _qitemParam2 = 0;
    float _qitemLife = 0;
    float _qitemEndsAt = 0;
    int32_t _pickedType = 0;
    uint32_t _picks = 0;
};

} // namespace qel
