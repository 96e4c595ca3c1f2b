/*
 * Builds the full-screen escort map: a draggable road carrying one picture per caravan, with
 * amounts, counters and buttons fixed above it. Amounts and counters follow change listeners
 * registered while building, and those are dropped once, on close or destruction. Caravan pictures
 * are keyed by owner id; a full update rebuilds them step by step in a delayed loader, while a
 * single update touches one picture. Callbacks that may outlive the view test its life token
 * before using it.
 */
#include "src/legacy/Qujing/KzQujingView.hpp"

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Activity/KzActivityFrame.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Qujing/KzHusongView.hpp"
#include "src/legacy/Qujing/KzQujing.hpp"
#include "src/legacy/Qujing/KzQujingController.hpp"
#include "src/legacy/Tips/KzQujingTips.hpp"

namespace {

using activity_ui::text;

std::shared_ptr<KzCountMng> counts() {
    return KzSession::get<KzCountMng>("KzCountMng");
}

// Without a count manager the counters read 0.
int64_t count_of(uint32_t id) {
    auto c = counts();
    return c ? c->get_count(id) : 0;
}

std::shared_ptr<KzDispacher> dispacher() {
    return KzSession::get<KzDispacher>("KzDispacher");
}

std::string dajie_text(int64_t n) {
    return "今天可打劫" + std::to_string(n) + "次";
}

std::string left_text(int64_t n) {
    return "今天还可以护送" + std::to_string(n) + "次";
}

}  // namespace

// The contents are built only once a shared_ptr owns the view, not in the constructor, because
// build() hands out callbacks tied to the view's life token.
std::shared_ptr<KzQujingView> KzQujingView::create() {
    auto view = std::shared_ptr<KzQujingView>(new KzQujingView());
    view->build();
    return view;
}

KzQujingView::KzQujingView() {
    name_ = "KzQujingView";
    width_ = g_screen_width;
    height_ = g_screen_height;
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    player_model_ = players ? players->get_player_owner_model() : nullptr;
    register_touch_func(
        [this](double x, double y) {
            if (!qujing_bg_) return false;
            const auto at = qujing_bg_->get_point_position();
            // The road's position is its centre, so a touch counts when it lies within half the
            // width and half the height of it. Other touches are declined and start no drag.
            if (std::abs(x - at.x) > bg_size_.width / 2 || std::abs(y - at.y) > bg_size_.height / 2) return false;
            move_begin_ = x;
            return true;
        },
        [this](double x, double) {
            if (!qujing_bg_) return;
            const double limit = drag_limit();
            const auto at = qujing_bg_->get_point_position();
            const double cx = g_pos_center.x;
            // With a 960 wide screen centred at 480 and a 1600 wide road the limit is 320, so the
            // centre stays between 160 and 800 and no gap opens at either side.
            const double nx = std::clamp(at.x + (x - move_begin_), cx - limit, cx + limit);
            qujing_bg_->set_position(nx, at.y);
            // Taking the current x as the new origin makes the next move add only its own step;
            // otherwise the whole distance would be added again each time.
            move_begin_ = x;
        });
}

KzQujingView::~KzQujingView() {
    remove_listeners();
}

// How far the road's centre may leave the screen's centre. A road narrower than the screen gives 0
// and cannot be dragged.
double KzQujingView::drag_limit() const {
    return std::max(0.0, (bg_size_.width - g_screen_width) / 2);
}

// Neither part is zero-padded: 905 seconds read "15:5". Negative input counts as 0, and the
// minutes wrap at 60, which an escort of 15 minutes does not reach.
std::string KzQujingView::remaining_text(int64_t seconds) {
    const int64_t r = std::max<int64_t>(0, seconds);
    return "护送剩余时间: " + std::to_string((r / 60) % 60) + ":" + std::to_string(r % 60);
}

// The hour alone decides, so 12 covers 12:00 to 12:59; an empty result blanks the notice.
std::string KzQujingView::special_tips_text(int hour) {
    if (hour == 12) return "特别时间: 12:00-13:00护送和打劫成功可获得1.5倍收益";
    if (hour == 19) return "特别时间: 19:00-20:00护送和打劫成功可获得1.5倍收益";
    return "";
}

