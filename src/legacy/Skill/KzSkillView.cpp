/*
 * Builds the skill window and keeps it in step with the model, the owner's amounts and the guide.
 * The constructor lays out panels, labels and buttons, and the entries too if the model already
 * holds skills; otherwise on_skill_list() adds them. A touch on an entry runs select_entry() and
 * then select_skill(), which fills the detail panel through show_skill() and refreshes the badges
 * through update_status(). An upgrade goes to the controller as a request, while the animation is
 * started separately by show_upgrade_effect(). NEW_GUIDE_FLAG is read when the entries are laid
 * out and on selecting, upgrading and closing, to move the guide along.
 */
#include "src/legacy/Skill/KzSkillView.hpp"

#include <cmath>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_action_overview.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Skill/KzSkillController.hpp"
#include "src/legacy/Skill/KzSkillInfoModel.hpp"

// Shared by all windows of this class. It has to be set before the entries are laid out, because
// config_entries() chooses by it between the selection marker and the guide layer.
std::optional<int> KzSkillView::NEW_GUIDE_FLAG;

namespace {
constexpr const char* kModule = "skill";
constexpr int kTopZ = 300;
// Sizes before scaling by g_res. With the margins of 25 and the gap of 20 they fill WIDTH exactly:
// 25 + 300 + 20 + 430 + 25 = 800, so widening one panel means narrowing the other.
constexpr double kListWidth = 300, kDetailWidth = 430, kPanelHeight = 440;
constexpr double kMarkerRise = 17;
// The entries, two to a row.
constexpr double kEntryDx = 140, kEntryDy = 135;

// The frames prefix + 1, 2 ... up to the first missing one (at most `last`), played once or
// for ever at 0.15 s a frame.
engine::FiniteActionPtr frames_action(const std::string& prefix, int last) {
    auto frames = KzUtil::numbered_frames(prefix, last);
    if (frames.empty()) return nullptr;
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.15));
}

// Falls back to a fixed frame when the job has no row or the row has no icon for the skill, so the
// caller gets a name in either case.
std::string icon_of(int64_t job, int64_t skill_id) {
    if (const auto* row = prop_action_overview().get(job))
        if (const auto* icon = row->icon(skill_id)) return *icon;
    return "icon_skill_1_1";
}
}  // namespace

std::string KzSkillView::amount_text(double value) {
    // Cuts instead of rounding: 25999 becomes 2万, 10000 becomes 1万, and 9999 is still written in
    // full.
    if (value > 9999) return kz_number_text(std::floor(value / 10000)) + "万";
    return kz_number_text(value);
}

KzSkillView::KzSkillView(std::shared_ptr<KzSkillInfoModel> model) : model_(std::move(model)) {
    name_ = "KzSkillView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // The callbacks capture a plain this, so they carry this token too and return early once it
    // has expired. A callback that outlives the window then leaves its members alone.
    const auto alive = life_token();
    // The entry buttons are made without a callback, so this handler finds the touched one. The
    // first hit in position order ends the search: one touch selects at most one entry.
    register_touch_func([this, alive](double x, double y) {
        if (alive.expired()) return true;
        for (const auto& [position, entry] : skill_btn_list_)
            if (entry.button && entry.button->is_in_pos(x, y)) {
                select_entry(position);
                break;
            }
        return true;
    });
    config_view();
}

