#include "platform/native/Runtime.hpp"

#include <charconv>
#include <pugixml.hpp>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"

namespace korin {
namespace {

constexpr const char* kVersionKey = "korin-content-version";

// The value under key in a property-list <dict>: the element after its <key>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) == key) return k.next_sibling();
    }
    return {};
}

std::string textureNameFromPlist(const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return {};
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node metadata = dictValue(root, "metadata");
    if (!metadata || std::string(metadata.name()) != "dict") return {};
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
        pugi::xml_node value = dictValue(metadata, key);
        if (value && std::string(value.name()) == "string" && *value.text().get() != '\0')
            return value.text().get();
    }
    return {};
}

}  // namespace

Runtime& Runtime::instance() {
    static Runtime runtime;
    return runtime;
}

int Runtime::getVersion() const {
    const std::string text = engine::UserDefault::instance().getStringForKey(kVersionKey);
    int version = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return version;
}

void Runtime::setVersion(int version) {
    auto& store = engine::UserDefault::instance();
    store.setStringForKey(kVersionKey, std::to_string(version));
    store.flush();
}

void Runtime::request(LaunchRequest kind) {
    launchRequest_ = kind;
    if (launchHandler_) {
        auto handler = launchHandler_;
        handler(kind);
    }
}

void Runtime::recordPackageVersion() {
    auto& store = engine::UserDefault::instance();
    if (store.getStringForKey("common-version-code") == kPackageVersion) return;
    store.setStringForKey("common-version-code", kPackageVersion);
    store.flush();
}

void Runtime::relaunch() {
    engine::log("[Runtime] relaunch requested");
    request(LaunchRequest::Relaunch);
}

void Runtime::restartToUpdate() {
    engine::log("[Runtime] restart into the updater requested");
    request(LaunchRequest::Updater);
}

Runtime::LaunchRequest Runtime::takeLaunchRequest() {
    const LaunchRequest kind = launchRequest_;
    launchRequest_ = LaunchRequest::None;
    return kind;
}

std::string Runtime::getCacheDir() const {
    std::string dir = engine::FileUtils::instance().writablePath();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string Runtime::getImagePath(const std::string& path) {
    const auto dot = path.rfind(".plist");
    if (dot == std::string::npos || dot + 6 != path.size()) return path;
    auto cached = imagePaths_.find(path);
    if (cached != imagePaths_.end()) return cached->second;

    std::string texture;
    if (auto text = engine::FileUtils::instance().readText(path)) {
        const std::string name = textureNameFromPlist(*text);
        if (!name.empty()) {
            const auto slash = path.rfind('/');
            texture = slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
        }
    }
    if (texture.empty()) texture = path.substr(0, dot) + ".png";
    imagePaths_[path] = texture;
    return texture;
}

}  // namespace korin
