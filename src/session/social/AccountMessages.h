#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>
#include <string>

namespace qel {

/// An account request on the agent link: its texts one after the other, each in a zero-filled code page 1252
/// field of its width that keeps at least one NUL. The session checks that each text fits before it sends.
template <int32_t MessageType, size_t... FieldWidths>
struct AccountRequestMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Agent;
    static constexpr std::array<size_t, sizeof...(FieldWidths)> Widths{FieldWidths...};

    std::array<std::string, sizeof...(FieldWidths)> Texts;

    void Write(ByteWriter& w) const
    {
        for (size_t i = 0; i < Texts.size(); ++i)
            w.CStr(Texts[i], Widths[i]);
    }
};

/// The field widths of the account requests.
constexpr size_t AccountNameWidth = 33, AccountMailWidth = 64, AccountPinWidth = 5, AccountCodeWidth = 64;

/// 2599: user name, e-mail.
using ForgotPassMsg = AccountRequestMsg<NetConstants::LobbyForgotPass, AccountNameWidth, AccountMailWidth>;
/// 2603: current password, new password.
using SelCharChangePassMsg =
    AccountRequestMsg<NetConstants::LobbySelCharChangePass, AccountNameWidth, AccountNameWidth>;
/// 2605: current PIN, new PIN.
using SelCharChangePinMsg = AccountRequestMsg<NetConstants::LobbySelCharChangePin, AccountPinWidth, AccountPinWidth>;
/// 2611: password, new e-mail.
using SelCharChangeMailMsg =
    AccountRequestMsg<NetConstants::LobbySelCharChangeMail, AccountNameWidth, AccountMailWidth>;
/// 2613: the top-up code.
using SelCharTopupMsg = AccountRequestMsg<NetConstants::LobbySelCharTopup, AccountCodeWidth>;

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
