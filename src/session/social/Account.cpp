/*
 * Sends account requests to the server and tells the player how each one ended. The public calls
 * pack their texts into a request, and Send checks every text against its field width before
 * anything leaves. Replies come back later through the message table, where OnReply picks the
 * wording for the reply's type and AccountFb chooses between success and failure by the result
 * code. No request is remembered, so a reply is told by its type alone.
 */
#include "session/social/Account.h"
#include "session/social/AccountMessages.h"

#include "base/GameEncoding.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/social/Told.h"

#include <span>

#include <fmt/format.h>

namespace qel {
namespace {

// Failure lists are indexed by the reply's result code. Code 1 means success, so longer lists hold
// an empty text in that place to keep the later codes aligned: in `Password`, code 2 is "Password
// too short." and code 3 "Password too long."
constexpr std::string_view DeviceSet[] = {"Could not update device check."};
constexpr std::string_view DeviceVerify[] = {"Device check failed.", "", "Expired code."};
constexpr std::string_view Forgot[] = {"Could not reset that password.", "", "No email on file.", "Try again later."};
constexpr std::string_view Password[] = {"Could not change the password.", "", "Password too short.",
                                         "Password too long."};
constexpr std::string_view Pin[] = {"Could not change the PIN.", "", "PIN must be digits.", "PIN too short."};
constexpr std::string_view Mail[] = {"Could not change the email.", "", "Invalid email.", "Email already used."};
constexpr std::string_view Topup[] = {"Top-up failed.", "", "Code already used.", "Expired code."};

/// What each reply tells.
constexpr Told Replies[] = {
    {DeviceCheckSetFbMsg::Type, "Device check updated.", DeviceSet},
    {DeviceCheckSetFb2Msg::Type, "Device check updated.", DeviceSet},
    {DeviceCheckVerifyFbMsg::Type, "Device verified.", DeviceVerify},
    {DeviceCheckVerifyFb2Msg::Type, "Device verified.", DeviceVerify},
    {ForgotPassFbMsg::Type, "Password reset mail sent.", Forgot},
    {ChangePassFbMsg::Type, "Password changed.", Password},
    {SelCharChangePassFbMsg::Type, "Password changed.", Password},
    {SelCharChangePinFbMsg::Type, "PIN changed.", Pin},
    {SelCharChangeMailFbMsg::Type, "Email changed.", Mail},
    {SelCharTopupFbMsg::Type, "Top-up accepted.", Topup},
};

} // namespace

Account::Account(SessionContext& session) : _session(session)
{
    // A reply type needs both its registration here and a row in `Replies`, where OnReply gets its
    // wording.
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
    const Told& told = ToldOf<Reply>(Replies);
    AccountFb(msg, told.Success, told.Failures);
}

std::optional<Bytes> Account::AccStr(std::string_view text, size_t width)
{
    // Width 0 is refused first, because `width - 1` below would wrap round to a huge limit.
    if (width == 0 || !GameEncoding::CanEncode(text))
        return std::nullopt;
    Bytes field = GameEncoding::Encode(text);
    // The length is measured after encoding, in bytes, and one byte is kept for the closing zero:
    // a field of width 5 takes 4 bytes and refuses 5.
    if (field.size() > width - 1)
        return std::nullopt;
    // The rest of the field is filled with zeros, so the result has exactly `width` bytes.
    field.resize(width, 0);
    return field;
}

template <class Request>
void Account::Send(const Request& request) const
{
    // Without a login the request is dropped and the player is told nothing.
    if (!_session.Login())
        return;
    for (size_t i = 0; i < request.Texts.size(); ++i) {
        // AccStr serves only as a test here; the request keeps its plain texts. `Texts` and
        // `Widths` are paired by index, and the first text that does not fit stops the whole
        // request.
        if (!AccStr(request.Texts[i], Request::Widths[i])) {
            System(fmt::format("That entry is too long or has characters that can't be sent (at most {} letters).",
                               Request::Widths[i] - 1));
            return;
        }
    }
    _session.Send(request);
}

void Account::ForgotPassword(std::string_view user, std::string_view email)
{
    Send(ForgotPassMsg{.Texts = {std::string(user), std::string(email)}});
}

void Account::ChangePassword(std::string_view oldPass, std::string_view newPass)
{
    // The old password goes first: the order of the texts decides which field each one fills and
    // which width it is checked against.
    Send(SelCharChangePassMsg{.Texts = {std::string(oldPass), std::string(newPass)}});
}

void Account::ChangeAccountPin(std::string_view oldPin, std::string_view newPin)
{
    Send(SelCharChangePinMsg{.Texts = {std::string(oldPin), std::string(newPin)}});
}

void Account::ChangeEmail(std::string_view pass, std::string_view email)
{
    Send(SelCharChangeMailMsg{.Texts = {std::string(pass), std::string(email)}});
}

void Account::TopUp(std::string_view code)
{
    Send(SelCharTopupMsg{.Texts = {std::string(code)}});
}

void Account::AccountFb(const AccountFbMsg& msg, std::string_view success,
                        std::span<const std::string_view> failures) const
{
    const int32_t result = msg.Result;
    if (result == 1) {
        System(success);
        return;
    }
    // The range is tested before the list is read, since the code comes from the server. A
    // negative code, one past the end or one with an empty text all read "Account: failed".
    const bool known = result >= 0 && result < static_cast<int32_t>(failures.size()) && !failures[result].empty();
    System(std::string("Account: ") + std::string(known ? failures[result] : "failed"));
}

void Account::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
