#pragma once

#include "testbed/server/http/HttpStandIn.h"

namespace qel::testbed {

/// The launcher service's account registration: POST /api/launcher/register with a JSON body. It creates the
/// account unless the user name is taken or the body is not what the service expects.
class RegistrationEndpoint {
public:
    static constexpr std::string_view Path = "/api/launcher/register";

    RegistrationEndpoint();

    std::string Url() const { return _http.Url(Path); }
    /// User names registered so far, in lower case as sent.
    std::vector<std::string> Accounts() const;
    void AddAccount(std::string name);
    /// Bodies as they came, oldest first.
    std::vector<std::string> Bodies() const;
    /// Hears of every account that it creates: user name, password, PIN. Set before the first request.
    std::function<void(const std::string&, const std::string&, const std::string&)> Registered;
    /// From now on every request gets this answer instead.
    void Answer(HttpReply reply);

private:
    HttpReply Register(const HttpExchange& request);

    mutable std::mutex _mutex;
    std::vector<std::string> _accounts;
    std::optional<HttpReply> _fixed;
    HttpStandIn _http;
};

} // namespace qel::testbed
