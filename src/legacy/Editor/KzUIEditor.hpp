#pragma once
// The position store of the code-built windows (session member "KzUIEditor"): per screen
// module, a table of element name -> entry {x, y, optional width, height, color_id, dx, dy}
// that set_editor / set_editor_group of KzNode read to place elements, plus the state of
// the in-game position editor and its save side. The editor ships switched off
// (USE_UI_EDITOR, EDIT_ALL false): then the store only answers entries. The settings
// "use_ui_editor" and "edit_all" (1 turns them on) set the two switches when the module
// loads; a store made with the editor on installs the editor bar's overlay (KzEditorOverlay)
// for as long as it is the session's store, and its destroy takes it away.
//
// Positions in entries are in stored form: an element whose parent is a feature window
// ("KzLayerView") is stored without the view offset, every other element as it stands.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/LegacyRecords.hpp"

class KzNode;
class KzUIEditorView;

// The editor switches, read by each new store.
extern bool USE_UI_EDITOR;
extern bool EDIT_ALL;
// Sets both switches from the settings "use_ui_editor" and "edit_all".
void kz_read_editor_switches();

// The literal of a value in the module-text form: numbers in decimal, booleans, texts in
// double quotes with backslash escapes, tables as "{\n[key]=value,\n...}". Null, or any
// other kind, is the error "can not serialize a <kind> type.".
std::string serialize(const nlohmann::json& value);

class KzUIEditor {
public:
    KzUIEditor();

    void init();
    void destroy();

    // The town scene's record size (scene width, height); the window's frame size and the
    // design size come from the engine's view.
    void update_view_offset(double scene_width, double scene_height);
    double get_view_offset_x() const { return view_offset_x_; }
    double get_view_offset_y() const { return view_offset_y_; }
    bool get_enable() const { return enable_; }
    bool is_edit_all() const { return edit_all_; }
    bool is_running() const { return is_running_; }

    // ---- reading ----
    // The entry (a live handle into the table), nullptr when none. A module the store does
    // not hold is created first.
    nlohmann::json* get_node_data(const std::string& module, const std::string& name);
    std::optional<LegacyPoint> get_pos(const std::string& module, const std::string& name) const;
    // {width, height} when the entry has both, an empty record when it lacks them or is
    // missing; nothing when the module is missing.
    std::optional<nlohmann::json> get_size(const std::string& module, const std::string& name) const;

    // ---- placement (KzNode::set_editor, set_editor_group) ----
    void set_editor(KzNode& node, const std::string& module, const std::string& name,
                    std::optional<bool> lock, std::optional<bool> batch);
    void set_editor_group(KzNode& node, const std::string& module, const std::string& name, int index,
                          std::optional<bool> lock, std::optional<bool> batch);

    // ---- registration and editing (editor on) ----
    void add_node(const std::shared_ptr<KzNode>& node, const std::string& module, const std::string& name);
    void add_group(const std::shared_ptr<KzNode>& node, const std::string& module, const std::string& name,
                   int index);
    void remove_node(KzNode& node);
    void start(bool flag);
    void set_view(const std::shared_ptr<KzUIEditorView>& view) { view_ = view; }
    void focus_on(const std::shared_ptr<KzNode>& node);
    void update_pos(double x, double y);
    void update_size(double width, double height);
    void update_color(std::optional<int> color_id);
    void set_pos(double x, double y);
    void set_size(double width, double height);
    void set_color_id(int color_id);
    const std::shared_ptr<KzNode> get_cur_node() const { return cur_node_.lock(); }
    const std::string& get_cur_name() const { return cur_name_; }

    // ---- saving (editor on) ----
    void save();
    void save_module(const std::string& module);
    void new_module(const std::string& module);
    // The folder the save side writes to: by default the data-module folder of the writable
    // content ("content/legacy/Data/ui/" under the writable path), where the module loader
    // of the next run finds the saved tables before the packaged ones.
    void set_save_folder(std::string folder) { save_folder_ = std::move(folder); }
    std::string save_folder() const;
    // The text written for a module's table / for the module list: JSON data modules that
    // the module loader reads back.
    std::string module_text(const std::string& module) const;
    std::string map_text() const;

    // A group item's place in its group (from 1), its first item and, on the first item,
    // the later ones by index.
    struct GroupInfo {
        int idx = 0;
        std::weak_ptr<KzNode> top;
        std::map<int, std::weak_ptr<KzNode>> items;
    };
    const GroupInfo* group_info(const KzNode& node) const;
    bool is_registered(const KzNode& node) const { return node_list_.count(&node) != 0; }
    const std::map<std::string, std::shared_ptr<nlohmann::json>>& data() const { return data_; }

private:
    // The element's position less the view offset under a feature window.
    LegacyPoint stored_form(const KzNode& node, LegacyPoint position) const;
    // The view offset when the node's parent is a feature window, else (0, 0).
    LegacyPoint offset_for(const KzNode& node) const;
    void place(KzNode& node, const std::string& module, const std::string& name, std::optional<int> index);
    void attach_handle(KzNode& node, const std::string& name, bool batch, bool group);
    // Moves a node and keeps its batch handle on it.
    void move_node(KzNode& node, double x, double y);
    void write_file(const std::string& path, const std::string& text);

    bool enable_ = false;
    bool edit_all_ = false;
    std::map<std::string, std::shared_ptr<nlohmann::json>> data_;
    std::shared_ptr<std::vector<std::string>> ui_map_;
    std::map<const KzNode*, std::weak_ptr<KzNode>> node_list_;
    std::map<std::string, std::weak_ptr<KzNode>> group_top_;
    std::map<const KzNode*, GroupInfo> groups_;
    std::string cur_name_;
    std::weak_ptr<KzNode> cur_node_;
    bool is_running_ = false;
    std::weak_ptr<KzUIEditorView> view_;
    double view_offset_x_ = 0;
    double view_offset_y_ = 0;
    std::string save_folder_;
};
