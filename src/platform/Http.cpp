/*
 * Runs HTTP requests on one background thread around a libcurl multi handle, while callers poll
 * for the outcome. An HttpRequest shares its Transfer with that thread, which admits it, lets
 * libcurl feed its callbacks, and finishes it. A Transfer ends once, through Finish or Abort,
 * whichever takes its mutex first. Done is set last, and only then may the response be taken.
 * Fetch wraps this in a task that looks once a frame.
 */
#include "platform/Http.h"

#include "base/Math.h"
#include "platform/Files.h"

#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace qel {
namespace {

constexpr long MaxRedirects = 10;
constexpr long ReceiveBufferBytes = 256 << 10;
// Only an upper bound on one sleep: socket activity, libcurl's own timers and Wake end it sooner.
constexpr int IdlePollMilliseconds = 1000;

// Read while a Transfer is configured, so a change affects only requests made later.
Path extraTrustRoot;

bool IsSuccess(long status)
{
    return status >= 200 && status < 300;
}

/// The host of an address, in lower case; empty when it has none.
std::string HostOf(const char* url)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    char* host = nullptr;
    if (!url || curl_url_set(parsed.get(), CURLUPART_URL, url, 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return "";
    std::string lower(host);
    curl_free(host);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsHttps(std::string_view url)
{
    constexpr std::string_view Scheme = "https://";
    return url.size() >= Scheme.size() && std::ranges::equal(url.substr(0, Scheme.size()), Scheme, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

/// What a request and the HTTP thread share.
class HttpRequest::Transfer {
public:
    explicit Transfer(HttpOptions options) : _options(std::move(options)) { Configure(); }

    CURL* Easy() const { return _easy.get(); }

    // Called on the HTTP thread. An error that a callback has already stored wins over libcurl's
    // result, which would only say that a callback stopped the transfer.
    void Finish(CURLcode result)
    {
        const std::scoped_lock lock(_mutex);
        if (Done)
            return;
        Response.Status = static_cast<int>(Status());
        if (Response.Error.empty() && result == CURLE_UNSUPPORTED_PROTOCOL && IsHttps(_options.Url))
            Response.Error = "a redirect away from https was refused";
        if (Response.Error.empty() && result != CURLE_OK)
            Response.Error = curl_easy_strerror(result);
        if (Response.Error.empty() && !IsSuccess(Response.Status))
            Response.Error = fmt::format("HTTP {}", Response.Status);
        // Closing here lets a late write failure still become the request's error. It also creates
        // the file when a successful answer had no body.
        if (Response.Succeeded() && !_options.SaveTo.empty())
            Attempt([&] { Output().Close(); });
        End();
    }

    /// Nothing more is written once this returns.
    void Abort()
    {
        // Receive writes under the same mutex, so a chunk in progress is finished first and later
        // ones find Done set.
        const std::scoped_lock lock(_mutex);
        if (Done)
            return;
        Response.Error = "aborted";
        End();
    }

    // The owner reads these three without the mutex. Response may be read without it only once
    // Done is true.
    std::atomic<bool> Done = false;
    std::atomic<uint64_t> Received = 0;
    std::atomic<int64_t> Expected = 0;
    HttpResponse Response;

private:
    void Configure()
    {
        const auto set = [this](CURLoption option, auto value) { curl_easy_setopt(Easy(), option, value); };
        set(CURLOPT_URL, _options.Url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect must not take what was asked over TLS (a password, a pack) into the clear.
        set(CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(_options.Url) ? "https" : "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, MaxRedirects);
        if (_options.CarriesSecret) {
            // The library sends the body (on 307 and 308) and our headers on to wherever a redirect points;
            // this runs before each request goes out, redirected ones included.
            _host = HostOf(_options.Url.c_str());
            set(CURLOPT_PREREQFUNCTION, &Transfer::OnRequest);
            set(CURLOPT_PREREQDATA, this);
        }
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
        set(CURLOPT_TIMEOUT_MS, CeilToInt<long>(_options.Timeout * 1000));
        set(CURLOPT_WRITEFUNCTION, &Transfer::OnBytes);
        set(CURLOPT_WRITEDATA, this);
        // Zero or less turns off both the connect limit and the stall check.
        if (_options.StallTimeout > 0) {
            set(CURLOPT_CONNECTTIMEOUT_MS, CeilToInt<long>(_options.StallTimeout * 1000));
            // The library's own low-speed check averages over several seconds; this counts from the last byte.
            set(CURLOPT_NOPROGRESS, 0L);
            set(CURLOPT_XFERINFOFUNCTION, &Transfer::OnTick);
            set(CURLOPT_XFERINFODATA, this);
        }
        if (!extraTrustRoot.empty())
            set(CURLOPT_CAINFO, extraTrustRoot.c_str()); // The system's certificate folder still counts.
        // libcurl keeps only the pointer to the body, so _options must hold it unchanged for the
        // whole transfer. The explicit size lets the body contain zero bytes.
        if (_options.Body) {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_options.Body->size()));
            set(CURLOPT_POSTFIELDS, _options.Body->data());
        }
        for (const std::string& header : _options.Headers)
            _headers.reset(curl_slist_append(_headers.release(), header.c_str()));
        set(CURLOPT_HTTPHEADER, _headers.get());
    }

    static size_t OnBytes(char* data, size_t, size_t count, void* self)
    {
        // libcurl passes an element size of 1, so count is the number of bytes. The error value
        // makes it end the transfer.
        return static_cast<Transfer*>(self)->Receive(AsBytes({data, count})) ? count : CURL_WRITEFUNC_ERROR;
    }

    static int OnRequest(void* self, char*, char*, int, int)
    {
        return static_cast<Transfer*>(self)->StaysOnHost() ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
    }

    bool StaysOnHost()
    {
        char* url = nullptr;
        curl_easy_getinfo(Easy(), CURLINFO_EFFECTIVE_URL, &url);
        const std::string host = HostOf(url);
        // An address without a readable host is refused; otherwise two empty names would compare
        // equal.
        if (!host.empty() && host == _host)
            return true;
        const std::scoped_lock lock(_mutex);
        Response.Error = fmt::format("a redirect to another host ({}) was refused", host);
        return false;
    }

    static int OnTick(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A nonzero answer makes libcurl abort the transfer, and Finish then keeps the text that
        // IsStalled stored.
        return static_cast<Transfer*>(self)->IsStalled() ? 1 : 0;
    }

    bool IsStalled()
    {
        const std::scoped_lock lock(_mutex);
        const std::chrono::duration<float> quiet = std::chrono::steady_clock::now() - _lastByte;
        // With a StallTimeout of 20, 19.9 quiet seconds pass and 20 end the transfer.
        if (quiet.count() < _options.StallTimeout)
            return false;
        Response.Error = fmt::format("No data for {:g} s", _options.StallTimeout);
        return true;
    }

    bool Receive(ByteSpan bytes)
    {
        const std::scoped_lock lock(_mutex);
        if (Done)
            return false;
        _lastByte = std::chrono::steady_clock::now();
        // libcurl gives -1 when the server names no length; Progress then stays at 0.
        curl_off_t length = 0;
        curl_easy_getinfo(Easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        Expected = length;
        Received += bytes.size();

        // Only a successful answer goes to the file. The body of a 404, say, is held in memory
        // instead, under MaxBodyBytes. With a limit of 1000, a second chunk of 600 makes Received
        // 1200 and is refused before it is stored.
        if (!_options.SaveTo.empty() && IsSuccess(Status()))
            Attempt([&] { Output().Write(bytes); });
        else if (Received > _options.MaxBodyBytes)
            Response.Error = "the answer is too long";
        else
            Response.Body.insert(Response.Body.end(), bytes.begin(), bytes.end());
        return Response.Succeeded();
    }

    long Status() const
    {
        long status = 0;
        curl_easy_getinfo(Easy(), CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    File& Output()
    {
        // Opened only when first needed, so a request that fails before any successful bytes
        // leaves an existing file at SaveTo untouched.
        if (!_file)
            _file = File::Create(_options.SaveTo);
        return *_file;
    }

    void Attempt(const std::function<void()>& fileWork)
    {
        // Receive runs inside a libcurl callback, and an exception must not unwind through C code.
        try {
            fileWork();
        } catch (const std::exception& error) {
            Response.Error = error.what();
        }
    }

    void End()
    {
        // Removes a partial file, but only if this transfer opened it.
        if (_file && !Response.Succeeded())
            Files::Remove(_options.SaveTo);
        _file.reset();
        // Must stay last: the owner may move Response out as soon as it sees this.
        Done = true;
    }

    const HttpOptions _options;
    /// Where a request that carries a secret may go.
    std::string _host;
    // Guards Response, _file and _lastByte while the HTTP thread and an aborting owner may both
    // use them.
    std::mutex _mutex;
    // Counts from construction, so waiting for the first byte is quiet time too.
    std::chrono::steady_clock::time_point _lastByte = std::chrono::steady_clock::now();
    std::optional<File> _file;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> _headers{nullptr, curl_slist_free_all};
    // Declared after the headers and options so that it is cleaned up before the memory it points
    // to.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> _easy{curl_easy_init(), curl_easy_cleanup};
};

namespace {

/// Runs all transfers on one thread, where they share connections.
class HttpThread {
public:
    using Transfers = std::vector<std::shared_ptr<HttpRequest::Transfer>>;

    static HttpThread& Shared()
    {
        static HttpThread thread;
        return thread;
    }

    ~HttpThread()
    {
        // The stop must be requested before the wake, or the loop could go back to sleep without
        // seeing it.
        _thread.request_stop();
        Wake();
    }

    void Add(std::shared_ptr<HttpRequest::Transfer> transfer)
    {
        const std::scoped_lock lock(_mutex);
        _waiting.push_back(std::move(transfer));
        Wake();
    }

    // This is the multi call that libcurl allows from other threads while a poll runs; the
    // handle's other calls stay on the serving thread. A wake that comes before the poll makes
    // that poll return at once.
    void Wake() { curl_multi_wakeup(_multi.get()); }

private:
    void Serve(const std::stop_token& stop)
    {
        while (!stop.stop_requested()) {
            AdmitWaiting();
            int running = 0;
            curl_multi_perform(_multi.get(), &running);
            // Results are collected before finished transfers are dropped, since removing a handle
            // also discards its pending message.
            FinishEnded();
            DropDone();
            curl_multi_poll(_multi.get(), nullptr, 0, IdlePollMilliseconds, nullptr);
        }
        for (const auto& transfer : _active)
            transfer->Abort();
        DropDone();
    }

    void AdmitWaiting()
    {
        const std::scoped_lock lock(_mutex);
        // Handles join here, not in Add, so that the multi handle is changed by its own thread.
        for (auto& transfer : std::exchange(_waiting, {})) {
            curl_multi_add_handle(_multi.get(), transfer->Easy());
            _active.push_back(std::move(transfer));
        }
    }

    void FinishEnded()
    {
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(_multi.get(), &left)) {
            const auto ended = std::ranges::find(_active, message->easy_handle, &HttpRequest::Transfer::Easy);
            if (message->msg == CURLMSG_DONE && ended != _active.end())
                (*ended)->Finish(message->data.result);
        }
    }

    void DropDone()
    {
        std::erase_if(_active, [this](const auto& transfer) {
            // Read once, because an owner's Abort can set it at any moment: removal from libcurl
            // and from the list must follow the same answer.
            const bool done = transfer->Done;
            if (done)
                curl_multi_remove_handle(_multi.get(), transfer->Easy());
            return done;
        });
    }

    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> _multi{curl_multi_init(), curl_multi_cleanup};
    std::mutex _mutex;
    Transfers _waiting;
    Transfers _active;
    // Declared last, so the thread starts when the other members exist and is joined before they
    // are destroyed.
    std::jthread _thread{[this](const std::stop_token& stop) { Serve(stop); }};
};

} // namespace

HttpRequest::HttpRequest(HttpOptions options) : _transfer(std::make_shared<Transfer>(std::move(options)))
{
    // Both sides hold a reference, so the Transfer outlives this object until the thread has let
    // go of it.
    HttpThread::Shared().Add(_transfer);
}

HttpRequest::~HttpRequest()
{
    if (IsDone())
        return;
    _transfer->Abort();
    // Lets the thread drop the connection now instead of at the end of its current sleep.
    HttpThread::Shared().Wake();
}

bool HttpRequest::IsDone() const
{
    return _transfer->Done;
}

uint64_t HttpRequest::BytesReceived() const
{
    return _transfer->Received;
}

float HttpRequest::Progress() const
{
    const int64_t expected = _transfer->Expected;
    // With 256 KiB of 1 MiB received this gives 0.25.
    return expected > 0 ? Clamp01(static_cast<float>(BytesReceived()) / static_cast<float>(expected)) : 0;
}

HttpResponse HttpRequest::TakeResponse()
{
    if (!IsDone())
        throw std::logic_error("the request is still running");
    // Moves the body out, so the response should be taken once.
    return std::move(_transfer->Response);
}

Task<HttpResponse> Http::Fetch(HttpOptions options, std::function<void(const HttpRequest&)> onProgress)
{
    // The request lives in the coroutine, so destroying an unfinished task aborts the transfer.
    // onProgress runs only while the request is unfinished, with no last call at the end.
    HttpRequest request(std::move(options));
    while (!request.IsDone()) {
        if (onProgress)
            onProgress(request);
        co_await NextFrame();
    }
    co_return request.TakeResponse();
}

void Http::SetExtraTrustRoot(Path file)
{
    extraTrustRoot = std::move(file);
}

} // namespace qel
