#pragma once
// Downloads one patch archive (zip) and installs it into the content folder, all or
// nothing: the archive goes to a temporary file, its MD5 is checked when one is
// expected, every entry is checked and extracted into a staging folder, and only when
// the whole archive has been extracted are the files moved into the content folder. A
// failed or interrupted download, a wrong digest, a damaged archive, an entry that would
// land outside the content folder (absolute path, "..", a link), a name with a NUL byte, a
// file that would take the place of a folder of the content (or lie below a file of it), or
// an archive that unpacks to more than it declares or than the setting
// patch_max_unpacked_bytes allows (the bytes really written count) installs nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace korin {

class PatchInstaller : public std::enable_shared_from_this<PatchInstaller> {
public:
    // Bytes received and expected (0 while unknown), on the frame loop.
    using Progress = std::function<void(uint64_t received, uint64_t total)>;
    // error: "" when installed.
    using Done = std::function<void(const std::string& error)>;

    // expectedMd5: lower- or upper-case hex, or "" for no check. contentDir: "" for the
    // engine's content folder.
    static std::shared_ptr<PatchInstaller> create(const std::string& url, const std::string& expectedMd5,
                                                  const std::string& contentDir = "");
    // Starts the download; progress and done arrive on later frames. The installer keeps
    // itself alive until done has run.
    void start(Progress progress, Done done);
    void cancel();

    // The install step on its own: checks and extracts a local archive into contentDir.
    // Answers "" on success, else why nothing was installed.
    static std::string installArchive(const std::string& zipPath, const std::string& contentDir);

private:
    PatchInstaller() = default;
    void onDownloaded(bool ok, const std::string& error);

    std::string url_;
    std::string expectedMd5_;
    std::string contentDir_;
    std::string archivePath_;
    int transferId_ = 0;
    Progress progress_;
    Done done_;
    std::shared_ptr<PatchInstaller> self_;  // alive while the download runs
};

}  // namespace korin
