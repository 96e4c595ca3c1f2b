#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/native/Md5.hpp"
#include "tests/tools/HttpLink.hpp"
#include "tools/webservice/WebService.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kShippedData = fs::path(KZ_SOURCE_DIR) / "tools/webservice/data";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

bool isNumberOrNumericText(const json& v) {
    return v.is_number() ||
           (v.is_string() && std::regex_match(v.get<std::string>(), std::regex(R"(\d+(\.\d+)*)")));
}

bool isMd5(const json& v) {
    return v.is_string() && std::regex_match(v.get<std::string>(), std::regex("[0-9a-f]{32}"));
}

json getJson(httplib::Client& client, const std::string& path) {
    auto res = client.Get(path.c_str());
    if (!res) return json{{"transport error", true}};
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_NE(res->get_header_value("Content-Type").find("application/json"), std::string::npos) << path;
    return json::parse(res->body, nullptr, false);
}

// The shipped data folder, served as a person running the client would see it.
class ShippedWebService : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(service.start(0), 0);
        client = std::make_unique<httplib::Client>("127.0.0.1", service.port());
    }

    // Every entry's md5 is the digest of the archive that path + name downloads, byte for byte.
    void expectDownloadsMatch(const json& reply, const char* fileKey) {
        const std::string prefix = service.rootUrl() + "patches/";
        ASSERT_EQ(reply["path"], prefix);
        for (const auto& entry : reply["arr"]) {
            const std::string name = entry[fileKey];
            auto res = client->Get(("/patches/" + name).c_str());
            ASSERT_TRUE(res) << name;
            EXPECT_EQ(res->status, 200) << name;
            EXPECT_EQ(res->body, readFile(kShippedData / "patches" / name)) << name;
            EXPECT_EQ(entry["md5"], korin::strmd5(res->body)) << name;
        }
    }

    tools::WebService service{kShippedData};
    std::unique_ptr<httplib::Client> client;
};

TEST_F(ShippedWebService, ServerListHasTheRecordFieldsEvenBehindADoubledSlash) {
    // The client forms this URL as root + "/server_list.php".
    const json list = getJson(*client, "//server_list.php");
    ASSERT_TRUE(list.is_array());
    ASSERT_FALSE(list.empty());
    for (const auto& server : list) {
        for (const char* key : {"serverId", "serverName", "host", "port", "serverType"})
            EXPECT_TRUE(server[key].is_string()) << key;
        EXPECT_TRUE(server["open_date"].is_string() || server["open_date"].is_number());
    }
}

TEST_F(ShippedWebService, ServerListPointsAtTheChosenGameServer) {
    service.setGameServer("127.0.0.1", 40123);
    for (const auto& server : getJson(*client, "/server_list.php")) {
        EXPECT_EQ(server["host"], "127.0.0.1");
        EXPECT_EQ(server["port"], "40123");
    }
}

TEST_F(ShippedWebService, VersionListCarriesNameVersionAndTheArchiveDigest) {
    const json reply = getJson(*client, "/version.php?version=1&platform=android");
    ASSERT_TRUE(reply["arr"].is_array());
    ASSERT_FALSE(reply["arr"].empty());
    for (const auto& entry : reply["arr"]) {
        EXPECT_TRUE(entry["name"].is_string());
        EXPECT_TRUE(isNumberOrNumericText(entry["version"]));
        EXPECT_TRUE(isMd5(entry["md5"]));
    }
    expectDownloadsMatch(reply, "name");
}

TEST_F(ShippedWebService, ActivityUpdateAndResourcePatchLists) {
    const json update = getJson(*client, "/business_version_config.php?version=1.0.0");
    EXPECT_TRUE(update["current_version"].is_string());
    ASSERT_FALSE(update["arr"].empty());
    for (const auto& entry : update["arr"]) {
        EXPECT_TRUE(entry["version_id"].is_string());
        EXPECT_TRUE(entry["src_path"].is_string());
        EXPECT_TRUE(isMd5(entry["md5"]));
    }
    expectDownloadsMatch(update, "src_path");

    const json patches = getJson(*client, "/resource_patch.php");
    ASSERT_FALSE(patches["arr"].empty());
    for (const auto& entry : patches["arr"]) {
        EXPECT_TRUE(isNumberOrNumericText(entry["reource_lev"]));
        EXPECT_TRUE(entry["src_path"].is_string());
        EXPECT_TRUE(isMd5(entry["md5"]));
    }
    expectDownloadsMatch(patches, "src_path");
}

TEST_F(ShippedWebService, AnnouncementBoard) {
    const json board = getJson(*client, "/announce_config.php");
    EXPECT_TRUE(std::regex_match(board["version"].get<std::string>(), std::regex(R"(\d+\.\d+\.\d+)")));
    EXPECT_TRUE(isNumberOrNumericText(board["open_num"]));
    EXPECT_TRUE(board["title"].is_string());
    ASSERT_TRUE(board["announce"].is_array());
    for (const auto& text : board["announce"]) EXPECT_TRUE(text.is_string());
}

