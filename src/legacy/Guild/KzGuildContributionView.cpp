/*
 * Lays out the contribution screen from the OFFERS table and keeps its ranking and own totals up
 * to date. A press on an offer goes through confirm_offer, which asks in an alert, and the alert's
 * callback passes currency and amount to the registered function. Rows and totals come in from
 * outside through the update methods, where an absent value leaves what is shown.
 */
#include "src/legacy/Guild/KzGuildContributionView.hpp"

#include <cstdio>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Guild/KzTableView.hpp"
#include "src/legacy/Guild/define_guild_ext.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// Only currency and amount leave the screen; the three texts are for display and have to be kept
// in step by hand, as with 100000 and "10w". The order sets the place on screen and the button's
// name: the first entry becomes guild_offer_1 at the top.
const KzGuildContributionView::Offer KzGuildContributionView::OFFERS[4] = {
    {guild_data::CONTRIBUTION_TYPE_SILVER, 100000, "10w", "+100", "贡献金币"},
    {guild_data::CONTRIBUTION_TYPE_SILVER, 1000000, "100w", "+1000", "贡献金币"},
    {guild_data::CONTRIBUTION_TYPE_GOLD, 10, "10", "+100", "贡献元宝"},
    {guild_data::CONTRIBUTION_TYPE_GOLD, 100, "100", "+1000", "贡献元宝"},
};

std::shared_ptr<KzGuildContributionView> KzGuildContributionView::create(double width, double height) {
    auto view = std::shared_ptr<KzGuildContributionView>(new KzGuildContributionView(width, height));
    view->config_view();
    return view;
}

KzGuildContributionView::KzGuildContributionView(double width, double height)
    : KzGuildScreen(width, height, "帮会贡献") {
    name_ = "KzGuildContributionView";
}

// The tile has no size of its own, so its position is the point around which the background, the
// icon and the caption are placed.
std::shared_ptr<KzNode> KzGuildContributionView::make_icon_item(const std::string& picture,
                                                               const std::string& caption) {
    auto tile = std::make_shared<KzLayer>();
    tile->set_content_size(0, 0);
    auto bg = tile->add_sprite("frameui_square_bg", {0, 0}, std::make_pair(0.5, 0.5));
    const LegacySize size = bg->get_content_size().value_or(LegacySize{80, 80});
    // Brings the background to a width of 76 whatever the picture's size: 80 gives 0.95. A zero
    // width is left unscaled to avoid dividing by it.
    if (size.width > 0) bg->set_scale(76 / size.width);
    auto icon = tile->add_sprite(picture, {0, 8}, std::make_pair(0.5, 0.5));
    const LegacySize isize = icon->get_content_size().value_or(LegacySize{48, 48});
    // The icon is shrunk to a width of 44 but not enlarged: 88 gives 0.5, while 22 would give 2
    // and is held at 1.
    if (isize.width > 0) icon->set_scale(std::min(1.0, 44 / isize.width));
    tile->add_label_ttf(caption, 18, {0, -24}, KzColor::VALUE, std::make_pair(0.5, 0.5));
    return tile;
}

void KzGuildContributionView::config_view() {
    layout_->add_bg2();
    const auto alive = life_token();
    GuildViewHelper::create_close_back_button(*this, width_, height_, false, [this, alive] {
        if (!alive.expired() && back_) back_();
    });
    // The offers, top to bottom.
    for (int i = 0; i < 4; ++i) {
        const Offer& offer = OFFERS[i];
        // The rows stand at 425, 325, 225 and 125; the lines drawn at y - 50 fall halfway between
        // them, with none under the last.
        const double y = 425 - i * 100;
        auto tile = make_icon_item(offer.currency == guild_data::CONTRIBUTION_TYPE_SILVER ? "guild_silver" : "guild_gold",
                                   offer.caption);
        tile->set_position(90, y);
        add_child(tile);
        GuildViewHelper::create_label_pair(*this, "帮会财富", offer.gain, 250, y + 16);
        GuildViewHelper::create_label_pair(*this, "个人贡献", offer.gain, 250, y - 16);
        const int index = i;
        offer_buttons_[i] = GuildViewHelper::create_button(
            offer.button,
            [this, alive, index] {
                // The entry is looked up by a copied index in a static table, so nothing from the
                // loop has to outlive it.
                if (!alive.expired()) confirm_offer(OFFERS[index]);
            },
            "guild_offer_" + std::to_string(i + 1));
        offer_buttons_[i]->set_position(410, y);
        add_child(offer_buttons_[i]);
        if (i < 3) GuildViewHelper::add_line(*this, 45, y - 50, 440, false);
    }
    // The contributors.
    auto table_bg = KzUtil::create_bg3(400, 345);
    // Centre of the table area: its corner 515, 120 plus half of 400 x 345.
    table_bg->set_position(515 + 200, 120 + 172.5);
    add_child(table_bg);
    table_view_ = KzTableView::create(400, 345);
    table_view_->set_position(515, 120);
    add_child(table_view_);
    GuildViewHelper::add_line(*this, 525, 110, 380);
    // Both values stay blank until update_my_contribution supplies them.
    my_rank_ttf_ = GuildViewHelper::create_label_pair(*this, "个人排名：", "", 640, 85);
    my_total_ttf_ = GuildViewHelper::create_label_pair(*this, "个人财富：", "", 640, 50);
}

void KzGuildContributionView::confirm_offer(const Offer& offer) {
    char text[128];
    // The tip is a printf format that receives the amount; text beyond 127 bytes is cut off. A
    // currency other than silver gets the gold wording.
    std::snprintf(text, sizeof text,
                  offer.currency == guild_data::CONTRIBUTION_TYPE_SILVER ? guild_data::GUILD_TIPS_SILVER_CONTRIBUTION
                                                                         : guild_data::GUILD_TIPS_GOLD_CONTRIBUTION,
                  static_cast<int>(offer.amount));
    // The alert can outlast the screen, so its callback holds a weak pointer and does nothing once
    // the screen is gone. Currency and amount are copied, which frees it from the offer reference.
    const std::weak_ptr<KzNode> weak = self();
    const uint32_t currency = offer.currency, amount = offer.amount;
    KzAlert::create(text, ALERT_OKCANCEL, [weak, currency, amount] {
        auto view = std::static_pointer_cast<KzGuildContributionView>(weak.lock());
        if (view && view->add_) view->add_(currency, amount);
    });
}

void KzGuildContributionView::init_header(const std::optional<KzTableHeader>& header) {
    table_view_->bind_header(header);
}

void KzGuildContributionView::update_view(const std::optional<KzTableRecords>& rows) {
    if (rows) table_view_->bind_data(rows);
}

// Each value is applied on its own: std::nullopt keeps the label's text, an empty string clears
// it.
void KzGuildContributionView::update_my_contribution(const std::optional<std::string>& rank,
                                                     const std::optional<std::string>& total) {
    if (rank) my_rank_ttf_->set_string(*rank);
    if (total) my_total_ttf_->set_string(*total);
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildContributionView", [] { return std::any{}; });
