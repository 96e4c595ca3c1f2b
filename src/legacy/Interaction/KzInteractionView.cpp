/*
 * Builds the social window's frame and tabs, and fills a tab when the tab bar calls its callback.
 * The callback gets the content from the feature's controller and passes it to add_content, which
 * hangs it in the window, files it with the tab bar and keeps the matching close function. Mail
 * takes a detour through a coroutine, because its content has to wait for loading. on_close stops
 * that job, runs the kept close functions and then closes the window.
 */
#include "src/legacy/Interaction/KzInteractionView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/Friend/KzFriendView.hpp"
#include "src/legacy/Friend/KzNearbyFriendController.hpp"
#include "src/legacy/Friend/KzNearbyFriendView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Interaction/KzInteractionController.hpp"
#include "src/legacy/Mail/KzMailController.hpp"
#include "src/legacy/Mail/KzMailView.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzTagBar.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Team/KzTeamController.hpp"
#include "src/legacy/Team/KzTeamView.hpp"

namespace {
// Tab content lies below the close button and the tab bar, so it cannot cover them.
constexpr int kContentZ = 10;
constexpr int kTopZ = 50;
}  // namespace

KzInteractionView::KzInteractionView(const std::function<bool()>& friend_open) {
    name_ = "KzInteractionView";
    width_ = WIDTH;
    height_ = HEIGHT;
    const LegacyPoint c = g_pos_center;
    auto frame = KzUtil::create_bg1(WIDTH, HEIGHT);
    frame->set_anchor_point(0.5, 0.5);
    frame->set_position(c.x, c.y);
    add_child(frame);
    // The callbacks capture a bare this, so each checks this token before touching the window.
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) on_close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + WIDTH / 2 - 25, c.y + HEIGHT / 2 - 25);
    if (close_button_->core()) close_button_->core()->setName("social_close");
    add_child(close_button_, kTopZ);

    tag_bar_ = std::make_shared<KzTagBar>("frameui_tab_02", "frameui_tab_01", false, TOUCH_LAYER_VIEW - 1);
    tag_bar_->set_anchor_point(0, 0.5);
    tag_bar_->set_position(c.x - WIDTH / 2 + 80, c.y + HEIGHT / 2 - 30);
    add_child(tag_bar_, kTopZ);

    tag_bar_->add_tag("附近玩家", nullptr, [this, alive](int tag) {
        if (alive.expired()) return;
        // The close function looks the controller up again instead of holding it, and does nothing
        // if the session has none by then.
        if (auto nearby = kz_nearby_friend_controller())
            add_content(tag, nearby->create_view(), [] {
                if (auto n = kz_nearby_friend_controller()) n->close_view();
            });
    });
    // An empty friend_open counts as closed; the window then has just the nearby and mail tabs.
    const bool friends_open = friend_open && friend_open();
    if (friends_open)
        tag_bar_->add_tag("好友", nullptr, [this, alive](int tag) {
            if (alive.expired()) return;
            if (auto friends = kz_friend_controller())
                add_content(tag, friends->create_view(), [] {
                    if (auto f = kz_friend_controller()) f->close_view();
                });
        });
    if (friend_open && friend_open())
        tag_bar_->add_tag("组队", nullptr, [this, alive](int tag) {
            if (alive.expired()) return;
            if (auto team = kz_team_controller())
                add_content(tag, team->open_team_view(), [] {
                    if (auto t = kz_team_controller()) t->close_view();
                });
        });
    tag_bar_->add_tag("邮件", nullptr, [this, alive](int tag) {
        if (!alive.expired()) load_mail(tag);
    });
    // Answers true for every point, including those outside the frame.
    register_touch_func([](double, double) { return true; });
}

KzInteractionView::~KzInteractionView() = default;

// Null content leaves no trace: the tab gets no view and no close function, so on_close will not
// call its controller.
void KzInteractionView::add_content(int tag, const std::shared_ptr<KzNode>& content, std::function<void()> close_view) {
    if (!content) return;
    add_child(content, kContentZ);
    sys_controller_[tag] = std::move(close_view);
    tag_bar_->set_view(tag, content);
}

void KzInteractionView::load_mail(int tag) {
    mail_loader_ = std::make_unique<KzLoadDelay>(
        [this, tag](KzLoadDelay& loader) { return mail_job(loader, tag); });
}

// Asks the mail controller for the mailbox's sheet, waits frame by frame until it has loaded,
// then files the mailbox as the tab's view. The window owns the job and stops it when it
// closes, so the job never outlives it.
KzLoadDelay::Body KzInteractionView::mail_job(KzLoadDelay& loader, int tag) {
    auto mail = kz_mail_controller();
    if (!mail) co_return;
    // The wait also ends when the session's controller is no longer this one; otherwise it could
    // go on for a res_ready_ that nobody sets any more.
    mail->open_mail();
    while (kz_mail_controller() == mail && !mail->res_ready_) co_await loader.delay(1);
    // Tells the two ways out of the loop apart: a replaced controller must not deliver its mailbox
    // into this window.
    if (kz_mail_controller() != mail) co_return;
    auto box = mail->_open_mail();
    add_content(tag, box, [] {
        if (auto m = kz_mail_controller()) m->close_view();
    });
    // Shown only while the mail tab is still the selected one.
    if (box) box->set_visible(tag_bar_->get_cur_tag() == tag);
}

void KzInteractionView::on_close() {
    // Stopped first, so that the mail job cannot add content while the tabs are being closed.
    if (mail_loader_) mail_loader_->stop();
    // The map is emptied before the functions run, so a repeated on_close finds none left to call.
    auto controllers = std::move(sys_controller_);
    sys_controller_.clear();
    for (auto& [tag, close_view] : controllers)
        if (close_view) close_view();
    // Going through the controller makes it forget the window as well. Its close_view calls close,
    // not on_close, so this does not recurse. It may drop the last owner, so no member is used
    // afterwards.
    if (auto social = kz_interaction_controller(); social && social->view_.get() == this)
        social->close_view();
    else
        close();
}

namespace {
const KzModuleRegistrar reg("legacy.Interaction.KzInteractionView", [] { return std::any{}; });
}
