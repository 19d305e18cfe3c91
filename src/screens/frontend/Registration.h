#pragma once

#include "base/Task.h"

#include <optional>
#include <string>

namespace qel {

class FrontEnd;
struct HttpResponse;

/// A new account from the login screen: the register screen's fields are checked here and sent to the launcher
/// service as JSON. Only the user name is kept afterwards; the secrets leave the form on success and are never
/// logged.
class Registration {
public:
    /// Seconds that the service may take to answer.
    static constexpr float Timeout = 20;

    /// What is sent, in this order and under these names.
    struct RegisterBody {
        // NOLINTNEXTLINE(readability-identifier-naming): the members carry the names they are sent under.
        std::string username, password, password2, email, fullName, sa;

        std::string ToJson() const;
    };

    explicit Registration(FrontEnd& frontEnd) : _frontEnd(frontEnd) {}

    void OpenRegister();
    void OnRegister();
    /// The first failing rule's message, or none.
    std::optional<std::string> ValidateRegister() const;
    /// The message for a password-like field, or none.
    static std::optional<std::string> CheckSecret(std::string_view value, std::string_view label);
    /// The message for a failed request, from the service's "error" member when it has one.
    static std::string RegisterError(std::string_view text, bool completed);

private:
    Task<> RegisterFlow();

    FrontEnd& _frontEnd;
};

} // namespace qel
