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
#include <iterator>
#include <optional>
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

// True for a relative path made only of ordinary components. (A NUL byte cannot show here:
// the archive library ends names at one; rawEntryNames finds those.)
bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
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

uint64_t littleEndian(const std::string& bytes, std::size_t at, std::size_t width) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i)
        v |= uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// The entry names exactly as the archive's central directory holds them, NUL bytes included,
// in the order of the archive's entries; nothing when the directory cannot be found.
std::optional<std::vector<std::string>> rawEntryNames(const std::string& zipPath) {
    std::ifstream in(zipPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The end record (22 bytes and a comment of at most 65535) closes the file.
    constexpr std::size_t kEnd = 22;
    if (bytes.size() < kEnd) return std::nullopt;
    std::size_t end = std::string::npos;
    for (std::size_t at = bytes.size() - kEnd + 1; at-- > 0 && bytes.size() - at <= kEnd + 0xFFFF;) {
        if (littleEndian(bytes, at, 4) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) return std::nullopt;
    uint64_t entries = littleEndian(bytes, end + 10, 2);
    uint64_t offset = littleEndian(bytes, end + 16, 4);
    if (entries == 0xFFFF || offset == 0xFFFFFFFF) {
        // Zip64: a locator just before the end record names the zip64 end record.
        if (end < 20 || littleEndian(bytes, end - 20, 4) != 0x07064b50) return std::nullopt;
        const uint64_t record = littleEndian(bytes, end - 20 + 8, 8);
        if (record + 56 > bytes.size() || littleEndian(bytes, record, 4) != 0x06064b50) return std::nullopt;
        entries = littleEndian(bytes, record + 32, 8);
        offset = littleEndian(bytes, record + 48, 8);
    }
    std::vector<std::string> names;
    for (uint64_t i = 0; i < entries; ++i) {
        if (offset + 46 > bytes.size() || littleEndian(bytes, offset, 4) != 0x02014b50) return std::nullopt;
        const uint64_t nameLength = littleEndian(bytes, offset + 28, 2);
        const uint64_t extraLength = littleEndian(bytes, offset + 30, 2);
        const uint64_t commentLength = littleEndian(bytes, offset + 32, 2);
        if (offset + 46 + nameLength > bytes.size()) return std::nullopt;
        names.push_back(bytes.substr(offset + 46, nameLength));
        offset += 46 + nameLength + extraLength + commentLength;
    }
    return names;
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
    const auto rawNames = rawEntryNames(zipPath);
    if (!rawNames || rawNames->size() != static_cast<std::size_t>(count))
        return "the archive's directory cannot be read";
    uint64_t unpacked = 0;
    std::vector<uint64_t> declared(static_cast<std::size_t>(count), 0);
    // Check every entry before writing anything.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return "unreadable entry " + std::to_string(i);
        const std::string name = st.name;
        if ((*rawNames)[static_cast<std::size_t>(i)] != name)
            return "entry \"" + name + "\" has a NUL in its name";
        if (!isSafeEntryName(name)) return "entry \"" + name + "\" lies outside the content folder";
        if (isLink(archive.get(), static_cast<zip_uint64_t>(i))) return "entry \"" + name + "\" is a link";
        // A file must not take the place of a folder of the content, nor lie below a file.
        const fs::path target = fs::path(contentDir) / name;
        std::error_code ec;
        if (name.back() != '/' && fs::is_directory(target, ec))
            return "entry \"" + name + "\" would replace a folder of the content";
        for (fs::path up = target.parent_path(); up.string().size() > contentDir.size();
             up = up.parent_path())
            if (fs::exists(up, ec) && !fs::is_directory(up, ec))
                return "entry \"" + name + "\" lies below a file of the content";
        declared[static_cast<std::size_t>(i)] = st.size;
        unpacked += st.size;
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
    // The sizes an archive declares may lie: the limit holds for the bytes really written.
    uint64_t written = 0;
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
        uint64_t entryBytes = 0;
        std::string lie;
        // zip_fread fails on a CRC mismatch at the end of the entry.
        while (good && (n = zip_fread(in, buffer.data(), buffer.size())) > 0) {
            entryBytes += static_cast<uint64_t>(n);
            written += static_cast<uint64_t>(n);
            if (entryBytes > declared[static_cast<std::size_t>(i)]) {
                lie = "entry \"" + name + "\" unpacks to more than the " +
                      std::to_string(declared[static_cast<std::size_t>(i)]) + " bytes it declares";
            } else if (written > maxUnpacked) {
                lie = "archive unpacks to more than " + std::to_string(maxUnpacked) + " bytes";
            }
            if (!lie.empty()) break;
            good = static_cast<bool>(out.write(buffer.data(), n));
        }
        zip_fclose(in);
        out.close();
        if (!lie.empty()) {
            cleanup();
            return lie;
        }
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
        fs::rename(stage / name, target, ec);
        if (ec) {
            // Different file systems: copy, then rename a sibling into place.
            const fs::path sibling = target.string() + ".part";
            fs::copy_file(stage / name, sibling, fs::copy_options::overwrite_existing, ec);
            if (!ec) fs::rename(sibling, target, ec);
            if (ec) {
                engine::FileUtils::instance().noteFilesChanged();
                cleanup();
                return "cannot move \"" + name + "\" into the content folder";
            }
        }
    }
    // Names may now resolve to the installed copies.
    engine::FileUtils::instance().noteFilesChanged();
    cleanup();
    return "";
}

}  // namespace korin
