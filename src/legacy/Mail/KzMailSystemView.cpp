/*
 * Draws the mailbox page from the controller's records and turns taps into requests. A tap on a
 * row goes through select_mail to set_mail, which draws a loaded mail at once or asks for its
 * content; the answer returns through the controller to update_mail_content. The list layer and
 * the lower panel are rebuilt whole on an update, while the backdrops, the text label and the
 * buttons live as long as the page. select_mail_ is the shared selection: the controller compares
 * it before redrawing, and the delete and take buttons act on it.
 */
#include "src/legacy/Mail/KzMailSystemView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Mail/KzMailButton.hpp"
#include "src/legacy/Mail/KzMailController.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Tips/KzItemTips.hpp"

namespace {
constexpr double kListWidth = 397;
constexpr double kListHeight = 400;
constexpr double kRowGap = 5;
constexpr double kSlotStep = 80;
constexpr int kTopZ = 20;
constexpr const char* kNoMail = "请选择邮件";

// The node name is set on the engine node, so a KzNode without a core is skipped.
void name_node(KzNode& node, const std::string& name) {
    if (node.core()) node.core()->setName(name);
}

LegacyPoint list_origin() {
    return {g_pos_center.x - 435, g_pos_center.y - 215};
}
LegacyPoint content_origin() {
    return {g_pos_center.x - 20, g_pos_center.y + 200};
}
// The lower left corner of a guild mail's approval view, in the lower part of the content.
LegacyPoint approval_origin() {
    return {g_pos_center.x - 20, g_pos_center.y - 215};
}

}  // namespace

KzMailSystemView::KzMailSystemView() {
    core_ = engine::Node::create();
    name_ = "KzMailSystemView";
    const LegacyPoint c = g_pos_center;
    // Callbacks below hold a plain this and may be called after the page has gone, so they test
    // this token before touching a member.
    const auto alive = life_token();
    // Ten larger than the list and shifted by -5 both ways, which leaves a margin of 5 on each
    // side.
    auto list_bg = KzUtil::create_bg2(kListWidth + 10, kListHeight + 10);
    list_bg->set_anchor_point(0, 0);
    list_bg->set_position(list_origin().x - 5, list_origin().y - 5);
    add_child(list_bg);
    auto content_bg = KzUtil::create_bg2(440, 430);
    content_bg->set_anchor_point(0, 1);
    content_bg->set_position(content_origin().x - 10, content_origin().y + 10);
    add_child(content_bg);
    content_label_ = std::make_shared<KzLabelTTF>("", "Arial", 25, LegacySize{360, 0}, 0, 0);
    content_label_->set_color(KzColor::create(13));
    // Anchored at the top left, so the text starts at the same spot whatever its length.
    content_label_->set_anchor_point(0, 1);
    content_label_->set_position(content_origin().x + 10, content_origin().y - 10);
    add_child(content_label_, kTopZ);

    // Builds a bottom-row button that calls the given member method, and returns it so that the
    // caller can keep it, as take_btn_ does.
    auto button = [&](const char* text, double x, const char* node, void (KzMailSystemView::*what)()) {
        auto b = std::make_shared<KzButton>(
            "plist", "frameui_normalbutton",
            [this, alive, what] {
                if (!alive.expired()) (this->*what)();
            },
            TOUCH_LAYER_VIEW - 1, std::string(text), 24.0);
        b->set_position(x, c.y - 245);
        name_node(*b, node);
        add_child(b, kTopZ);
        return b;
    };
    button("删除", c.x - 330, "mail_delete", &KzMailSystemView::on_delete);
    take_btn_ = button("领取", c.x + 320, "mail_take", &KzMailSystemView::on_take);
    auto tip = std::make_shared<KzLabelTTF>("邮件最多可存放14天", "Arial", 20);
    tip->set_color(LegacyColor{128, 128, 128});
    tip->set_anchor_point(0, 0.5);
    tip->set_position(c.x - 230, c.y - 245);
    add_child(tip, kTopZ);
    // Draws the empty panel, six blank cells and 0 coins, until a mail is selected. The list
    // itself appears with the first update_mail_list.
    build_attachments(nullptr);
}

