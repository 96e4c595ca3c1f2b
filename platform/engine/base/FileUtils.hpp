#pragma once
// Files by resource name. A name such as "res/images/ui.plist" is looked up in the
// search paths in order: the writable content folder (where patches install) first,
// then the packaged resource root. A missing file is a log line and an empty answer,
// never an exception.
//
// Folders, in order of precedence:
//   writable folder   $KZ_WRITABLE_PATH ("%p" in it becomes the process id), else
//                     $XDG_DATA_HOME/kzclient, else ~/.local/share/kzclient
//   content folder    <writable>/content   (patched data and resources)
//   resource root     $KZ_RESOURCE_ROOT, else the packaged assets/ folder of the source tree
//   generated art     <build>/generated-assets: placeholder pictures for every name the data
//                     uses, written at build time by tools/assetgen
//   data root         $KZ_DATA_ROOT, else the src/ folder of the source tree, where the game
//                     layer's data modules live ("legacy/Data/actions/action_1.json")
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // The per-user writable folder (created on first use); ends with '/'.
    const std::string& writablePath() const { return writablePath_; }
    // Changing it moves the content folder with it and resets the search paths.
    void setWritablePath(const std::string& path);
    // <writable>/content/, where patches install; ends with '/'.
    std::string contentPath() const { return writablePath_ + "content/"; }
    const std::string& resourceRoot() const { return resourceRoot_; }
    void setResourceRoot(const std::string& path);
    const std::string& dataRoot() const { return dataRoot_; }
    void setDataRoot(const std::string& path);

    // Search paths, most important first; each ends with '/'.
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    // Content folder, then resource root, generated art, then data root.
    void resetSearchPaths();

    // Full path of a resource name: an absolute path that exists is answered as is;
    // otherwise the first search path holding it. "" (and one log line) when absent.
    std::string fullPathForFilename(const std::string& name) const;
    // Same, without the log line.
    std::string findFile(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !findFile(name).empty(); }

    // A patched copy that failed its checks is refused for the rest of the run (or until the
    // writable folder changes): lookups of that name skip the content folder, so the packaged
    // copy answers.
    void refuseContentCopy(const std::string& name);
    bool isContentCopyRefused(const std::string& name) const { return refused_.count(name) != 0; }
    // True when the name is answered from the content folder.
    bool isContentCopy(const std::string& name) const;

    // Changes whenever a name may resolve to another file: other search paths, another
    // writable folder, a refused copy, a file written here or installed (noteFilesChanged).
    // Callers that keep lookups (found or missing) keep them while it stays the same; so does
    // this class, which keeps the folders a search folder was found to lack (a name below
    // one is not tried there). Whatever adds files under a search folder without going
    // through this class says so with noteFilesChanged.
    uint64_t lookupGeneration() const { return generation_.load(std::memory_order_relaxed); }
    // Files under the search paths were added or replaced behind this class's back.
    void noteFilesChanged() { generation_.fetch_add(1, std::memory_order_relaxed); }
    // File-system calls made by lookups and reads so far (probes, opens, reads): a loop
    // that should not touch the disk shows it by leaving this unchanged.
    uint64_t fileSystemCalls() const { return fileSystemCalls_.load(std::memory_order_relaxed); }

    // Contents of a resource name or path; nothing when missing or unreadable.
    std::optional<std::string> readText(const std::string& name) const;
    std::optional<std::vector<uint8_t>> readBytes(const std::string& name) const;

    // Writes a whole file so that a crash never leaves it half-written:
    // a temporary file in the same folder, fsync, then rename over the target.
    static bool writeFileAtomic(const std::string& path, const std::string& data);
    static bool createDirectories(const std::string& path);
    static bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    FileUtils();
    std::string writablePath_;
    std::string resourceRoot_;
    std::string dataRoot_;
    std::vector<std::string> searchPaths_;
    std::set<std::string> refused_;
    // Opens the first copy of a relative name the search paths hold (a regular file); -1
    // when none, with `full` its path otherwise. `failed` is set when a copy exists but
    // cannot be opened.
    int openFirst(const std::string& name, std::string& full, bool& failed) const;
    template <class Buffer>
    bool readInto(const std::string& name, Buffer& out) const;
    // Whether search folder `index` may hold the relative name: false when a folder on the
    // name's way is known to be absent there.
    bool mayHold(size_t index, const std::string& name) const;
    // After a lookup of the name in search folder `index` found nothing: learns which folders
    // on its way the search folder has (one probe per folder not known yet). `generation` is
    // the lookup generation read before the lookup.
    void learnMissing(size_t index, const std::string& name, uint64_t generation) const;
    // The folders known per search folder (by index): relative folder ("legacy/Data/") ->
    // present. For the lookup generation `foldersGeneration_`; guarded by foldersMutex_.
    mutable std::mutex foldersMutex_;
    mutable uint64_t foldersGeneration_ = 0;
    mutable std::vector<std::unordered_map<std::string, bool>> folders_;
    // Atomic: the texture loader's thread and the patch installer read and write files too.
    std::atomic<uint64_t> generation_{0};
    mutable std::atomic<uint64_t> fileSystemCalls_{0};
};

// Names resolved once while the file lookups stay the same (FileUtils::lookupGeneration), for
// callers that look the same names up again and again (a sound at every hit, a font at every
// damage number): the disk is searched once per name, found or not.
class FileLookupCache {
public:
    // The name's full path, "" when missing. `firstMiss`, when given, tells whether this is
    // the first answer "missing" for the name (the caller reports the missing file then).
    const std::string& find(const std::string& name, bool* firstMiss = nullptr);

private:
    std::unordered_map<std::string, std::string> full_;
    uint64_t generation_ = 0;
};

}  // namespace engine
