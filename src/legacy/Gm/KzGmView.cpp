/*
 * Lays out the message form around the screen centre and handles its input. One touch handler
 * moves the keyboard between the two fields, while the send button runs on_send, which checks both
 * fields, hands them to the session's controller and closes the form. The close button and on_send
 * both end in close, which gives up the keyboard before the base class closes the view.
 */
#include "src/legacy/Gm/KzGmView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Gm/KzGmController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
// The field plates go one step lower than this, so each input is drawn over its own plate.
constexpr int kTopZ = 20;
constexpr double kFieldWidth = 440;
}  // namespace

KzGmView::KzGmView() {
    name_ = "KzGmView";
    width_ = WIDTH;
    height_ = HEIGHT;
    const LegacyPoint c = g_pos_center;
    const auto alive = life_token();
    auto frame = KzUtil::create_bg1(WIDTH, HEIGHT);
    frame->set_anchor_point(0.5, 0.5);
    frame->set_position(c.x, c.y);
    add_child(frame);
    auto heading = std::make_shared<KzLabelTTF>("G M", "Arial", 28);
    heading->set_color(LegacyColor{255, 255, 255});
    heading->set_anchor_point(0.5, 0.5);
    heading->set_position(c.x, c.y + HEIGHT / 2 - 35);
    add_child(heading, kTopZ);
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    // The button sits 25 in from the frame's top right corner: with the centre at (480, 320) that
    // is (730, 495).
    close_button_->set_position(c.x + WIDTH / 2 - 25, c.y + HEIGHT / 2 - 25);
    if (close_button_->core()) close_button_->core()->setName("gm_close");
    add_child(close_button_, kTopZ);

    // Adds a plate with an input on it and returns the input; y is the middle of both. The plate
    // is centred by its anchor and the input is shifted by half its size. For the title with c.y
    // at 320, y is 415, the plate spans 390 to 440 and the input starts at 393.
    auto field = [&](const char* placeholder, double y, double h, const char* node) {
        auto bg = KzUtil::create_bg3(kFieldWidth + 10, h + 6);
        bg->set_anchor_point(0.5, 0.5);
        bg->set_position(c.x, y);
        add_child(bg, kTopZ - 1);
        auto input = std::make_shared<KzCursorTextField>(placeholder, kFieldWidth, h);
        input->set_position(c.x - kFieldWidth / 2, y - h / 2);
        if (input->core()) input->core()->setName(node);
        add_child(input, kTopZ);
        return input;
    };
    input_title_ = field("输入要发送给GM的标题", c.y + 95, 44, "gm_title");
    input_content_ = field("请输入邮件内容……", c.y - 25, 150, "gm_content");
    // The touch handler and close walk this list, so a field left out of it would neither gain nor
    // lose the keyboard there.
    input_text_ = {input_title_, input_content_};

    auto send = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_send();
        },
        TOUCH_LAYER_VIEW - 1, std::string("发送"), 24.0);
    send->set_position(c.x, c.y - HEIGHT / 2 + 40);
    if (send->core()) send->core()->setName("gm_send");
    add_child(send, kTopZ);

    register_touch_func([this, alive](double x, double y) {
        if (alive.expired()) return true;
        // The field under the touch takes the keyboard, the other gives it up.
        std::shared_ptr<KzCursorTextField> hit;
        for (const auto& input : input_text_)
            if (input->is_in_pos(x, y)) hit = input;
        // The other field lets go before the touched one takes the keyboard, so the two do not
        // compete for it. A touch on neither leaves hit null and releases both.
        for (const auto& input : input_text_)
            if (input != hit) input->focus(false);
        if (hit) hit->focus(true);
        return true;
    });
}

void KzGmView::on_send() {
    const std::string title = input_title_->get_string();
    const std::string text = input_content_->get_string();
    // The title is tested first, so with both fields empty only the title alert appears.
    if (title.empty()) {
        KzAlert::create("请输入邮件标题");
        return;
    }
    if (text.empty()) {
        KzAlert::create("请输入邮件内容");
        return;
    }
    if (auto gm = kz_gm_controller()) gm->send_gm_mail(title, text);
    close();
}

void KzGmView::close() {
    // The focus is released while the inputs are still part of an open form, and again harmlessly
    // for the field that does not hold it.
    for (const auto& input : input_text_) input->focus(false);
    KzLayerView::close();
}

namespace {
const KzModuleRegistrar reg("legacy.Gm.KzGmView", [] { return std::any{}; });
}
