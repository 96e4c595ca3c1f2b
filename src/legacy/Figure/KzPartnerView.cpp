/*
 * Draws one partner with its equipment and opens an item's tip when its icon is tapped. The
 * constructors fix the slot positions and the VIP level, then config_page lays the background and
 * cells and calls set_partner_equip, which fills in the figure, labels and icons. Later changes go
 * through add_partner_equip and remove_partner_equip, which act only for the partner shown. A tap
 * runs from on_touch through the icon's callback to open_tips, which looks the record up again
 * through partner_model.
 */
#include "src/legacy/Figure/KzPartnerView.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Tips/KzPartnerTips.hpp"
#include "src/legacy/Vip/KzVipController.hpp"

namespace {
// The half's panel, in design units.
constexpr double kHalfWidth = 420, kHalfHeight = 440;
// Slot columns from the centre, rows from the top of the panel.
constexpr double kColumnOffset = 150, kFirstRow = 90, kRowStep = 125;

// A missing value becomes a single space, so its label is still made.
std::string optional_text(const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string(" ");
}
}  // namespace

// A job not listed, such as 5 or 6, gives nothing, and set_partner_equip then leaves the job
// picture out.
std::optional<std::string> KzPartnerView::role_name_res(int job) {
    switch (job) {
        case 1:
            return "createrole_name_pojun";
        case 2:
            return "createrole_name_ziwei";
        case 3:
            return "createrole_name_langren";
        case 4:
            return "createrole_name_qisha";
        case 7:
            return "createrole_name_tanlang";
        default:
            return std::nullopt;
    }
}

// The panel's left edge lies 20 units inside the left edge of a window KzFigureView::WIDTH wide;
// half the panel, 210 units, leads from there to its centre. Another player's page uses the same
// width.
LegacyPoint KzPartnerView::center() {
    const auto c = g_pos_center;
    return {c.x - (KzFigureView::WIDTH / 2 - 20 - kHalfWidth / 2) * g_res, c.y - 10 * g_res};
}

// Slot 2 stands at k = 2, so row 1 and column 0: 150 units left of the centre and 220 - 90 - 125 =
// 5 above it. A slot that is not in SLOT_ORDER gets the centre.
LegacyPoint KzPartnerView::equip_position(int slot) {
    const auto c = center();
    for (size_t k = 0; k < SLOT_ORDER.size(); ++k) {
        if (SLOT_ORDER[k] != slot) continue;
        const double row = static_cast<double>(k / 2), column = static_cast<double>(k % 2);
        return {c.x + (column == 0 ? -kColumnOffset : kColumnOffset) * g_res,
                c.y + (kHalfHeight / 2 - kFirstRow - row * kRowStep) * g_res};
    }
    return c;
}

KzPartnerView::KzPartnerView() : KzPartnerView(kz_main_partner(), 0, false) {
    // The VIP controller's level wins over the owner record's, and with neither it stays 0.
    // config_page must come after this, because the badge is drawn from vip_level_ and is not
    // updated when that field changes later.
    if (auto vip = kz_vip_controller())
        vip_level_ = vip->get_vip_level();
    else if (auto owner = kz_owner_model())
        vip_level_ = owner->get_vip().value_or(0);
    config_page();
}

KzPartnerView::KzPartnerView(std::shared_ptr<KzPlayerModel> first, int vip_level, bool other)
    : first_(std::move(first)), vip_level_(vip_level), other_(other) {
    // Filled before config_page can run, which draws one cell for each entry.
    for (int slot = 1; slot <= equip_index::COUNT; ++slot) equip_pos_list_[slot] = equip_position(slot);
    const auto alive = life_token();
    register_touch_handler([this, alive](const std::string& phase, double x, double y,
                                         int) { return !alive.expired() && on_touch(phase, x, y); },
                           TOUCH_LAYER_VIEW);
    // The own page is built by its constructor once the VIP level is known; another player's
    // page by the subclass.
    if (other_) config_page();
}

// For another player's sheet the id must match the single record held, where a record without an
// id counts as 0. The registry is not asked, so an own partner with the same id cannot appear
// there by mistake.
std::shared_ptr<KzPlayerModel> KzPartnerView::partner_model(int partner_id) const {
    if (other_) return first_ && first_->get_partner_id().value_or(0) == partner_id ? first_ : nullptr;
    auto players = kz_player_mng();
    return players ? players->get_partner_model(partner_id) : nullptr;
}