// Replaces the list layer with a new one, so rows of deleted mails vanish with the old layer. If
// there is no controller, an empty layer remains.
void KzMailSystemView::update_mail_list() {
    if (list_layer_) list_layer_->remove_from_parent();
    rows_.clear();
    list_layer_ = std::make_shared<KzLayerMask>(kListWidth, kListHeight, makeColor4(0, 0, 0, 0), TOUCH_LAYER_VIEW - 1);
    list_layer_->set_position(list_origin().x, list_origin().y);
    add_child(list_layer_, kTopZ);
    auto mail = kz_mail_controller();
    if (!mail) return;
    const auto alive = life_token();
    // Height taken up so far, measured down from the top of the list. With g_res 1 the first row
    // lies at 400 - 72 = 328 and the second at 400 - 149 = 251; the sixth falls to -57 and is
    // reached by scrolling. After the loop it is the length handed to set_move_type, last gap
    // included.
    double used = 0;
    for (const auto& m : mail->mail_mng_.mail_list_) {
        auto row = std::make_shared<KzMailButton>(m, [this, alive](KzMailButton& tapped) {
            if (!alive.expired()) select_mail(tapped);
        });
        used += KzMailButton::HEIGHT;
        row->set_position(5, kListHeight - used);
        name_node(*row, "mail_row_" + std::to_string(m->mail_id_));
        list_layer_->add_mask_child(row);
        rows_.push_back(row);
        used += kRowGap * g_res;
    }
    list_layer_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, used);
    select_bg_ = std::make_shared<KzSprite>();
    select_bg_->set_sprite_from_frame_name("framui_quest_selectbg");
    select_bg_->set_anchor_point(0, 0);
    // The marker belongs to the new layer and stays hidden until select_mail places it on a tapped
    // row.
    select_bg_->set_visible(false);
    list_layer_->add_layer_object(select_bg_, -1);
}

void KzMailSystemView::select_mail(KzMailButton& row) {
    // Comes before the test for the same mail: after a rebuild the marker is hidden, and tapping
    // the mail still selected has to bring it back without another request.
    if (select_bg_) {
        const auto at = row.get_position().value_or(std::pair{0.0, 0.0});
        select_bg_->set_position(at.first, at.second);
        select_bg_->set_visible(true);
    }
    if (row.mail_ == select_mail_) return;
    set_mail(row.mail_);
}

void KzMailSystemView::set_mail(const KzMailModelPtr& mail) {
    // Stored before the request, because on_mail_info redraws just when its mail is the selected
    // one. Until the answer comes the previous content stays on screen; a null mail clears the
    // selection and redraws nothing.
    select_mail_ = mail;
    if (!mail) return;
    if (mail->is_loaded_) {
        update_mail_content(mail);
    } else if (auto controller = kz_mail_controller()) {
        controller->send_get_mail_info(mail->mail_id_);
    }
}

void KzMailSystemView::update_mail_content(const KzMailModelPtr& mail) {
    if (!mail) return;
    // Rows share the record objects, so comparing pointers finds the row. Its icons are refreshed
    // here because reading a mail or taking its attachments changes them.
    for (const auto& row : rows_)
        if (row->mail_ == mail) row->update_icons();
    content_label_->set_string(mail->content_);
    // "领取" belongs to the attachments, which a guild mail's approval view replaces.
    take_btn_->set_visible(mail->mail_type_ != MAIL_TYPE_PARTY);
    if (mail->mail_type_ == MAIL_TYPE_PARTY) {
        if (lower_panel_) lower_panel_->remove_from_parent();
        // Reset so that no old panel is kept when there is no maker or the maker returns null.
        lower_panel_.reset();
        // These icons belonged to the panel just removed.
        slot_icons_.clear();
        if (guild_view_maker_) {
            lower_panel_ = guild_view_maker_(KzMailModel::parse_op_text(mail->op_text_));
            if (lower_panel_) {
                lower_panel_->set_position(approval_origin().x, approval_origin().y);
                add_child(lower_panel_, kTopZ);
            }
        }
        return;
    }
    build_attachments(mail);
}

