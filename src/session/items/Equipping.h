#pragma once

#include <memory>

namespace qel {

class SessionContext;
struct InvItem;

/// Wearing a bag item and taking a worn one off. Both test locally what the server would refuse and say why;
/// the worn table and the bag change only when the server answers.
class Equipping {
public:
    explicit Equipping(SessionContext& session);

    /// Wears the item; `preferred` -1 lets the item choose its slot.
    void EquipItem(const std::shared_ptr<InvItem>& item, int preferred = -1);
    /// Takes off what a slot holds, into the bag.
    void UnequipSlot(int slot);

private:
    SessionContext& _session;
};

} // namespace qel
