#pragma once

#include "session/combat/StatusMessages.h"
#include "session/present/Presenter.h"

#include <array>
#include <optional>

namespace qel {

class SessionContext;

/// The cool-down sweeps of the ten skill slots and the six action slots. The sweeps move on their own, so each
/// frame they are compared with what was drawn and the slots that differ are drawn again.
class CooldownPresenter : public Presenter {
public:
    explicit CooldownPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
    std::array<std::optional<StatusMessages::SlotCooldown>, 10> _skills;
    std::array<std::optional<StatusMessages::SlotCooldown>, 6> _items;
};

} // namespace qel