// A data folder made by the test, for the cases the shipped data does not show.
class FixtureWebService : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kz_webservice_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        for (int i = 0; i < 3 * 256; ++i) binary.push_back(static_cast<char>(i % 256));
        writeFile(dir / "data/patches/blob.zip", binary);
        writeFile(dir / "data/patches/sub/inner.zip", "inner");
        writeFile(dir / "secret.txt", "outside the data folder");
        fs::create_symlink(dir / "secret.txt", dir / "data/patches/link.zip");
        writeFile(
            dir / "data/version.json",
            R"({"path":"patches/","arr":[{"name":"blob.zip","version":2},{"name":"gone.zip","version":3},)"
            R"({"name":"../secret.txt","version":4}]})");
        writeFile(dir / "data/business_version_config.json",
                  R"({"current_version":"1.0.1","arr":[{"version_id":"1.0.40","src_path":"blob.zip"},)"
                  R"({"version_id":"1.0.42","src_path":"blob.zip"}]})");
        writeFile(dir / "data/server_list.json", "[{\"serverId\": broken");
        service = std::make_unique<tools::WebService>(dir / "data");
        ASSERT_GT(service->start(0), 0);
        client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
        client->set_url_encode(false);  // send the paths exactly as written
    }
    void TearDown() override {
        service.reset();
        fs::remove_all(dir);
    }

    int status(const std::string& path) {
        auto res = client->Get(path.c_str());
        return res ? res->status : -1;
    }

    fs::path dir;
    std::string binary;
    std::unique_ptr<tools::WebService> service;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(FixtureWebService, ServesPatchFilesByteExact) {
    auto res = client->Get("/patches/blob.zip");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, binary);
    res = client->Get("/patches/sub/inner.zip");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "inner");
}

TEST_F(FixtureWebService, RefusesPathsLeavingThePatchFolder) {
    struct Case {
        const char* path;
        int status;
    };
    const Case cases[] = {
        {"/patches/../version.json", 403},
        {"/patches/sub/../../secret.txt", 403},
        {"/patches/%2e%2e/version.json", 403},   // decoded before the check
        {"/patches/..%2f..%2fsecret.txt", 403},  // an encoded slash is still a separator
        {"/patches/.%2e/.%2e/secret.txt", 403},
        {"/patches/..%5c..%5csecret.txt", 403},  // backslash
        {"/patches/blob.zip%00.txt", 403},       // NUL
        {"/patches/link.zip", 403},              // a link inside that leads out
        {"/patches/./blob.zip", 403},
        {"/patches/", 403},
        {"/patches/missing.zip", 404},
        {"/patches/sub", 404},   // a folder is not a file
        {"/version.json", 404},  // data files are not downloadable
        {"/nothing.php", 404},
        {"/", 404},
    };
    for (const auto& c : cases) EXPECT_EQ(status(c.path), c.status) << c.path;
}

TEST_F(FixtureWebService, ListedArchivesThatAreMissingOrOutsideGetAnEmptyDigest) {
    auto res = client->Get("/version.php?version=1&platform=android");
    ASSERT_TRUE(res);
    const json reply = json::parse(res->body);
    ASSERT_EQ(reply["arr"].size(), 3u);
    EXPECT_EQ(reply["arr"][0]["md5"], korin::strmd5(binary));
    EXPECT_EQ(reply["arr"][1]["md5"], "");  // gone.zip
    EXPECT_EQ(reply["arr"][2]["md5"], "");  // ../secret.txt is never read
}

TEST_F(FixtureWebService, ActivityUpdateListsOnlyNewerScriptVersions) {
    struct Case {
        const char* installed;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"1.0.0", {"1.0.40", "1.0.42"}},
        {"", {"1.0.40", "1.0.42"}},
        {"1.0.40", {"1.0.42"}},
        {"1.0.42", {}},
        {"2.0", {}},
        // Groups are compared as digit strings: no number is too long, leading zeros count for nothing.
        {"1.0.0000000000000000000000000000000000000041", {"1.0.42"}},
        {"1.0.9999999999999999999999999999999999999999", {}},
        {"9999999999999999999999999999999999999999", {}},
        {"1.0.00", {"1.0.40", "1.0.42"}},
    };
    for (const auto& c : cases) {
        auto res = client->Get((std::string("/business_version_config.php?version=") + c.installed).c_str());
        ASSERT_TRUE(res);
        const json reply = json::parse(res->body);
        std::vector<std::string> listed;
        for (const auto& e : reply["arr"]) listed.push_back(e["version_id"]);
        EXPECT_EQ(listed, c.listed) << "installed " << c.installed;
        EXPECT_EQ(reply["current_version"], "1.0.1");
    }
}

