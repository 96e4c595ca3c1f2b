/*
 * Keeps one JSON table per screen module with the positions, sizes and colours of named nodes, and
 * places nodes from it. Nodes come in through the position store installed at the end, which
 * forwards them to the session's store. With editing on, unlocked nodes also get a drag handle;
 * touching it makes the node current, and the update methods write into the current node's entry
 * until save writes the module out. Stored positions leave out the view offset: place adds it and
 * stored_form takes it off. Nodes are held weakly throughout.
 */
#include "src/legacy/Editor/KzUIEditor.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/native/Settings.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/ui/KzPropUi.hpp"
#include "src/legacy/Editor/KzLayerEditor.hpp"
#include "src/legacy/Editor/KzUIEditorView.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// Both switches are copied when a store is constructed, so a later change reaches only stores made
// after it.
bool USE_UI_EDITOR = false;
bool EDIT_ALL = false;

void kz_read_editor_switches() {
    const auto& settings = korin::Settings::instance();
    USE_UI_EDITOR = settings.getInt("use_ui_editor", 0) != 0;
    EDIT_ALL = settings.getInt("edit_all", 0) != 0;
}

namespace {

std::shared_ptr<KzUIEditor> session_store() {
    return KzSession::get<KzUIEditor>("KzUIEditor");
}

// The layer manager's view of the editor: the bar for a new town scene. It asks the
// session's store when called, so an overlay left behind by a store that is no longer the
// session's makes nothing.
class KzStoreOverlay final : public KzEditorOverlay {
public:
    std::shared_ptr<KzNode> make_editor_view() override {
        auto store = session_store();
        if (!store || !store->get_enable()) return nullptr;
        return KzUIEditorView::create();
    }
};

void fill_editor_services() {
    // Static, because the installed pointer has to outlive the store that installed it.
    static KzStoreOverlay overlay;
    KzUpcall<KzEditorOverlay>::install(&overlay);
}

void clear_editor_services() {
    KzUpcall<KzEditorOverlay>::install(nullptr);
}

// The kind tag of feature windows.
constexpr const char* FEATURE_WINDOW = "KzLayerView";

// The node's text label when it has one (buttons), else the node itself.
KzNode& colour_target(KzNode& node) {
    if (auto* button = dynamic_cast<KzButtonBase*>(&node); button && button->label_) return *button->label_;
    return node;
}

// Gives the fallback for a missing key and also for a value that is not a number, such as the
// string "12".
double number_or(const nlohmann::json& entry, const char* key, double fallback) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<double>() : fallback;
}

const char* kind_name(const nlohmann::json& v) {
    return v.is_null() ? "nil" : v.type_name();
}

}  // namespace

// Writes a value as Lua table text. An object {"x":5} becomes ["x"]=5 inside braces, and array
// keys count from 1, so [7] becomes [1]=7. Nested values recurse; a null at any depth throws.
std::string serialize(const nlohmann::json& value) {
    if (value.is_number() || value.is_boolean() || value.is_string()) return value.dump();
    if (value.is_object()) {
        std::string out = "{\n";
        for (auto it = value.begin(); it != value.end(); ++it)
            out += "[" + nlohmann::json(it.key()).dump() + "]=" + serialize(it.value()) + ",\n";
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "{\n";
        for (size_t i = 0; i < value.size(); ++i)
            out += "[" + std::to_string(i + 1) + "]=" + serialize(value[i]) + ",\n";
        return out + "}";
    }
    throw std::invalid_argument(std::string("can not serialize a ") + kind_name(value) + " type.");
}

// A store without editing clears the overlay, so one installed by an earlier store does not stay
// behind.
KzUIEditor::KzUIEditor() : enable_(USE_UI_EDITOR), edit_all_(EDIT_ALL) {
    init();
    if (enable_)
        fill_editor_services();
    else
        clear_editor_services();
}

