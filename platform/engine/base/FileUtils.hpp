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
#include <cstdint>
#include <optional>
#include <string>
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
};

}  // namespace engine
