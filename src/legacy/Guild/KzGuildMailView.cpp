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

KzGuildMailInfo KzGuildMailView::parse_op_text(const std::string& text) {
    KzGuildMailInfo info;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string entry = text.substr(start, end - start);
        const size_t comma = entry.find(',');
        if (comma != std::string::npos) {
            info.type_ = entry.substr(0, comma);
            info.player_id_ = entry.substr(comma + 1);
        }
        start = end + 1;
    }
    return info;
}

void KzGuildMailView::on_press(int event) {
    if (!guild_mail_info_ || !guild_mail_info_->player_id_) {
        KzAlert::create("没有玩家信息", ALERT_OK);
        return;
    }
    if (listener_) listener_(event, *guild_mail_info_->player_id_);
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildMailView", [] { return std::any{}; });