TEST_F(FixtureWebService, BrokenOrMissingDataFileAnswers500) {
    EXPECT_EQ(status("/server_list.php"), 500);      // not JSON
    EXPECT_EQ(status("/announce_config.php"), 500);  // no file
    EXPECT_EQ(status("/resource_patch.php"), 500);
}

int serverListStatus(int port) {
    auto res = httplib::Client("127.0.0.1", port).Get("/server_list.php");
    return res ? res->status : -1;
}

long long msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// Links that send their request head a byte at a time wait at the service's door: 64 of them
// (from four peers, each within its share) leave a normal request answered at once.
TEST(WebServiceUnderSlowLinks, SixtyFourSlowLinksLeaveANormalRequestAnswered) {
    tools::WebService service(kShippedData);
    const int port = service.start(0);
    ASSERT_GT(port, 0);
    std::vector<std::unique_ptr<kztest::HttpLink>> slow;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
        for (int i = 0; i < 16; ++i) {
            slow.push_back(std::make_unique<kztest::HttpLink>(port, from));
            ASSERT_TRUE(slow.back()->write("GET /server_list.php HTTP/1.1\r\nX-Slow: "));
        }
    for (auto& s : slow) ASSERT_TRUE(s->write("a"));  // one more byte each: still no whole head

    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(serverListStatus(port), 200);
    const auto ms = msSince(asked);
    size_t waiting = 0;
    for (auto& s : slow) waiting += s->stillWaiting();
    EXPECT_EQ(waiting, slow.size()) << "answered while every slow link was held open";
    EXPECT_LT(ms, 1000);
    std::cout << "[ figure ] server list answered in " << ms << " ms beside " << waiting << " slow links\n";
    // A peer beyond its share trades its oldest unfinished heads for the new links.
    std::vector<std::unique_ptr<kztest::HttpLink>> more;
    for (int i = 0; i < 16; ++i) more.push_back(std::make_unique<kztest::HttpLink>(port, "127.0.0.2"));
    EXPECT_EQ(kztest::HttpLink::statusOf(slow[0]->readAll(std::chrono::milliseconds(2000))), 408);
    EXPECT_EQ(kztest::HttpLink::statusOf(slow[15]->readAll(std::chrono::milliseconds(2000))), 408);
    ASSERT_TRUE(more.back()->write("GET /announce_config.php HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(kztest::HttpLink::statusOf(more.back()->readAll(std::chrono::milliseconds(2000))), 200);
}

// Bodies are refused at the door: eight links from eight addresses trickling a POST or PUT body
// a byte at a time hold no worker, and a huge announced body is never read.
TEST(WebServiceUnderSlowLinks, SlowBodiesAreRefusedAtTheDoorAndOthersAreAnsweredAtOnce) {
    tools::WebService service(kShippedData);
    const int port = service.start(0);
    ASSERT_GT(port, 0);
    std::vector<std::unique_ptr<kztest::HttpLink>> slow;
    for (int i = 0; i < 8; ++i) {
        const std::string from = "127.0.1." + std::to_string(i + 1);
        slow.push_back(std::make_unique<kztest::HttpLink>(port, from.c_str()));
        ASSERT_TRUE(slow.back()->write(std::string(i % 2 ? "PUT" : "POST") +
                                       " /server_list.php HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\nx"));
    }
    const auto asked = std::chrono::steady_clock::now();
    for (auto& s : slow) {
        EXPECT_EQ(kztest::HttpLink::statusOf(s->readAll(std::chrono::milliseconds(2000))), 405);
    }
    EXPECT_EQ(serverListStatus(port), 200);
    const auto ms = msSince(asked);
    EXPECT_LT(ms, 1000);
    kztest::HttpLink withBody(port, "127.0.1.9");
    ASSERT_TRUE(withBody.write("GET /server_list.php HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"));
    EXPECT_EQ(kztest::HttpLink::statusOf(withBody.readAll(std::chrono::milliseconds(2000))), 413);
    std::cout << "[ figure ] eight slow bodies refused and the server list answered in " << ms << " ms\n";
}

TEST(WebServiceLifecycle, StartsOnAGivenPortOnceAndStopsCleanly) {
    tools::WebService first(kShippedData);
    const int port = first.start(0);
    ASSERT_GT(port, 0);
    EXPECT_EQ(first.start(0), -1);  // already running
    tools::WebService second(kShippedData);
    EXPECT_EQ(second.start(port), -1);  // port taken
    first.stop();
    EXPECT_FALSE(httplib::Client("127.0.0.1", port).Get("/announce_config.php"));
}

}  // namespace
