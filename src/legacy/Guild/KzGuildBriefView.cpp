/*
 * Builds a panel whose two labels start empty and are refilled together from one record on each
 * update.
 */
#include "src/legacy/Guild/KzGuildBriefView.hpp"

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzGuildBriefView::KzGuildBriefView(double width, double height) : width_(width), height_(height) {
    set_content_size(width, height);
    auto bg = KzUtil::create_bg3(width, height);
    bg->set_position(width / 2, height / 2);
    add_child(bg);
    chief_ttf_ = GuildViewHelper::create_label_pair(*this, "帮主", "", 80, height - 30);
    GuildViewHelper::add_line(*this, 15, height - 60, width - 30);
    add_label_ttf("帮派公告", 20, {width / 2, height - 85}, KzColor::TITLE, std::make_pair(0.5, 0.5));
    // Subtracting the text width and halving centres the box: a panel 300 wide puts its left edge
    // at (300 - 272) / 2 = 14.
    announce_ttf_ = GuildViewHelper::create_wrap_label(*this, "", 18, (width - 272) / 2, height - 105, 272, 274);
}

// A null record blanks both labels, so nothing of the guild shown before stays behind.
void KzGuildBriefView::update_view(const KzTableRecordPtr& data) {
    chief_ttf_->set_string(data ? data->text("chief_name") : std::string());
    announce_ttf_->set_string(data ? data->text("guild_announce") : std::string());
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildBriefView", [] { return std::any{}; });
