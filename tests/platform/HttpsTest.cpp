#include "platform/Http.h"

#include "testbed/server/game/TunnelRelay.h"
#include "testbed/support/Await.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::HasSubstr;

/// The tunnel relay is the testbed's one TLS server; it speaks WebSocket, so a plain GET gets no page, but the
/// handshake before it shows whose certificate the client accepts.
class HttpsTest : public testing::Test {
protected:
    HttpsTest() { _relay.Start(); }
    ~HttpsTest() override { Http::SetExtraTrustRoot({}); }

    static HttpResponse Fetch(const testbed::TunnelRelay& relay)
    {
        return testbed::Await(
            Http::Fetch({.Url = fmt::format("https://localhost:{}/qel/login", relay.Port()), .Timeout = 10}));
    }

    testbed::TunnelRelay _relay{{}, "localhost"};
    testbed::TempFolder _folder;
};

TEST_F(HttpsTest, RefusesACertificateThatNobodyVouchesFor)
{
    const HttpResponse answer = Fetch(_relay);
    EXPECT_EQ(answer.Status, 0);
    EXPECT_THAT(answer.Error, HasSubstr("certificate"));
}

TEST_F(HttpsTest, TrustsAnExtraRootButStillChecksTheName)
{
    Http::SetExtraTrustRoot(_folder.Write("root.pem", _relay.CertificatePem()));
    const HttpResponse trusted = Fetch(_relay);
    EXPECT_THAT(trusted.Error,
                HasSubstr("Server returned nothing")); // The handshake passed; the relay wants a WebSocket.

    // Trusted, but made out to another host.
    testbed::TunnelRelay elsewhere({}, "elsewhere.test");
    elsewhere.Start();
    Http::SetExtraTrustRoot(_folder.Write("other.pem", elsewhere.CertificatePem()));
    const HttpResponse misnamed = Fetch(elsewhere);
    EXPECT_EQ(misnamed.Status, 0);
    EXPECT_THAT(misnamed.Error, HasSubstr("certificate"));
}

} // namespace
} // namespace qel
