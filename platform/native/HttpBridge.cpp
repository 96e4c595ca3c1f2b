/*
 * Carries out the game layer's web requests and patch installs, and reports back through
 * HostEntries and stored keys. A resource patch and a hot update each have their own installer
 * pointer, which doubles as the busy flag, so one of each can run side by side. update_activity()
 * stores the list and nextActivity() installs one entry, then calls itself from the completion
 * callback for the next. Version keys are stored before the matching entry runs, so the game layer
 * can read the new value there.
 */
#include "platform/native/HttpBridge.hpp"

#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/native/HostEntries.hpp"
#include "platform/native/Runtime.hpp"

namespace korin {
namespace {

void storeKey(const std::string& key, const std::string& value) {
    auto& store = engine::UserDefault::instance();
    store.setStringForKey(key, value);
    store.flush();
}

// A missing key, a non-string value and an entry that is no object all give an empty string, which
// nextActivity() then treats as a missing field.
std::string textField(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object()) return {};
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Runs fn once on the next frame.
void onNextFrame(std::function<void()> fn) {
    // The poller's id is known only after add() returns, so the lambda reads it through this
    // shared cell.
    auto id = std::make_shared<int>(0);
    *id = engine::FramePollers::instance().add([id, fn = std::move(fn)] {
        engine::FramePollers::instance().remove(*id);
        fn();
    });
}

}  // namespace

HttpBridge& HttpBridge::instance() {
    static HttpBridge bridge;
    return bridge;
}

int HttpBridge::request(const std::string& url, HttpClient::Callback callback) {
    // The version poll compares the web service's package version with this key when the
    // reply arrives; an empty key would rate every package newer and force an update.
    Runtime::instance().recordPackageVersion();
    return HttpClient::instance().get(url, std::move(callback));
}

void HttpBridge::resource_down(int version, const std::string& srcPath, const std::string& md5,
                               const std::string& root) {
    if (resource_) {
        engine::log("[ERR][http] resource_down: a patch is already being fetched");
        return;
    }
    // Root and path are joined as they are, so any separator must be part of one of them.
    resource_ = PatchInstaller::create(root + srcPath, md5);
    resource_->start(
        [srcPath](uint64_t received, uint64_t total) {
            // A total of 0 means the size is not known, so there is no percentage to report (and
            // no division by zero). Otherwise 50 of 200 bytes gives 25.
            if (total == 0) return;
            auto& entry = HostEntries::instance().resouces_down_progress;
            if (entry) entry(srcPath, static_cast<int>(received * 100 / total));
        },
        [this, version](const std::string& error) {
            // Emptying resource_ first lets resource_down_complete start another patch, while keep
            // holds the installer until this callback returns.
            auto keep = std::move(resource_);
            if (!error.empty()) return;  // logged by the installer
            storeKey("resource-version-code", std::to_string(version));
            auto entry = HostEntries::instance().resource_down_complete;
            if (entry) entry();
        });
}

void HttpBridge::update_activity(const nlohmann::json& record) {
    if (activity_) {
        engine::log("[ERR][http] update_activity: an update is already being fetched");
        return;
    }
    activitySource_ = textField(record, "source");
    auto list = record.is_object() ? record.find("downlist") : record.end();
    // An absent or non-array downlist becomes an empty list, for which nextActivity() runs the
    // final entry before this call returns.
    activityList_ = list != record.end() && list->is_array() ? *list : nlohmann::json::array();
    activityIndex_ = 0;
    nextActivity();
}

void HttpBridge::nextActivity() {
    if (activityIndex_ >= activityList_.size()) {
        // Cleared before the entry runs, so the game layer may begin another update from inside
        // it.
        activity_.reset();
        auto entry = HostEntries::instance().update_activity_version;
        if (entry) entry();
        return;
    }
    const nlohmann::json& item = activityList_[activityIndex_];
    const std::string version = textField(item, "version_id");
    const std::string path = textField(item, "src_path");
    const std::string md5 = textField(item, "md5");
    if (version.empty() || path.empty() || md5.empty()) {
        // Without a digest the update's integrity cannot be checked: refuse it.
        engine::log("[ERR][http] update_activity: entry " + std::to_string(activityIndex_ + 1) +
                    " lacks version_id, src_path or md5; nothing more installed");
        activity_.reset();
        return;
    }
    activity_ = PatchInstaller::create(activitySource_ + path, md5);
    activity_->start({}, [this, version](const std::string& error) {
        if (!error.empty()) {
            activity_.reset();
            return;
        }
        // Stored per entry: if the third of three fails, the key keeps the second one's
        // version_id.
        storeKey("activity-version-code", version);
        ++activityIndex_;
        nextActivity();
    });
}

void HttpBridge::restart_to_update() {
    Runtime::instance().restartToUpdate();
}

void HttpBridge::copy_apk_resource() {
    storeKey("Copy-Assets-Resource", "true");
    onNextFrame([] {
        auto entry = HostEntries::instance().copy_assets_success;
        if (entry) entry();
    });
}

}  // namespace korin
