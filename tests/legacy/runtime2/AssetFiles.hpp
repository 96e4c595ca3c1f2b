#pragma once
// Test pictures on disk: a private folder put first in the engine's search paths, so
// resource names such as "res/images/login/login.plist" find the generated files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"
#include "tools/assetgen/AssetGen.hpp"

class AssetFiles {
public:
    AssetFiles() {
        root_ = std::filesystem::temp_directory_path() /
                ("kz_rt2_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::FileUtils::instance().addSearchPath(root_.string() + "/", true);
    }
    ~AssetFiles() {
        engine::FileUtils::instance().resetSearchPaths();
        std::filesystem::remove_all(root_);
    }
    // <folder>/<name>.plist and .png under the root, with square frames of `cell` points.
    void sheet(const std::string& folder, const std::string& name, const std::vector<std::string>& frames,
               int cell = 8) {
        std::filesystem::create_directories(root_ / folder);
        std::string error;
        ASSERT_TRUE(assetgen::writeSheet((root_ / folder).string(), name, frames, cell, &error)) << error;
    }
    void picture(const std::string& path, int w = 4, int h = 4) {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::string error;
        ASSERT_TRUE(assetgen::writePicture((root_ / path).string(), w, h, &error)) << error;
    }

private:
    std::filesystem::path root_;
};
