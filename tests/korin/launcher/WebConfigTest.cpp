#include <gtest/gtest.h>

#include "src/config.hpp"

namespace {

TEST(WebConfig, UrlsFormedFromTheRoot) {
    const auto c = config::WebConfig::fromRoot("http://example.test/game/");
    EXPECT_EQ(c.SERVER_ROOT, "http://example.test/game/");
    EXPECT_EQ(c.URL_GET_SERVERS, "http://example.test/game//server_list.php");
    EXPECT_EQ(c.URL_ACTIVTIY_UPDATE, "http://example.test/game/business_version_config.php?version=");
    EXPECT_EQ(c.URL_CHECK_DOWN_RESOURCE, "http://example.test/game/resource_patch.php");
    EXPECT_EQ(c.URL_RESOURCE_DOWN, "http://example.test/game/source/");
    EXPECT_EQ(c.URL_VERSION, "http://example.test/game/version.php?version=%s&platform=%s");
    EXPECT_EQ(c.URL_ANNOUNCEMENT, "http://example.test/game/announce_config.php");
    EXPECT_EQ(c.URL_LOG_PLATFORM_ERROR, "http://example.test/game/client_platform_err.php");

    // Only the server list holds a doubled slash after "http://".
    for (const auto& [name, url] : c.members()) {
        const bool doubled = url.find("//", 7) != std::string::npos;
        EXPECT_EQ(doubled, name == "URL_GET_SERVERS") << name;
    }
    EXPECT_EQ(c.members().size(), 8u);
}

TEST(WebConfig, RootWithoutFinalSlashGetsOne) {
    EXPECT_EQ(config::WebConfig::fromRoot("http://h:1").URL_ANNOUNCEMENT, "http://h:1/announce_config.php");
}

TEST(WebConfig, RootComesFromTheSetting) {
    auto& settings = korin::Settings::instance();
    settings.set("web_root", "http://127.0.0.1:9999/");
    EXPECT_EQ(config::current().URL_ANNOUNCEMENT, "http://127.0.0.1:9999/announce_config.php");
    const char* argv[] = {"kzclient", "--web_root=http://10.0.0.2/ws/"};
    settings.loadArguments(2, argv);
    EXPECT_EQ(config::current().URL_GET_SERVERS, "http://10.0.0.2/ws//server_list.php");
    settings.resetToDefaults();
}

TEST(WebConfig, TemplatesTakeTheirValues) {
    const auto c = config::WebConfig::fromRoot("http://h/");
    EXPECT_EQ(config::formatUrl(c.URL_VERSION, {"12", "android"}),
              "http://h/version.php?version=12&platform=android");
    EXPECT_EQ(c.URL_ACTIVTIY_UPDATE + "1.0.3", "http://h/business_version_config.php?version=1.0.3");
    // Missing values leave their place as it is.
    EXPECT_EQ(config::formatUrl("a%sb%s", {"1"}), "a1b%s");
}

}  // namespace
