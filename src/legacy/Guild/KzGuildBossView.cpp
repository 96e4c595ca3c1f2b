/*
 * Assembles the boss screen and then serves as a passive view: the header and the ranking rows are
 * pushed in from outside and handed to the table, while the back and enter buttons call whatever
 * has been registered. The constructor sets up only the base screen and the name; config_view
 * makes the children, so the table exists once create has returned.
 */
#include "src/legacy/Guild/KzGuildBossView.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Guild/KzTableView.hpp"
#include "src/legacy/Guild/define_guild_ext.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

std::shared_ptr<KzGuildBossView> KzGuildBossView::create(double width, double height) {
    // The constructor is private and out of reach for std::make_shared, so the object is made with
    // new inside this member.
    auto view = std::shared_ptr<KzGuildBossView>(new KzGuildBossView(width, height));
    view->config_view();
    return view;
}

KzGuildBossView::KzGuildBossView(double width, double height) : KzGuildScreen(width, height, "屠妖大会") {
    name_ = "KzGuildBossView";
}

void KzGuildBossView::config_view() {
    layout_->add_bg2();
    const auto alive = life_token();
    GuildViewHelper::create_close_back_button(*this, width_, height_, false, [this, alive] {
        if (!alive.expired() && back_) back_();
    });
    auto boss = std::make_shared<KzSprite>();
    boss->set_sprite_from_file(std::string(RESOURCE_PATH) + "guild/default_boss.jpg");
    boss->set_anchor_point(0.5, 0.5);
    boss->set_position(200, 345);
    // The smaller ratio fits the picture into 300 x 220 without distorting it: 600 x 220 gives
    // min(0.5, 1) = 0.5, so 300 x 110. The size test keeps a missing or zero size out of the
    // division.
    if (const auto s = boss->get_content_size(); s && s->width > 0 && s->height > 0)
        boss->set_scale(std::min(300 / s->width, 220 / s->height));
    add_child(boss);
    GuildViewHelper::create_wrap_label(*this, guild_data::GUILD_TIPS_GUILD_BOSS, 22, 50, 220, 300, 151);
    auto table_bg = KzUtil::create_bg3(560, 340);
    // The plate is placed by its centre and the table by its corner, hence the table's 370, 130
    // plus half of 560 x 340.
    table_bg->set_position(370 + 280, 130 + 170);
    add_child(table_bg);
    table_view_ = KzTableView::create(560, 340);
    table_view_->set_position(370, 130);
    add_child(table_view_);
    GuildViewHelper::add_line(*this, 380, 118, 540);
    enter_button_ = GuildViewHelper::create_button(
        "进入妖神殿",
        [this, alive] {
            if (!alive.expired() && enter_) enter_();
        },
        "guild_boss_enter");
    enter_button_->set_position(650, 70);
    add_child(enter_button_);
}

void KzGuildBossView::init_header(const std::optional<KzTableHeader>& header) {
    table_view_->bind_header(header);
}

void KzGuildBossView::update_view(const std::optional<KzTableRecords>& rows) {
    // An absent list leaves the rows on screen as they are; an empty one is still bound.
    if (rows) table_view_->bind_data(rows);
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildBossView", [] { return std::any{}; });
