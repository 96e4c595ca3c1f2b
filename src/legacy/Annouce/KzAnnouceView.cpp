/*
 * Builds the whole board in the constructor from an optional reply; show() then attaches it to the
 * current scene. The background and the confirm button are made before the reply is examined, so a
 * missing or malformed reply still gives a board that can be closed. The texts are stacked in a
 * clipping layer, whose scrolling is set up last from the height they reached. The button closes
 * through the controller, which also gives up its reference to the view.
 */
#include "src/legacy/Annouce/KzAnnouceView.hpp"

#include "src/legacy/Annouce/KzAnnouceController.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {
constexpr double kGap = 5;
// At g_res 1 the clipping layer is 780 - 40 = 740 wide, so a text of 720 starting at x 10 leaves
// 10 on either side.
constexpr double kTextWidth = 720;
constexpr int kOddColor = 6;   // names and values
constexpr int kEvenColor = 1;  // text
}  // namespace

KzAnnouceView::KzAnnouceView(std::optional<nlohmann::json> reply) : announce_respone_(std::move(reply)) {
    width_ = 780 * g_res;
    height_ = 530 * g_res;
    const LegacyPoint C = g_pos_center;
    // Modal.
    register_touch_handler([](const std::string& phase, double, double, int) { return phase == PHASE_BEGAN; },
                           TOUCH_LAYER_ANNOUNCE);
    frame_node_ = std::make_shared<KzSpriteBatchNode>("file", "frameui/frameui.png", 50);
    add_child(frame_node_);

    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(C.x, C.y);
    add_child(bg);

    close_button_ = std::make_shared<KzButton>(
        "plist", "frameui_chengsebutton",
        [] {
            // Asks the session for the controller at the tap, so the handler needs no pointer to
            // this view.
            if (auto c = KzSession::get<KzAnnouceController>(KzAnnouceController::MEMBER)) c->close_announceview();
        },
        TOUCH_LAYER_ANNOUNCE, std::string("确定"));
    close_button_->set_anchor_point(0.5, 0.5);
    close_button_->set_position(C.x, C.y - height_ / 2 + 40);
    add_child(close_button_, 1);

    // From here on mask_layer_ stays null and labels_ empty when the reply is unusable; code that
    // uses them has to allow for that.
    if (!announce_respone_ || !announce_respone_->is_object()) return;
    const nlohmann::json& reply_json = *announce_respone_;

    auto title_it = reply_json.find("title");
    const std::string title = title_it != reply_json.end() && title_it->is_string() ? title_it->get<std::string>() : "";
    const LegacyPoint title_pos{C.x, C.y + height_ / 2 - 40};
    // This label only measures the title, because the backing needs its width and is drawn first;
    // add_label_ttf then makes the visible one.
    auto title_label = std::make_shared<KzLabelTTF>(title, "Arial", 25);
    const double title_width = title_label->get_content_size() ? title_label->get_content_size()->width : 0;
    KzLayerView::config_button_bg(*frame_node_, KzResourceName::BUTTONBG_1, title_width, 60, title_pos);
    add_label_ttf(title, 25, title_pos, kOddColor, std::make_pair(0.5, 0.5));

    const double area_w = width_ - 40, area_h = height_ - 170;
    const LegacyPoint area_c{C.x, C.y + 5};
    auto panel = KzUtil::create_bg2(area_w + 10, area_h + 10);
    panel->set_anchor_point(0.5, 0.5);
    panel->set_position(area_c.x, area_c.y);
    add_child(panel);

    mask_layer_ = std::make_shared<KzLayerMask>(area_w, area_h, makeColor4(0, 0, 0, 0), TOUCH_LAYER_ANNOUNCE);
    // The layer is placed by its lower left corner, hence half the area is taken off the centre.
    mask_layer_->set_position(area_c.x - area_w / 2, area_c.y - area_h / 2);
    add_child(mask_layer_);

    // Height taken so far, gaps included. At g_res 1 the area is 360 high: a first text 24 high
    // has its top at 355 and brings used to 29, a second 48 high has its top at 326 and brings it
    // to 82.
    double used = 0;
    auto texts = reply_json.find("announce");
    if (texts != reply_json.end() && texts->is_array()) {
        size_t place = 0;
        for (const auto& text : *texts) {
            ++place;
            // An entry that is not a string is shown as its JSON text, so the number 5 appears as
            // "5".
            const std::string line = text.is_string() ? text.get<std::string>() : text.dump();
            auto label = std::make_shared<KzLabelTTF>(line, "Arial", 20, LegacySize{kTextWidth, 0}, 0, 0);
            // place is already 1 for the first text, which therefore takes the odd colour.
            label->set_color(KzColor::create(place % 2 == 1 ? kOddColor : kEvenColor));
            label->set_anchor_point(0, 1);
            label->set_position(10, area_h - kGap - used);
            mask_layer_->add_layer_object(label);
            const auto size = label->get_content_size();
            used += (size ? size->height : 0) + kGap;
            labels_.push_back(label);
        }
    }
    // Must follow the loop, since it needs the total height of the texts.
    mask_layer_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, used);
}

void KzAnnouceView::show() {
    auto scene = kz_current_scene();
    if (!scene) return;
    // shared_from_this needs an owning shared_ptr, so a board has to be created through one and
    // cannot show itself from its constructor.
    scene->add_child(std::static_pointer_cast<KzNode>(shared_from_this()), SHOW_LAYER_TOP);
}

void KzAnnouceView::close() {
    // Only detaches the board; the controller's announce_view_ keeps the object alive until it is
    // reset.
    remove_from_parent();
}

static KzModuleRegistrar registrar("legacy.Annouce.KzAnnouceView", [] { return std::any{}; });
