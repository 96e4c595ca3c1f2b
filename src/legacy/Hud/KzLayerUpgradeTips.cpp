/*
 * Builds the shortcut window and turns taps on its list into feature calls. config_view lays out
 * the frame, texts and close button, then config_icon filters the entry table through
 * shown_entries and makes one button per remaining entry. Touches reach the dialog through the
 * list, which passes on each press and release; a release close to its press runs the entry under
 * it and closes the window. shown_ and icon_btn_list_ run in parallel, so one index names both an
 * entry and its button. Both prop_tip_ and shown_ point into the caller's table, which must
 * outlive the dialog.
 */
#include "src/legacy/Hud/KzLayerUpgradeTips.hpp"

#include <cmath>

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzOpenController.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"

namespace {

const utility::Trace log_tips("[KzLayerUpgradeTips]");

// The list of shortcuts: it scrolls as any list, and the dialog picks the entry under a tap.
class ShortcutList : public KzLayerMask {
public:
    ShortcutList(KzLayerUpgradeTips& owner)
        : KzLayerMask(KzLayerUpgradeTips::LIST_WIDTH, KzLayerUpgradeTips::LIST_HEIGHT,
                      LegacyColor{0, 0, 0, 0}, TOUCH_LAYER_VIEW - 1),
          owner_(owner.life_token()),
          dialog_(&owner) {}

    // The dialog notes the press before the list handles it, but the list's own answer decides
    // whether the touch is taken.
    bool on_touch_begin(double x, double y) override {
        if (!owner_.expired()) dialog_->touch_begin(x, y);
        return KzLayerMask::on_touch_begin(x, y);
    }
    void on_touch_end(double x, double y) override {
        // The dialog's touch_end may run an entry and close the window that holds this list, so
        // the list keeps itself alive until the call returns.
        auto keep = self();
        KzLayerMask::on_touch_end(x, y);
        if (!owner_.expired()) dialog_->touch_end(x, y);
    }

private:
    // Tells whether the dialog still exists; dialog_ is a plain pointer and may be followed only
    // while this token has not expired.
    std::weak_ptr<const void> owner_;
    KzLayerUpgradeTips* dialog_;
};

}  // namespace

KzLayerUpgradeTips::KzLayerUpgradeTips() {
    name_ = "KzLayerUpgradeTips";
    // Modal: every touch that no control of the dialog takes ends here and does nothing.
    register_touch_func([](double, double) { return true; });
}

void KzLayerUpgradeTips::config_view(const std::string& title, const std::string& desc,
                                     const KzUpgradeTipTable* entries) {
    width_ = WIDTH;
    height_ = HEIGHT;
    prop_tip_ = entries;
    const LegacyPoint c = g_pos_center;
    auto container = std::make_shared<KzLayer>();
    add_child(container);
    auto bg = KzUtil::create_bg1(WIDTH, HEIGHT);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    container->add_child(bg);

    // The title plate near the top-left corner.
    batch_node_ = std::make_shared<KzLayer>();
    add_child(batch_node_, 2);
    // With the window's centre at c, the plate sits at (c.x - 140, c.y + 135) and the description
    // at (c.x - 210, c.y + 85). That leaves 35 points between the description's line and the
    // list's top edge at c.y + 50, so a change to one of these offsets has to be checked against
    // the others.
    const LegacyPoint plate{c.x - WIDTH / 2 + 110, c.y + HEIGHT / 2 - 40};
    config_button_bg(*batch_node_, KzResourceName::BUTTONBG_1, 180, 50, plate, 1);
    auto title_label = std::make_shared<KzLabelTTF>(title.empty() ? " " : title, "Arial", 26.0);
    title_label->set_color(KzColor::create(KzColor::TITLE));
    title_label->set_position(plate.x, plate.y);
    batch_node_->add_child(title_label, 2);

    // The description over an ink mark that begins 20 points left of it.
    const double desc_x = c.x - WIDTH / 2 + 40, desc_y = plate.y - 50;
    auto ink = std::make_shared<KzSprite>();
    ink->set_sprite_from_frame_name("frame_ui_tip_ink");
    ink->set_anchor_point(0, 0.5);
    ink->set_position(desc_x - 20, desc_y);
    add_child(ink, 1);
    auto desc_label = std::make_shared<KzLabelTTF>(desc, "Arial", 20.0);
    desc_label->set_anchor_point(0, 0.5);
    desc_label->set_position(desc_x, desc_y);
    add_child(desc_label, 2);

    // The close button 50 points in from the top-right corner, above everything else.
    const auto alive = life_token();
    // The callback holds a plain this, so it checks the life token before it closes the dialog.
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", KzResourceName::COPYSCENE_CLOSE,
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 2);
    close_button_->set_position(c.x + WIDTH / 2 - 50, c.y + HEIGHT / 2 - 50);
    add_child(close_button_, 9999);

    config_icon();
}

