/*
 * Runs a small HTTP server on a thread of its own, which accepts a connection, reads one request,
 * answers it and closes before it takes the next. The test's thread fills the table of replies and
 * reads the list of requests under the mutex that the server's thread also takes. Every wait is a
 * short poll that looks at the stop flag, so the destructor can join the thread even while a
 * client hangs.
 */
#include "testbed/support/HttpStub.h"

#include "base/Text.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace qel::testbed {
namespace {

// Bounds how long the destructor waits for an idle thread to see the stop flag.
constexpr int PollMilliseconds = 20;

// False means only that the stub is stopping. True can also mean a closed or broken connection,
// which the recv that follows then reports.
bool WaitReadable(int socket, const std::atomic<bool>& stopping)
{
    pollfd wanted{.fd = socket, .events = POLLIN, .revents = 0};
    while (!stopping) {
        if (poll(&wanted, 1, PollMilliseconds) > 0)
            return true;
    }
    return false;
}

// send may take only part of the bytes, so the rest is offered again. MSG_NOSIGNAL turns a client
// that has gone into a false result instead of a SIGPIPE.
bool SendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

/// The body length that a request head announces; 0 without one.
size_t ContentLength(std::string_view head)
{
    // The line break in front makes the name match only at the start of a header line, not inside
    // "X-Content-Length:".
    constexpr std::string_view Name = "\r\ncontent-length:";
    const size_t mark = FindIgnoreCase(head, Name);
    if (mark == std::string_view::npos)
        return 0;
    const std::string_view rest = head.substr(mark + Name.size());
    return ParseNumber<size_t>(rest.substr(0, rest.find('\r'))).value_or(0);
}

} // namespace

HttpStub::HttpStub() : _listener(socket(AF_INET, SOCK_STREAM, 0))
{
    // Port 0 lets the system pick a free one, and getsockname reads back which, so stubs in tests
    // run side by side do not collide.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t length = sizeof(address);
    if (bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(_listener, 16) != 0 ||
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the HTTP stub found no loopback port");
    _port = ntohs(address.sin_port);
    // Started last, when the port is known and the socket listens, since the thread uses the
    // members at once.
    _thread = std::thread([this] { Serve(); });
}

HttpStub::~HttpStub()
{
    // The order matters: the flag ends the loops, the join waits for them, and only then may the
    // listener that they poll be closed.
    _stopping = true;
    _thread.join();
    close(_listener);
}

std::string HttpStub::Url(std::string_view path) const
{
    return fmt::format("http://127.0.0.1:{}{}", _port, path);
}

void HttpStub::Answer(std::string path, HttpReply reply)
{
    const std::scoped_lock lock(_mutex);
    _replies[std::move(path)] = std::move(reply);
}

std::vector<std::string> HttpStub::Requests() const
{
    const std::scoped_lock lock(_mutex);
    return _requests;
}

void HttpStub::Serve()
{
    while (WaitReadable(_listener, _stopping)) {
        if (const int connection = accept(_listener, nullptr, nullptr); connection >= 0) {
            Handle(connection);
            close(connection);
        }
    }
}

void HttpStub::Handle(int connection)
{
    std::string received;
    size_t headEnd = std::string::npos;
    size_t wanted = std::string::npos;
    char buffer[4096];
    // `wanted` stays at the largest value until the head is complete, so reading goes on however
    // the request is split.
    while (received.size() < wanted && WaitReadable(connection, _stopping)) {
        const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0)
            return;
        received.append(buffer, static_cast<size_t>(count));
        if (headEnd == std::string::npos && (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
            // With the blank line's mark found at 35 and a body of 5 announced, 44 bytes are
            // wanted. The head is passed with its last line break, so that the last header ends in
            // one too.
            wanted = headEnd + 4 + ContentLength(std::string_view(received).substr(0, headEnd + 2));
        }
    }
    if (received.size() < wanted)
        return;

    const std::vector<std::string_view> requestLine =
        SplitWords(std::string_view(received).substr(0, received.find('\r')));
    if (requestLine.size() < 2)
        return;
    const std::string method(requestLine[0]);
    const std::string path(requestLine[1]);
    const std::string body = received.substr(headEnd + 4);

    // The reply is copied under the lock and sent after it, so a stalled client does not block
    // Answer or Requests.
    HttpReply reply{.Status = 404, .Body = "no such page"};
    {
        const std::scoped_lock lock(_mutex);
        // Noted before anything is sent: a client that has its reply finds its request in the
        // list, with the query still on it.
        _requests.push_back(body.empty() ? fmt::format("{} {}", method, path)
                                         : fmt::format("{} {} {}", method, path, body));
        // The query is cut off for the lookup, so /a?x=1 gets the reply set for /a.
        if (const auto found = _replies.find(std::string_view(path).substr(0, path.find('?'))); found != _replies.end())
            reply = found->second;
    }

    // The length is that of the whole body even when less is sent. With a body of 1000 and
    // StallAfter 100 the client gets 100 bytes and waits for 900 more.
    std::string head =
        fmt::format("HTTP/1.1 {} Stub\r\nContent-Length: {}\r\nConnection: close\r\n", reply.Status, reply.Body.size());
    for (const std::string& header : reply.Headers)
        head += header + "\r\n";
    head += "\r\n";
    const size_t sent = std::min(reply.StallAfter.value_or(reply.Body.size()), reply.Body.size());
    if (!SendAll(connection, head) || !SendAll(connection, std::string_view(reply.Body).substr(0, sent)))
        return;
    // Holds a stalled connection open, dropping whatever the client sends, until it closes or the
    // stub stops. No other connection is served meanwhile.
    while (sent < reply.Body.size() && WaitReadable(connection, _stopping)) {
        if (recv(connection, buffer, sizeof(buffer), 0) <= 0)
            return; // The client gave up.
    }
}

} // namespace qel::testbed