void KzUIEditor::init() {
    try {
        // Without a readable list the store starts with no modules, and get_node_data then makes
        // each one when it is first asked for.
        ui_map_ = KzPropUi::map();
    } catch (const std::exception& e) {
        engine::log(std::string("[ERR] ") + e.what());
        ui_map_ = std::make_shared<std::vector<std::string>>();
    }
    data_.clear();
    for (const std::string& name : *ui_map_) {
        engine::log("loading:Data/ui/prop_ui_" + name);
        try {
            // Caught per module, so one bad table does not keep the others from loading.
            data_[name] = KzPropUi::table(name);
        } catch (const std::exception& e) {
            // A listed module that cannot be loaded leaves the screen with an empty table.
            engine::log(std::string("[ERR] ") + e.what());
            data_[name] = std::make_shared<nlohmann::json>(nlohmann::json::object());
        }
    }
    node_list_.clear();
    group_top_.clear();
    groups_.clear();
    cur_name_.clear();
    cur_node_.reset();
    is_running_ = false;
}

void KzUIEditor::destroy() {
    // A store without editing installed no overlay and leaves the current one alone.
    if (enable_) clear_editor_services();
    data_.clear();
    ui_map_.reset();
    node_list_.clear();
    group_top_.clear();
    groups_.clear();
    cur_name_.clear();
    cur_node_.reset();
    is_running_ = false;
}

// Works out the margin around the 960 x 640 layout on the axis where the scene is larger relative
// to the frame. With scene and design 1200 x 640 on a 1200 x 800 frame, ry 0.8 is below rx 1, so
// the x offset is (1200 - 960) / 2 = 120. Equal ratios leave both at 0, as does an empty frame,
// which would otherwise divide by zero.
void KzUIEditor::update_view_offset(double scene_width, double scene_height) {
    view_offset_x_ = 0;
    view_offset_y_ = 0;
    auto& view = engine::Director::instance().getView();
    const auto frame = view.getFrameSize();
    const auto design = view.getDesignResolutionSize();
    if (frame.width <= 0 || frame.height <= 0) return;
    const double rx = scene_width / frame.width;
    const double ry = scene_height / frame.height;
    if (ry < rx)
        view_offset_x_ = (design.width - 960) / 2;
    else if (rx < ry)
        view_offset_y_ = (design.height - 640) / 2;
}

// Asking for an unknown module creates it. The result points into the table itself, so it is null
// for a missing name and must not be kept once the table is replaced.
nlohmann::json* KzUIEditor::get_node_data(const std::string& module, const std::string& name) {
    if (!data_.count(module)) new_module(module);
    auto& table = *data_[module];
    auto it = table.find(name);
    return it == table.end() ? nullptr : &*it;
}

// Returns the stored form, without the view offset, and creates nothing for an unknown module or
// name. A missing coordinate reads as 0.
std::optional<LegacyPoint> KzUIEditor::get_pos(const std::string& module, const std::string& name) const {
    auto m = data_.find(module);
    if (m == data_.end()) return std::nullopt;
    auto it = m->second->find(name);
    if (it == m->second->end()) return std::nullopt;
    return LegacyPoint{number_or(*it, "x", 0), number_or(*it, "y", 0)};
}

// Has three answers: nothing for an unknown module, an empty object for a missing entry or an
// incomplete size, and otherwise both numbers.
std::optional<nlohmann::json> KzUIEditor::get_size(const std::string& module, const std::string& name) const {
    auto m = data_.find(module);
    if (m == data_.end()) return std::nullopt;
    auto it = m->second->find(name);
    if (it == m->second->end() || !it->contains("width") || !it->contains("height"))
        return nlohmann::json::object();
    return nlohmann::json{{"width", number_or(*it, "width", 0)}, {"height", number_or(*it, "height", 0)}};
}

// Only direct children of a feature window are shifted; nodes deeper down already move with their
// parent.
LegacyPoint KzUIEditor::offset_for(const KzNode& node) const {
    auto parent = node.get_parent();
    if (parent && parent->name_ == FEATURE_WINDOW) return {view_offset_x_, view_offset_y_};
    return {0, 0};
}

// The reverse of what place adds: with an x offset of 120, a node shown at 150 is stored as 30.
LegacyPoint KzUIEditor::stored_form(const KzNode& node, LegacyPoint position) const {
    const LegacyPoint off = offset_for(node);
    return {position.x - off.x, position.y - off.y};
}

