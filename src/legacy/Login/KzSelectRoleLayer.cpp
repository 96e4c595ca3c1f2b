/*
 * Shows the account's roles page by page, keeps one of them selected and sends its login, while a
 * patch check decides when the buttons work. The constructor builds the buttons disabled, starts
 * the patch check and shows the first page. Page state lives in parallel arrays indexed by slot
 * (figure, labels, record, position), which set_select_role fills, clear_page empties and
 * delete_player_role thins out. select_model_ is the record that enter and delete act on, and
 * set_select_bg keeps it in step with the highlight. Callbacks handed to buttons, timer, dialog
 * and patch controller check a life token before they touch the layer.
 */
#include "src/legacy/Login/KzSelectRoleLayer.hpp"

#include <algorithm>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Login/KzDeleteDialog.hpp"
#include "src/legacy/Login/KzLoginFrames.hpp"
#include "src/legacy/Login/KzSceneRole.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzSelectPlayer.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "src/legacy/Update/KzDownResourceController.hpp"

namespace {

const utility::Trace log_select("[KzSelectRoleLayer]");

// These values index button_array_ and, in the constructor, the names table, so the order and the
// count of six must match in all three places.
enum Button { BACK, CREATE, DELETE, ENTER, NEXT_PAGE, PREVIOUS_PAGE };

std::shared_ptr<KzDownResourceController> patches() {
    return KzSession::get<KzDownResourceController>(KzDownResourceController::MEMBER);
}

}  // namespace

KzSelectRoleLayer::KzSelectRoleLayer(std::vector<KzRoleRecord> role_array)
    : role_array_(std::move(role_array)) {
    // Tapping a figure selects nothing: the layer claims no touch.
    register_touch_handler([](const std::string&, double, double, int) { return false; });
    set_enable_touch(true);

    role_num_ = static_cast<int>(role_array_.size());
    // Needed before check_sourceinfo runs below, which passes the highest role level to the patch
    // controller.
    for (const auto& role : role_array_) max_level_ = std::max(max_level_, role.level_);

    const LegacyPoint C = g_pos_center;
    const auto alive = life_token();
    // Wraps a member function as a button action that does nothing once the layer is gone, since a
    // raw this could otherwise outlive it.
    auto act = [this, alive](void (KzSelectRoleLayer::*method)()) {
        return [this, alive, method] {
            if (!alive.expired()) (this->*method)();
        };
    };
    const double bottom_y = g_pos_bottom.y + 70;
    auto& b = button_array_;
    b[BACK] = std::make_shared<KzButton>("plist", "frameui_comeback", act(&KzSelectRoleLayer::on_back));
    b[BACK]->set_anchor_point(1, 1);
    b[BACK]->set_position(g_pos_rightTop.x - 10, g_pos_rightTop.y - 10);
    b[CREATE] =
        std::make_shared<KzButton>("plist", "frameui_normalbutton", act(&KzSelectRoleLayer::on_create),
                                   std::nullopt, std::string("创建角色"), 24, KzColor::TITLE);
    b[CREATE]->set_position(g_pos_bottom.x + 260, bottom_y);
    b[DELETE] =
        std::make_shared<KzButton>("plist", "frameui_normalbutton", act(&KzSelectRoleLayer::on_delete),
                                   std::nullopt, std::string("删除角色"), 24, KzColor::TITLE);
    b[DELETE]->set_position(g_pos_bottom.x - 260, bottom_y);
    b[ENTER] =
        std::make_shared<KzButton>("plist", KzLoginFrames::TESHUREDBTN, act(&KzSelectRoleLayer::on_enter));
    b[ENTER]->set_scale(1.2);
    auto word = std::make_shared<KzSprite>();
    word->set_sprite_from_frame_name(KzLoginFrames::ENTERGAME_WORD);
    word->set_position(b[ENTER]->width_ / 2, b[ENTER]->height_ / 2);
    b[ENTER]->add_child(word, 1);
    b[ENTER]->set_position(g_pos_bottom.x, bottom_y);
    b[NEXT_PAGE] = std::make_shared<KzCloseButton>("plist", KzLoginFrames::NEXTPAGE, [this, alive] {
        if (!alive.expired()) set_select_role(true);
    });
    // Both page buttons use the same frame; the next-page one is mirrored to point the other way.
    if (auto* picture = dynamic_cast<engine::Sprite*>(b[NEXT_PAGE]->core_.get())) picture->setFlippedX(true);
    b[NEXT_PAGE]->set_anchor_point(1, 0.5);
    b[NEXT_PAGE]->set_position(g_pos_right.x - 20, C.y);
    b[PREVIOUS_PAGE] = std::make_shared<KzCloseButton>("plist", KzLoginFrames::NEXTPAGE, [this, alive] {
        if (!alive.expired()) set_select_role(false);
    });
    b[PREVIOUS_PAGE]->set_anchor_point(0, 0.5);
    b[PREVIOUS_PAGE]->set_position(g_pos_left.x + 20, C.y);
    const char* names[] = {"select_back_btn_",  "select_create_btn_", "select_delete_btn_",
                           "select_enter_btn_", "select_next_btn_",   "select_previous_btn_"};
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i]->core_) b[i]->core_->setName(names[i]);
        add_child(b[i], 5);
    }
    // Must come before check_sourceinfo, which may enable the buttons at once; in the reverse
    // order they would be switched off again.
    set_button_array_enable(false);

    check_sourceinfo();
    set_select_role(true);
}

