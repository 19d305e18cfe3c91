#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <optional>

namespace qel {

class SessionContext;
struct PutonDrugUpdateMsg;
struct PutonReleaseMsg;
struct PutonUpdateMsg;

/// Mirrors the worn slots and the hand from the field server's put-on messages.
class WornSync {
public:
    explicit WornSync(SessionContext& session);

    /// Stores an item in a slot 0..20 (Remove empties it), marks the avatar for rebuilding and the own stats stale
    /// (which redraws the menu and the inspect window).
    /// The vehicle slot without a vehicle also ends what belongs to the vehicle.
    void SetWorn(int slot, uint32_t id, uint32_t disguise, uint8_t grade, std::optional<Bytes> record);

    /// The hand holds an item. The put-on messages change it, and a move to another map empties the hand.
    bool HoldActive() const { return _holdActive; }
    void ForgetHold() { _holdActive = false; }

private:
    void OnPutonRelease(const PutonReleaseMsg& msg);
    void OnPutonUpdate(const PutonUpdateMsg& msg);
    void OnPutonDrugUpdate(const PutonDrugUpdateMsg& msg);
    void StatsStale() const;

    SessionContext& _session;
    bool _holdActive = false;
};

} // namespace qel
