#include "platform/native/PatchInstaller.hpp"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/native/HttpClient.hpp"
#include "platform/native/Md5.hpp"
#include "platform/native/Settings.hpp"

namespace fs = std::filesystem;

namespace korin {
namespace {

std::string uniqueName(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    return prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::string tempFolder() {
    const std::string dir = engine::FileUtils::instance().writablePath() + "tmp/";
    engine::FileUtils::createDirectories(dir);
    return dir;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// True for a relative path made only of ordinary components.
bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool isLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

std::shared_ptr<PatchInstaller> PatchInstaller::create(const std::string& url, const std::string& expectedMd5,
                                                       const std::string& contentDir) {
    std::shared_ptr<PatchInstaller> installer(new PatchInstaller());
    installer->url_ = url;
    installer->expectedMd5_ = lower(expectedMd5);
    installer->contentDir_ = contentDir.empty() ? engine::FileUtils::instance().contentPath() : contentDir;
    return installer;
}

void PatchInstaller::start(Progress progress, Done done) {
    progress_ = std::move(progress);
    done_ = std::move(done);
    self_ = shared_from_this();
    archivePath_ = tempFolder() + uniqueName("patch-") + ".zip";
    transferId_ = HttpClient::instance().download(
        url_, archivePath_,
        [this](uint64_t received, uint64_t total) {
            if (progress_) progress_(received, total);
        },
        [this](bool ok, int, const std::string& error) { onDownloaded(ok, error); });
}

void PatchInstaller::cancel() {
    if (!self_) return;
    HttpClient::instance().cancel(transferId_);
    std::remove(archivePath_.c_str());
    auto keep = std::move(self_);
}

void PatchInstaller::onDownloaded(bool ok, const std::string& downloadError) {
    auto keep = std::move(self_);
    std::string error = ok ? "" : "download failed: " + downloadError;
    if (error.empty() && !expectedMd5_.empty()) {
        const auto digest = md5File(archivePath_);
        if (!digest) {
            error = "cannot read the downloaded archive";
        } else if (*digest != expectedMd5_) {
            error = "MD5 mismatch";
        }
    }
    if (error.empty()) error = installArchive(archivePath_, contentDir_);
    std::remove(archivePath_.c_str());
    if (!error.empty()) engine::log("[ERR][Updater] " + url_ + ": " + error + "; nothing installed");
    Done done = std::move(done_);
    if (done) done(error);
}

std::string PatchInstaller::installArchive(const std::string& zipPath, const std::string& contentDir) {
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) return "not a whole zip archive (libzip error " + std::to_string(code) + ")";

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    const uint64_t maxUnpacked =
        static_cast<uint64_t>(Settings::instance().getInt("patch_max_unpacked_bytes", 1LL << 30));
    uint64_t unpacked = 0;
    // Check every entry before writing anything.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME))
            return "unreadable entry " + std::to_string(i);
        const std::string name = st.name;
        if (!isSafeEntryName(name)) return "entry \"" + name + "\" lies outside the content folder";
        if (isLink(archive.get(), static_cast<zip_uint64_t>(i))) return "entry \"" + name + "\" is a link";
        if (st.valid & ZIP_STAT_SIZE) unpacked += st.size;
        if (unpacked > maxUnpacked)
            return "archive unpacks to more than " + std::to_string(maxUnpacked) + " bytes";
    }

    const fs::path stage = fs::path(tempFolder()) / uniqueName("stage-");
    std::error_code ec;
    fs::create_directories(stage, ec);
    if (ec) return "cannot make the staging folder";
    auto cleanup = [&] { fs::remove_all(stage, ec); };
    std::vector<std::string> files;
    std::vector<char> buffer(64 * 1024);
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        const fs::path target = stage / name;
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        zip_file_t* in = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (in == nullptr) {
            cleanup();
            return "cannot open entry \"" + name + "\"";
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        bool good = static_cast<bool>(out);
        zip_int64_t n = 0;
        // zip_fread fails on a CRC mismatch at the end of the entry.
        while (good && (n = zip_fread(in, buffer.data(), buffer.size())) > 0)
            good = static_cast<bool>(out.write(buffer.data(), n));
        zip_fclose(in);
        out.close();
        if (!good || n < 0 || !out) {
            cleanup();
            return "entry \"" + name + "\" is damaged or cannot be written";
        }
        files.push_back(name);
    }

    // Everything is extracted: move it into place. Each rename is atomic, so a reader
    // never sees half a file.
    for (const std::string& name : files) {
        const fs::path target = fs::path(contentDir) / name;
        fs::create_directories(target.parent_path(), ec);
        if (fs::is_directory(target, ec)) fs::remove_all(target, ec);
        fs::rename(stage / name, target, ec);
        if (ec) {
            // Different file systems: copy, then rename a sibling into place.
            const fs::path sibling = target.string() + ".part";
            fs::copy_file(stage / name, sibling, fs::copy_options::overwrite_existing, ec);
            if (!ec) fs::rename(sibling, target, ec);
            if (ec) {
                cleanup();
                return "cannot move \"" + name + "\" into the content folder";
            }
        }
    }
    cleanup();
    return "";
}

}  // namespace korin
