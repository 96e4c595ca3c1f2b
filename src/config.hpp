#pragma once
// The web service's URLs, formed from one root URL. The root is the setting "web_root"
// (settings file, KZ_WEB_ROOT or --web_root=...); scripts/run points it at the local web
// service. The game layer copies every member into its globals when it boots.
//
// The server-list URL is the root followed by "/server_list.php": with a root ending in a
// slash it holds two slashes in a row after the root path. The web service accepts that, and
// the game layer forms its request from exactly this text.
#include <string>
#include <utility>
#include <vector>

#include "platform/native/Settings.hpp"

namespace config {

struct WebConfig {
    std::string SERVER_ROOT;
    std::string URL_GET_SERVERS;
    // The caller appends a version.
    std::string URL_ACTIVTIY_UPDATE;
    std::string URL_CHECK_DOWN_RESOURCE;
    std::string URL_RESOURCE_DOWN;
    // Two "%s" places: the installed version, then the platform text.
    std::string URL_VERSION;
    std::string URL_ANNOUNCEMENT;
    std::string URL_LOG_PLATFORM_ERROR;

    // A root without its final slash gets one: every URL below is the root followed
    // directly by a file name.
    static WebConfig fromRoot(std::string root) {
        if (root.empty() || root.back() != '/') root.push_back('/');
        WebConfig c;
        c.SERVER_ROOT = root;
        c.URL_GET_SERVERS = root + "/server_list.php";
        c.URL_ACTIVTIY_UPDATE = root + "business_version_config.php?version=";
        c.URL_CHECK_DOWN_RESOURCE = root + "resource_patch.php";
        c.URL_RESOURCE_DOWN = root + "source/";
        c.URL_VERSION = root + "version.php?version=%s&platform=%s";
        c.URL_ANNOUNCEMENT = root + "announce_config.php";
        c.URL_LOG_PLATFORM_ERROR = root + "client_platform_err.php";
        return c;
    }

    // Every member by name, in table order, for copying into globals.
    std::vector<std::pair<std::string, std::string>> members() const {
        return {{"SERVER_ROOT", SERVER_ROOT},
                {"URL_GET_SERVERS", URL_GET_SERVERS},
                {"URL_ACTIVTIY_UPDATE", URL_ACTIVTIY_UPDATE},
                {"URL_CHECK_DOWN_RESOURCE", URL_CHECK_DOWN_RESOURCE},
                {"URL_RESOURCE_DOWN", URL_RESOURCE_DOWN},
                {"URL_VERSION", URL_VERSION},
                {"URL_ANNOUNCEMENT", URL_ANNOUNCEMENT},
                {"URL_LOG_PLATFORM_ERROR", URL_LOG_PLATFORM_ERROR}};
    }
};

// The URLs from the current setting; formed anew at each call, so a setting changed by a
// test or by the command line before start-up is seen.
inline WebConfig current() {
    return WebConfig::fromRoot(korin::Settings::instance().get("web_root"));
}

// Fills the "%s" places of a URL template in order; places without a value stay as they are.
inline std::string formatUrl(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next < values.size()) {
            out += values[next++];
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

}  // namespace config
