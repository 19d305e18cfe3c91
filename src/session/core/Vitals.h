#pragma once

namespace qel {

class SessionContext;
struct UpdateExpMsg;
struct UpdateMoneyMsg;
struct UpdateSkpMsg;
struct UpdateSpMsg;
struct UpdateStateMsg;

/// The field server's small updates of the character: the three gauges, experience, money, SP alone and skill
/// points, into the player's state.
class Vitals {
public:
    explicit Vitals(SessionContext& session);

private:
    void OnUpdateState(const UpdateStateMsg& msg);
    void OnUpdateExp(const UpdateExpMsg& msg);
    void OnUpdateMoney(const UpdateMoneyMsg& msg);
    void OnUpdateSp(const UpdateSpMsg& msg);
    void OnUpdateSkp(const UpdateSkpMsg& msg);

    SessionContext& _session;
};

} // namespace qel
