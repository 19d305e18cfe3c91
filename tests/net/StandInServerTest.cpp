#include "testbed/server/game/StandInServer.h"
#include "testbed/support/Await.h"

#include <atomic>
#include <boost/asio.hpp>
#include <chrono>
#include <future>
#include <gmock/gmock.h>
#include <memory>

namespace qel {
namespace {

namespace asio = boost::asio;
namespace wire = testbed::wire;
using namespace std::chrono_literals;

/// A server with no answers of its own, on a link without padding.
class BlankServer : public testbed::StandInServer {
public:
    BlankServer() : StandInServer("blank", {}, false) {}
    ~BlankServer() override { Stop(); }

protected:
    void Handle(testbed::Peer& /*peer*/, const wire::Request& /*request*/) override {}
};

/// A client's link to `server`, on which requests go out framed as the servers read them.
class RawLink {
public:
    explicit RawLink(const testbed::StandInServer& server)
    {
        _socket.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
    }

    void Send(int32_t type) { asio::write(_socket, asio::buffer(wire::Message(type))); }

private:
    asio::io_context _io;
    asio::ip::tcp::socket _socket{_io};
};

constexpr int32_t Asked = 77;

TEST(StandInServer, AnAnsweringThatGoesWaitsOutItsRunningAnswerAndTakesBackOnlyItsOwn)
{
    BlankServer server;
    server.Start();
    std::promise<void> entered;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> runs = 0;
    std::atomic<bool> ended = false;
    auto owner = std::make_unique<testbed::Answering>();
    owner->On(server, Asked, [&](testbed::Peer& /*peer*/, const wire::Request& /*request*/) {
        if (++runs == 1) {
            entered.set_value();
            released.wait();
        }
        ended = true;
    });
    // Another answer replaces the owner's on a second type: that one is not the owner's to take back.
    owner->On(server, Asked + 1, [](testbed::Peer& /*peer*/, const wire::Request& /*request*/) {});
    server.On(Asked + 1, [](testbed::Peer& /*peer*/, const wire::Request& /*request*/) {});

    RawLink link(server);
    link.Send(Asked);
    ASSERT_EQ(entered.get_future().wait_for(10s), std::future_status::ready);
    auto gone = std::async(std::launch::async, [&] { owner.reset(); });
    EXPECT_EQ(gone.wait_for(200ms), std::future_status::timeout) << "gone while its answer still ran";
    release.set_value();
    gone.get();
    EXPECT_TRUE(ended);

    // Taken back: the next request of the type is the server's own to answer.
    link.Send(Asked);
    ASSERT_TRUE(testbed::Eventually([&] { return server.Count(Asked) == 2; }));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(server.Answer(Asked));
    EXPECT_TRUE(server.Answer(Asked + 1));
}

TEST(StandInServer, AnAnsweringMayOutliveTheServersItAnsweredOn)
{
    testbed::Answering late;
    {
        BlankServer server;
        server.Start();
        late.On(server, Asked, [](testbed::Peer& /*peer*/, const wire::Request& /*request*/) {});
    }
    // Its end touches no server that has gone (the address checker would say so).
}

} // namespace
} // namespace qel
