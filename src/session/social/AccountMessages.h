#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// The answer to an account request (device check, password, PIN, email, top-up): 1 is success; the code is 0
/// when the message stops before it. The session owns one type of this layout per request.
struct AccountFbMsg {
    static constexpr int32_t Type = 0;
    static constexpr size_t MinSize = 8;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.Size() >= 12 ? r.I32At(8) : 0; }
};

/// One reply type of that layout.
template <int32_t MessageType>
struct AccountReplyMsg : AccountFbMsg {
    static constexpr int32_t Type = MessageType;
};
using DeviceCheckSetFbMsg = AccountReplyMsg<NetConstants::LobbyDeviceCheckSetFb>;
using DeviceCheckSetFb2Msg = AccountReplyMsg<NetConstants::LobbyDeviceCheckSetFb2>;
using DeviceCheckVerifyFbMsg = AccountReplyMsg<NetConstants::LobbyDeviceCheckVerifyActionFb>;
using DeviceCheckVerifyFb2Msg = AccountReplyMsg<NetConstants::LobbyDeviceCheckVerifyActionFb2>;
using ForgotPassFbMsg = AccountReplyMsg<NetConstants::LobbyForgotPassFb>;
using ChangePassFbMsg = AccountReplyMsg<NetConstants::LobbyChangePassFb>;
using SelCharChangePassFbMsg = AccountReplyMsg<NetConstants::LobbySelCharChangePassFb>;
using SelCharChangePinFbMsg = AccountReplyMsg<NetConstants::LobbySelCharChangePinFb>;
using SelCharChangeMailFbMsg = AccountReplyMsg<NetConstants::LobbySelCharChangeMailFb>;
using SelCharTopupFbMsg = AccountReplyMsg<NetConstants::LobbySelCharTopupFb>;

} // namespace qel