void KzQujingView::build() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double top = g_pos_top.y, left = g_pos_left.x, right = g_pos_right.x, bottom = g_pos_bottom.y;
    // Copied into the callbacks below; each tests it before reaching for the view or its labels.
    const auto alive = life_token();

    // 2. The road, its start brought to the screen's left edge.
    qujing_bg_ = std::make_shared<KzSprite>();
    qujing_bg_->set_sprite_from_frame_name("qu_jing");
    // The screen size stands in when the picture reports none, which makes drag_limit() 0.
    bg_size_ = qujing_bg_->get_content_size().value_or(LegacySize{g_screen_width, g_screen_height});
    qujing_bg_->set_position(c.x, c.y);
    if (qujing_bg_->core()) qujing_bg_->core()->setName("qujing_road");
    add_child(qujing_bg_, 1);
    // With a 1600 wide road on a 960 wide screen the centre moves from 480 to 800, putting the
    // left edge at 0. This is also the right-hand end of the drag range.
    qujing_bg_->run_action(engine::MoveBy::create(0.3, drag_limit(), 0));

    // The strip behind the texts at the top.
    auto strip = std::make_shared<KzLayerColor>(LegacyColor{0, 0, 0, 150}, g_screen_width, 120 * res);
    strip->set_position(left, top - 120 * res);
    add_child(strip, 5);

    // 1. Close.
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "exit_bg",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(right - 40 * res, top - 40 * res);
    if (close_button_->core()) close_button_->core()->setName("qujing_close");
    add_child(close_button_, 100);

    // 3. Title.
    auto title = std::make_shared<KzSprite>();
    title->set_sprite_from_frame_name("hsqj_word");
    title->set_anchor_point(0, 0.5);
    title->set_position(left + 16 * res, top - 40 * res);
    add_child(title, 10);

    // 4. Silver, gold, bound gold.
    struct Box {
        // The label and id are pointers to the view's members, so one loop can fill the three
        // sets, and remove_listeners() finds the ids there later.
        const char* icon;
        uint16_t code;
        std::shared_ptr<KzLabelTTF>* label;
        int* id;
    };
    const Box boxes[] = {{"frameui_silver", KzAttrCode::SILVER, &silver_ttf_, &silver_id_},
                         {"frameui_gold", KzAttrCode::GOLD, &gold_ttf_, &gold_id_},
                         {"frameui_bindgold", KzAttrCode::BIND_GOLD, &bind_gold_ttf_, &bind_gold_id_}};
    auto d = dispacher();
    for (int i = 0; i < 3; ++i) {
        const Box& box = boxes[i];
        // The columns start from 300, 460 and 620 units right of the screen's left edge, before
        // scaling.
        const double x = left + (300 + i * 160) * res, y = top - 40 * res;
        auto icon = std::make_shared<KzSprite>();
        icon->set_sprite_from_frame_name(box.icon);
        // As high as the amount's line, so that its glyphs read; the amount follows it.
        const double icon_width = kz_fit_height(*icon, 26 * res);
        icon->set_anchor_point(0, 0.5);
        icon->set_position(x - 13 * res, y);
        add_child(icon, 10);
        const auto value = player_model_ ? player_model_->get_val(box.code).value_or(0) : 0;
        auto label = text(KzUtil::transfor_wan(value), 20, x - 13 * res + icon_width + 9 * res, y);
        add_child(label, 10);
        *box.label = label;
        // Without a dispatcher the amounts keep the values read here. The listener holds the label
        // itself, hence the extra test that it has not been removed.
        if (d)
            *box.id = d->registe_dispacher(box.code, [label, alive](int v) {
                if (!alive.expired() && !label->is_removed()) label->set_string(KzUtil::transfor_wan(v));
            });
    }

    // 5, 6. Robberies left, with the button that buys one.
    const double line = top - 90 * res;
    dajie_ttf_ = text(dajie_text(count_of(COUNT_CTRL_QUJING_DAJIE)), 20, left + 20 * res, line);
    add_child(dajie_ttf_, 10);
    auto plus = std::make_shared<KzButton>(
        "plist", "frameui_add_sprite",
        [alive] {
            if (alive.expired()) return;
            // The confirm handler uses nothing of the view and looks the controller up when
            // pressed, so it still works if the map has closed behind the box.
            KzAlert::create("是否花费10元宝增加一次打劫次数？", ALERT_OKCANCEL, [] {
                if (auto controller = kz_qujing_controller())
                    controller->sent_qujing_times(KzQujingMng::QUJING_TIMES_DAJIE);
            });
        },
        TOUCH_LAYER_VIEW - 1, std::string("+"), 40.0);
    // Shrinks the button to 34 units high but does not enlarge it: a height of 68 at scale 1 gives
    // 0.5, a height of 20 stays at 1. The height test avoids dividing by zero.
    if (const auto size = plus->get_content_size(); size && size->height > 0)
        plus->set_scale(std::min(1.0, 34 * res / size->height));
    plus->set_position(left + 182 * res, line);
    if (plus->core()) plus->core()->setName("qujing_buy_dajie");
    buy_dajie_btn_ = plus;
    add_child(plus, 10);

    // 7. Escorts left.
    qujing_left_ttf_ = text(left_text(count_of(COUNT_CTRL_QUJING_LEFT)), 20, left + 225 * res, line);
    add_child(qujing_left_ttf_, 10);
    if (auto cm = counts()) {
        dajie_id_ = cm->register_dispatcher(COUNT_CTRL_QUJING_DAJIE, [label = dajie_ttf_, alive](int64_t v) {
            if (!alive.expired() && !label->is_removed()) label->set_string(dajie_text(v));
        });
        left_id_ = cm->register_dispatcher(COUNT_CTRL_QUJING_LEFT, [label = qujing_left_ttf_, alive](int64_t v) {
            if (!alive.expired() && !label->is_removed()) label->set_string(left_text(v));
        });
    }
    // Set even when a manager was absent; remove_listeners() looks both up again and skips the one
    // it cannot find.
    listening_ = true;

    // 8. The own escort's time left.
    time_ttf_ = text("护送剩余时间: 0:0", 20, left + 450 * res, line);
    add_child(time_ttf_, 10);

    // 9. The set-up window.
    auto husong = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) open_husong_view();
        },
        TOUCH_LAYER_VIEW - 1, std::string("护送取经"), 24.0);
    husong->set_position(right - 100 * res, bottom + 50 * res);
    if (husong->core()) husong->core()->setName("qujing_husong");
    add_child(husong, 10);

    // 10. The bonus-hour notice.
    special_ttf_ = text("", 20, c.x, top - 140 * res, 0.5);
    special_ttf_->set_color(KzColor::create(KzColor::TITLE));
    add_child(special_ttf_, 10);
}

