#pragma once
// A private writable folder for the fuzz targets that read patched files or install
// archives: made once per process under the system's temporary folder, removed at exit.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"

namespace kzfuzz {

inline const std::filesystem::path& writableFolder() {
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("kz_fuzz_" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(writableFolder(), ec);
        });
        return d;
    }();
    return dir;
}

// The engine's log lines go nowhere (a refused input logs, and the fuzzer runs millions);
// KZ_FUZZ_LOG=1 keeps them on stderr.
inline void silenceLog() {
    static const bool once = [] {
        if (std::getenv("KZ_FUZZ_LOG") == nullptr) engine::setLogSink([](std::string_view) {});
        return true;
    }();
    (void)once;
}

// The writable folder set afresh (its content folder emptied, no copy refused).
inline void resetWritableFolder() {
    std::error_code ec;
    std::filesystem::remove_all(writableFolder() / "content", ec);
    engine::FileUtils::instance().setWritablePath(writableFolder().string() + "/");
}

// The file as a patch would install it: <writable>/content/<name>.
inline void putContentFile(const std::string& name, std::string_view text) {
    const auto path = writableFolder() / "content" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
    engine::FileUtils::instance().noteFilesChanged();
}

// "<name>\n<contents>": the patched file's name and its text. False when there is no line.
inline bool splitNamedFile(std::string_view input, std::string& name, std::string_view& contents) {
    const auto newline = input.find('\n');
    if (newline == std::string_view::npos || newline == 0 || newline > 200) return false;
    name.assign(input.substr(0, newline));
    contents = input.substr(newline + 1);
    return name.find("..") == std::string::npos && name[0] != '/' && name.find('\0') == std::string::npos;
}

}  // namespace kzfuzz
