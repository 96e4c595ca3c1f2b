/*
 * Builds a message box from parts placed around the screen centre and puts it on the top layer.
 * Control runs from create through the constructor to config_alert, which wires each button to
 * on_ok, on_cancel or on_noshow. The first two run the caller's callback and then take the alert
 * off its parent, while the box only flips a value and reports it. KzAlertController is a separate
 * store of flags that the alert neither reads nor writes, so a caller joins the two through the
 * no-show callback.
 */
#include "src/legacy/Misc/KzAlert.hpp"

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr double kWidth = 470;
constexpr double kHeight = 290;
// The extra 40 makes room for the do-not-show-again box. At 330 the panel's lower edge is 35 below
// the centre, the box 65 below and the buttons 125 below; at 290 the box would sit at 45 below,
// inside a panel that reaches 55 below.
constexpr double kHeightWithBox = 330;
constexpr double kAreaWidth = 420;
constexpr double kAreaHeight = 150;
constexpr int kButtonZ = 4;
constexpr int kAlertZ = 99999;

// The full set of keys the controller stores. clear() seeds them and set_noshow_alert changes only
// keys already present, so a new confirmation needs its key listed here before its flag can be
// kept.
const char* const kNoshowKeys[] = {"destiny_gold", "stove_engrave_gold", "dayreward_buygold", "qujing_stage"};
}  // namespace

std::shared_ptr<KzAlert> KzAlert::create(const std::string& str, int alert_type, std::function<void()> ok_cb,
                                         std::function<void()> cancel_cb, std::optional<std::string> ok_str,
                                         std::optional<std::string> cancel_str, bool noshow_flag,
                                         std::function<void(bool)> noshow_func) {
    // The alert is complete before it is attached. Constructing a KzAlert directly gives one that
    // is on no layer.
    auto alert =
        std::make_shared<KzAlert>(str, alert_type, std::move(ok_cb), std::move(cancel_cb), std::move(ok_str),
                                  std::move(cancel_str), noshow_flag, std::move(noshow_func));
    auto layer_mng = kz_layer_mng();
    auto top = layer_mng ? layer_mng->get_layer(SHOW_LAYER_TOP) : nullptr;
    if (top)
        top->add_child(alert, kAlertZ);
    else
        trace("[ERR] [KzAlert] no top layer to show the alert on");
    return alert;
}

KzAlert::KzAlert(const std::string& str, int alert_type, std::function<void()> ok_cb,
                 std::function<void()> cancel_cb, std::optional<std::string> ok_str,
                 std::optional<std::string> cancel_str, bool noshow_flag,
                 std::function<void(bool)> noshow_func)
    : ok_callback(std::move(ok_cb)),
      cancel_callback(std::move(cancel_cb)),
      noshow_flag_(noshow_flag),
      noshow_callback_(std::move(noshow_func)),
      width_(kWidth),
      height_(noshow_flag ? kHeightWithBox : kHeight) {
    // Uses the height chosen in the initialiser list from noshow_flag; config_alert reads the same
    // height_, so both must be settled before it runs.
    set_content_size(width_, height_);
    // Modal: every touch that reaches the alert stops here.
    register_touch_handler([](const std::string& phase, double, double, int) { return phase == PHASE_BEGAN; },
                           TOUCH_LAYER_TOP);
    set_enable_touch(true);
    // The locale texts replace only an absent label. A label passed as an empty string is kept as
    // it is.
    config_alert(str, alert_type, ok_str.value_or(KzStr::text("ALERT_OK")),
                 cancel_str.value_or(KzStr::text("ALERT_CANCEL")));
}

