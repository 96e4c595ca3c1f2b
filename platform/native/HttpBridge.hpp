#pragma once
// The web module the game layer calls: GET requests, and the operations that fetch and
// install resource patches and hot updates, restart into the updater and make the
// packaged assets available. Results come back through HostEntries and the key-value
// store keys named below, always on the frame loop.
//
// A hot update brings data and resources only: it is installed into the content folder
// like a resource patch, and nothing downloaded is ever run as code.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/native/HttpClient.hpp"
#include "platform/native/PatchInstaller.hpp"

namespace korin {

class HttpBridge {
public:
    static HttpBridge& instance();

    // One asynchronous GET; the callback gets the status code and the body text. Also
    // records the package version under "common-version-code" (Runtime).
    int request(const std::string& url, HttpClient::Callback callback);

    // Fetches root + srcPath, checks it against md5 and installs it; meanwhile
    // resouces_down_progress (srcPath, percent); once installed, "resource-version-code"
    // becomes the level and resource_down_complete runs. A failure installs nothing,
    // logs an [ERR] line and reports nothing else.
    void resource_down(int version, const std::string& srcPath, const std::string& md5,
                       const std::string& root);

    // record {"source": root, "downlist": [{"version_id", "src_path", "md5"}, ...]}:
    // installs the entries one at a time in list order; each must carry its md5, which
    // is checked before it is installed. After each install "activity-version-code"
    // becomes its version_id; when all are in, update_activity_version runs. The first
    // failure stops the chain with an [ERR] line, and update_activity_version does not run.
    void update_activity(const nlohmann::json& record);

    // Restarts the program into the launcher's update flow (korin::Runtime).
    void restart_to_update();

    // This build reads its packaged assets in place from the resource root, so there is
    // nothing to copy: it records "Copy-Assets-Resource" = "true" and runs
    // copy_assets_success on the next frame.
    void copy_apk_resource();

    bool isBusy() const { return resource_ != nullptr || activity_ != nullptr; }

private:
    HttpBridge() = default;
    void nextActivity();

    std::shared_ptr<PatchInstaller> resource_;
    std::shared_ptr<PatchInstaller> activity_;
    nlohmann::json activityList_;
    std::string activitySource_;
    std::size_t activityIndex_ = 0;
};

}  // namespace korin
