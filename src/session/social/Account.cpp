#include "session/social/Account.h"
#include "session/social/AccountMessages.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"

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

} // namespace

Account::Account(SessionContext& session) : _session(session)
{
    struct Reply {
        int32_t Type;
        std::string_view Success;
        std::span<const std::string_view> Failures;
    };
    const Reply replies[] = {
        {NetConstants::LobbyDeviceCheckSetFb, "Device check updated.", DeviceSet},
        {NetConstants::LobbyDeviceCheckSetFb2, "Device check updated.", DeviceSet},
        {NetConstants::LobbyDeviceCheckVerifyActionFb, "Device verified.", DeviceVerify},
        {NetConstants::LobbyDeviceCheckVerifyActionFb2, "Device verified.", DeviceVerify},
        {NetConstants::LobbyForgotPassFb, "Password reset mail sent.", Forgot},
        {NetConstants::LobbyChangePassFb, "Password changed.", Password},
        {NetConstants::LobbySelCharChangePassFb, "Password changed.", Password},
        {NetConstants::LobbySelCharChangePinFb, "PIN changed.", Pin},
        {NetConstants::LobbySelCharChangeMailFb, "Email changed.", Mail},
        {NetConstants::LobbySelCharTopupFb, "Top-up accepted.", Topup},
    };
    for (const Reply& reply : replies)
        session.Messages.Own(reply.Type, [this, reply](ByteSpan msg) {
            if (const auto decoded = MessageTable::Decode<AccountFbMsg>(msg))
                AccountFb(*decoded, reply.Success, reply.Failures);
        });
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
