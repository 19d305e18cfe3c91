#pragma once

#include "base/Bytes.h"
#include "base/Task.h"
#include "platform/Folders.h"

#include <memory>
#include <string>

namespace qel {

struct HttpOptions {
    /// Only http and https are followed, in redirects too; a request to https never follows one to http.
    std::string Url;
    /// Makes the request a POST.
    std::optional<std::string> Body;
    /// "Name: value" each.
    std::vector<std::string> Headers;
    /// The body or the headers hold a secret (a password): a redirect to another host fails the request
    /// before anything is sent there.
    bool CarriesSecret = false;
    /// Seconds for the whole request; 0 is no limit.
    float Timeout = 0;
    /// Seconds that may pass without a byte; 0 is no limit.
    float StallTimeout = 0;
    /// Sends the body of a successful answer to this file. A failed or aborted request leaves no file.
    Path SaveTo;
    /// A longer body fails the request, unless it goes to a file.
    size_t MaxBodyBytes = 64 << 20;
};

struct HttpResponse {
    /// 0 when no answer came.
    int Status = 0;
    /// Empty on success; otherwise readable: "HTTP 404", "Timeout was reached".
    std::string Error;
    /// Also there with an error status.
    Bytes Body;

    bool Succeeded() const { return Error.empty(); }
    std::string_view Text() const { return AsText(Body); }
};

/// One request, running on the HTTP thread from construction. Destroying it aborts it.
class HttpRequest {
public:
    explicit HttpRequest(HttpOptions options);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    bool IsDone() const;
    uint64_t BytesReceived() const;
    /// 0 to 1; 0 while the length is unknown.
    float Progress() const;
    /// Once, when done.
    HttpResponse TakeResponse();

    class Transfer;

private:
    std::shared_ptr<Transfer> _transfer;
};

namespace Http {

/// Runs a request to its end; stopping the task aborts it. `onProgress` is called every frame.
Task<HttpResponse> Fetch(HttpOptions options, std::function<void(const HttpRequest&)> onProgress = {});

/// A PEM file of certificates that later requests trust besides the system's; empty for none.
void SetExtraTrustRoot(Path file);

} // namespace Http
} // namespace qel
