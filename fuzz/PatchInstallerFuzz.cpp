// The patch installer's install step. Input: the bytes of a zip archive, installed into a
// content folder that already holds a file and a folder with a file in it.
//
// Checked: an archive the installer refuses leaves the content folder exactly as it was;
// every install, taken or refused, leaves no staging folder behind and writes nothing
// outside the content folder; the limit on unpacked bytes holds for the bytes written.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz/FuzzFolder.hpp"
#include "fuzz/FuzzInput.hpp"
#include "platform/native/PatchInstaller.hpp"
#include "platform/native/Settings.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxUnpacked = 256 * 1024;

// Every entry below the folder: relative path -> contents ("/" for a folder).
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root, ec).string();
        if (it->is_directory(ec)) {
            out[rel] = "/";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return out;
}

std::uintmax_t bytesBelow(const fs::path& root) {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) total += it->file_size(ec);
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    kzfuzz::silenceLog();
    kzfuzz::resetWritableFolder();
    const fs::path root = kzfuzz::writableFolder();
    std::error_code ec;
    fs::remove_all(root / "tmp", ec);
    korin::Settings::instance().set("patch_max_unpacked_bytes", std::to_string(kMaxUnpacked));
    kzfuzz::putContentFile("keep.txt", "kept");
    kzfuzz::putContentFile("folder/inner.txt", "inner");
    const fs::path archive = root / "archive.zip";
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    const fs::path content = root / "content";
    const auto before = snapshot(content);
    const std::string error = korin::PatchInstaller::installArchive(archive.string(), content.string());
    const auto after = snapshot(content);

    if (!error.empty()) kzfuzz::check(before == after, "a refused archive changed the content folder");
    kzfuzz::check(snapshot(root / "tmp").empty(), "a staging folder was left behind");
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string leaf = entry.path().filename().string();
        kzfuzz::check(leaf == "content" || leaf == "tmp" || leaf == "archive.zip",
                      "a file written outside the content");
    }
    if (error.empty())
        kzfuzz::check(bytesBelow(content) <= kMaxUnpacked + 9, "more bytes written than the limit");
    return 0;
}
