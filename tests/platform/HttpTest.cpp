#include "platform/Http.h"
#include "base/ScopeExit.h"
#include "platform/Files.h"
#include "testbed/server/http/HttpStandIn.h"
#include "testbed/support/Await.h"
#include "testbed/support/TempFolder.h"

#include <chrono>
#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(Http, AStalledAnswerFailsAfterTheStallTimeOutAndLeavesNoFile)
{
    const testbed::TempFolder folder;
    testbed::HttpStandIn server([](const testbed::HttpExchange&) {
        // 70,000 of the 100,000 bytes arrive before the silence, so the failure comes in the
        // middle of a body that was already being saved.
        return testbed::HttpReply{.Body = std::string(100000, 'x'), .StallAfter = 70000};
    });
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse response =
        testbed::Await(Http::Fetch({.Url = server.Url("/big"), .StallTimeout = 1, .SaveTo = folder / "big.part"}));
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_FALSE(response.Succeeded());
    EXPECT_EQ(response.Error, "No data for 1 s");
    // The stall limit is 1 s; a bound of 4 s leaves room for a slow machine and still shows that
    // the fetch did not hang.
    EXPECT_LT(seconds, 4);
    EXPECT_FALSE(Files::IsFile(folder / "big.part"));
}

TEST(Http, RedirectsAreFollowedOnlyToHttpAndHttps)
{
    const testbed::TempFolder folder;
    const Path secret = folder.Write("secret.txt", "do not read");
    testbed::HttpStandIn server([&](const testbed::HttpExchange& request) {
        if (request.Path() == "/there")
            return testbed::HttpReply{.Body = "arrived"};
        // /http leads to a page on the same server, while any other path leads to a file on disk,
        // which must not be opened.
        const std::string location = request.Path() == "/http" ? "/there" : "file://" + secret.string();
        return testbed::HttpReply{.Status = 302, .Headers = {{"Location", location}}};
    });
    const HttpResponse followed = testbed::Await(Http::Fetch({.Url = server.Url("/http")}));
    EXPECT_EQ(followed.Text(), "arrived");

    const HttpResponse refused = testbed::Await(Http::Fetch({.Url = server.Url("/file")}));
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_THAT(refused.Text(), testing::Not(testing::HasSubstr("do not read")));
    // The same schemes are refused when they are asked for directly, not only when a redirect
    // leads to them.
    for (const std::string& url : {"file://" + secret.string(), std::string("ftp://127.0.0.1/x")})
        EXPECT_FALSE(testbed::Await(Http::Fetch({.Url = url})).Succeeded()) << url;
}

TEST(Http, ARedirectNeverLeavesHttpsNorTakesASecretToAnotherHost)
{
    const testbed::TempFolder folder;
    // The clear server takes whatever reaches it; it must not see the secure server's requests.
    testbed::HttpStandIn clear([](const testbed::HttpExchange&) { return testbed::HttpReply{.Body = "in the clear"}; });
    // The host is written as localhost so that it differs by name from the plain server's host
    // below; the comparison is of names, even though both servers run on this machine.
    const std::string clearUrl = fmt::format("http://localhost:{}/taken", clear.Port());
    const auto redirects = [&](const testbed::HttpExchange& request) {
        if (request.Path() == "/there")
            return testbed::HttpReply{.Body = "arrived:" + request.Body};
        const std::string location = request.Path() == "/same" ? "/there" : clearUrl;
        // Status 307 keeps the method and the body, so a followed POST arrives with its body, and
        // /there echoes it back as proof.
        return testbed::HttpReply{.Status = 307, .Headers = {{"Location", location}}};
    };
    testbed::HttpStandIn secure(redirects, "localhost");
    Http::SetExtraTrustRoot(folder.Write("root.pem", secure.CertificatePem()));
    // The guard clears the root however the test is left, including by a failed ASSERT.
    const ScopeExit untrust([] { Http::SetExtraTrustRoot({}); });

    // An https redirect within the same server is followed. The request has no body, so nothing
    // comes after the colon.
    const HttpResponse upward = testbed::Await(Http::Fetch({.Url = secure.Url("/same"), .Timeout = 10}));
    EXPECT_EQ(upward.Text(), "arrived:");
    const HttpResponse down = testbed::Await(Http::Fetch({.Url = secure.Url("/down"), .Timeout = 10}));
    EXPECT_EQ(down.Error, "a redirect away from https was refused");

    // On plain http: a request with a password stays on its host; one without follows anywhere.
    testbed::HttpStandIn plain(redirects);
    const std::string password = R"({"password":"river-stone-7"})";
    const auto post = [&](std::string path, bool secret) {
        return testbed::Await(Http::Fetch({.Url = plain.Url(path),
                                           .Body = password,
                                           .Headers = {"Content-Type: application/json"},
                                           .CarriesSecret = secret,
                                           .Timeout = 10}));
    };
    EXPECT_EQ(post("/same", true).Text(), "arrived:" + password);
    EXPECT_EQ(post("/away", true).Error, "a redirect to another host (localhost) was refused");
    // Still zero after both refusals, which shows that neither the https request nor the password
    // reached the clear server. The count then rises to one with the post that is not marked as
    // carrying a secret.
    ASSERT_EQ(clear.Count("/taken"), 0);
    EXPECT_EQ(post("/away", false).Text(), "in the clear");
    EXPECT_EQ(clear.Count("/taken"), 1);
}

} // namespace
} // namespace qel