// Fills both texts at once, so that the placeholder time does not stand until the clock first
// ticks.
void KzQujingView::start() {
    if (auto controller = kz_qujing_controller()) controller->start_timer();
    update_info();
    update_special_tips();
}

void KzQujingView::open_husong_view() {
    husong_view_ = KzHusongView::create();
    husong_view_->show();
}

// With no escort manager the time reads as zero.
void KzQujingView::update_info() {
    auto mng = kz_qujing_mng();
    const int64_t r = mng ? mng->remaining(KzQujingMng::now()) : 0;
    if (time_ttf_) time_ttf_->set_string(remaining_text(r));
}

// The bonus hour is judged in the device's local time zone, on the same clock as the escort times.
void KzQujingView::update_special_tips() {
    const std::time_t t = static_cast<std::time_t>(KzQujingMng::now());
    std::tm local{};
    localtime_r(&t, &local);
    if (special_ttf_) special_ttf_->set_string(special_tips_text(local.tm_hour));
}

// Expects no picture for this owner yet: the list entry is simply overwritten, which would leave
// an older picture on the road, so update_node() removes it first. As a child of the road, the
// picture moves along with a drag.
void KzQujingView::add_node_(const KzQujingNode& node) {
    if (!qujing_bg_) return;
    const auto alive = life_token();
    auto picture = std::make_shared<KzQujing>(
        node,
        [this, alive](int64_t pid) {
            if (!alive.expired()) open_tips(pid);
        },
        [this, alive](int64_t pid) {
            if (!alive.expired()) remove_node_(pid);
        });
    qujing_bg_->add_child(picture, 2);
    node_sprite_list_[node.pid_] = picture;
    picture->set_distance(bg_size_.width);
    picture->refresh_pos();
}

