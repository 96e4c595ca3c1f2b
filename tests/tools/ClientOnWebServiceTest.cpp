// The client's HTTP stack (korin::HttpClient, Json, Updater) against the local web service, as
// the launcher and the login road use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/native/HttpClient.hpp"
#include "platform/native/Json.hpp"
#include "platform/native/Updater.hpp"
#include "tests/native/LoopbackServer.hpp"
#include "tests/native/Pump.hpp"
#include "tests/native/TempWritable.hpp"
#include "tools/webservice/WebService.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kShippedData = fs::path(KZ_SOURCE_DIR) / "tools/webservice/data";

struct Answer {
    int status;
    std::string body;
};

std::optional<Answer> fetch(const std::string& url, const korin::HttpOptions& options = {}) {
    std::optional<Answer> answer;
    korin::HttpClient::instance().get(
        url,
        [&](int status, const std::string& body) {
            answer = Answer{status, body};
        },
        options);
    if (!kztest::pumpUntil([&] { return answer.has_value(); })) return std::nullopt;
    return answer;
}

class ClientOnWebService : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(service.start(0), 0); }

    tools::WebService service{kShippedData};
};

TEST_F(ClientOnWebService, ReplyIsStatusAndJsonBody) {
    auto list = fetch(service.rootUrl() + "server_list.php");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);
    const auto parsed = korin::Json::parse(list->body);
    ASSERT_TRUE(parsed) << parsed.error;
    ASSERT_TRUE(parsed.value->is_array());
    EXPECT_FALSE(parsed.value->empty());

    auto missing = fetch(service.rootUrl() + "no_such_page.php");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(ClientOnWebService, ABodyThatIsNotJsonIsAParseErrorNotAThrow) {
    // A patch archive: status 200, but the text is a zip, not JSON.
    auto archive = fetch(service.rootUrl() + "patches/content_1.zip");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->status, 200);
    const auto parsed = korin::Json::parse(archive->body);
    EXPECT_FALSE(parsed);
    EXPECT_FALSE(parsed.error.empty());
}

TEST(ClientOnSilentServer, ARequestNobodyAnswersTimesOutWithStatusZero) {
    // The kernel completes the connection, but nothing ever reads the request or replies.
    kztest::LoopbackServer silent;
    korin::HttpOptions options;
    options.totalTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    auto answer = fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/server_list.php", options);
    ASSERT_TRUE(answer) << "the time-out must end the request";
    EXPECT_EQ(answer->status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// The launcher's path: the version list names archives with their digests, the updater fetches
// one from the same service, checks it and installs it.
TEST_F(ClientOnWebService, UpdaterInstallsAListedPatchWithItsDigest) {
    kztest::TempWritable writable;
    auto reply = fetch(service.rootUrl() + "version.php?version=0&platform=android");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    const auto list = korin::Json::parse(reply->body);
    ASSERT_TRUE(list) << list.error;
    ASSERT_FALSE((*list.value)["arr"].empty());
    const auto& entry = (*list.value)["arr"][0];

    auto updater = korin::Updater::create(
        (*list.value)["path"].get<std::string>() + entry["name"].get<std::string>(), true);
    updater->setMd5(entry["md5"].get<std::string>());
    std::vector<int> types;
    updater->setHandler([&](int type, int, int) { types.push_back(type); });
    updater->start();
    ASSERT_TRUE(
        kztest::pumpUntil([&] { return !types.empty() && types.back() != korin::Updater::PROGRESS; }));
    EXPECT_EQ(types.back(), korin::Updater::COMPLETE);
    EXPECT_FALSE(fs::is_empty(writable.content())) << "the archive's files are in the content folder";
    EXPECT_EQ(writable.leftovers(), 0u);
}

}  // namespace