void KzSkillView::config_view() {
    const auto c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    bg->set_editor(kModule, "bg");
    add_child(bg);
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close_by_button();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * g_res, c.y + height_ / 2 - 20 * g_res);
    if (close_button_->core()) close_button_->core()->setName("skill_close");
    add_child(close_button_, kTopZ);

    auto label = [this](const std::string& text, double size, double x, double y, const char* element,
                        double ax = 0) {
        auto l = std::make_shared<KzLabelTTF>(text, "Arial", size);
        l->set_anchor_point(ax, 0.5);
        l->set_position(x, y);
        l->set_editor(kModule, element);
        add_child(l, 5);
        return l;
    };
    auto icon = [this](const char* frame, double x, double y, const char* element) {
        auto s = std::make_shared<KzSprite>();
        s->set_sprite_from_frame_name(frame);
        kz_fit_height(*s, 26 * g_res);  // as high as the amount's line, so that its glyph reads
        s->set_position(x, y);
        s->set_editor(kModule, element);
        add_child(s, 5);
    };
    const double top = c.y + height_ / 2, bottom = c.y - height_ / 2;
    label("技能", 30, c.x, top - 28 * g_res, "title", 0.5);

    // The list panel and the detail panel.
    const double list_x = c.x - width_ / 2 + 25 * g_res, panel_y = bottom + 25 * g_res;
    auto list_bg = KzUtil::create_bg2(kListWidth * g_res, kPanelHeight * g_res);
    list_bg->set_anchor_point(0, 0);
    list_bg->set_position(list_x, panel_y);
    add_child(list_bg);
    const double detail_x = list_x + (kListWidth + 20) * g_res;
    auto detail_bg = KzUtil::create_bg2(kDetailWidth * g_res, kPanelHeight * g_res);
    detail_bg->set_anchor_point(0, 0);
    detail_bg->set_position(detail_x, panel_y);
    add_child(detail_bg);
    const double panel_top = panel_y + kPanelHeight * g_res;

    auto owner = kz_owner_model();
    // The panel's top is at 25 + 440 = 465 of the 550 units, so the amounts stand at 487, between
    // the panel and the title at 522.
    const double amounts_y = panel_top + 22 * g_res;
    icon("frameui_silver", list_x + 20 * g_res, amounts_y, "player_gold_title");
    gold_ttf_ = label(amount_text(owner ? owner->get_silver().value_or(0) : 0), 20, list_x + 52 * g_res,
                      amounts_y, "player_gold");
    icon("frameui_xiuwei", list_x + 170 * g_res, amounts_y, "player_xiuwei");
    xiuwei_ttf_ = label(amount_text(owner ? owner->get_xiuwei().value_or(0) : 0), 20, list_x + 202 * g_res,
                        amounts_y, "player_xiuwei_ttf");

    // The detail labels start with placeholder text. show_skill() writes to them directly, so they
    // must exist before a skill is selected.
    const double dx = detail_x + 24 * g_res;
    name_ttf_ = label(" ", 26, dx, panel_top - 35 * g_res, "name_ttf");
    skill_level_ttf_ = label("  阶  级", 22, dx + 250 * g_res, panel_top - 35 * g_res, "skill_level_ttf");
    label("技能效果:", 22, dx, panel_top - 80 * g_res, "desc_title");
    desc_ttf_ = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 20.0,
                                             LegacySize{350 * g_res, 100 * g_res}, 0, 0);
    desc_ttf_->set_anchor_point(0, 1);
    desc_ttf_->set_position(dx + 20 * g_res, panel_top - 98 * g_res);
    desc_ttf_->set_editor(kModule, "desc_ttf");
    add_child(desc_ttf_, 5);
    label("升级条件:", 22, dx, panel_top - 220 * g_res, "condition_title");
    label("费用:", 20, dx + 20 * g_res, panel_top - 255 * g_res, "cost_title");
    icon("frameui_silver", dx + 100 * g_res, panel_top - 255 * g_res, "gold_title");
    need_gold_ttf_ = label(" ", 20, dx + 132 * g_res, panel_top - 255 * g_res, "gold_ttf");
    icon("frameui_xiuwei", dx + 240 * g_res, panel_top - 255 * g_res, "xiuwei_title");
    need_xiuwei_ttf_ = label(" ", 20, dx + 272 * g_res, panel_top - 255 * g_res, "xiuwei_ttf");
    label("下一级伤害:", 22, dx, panel_top - 300 * g_res, "next_effect_title");
    next_effect_ttf_ = label("0%", 22, dx + 130 * g_res, panel_top - 300 * g_res, "next_effect_ttf");

    upgrade_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) upgrade();
        },
        TOUCH_LAYER_VIEW, std::string("升级"), 24.0);
    upgrade_btn_->set_position(detail_x + kDetailWidth / 2 * g_res, panel_y + 50 * g_res);
    upgrade_btn_->set_editor(kModule, "upgrade_btn");
    if (upgrade_btn_->core()) upgrade_btn_->core()->setName("skill_upgrade_btn");
    add_child(upgrade_btn_, 10);

    // The tabs: the passive one is not there yet. Their four-character captions stand in a
    // column at size 20, four lines that fit the 110-point tab (at 25 they ran past it).
    auto tab = [&](const char* text, int index, const char* node, std::function<void()> action) {
        auto b = std::make_shared<KzSelectButton>(
            "plist", "frameui_tab_vertical_02", std::string("frameui_tab_vertical_01"), std::nullopt,
            std::move(action), TOUCH_LAYER_VIEW, std::string(text), 20.0, LegacySize{28, 100});
        b->set_position(c.x + width_ / 2 + 28 * g_res, panel_top - (70 + index * 110) * g_res);
        if (b->core()) b->core()->setName(node);
        add_child(b, 50);
        return b;
    };
    active_tab_ = tab("主动技能", 0, "skill_tab_active", [] {});
    // A press puts the selection back on the active tab. Both members are read at the press, not
    // here, so it does not matter that passive_tab_ is assigned after this lambda is made.
    passive_tab_ = tab("被动技能", 1, "skill_tab_passive", [this, alive] {
        if (alive.expired()) return;
        active_tab_->set_select_status(true);
        passive_tab_->set_select_status(false);
        show_floating_message("敬请期待!");
    });
    active_tab_->set_select_status(true);

    // The returned numbers are kept because close_by_button() needs them to end both
    // registrations. Without a dispatcher the labels stay at the amounts read from the owner
    // above.
    if (auto d = kz_dispacher()) {
        gold_dispach_ = d->registe_dispacher(KzAttrCode::SILVER, [this, alive](int value) {
            if (!alive.expired()) gold_ttf_->set_string(amount_text(value));
        });
        xiuwei_dispach_ = d->registe_dispacher(KzAttrCode::XIUWEI, [this, alive](int value) {
            if (!alive.expired()) xiuwei_ttf_->set_string(amount_text(value));
        });
    }
    config_entries();
}