void KzUIEditor::set_editor(KzNode& node, const std::string& module, const std::string& name,
                            std::optional<bool> lock, std::optional<bool> batch) {
    // Both names are set even for locked nodes, and before attach_handle, which finds the node's
    // entry by module_name_.
    node.edit_name_ = name;
    node.module_name_ = module;
    place(node, module, name, std::nullopt);
    // edit_all_ overrides the caller's lock; a lock that is not given counts as unlocked.
    if (edit_all_) lock = false;
    if (!lock.value_or(false) && enable_) {
        attach_handle(node, name, batch.value_or(false), false);
        // Runs after place, so a name without an entry is recorded at the position the node
        // already has.
        add_node(node.weak_from_this().lock(), module, name);
    }
}

void KzUIEditor::set_editor_group(KzNode& node, const std::string& module, const std::string& name, int index,
                                  std::optional<bool> lock, std::optional<bool> batch) {
    node.edit_name_ = name;
    node.module_name_ = module;
    place(node, module, name, index);
    if (edit_all_) lock = false;
    if (!lock.value_or(false) && enable_) {
        attach_handle(node, name, batch.value_or(false), true);
        // Members are expected in order from index 1, because the later ones find their group
        // through the first.
        add_group(node.weak_from_this().lock(), module, name, index);
    }
}

void KzUIEditor::place(KzNode& node, const std::string& module, const std::string& name,
                       std::optional<int> index) {
    const nlohmann::json* entry = get_node_data(module, name);
    // A node without an entry keeps the position and colour it has.
    if (!entry) return;
    const LegacyPoint off = offset_for(node);
    double x = number_or(*entry, "x", 0) + off.x;
    double y = number_or(*entry, "y", 0) + off.y;
    if (index) {
        // The index counts from 1: with x 50 and dx 100 the third member lands at 50 + 100 x 2 =
        // 250. Without stored steps the members stand 100 apart in a row.
        x += number_or(*entry, "dx", 100) * (*index - 1);
        y += number_or(*entry, "dy", 0) * (*index - 1);
    }
    node.set_position(x, y);
    if (entry->contains("color_id") && (*entry)["color_id"].is_number()) {
        const int id = (*entry)["color_id"].get<int>();
        colour_target(node).set_color(KzColor::create(id));
        // The id is kept on the node itself even when a button's label takes the colour, because
        // focus_on reads it from there.
        node.color_id_ = id;
    }
}

void KzUIEditor::attach_handle(KzNode& node, const std::string& name, bool batch, bool group) {
    // Null for a node that no shared_ptr owns yet, as during its own constructor; it is placed but
    // gets no handle.
    auto element = node.weak_from_this().lock();
    if (!element) return;
    auto handle = std::make_shared<KzLayerEditor>(LegacyColor{255, 0, 0, std::nullopt}, 100, 100);
    handle->init_editor(element, name);
    // For a group only the argument decides; a single node also counts as batch when it is already
    // marked so.
    const bool on_parent = group ? batch : (batch || node.is_batch_);
    if (!on_parent) {
        node.add_child(handle);
    } else {
        // The mark tells move_node and the handle's drag code that this handle has to be moved
        // separately.
        node.is_batch_ = true;
        if (auto parent = node.get_parent()) {
            // When the parent has a handle of its own, the new one goes inside that; with no
            // parent, only edit_layer_ holds it.
            std::shared_ptr<KzNode> holder = parent->edit_layer_ ? parent->edit_layer_ : parent;
            holder->add_child(handle);
        }
        const LegacyPoint p = node.get_point_position();
        const LegacySize size = node.get_content_size().value_or(LegacySize{});
        handle->set_position(p.x - size.width / 2, p.y - size.height / 2);
    }
    const nlohmann::json* entry = get_node_data(node.module_name_, name);
    // A stored size replaces the one init_editor took from the element, but only when both numbers
    // are there.
    if (entry && entry->contains("width") && entry->contains("height"))
        handle->set_content_size(number_or(*entry, "width", 0), number_or(*entry, "height", 0));
    node.edit_layer_ = handle;
}

