#pragma once

#include "base/Bytes.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qel::testbed {

/// What the stub answers on one path.
struct HttpReply {
    int Status = 200;
    std::string Body;
    /// "Name: value" each, besides the length.
    std::vector<std::string> Headers;
    /// Sends this much of the body and then nothing more, holding the connection open.
    std::optional<size_t> StallAfter;
};

/// A plain HTTP/1.1 server on loopback for tests, one connection at a time, answering from a table of paths.
/// An unknown path gets a 404 with a short text body.
class HttpStub {
public:
    HttpStub();
    HttpStub(const HttpStub&) = delete;
    HttpStub& operator=(const HttpStub&) = delete;
    ~HttpStub();

    uint16_t Port() const { return _port; }
    /// "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(std::string_view path) const;

    void Answer(std::string path, HttpReply reply);

    /// The request lines and bodies received so far, as "GET /path" and "POST /path <body>".
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Handle(int connection);

    int _listener = -1;
    uint16_t _port = 0;
    std::atomic<bool> _stopping = false;
    mutable std::mutex _mutex;
    std::map<std::string, HttpReply, std::less<>> _replies;
    std::vector<std::string> _requests;
    std::thread _thread;
};

} // namespace qel::testbed
