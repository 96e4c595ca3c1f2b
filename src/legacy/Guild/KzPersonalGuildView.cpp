/*
 * Builds the own-guild screen once, in config_view, and afterwards only rewrites its texts from
 * records handed to update_view. Taps do not change the guild here: they leave as events through
 * dispatch_event, and the listener acts on them. The announcement editor is the one child that
 * comes and goes; edit_announce_ holds it while it is open and so also tells that it is open.
 * Leaving and disbanding share one button and one method, told apart by is_chief_, and go through
 * an alert first.
 */
#include "src/legacy/Guild/KzPersonalGuildView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Guild/KzEditGuildAnnounceView.hpp"
#include "src/legacy/Guild/KzGuildListView.hpp"
#include "src/legacy/Guild/define_guild_ext.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// An absent flag counts as false, which gives the plain member's screen: a "退帮" button and an
// announcement that cannot be edited.
std::shared_ptr<KzPersonalGuildView> KzPersonalGuildView::create(double width, double height,
                                                                 std::optional<bool> is_chief,
                                                                 std::optional<bool> can_edit_announce) {
    auto view = std::shared_ptr<KzPersonalGuildView>(
        new KzPersonalGuildView(width, height, is_chief.value_or(false), can_edit_announce.value_or(false)));
    view->config_view();
    return view;
}

KzPersonalGuildView::KzPersonalGuildView(double width, double height, bool is_chief, bool can_edit_announce)
    : KzGuildScreen(width, height, std::string()), is_chief_(is_chief), can_edit_announce_(can_edit_announce) {
    name_ = "KzPersonalGuildView";
}

void KzPersonalGuildView::config_view() {
    // The handlers below capture a raw this, because a shared pointer inside a button the view
    // itself owns would keep the view alive for good. Each therefore tests this token before it
    // touches a member.
    const auto alive = life_token();
    // The left panel: five values, then the announcement.
    auto left = KzUtil::create_bg2(310, 445);
    // Panels are placed by their centre: left edge plus half the width, bottom edge plus half the
    // height. This one covers x 35 to 345 and y 30 to 475.
    left->set_position(35 + 155, 30 + 222.5);
    add_child(left);
    double y = 440;
    // The order of the captions is a contract with update_right_labels, which fills the labels by
    // index. The rows land at y 440, 404, 368, 332 and 296, just above the dividing line at 262.
    for (const char* caption : {"帮主 ：", "排名 ：", "人数 ：", "财富 ：", "战力 ："}) {
        right_labels_.push_back(GuildViewHelper::create_label_pair(*this, caption, "", 130, y));
        y -= 36;
    }
    GuildViewHelper::add_line(*this, 45, 262, 290);
    add_label_ttf("帮派公告", 20, {190, 240}, KzColor::TITLE, std::make_pair(0.5, 0.5));
    announce_ = GuildViewHelper::create_wrap_label(*this, "", 18, 53, 222, 273, 164);
    if (announce_->core_) announce_->core_->setName("guild_announce");
    // The announcement area takes the touch that opens the editor.
    announce_area_ = std::make_shared<KzLayer>();
    announce_area_->set_content_size(297, 222);
    announce_area_->set_position(41, 35);
    announce_area_->register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            // An editor that is already open blocks a second one, as edit_announce_ is set until
            // one of its callbacks resets it.
            if (alive.expired() || phase != PHASE_BEGAN || !announce_area_->is_in_pos(x, y) || edit_announce_)
                return false;
            // Called for plain members too; the method returns at once without the right to edit,
            // and the handler then answers false.
            show_edit_announce_view();
            return can_edit_announce_;
        },
        TOUCH_LAYER_VIEW - 1);
    announce_area_->set_enable_touch(true);
    add_child(announce_area_);

    // The right panel: three picture buttons with their captions.
    auto right = KzUtil::create_bg2(570, 345);
    right->set_position(360 + 285, 130 + 172.5);
    add_child(right);
    struct Entry {
        const char* picture;
        const char* caption;
        int event;
        const char* name;
    };
    const Entry entries[] = {{"guild_btn_contribution", "帮会贡献", EVENT_GUILD_SHOW_CONTRIBUTION_VIEW, "guild_btn_contribution"},
                             {"guild_btn_tree", "聚宝树", EVENT_GUILD_SHOW_MONEYTREE_VIEW, "guild_btn_tree"},
                             {"guild_btn_boss", "屠妖大会", EVENT_GUILD_SHOW_BOSS_VIEW, "guild_btn_boss"}};
    // The pictures stand at x 465, 645 and 825, the same columns as the three bottom buttons, so a
    // change of step has to be made in both places.
    double x = 465;
    for (const auto& e : entries) {
        // Copied to a local so the lambda holds the number itself; entries is gone once
        // config_view returns, and a reference into it would dangle.
        const int event = e.event;
        auto button = std::make_shared<KzButton>(
            "plist", e.picture,
            [this, alive, event] {
                if (!alive.expired()) dispatch_event(event);
            },
            TOUCH_LAYER_VIEW - 2);
        button->set_position(x, 330);
        if (button->core_) button->core_->setName(e.name);
        add_child(button);
        add_label_ttf(e.caption, 22, {x, 225}, KzColor::TITLE, std::make_pair(0.5, 0.5));
        x += 180;
    }

    // Capturing by reference is fine for this helper because it is called only inside config_view;
    // the actions passed to it live longer and capture by value.
    const auto bottom = [&](const std::string& text, double bx, std::function<void()> action, const char* name) {
        auto button = GuildViewHelper::create_button(text, std::move(action), name);
        button->set_position(bx, 75);
        add_child(button);
        return button;
    };
    bottom(
        "帮会成员", 465,
        [this, alive] {
            if (!alive.expired()) dispatch_event(EVENT_GUILD_SHOW_MEMBER_LIST_VIEW);
        },
        "guild_members");
    // The caption is chosen once, here, while confirm_leave reads is_chief_ at the tap. Code that
    // changes is_chief_ later must change the caption as well.
    leave_button_ = bottom(
        is_chief_ ? "解散帮派" : "退帮", 645,
        [this, alive] {
            if (!alive.expired()) confirm_leave();
        },
        "guild_leave");
    bottom(
        "进入帮派", 825,
        [this, alive] {
            if (!alive.expired()) dispatch_event(EVENT_GUILD_ENTER_GUILD_SCENE);
        },
        "guild_enter");
    GuildViewHelper::create_close_back_button(*this, width_, height_, true, [this, alive] {
        if (!alive.expired()) dispatch_event(EVENT_GUILD_CLOSE_VIEW);
    });
}