KzSelectRoleLayer::~KzSelectRoleLayer() {
    KzTimerMng::del_timer(check_sourceinfo_timer_);
}

void KzSelectRoleLayer::set_button_array_enable(bool flag) {
    for (const auto& button : button_array_)
        if (button) button->set_enable(flag);
}

// ---- patches ----

void KzSelectRoleLayer::check_sourceinfo() {
    // Removing the old timer first means that a recheck replaces its timer instead of adding a
    // second one.
    KzTimerMng::del_timer(check_sourceinfo_timer_);
    check_sourceinfo_timer_.reset();
    auto down = patches();
    if (down && down->has_resource_info()) {
        const auto alive = life_token();
        // The callbacks are, in order: put up the progress bar, end the application, finish the
        // download, report progress. A true result enables the buttons now; otherwise they stay
        // off until down_complete enables them.
        const bool go_on = down->can_continue_game(
            max_level_,
            [this, alive] {
                if (!alive.expired()) create_down_process();
            },
            [] { engine::Director::instance().end(); },
            [this, alive] {
                if (!alive.expired()) down_complete();
            },
            [this, alive](const std::string& file, int percent) {
                if (!alive.expired()) down_progress(file, percent);
            });
        if (go_on) set_button_array_enable(true);
        return;
    }
    // Nothing has asked for the patch list yet: the role screen is the first that needs it.
    const auto alive = life_token();
    // The fetch asks again after a failure only while this screen (or a gate call) waits.
    if (down) down->check_resource_first(alive);
    // Polls every half second until the patch information is there, also when the controller
    // itself is still absent.
    check_sourceinfo_timer_ = KzTimerMng::add_timer(PATCH_RECHECK, [this, alive](double) {
        if (!alive.expired()) check_sourceinfo();
    });
}

void KzSelectRoleLayer::create_down_process() {
    set_button_array_enable(false);
    downprogress_ =
        std::make_shared<KzProcessTimer>(KzProgressType::BAR, 100, LegacyPoint{0, 0}, LegacyPoint{1, 0});
    downprogress_->set_position(g_pos_bottom.x, g_pos_bottom.y + 50);
    add_child(downprogress_, 6);
    downprottf_ = std::make_shared<KzLabelTTF>("", "Arial", 20, std::nullopt, std::nullopt, std::nullopt, 2);
    downprottf_->set_position(g_pos_bottom.x, g_pos_bottom.y + 80);
    add_child(downprottf_, 6);
}

void KzSelectRoleLayer::down_progress(const std::string& file, int percent) {
    // Both checks let a report pass without effect when no bar is up.
    if (downprogress_) downprogress_->update_press(percent);
    if (downprottf_) downprottf_->set_string(file + "\n(" + std::to_string(percent) + "%)");
}

void KzSelectRoleLayer::down_complete() {
    // Works without a preceding create_down_process too; then it merely enables the buttons.
    if (downprogress_) downprogress_->remove_from_parent();
    if (downprottf_) downprottf_->remove_from_parent();
    downprogress_.reset();
    downprottf_.reset();
    set_button_array_enable(true);
}

// ---- pages ----

