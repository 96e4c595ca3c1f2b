#pragma once
// The per-login owner of the social window: opens it (once; later calls only change the tab)
// on a tab given by number or by title, and forgets it when it closes.
#include <memory>
#include <string>
#include <variant>

class KzInteractionView;

class KzInteractionController {
public:
    static constexpr const char* MEMBER = "KzInteractionController";

    using Tab = std::variant<int, std::string>;
    void open_view(const Tab& tab = 1);
    void open_nearby_view() { open_view(std::string("附近玩家")); }
    void open_friend_view() { open_view(std::string("好友")); }
    void open_mail_view() { open_view(std::string("邮件")); }
    void close_view();

    void destroy() { view_.reset(); }
    void release() { view_.reset(); }

    std::shared_ptr<KzInteractionView> view_;
};

// KzSession.KzInteractionController; nullptr while the session has none.
std::shared_ptr<KzInteractionController> kz_interaction_controller();
