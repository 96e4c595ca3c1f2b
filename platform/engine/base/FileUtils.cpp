/*
 * Finds, reads and writes files by name over an ordered list of search folders, where the first
 * folder holding a name wins. findFile() answers a path, while the read calls open the file
 * directly in openFirst() and hand the descriptor to readWhole(). Both searches share mayHold()
 * and learnMissing(), which remember absent subfolders so that later lookups skip disk calls. That
 * knowledge, like the entries of FileLookupCache, counts only for one lookup generation. Writes go
 * through a temporary file and a rename.
 */
#include "platform/engine/base/FileUtils.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/base/Log.hpp"

#ifndef KZ_DEFAULT_RESOURCE_ROOT
// Both defaults are relative, so they are looked up from the process's working directory.
#define KZ_DEFAULT_RESOURCE_ROOT "assets"
#endif
#ifndef KZ_DEFAULT_DATA_ROOT
#define KZ_DEFAULT_DATA_ROOT "src"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// Folders are joined to names by plain concatenation, so they must end in a slash. An empty path
// stays empty, as a slash would turn it into the file system's root.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p.push_back('/');
    return p;
}

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

// The first non-empty source wins: KZ_WRITABLE_PATH, then XDG_DATA_HOME, then HOME, and last the
// system's temporary folder.
std::string defaultWritablePath() {
    if (const char* w = std::getenv("KZ_WRITABLE_PATH"); w && *w) {
        // "%p" stands for the process id, so that parallel test processes never share a store.
        std::string path = w;
        // Only the first "%p" is replaced: with process id 4321, "store-%p" becomes "store-4321".
        if (auto at = path.find("%p"); at != std::string::npos)
            path.replace(at, 2, std::to_string(::getpid()));
        return path;
    }
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/kzclient";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/kzclient";
    return (fs::temp_directory_path() / "kzclient").string();
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

FileUtils::FileUtils() {
    resourceRoot_ = withSlash(envOr("KZ_RESOURCE_ROOT", KZ_DEFAULT_RESOURCE_ROOT));
    dataRoot_ = withSlash(envOr("KZ_DATA_ROOT", KZ_DEFAULT_DATA_ROOT));
    // Comes last because it rebuilds the search list, which reads both roots set above.
    setWritablePath(defaultWritablePath());
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
    createDirectories(writablePath_);
    refused_.clear();  // another content folder
    // Rebuilds the default list, so folders added with addSearchPath() are dropped and must be
    // added again; the two root setters do the same.
    resetSearchPaths();
}

void FileUtils::setResourceRoot(const std::string& path) {
    resourceRoot_ = withSlash(path);
    resetSearchPaths();
}

void FileUtils::setDataRoot(const std::string& path) {
    dataRoot_ = withSlash(path);
    resetSearchPaths();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    // mayHold() keeps what it knows by position in this list, so a changed list must not be used
    // with knowledge from the old one.
    noteFilesChanged();
    searchPaths_.clear();
    for (auto& p : paths) searchPaths_.push_back(withSlash(std::move(p)));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    auto p = withSlash(path);
    noteFilesChanged();
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
}

// The order is the priority: a copy under contentPath() hides one in the resource root, and the
// data root is asked last.
void FileUtils::resetSearchPaths() {
#ifdef KZ_GENERATED_RESOURCE_ROOT
    setSearchPaths({contentPath(), resourceRoot_, KZ_GENERATED_RESOURCE_ROOT, dataRoot_});
#else
    setSearchPaths({contentPath(), resourceRoot_, dataRoot_});
#endif
}

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string FileUtils::findFile(const std::string& name) const {
    if (name.empty()) return "";
    // An absolute name bypasses the search folders and the refusals.
    if (isAbsolute(name)) {
        fileSystemCalls_.fetch_add(1, std::memory_order_relaxed);
        return isRegularFile(name) ? name : "";
    }
    const bool refused = !refused_.empty() && isContentCopyRefused(name);
    // Taken before the search starts, so learnMissing() can tell whether the lookups changed while
    // it ran.
    const uint64_t generation = lookupGeneration();
    for (size_t i = 0; i < searchPaths_.size(); ++i) {
        const std::string& dir = searchPaths_[i];
        if ((refused && dir == contentPath()) || !mayHold(i, name)) continue;
        std::string full = dir + name;
        fileSystemCalls_.fetch_add(1, std::memory_order_relaxed);
        if (isRegularFile(full)) return full;
        learnMissing(i, name, generation);
    }
    return "";
}

// False only when some folder in the name is known to be absent; true also covers "not known". For
// "ui/icons/a.png" it checks "ui/" and then "ui/icons/", so one missing "ui/" rules out every name
// below it without a disk call.
bool FileUtils::mayHold(size_t index, const std::string& name) const {
    std::lock_guard lock(foldersMutex_);
    if (foldersGeneration_ != lookupGeneration() || index >= folders_.size()) return true;
    const auto& known = folders_[index];
    if (known.empty()) return true;
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        auto it = known.find(name.substr(0, slash + 1));
        if (it != known.end() && !it->second) return false;
    }
    return true;
}

