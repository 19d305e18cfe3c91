#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <optional>

namespace qel {

class SessionContext;

/// Mirrors the worn slots and the hand from the field server's put-on messages.
class WornSync {
public:
    explicit WornSync(SessionContext& session);

    /// Stores an item in a slot 0..20 (Remove empties it), marks the avatar for rebuilding and redraws the menu.
    /// The vehicle slot without a vehicle also ends what belongs to the vehicle.
    void SetWorn(int slot, uint32_t id, uint32_t disguise, uint8_t grade, std::optional<Bytes> record);

    /// The hand holds an item. Only the put-on messages change it.
    bool HoldActive() const { return _holdActive; }

private:
    void OnPutonRelease(ByteSpan message);
    void OnPutonUpdate(ByteSpan message);
    void OnPutonDrugUpdate(ByteSpan message);

    SessionContext& _session;
    bool _holdActive = false;
};

} // namespace qel
