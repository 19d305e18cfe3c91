/*
 * Plays a registration service in memory: a request passes a row of checks, and the first that
 * fails decides the refusal. A name that passes is stored and then reported through a callback.
 * One mutex covers the names and the fixed answer.
 */
#include "testbed/server/http/RegistrationEndpoint.h"

#include <nlohmann/json.hpp>

namespace qel::testbed {
namespace {

HttpReply Refuse(int status, std::string_view why)
{
    return {.Status = status, .Body = nlohmann::json{{"ok", false}, {"error", why}}.dump()};
}

} // namespace

RegistrationEndpoint::RegistrationEndpoint() : _http([this](const HttpExchange& request) { return Register(request); })
{
}

std::vector<std::string> RegistrationEndpoint::Accounts() const
{
    const std::scoped_lock lock(_mutex);
    return _accounts;
}

void RegistrationEndpoint::AddAccount(std::string name)
{
    const std::scoped_lock lock(_mutex);
    _accounts.push_back(std::move(name));
}

std::vector<std::string> RegistrationEndpoint::Bodies() const
{
    std::vector<std::string> bodies;
    for (const HttpExchange& request : _http.Requests())
        bodies.push_back(request.Body);
    return bodies;
}

void RegistrationEndpoint::Answer(HttpReply reply)
{
    const std::scoped_lock lock(_mutex);
    _fixed = std::move(reply);
}

HttpReply RegistrationEndpoint::Register(const HttpExchange& request)
{
    const std::scoped_lock lock(_mutex);
    // A fixed answer goes ahead of all checks, so no request creates an account once it is set.
    if (_fixed)
        return *_fixed;
    if (request.Method != "POST" || request.Path() != Path)
        return {.Status = 404, .Body = "not here"};
    const auto type = request.Headers.find("Content-Type");
    // Comparing only the start lets "application/json; charset=utf-8" through.
    if (type == request.Headers.end() || !type->second.starts_with("application/json"))
        return Refuse(415, "Send JSON.");
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the 400 below.
    const auto body = nlohmann::json::parse(request.Body, nullptr, false);
    static constexpr std::array Fields = {"username", "password", "password2", "email", "fullName", "sa"};
    // The size must match as well, so a seventh field is refused just like a missing one.
    const bool complete =
        body.is_object() && body.size() == Fields.size() &&
        std::ranges::all_of(Fields, [&](const char* field) { return body.contains(field) && body[field].is_string(); });
    if (!complete)
        return Refuse(400, "Missing fields.");
    const auto name = body["username"].get<std::string>();
    if (std::ranges::find(_accounts, name) != _accounts.end())
        return Refuse(409, "That user ID is taken.");
    _accounts.push_back(name);
    // This runs with `_mutex` held, so the callback must not call Accounts, AddAccount or Answer:
    // they would lock the same non-recursive mutex again.
    if (Registered)
        Registered(name, body["password"].get<std::string>(), body["password2"].get<std::string>());
    return {.Body = R"({"ok":true})"};
}

} // namespace qel::testbed
