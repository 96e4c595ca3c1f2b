#pragma once
// Data-module tests start with nothing loaded and no id constants; `patch` writes an edited
// copy of a module into a private content folder, which the search paths read first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/base/FileUtils.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/ModuleRegistry.hpp"

class DataPatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("kz_data_patch_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::FileUtils::instance().setWritablePath(dir_.string() + "/");
        ModuleRegistry::instance().forget_results();
        KzIdConst::clear();
    }
    void TearDown() override {
        ModuleRegistry::instance().forget_results();
        KzIdConst::clear();
        std::filesystem::remove_all(dir_);
    }
    void patch(const std::string& module, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json doc = KzDataModule::load(module);
        edit(doc);
        const std::filesystem::path path = dir_ / "content" / KzDataModule::file_of(module);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << doc.dump();
        engine::FileUtils::instance().noteFilesChanged();
    }
    std::filesystem::path dir_;
};
