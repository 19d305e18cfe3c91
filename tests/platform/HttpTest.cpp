#include "platform/Http.h"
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
        return testbed::HttpReply{.Body = std::string(100000, 'x'), .StallAfter = 70000};
    });
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse response =
        testbed::Await(Http::Fetch({.Url = server.Url("/big"), .StallTimeout = 1, .SaveTo = folder / "big.part"}));
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_FALSE(response.Succeeded());
    EXPECT_EQ(response.Error, "No data for 1 s");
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
        const std::string location = request.Path() == "/http" ? "/there" : "file://" + secret.string();
        return testbed::HttpReply{.Status = 302, .Headers = {{"Location", location}}};
    });
    const HttpResponse followed = testbed::Await(Http::Fetch({.Url = server.Url("/http")}));
    EXPECT_EQ(followed.Text(), "arrived");

    const HttpResponse refused = testbed::Await(Http::Fetch({.Url = server.Url("/file")}));
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_THAT(refused.Text(), testing::Not(testing::HasSubstr("do not read")));
    for (const std::string& url : {"file://" + secret.string(), std::string("ftp://127.0.0.1/x")})
        EXPECT_FALSE(testbed::Await(Http::Fetch({.Url = url})).Succeeded()) << url;
}

} // namespace
} // namespace qel
