/*
 * Builds a modal two-button dialog around g_pos_center and wires its touches. The factory
 * constructs it and hangs it on the top layer; the constructor lays out the background, title,
 * content and buttons, then registers a touch handler behind the buttons. A button tap goes
 * through a life-token check to on_ok or on_cancel, which runs the stored callback first and
 * detaches the dialog afterwards. That order lets a callback still read the typed text through
 * get_input_string.
 */
#include "src/legacy/Friend/KzAddDialog.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr double kAreaWidth = 420;
constexpr double kAreaHeight = 150;
constexpr double kInputWidth = 320;
constexpr double kInputHeight = 50;
constexpr int kDialogZ = 99998;
// Text, input and buttons are added at this z, while the two large backgrounds are added without
// one, so the contents do not depend on the order of the add_child calls.
constexpr int kTopZ = 4;
}  // namespace

std::shared_ptr<KzAddDialog> KzAddDialog::create(const std::string& title, const std::string& text, int kind,
                                                 std::function<void()> ok_callback,
                                                 std::function<void()> cancel_callback,
                                                 std::optional<std::string> ok_str,
                                                 std::optional<std::string> cancel_str,
                                                 std::optional<std::string> input_text) {
    // Missing button labels are replaced by the localized defaults here, so the constructor can
    // take plain strings.
    auto dialog = std::make_shared<KzAddDialog>(title, text, kind, std::move(ok_callback), std::move(cancel_callback),
                                                ok_str.value_or(KzStr::text("ALERT_OK")),
                                                cancel_str.value_or(KzStr::text("ALERT_CANCEL")), input_text);
    auto layer_mng = kz_layer_mng();
    auto top = layer_mng ? layer_mng->get_layer(SHOW_LAYER_TOP) : nullptr;
    // The layer takes shared ownership. Without a top layer the dialog is still returned but not
    // shown, and it lives just as long as the caller holds the result.
    if (top)
        top->add_child(dialog, kDialogZ);
    else
        trace("[ERR] [KzAddDialog] no top layer to show the dialog on");
    return dialog;
}