// After a miss, checks the folders in the name from the outermost inwards and stops at the first
// absent one, since nothing below it can exist. A name without a slash teaches nothing.
void FileUtils::learnMissing(size_t index, const std::string& name, uint64_t generation) const {
    const std::string& dir = searchPaths_[index];
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        std::string folder = name.substr(0, slash + 1);
        {
            std::lock_guard lock(foldersMutex_);
            if (foldersGeneration_ == generation && index < folders_.size()) {
                auto it = folders_[index].find(folder);
                if (it != folders_[index].end()) {
                    // Known to be absent ends the walk; known to be present goes on to the next
                    // deeper folder without a disk call.
                    if (!it->second) return;
                    continue;
                }
            }
        }
        // The lock is not held during the disk call, so the generation has to be compared again
        // afterwards.
        fileSystemCalls_.fetch_add(1, std::memory_order_relaxed);
        struct stat st {};
        const bool present = ::stat((dir + folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        std::lock_guard lock(foldersMutex_);
        // Lookups that changed meanwhile may find the folder otherwise: learn nothing then.
        if (lookupGeneration() != generation) return;
        // The table belongs to an older generation, so all of it is dropped before the first new
        // entry goes in.
        if (foldersGeneration_ != generation) {
            folders_.clear();
            foldersGeneration_ = generation;
        }
        if (folders_.size() <= index) folders_.resize(index + 1);
        folders_[index].emplace(std::move(folder), present);
        if (!present) return;
    }
}

// Answers an open descriptor that the caller must close, or -1. When `failed` is set, `full` names
// a copy that exists but could not be opened.
int FileUtils::openFirst(const std::string& name, std::string& full, bool& failed) const {
    failed = false;
    auto tryOpen = [&](const std::string& path) {
        fileSystemCalls_.fetch_add(1, std::memory_order_relaxed);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // Missing is the usual answer; anything else is a copy that cannot be read.
            if (errno != ENOENT && errno != ENOTDIR) failed = isRegularFile(path);
            return -1;
        }
        // Checks the open descriptor rather than the path, so the answer is about the very file
        // that will be read.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);  // a folder of that name: not the file
            return -1;
        }
        return fd;
    };
    if (isAbsolute(name)) {
        const int fd = tryOpen(name);
        if (fd >= 0 || failed) full = name;
        return fd;
    }
    const bool refused = !refused_.empty() && isContentCopyRefused(name);
    const uint64_t generation = lookupGeneration();
    for (size_t i = 0; i < searchPaths_.size(); ++i) {
        const std::string& dir = searchPaths_[i];
        if ((refused && dir == contentPath()) || !mayHold(i, name)) continue;
        std::string path = dir + name;
        const int fd = tryOpen(path);
        // A copy that cannot be opened ends the search too, so it is reported rather than replaced
        // by one from a later folder.
        if (fd >= 0 || failed) {
            full = std::move(path);
            return fd;
        }
        learnMissing(i, name, generation);
    }
    return -1;
}

void FileUtils::refuseContentCopy(const std::string& name) {
    // Only the first refusal of a name changes the lookups; repeating it keeps the caches.
    if (refused_.insert(name).second) noteFilesChanged();
}