void KzUIEditor::add_node(const std::shared_ptr<KzNode>& node, const std::string& module,
                          const std::string& name) {
    if (!node || module.empty() || name.empty()) return;
    if (!data_.count(module)) new_module(module);
    auto& table = *data_[module];
    // An existing entry is left as it is; a new one gets the shown position, and a colour only
    // when KzColor knows an id for it.
    if (!table.contains(name)) {
        const LegacyPoint p = stored_form(*node, node->get_point_position());
        nlohmann::json entry = {{"x", p.x}, {"y", p.y}};
        if (auto colour = colour_target(*node).get_color())
            if (auto id = KzColor::get_color_id(*colour)) entry["color_id"] = *id;
        table[name] = entry;
    }
    // The bare address is only the key; whether the node still lives is asked of the weak pointer.
    node_list_[node.get()] = node;
}

void KzUIEditor::add_group(const std::shared_ptr<KzNode>& node, const std::string& module,
                           const std::string& name, int index) {
    if (!node || module.empty() || name.empty()) return;
    if (!data_.count(module)) new_module(module);
    auto& table = *data_[module];
    // Works on a copy that is written back below, so a name first met through a later member still
    // gets an entry.
    nlohmann::json entry = table.contains(name) ? table[name] : nlohmann::json::object();
    GroupInfo& info = groups_[node.get()];
    info.idx = index;
    // The first member sets the group's origin from where it is shown and starts an empty list. It
    // does not list itself, so items holds the members from index 2 on.
    if (index == 1) {
        const LegacyPoint p = stored_form(*node, node->get_point_position());
        entry["x"] = p.x;
        entry["y"] = p.y;
        info.items.clear();
        group_top_[name] = node;
    } else if (auto top = group_top_[name].lock()) {
        info.top = top;
        groups_[top.get()].items[index] = node;
    }
    table[name] = entry;
    node_list_[node.get()] = node;
}

const KzUIEditor::GroupInfo* KzUIEditor::group_info(const KzNode& node) const {
    auto it = groups_.find(&node);
    return it == groups_.end() ? nullptr : &it->second;
}

void KzUIEditor::remove_node(KzNode& node) {
    // With editing off no node was recorded, so there is nothing to forget.
    if (!enable_) return;
    node_list_.erase(&node);
    groups_.erase(&node);
}

void KzUIEditor::start(bool flag) {
    engine::log("start ui editor!");
    is_running_ = flag;
    // Also sweeps out dead and removed nodes; erase gives the next position, so only kept nodes
    // reach the increment.
    for (auto it = node_list_.begin(); it != node_list_.end();) {
        auto node = it->second.lock();
        if (!node || node->is_removed()) {
            it = node_list_.erase(it);
            continue;
        }
        if (auto handle = std::dynamic_pointer_cast<KzLayerEditor>(node->edit_layer_)) {
            handle->set_enable_touch(flag);
            handle->set_visible(flag);
        }
        ++it;
    }
}

void KzUIEditor::focus_on(const std::shared_ptr<KzNode>& node) {
    if (!node) return;
    // The old handle is turned green before cur_node_ changes, since afterwards nothing here leads
    // to it.
    if (auto cur = cur_node_.lock(); cur && !cur->is_removed() && cur != node)
        if (auto handle = std::dynamic_pointer_cast<KzLayerEditor>(cur->edit_layer_))
            handle->set_focus(false);
    const std::string module = node->module_name_;
    const std::string name = node->edit_name_;
    if (!data_.count(module)) new_module(module);
    // The update methods drop values for names without an entry, so one has to exist before they
    // are called.
    if (!data_[module]->contains(name)) add_node(node, module, name);
    // Must be set before the updates below, which write to whichever node is current.
    cur_node_ = node;
    cur_name_ = name;
    const LegacyPoint p = node->get_point_position();
    update_pos(p.x, p.y);
    if (node->edit_layer_) {
        // The size comes from the handle because set_size resizes the handle, not the node.
        // Focusing an element therefore writes its size into the entry.
        const LegacySize size = node->edit_layer_->get_content_size().value_or(LegacySize{});
        update_size(size.width, size.height);
    }
    update_color(node->color_id_);
    if (auto view = view_.lock()) view->update_name(module, name);
}

