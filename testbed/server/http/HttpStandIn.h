#pragma once

#include "platform/Folders.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qel::testbed {

/// One request as it reached the stand-in.
struct HttpExchange {
    std::string Method;
    /// The path and query: "/patch/mobile/a.zlib?t=1".
    std::string Target;
    std::map<std::string, std::string> Headers;
    std::string Body;

    /// The target less its query.
    std::string Path() const { return Target.substr(0, Target.find('?')); }
};

/// What the stand-in answers.
struct HttpReply {
    int Status = 200;
    std::string Body;
    /// Sent instead of Body when set.
    qel::Path File;
    std::vector<std::pair<std::string, std::string>> Headers;
    /// Stops sending after this many body bytes and holds the link open until the stand-in is destroyed.
    std::optional<uint64_t> StallAfter;
    /// Closes the link after this many body bytes, although the length promised more.
    std::optional<uint64_t> CutAfter;
};

/// An HTTP/1.1 server on loopback, for tests. Each connection has a thread; each request is answered by the
/// handler, which runs on that thread.
class HttpStandIn {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;

    /// With `tlsHost` it speaks HTTPS, with a self-signed certificate made out to that name and 127.0.0.1.
    explicit HttpStandIn(Handler handler, std::optional<std::string> tlsHost = std::nullopt);
    HttpStandIn(const HttpStandIn&) = delete;
    HttpStandIn& operator=(const HttpStandIn&) = delete;
    ~HttpStandIn();

    uint16_t Port() const { return _port; }
    /// "http://127.0.0.1:PORT" (or "https://") followed by the path.
    std::string Url(std::string_view path = "") const;
    /// For an HTTPS stand-in, the certificate to trust; else empty.
    std::string CertificatePem() const;

    /// Every request so far, oldest first.
    std::vector<HttpExchange> Requests() const;
    int Count(std::string_view path) const;

private:
    struct Server;

    void Record(HttpExchange exchange);

    Handler _handler;
    uint16_t _port = 0;
    mutable std::mutex _mutex;
    std::vector<HttpExchange> _requests;
    std::unique_ptr<Server> _server;
};

} // namespace qel::testbed
