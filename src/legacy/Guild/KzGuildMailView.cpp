/*
 * Passes the player id found in guild_mail_info_ at the moment of the press, not at construction,
 * to the registered listener, together with the event of the button pressed.
 */
#include "src/legacy/Guild/KzGuildMailView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzGuildMailView::KzGuildMailView(std::optional<double> width, std::optional<double> height)
    : width_(width.value_or(417)), height_(height.value_or(200)) {
    name_ = "KzGuildMailView";
    set_content_size(width_, height_);
    // The button lambdas hold a raw this, so each tests the token before it touches the view.
    const auto alive = life_token();
    agree_button_ = GuildViewHelper::create_button(
        "批准",
        [this, alive] {
            if (!alive.expired()) on_press(EVENT_GUILD_MAIL_AGREE_APPLY);
        },
        "guild_mail_agree");
    agree_button_->set_position(90, 40);
    add_child(agree_button_);
    refuse_button_ = GuildViewHelper::create_button(
        "拒绝",
        [this, alive] {
            if (!alive.expired()) on_press(EVENT_GUILD_MAIL_DISAGREE_APPLY);
        },
        "guild_mail_refuse");
    refuse_button_->set_position(width_ - 90, 40);
    add_child(refuse_button_);
}

void KzGuildMailView::on_press(int event) {
    // Two things can be absent, the mail info and the player id inside it; either one ends in the
    // alert, and the listener is not called.
    if (!guild_mail_info_ || !guild_mail_info_->player_id_) {
        KzAlert::create("没有玩家信息", ALERT_OK);
        return;
    }
    if (listener_) listener_(event, *guild_mail_info_->player_id_);
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildMailView", [] { return std::any{}; });