// Keeps the table's order and returns pointers into it, not copies. An entry with a feature id is
// dropped when there is no open controller or when check_open has no answer.
std::vector<const KzUpgradeTipEntry*> KzLayerUpgradeTips::shown_entries(const KzUpgradeTipTable& entries) {
    std::vector<const KzUpgradeTipEntry*> out;
    auto open = KzSession::get<KzOpenController>(KzOpenController::MEMBER);
    // Has to come before resolve below: with the constants not yet filed, an id could not be
    // resolved and its entry would be hidden.
    propOpen();  // its load files the SYS_ constants
    for (const auto& entry : entries) {
        bool shown = !entry.sys_id;
        if (entry.sys_id) {
            // An id that names no system, or a system without a row, hides the entry.
            const auto id = KzIdConst::resolve(*entry.sys_id);
            shown = id && open && open->check_open(*id).value_or(false);
        }
        if (shown) out.push_back(&entry);
    }
    return out;
}

// The division is done in double so that a last row with one entry counts in full: 5 entries give
// 3 rows and 260 points, where whole-number division would give 2 rows and 180. An empty list
// still gets 20.
double KzLayerUpgradeTips::content_height(size_t n) {
    return std::ceil(static_cast<double>(n) / 2) * ROW_STEP + 20;
}

// Meant to run once per dialog, from config_view: shown_ is replaced here but icon_btn_list_ is
// only appended to, and the two must keep matching indexes. Without a table there is no list, and
// so no touch that could reach select_bg_.
void KzLayerUpgradeTips::config_icon() {
    if (!prop_tip_) return;
    const LegacyPoint c = g_pos_center;
    // The list across the window's middle, its bottom 50 points above the window's bottom.
    const double left = c.x - LIST_WIDTH / 2, bottom = c.y - HEIGHT / 2 + 50;
    center_bg_ = std::make_shared<KzLayer>();
    add_child(center_bg_, 1);
    auto panel = KzUtil::create_bg2(LIST_WIDTH, LIST_HEIGHT);
    panel->set_anchor_point(0, 0);
    panel->set_position(left, bottom);
    center_bg_->add_child(panel);
    mask_ = std::make_shared<ShortcutList>(*this);
    mask_->set_position(left, bottom);
    add_child(mask_, 3);

    shown_ = shown_entries(*prop_tip_);
    for (size_t k = 0; k < shown_.size(); ++k) {
        const KzUpgradeTipEntry& entry = *shown_[k];
        log_tips("prop.icon_res:" + entry.icon_res);
        auto button = std::make_shared<KzSpriteButton>("plist", "frame_ui_tip_bg");
        const double column = static_cast<double>(k % 2), row = static_cast<double>(k / 2);
        button->set_anchor_point(0.5, 0.5);
        // Rows fill left to right and go down from the list's top: entry 0 is at (100, 125), entry
        // 3 at (300, 45), and entry 4 at (100, -35), which is below the visible area until the
        // list scrolls.
        button->set_position(100 + COLUMN_STEP * column, LIST_HEIGHT - (50 + ROW_STEP * row));
        const auto size = button->get_content_size().value_or(LegacySize{180, 70});
        auto icon = std::make_shared<KzSprite>();
        if (entry.png)
            icon->set_sprite_from_file(std::string(RESOURCE_PATH) + entry.icon_res);
        else
            icon->set_sprite_from_frame_name(entry.icon_res);
        icon->set_scale(0.7);
        // Places are taken from the button's size; with the fallback of 180 x 70 the icon's centre
        // is at (39, 35) and the name begins at x = 70.
        icon->set_position(size.height / 2 + 4, size.height / 2);
        button->add_child(icon, 1);
        auto name = std::make_shared<KzLabelTTF>(entry.name, "Arial", 22.0);
        name->set_anchor_point(0, 0.5);
        name->set_position(size.width / 2 - 20, size.height / 2);
        button->add_child(name, 2);
        mask_->add_layer_object(button);
        icon_btn_list_.push_back(button);
    }
    mask_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, content_height(shown_.size()));
    // The highlight waits far outside the list until a press on an entry moves it there. It is
    // added to the same list as the buttons, so it can take over a button's position as it is.
    select_bg_ = std::make_shared<KzSprite>();
    select_bg_->set_sprite_from_frame_name("frame_ui_tip_select");
    select_bg_->set_position(-1000, -1000);
    mask_->add_layer_object(select_bg_, -1);
}

