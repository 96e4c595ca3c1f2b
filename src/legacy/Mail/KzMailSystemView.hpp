#pragma once
// The mailbox's page: the list of mails on the left, the selected mail's text on the right
// and below it the attachment panel (or, for a guild application, the approval view), with
// "删除", "领取" and the fourteen-day tip.
#include <functional>
#include <memory>
#include <vector>

#include "src/legacy/Mail/KzMailModel.hpp"
#include "src/legacy/Misc/KzNode.hpp"

class KzButton;
class KzLabelTTF;
class KzLayerMask;
class KzMailButton;
class KzSprite;

class KzMailSystemView : public KzNode {
public:
    static constexpr int SLOTS = 6;
    using GuildViewMaker = std::function<std::shared_ptr<KzNode>(const KzGuildMailInfo&)>;

    KzMailSystemView();

    void update_mail_list();
    void update_mail_content(const KzMailModelPtr& mail);
    void set_guild_operation_view_creater(GuildViewMaker maker) { guild_view_maker_ = std::move(maker); }
    void select_mail(KzMailButton& row);
    void set_mail(const KzMailModelPtr& mail);
    void draw_package(int mail_id);
    void on_delete();
    void on_take();

    KzMailModelPtr select_mail_;
    std::shared_ptr<KzLayerMask> list_layer_;
    std::vector<std::shared_ptr<KzMailButton>> rows_;
    std::shared_ptr<KzSprite> select_bg_;
    std::shared_ptr<KzLabelTTF> content_label_;
    std::shared_ptr<KzNode> lower_panel_;
    // The filled attachment slots' icons, in slot order.
    std::vector<std::shared_ptr<KzNode>> slot_icons_;
    std::shared_ptr<KzLabelTTF> money_label_;
    std::shared_ptr<KzButton> take_btn_;
    GuildViewMaker guild_view_maker_;

private:
    void build_attachments(const KzMailModelPtr& mail);
};
