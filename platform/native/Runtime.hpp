#pragma once
// korin.Runtime: facts and services of the host program.
//
// Platform code: 0 unrecognised, 1 iOS, 2 Android, 3 Windows, 4 to 8 other systems. This
// desktop build runs on Linux and answers 5.
//
// Relaunch and restart into the updater do not restart the process: they leave a request
// that the program's main loop honours after the current frame by running its start-up
// again (the launcher) on the content now installed. An optional callback is told at
// once, so a main loop or a test can react without polling.
#include <functional>
#include <map>
#include <string>

namespace korin {

class Runtime {
public:
    enum class LaunchRequest { None, Relaunch, Updater };
    static constexpr int kPlatformLinux = 5;

    static Runtime& instance();

    // The installed content version (0 before any patch), kept in the key-value store.
    int getVersion() const;
    void setVersion(int version);

    void relaunch();
    void restartToUpdate();
    LaunchRequest launchRequest() const { return launchRequest_; }
    // Answers the pending request and clears it.
    LaunchRequest takeLaunchRequest();
    void setLaunchHandler(std::function<void(LaunchRequest)> handler) { launchHandler_ = std::move(handler); }

    int getPlatformCode() const { return kPlatformLinux; }
    std::string getPlatform() const { return "linux"; }
    std::string getEngineVersion() const { return "1.0.0"; }
    // The version of the installed program package (what a store would deliver), dotted
    // numbers. The web service's "current_version" is compared with it to force a full update.
    static constexpr const char* kPackageVersion = "1.0.0";
    std::string getPackageVersion() const { return kPackageVersion; }
    // Keeps the package version in the key-value store under "common-version-code", where
    // the game layer reads it; writes (and flushes) only when the stored text differs.
    void recordPackageVersion();
    // The per-user writable folder, without a trailing '/'.
    std::string getCacheDir() const;

    // The texture a frame file draws from: for a ".plist" frame file the texture its
    // metadata names (realTextureFileName, else textureFileName), in the frame file's
    // folder; the same name with ".png" when it names none or cannot be read. Any other
    // path is a texture path and answers itself.
    std::string getImagePath(const std::string& path);
    void clearImagePathCache() { imagePaths_.clear(); }

private:
    Runtime() = default;
    void request(LaunchRequest kind);

    LaunchRequest launchRequest_ = LaunchRequest::None;
    std::function<void(LaunchRequest)> launchHandler_;
    std::map<std::string, std::string> imagePaths_;
};

}  // namespace korin
