#include "platform/Http.h"
#include "platform/Files.h"

#include "testbed/support/Await.h"
#include "testbed/support/HttpStub.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::HasSubstr;

class HttpTest : public testing::Test {
protected:
    HttpResponse Fetch(HttpOptions options) { return testbed::Await(Http::Fetch(std::move(options))); }

    testbed::HttpStub _server;
    testbed::TempFolder _folder;
};

TEST_F(HttpTest, GetsAndPostsAndReportsProgress)
{
    _server.Answer("/hello", {.Body = std::string(100'000, 'h')});
    std::vector<float> progress;
    const HttpResponse got =
        testbed::Await(Http::Fetch({.Url = _server.Url("/hello?t=1")},
                                   [&](const HttpRequest& request) { progress.push_back(request.Progress()); }));
    EXPECT_TRUE(got.Succeeded()) << got.Error;
    EXPECT_EQ(got.Status, 200);
    EXPECT_EQ(got.Body.size(), 100'000u);
    EXPECT_TRUE(std::ranges::is_sorted(progress));

    _server.Answer("/register", {.Status = 201, .Body = "{}"});
    const HttpResponse posted = Fetch(
        {.Url = _server.Url("/register"), .Body = R"({"user":"a"})", .Headers = {"Content-Type: application/json"}});
    EXPECT_EQ(posted.Status, 201);
    EXPECT_THAT(_server.Requests(), testing::ElementsAre("GET /hello?t=1", R"(POST /register {"user":"a"})"));
}

TEST_F(HttpTest, AnErrorStatusFailsButKeepsItsReadableBody)
{
    _server.Answer("/full", {.Status = 409, .Body = R"({"message":"That name is taken."})"});
    const HttpResponse answer = Fetch({.Url = _server.Url("/full")});
    EXPECT_EQ(answer.Error, "HTTP 409");
    EXPECT_EQ(answer.Text(), R"({"message":"That name is taken."})");

    const HttpResponse missing = Fetch({.Url = _server.Url("/nothing"), .SaveTo = _folder / "nothing.bin"});
    EXPECT_EQ(missing.Status, 404);
    EXPECT_EQ(missing.Text(), "no such page");
    EXPECT_FALSE(Files::IsFile(_folder / "nothing.bin")); // A failed download leaves no file.
}

TEST_F(HttpTest, DownloadsToAFile)
{
    _server.Answer("/pack.bin", {.Body = std::string(300'000, 'p')});
    const HttpResponse saved = Fetch({.Url = _server.Url("/pack.bin"), .SaveTo = _folder / "in/pack.bin"});
    EXPECT_TRUE(saved.Succeeded()) << saved.Error;
    EXPECT_TRUE(saved.Body.empty());
    EXPECT_EQ(Files::SizeOf(_folder / "in/pack.bin"), 300'000u);
}

TEST_F(HttpTest, FollowsRedirectsOnlyToHttpAndHttps)
{
    _server.Answer("/moved", {.Status = 302, .Headers = {"Location: /here"}});
    _server.Answer("/here", {.Body = "arrived"});
    EXPECT_EQ(Fetch({.Url = _server.Url("/moved")}).Text(), "arrived");

    _server.Answer("/sneaky", {.Status = 302, .Headers = {"Location: file:///etc/passwd"}});
    const HttpResponse refused = Fetch({.Url = _server.Url("/sneaky")});
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_THAT(refused.Text(), testing::Not(HasSubstr("root:")));
    EXPECT_FALSE(Fetch({.Url = "file:///etc/passwd"}).Succeeded());
}

TEST_F(HttpTest, StallsAndSlowAnswersTimeOut)
{
    _server.Answer("/stall", {.Body = std::string(1000, 's'), .StallAfter = 10});
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse stalled = Fetch({.Url = _server.Url("/stall"), .StallTimeout = 0.5f});
    EXPECT_THAT(stalled.Error, HasSubstr("stalled"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    // The limit does not trouble an answer that flows.
    _server.Answer("/slow", {.Body = "fine"});
    EXPECT_TRUE(Fetch({.Url = _server.Url("/slow"), .StallTimeout = 0.5f}).Succeeded());

    const HttpResponse whole = Fetch({.Url = _server.Url("/stall"), .Timeout = 0.3f});
    EXPECT_THAT(whole.Error, HasSubstr("Timeout"));
}

TEST_F(HttpTest, DestroyingARequestAbortsItAndLeavesNoFile)
{
    _server.Answer("/stall", {.Body = std::string(1000, 's'), .StallAfter = 10});
    {
        HttpRequest request({.Url = _server.Url("/stall"), .SaveTo = _folder / "part.bin"});
        ASSERT_TRUE(testbed::Eventually([&] { return request.BytesReceived() > 0; }));
    }
    EXPECT_FALSE(Files::IsFile(_folder / "part.bin"));

    // Stopping the task that fetches aborts the request too.
    Task<HttpResponse> task = Http::Fetch({.Url = _server.Url("/stall")});
    task.Step();
    task.Stop();
    _server.Answer("/after", {.Body = "still serving"});
    EXPECT_EQ(Fetch({.Url = _server.Url("/after")}).Text(), "still serving");
}

TEST_F(HttpTest, TooLongAnAnswerFails)
{
    _server.Answer("/big", {.Body = std::string(5000, 'b')});
    const HttpResponse answer = Fetch({.Url = _server.Url("/big"), .MaxBodyBytes = 1000});
    EXPECT_EQ(answer.Error, "the answer is too long");
}

} // namespace
} // namespace qel
