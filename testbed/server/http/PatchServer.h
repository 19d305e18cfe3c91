#pragma once

#include "testbed/server/http/HttpStandIn.h"

namespace qel::testbed {

/// Serves a folder over HTTP: GET /a/b answers with the file root/a/b, or 404. A path can be given another
/// answer: an error, a stall, a cut, a redirect.
class PatchServer {
public:
    /// With `tlsHost` it speaks HTTPS, as HttpStandIn does.
    explicit PatchServer(qel::Path root, std::optional<std::string> tlsHost = std::nullopt);

    const qel::Path& Root() const { return _root; }
    /// The address of the data pack's folder, ending in "/".
    std::string BaseUrl() const { return _http.Url("/patch/mobile/"); }
    std::string Url(std::string_view path) const { return _http.Url(path); }
    /// For an HTTPS server, the certificate to trust; else empty.
    std::string CertificatePem() const { return _http.CertificatePem(); }

    /// Answers `path` (with its leading "/") so from now on.
    void Override(std::string path, HttpReply reply);
    void ClearOverrides();

    /// Requests for `path`, query left out.
    int Count(std::string_view path) const { return _http.Count(path); }
    std::vector<HttpExchange> Requests() const { return _http.Requests(); }

private:
    HttpReply Answer(const HttpExchange& request);

    qel::Path _root;
    std::mutex _mutex;
    std::map<std::string, HttpReply, std::less<>> _overrides;
    HttpStandIn _http;
};

} // namespace qel::testbed