void KzPartnerView::config_page() {
    const auto c = center();
    auto panel = KzUtil::create_bg2(kHalfWidth * g_res, kHalfHeight * g_res);
    panel->set_anchor_point(0.5, 0.5);
    panel->set_position(c.x, c.y);
    add_child(panel);
    auto bg = std::make_shared<KzSprite>();
    bg->set_sprite_from_file(std::string(RESOURCE_PATH) + "frameui/frameui_ftbg.jpg");
    bg->set_position(c.x, c.y);
    add_child(bg);
    // Cells are drawn for empty slots too; the icons are added later at order 10, above them.
    for (const auto& [slot, pos] : equip_pos_list_) {
        auto cell = KzUtil::create_bg2_blue(76 * g_res, 76 * g_res);
        cell->set_anchor_point(0.5, 0.5);
        cell->set_position(pos.x, pos.y);
        add_child(cell);
    }
    // Without a record the page stays a bare background with six empty cells, and no partner is
    // current.
    if (!first_) return;
    selected_partner_id_ = first_->get_partner_id().value_or(0);
    selected_index_ = 1;
    set_partner_equip(selected_partner_id_);
}

void KzPartnerView::set_partner_equip(int partner_id) {
    // Asking for the partner already shown does nothing, so this call cannot refresh a changed
    // record. An unknown id leaves the earlier partner on the page.
    if (curent_partner_id_ == partner_id) return;
    auto model = partner_model(partner_id);
    if (!model) return;
    // Must be set before the icons are added: add_partner_equip drops items whose partner is not
    // the current one.
    curent_partner_id_ = partner_id;
    for (auto& [slot, icon] : equip_button_list_)
        if (icon) icon->remove_from_parent();
    equip_button_list_.clear();
    if (figure_) figure_->remove_from_parent();
    // The icon's slot comes from the item's index_, not from the key in this map, while open_tips
    // searches by key; the two have to agree.
    for (const auto& [slot, item] : model->equip_list_) add_partner_equip(partner_id, item);

    const auto c = center();
    figure_ = KzPlayer::create(partner_id, model);
    if (figure_) {
        if (figure_->name_ttf_) figure_->name_ttf_->set_string(std::string(" "));
        // On the sheet's background the figure stands without its map shadow.
        if (figure_->uishadow_) figure_->uishadow_->remove_from_parent();
        figure_->set_position(c.x, c.y - 110 * g_res);
        add_child(figure_, 8);
    }
    const double top = c.y + kHalfHeight / 2 * g_res;
    // Takes the old label off the page before its replacement is put in the same member.
    auto put = [&](std::shared_ptr<KzLabelTTF>& label, const std::string& text, double x, double y) {
        if (label) label->remove_from_parent();
        label = std::make_shared<KzLabelTTF>(text, "Arial", 20.0);
        label->set_position(x, y);
        add_child(label);
    };
    put(name_ttf_, model->get_player_name().value_or(" "), c.x, top - 28 * g_res);
    put(level_ttf_, "LV " + optional_text(model->get_level()), c.x, top - 56 * g_res);
    put(gs_ttf_, optional_text(model->get_gs()), c.x, c.y - kHalfHeight / 2 * g_res + 26 * g_res);
    auto gs_title = std::make_shared<KzLabelTTF>(std::string("战斗力"), "Arial", 18.0);
    gs_title->set_position(c.x - 70 * g_res, c.y - kHalfHeight / 2 * g_res + 26 * g_res);
    add_child(gs_title);

    if (vip_badge_) vip_badge_->remove_from_parent();
    auto vip = std::make_shared<KzSprite>();
    vip->set_sprite_from_frame_name("frameui_vipbg");
    vip->set_scale(0.6);
    vip->set_position(c.x - 90 * g_res, top - 28 * g_res);
    // The digits sit on the badge's right half, beside its VIP mark.
    auto vip_digits = KzVipController::config_vip_level(vip_level_);
    vip_digits->set_anchor_point(0, 0.5);
    // The digits are placed in the badge's own unscaled space, starting at 55 percent of its
    // width.
    const LegacySize badge = vip->get_content_size().value_or(LegacySize{});
    vip_digits->set_position(badge.width * 0.55, badge.height / 2);
    // The badge's scale of 0.6 also applies to its children; 1 / 0.6 cancels it, so the digits
    // keep their full size.
    vip_digits->set_scale(1 / 0.6);
    vip->add_child(vip_digits);
    add_child(vip);
    vip_badge_ = vip;
    if (job_name_) job_name_->remove_from_parent();
    // Cleared first, so that a job without a picture does not keep a pointer to the previous one.
    job_name_.reset();
    if (auto frame = role_name_res(model->get_job().value_or(0))) {
        job_name_ = std::make_shared<KzSprite>();
        job_name_->set_sprite_from_frame_name(*frame);
        job_name_->set_scale(0.6);
        job_name_->set_position(c.x + 90 * g_res, top - 28 * g_res);
        add_child(job_name_);
    }
}