void KzSelectRoleLayer::clear_page() {
    if (role_select_layer_) role_select_layer_->remove_from_parent();
    role_select_layer_.reset();
    for (auto& figure : player_array_) {
        if (!figure) continue;
        figure->destroy();
        figure->remove_from_parent();
        figure.reset();
    }
    for (auto& info : role_info_array_) {
        if (info) info->remove_from_parent();
        info.reset();
    }
    for (auto& model : current_model_array_) model.reset();
    if (erro_info_) erro_info_->remove_from_parent();
    erro_info_.reset();
    // Created with the first page and kept for later ones, so set_select_role can add children to
    // it without a null check. That is why the code above removes the page's figures and labels
    // one by one.
    if (!current_role_layer_) {
        current_role_layer_ = std::make_shared<KzLayer>();
        add_child(current_role_layer_, 1);
    }
}

void KzSelectRoleLayer::set_select_role(bool forward) {
    // With 7 roles the pages start at 1, 4 and 7. Going forward from index 6 gives start 7, one
    // role placed, and both indexes become 7. Going back from there gives start max(1, 7 - 3) = 4.
    // Forward stops once the last role has been shown, and back stops while the page ends at index
    // 3 or less.
    const int count = static_cast<int>(role_array_.size());
    int start = 0;
    if (forward) {
        if (current_role_index_ >= count) return;
        start = current_role_index_ + 1;
    } else {
        if (current_role_index_ <= PAGE_SIZE) return;
        start = std::max(1, current_first_index_ - PAGE_SIZE);
    }
    clear_page();

    const LegacyPoint C = g_pos_center;
    int placed = 0;
    for (int k = 0; k < PAGE_SIZE; ++k) {
        const int index = start + k;  // 1-based
        if (index > count) break;
        const KzRoleRecord& role = role_array_[static_cast<size_t>(index - 1)];
        // The three slots lie 220 apart, the middle one on the screen's centre line.
        const LegacyPoint slot{C.x - 220 + 220 * k, C.y - 130};
        role_position_array_[k] = slot;
        current_model_array_[k] = role;

        auto model = std::make_shared<KzPlayerModel>();
        model->job_ = role.job_;
        model->player_name_ = std::string(" ");
        auto figure = KzSelectPlayer::create(role.id_, model);
        // Figures start at the left edge and walk to their slots.
        figure->set_position(g_pos_left.x, C.y - 130);
        current_role_layer_->add_child(figure, 1);
        figure->move_to(std::vector<LegacyPoint>{slot});
        player_array_[k] = figure;

        auto info = std::make_shared<KzLayer>();
        auto name = std::make_shared<KzLabelTTF>(role.name_, "Arial", 21);
        name->set_color(KzColor::create(KzColor::NORMAL));
        name->set_position(slot.x, slot.y + 255);
        info->add_child(name);
        auto level = std::make_shared<KzLabelTTF>("LV " + std::to_string(role.level_), "Arial", 21);
        level->set_color(KzColor::create(KzColor::NORMAL));
        level->set_position(slot.x, slot.y + 230);
        info->add_child(level);
        current_role_layer_->add_child(info, 2);
        role_info_array_[k] = info;
        ++placed;
    }
    current_first_index_ = start;
    current_role_index_ = start - 1 + placed;
    // Going forward places at least one role, because start never exceeds count there. Only a step
    // back can find nothing, when the list has shrunk below start.
    if (placed == 0) {
        erro_info_ = std::make_shared<KzLabelTTF>("此页面没有角色信息,请查看上一页", "Arial", 25);
        erro_info_->set_position(C.x, C.y);
        add_child(erro_info_, 3);
    }
    // On an empty page slot 1 holds no figure, so this clears select_model_ and the return below
    // keeps a role of the former page from being logged in.
    set_select_bg(1);
    if (!select_model_) return;
    show_wait_overlay();
    if (auto login = kz_login_controller())
        login->send_role_login(select_model_->id_, select_model_->account_);
}

void KzSelectRoleLayer::set_select_bg(int slot) {
    const int k = slot - 1;
    // The slot is 1-based while the arrays are 0-based. A slot out of range or without a figure
    // ends the selection rather than keeping the old one.
    if (k < 0 || k >= PAGE_SIZE || !player_array_[k]) {
        select_model_.reset();
        return;
    }
    if (role_select_layer_) role_select_layer_->remove_from_parent();
    const LegacyPoint at = role_position_array_[k];
    role_select_layer_ = kz_looping_frames("select_role_effec_tips_", 0, 3, 0.15);
    role_select_layer_->set_position(at.x, at.y + 130);
    current_role_layer_->add_child(role_select_layer_, 3);
    select_model_ = current_model_array_[k];
}

