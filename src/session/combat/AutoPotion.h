#pragma once

#include "base/Bytes.h"

namespace qel {

class SessionContext;

/// The server's auto-potion: the client sends the HP, MP and SP thresholds (percent) and shows the server's
/// verdict; the server drinks. The thresholds are kept only once the server has confirmed them.
class AutoPotion {
public:
    explicit AutoPotion(SessionContext& session);

    /// The thresholds last confirmed, percent; 0 until then.
    float AutoPotionHp = 0;
    float AutoPotionMp = 0;
    float AutoPotionSp = 0;

    /// The HUD's auto-potion window with the confirmed thresholds, or 50, 30 and 30 where none is set.
    void OpenAutoMenu();
    /// Asks for new thresholds, each at least 1.
    void SetAutoPotion(float hp, float mp, float sp);

private:
    void OnAutoPotionFb(ByteSpan message);

    SessionContext& _session;
};

} // namespace qel
