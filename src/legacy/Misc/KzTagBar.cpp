/*
 * Builds the tab buttons and keeps each tab's button, view, functions and loaded mark in maps that
 * share the tab number as key. add_tag fills them and lays the bar out again; set_select, reached
 * from a button or from a caller, swaps the visible view and then runs one of the tab's functions.
 * Adding a tab neither selects it nor hides its view, so the caller makes the first selection.
 */
#include "src/legacy/Misc/KzTagBar.hpp"

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr double kTabFontSize = 22;
constexpr double kGap = 1.05;  // tab pitch as a multiple of the tab's size
}  // namespace

KzTagBar::KzTagBar(std::optional<std::string> pic_str1, std::optional<std::string> pic_str2, bool vert_align,
                   std::optional<int> priority)
    : vert_align_(vert_align), priority_(priority.value_or(TOUCH_LAYER_VIEW)) {
    pic_str1_ = pic_str1.value_or(vert_align ? "frameui_tab_vertical_01" : "frameui_tab_01");
    pic_str2_ = pic_str2.value_or(vert_align ? "frameui_tab_vertical_02" : "frameui_tab_02");
}

void KzTagBar::add_tag(const std::string& tag_str, std::shared_ptr<KzNode> view, TagFunc load_func,
                       TagFunc show_func) {
    // Numbers start at 1, which leaves 0 in cur_tag_ to mean that no tab is selected yet.
    const int tag = ++btn_num_;
    tag_map_[tag_str] = tag;
    // The callback holds a plain this, so it checks the token first and does nothing once the bar
    // is gone.
    const auto alive = life_token();
    auto select = [this, alive, tag] {
        if (!alive.expired()) set_select(tag);
    };
    // A column's label is one character wide so the text stacks one character per line.
    const LegacySize label = vert_align_ ? LegacySize{28, 0} : LegacySize{100, 28};
    auto button = std::make_shared<KzSelectButton>("plist", pic_str2_, pic_str1_, pic_str2_, select,
                                                   priority_, tag_str, kTabFontSize, label);
    button->set_anchor_point(0.5, 0.5);
    add_child(button);
    btn_list_[tag] = button;
    view_list_[tag] = std::move(view);
    load_func_list_[tag] = std::move(load_func);
    show_func_list_[tag] = std::move(show_func);
    is_loaded_[tag] = false;
    layout();
}

void KzTagBar::config_tag(const std::vector<TagRecord>& prop_tag) {
    for (const auto& record : prop_tag)
        add_tag(record.tag_str, record.view, record.load_func, record.show_func);
}

void KzTagBar::layout() {
    const int n = btn_num_;
    for (auto& [k, button] : btn_list_) {
        if (vert_align_) {
            button->set_position(0, -button->height_ * (k - 1) * kGap);
        } else {
            // Centred rows depend on the total count, hence a new layout after each add. With 2
            // tabs i is -0.5 and 0.5; with 3 it is -1, 0 and 1, so tabs 100 wide stand at -105, 0
            // and 105.
            const double i = anchor_x_ == 0 ? k - 1 : k - 1 - n / 2.0 + 0.5;
            button->set_position(button->width_ * i * kGap, 0);
        }
    }
}

void KzTagBar::set_anchor_point(double x, double y) {
    anchor_x_ = x;
    anchor_y_ = y;
    layout();
}

void KzTagBar::set_view(int tag, std::shared_ptr<KzNode> view) {
    // The bar only holds the view and switches its visibility; it does not add it as a child.
    view_list_[tag] = std::move(view);
}

void KzTagBar::set_select(const std::string& tag_str) {
    auto it = tag_map_.find(tag_str);
    if (it == tag_map_.end()) {
        trace("tag " + tag_str + " not exist");
        return;
    }
    set_select(it->second);
}

void KzTagBar::set_select(int tag) {
    auto chosen = btn_list_.find(tag);
    // Selecting the current tab again stops here, so its show function does not run.
    if (chosen == btn_list_.end() || tag == cur_tag_) return;
    for (auto& [k, view] : view_list_)
        if (view) view->set_visible(false);
    for (auto& [k, button] : btn_list_) button->set_select_status(false);
    chosen->second->set_select_status(true);
    if (auto view = view_list_[tag]) view->set_visible(true);
    // Set before the functions run, so they read the new tab from get_cur_tag.
    cur_tag_ = tag;
    // The functions may select again (a tab that sends the player back to another); the
    // loaded mark comes only after the load function, so that nested call takes effect.
    if (is_loaded_[tag]) {
        if (auto show = show_func_list_[tag]) show(tag);
        return;
    }
    trace("loading tag:" + std::to_string(tag));
    if (auto load = load_func_list_[tag]) load(tag);
    is_loaded_[tag] = true;
}

static KzModuleRegistrar registrar("legacy.Misc.KzTagBar", [] { return std::any{}; });
