#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "view/hud/HudViews.h"

#include <string>
#include <vector>

namespace qel {

class CombatState;
class CrowActor;
struct CrowInfo;
class SceneObject;
class SessionContext;

/// Once a frame: who gets an overhead plate, actors and ground items near the avatar, and in which colours the
/// names show what they mean in a fight. The same pass hides or shows other players' summons by the setting.
class PlateList {
public:
    using Plate = PlateView;

    PlateList(SessionContext& session, CombatState& combat);

    static constexpr float PlateRange = 170;
    static constexpr float LootLabelRange = 90;
    /// Plates shown at most, the nearest ones.
    static constexpr size_t MaxPlates = 64;

    static constexpr Color PartyName{0.678f, 1, 0.184f, 1};
    static constexpr Color NpcName{0.616f, 0.839f, 1, 1};
    static constexpr Color NoExpName{0.722f, 0.722f, 0.722f, 1};
    static constexpr Color SelectedMobName{1, 0.824f, 0.784f, 1};
    static constexpr Color MobName{1, 0.541f, 0.478f, 1};
    static constexpr Color FoeName{1, 0.2f, 0.18f, 1};

    /// Once a frame: the plates of this frame; marks them.
    void UpdatePlates();
    bool IsDuelOpponent(const CrowActor* actor) const;
    const std::vector<Plate>& Plates() const { return _plateList; }

private:
    /// The plate of an actor whose record is `info`.
    Plate ActorPlate(const CrowActor& actor, const CrowInfo& info) const;
    Color NameColorOf(const CrowActor& actor, const CrowInfo& info, bool selected) const;

    SessionContext& _session;
    CombatState& _combat;
    std::vector<Plate> _plateList;
};

} // namespace qel
