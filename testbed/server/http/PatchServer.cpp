/*
 * Answers a request from a table of overrides first, and otherwise from the files under a root
 * folder. The table may change while requests come in, so both sides take the same mutex.
 */
#include "testbed/server/http/PatchServer.h"

#include "platform/Files.h"

namespace qel::testbed {

PatchServer::PatchServer(qel::Path root, std::optional<std::string> tlsHost)
    : _root(std::move(root)), _http([this](const HttpExchange& request) { return Answer(request); }, std::move(tlsHost))
{
}

void PatchServer::Override(std::string path, HttpReply reply)
{
    const std::scoped_lock lock(_mutex);
    _overrides.insert_or_assign(std::move(path), std::move(reply));
}

void PatchServer::ClearOverrides()
{
    const std::scoped_lock lock(_mutex);
    _overrides.clear();
}

HttpReply PatchServer::Answer(const HttpExchange& request)
{
    const std::string path = request.Path();
    {
        // An override is looked up before the method is checked, so it answers a POST too.
        const std::scoped_lock lock(_mutex);
        if (const auto found = _overrides.find(path); found != _overrides.end())
            return found->second;
    }
    // Dots are resolved before the check: with root /srv, /a/../../x becomes /x, which is ../x
    // seen from the root and gets the 404.
    const qel::Path file = (_root / path.substr(1)).lexically_normal();
    const bool inside =
        !path.empty() && !file.lexically_relative(_root).empty() && *file.lexically_relative(_root).begin() != "..";
    if (request.Method != "GET" || !inside || !Files::IsFile(file))
        return {.Status = 404, .Body = "not here"};
    return {.File = file};
}

} // namespace qel::testbed