std::optional<size_t> KzLayerUpgradeTips::entry_at(double x, double y) const {
    for (size_t k = 0; k < icon_btn_list_.size(); ++k)
        if (icon_btn_list_[k]->is_in_pos(x, y)) return k;
    return std::nullopt;
}

// The old start point is cleared first, so a press beside the entries leaves none and the release
// that follows does nothing.
bool KzLayerUpgradeTips::touch_begin(double x, double y) {
    select_pos_x_.reset();
    select_pos_y_.reset();
    if (auto k = entry_at(x, y)) {
        select_pos_x_ = x;
        select_pos_y_ = y;
        select_bg_->set_position(icon_btn_list_[*k]->get_point_positionX(),
                                 icon_btn_list_[*k]->get_point_positionY());
    }
    return true;
}

bool KzLayerUpgradeTips::touch_move(double, double) {
    return true;
}

bool KzLayerUpgradeTips::touch_end(double x, double y) {
    if (!select_pos_x_ || !select_pos_y_) return true;
    // Both axes must stay below the limit: from (300, 200) a release at (306, 209) is a tap, one
    // at (300, 210) is not.
    const bool tap = std::abs(x - *select_pos_x_) < TAP_SLOP && std::abs(y - *select_pos_y_) < TAP_SLOP;
    select_pos_x_.reset();
    select_pos_y_.reset();
    if (!tap) return true;
    // The entry is looked up again at the release point, so that one runs, not necessarily the one
    // highlighted at the press.
    if (auto k = entry_at(x, y)) run_entry(*k);
    return true;
}

// An entry without a function leaves the dialog open. The dialog holds itself during the call
// because the function may open or close other windows before close() is reached.
void KzLayerUpgradeTips::run_entry(size_t index) {
    if (index >= shown_.size()) return;
    auto keep = self();
    if (auto func = shown_[index]->func) {
        func();
        close();
    }
}

void KzLayerUpgradeTips::open_hook() {
    auto quests = kz_quest_controller();
    // The main quest before the next one; before the quest list has come there is none.
    const int quest_id = quests ? static_cast<int>(quests->next_main_quest_id_) - 1 : -1;
    if (quest_id <= 0) {
        log_tips("open_hook, no main quest finished yet");
        return;
    }
    quests->findway_and_open_stage_view(quest_id);
}

// Goes through the entry table by name, so an action filed later for "open_xinmo" is used here
// too.
void KzLayerUpgradeTips::open_xinmo() {
    KzUIConfig::call("open_xinmo");
}

static KzModuleRegistrar registrar("legacy.Hud.KzLayerUpgradeTips", [] { return std::any{}; });