// ---- buttons ----

void KzSelectRoleLayer::on_back() {
    const auto* status = KzSession::STATUS();
    if (!status || !status->status_) return;
    if (auto mng = kz_scene_mng()) mng->replay_by_login();
}

void KzSelectRoleLayer::on_create() {
    // role_num_ is counted down in delete_player_role, so a deletion on the page shown makes room
    // for a new role.
    if (role_num_ < MAX_CREATE_ROLE_NUM) {
        if (auto scene = std::dynamic_pointer_cast<KzSceneRole>(get_parent())) scene->set_createrole_view();
        return;
    }
    KzAlert::create("亲，每个账号只能创建" + std::to_string(MAX_CREATE_ROLE_NUM) + "个角色哦！", ALERT_OK);
}

void KzSelectRoleLayer::on_delete() {
    if (!select_model_) {
        // A page whose roles are all gone has nothing to delete.
        log_select("delete without a selected role");
        return;
    }
    // The buttons stay off while the dialog is open. Its callback enables them again, and so does
    // delete_player_role after a confirmed deletion.
    set_button_array_enable(false);
    const auto alive = life_token();
    auto dialog = std::make_shared<KzDeleteDialog>(*select_model_, [this, alive] {
        if (!alive.expired()) set_button_array_enable(true);
    });
    dialog->show();
}

void KzSelectRoleLayer::on_enter() {
    if (!select_model_) {
        KzAlert::create("亲，请先创建角色！", ALERT_OK);
        return;
    }
    show_wait_overlay();
    if (auto login = kz_login_controller())
        login->send_role_login(select_model_->id_, select_model_->account_);
    // Keeps a second tap from sending another login while this one is pending.
    set_button_array_enable(false);
}

// ---- deletion ----

void KzSelectRoleLayer::delete_player_role(int player_id, const std::string&) {
    for (int k = 0; k < PAGE_SIZE; ++k) {
        // Only a role on the page shown has something to remove; for another id the loop changes
        // nothing, and the list is still read anew below.
        if (!current_model_array_[k] || current_model_array_[k]->id_ != player_id) continue;
        if (player_array_[k]) {
            player_array_[k]->destroy();
            player_array_[k]->remove_from_parent();
            player_array_[k].reset();
        }
        if (role_info_array_[k]) role_info_array_[k]->remove_from_parent();
        role_info_array_[k].reset();
        current_model_array_[k].reset();
        --role_num_;
        if (role_select_layer_) role_select_layer_->remove_from_parent();
        role_select_layer_.reset();
        select_model_.reset();
        // The remaining figures keep their slots, and the first one left is selected: after
        // deleting slot 1 of a full page, that is slot 2. Unlike a page change this sends no
        // login. With no figure left select_model_ stays empty, and on_enter asks for a new role.
        for (int first = 0; first < PAGE_SIZE; ++first) {
            if (!player_array_[first]) continue;
            set_select_bg(first + 1);
            break;
        }
        break;
    }
    auto login = kz_login_controller();
    const auto* roles = login ? login->get_role_array() : nullptr;
    // Replaces the list so that later page changes count without the deleted role; the page shown
    // is not rebuilt.
    role_array_ = roles ? *roles : std::vector<KzRoleRecord>{};
    set_button_array_enable(true);
}

void KzSelectRoleLayer::destroy_role() {
    // Called from the scene's teardown. Emptied slots are skipped and the timer pointer is reset,
    // so a second call finds no figure to destroy.
    for (auto& figure : player_array_) {
        if (!figure) continue;
        figure->destroy();
        figure->remove_from_parent();
        figure.reset();
    }
    // Without this the recheck could still fire, and enable buttons, on a layer that is being
    // taken down but not yet freed.
    KzTimerMng::del_timer(check_sourceinfo_timer_);
    check_sourceinfo_timer_.reset();
}

static KzModuleRegistrar registrar("legacy.Login.KzSelectRoleLayer", [] { return std::any{}; });