void KzSkillView::config_entries() {
    const auto c = g_pos_center;
    // A missing model counts as zero skills, so the loop body can use model_ without testing it.
    const int n = model_ ? model_->get_skill_num() : 0;
    auto owner = kz_owner_model();
    const int64_t job = owner ? owner->get_job().value_or(1) : 1;
    // Centres the two columns in the list panel: 25 + 150 - 70 = 105 for the first and 245 for the
    // second, equally far from the panel's middle at 175.
    const double first_x = c.x - width_ / 2 + (25 + kListWidth / 2 - kEntryDx / 2) * g_res;
    const double first_y = c.y - height_ / 2 + (25 + kPanelHeight - 75) * g_res;
    for (int i = 1; i <= n; ++i) {
        Entry entry;
        entry.id = KzSkillInfoModel::id_at(i);
        entry.button = std::make_shared<KzSpriteButton>("plist", "frameui_skillicon_bg");
        const auto size = entry.button->get_content_size().value_or(LegacySize{80, 80});
        auto picture = std::make_shared<KzSprite>();
        picture->set_sprite_from_frame_name(icon_of(job, entry.id));
        picture->set_position(size.width / 2, size.height / 2);
        entry.button->add_child(picture, 2);
        const auto info = model_->get_skill(entry.id);
        auto name = std::make_shared<KzLabelTTF>(info && !info->get_name().empty() ? info->get_name() : " ",
                                                 "Arial", 20.0);
        name->set_position(size.width / 2, -22);
        entry.button->add_child(name, 3);
        entry.upgrade_icon_ = std::make_shared<KzSprite>();
        entry.upgrade_icon_->set_sprite_from_frame_name("frameui_upgrade_icon");
        entry.upgrade_icon_->set_position(size.width - 8, size.height - 8);
        entry.upgrade_icon_->set_visible(false);
        entry.button->add_child(entry.upgrade_icon_, 4);
        // The remainder of i - 1 gives the column, the quotient the row: entry 3 has column 0 and
        // row 1, so it stands 135 units below entry 1.
        entry.button->set_position(first_x + ((i - 1) % 2) * kEntryDx * g_res,
                                   first_y - ((i - 1) / 2) * kEntryDy * g_res);
        entry.button->set_editor_group(kModule, "skill_btn", i);
        if (entry.button->core()) entry.button->core()->setName("skill_btn_" + std::to_string(i));
        add_child(entry.button, 10);
        skill_btn_list_[i] = entry;
    }
    auto first = skill_btn_list_.find(1);
    // The marker starts on the first entry, at z 9 just behind the buttons at 10. It is not made
    // while a guide runs, which is why select_entry() tests the pointer.
    if (!NEW_GUIDE_FLAG && first != skill_btn_list_.end()) {
        select_sprite_ = std::make_shared<KzSprite>();
        select_sprite_->set_sprite_from_frame_name("select_1");
        const auto at = first->second.button->get_point_position();
        select_sprite_->set_position(at.x, at.y + kMarkerRise * g_res);
        if (auto loop = frames_action("select_", 11))
            select_sprite_->run_action(engine::RepeatForever::create(loop));
        add_child(select_sprite_, 9);
    }
    if (NEW_GUIDE_FLAG) {
        auto guide = kz_new_guide();
        auto it = skill_btn_list_.find(*NEW_GUIDE_FLAG);
        std::shared_ptr<KzNode> target;
        // Positions start at 1, so 0 is not found in the map and leads to the close button.
        // Another position without an entry gives no target, and no guide layer is made.
        if (it != skill_btn_list_.end())
            target = it->second.button;
        else if (*NEW_GUIDE_FLAG == 0)
            target = close_button_;
        if (guide && target)
            if (auto at = target->convert_to_world_space()) guide->create_guide_layer(*at);
    }
}