void KzUIEditor::move_node(KzNode& node, double x, double y) {
    node.set_position(x, y);
    if (node.is_batch_ && node.edit_layer_) {
        const LegacySize size = node.get_content_size().value_or(LegacySize{});
        node.edit_layer_->set_position(x - size.width / 2, y - size.height / 2);
    }
}

// Records where the current node now is, in one of three ways. Moving a group's first member
// shifts the origin and takes the others along. Moving a later member keeps the origin and changes
// the spacing. A single node just gets its new position. The bar is told whole numbers in all
// three cases.
void KzUIEditor::update_pos(double x, double y) {
    auto cur = cur_node_.lock();
    if (!cur) return;
    if (auto view = view_.lock()) view->update_pos(std::floor(x), std::floor(y));
    auto table_it = data_.find(cur->module_name_);
    if (table_it == data_.end() || !table_it->second->contains(cur_name_)) return;
    nlohmann::json& entry = (*table_it->second)[cur_name_];
    const GroupInfo* info = group_info(*cur);
    if (info && info->idx == 1) {
        // The default steps are written into the entry first, because the reads below need a
        // number to be there.
        if (!entry.contains("dx")) entry["dx"] = 100;
        if (!entry.contains("dy")) entry["dy"] = 0;
        const LegacyPoint p = stored_form(*cur, {x, y});
        entry["x"] = p.x;
        entry["y"] = p.y;
        const double dx = entry["dx"].get<double>(), dy = entry["dy"].get<double>();
        // With the first member at x 80 and dx 100, the third goes to 80 + 100 x 2 = 280.
        for (const auto& [i, weak] : info->items)
            if (auto item = weak.lock()) move_node(*item, x + dx * (i - 1), y + dy * (i - 1));
        return;
    }
    if (info && info->idx > 1) {
        auto top = info->top.lock();
        // The stored origin belongs to the first member, so its offset applies; the dragged node's
        // own serves only when the first is gone.
        const LegacyPoint off = offset_for(top ? *top : *cur);
        const double x1 = number_or(entry, "x", 0) + off.x;
        const double y1 = number_or(entry, "y", 0) + off.y;
        const int i = info->idx;
        // The index is above 1, so the divisor is never 0. With the origin at x 50 and the third
        // member dragged to 290, dx becomes 240 / 2 = 120 and the second moves to 170.
        const double dx = (x - x1) / (i - 1);
        const double dy = (y - y1) / (i - 1);
        entry["dx"] = dx;
        entry["dy"] = dy;
        if (top)
            if (const GroupInfo* top_info = group_info(*top))
                for (const auto& [j, weak] : top_info->items)
                    if (auto item = weak.lock()) move_node(*item, x1 + dx * (j - 1), y1 + dy * (j - 1));
        return;
    }
    // Rounded down before the offset comes off, so an offset with a half leaves a half in the
    // stored value.
    const LegacyPoint p = stored_form(*cur, {std::floor(x), std::floor(y)});
    entry["x"] = p.x;
    entry["y"] = p.y;
}

void KzUIEditor::update_size(double width, double height) {
    auto cur = cur_node_.lock();
    if (!cur) return;
    auto table_it = data_.find(cur->module_name_);
    if (table_it == data_.end() || !table_it->second->contains(cur_name_)) return;
    nlohmann::json& entry = (*table_it->second)[cur_name_];
    entry["width"] = std::floor(width);
    entry["height"] = std::floor(height);
}

// The bar hears of a missing colour as well, while the entry keeps its old color_id when none is
// given.
void KzUIEditor::update_color(std::optional<int> color_id) {
    auto cur = cur_node_.lock();
    if (!cur) return;
    if (auto view = view_.lock()) view->update_color(color_id);
    auto table_it = data_.find(cur->module_name_);
    if (table_it == data_.end() || !table_it->second->contains(cur_name_) || !color_id) return;
    (*table_it->second)[cur_name_]["color_id"] = *color_id;
}

