#pragma once

#include "base/Task.h"
#include "combat/SkillBar.h"

#include <cstdint>

namespace qel {

struct ReqActionQFbMsg;
struct ReqSkillQFbMsg;

class CombatState;
class SessionContext;
struct InvItem;
struct LearnedSkill;

/// The server's two rows of quick slots: 40 skill slots (four tray pages of ten) and 6 action slots for
/// consumables. Skill slots change when the server answers; an action slot is shown at once and then set by a
/// frame-stepped routine that moves the item through the held cursor, and is put back as it was when the item
/// cannot be found.
class QuickSlots {
public:
    QuickSlots(SessionContext& session, CombatState& combat);

    /// Puts a learned skill in a skill slot, or clears the slot when it already holds that skill.
    void SetSkillQuick(int32_t slot, const LearnedSkill* skill);
    void SetActionQuick(int32_t slot, const InvItem* item);
    void ClearActionQuick(int32_t slot);
    /// The tray page's skills and the action slots' items are drawn on the HUD's slots on the next frame.
    void RefreshSkillBar();
    /// Changes waiting to be sent.
    bool Draining() const { return _draining; }

private:
    void OnSkillQuickFb(const ReqSkillQFbMsg& msg);
    void OnActionQuickFb(const ReqActionQFbMsg& msg);
    Task<> DrainActionQuickQueue();
    Task<> SendActionQuickSet(ActionQuickQueue::Change change);
    bool InBag(uint32_t itemId) const;

    SessionContext& _session;
    CombatState& _combat;
    ActionQuickQueue _queue;
    bool _draining = false;
};

} // namespace qel
