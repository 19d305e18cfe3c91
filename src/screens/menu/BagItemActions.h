#pragma once

#include <memory>

namespace qel {

class SessionContext;
struct InvItem;

/// The item window or action list for a bag item tapped beside another screen (equip, bind a costume, use,
/// drop); nothing without a HUD. Its buttons do nothing once the session is gone.
void ShowBagItemActions(SessionContext& session, const std::shared_ptr<InvItem>& item);

} // namespace qel
