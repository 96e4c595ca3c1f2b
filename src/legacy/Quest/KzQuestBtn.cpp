/*
 * Builds one quest entry completely in the constructor: kind() picks the logo, and the name and
 * state text are joined into a single label. Nothing here redraws the entry, so a record that
 * changes later needs a new entry to show it.
 */
#include "src/legacy/Quest/KzQuestBtn.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"

namespace {
constexpr double kNameSize = 20;
}

KzQuestBtn::KzQuestBtn(std::shared_ptr<KzQuestRecord> quest, std::function<void()> callback)
    : quest_(std::move(quest)), callback_(std::move(callback)) {
    name_ = "KzQuestBtn";
    const double res = g_res;
    // The entry frame stretched over the width of the list.
    const LegacySize size{WIDTH * res, HEIGHT * res};
    set_core(engine::Sprite::create());
    set_content_size(size.width, size.height);
    auto frame =
        add_sprite("frameui_questview_bg", {size.width / 2, size.height / 2}, std::make_pair(0.5, 0.5));
    // A sprite without a usable size keeps its own scale, which also avoids a division by zero.
    if (auto own = frame->get_content_size(); own && own->width > 0 && own->height > 0) {
        frame->set_scaleX(size.width / own->width);
        frame->set_scaleY(size.height / own->height);
    }
    const char* logo = "frameui_shangjin";
    if (kind() == QUEST_TYPE_MAIN) logo = "frameui_zhuxian";
    if (kind() == QUEST_TYPE_BRANCH) logo = "frameui_zhixian";
    auto mark = add_sprite(logo, {10 * res, size.height / 2}, std::make_pair(0.0, 0.5));
    // The logo is only ever shrunk: at g_res 1 the limit is 50, so a logo 100 high gets scale 0.5
    // and one 40 high stays as it is.
    if (auto own = mark->get_content_size(); own && own->height > size.height - 10 * res)
        mark->set_scale((size.height - 10 * res) / own->height);

    std::string name = quest_ ? quest_->name_ : "";
    // A daily entry brings its name in the record; for other kinds the quest table's name wins
    // when the row exists.
    if (quest_ && kind() != QUEST_TYPE_DAY)
        if (const auto* row = propQuest().get(quest_->id_)) name = row->Name;
    auto label = add_label_ttf(name + (quest_ ? state_text(quest_->state_) : ""), kNameSize * res,
                               {size.width / 2 + 30 * res, size.height / 2}, KzColor::NORMAL,
                               std::make_pair(0.5, 0.5));
    if (label->core_) label->core_->setName("quest_btn_name");
    // The divider: a thin line along the bottom edge, across the entry.
    auto line = add_sprite("frameui_dark_line_ct", {size.width / 2, 0}, std::make_pair(0.5, 0.0));
    if (auto own = line->get_content_size(); own && own->width > 0 && own->height > 0) {
        line->set_scaleX(size.width / own->width);
        // The cap at 1 thins a thick line to two units but never stretches a thinner one.
        line->set_scaleY(std::min(1.0, 2 * res / own->height));
    }
}

std::string KzQuestBtn::state_text(int state) {
    if (state == QUEST_STATE_ACCEPT) return "(可接受)";
    if (state == QUEST_STATE_COMPLETE) return "(已完成)";
    return "(未完成)";
}

int KzQuestBtn::kind() const {
    if (!quest_) return QUEST_TYPE_NOT;
    // Tested before the table, because a daily record is not described by a quest row.
    if (quest_->type_ == QUEST_TYPE_DAY) return QUEST_TYPE_DAY;
    const auto* row = propQuest().get(quest_->id_);
    return row ? static_cast<int>(row->Type) : QUEST_TYPE_NOT;
}