// Also serves to replace an item: the icon already in the slot is removed first. Only the display
// changes; the partner's equip_list_ is left to the caller.
void KzPartnerView::add_partner_equip(int partner_id, const KzItemVoPtr& item) {
    if (!item || curent_partner_id_ != partner_id) return;
    const int slot = item->index_;
    if (auto it = equip_button_list_.find(slot); it != equip_button_list_.end()) {
        if (it->second) it->second->remove_from_parent();
        equip_button_list_.erase(it);
    }
    if (slot < 1 || slot > equip_index::COUNT) return;
    // An item missing from the table gets the frame 0.png.
    const auto* row = propItem().get(item->id_);
    const std::string frame = std::to_string(row ? row->ResId : 0) + ".png";
    const auto alive = life_token();
    // The callback keeps the slot, not the item, so a tap shows whatever record the slot holds at
    // that moment.
    auto icon = std::make_shared<KzSpriteButton>("plist", frame, [this, alive, slot] {
        if (!alive.expired()) open_tips(slot);
    });
    const auto pos = equip_pos_list_[slot];
    icon->set_position(pos.x, pos.y);
    if (icon->core()) icon->core()->setName("equip_slot_" + std::to_string(slot));
    add_child(icon, 10);
    equip_button_list_[slot] = icon;
}

// Removes the icon alone and ignores a slot that has none; the record is untouched.
void KzPartnerView::remove_partner_equip(int partner_id, int slot) {
    if (curent_partner_id_ != partner_id) return;
    auto it = equip_button_list_.find(slot);
    if (it == equip_button_list_.end()) return;
    if (it->second) it->second->remove_from_parent();
    equip_button_list_.erase(it);
}

// Changes the label only, and does nothing while no partner has been drawn.
void KzPartnerView::set_gs_value(int value) {
    if (gs_ttf_) gs_ttf_->set_string(std::to_string(value));
}

bool KzPartnerView::on_touch(const std::string& phase, double x, double y) {
    if (phase != "began") return false;
    // Copies: an action may open a tip that redraws nothing here, but keep the walk safe.
    const auto icons = equip_button_list_;
    for (const auto& [slot, icon] : icons) {
        // The copy keeps icons alive that an earlier callback in this walk may have taken off the
        // page, hence the check for removed ones.
        if (!icon || icon->is_removed() || !icon->is_in_pos(x, y)) continue;
        // A second tap during the pulse would otherwise start from a half-grown icon; the pulse
        // grows to 1.25 in 0.1 seconds and shrinks back in 0.05.
        icon->stop_all_actions();
        icon->set_scale(1);
        icon->run_action(engine::Sequence::create(
            {engine::ScaleTo::create(0.1, 1.25), engine::ScaleTo::create(0.05, 1.0)}));
        icon->do_callback();
    }
    return false;
}

// Does nothing when no partner is shown or the slot holds no record, so an icon whose item has
// left equip_list_ opens no tip.
void KzPartnerView::open_tips(int slot) {
    auto model = curent_partner_id_ ? partner_model(*curent_partner_id_) : nullptr;
    if (!model) return;
    auto it = model->equip_list_.find(slot);
    if (it == model->equip_list_.end()) return;
    // The selection is passed on to the character sheet only for the own page; another player's
    // slots must not change it.
    if (!other_) {
        if (auto controller = kz_figure_controller())
            if (controller->figure_view_)
                controller->figure_view_->update_partner_data(*curent_partner_id_, slot);
    }
    selected_index_ = slot;
    // A slot without an icon gains a null entry here, which is why the walks over this map test
    // each icon.
    auto icon = equip_button_list_[slot];
    const auto at = icon ? icon->convert_to_world_space({-45 * g_res, 45 * g_res}).value_or(LegacyPoint{})
                         : LegacyPoint{};
    if (auto layers = kz_layer_mng())
        layers->add_tips(KzPartnerTips::make_partner_tips(it->second, *curent_partner_id_, at, other_));
}

// The registered factory yields an empty value; the page itself is built through its constructors.
static KzModuleRegistrar registrar("legacy.Figure.KzPartnerView", [] { return std::any{}; });