void KzAlert::config_alert(const std::string& str, int alert_type, const std::string& ok_str,
                           const std::string& cancel_str) {
    const LegacyPoint C = g_pos_center;
    const double h = height_;

    auto box = KzUtil::create_bg1(width_, h);
    box->set_anchor_point(0.5, 0.5);
    box->set_position(C.x, C.y);
    add_child(box);

    auto title = std::make_shared<KzLabelTTF>("提示", "Arial", 32);
    title->set_color(KzColor::create(KzColor::TITLE));
    title->set_anchor_point(0.5, 0.5);
    title->set_position(C.x, C.y + h / 2 - 30);
    add_child(title);

    // The centre of the text panel, measured from the box's top edge so that the title keeps its
    // room. With height 290 it lies 145 - 125 = 20 above the screen centre, with 330 it lies 40
    // above.
    const LegacyPoint P{C.x, C.y + h / 2 - 125};
    auto panel = KzUtil::create_bg2(kAreaWidth, kAreaHeight);
    panel->set_anchor_point(0.5, 0.5);
    panel->set_position(P.x, P.y);
    add_child(panel);

    msg_area_ =
        std::make_shared<KzLayerMask>(kAreaWidth, kAreaHeight, makeColor4(125, 125, 125, 0), TOUCH_LAYER_TOP);
    // Half the size is taken off because the panel is placed by its centre: the offsets of 210 and
    // 75 lay the area exactly over it.
    msg_area_->set_position(P.x - kAreaWidth / 2, P.y - kAreaHeight / 2);
    msg_area_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);
    add_child(msg_area_);
    // A direct child of the area: clipped by it, never scrolled.
    msg_label_ = std::make_shared<KzLabelTTF>(str, "Arial", 25, LegacySize{410, 130}, 1, 1);
    msg_label_->set_anchor_point(0.5, 0.5);
    // In the area's own coordinates, so its middle is (210, 75). The 410 by 130 label leaves a
    // margin of 5 at the sides and 10 above and below.
    msg_label_->set_position(kAreaWidth / 2, kAreaHeight / 2);
    msg_area_->add_child(msg_label_);

    // The button closures hold a raw this, so each checks this token before using it. A strong
    // pointer would make a cycle, as the alert owns the buttons and they own the closures.
    const auto alive = life_token();
    const double button_y = C.y - h / 2 + 40;
    // The priority is one less than the alert's own TOUCH_LAYER_TOP, which lets the button see a
    // touch before the modal handler swallows it. The other two buttons follow the same rule.
    ok_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_ok();
        },
        TOUCH_LAYER_TOP - 1, ok_str);
    ok_button_->set_anchor_point(0.5, 0.5);
    // A lone OK sits in the middle; otherwise it moves 100 left, mirroring Cancel at 100 right.
    ok_button_->set_position(alert_type == ALERT_OK ? C.x : C.x - 100, button_y);
    add_child(ok_button_, kButtonZ);

    if (alert_type == ALERT_OKCANCEL) {
        cancel_button_ = std::make_shared<KzButton>(
            "plist", "frameui_normalbutton",
            [this, alive] {
                if (!alive.expired()) on_cancel();
            },
            TOUCH_LAYER_TOP - 1, cancel_str);
        cancel_button_->set_anchor_point(0.5, 0.5);
        cancel_button_->set_position(C.x + 100, button_y);
        add_child(cancel_button_, kButtonZ);
    }

    // The flag alone decides whether the box appears; a missing noshow callback just means that
    // presses are not reported.
    if (noshow_flag_) {
        noshow_button_ = std::make_shared<KzSelectButton>(
            "plist", "frameui_noshow_unsel", std::string("frameui_noshow_sel"), std::nullopt,
            [this, alive] {
                if (!alive.expired()) on_noshow();
            },
            TOUCH_LAYER_TOP - 1, std::string(""));
        noshow_button_->set_anchor_point(0.5, 0.5);
        noshow_button_->set_position(C.x, C.y - h / 2 + 100);
        noshow_button_->set_select_status(false);
        // A press does not enlarge the box.
        noshow_button_->set_method("set_selected", [](KzEventDispatcher*, const KzArgs&) {});
        add_child(noshow_button_, kButtonZ);
    }
}

void KzAlert::on_ok() {
    // Keeps the alert alive to the end of the method, even if the callback drops the last other
    // reference to it.
    auto keep = self();
    // Runs a copy, so the callback may replace ok_callback while it executes. The alert is still
    // on its layer at this point and is removed only afterwards.
    if (auto cb = ok_callback) cb();
    remove_from_parent();
}

void KzAlert::on_cancel() {
    auto keep = self();
    if (auto cb = cancel_callback) cb();
    // Cancelling withdraws the choice: a box ticked earlier has already reported true, and this
    // reports false. It is also sent when the box was never ticked. OK sends nothing, so a tick
    // stands.
    if (noshow_flag_ && noshow_callback_) noshow_callback_(false);
    remove_from_parent();
}

void KzAlert::on_noshow() {
    // Flipped first, so the picture and the callback both get the new value: the first press
    // reports true, the second false. The report goes out at once, without waiting for OK.
    noshow_value_ = !noshow_value_;
    noshow_button_->set_select_status(noshow_value_);
    if (noshow_callback_) {
        trace(std::string("KzAlert:config_alert noshow_value_ : ") + (noshow_value_ ? "true " : "false "));
        noshow_callback_(noshow_value_);
    }
}

// ---- KzAlertController ----

void KzAlertController::clear() {
    // Assigns false instead of erasing, because the presence of a key is what makes it settable.
    for (const char* key : kNoshowKeys) noshow_cb_[key] = false;
}

void KzAlertController::set_noshow_alert(const std::string& key, bool value) {
    auto it = noshow_cb_.find(key);
    // An unknown key is ignored without a trace line and adds no entry.
    if (it != noshow_cb_.end()) it->second = value;
}

std::optional<bool> KzAlertController::get_noshow_alert(const std::string& key) const {
    auto it = noshow_cb_.find(key);
    // Keeps an unknown key distinct from a known one whose flag is false.
    if (it == noshow_cb_.end()) return std::nullopt;
    return it->second;
}

namespace {
// Its constructor runs during static initialisation. MEMBER is a compile-time constant, so it is
// ready whatever order the static objects start in.
struct FileMember {
    FileMember() { KzSession::file_member<KzAlertController>(KzAlertController::MEMBER); }
} file_member;
}  // namespace

static KzModuleRegistrar registrar("legacy.Misc.KzAlert", [] { return std::any{}; });
