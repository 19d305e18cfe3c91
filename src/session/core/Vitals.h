#pragma once

#include "base/Bytes.h"

namespace qel {

class SessionContext;

/// The field server's small updates of the character: the three gauges, experience, money, SP alone and skill
/// points, into the player's state.
class Vitals {
public:
    explicit Vitals(SessionContext& session);

private:
    void OnUpdateState(ByteSpan message);
    void OnUpdateExp(ByteSpan message);
    void OnUpdateMoney(ByteSpan message);
    void OnUpdateSp(ByteSpan message);
    void OnUpdateSkp(ByteSpan message);

    SessionContext& _session;
};

} // namespace qel