void KzSkillView::select_entry(int position) {
    auto it = skill_btn_list_.find(position);
    if (it == skill_btn_list_.end()) return;
    // Second step of the guide: whichever entry was touched, the pointer moves on to the upgrade
    // button.
    if (NEW_GUIDE_FLAG)
        if (auto guide = kz_new_guide())
            if (auto at = upgrade_btn_->convert_to_world_space()) guide->update_guide_layer(*at);
    if (select_sprite_) {
        const auto at = it->second.button->get_point_position();
        select_sprite_->set_position(at.x, at.y + kMarkerRise * g_res);
    }
    select_skill(it->second.id);
}

// The id is stored even when the model has no such skill; the detail panel then keeps its former
// text. The badges are refreshed in both cases.
void KzSkillView::select_skill(int64_t skill_id) {
    cur_id_ = skill_id;
    if (auto info = model_ ? model_->get_skill(skill_id) : nullptr) show_skill(*info);
    update_status();
}

void KzSkillView::on_skill_list() {
    // Entries are laid out once. A later list finds the map filled and just refreshes the texts
    // and badges.
    if (skill_btn_list_.empty()) config_entries();
    show_cur_skill();
}

void KzSkillView::show_cur_skill() {
    if (!cur_id_) cur_id_ = KzSkillInfoModel::id_at(1);
    select_skill(*cur_id_);
}

void KzSkillView::show_skill(const KzSkillInfo& info) {
    name_ttf_->set_string(info.get_name().empty() ? std::string(" ") : info.get_name());
    skill_level_ttf_->set_string(info.get_level_name().empty() ? std::string(" ") : info.get_level_name());
    desc_ttf_->set_string(info.get_desc().empty() ? std::string(" ") : info.get_desc());
    need_gold_ttf_->set_string(kz_number_text(info.get_need_gold()));
    need_xiuwei_ttf_->set_string(kz_number_text(info.get_need_xiuwei()));
    // The ratio is a fraction of one, so 1.25 reads 125%. When there is no next ratio the text is
    // blank.
    const auto next = info.get_next_ratio();
    next_effect_ttf_->set_string(next ? kz_number_text(*next * 100) + "%" : std::string(" "));
    auto owner = kz_owner_model();
    const bool can = owner && KzSkillController::can_upgrade(info, owner->get_xiuwei().value_or(0),
                                                             owner->get_silver().value_or(0),
                                                             owner->get_level().value_or(0));
    // Grey is only drawn: the button still sends, and the server decides.
    upgrade_grey_ = !can;
    upgrade_btn_->set_enable(can);
    // Has to follow set_enable(), so that the flag ends up true whatever that call did with it.
    upgrade_btn_->enable_ = true;
}