KzAddDialog::KzAddDialog(const std::string& title, const std::string& text, int kind,
                         std::function<void()> ok_callback, std::function<void()> cancel_callback,
                         const std::string& ok_str, const std::string& cancel_str,
                         const std::optional<std::string>& input_text)
    : kind_(kind), ok_callback_(std::move(ok_callback)), cancel_callback_(std::move(cancel_callback)) {
    name_ = "KzAddDialog";
    const LegacyPoint C = g_pos_center;
    set_content_size(WIDTH, HEIGHT);
    auto box = KzUtil::create_bg1(WIDTH, HEIGHT);
    box->set_anchor_point(0.5, 0.5);
    box->set_position(C.x, C.y);
    add_child(box);
    auto title_label = std::make_shared<KzLabelTTF>(title, "Arial", 32);
    title_label->set_color(KzColor::create(KzColor::TITLE));
    title_label->set_anchor_point(0.5, 0.5);
    title_label->set_position(C.x, C.y + HEIGHT / 2 - 30);
    add_child(title_label, kTopZ);
    // Centre of the content panel: with HEIGHT 290 this is C.y + 145 - 125 = C.y + 20, so the
    // 150-high panel spans C.y - 55 to C.y + 95, between the title at C.y + 115 and the buttons at
    // C.y - 105.
    const LegacyPoint area{C.x, C.y + HEIGHT / 2 - 125};
    auto panel = KzUtil::create_bg2(kAreaWidth, kAreaHeight);
    panel->set_anchor_point(0.5, 0.5);
    panel->set_position(area.x, area.y);
    add_child(panel);

    // Any other kind takes the text branch and leaves input_ null, which the touch handler,
    // get_input_string and both button methods test for. input_text has no effect there.
    if (kind == DIALOG_INPUT_TEXT) {
        if (!text.empty()) {
            text_label_ = std::make_shared<KzLabelTTF>(text, "Arial", 25);
            text_label_->set_anchor_point(0.5, 0.5);
            text_label_->set_position(area.x, area.y + 40);
            add_child(text_label_, kTopZ);
        }
        auto input_bg = KzUtil::create_bg3(kInputWidth + 10, kInputHeight);
        input_bg->set_anchor_point(0.5, 0.5);
        input_bg->set_position(area.x, area.y - 25);
        add_child(input_bg, kTopZ);
        input_ = std::make_shared<KzCursorTextField>("输入玩家名字...", kInputWidth, kInputHeight - 6);
        // The field is placed by its lower left corner, unlike its centred background: 320 x 44
        // around (area.x, area.y - 25) puts that corner at (area.x - 160, area.y - 47).
        input_->set_position(area.x - kInputWidth / 2, area.y - 25 - (kInputHeight - 6) / 2);
        if (input_text) input_->set_string(*input_text);
        if (input_->core()) input_->core()->setName("add_dialog_input");
        add_child(input_, kTopZ);
    } else {
        // The text box is 420 - 10 = 410 wide, which leaves a margin of 5 on either side of the
        // panel.
        text_label_ = std::make_shared<KzLabelTTF>(text, "Arial", 25, LegacySize{kAreaWidth - 10, 0}, 1, 1);
        text_label_->set_anchor_point(0.5, 0.5);
        text_label_->set_position(area.x, area.y);
        add_child(text_label_, kTopZ);
    }

    // The handlers capture a raw this, since a shared pointer kept inside the dialog's own buttons
    // would be a cycle that never frees it. The token tells them whether the dialog still exists
    // before they touch it.
    const auto alive = life_token();
    const double button_y = C.y - HEIGHT / 2 + 40;
    // The buttons use a priority one below the dialog's own handler. That handler claims a touch
    // wherever it begins, so the buttons have to be asked before it.
    ok_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_ok();
        },
        TOUCH_LAYER_TOP - 1, ok_str);
    ok_button_->set_position(C.x - 100, button_y);
    if (ok_button_->core()) ok_button_->core()->setName("add_dialog_ok");
    add_child(ok_button_, kTopZ);
    cancel_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_cancel();
        },
        TOUCH_LAYER_TOP - 1, cancel_str);
    cancel_button_->set_position(C.x + 100, button_y);
    if (cancel_button_->core()) cancel_button_->core()->setName("add_dialog_cancel");
    add_child(cancel_button_, kTopZ);

    // Modal: every touch stops here; one that begins on the input gives it the keyboard.
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            if (alive.expired() || phase != PHASE_BEGAN) return false;
            // A touch that begins outside the input passes false and so takes the keyboard away
            // again.
            if (input_) input_->focus(input_->is_in_pos(x, y));
            return true;
        },
        TOUCH_LAYER_TOP);
    set_enable_touch(true);
}

// A dialog with an input may return an empty string, which differs from no value; a caller that
// treats both alike has to fold them itself, as open_add_friend does with value_or.
std::optional<std::string> KzAddDialog::get_input_string() const {
    if (!input_) return std::nullopt;
    return input_->get_string();
}

void KzAddDialog::on_ok() {
    // Detaching can drop the last outside reference, so this one keeps the dialog alive until the
    // method returns.
    auto keep = self();
    // The callback is copied so that it survives a change of the member while it runs. It cannot
    // keep the dialog open: whatever it decides, the focus is released and the dialog removed.
    if (auto callback = ok_callback_) callback();
    if (input_) input_->focus(false);
    remove_from_parent();
}

void KzAddDialog::on_cancel() {
    auto keep = self();
    // Closing by this button follows the same order as on_ok; an empty callback is skipped and the
    // dialog just closes.
    if (auto callback = cancel_callback_) callback();
    if (input_) input_->focus(false);
    remove_from_parent();
}

namespace {
const KzModuleRegistrar reg("legacy.Friend.KzAddDialog", [] { return std::any{}; });
}
