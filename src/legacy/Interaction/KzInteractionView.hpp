#pragma once
// The social window: a 900 x 550 frame with the tabs "附近玩家", "好友", "组队" and "邮件"
// (friends and team only once the friend feature is open). Each tab's content is made by its
// controller at the tab's first selection; the mail tab waits for the mailbox's sheet.
// Closing tells every controller whose tab was built.
#include <functional>
#include <map>
#include <memory>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"
class KzTagBar;

class KzInteractionView : public KzLayerView {
public:
    static constexpr double WIDTH = 900;
    static constexpr double HEIGHT = 550;

    // The friend feature's test, asked once for each of its two tabs.
    explicit KzInteractionView(const std::function<bool()>& friend_open);
    ~KzInteractionView() override;

    // The close button: every built tab's controller, then the window.
    void on_close();

    std::shared_ptr<KzTagBar> tag_bar_;
    // The close_view of the controller of each tab built so far, by tab number.
    std::map<int, std::function<void()>> sys_controller_;
    std::unique_ptr<KzLoadDelay> mail_loader_;

private:
    void add_content(int tag, const std::shared_ptr<KzNode>& content, std::function<void()> close_view);
    void load_mail(int tag);
    KzLoadDelay::Body mail_job(KzLoadDelay& loader, int tag);
};
