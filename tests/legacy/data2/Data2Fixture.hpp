#pragma once
// Every case starts with no data module loaded and no id constant defined. Cases that need a
// changed copy of a data file write it into an overlay folder that comes first in the search
// paths, as a patched file would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/base/FileUtils.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/prop_scenes.hpp"

class Data2Test : public ::testing::Test {
protected:
    void SetUp() override {
        forget_all();
        overlay_ = std::filesystem::temp_directory_path() /
                   ("kz_data2_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(overlay_);
        std::filesystem::create_directories(overlay_);
        engine::FileUtils::instance().addSearchPath(overlay_.string() + "/", true);
    }

    void TearDown() override {
        engine::FileUtils::instance().resetSearchPaths();
        std::filesystem::remove_all(overlay_);
        forget_all();
    }

    static void forget_all() {
        ModuleRegistry::instance().forget_results();
        KzIdConst::clear();
        prop_scenes().clear();
    }

    // The document of a packaged data file, e.g. "prop_vip" or "scenes/scene_100".
    static nlohmann::json packaged(const std::string& module) {
        std::ifstream in(std::string(KZ_SOURCE_DIR) + "/src/legacy/Data/" + module + ".json");
        return nlohmann::json::parse(in);
    }

    // Writes `doc` as the data file of `module` into the overlay, ahead of the packaged one.
    void overlay(const std::string& module, const nlohmann::json& doc) {
        const auto path = overlay_ / ("legacy/Data/" + module + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << doc.dump(1);
        engine::FileUtils::instance().noteFilesChanged();
    }

    // Removes the cell at `ptr`: a member of an object or an entry of a list.
    static void erase_at(nlohmann::json& doc, const nlohmann::json::json_pointer& ptr) {
        nlohmann::json& parent = doc[ptr.parent_pointer()];
        if (parent.is_array())
            parent.erase(static_cast<size_t>(std::stoul(ptr.back())));
        else
            parent.erase(ptr.back());
    }

    void remove_overlay(const std::string& module) {
        std::filesystem::remove(overlay_ / ("legacy/Data/" + module + ".json"));
    }

    std::filesystem::path overlay_;
};