// A null record leaves the screen as it is. The level is appended only when present, so a guild
// "A" of level 3 is titled "A  Lv3".
void KzPersonalGuildView::update_view(const KzTableRecordPtr& data) {
    if (!data) return;
    std::string title = data->text("guild_name");
    if (data->has("guild_level")) title += "  Lv" + data->text("guild_level");
    layout_->update_title(title);
    update_right_labels(*data);
    // A record without an announcement keeps the one on screen, unlike the five values above,
    // which are rewritten every time and go blank when their field is absent.
    if (data->has("guild_announce")) announce_->set_string(data->text("guild_announce"));
}

// The values follow the caption order of config_view. The loop runs over the labels, not over this
// array, so a new caption needs a new value at the same index or the read goes past the end.
void KzPersonalGuildView::update_right_labels(const KzTableRecord& data) {
    const std::string values[] = {data.text("chief_name"), data.text("rank"),
                                  data.text("guild_member_num") + "/" + data.text("guild_member_limit"),
                                  data.text("guild_contribution"), data.text("gs_total")};
    for (size_t i = 0; i < right_labels_.size(); ++i) right_labels_[i]->set_string(values[i]);
}

void KzPersonalGuildView::show_edit_announce_view() {
    if (!can_edit_announce_) return;
    // The editor starts from the text now on screen. Its size appears again in the next line,
    // where half of the space left over on each axis centres it.
    edit_announce_ = std::make_shared<KzEditGuildAnnounceView>(415, 264, announce_->get_string().value_or(""));
    edit_announce_->set_position((width_ - 415) / 2, (height_ - 264) / 2);
    const auto alive = life_token();
    // The new text is only sent out as an event; the label on this screen changes when a later
    // update_view brings a record with the announcement.
    edit_announce_->register_edit_announce_callback([this, alive](const std::string& text) {
        if (alive.expired()) return;
        dispatch_event(EVENT_GUILD_EDIT_ANNOUNCE, text);
        // Tested again after the event, since a listener may have closed the editor in the
        // meantime. The reset is what lets the announcement area open it the next time.
        if (edit_announce_) edit_announce_->remove_from_parent();
        edit_announce_.reset();
    });
    edit_announce_->register_close_callback([this, alive] {
        if (alive.expired() || !edit_announce_) return;
        edit_announce_->remove_from_parent();
        edit_announce_.reset();
    });
    add_child(edit_announce_, 100);
}

void KzPersonalGuildView::confirm_leave() {
    const int event = is_chief_ ? EVENT_GUILD_DISBAND_GUILD : EVENT_GUILD_EXIT_MEMBER;
    // The alert is not owned by this view and may outlast it, so its callback holds a weak
    // pointer. Locking it does nothing for a destroyed view and keeps a living one alive through
    // the dispatch.
    const std::weak_ptr<KzNode> weak = self();
    KzAlert::create(is_chief_ ? guild_data::GUILD_TIPS_CONFIRM_DISBAND : guild_data::GUILD_TIPS_CONFIRM_EXIT_MEMBER,
                    ALERT_OKCANCEL, [weak, event] {
                        if (auto view = std::static_pointer_cast<KzPersonalGuildView>(weak.lock()))
                            view->dispatch_event(event);
                    });
}

// Runs during static initialisation and registers the module name with an empty value.
static KzModuleRegistrar registrar("legacy.Guild.KzPersonalGuildView", [] { return std::any{}; });
