#include "session/social/Account.h"
#include "session/social/AccountMessages.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"

#include <span>

#include <fmt/format.h>

namespace qel {
namespace {

constexpr size_t NameWidth = 33, MailWidth = 64, PinWidth = 5, CodeWidth = 64;

constexpr std::string_view DeviceSet[] = {"Could not update device check."};
constexpr std::string_view DeviceVerify[] = {"Device check failed.", "", "Expired code."};
constexpr std::string_view Forgot[] = {"Could not reset that password.", "", "No email on file.", "Try again later."};
constexpr std::string_view Password[] = {"Could not change the password.", "", "Password too short.",
                                         "Password too long."};
constexpr std::string_view Pin[] = {"Could not change the PIN.", "", "PIN must be digits.", "PIN too short."};
constexpr std::string_view Mail[] = {"Could not change the email.", "", "Invalid email.", "Email already used."};
constexpr std::string_view Topup[] = {"Top-up failed.", "", "Code already used.", "Expired code."};

/// What each reply tells: its success text and its failure texts by result.
template <class Reply>
struct Told;
#define QEL_ACCOUNT_TOLD(MSG, SUCCESS, FAILURES)                                                                       \
    template <>                                                                                                        \
    struct Told<MSG> {                                                                                                 \
        static constexpr std::string_view Success = SUCCESS;                                                           \
        static constexpr std::span<const std::string_view> Failures = FAILURES;                                        \
    }
QEL_ACCOUNT_TOLD(DeviceCheckSetFbMsg, "Device check updated.", DeviceSet);
QEL_ACCOUNT_TOLD(DeviceCheckSetFb2Msg, "Device check updated.", DeviceSet);
QEL_ACCOUNT_TOLD(DeviceCheckVerifyFbMsg, "Device verified.", DeviceVerify);
QEL_ACCOUNT_TOLD(DeviceCheckVerifyFb2Msg, "Device verified.", DeviceVerify);
QEL_ACCOUNT_TOLD(ForgotPassFbMsg, "Password reset mail sent.", Forgot);
QEL_ACCOUNT_TOLD(ChangePassFbMsg, "Password changed.", Password);
QEL_ACCOUNT_TOLD(SelCharChangePassFbMsg, "Password changed.", Password);
QEL_ACCOUNT_TOLD(SelCharChangePinFbMsg, "PIN changed.", Pin);
QEL_ACCOUNT_TOLD(SelCharChangeMailFbMsg, "Email changed.", Mail);
QEL_ACCOUNT_TOLD(SelCharTopupFbMsg, "Top-up accepted.", Topup);
#undef QEL_ACCOUNT_TOLD

} // namespace

Account::Account(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &Account::OnReply<DeviceCheckSetFbMsg>);
    t.On(this, &Account::OnReply<DeviceCheckSetFb2Msg>);
    t.On(this, &Account::OnReply<DeviceCheckVerifyFbMsg>);
    t.On(this, &Account::OnReply<DeviceCheckVerifyFb2Msg>);
    t.On(this, &Account::OnReply<ForgotPassFbMsg>);
    t.On(this, &Account::OnReply<ChangePassFbMsg>);
    t.On(this, &Account::OnReply<SelCharChangePassFbMsg>);
    t.On(this, &Account::OnReply<SelCharChangePinFbMsg>);
    t.On(this, &Account::OnReply<SelCharChangeMailFbMsg>);
    t.On(this, &Account::OnReply<SelCharTopupFbMsg>);
}

template <class Reply>
void Account::OnReply(const Reply& msg)
{
    AccountFb(msg, Told<Reply>::Success, Told<Reply>::Failures);
}

std::optional<Bytes> Account::AccStr(std::string_view text, size_t width)
{
    if (width == 0 || !GameEncoding::CanEncode(text))
        return std::nullopt;
    Bytes field = GameEncoding::Encode(text);
    if (field.size() > width - 1)
        return std::nullopt;
    field.resize(width, 0);
    return field;
}

void Account::Send(int32_t type, std::span<const Field> fields) const
{
    LoginClient* login = _session.Login();
    if (!login)
        return;
    ByteWriter body;
    for (const Field& field : fields) {
        const std::optional<Bytes> bytes = AccStr(field.Text, field.Width);
        if (!bytes) {
            System(fmt::format("That entry is too long or has characters that can't be sent (at most {} letters).",
                               field.Width - 1));
            return;
        }
        body.Raw(*bytes);
    }
    login->SendAgent(PacketIO::WithHeader(type, body.Data()));
}

void Account::ForgotPassword(std::string_view user, std::string_view email)
{
    const Field fields[] = {{user, NameWidth}, {email, MailWidth}};
    Send(NetConstants::LobbyForgotPass, fields);
}

void Account::ChangePassword(std::string_view oldPass, std::string_view newPass)
{
    const Field fields[] = {{oldPass, NameWidth}, {newPass, NameWidth}};
    Send(NetConstants::LobbySelCharChangePass, fields);
}

void Account::ChangeAccountPin(std::string_view oldPin, std::string_view newPin)
{
    const Field fields[] = {{oldPin, PinWidth}, {newPin, PinWidth}};
    Send(NetConstants::LobbySelCharChangePin, fields);
}

void Account::ChangeEmail(std::string_view pass, std::string_view email)
{
    const Field fields[] = {{pass, NameWidth}, {email, MailWidth}};
    Send(NetConstants::LobbySelCharChangeMail, fields);
}

void Account::TopUp(std::string_view code)
{
    const Field fields[] = {{code, CodeWidth}};
    Send(NetConstants::LobbySelCharTopup, fields);
}

void Account::AccountFb(const AccountFbMsg& msg, std::string_view success,
                        std::span<const std::string_view> failures) const
{
    const int32_t result = msg.Result;
    if (result == 1) {
        System(success);
        return;
    }
    const bool known = result >= 0 && result < static_cast<int32_t>(failures.size()) && !failures[result].empty();
    System(std::string("Account: ") + std::string(known ? failures[result] : "failed"));
}

void Account::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
