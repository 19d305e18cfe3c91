#pragma once

#include "engine/widgets/RectTransform.h"
#include "ui/hud/NamePlates.h"

#include <vector>

namespace qel {

class CombatState;
class CrowActor;
class SessionContext;

/// Once a frame: who gets an overhead plate, actors and ground items near the avatar, and in which colours the
/// names show what they mean in a fight. The same pass hides or shows other players' summons by the setting.
class PlateList {
public:
    PlateList(SessionContext& session, CombatState& combat);

    static constexpr float PlateRange = 170;
    static constexpr float LootLabelRange = 90;

    static constexpr Color NpcName{0.616f, 0.839f, 1, 1};
    static constexpr Color NoExpName{0.722f, 0.722f, 0.722f, 1};
    static constexpr Color SelectedMobName{1, 0.824f, 0.784f, 1};
    static constexpr Color MobName{1, 0.541f, 0.478f, 1};
    static constexpr Color FoeName{1, 0.2f, 0.18f, 1};

    void UpdatePlates();
    bool IsDuelOpponent(const CrowActor* actor) const;
    const std::vector<NamePlates::Plate>& Plates() const { return _plateList; }

private:
    NamePlates::Plate ActorPlate(const CrowActor& actor) const;
    Color NameColorOf(const CrowActor& actor, bool selected) const;

    SessionContext& _session;
    CombatState& _combat;
    std::vector<NamePlates::Plate> _plateList;
};

} // namespace qel
