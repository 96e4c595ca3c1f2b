#pragma once
// Points the engine's writable folder (and so the content folder and the key-value
// store) at a fresh temporary folder for one test, and restores it afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/UserDefault.hpp"

namespace kztest {

class TempWritable {
public:
    TempWritable() : previous_(engine::FileUtils::instance().writablePath()) {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("kz_native_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        engine::FileUtils::instance().setWritablePath(root_.string());
        engine::UserDefault::instance().clear();
        engine::UserDefault::instance().load(root_.string() + "/UserDefault.json");
    }
    ~TempWritable() {
        engine::FileUtils::instance().setWritablePath(previous_);
        engine::UserDefault::instance().clear();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempWritable(const TempWritable&) = delete;
    TempWritable& operator=(const TempWritable&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string content() const { return engine::FileUtils::instance().contentPath(); }
    // Files left under tmp/ (downloads and staging folders).
    std::size_t leftovers() const {
        std::error_code ec;
        std::size_t n = 0;
        if (!std::filesystem::exists(root_ / "tmp")) return 0;
        for (auto it = std::filesystem::recursive_directory_iterator(root_ / "tmp", ec);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            ++n;
        return n;
    }

private:
    std::string previous_;
    std::filesystem::path root_;
};

}  // namespace kztest