void KzUIEditor::set_pos(double x, double y) {
    auto cur = cur_node_.lock();
    if (!cur || cur->is_removed()) return;
    // The node has to be moved here because update_pos moves only group members and otherwise just
    // records.
    move_node(*cur, x, y);
    update_pos(x, y);
}

void KzUIEditor::set_size(double width, double height) {
    auto cur = cur_node_.lock();
    if (!cur || cur->is_removed()) return;
    // Only the handle changes size on the screen; the node itself keeps its own.
    if (cur->edit_layer_) cur->edit_layer_->set_content_size(width, height);
    update_size(width, height);
}

void KzUIEditor::set_color_id(int color_id) {
    auto cur = cur_node_.lock();
    if (!cur) return;
    colour_target(*cur).set_color(KzColor::create(color_id));
    cur->color_id_ = color_id;
    update_color(color_id);
}

std::string KzUIEditor::module_text(const std::string& module) const {
    auto it = data_.find(module);
    return it == data_.end() ? std::string("{}") : it->second->dump(1);
}

std::string KzUIEditor::map_text() const {
    return nlohmann::json{{"modules", ui_map_ ? *ui_map_ : std::vector<std::string>{}}}.dump(1);
}

// A folder set by hand must end with a separator, because the file name is appended directly.
std::string KzUIEditor::save_folder() const {
    if (!save_folder_.empty()) return save_folder_;
    return engine::FileUtils::instance().contentPath() + "legacy/Data/ui/";
}

void KzUIEditor::write_file(const std::string& path, const std::string& text) {
    // Only the editor writes files: in play a new screen module lives in memory alone.
    if (!enable_) return;
    // A failed write is only logged, and the changes stay in memory for another try.
    if (!engine::FileUtils::writeFileAtomic(path, text)) engine::log("[ERR] cannot write " + path);
}

// Writes the whole module of the current node, with the changes made to its other nodes too.
void KzUIEditor::save() {
    if (auto cur = cur_node_.lock()) save_module(cur->module_name_);
}

void KzUIEditor::save_module(const std::string& module) {
    if (module.empty()) return;
    const std::string text = module_text(module);
    write_file(save_folder() + "prop_ui_" + module + ".json", text);
    engine::log("save:" + text);
}

// Replaces whatever table the name had with an empty one and may write it out, so callers first
// check that the module is unknown. The table has to be in data_ before save_module, which reads
// its text from there.
void KzUIEditor::new_module(const std::string& module) {
    data_[module] = std::make_shared<nlohmann::json>(nlohmann::json::object());
    save_module(module);
    // The list is null after destroy().
    if (!ui_map_) ui_map_ = std::make_shared<std::vector<std::string>>();
    ui_map_->push_back(module);
    const std::string text = map_text();
    write_file(save_folder() + "prop_ui_map.json", text);
    engine::log("save:" + text);
}

namespace {
// The nodes place themselves from, and are forgotten by, the store of the running login session.
class KzSessionPositionStore final : public KzPositionStore {
public:
    void set_editor(KzNode& node, const std::string& module, const std::string& name,
                    std::optional<bool> lock, std::optional<bool> batch) override {
        // Without a session store the call is dropped and the node stays where it is.
        if (auto store = session_store()) store->set_editor(node, module, name, lock, batch);
    }
    void set_editor_group(KzNode& node, const std::string& module, const std::string& name, int index,
                          std::optional<bool> lock, std::optional<bool> batch) override {
        if (auto store = session_store()) store->set_editor_group(node, module, name, index, lock, batch);
    }
    void remove_node(KzNode& node) override {
        if (auto store = session_store()) store->remove_node(node);
    }
};

// Runs during static initialisation. The position store is installed whatever the switches say,
// because nodes are placed from the tables with editing off too.
const bool filed = [] {
    KzSession::file_member<KzUIEditor>("KzUIEditor");
    static KzSessionPositionStore positions;
    KzUpcall<KzPositionStore>::install(&positions);
    return true;
}();
// Loading the module sets the switches, before the first login session makes its store.
const KzModuleRegistrar reg_store("legacy.Editor.KzUIEditor", [] {
    kz_read_editor_switches();
    return std::any{};
});
}  // namespace