void KzQujingView::remove_node_(int64_t pid) {
    const auto it = node_sprite_list_.find(pid);
    if (it == node_sprite_list_.end()) return;
    // Moving the pointer out keeps the picture alive until this function ends, which matters
    // because the picture's own callback can lead here. An unknown id has already returned.
    auto picture = std::move(it->second);
    node_sprite_list_.erase(it);
    picture->stop_all_actions();
    picture->remove_from_parent();
}

// Stops a rebuild still running before starting another. The loader works on a copy of the nodes,
// since the manager's map may change while it is suspended.
void KzQujingView::update_all_nodes() {
    if (load_delay_) load_delay_->stop();
    std::vector<KzQujingNode> nodes;
    if (auto mng = kz_qujing_mng())
        for (const auto& [pid, node] : mng->qujing_nodes_) nodes.push_back(node);
    load_delay_ = std::make_unique<KzLoadDelay>(
        [this, nodes](KzLoadDelay& loader) -> KzLoadDelay::Body {
            // The ids are gathered first because remove_node_() erases from the list, which would
            // invalidate the iterator of a loop running over it.
            std::vector<int64_t> ids;
            for (const auto& [pid, picture] : node_sprite_list_) ids.push_back(pid);
            for (int64_t pid : ids) remove_node_(pid);
            for (const auto& node : nodes) {
                add_node_(node);
                // Suspends after each caravan, so the road fills up gradually and not in one long
                // step.
                co_await loader.delay();
            }
        });
}

// An owner not yet on the road is added whatever the kind. For a known one, kind 1 replaces the
// picture with a new one, and other kinds hand the new data to the existing picture.
void KzQujingView::update_node(const KzQujingNode& node, int kind) {
    const auto it = node_sprite_list_.find(node.pid_);
    if (it == node_sprite_list_.end()) {
        add_node_(node);
        return;
    }
    if (kind == 1) {
        remove_node_(node.pid_);
        add_node_(node);
        return;
    }
    it->second->set_node(node);
}

// The card is filled from the node the picture holds, not from the manager, and opens at the
// picture's place on screen, or at the centre if that cannot be worked out.
void KzQujingView::open_tips(int64_t pid) {
    const auto it = node_sprite_list_.find(pid);
    if (it == node_sprite_list_.end()) return;
    auto layers = kz_layer_mng();
    if (!layers) return;
    const auto at = it->second->convert_to_world_space().value_or(g_pos_center);
    auto tip = std::make_shared<KzQujingTips>(KzQujingTips::TIPS_QUJING_WIDTH * g_res,
                                              KzQujingTips::TIPS_QUJING_HEIGHT * g_res, TOUCH_LAYER_TIPS);
    tip->set_tips_position(at);
    tip->config_qujing_tips(it->second->node_.escort(), KzQujingMng::now());
    layers->add_tips(tip);
}

// Reached from both close() and the destructor; the flag makes the second call do nothing, so no
// id is given back twice.
void KzQujingView::remove_listeners() {
    if (!listening_) return;
    listening_ = false;
    if (auto d = dispacher()) {
        d->delete_dispacher(KzAttrCode::SILVER, silver_id_);
        d->delete_dispacher(KzAttrCode::GOLD, gold_id_);
        d->delete_dispacher(KzAttrCode::BIND_GOLD, bind_gold_id_);
    }
    if (auto cm = counts()) {
        cm->unregister_dispacher(COUNT_CTRL_QUJING_DAJIE, dajie_id_);
        cm->unregister_dispacher(COUNT_CTRL_QUJING_LEFT, left_id_);
    }
}

void KzQujingView::close() {
    // Holds a reference to the view until the end, because closing the layer may drop the last
    // other one and remove_listeners() still reads members afterwards. The loader is stopped first
    // so that it adds no more pictures to a closing map.
    auto keep = self();
    if (load_delay_) load_delay_->stop();
    KzLayerView::close();
    remove_listeners();
}

static KzModuleRegistrar registrar("legacy.Qujing.KzQujingView", [] { return std::any{}; });
