#pragma once

namespace qel {

class SessionContext;

/// Weapons drawn for battle or sheathed for rest (always sheathed on a peaceful map), and the page of the skill
/// tray.
class Stance {
public:
    static constexpr int TrayPages = 4;

    explicit Stance(SessionContext& session);

    /// Weapons are drawn: the map is not peaceful and the player chose attack mode.
    bool Drawn() const;
    /// Puts the stance on the avatar and the HUD.
    void ApplyPeace();
    /// Attack mode on or off, then the stance applied.
    void SetAttackMode(bool on);
    /// The HUD's stance button.
    void ToggleStance();
    /// After a map is entered: a peaceful map turns attack mode off, any other gets the stance again.
    void OnMapEntered();

    int SkillTrayTab() const { return _skillTrayTab; }
    /// The HUD's tray button: the next of the four pages.
    void CycleSkillTray();

private:
    SessionContext& _session;
    int _skillTrayTab = 0;
};

} // namespace qel
