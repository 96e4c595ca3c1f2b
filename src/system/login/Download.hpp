#pragma once
// "download %s": downloads and installs one patch. The bar runs from `base` to
// base + weight; after the install the installed version is the patch's version.
#include <memory>

#include "platform/native/Updater.hpp"
#include "src/korin/Task.hpp"
#include "src/system/login/CheckDownload.hpp"

namespace korin {

class Download : public Task {
public:
    static constexpr const char* KEY_FILENAME = "downloadFilename";
    static constexpr const char* KEY_VERSION = "downloadVersion";

    Download(PatchEntry entry, double base, double weight);
    // A download still running when its task goes is cancelled.
    ~Download() override;
    void start() override;
    void stop() override;

    nlohmann::json data;  // the list entry
    double base = 0;
    double weight = 0;

    // "正在下载中...(%i/%iK)"
    static std::string progressText(int current, int total);
    // The downloader's report: PROGRESS (current, total KB), COMPLETE or ERROR.
    void onUpdate(int type, int current, int total);

private:
    PatchEntry entry_;
    std::shared_ptr<Updater> updater_;
};

}  // namespace korin
