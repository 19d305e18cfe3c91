#include "platform/Files.h"
#include "platform/Http.h"

#include "testbed/server/http/HttpStandIn.h"
#include "testbed/support/Await.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::HttpExchange;
using testbed::HttpReply;
using testing::HasSubstr;

/// Answers from a table of paths; an unknown path gets a 404 with a short text.
class HttpRequestTest : public testing::Test {
protected:
    HttpResponse Fetch(HttpOptions options) { return testbed::Await(Http::Fetch(std::move(options))); }

    // Declared before the server because its handler reads this table: members are destroyed in
    // reverse order, so the server is gone before the table is.
    std::map<std::string, HttpReply> _pages;
    // The lookup uses the path without its query, so /hello?t=1 finds the page stored under
    // /hello. Pages are added to the table before the request that asks for them.
    testbed::HttpStandIn _server{[this](const HttpExchange& request) {
        const auto page = _pages.find(request.Path());
        return page == _pages.end() ? HttpReply{.Status = 404, .Body = "no such page"} : page->second;
    }};
    testbed::TempFolder _folder;
};

TEST_F(HttpRequestTest, GetsAndPostsAndReportsProgress)
{
    _pages["/hello"] = {.Body = std::string(100'000, 'h')};
    std::vector<float> progress;
    const HttpResponse got =
        testbed::Await(Http::Fetch({.Url = _server.Url("/hello?t=1")},
                                   [&](const HttpRequest& request) { progress.push_back(request.Progress()); }));
    EXPECT_TRUE(got.Succeeded()) << got.Error;
    EXPECT_EQ(got.Status, 200);
    EXPECT_EQ(got.Body.size(), 100'000u);
    // Progress may repeat a value but must not fall back.
    EXPECT_TRUE(std::ranges::is_sorted(progress));

    _pages["/register"] = {.Status = 201, .Body = "{}"};
    const HttpResponse posted = Fetch(
        {.Url = _server.Url("/register"), .Body = R"({"user":"a"})", .Headers = {"Content-Type: application/json"}});
    EXPECT_EQ(posted.Status, 201);
    const std::vector<HttpExchange> requests = _server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The target, unlike the path used for the lookup, still has the query string.
    EXPECT_EQ(requests[0].Target, "/hello?t=1");
    // No method was given in the options; having a body is what made this request a POST.
    EXPECT_EQ(requests[1].Method, "POST");
    EXPECT_EQ(requests[1].Body, R"({"user":"a"})");
}

TEST_F(HttpRequestTest, AnErrorStatusFailsButKeepsItsReadableBody)
{
    _pages["/full"] = {.Status = 409, .Body = R"({"message":"That name is taken."})"};
    const HttpResponse answer = Fetch({.Url = _server.Url("/full")});
    EXPECT_EQ(answer.Error, "HTTP 409");
    EXPECT_EQ(answer.Text(), R"({"message":"That name is taken."})");

    // Even with a file to save to, the body of an error answer is kept in the response, where its
    // text can be shown to the user.
    const HttpResponse missing = Fetch({.Url = _server.Url("/nothing"), .SaveTo = _folder / "nothing.bin"});
    EXPECT_EQ(missing.Status, 404);
    EXPECT_EQ(missing.Text(), "no such page");
    EXPECT_FALSE(Files::IsFile(_folder / "nothing.bin")); // A failed download leaves no file.
}

TEST_F(HttpRequestTest, DownloadsToAFile)
{
    _pages["/pack.bin"] = {.Body = std::string(300'000, 'p')};
    // The folder "in" does not exist beforehand, so the download has to make it. The bytes go to
    // the file alone, which is why the response body is empty.
    const HttpResponse saved = Fetch({.Url = _server.Url("/pack.bin"), .SaveTo = _folder / "in/pack.bin"});
    EXPECT_TRUE(saved.Succeeded()) << saved.Error;
    EXPECT_TRUE(saved.Body.empty());
    EXPECT_EQ(Files::SizeOf(_folder / "in/pack.bin"), 300'000u);
}

TEST_F(HttpRequestTest, AWholeRequestTimeOutCountsEvenWhileBytesFlow)
{
    _pages["/stall"] = {.Body = std::string(1000, 's'), .StallAfter = 10};
    // The server sends 10 of the 1000 bytes and then holds back, so only the 0.3 s limit can end
    // this request.
    EXPECT_THAT(Fetch({.Url = _server.Url("/stall"), .Timeout = 0.3f}).Error, HasSubstr("Timeout"));
}

TEST_F(HttpRequestTest, DestroyingARequestAbortsItAndLeavesNoFile)
{
    _pages["/stall"] = {.Body = std::string(1000, 's'), .StallAfter = 10};
    _pages["/after"] = {.Body = "still serving"};
    {
        HttpRequest request({.Url = _server.Url("/stall"), .SaveTo = _folder / "part.bin"});
        // Waiting for the first bytes makes sure that the destructor meets a transfer in progress,
        // not one that has yet to connect.
        ASSERT_TRUE(testbed::Eventually([&] { return request.BytesReceived() > 0; }));
    }
    EXPECT_FALSE(Files::IsFile(_folder / "part.bin"));

    // Stopping the task that fetches aborts the request too.
    Task<HttpResponse> task = Http::Fetch({.Url = _server.Url("/stall")});
    // The task is stepped once before it is stopped, so that Stop acts on a fetch that has begun.
    // The request to /after then shows that the server and later fetches still work.
    task.Step();
    task.Stop();
    EXPECT_EQ(Fetch({.Url = _server.Url("/after")}).Text(), "still serving");
}

TEST_F(HttpRequestTest, TooLongAnAnswerFails)
{
    _pages["/big"] = {.Body = std::string(5000, 'b')};
    _pages["/full"] = {.Body = std::string(1000, 'f')};
    // 5000 bytes exceed the limit of 1000 and fail; exactly 1000 pass, so the comparison must be
    // "more than", not "at least".
    const HttpResponse answer = Fetch({.Url = _server.Url("/big"), .MaxBodyBytes = 1000});
    EXPECT_EQ(answer.Error, "the answer is too long");
    const HttpResponse full = Fetch({.Url = _server.Url("/full"), .MaxBodyBytes = 1000});
    EXPECT_TRUE(full.Succeeded()) << full.Error << ": the limit itself is allowed";
    EXPECT_EQ(full.Body.size(), 1000u);
}

} // namespace
} // namespace qel
