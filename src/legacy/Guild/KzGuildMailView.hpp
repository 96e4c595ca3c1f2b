#pragma once
// The approval panel of a guild-application mail: "批准" and "拒绝" for the applicant the
// mail names.
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Guild/KzGuildLayout.hpp"
#include "src/legacy/Mail/KzMailModel.hpp"

class KzButton;

inline constexpr int EVENT_GUILD_MAIL_AGREE_APPLY = 1;
inline constexpr int EVENT_GUILD_MAIL_DISAGREE_APPLY = 2;

class KzGuildMailView : public KzLayer {
public:
    explicit KzGuildMailView(std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt);
    void set_event_listener(KzGuildScreen::EventFunc listener) { listener_ = std::move(listener); }
    void on_press(int event);

    double width_, height_;
    std::optional<KzGuildMailInfo> guild_mail_info_;
    std::shared_ptr<KzButton> agree_button_, refuse_button_;

private:
    KzGuildScreen::EventFunc listener_;
};