bool FileUtils::isContentCopy(const std::string& name) const {
    const std::string full = findFile(name);
    // rfind() from position 0 matches only at the start, which makes this a prefix test.
    return !full.empty() && full.rfind(contentPath(), 0) == 0;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string full = findFile(name);
    if (full.empty()) log("[FileUtils] file not found: \"" + name + "\"");
    return full;
}

namespace {

// The rest of an open file into `out`: its size from fstat, then one read (more only when the
// file grows while it is read, or tells no size). The buffer is the answer's own, so nothing
// is copied after the read. Closes the file; false, with a log line, when a read fails.
template <class Buffer>
bool readWhole(int fd, const std::string& full, Buffer& out) {
    struct stat st {};
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One byte more than the size: a read that fills it means the file grew.
    out.resize(sized ? size_t(st.st_size) + 1 : 4096);
    size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            log("[FileUtils] read failed: \"" + full + "\"");
            ::close(fd);
            return false;
        }
        got += size_t(n);
        // A 100-byte file gets a 101-byte buffer; reading 100 leaves it unfilled, so the loop ends
        // without another read. Without a known size only a read of 0 bytes ends it.
        if (n == 0 || (sized && got < out.size())) break;  // end of file
        if (got == out.size()) out.resize(out.size() * 2);
    }
    ::close(fd);
    out.resize(got);
    return true;
}

}  // namespace

// Opening is the lookup: each search folder is tried with one open, so the copy found is read
// with the calls a plain read of its path makes.
template <class Buffer>
bool FileUtils::readInto(const std::string& name, Buffer& out) const {
    // Joined to a search folder, an empty name would give the folder itself, so it is answered
    // before any open.
    if (name.empty()) {
        log("[FileUtils] file not found: \"\"");
        return false;
    }
    std::string full;
    bool failed = false;
    const int fd = openFirst(name, full, failed);
    if (fd < 0) {
        if (failed)
            log("[FileUtils] cannot open \"" + full + "\"");
        else
            log("[FileUtils] file not found: \"" + name + "\"");
        return false;
    }
    fileSystemCalls_.fetch_add(1, std::memory_order_relaxed);
    return readWhole(fd, full, out);
}

// An empty file gives an empty vector; nullopt means that it was not found or could not be read.
std::optional<std::vector<uint8_t>> FileUtils::readBytes(const std::string& name) const {
    std::vector<uint8_t> data;
    if (!readInto(name, data)) return std::nullopt;
    return data;
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    std::string text;
    if (!readInto(name, text)) return std::nullopt;
    return text;
}

// Misses are remembered as empty strings, so a missing name is not searched again within a
// generation. A call that sees a new generation clears the cache and ends the references answered
// before.
const std::string& FileLookupCache::find(const std::string& name, bool* firstMiss) {
    const auto& files = FileUtils::instance();
    if (generation_ != files.lookupGeneration()) {
        full_.clear();
        generation_ = files.lookupGeneration();
    }
    if (firstMiss) *firstMiss = false;
    if (auto it = full_.find(name); it != full_.end()) return it->second;
    const std::string& full = full_.emplace(name, files.findFile(name)).first->second;
    // Reached only when the entry was just made, so a repeated miss in the same generation reports
    // false.
    if (firstMiss) *firstMiss = full.empty();
    return full;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // An error still counts as success when the folder is there, for example because another
    // process made it meanwhile.
    return !ec || fs::is_directory(path);
}

bool FileUtils::writeFileAtomic(const std::string& path, const std::string& data) {
    fs::path target(path);
    if (target.has_parent_path()) createDirectories(target.parent_path().string());
    // Lies in the target's own folder, because a rename is atomic only within one file system. The
    // process id keeps two processes from writing the same temporary file.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("[FileUtils] cannot create \"" + tmp + "\": " + std::strerror(errno));
        return false;
    }
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            log("[FileUtils] write failed \"" + tmp + "\": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        off += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        log("[FileUtils] sync failed \"" + tmp + "\": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Replaces the target in one step: readers see the old content or the new, never a mix.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log("[FileUtils] rename failed \"" + path + "\": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // A name that was missing before may be found from now on, so earlier lookups no longer hold.
    instance().noteFilesChanged();
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
