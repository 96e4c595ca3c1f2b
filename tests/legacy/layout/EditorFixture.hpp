#pragma once
// The layout screen plus a clean login session and module cache, a private writable folder
// for saved position modules, and helpers that make a position store and place nodes.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LayoutFixture.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Editor/KzUIEditor.hpp"
#include "src/legacy/Misc/KzNode.hpp"

namespace fs = std::filesystem;

// A parent of the given kind tag with the node under it.
struct Placed {
    std::shared_ptr<KzNode> parent;
    std::shared_ptr<KzNode> node;
};

class EditorFixture : public LayoutFixture {
protected:
    EditorFixture() {
        dir_ = fs::temp_directory_path() / ("kz_uieditor_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::FileUtils::instance().setWritablePath(dir_.string() + "/");
        ModuleRegistry::instance().forget_results();
        KzSession::clear();
    }
    ~EditorFixture() override {
        KzSession::clear();
        ModuleRegistry::instance().forget_results();
        USE_UI_EDITOR = false;
        EDIT_ALL = false;
        fs::remove_all(dir_);
    }

    // A store for the session, with the editor switched as asked.
    std::shared_ptr<KzUIEditor> make_store(bool editor_on = false) {
        USE_UI_EDITOR = editor_on;
        auto store = std::make_shared<KzUIEditor>();
        store->set_save_folder(dir_.string() + "/saved_");
        KzSession::set_member("KzUIEditor", std::make_shared<KzSessionSlot<KzUIEditor>>(store, nullptr));
        return store;
    }
    // Puts entries into a screen table of the store.
    static void entries(KzUIEditor& store, const std::string& module, const char* json) {
        store.get_node_data(module, "");  // creates the module when missing
        *store.data().at(module) = nlohmann::json::parse(json);
    }
    static Placed under(const char* kind) {
        auto parent = std::make_shared<KzNode>();
        parent->set_core(engine::Node::create());
        parent->name_ = kind;
        auto node = std::make_shared<KzNode>();
        node->set_core(engine::Node::create());
        parent->add_child(node);
        return {parent, node};
    }
    void patch(const std::string& module, const std::string& text) {
        const fs::path path = dir_ / "content" / KzDataModule::file_of(module);
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        engine::FileUtils::instance().noteFilesChanged();
    }
    fs::path dir_;
};