// Rebuilds the lower panel from scratch; a null mail gives the blank form. The touch layer is a
// child of the panel and goes with it, so the handlers do not pile up from mail to mail.
void KzMailSystemView::build_attachments(const KzMailModelPtr& mail) {
    if (lower_panel_) lower_panel_->remove_from_parent();
    slot_icons_.clear();
    lower_panel_ = std::make_shared<KzNode>();
    lower_panel_->core_ = engine::Node::create();
    add_child(lower_panel_, kTopZ);
    const LegacyPoint c = g_pos_center;
    const LegacyPoint base{c.x + 60, c.y - 40};
    // The heading stands above the first row's cells, clear of their frames and icons.
    lower_panel_->add_label_ttf("附件", 27, {base.x - 40, base.y + 60}, KzColor::NORMAL,
                                std::make_pair(0.0, 0.5));
    for (int i = 0; i < SLOTS; ++i) {
        // Three cells to a row, filled from the left and then down: slot 4 gives column 1 and row
        // 1, one step right of and one below the base. Attachments past the sixth are not drawn.
        const LegacyPoint at{base.x + (i % 3) * kSlotStep * g_res, base.y - (i / 3) * kSlotStep * g_res};
        lower_panel_->add_sprite("ui_gzbg.png", at, std::make_pair(0.5, 0.5), 1);
        // The cell picture is already added, so an unused slot shows as an empty frame.
        if (!mail || i >= static_cast<int>(mail->item_list_.size())) continue;
        const auto& item = mail->item_list_[static_cast<size_t>(i)];
        // The fields are texts from the server; atoi gives 0 for an empty or non-numeric one.
        const int item_id = std::atoi(item.itemId.c_str());
        const int count = std::atoi(item.number.c_str());
        const auto* row = propItem().get(item_id);
        // An item without a row in the table still gets an icon, with the cell picture in place of
        // its own.
        const std::string frame = row ? std::to_string(row->ResId) + ".png" : std::string("ui_gzbg.png");
        // Captures plain values and not the page or the record, so the tip needs neither of them
        // to be alive.
        auto icon = std::make_shared<KzSpriteButton>("plist", frame, [item_id, count, at] {
            KzItemTips::open(item_id, count, LegacySize{300, 260}, at);
        });
        icon->set_anchor_point(0.5, 0.5);
        icon->set_position(at.x, at.y);
        if (icon->core()) icon->core()->setName("mail_slot_" + std::to_string(i + 1));
        lower_panel_->add_child(icon, 2);
        // A single item shows no number. Otherwise the number's lower right corner sits 4 in from
        // the icon's right edge, at x 56 for the fallback width of 60.
        if (count != 1) {
            auto number = icon->add_label_ttf(item.number, 20, {0, 0}, KzColor::VALUE, std::make_pair(1.0, 0.0));
            const auto size = icon->get_content_size().value_or(LegacySize{60, 60});
            number->set_position(size.width - 4, 2);
        }
        slot_icons_.push_back(icon);
    }
    lower_panel_->add_label_ttf("金币：", 22, {base.x - 40, base.y - 130}, KzColor::NORMAL, std::make_pair(0.0, 0.5));
    money_label_ = lower_panel_->add_label_ttf(std::to_string(mail ? mail->money_ : 0), 22, {base.x + 30, base.y - 130},
                                               KzColor::VALUE, std::make_pair(0.0, 0.5));
    // The icons take taps through the panel's own touch handler.
    const auto alive = life_token();
    auto touch = std::make_shared<KzLayer>();
    touch->register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            if (alive.expired()) return false;
            // Reads slot_icons_ at the time of the touch, so it must hold the icons of the panel
            // now shown.
            for (const auto& icon : slot_icons_) {
                auto button = std::dynamic_pointer_cast<KzSpriteButton>(icon);
                if (!button || !button->is_in_pos(x, y)) continue;
                // Each phase over an icon is claimed with true, but the tip opens just when the
                // touch ends there. Touches elsewhere return false.
                if (phase == PHASE_ENDED) button->do_callback();
                return true;
            }
            return false;
        },
        TOUCH_LAYER_VIEW - 2);
    touch->set_enable_touch(true);
    lower_panel_->add_child(touch);
}

// Changes nothing here: the panel empties when on_mail_item confirms, and a refusal leaves the
// attachments in place.
void KzMailSystemView::draw_package(int mail_id) {
    if (auto controller = kz_mail_controller()) controller->send_get_mail_item(mail_id);
}

void KzMailSystemView::on_delete() {
    if (!select_mail_) {
        KzAlert::create(kNoMail);
        return;
    }
    // The row stays until the server's answer reaches on_delete_mail, which drops the record and
    // rebuilds the list.
    if (auto controller = kz_mail_controller()) controller->send_delete_mail({select_mail_->mail_id_});
}

void KzMailSystemView::on_take() {
    if (!select_mail_) {
        KzAlert::create(kNoMail);
        return;
    }
    // Whether the mail has anything to take is not tested here; the request goes out and the
    // server's result decides.
    draw_package(select_mail_->mail_id_);
}

namespace {
const KzModuleRegistrar reg("legacy.Mail.KzMailSystemView", [] { return std::any{}; });
}
