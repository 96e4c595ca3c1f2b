/*
 * Builds the announcement editor: a titled layout as the backdrop, with the close button, the text
 * field and the confirm button added to the view after it. The field starts with the text passed
 * in, and confirming hands its current content to the edit callback unchecked, even when it is
 * empty. Neither button removes the editor; that is left to the callbacks.
 */
#include "src/legacy/Guild/KzEditGuildAnnounceView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

KzEditGuildAnnounceView::KzEditGuildAnnounceView(double width, double height, const std::optional<std::string>& text) {
    name_ = "KzEditGuildAnnounceView";
    set_content_size(width, height);
    layout_ = std::make_shared<KzGuildLayout>(width, height, "修改公告");
    // Above the screen under it: the editor takes every touch its parts leave.
    layout_->register_touch_handler(
        [](const std::string& phase, double, double, int) { return phase == std::string("began"); },
        TOUCH_LAYER_VIEW - 3);
    add_child(layout_);
    const auto alive = life_token();
    auto close = GuildViewHelper::create_close_back_button(*this, width, height, true, [this, alive] {
        if (!alive.expired() && close_callback_) close_callback_();
    });
    if (close->core_) close->core_->setName("guild_announce_close");
    auto field_bg = KzUtil::create_bg2(width - 50, 90);
    // The plate reaches from height / 2 - 40 to height / 2 + 50 and the field from height / 2 - 35
    // to height / 2 + 45, which leaves a rim of 5.
    field_bg->set_position(width / 2, height / 2 + 5);
    add_child(field_bg);
    input_ = std::make_shared<KzCursorTextField>("输入帮派公告", width - 60, 80, 0, "Arial", 20);
    input_->set_position(30, height / 2 - 35);
    input_->set_string(text.value_or(""));
    if (input_->core_) input_->core_->setName("guild_announce_input");
    if (auto scene = kz_current_scene()) input_->set_cur_scene(scene.get());
    add_child(input_, 2);
    ok_button_ = GuildViewHelper::create_button(
        "确定",
        [this, alive] {
            if (alive.expired()) return;
            // Keeps the editor, and with it edit_callback_ and input_, in existence if the
            // callback drops the last other reference.
            auto keep = self();
            if (edit_callback_) edit_callback_(input_->get_string());
        },
        "guild_announce_ok");
    ok_button_->set_position(width / 2, 42);
    add_child(ok_button_, 2);
}

static KzModuleRegistrar registrar("legacy.Guild.KzEditGuildAnnounceView", [] { return std::any{}; });