void KzSkillView::update_status() {
    auto owner = kz_owner_model();
    if (!model_ || !owner) return;
    const double xiuwei = owner->get_xiuwei().value_or(0), silver = owner->get_silver().value_or(0);
    const int64_t level = owner->get_level().value_or(0);
    // Each skill is tested against the full amounts by itself, so several badges can show although
    // the silver would pay for just one of them. A skill without an entry or info is skipped and
    // its badge stays as it was.
    for (int i = 1; i <= model_->get_skill_num(); ++i) {
        auto it = skill_btn_list_.find(i);
        if (it == skill_btn_list_.end()) continue;
        auto info = model_->get_skill(it->second.id);
        if (!info) continue;
        it->second.upgrade_icon_->set_visible(KzSkillController::can_upgrade(*info, xiuwei, silver, level));
    }
}

void KzSkillView::show_upgrade_effect() {
    // The count covers the running play and the waiting ones. They share one sprite, so a request
    // during a play is counted here and started when that play ends.
    if (effect_count_ > 0) {
        ++effect_count_;
        return;
    }
    effect_count_ = 1;
    play_upgrade_effect();
}

void KzSkillView::play_upgrade_effect() {
    if (!upgrade_effect_) {
        upgrade_effect_ = std::make_shared<KzSprite>();
        upgrade_effect_->set_sprite_from_frame_name("skill_upgrade_1");
        upgrade_effect_->set_point_position(skill_level_ttf_->get_point_position());
        upgrade_effect_->set_editor(kModule, "upgrade_effect");
        add_child(upgrade_effect_, 30);
    }
    upgrade_effect_->set_visible(true);
    const auto alive = life_token();
    auto done = engine::CallFunction::create([this, alive] {
        if (alive.expired()) return;
        upgrade_effect_->set_visible(false);
        --effect_count_;
        if (effect_count_ > 0) {
            // Shortens a long queue. Four quick requests bring the count to 4; the first end makes
            // it 3, cut to 2, and the next two ends make it 1 and 0, so the animation plays three
            // times in all.
            if (effect_count_ > 2) effect_count_ = 2;
            play_upgrade_effect();
        }
    });
    // Without frames the callback runs alone. If it were left out, the count would stay above 0
    // and show_upgrade_effect() would start no further play.
    if (auto once = frames_action("skill_upgrade_", 15))
        upgrade_effect_->run_action(engine::Sequence::create({once, done}));
    else
        upgrade_effect_->run_action(done);
}

void KzSkillView::upgrade() {
    // Third step of the guide: the pointer moves to the close button as the request goes out,
    // without waiting for its result.
    if (NEW_GUIDE_FLAG)
        if (auto guide = kz_new_guide())
            if (auto at = close_button_->convert_to_world_space()) guide->update_guide_layer(*at);
    if (auto controller = kz_skill_controller()) controller->skill_upgrade(cur_id_.value_or(1));
}

void KzSkillView::close_by_button() {
    // Ends the registrations before closing, while the stored numbers are certainly still at hand.
    if (auto d = kz_dispacher()) {
        d->delete_dispacher(KzAttrCode::SILVER, gold_dispach_);
        d->delete_dispacher(KzAttrCode::XIUWEI, xiuwei_dispach_);
    }
    if (auto controller = kz_skill_controller())
        controller->close_view();
    else
        close();
    // From here on no member is touched, so this part does not depend on the window still existing
    // after the close. The flag is cleared before the main quest goes on, so a window opened from
    // there does not meet the old station.
    if (NEW_GUIDE_FLAG) {
        NEW_GUIDE_FLAG.reset();
        if (auto guide = kz_new_guide()) guide->close_guide_layer();
        if (auto quests = kz_quest_controller()) quests->do_main_quest();
    }
}

void KzSkillView::close() {
    KzLayerView::close();
}

static KzModuleRegistrar registrar("legacy.Skill.KzSkillView", [] { return std::any{}; });
