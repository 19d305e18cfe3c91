#pragma once

#include "base/Bytes.h"

#include <optional>
#include <span>
#include <string_view>

namespace qel {

class SessionContext;
struct AccountFbMsg;

/// The account requests offered in the world (password-reset mail, password, PIN and e-mail changes, top-up
/// codes) and the agent server's replies, device checks included. The texts are the player's secrets: a text
/// that does not fit its field or the server's code page is refused whole rather than cut, so that the server
/// never confirms a secret other than the one typed; none of them is ever logged.
class Account {
public:
    explicit Account(SessionContext& session);

    void ForgotPassword(std::string_view user, std::string_view email);
    void ChangePassword(std::string_view oldPass, std::string_view newPass);
    void ChangeAccountPin(std::string_view oldPin, std::string_view newPin);
    void ChangeEmail(std::string_view pass, std::string_view email);
    void TopUp(std::string_view code);

    /// A zero-filled field of `width` bytes with the text's code page 1252 bytes; none when the text needs more
    /// than width - 1 bytes or has a character the code page lacks.
    static std::optional<Bytes> AccStr(std::string_view text, size_t width);

private:
    /// Sends the request unless one of its texts does not fit its field, which is said instead.
    template <class Request>
    void Send(const Request& request) const;
    template <class Reply>
    void OnReply(const Reply& msg);
    void AccountFb(const AccountFbMsg& msg, std::string_view success, std::span<const std::string_view> failures) const;
    void System(std::string_view text) const;

    SessionContext& _session;
};

} // namespace qel
