#pragma once
// korin.Updater: the launcher's downloader of one content patch. Reports through its
// handler on the frame loop: PROGRESS (current, total) in kilobytes while downloading,
// then COMPLETE (after the patch is installed) or ERROR. See PatchInstaller for how a
// patch installs all or nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/PatchInstaller.hpp"

namespace korin {

class Updater : public std::enable_shared_from_this<Updater> {
public:
    static constexpr int ERROR = 0;
    static constexpr int PROGRESS = 1;
    static constexpr int COMPLETE = 2;
    // type, then current and total kilobytes (both 0 for COMPLETE and ERROR).
    using Handler = std::function<void(int type, int current, int total)>;

    // flag: the launcher always passes true; this downloader always installs what it
    // fetched, so the flag changes nothing.
    static std::shared_ptr<Updater> create(const std::string& url, bool flag);
    // The archive's expected MD5 (a version-list entry's "md5"); checked before install.
    void setMd5(const std::string& md5) { md5_ = md5; }
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Starts once; later calls while running do nothing.
    void start();
    // Ends a running download: nothing is installed and the handler hears nothing more.
    void cancel();
    bool isRunning() const { return installer_ != nullptr; }

private:
    Updater() = default;
    void report(int type, int current, int total);

    std::string url_;
    std::string md5_;
    Handler handler_;
    std::shared_ptr<PatchInstaller> installer_;
};

}  // namespace korin
