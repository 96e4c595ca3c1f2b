/*
 * Runs the shared HTTP client against servers on the loopback interface, and feeds texts and one
 * fetched reply to the JSON parser. A request is started with a callback, and the test then pumps
 * frames until that callback has written into a local variable it captured by reference. The
 * client is a single instance used by all the HTTP tests here, so a request left running in one
 * test would still be pending in the next. Failures come back as values, status 0 or an error
 * text, and the tests check those values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/native/HttpClient.hpp"
#include "platform/native/Json.hpp"
#include "tests/native/LoopbackServer.hpp"
#include "tests/native/Pump.hpp"
#include "tests/native/TempWritable.hpp"
#include "tests/native/TestHttpServer.hpp"

using korin::HttpClient;
using korin::HttpOptions;

namespace {

struct Answer {
    int status;
    std::string body;
};

// Turns the callback interface into a plain call by pumping frames until the callback has filled
// the local answer. An empty optional means that the pump gave up without an answer. A request
// that failed still yields an Answer, with status 0, so callers check the optional before they
// read the status.
std::optional<Answer> fetch(const std::string& url, const HttpOptions& options = {}) {
    std::optional<Answer> answer;
    HttpClient::instance().get(
        url,
        [&](int status, const std::string& body) {
            answer = Answer{status, body};
        },
        options);
    if (!kztest::pumpUntil([&] { return answer.has_value(); })) return std::nullopt;
    return answer;
}

}  // namespace

TEST(HttpClient, AnswersStatusAndBody) {
    kztest::TestHttpServer server;
    server.put("/server_list.php", R"([{"id":1}])");
    bool calledInline = false;
    HttpClient::instance().get(server.url("/server_list.php"),
                               [&](int, const std::string&) { calledInline = true; });
    EXPECT_FALSE(calledInline) << "the answer arrives on a later frame";
    // Waits for the first request to finish, because its callback writes to a local of this test.
    kztest::pumpUntil([&] { return calledInline; });

    auto ok = fetch(server.url("/server_list.php"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, R"([{"id":1}])");

    auto missing = fetch(server.url("/nothing.php"));
    ASSERT_TRUE(missing);
    // An error status from a server that did reply is passed on as it is; status 0 is kept for
    // requests that got no usable reply.
    EXPECT_EQ(missing->status, 404);
}

// The frame loop's wait between two frames takes the answer in, running no callback; the next
// frame's pollers deliver it at once (without that, connecting, sending and reading each take
// a frame of their own).
TEST(HttpClient, AnAnswerArrivingBetweenFramesIsDeliveredOnTheNextFrame) {
    kztest::TestHttpServer server;
    server.put("/announce.php", R"({"title":"t"})");
    std::optional<Answer> answer;
    HttpClient::instance().get(server.url("/announce.php"), [&](int status, const std::string& body) {
        answer = Answer{status, body};
    });
    auto& pollers = engine::FramePollers::instance();
    pollers.runAll();
    // No runAll() happens during these 300 ms, so connecting, sending and reading must all
    // progress inside idle(). The callback is still held back, which is why answer is empty and
    // deliveryDue() is true afterwards.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) ASSERT_TRUE(pollers.idle(0.01));
    EXPECT_FALSE(answer) << "no callback between frames";
    EXPECT_TRUE(pollers.deliveryDue()) << "the frame loop may run its frame for the answer at once";
    pollers.runAll();
    EXPECT_FALSE(pollers.deliveryDue());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, R"({"title":"t"})");

    // A transfer still under way is nothing to run a frame for.
    const int held = HttpClient::instance().get(server.url("/hang"), [](int, const std::string&) {});
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(pollers.idle(0.01));
    EXPECT_FALSE(pollers.deliveryDue());
    // Without the cancel this request would stay in the shared client, and the wait for pending()
    // == 0 in CancelledRequestNeverCallsBack would be held up by it.
    HttpClient::instance().cancel(held);
}

TEST(HttpClient, FailuresAnswerStatusZero) {
    kztest::TestHttpServer server;
    server.put("/big", std::string(5000, 'b'));
    kztest::LoopbackServer closed;
    const int closedPort = closed.port();
    // The port was handed out by the kernel and then given up, so it is a valid number with no
    // listener behind it, and a connect is refused.
    closed.stopListening();

    struct Case {
        const char* name;
        std::string url;
        HttpOptions options;
    };
    HttpOptions short_;
    short_.totalTimeoutMs = 200;
    HttpOptions small;
    // The served body has 5000 bytes, five times this limit.
    small.maxBodyBytes = 1000;
    const std::vector<Case> cases = {
        {"server never answers", server.url("/hang"), short_},
        {"connection refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", {}},
        {"body over the limit", server.url("/big"), small},
        {"scheme other than http", "file:///etc/hostname", {}},
        {"not a URL", "::::", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = fetch(c.url, c.options);
        ASSERT_TRUE(answer) << "every request gets an answer";
        EXPECT_EQ(answer->status, 0);
        // The body is empty even where bytes may already have arrived, as with the one over the
        // limit: a partial body is not handed to the callback.
        EXPECT_EQ(answer->body, "");
    }
}

TEST(HttpClient, CancelledRequestNeverCallsBack) {
    kztest::TestHttpServer server;
    server.put("/a", "x");
    bool called = false;
    const int id =
        HttpClient::instance().get(server.url("/a"), [&](int, const std::string&) { called = true; });
    HttpClient::instance().cancel(id);
    kztest::pumpUntil([] { return HttpClient::instance().pending() == 0; });
    // The request has already left the pending count here; ten more frames give a late callback
    // the chance to show itself.
    for (int i = 0; i < 10; ++i) engine::FramePollers::instance().runAll();
    EXPECT_FALSE(called);
}

TEST(HttpClient, DownloadWritesTheFileAndReportsProgress) {
    kztest::TempWritable temp;
    kztest::TestHttpServer server;
    std::string payload(300 * 1024, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats: i = 36 gives
    // 252 and i = 37 gives 259, which wraps to 3. NUL and line-end bytes therefore occur in the
    // file, and a text-mode write or a cut at NUL would show.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
    server.put("/p.bin", payload);
    const std::string path = (temp.root() / "p.bin").string();

    uint64_t lastReceived = 0, lastTotal = 0;
    std::optional<bool> result;
    HttpClient::instance().download(
        server.url("/p.bin"), path,
        [&](uint64_t received, uint64_t total) {
            // Progress may repeat a count but must not go backwards.
            EXPECT_GE(received, lastReceived);
            lastReceived = received;
            lastTotal = total;
        },
        [&](bool ok, int status, const std::string&) {
            result = ok;
            EXPECT_EQ(status, 200);
        });
    ASSERT_TRUE(kztest::pumpUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(lastTotal, payload.size());
    std::ifstream in(path, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), payload);

    // A 404 removes the file it had started.
    result.reset();
    // The path is that of the download that just succeeded, so a complete file lies there
    // beforehand. Its absence afterwards shows that a failed download does not leave the older
    // copy in place either. The empty braces pass no progress callback.
    HttpClient::instance().download(server.url("/none"), path, {},
                                    [&](bool ok, int status, const std::string&) {
                                        result = ok;
                                        EXPECT_EQ(status, 404);
                                    });
    ASSERT_TRUE(kztest::pumpUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Json, ParseAnswersAValueOrAnErrorText) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    // The default depth limit lies between the last two cases: 64 nested lists parse and 65 do
    // not. Brackets within a string must not count towards it, or the third case would be refused.
    const std::vector<Case> cases = {
        {"object", R"({"path":"http://x/","arr":[{"name":"p1.zip","version":"2"}]})", true},
        {"array", "[1,2,3]", true},
        {"brackets inside strings do not nest",
         R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true},
        {"an HTML error page", "<html><body>502 Bad Gateway</body></html>", false},
        {"empty", "", false},
        {"cut short", R"({"arr":[1,2)", false},
        {"too deep", std::string(65, '[') + std::string(65, ']'), false},
        {"deep but within the limit", std::string(64, '[') + std::string(64, ']'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korin::JsonResult r = korin::Json::parse(c.text);
        EXPECT_EQ(r.ok(), c.ok);
        // A result has either a value or an error text, so a filled error goes with ok() being
        // false.
        EXPECT_EQ(r.error.empty(), c.ok);
    }
    EXPECT_EQ((*korin::Json::parse(cases[0].text).value)["arr"][0]["name"], "p1.zip");

    korin::JsonLimits tiny;
    tiny.maxBytes = 4;
    // The text is valid JSON of 7 bytes, so the limit of 4 bytes is what refuses it.
    EXPECT_FALSE(korin::Json::parse("[1,2,3]", tiny).ok());
}

TEST(Json, ANonJsonReplyOfAGoodRequestIsAnErrorNotAThrow) {
    kztest::TestHttpServer server;
    server.put("/version.php", "Fatal error: database unavailable");
    auto answer = fetch(server.url("/version.php"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // Status 200 says nothing about the body, so a caller has to check the parse result as well as
    // the status.
    korin::JsonResult r = korin::Json::parse(answer->body);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.empty());
}
