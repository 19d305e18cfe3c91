#pragma once

#include <string>

namespace qel {

class SessionContext;
struct ReqAutoPotionFbMsg;

/// The server's auto-potion: the client sends the HP, MP and SP thresholds (percent) and shows the server's
/// verdict; the server drinks. The thresholds are kept only once the server has confirmed them.
class AutoPotion {
public:
    explicit AutoPotion(SessionContext& session);

    /// The thresholds last confirmed, percent; 0 until then.
    float AutoPotionHp = 0;
    float AutoPotionMp = 0;
    float AutoPotionSp = 0;

    struct Thresholds {
        float Hp = 0;
        float Mp = 0;
        float Sp = 0;
    };
    /// What the window opens with: the confirmed thresholds, or 50, 30 and 30 where none is set.
    Thresholds ShownThresholds() const;

    /// The MORE fan's "Auto": the Auto window opens on the next draw.
    void OpenAutoMenu();
    /// Whether the window was asked for since the last call.
    bool TakeOpenRequest();
    /// Asks for new thresholds, each at least 1.
    void SetAutoPotion(float hp, float mp, float sp);
    /// The player frame's line for the confirmed thresholds; empty before any.
    const std::string& Label() const { return _label; }

private:
    void OnAutoPotionFb(const ReqAutoPotionFbMsg& msg);

    SessionContext& _session;
    bool _openAsked = false;
    std::string _label;
};

} // namespace qel
