#pragma once
// One row of the friend list: a 252 x 60 area with a divider along its bottom, the name at
// the left and the job name at the right, both in the normal text colour for a friend online
// and in the other colour otherwise. As a list item it grows a little when pressed and runs
// its callback on a tap.
#include <functional>
#include <memory>

#include "src/legacy/Friend/KzFriendModel.hpp"
#include "src/legacy/Misc/KzListItem.hpp"
#include "src/legacy/Misc/KzNode.hpp"

class KzLabelTTF;

class KzFriendButton : public KzNode, public KzListItem {
public:
    static constexpr double WIDTH = 252;
    static constexpr double HEIGHT = 60;

    explicit KzFriendButton(std::function<void(KzFriendButton&)> callback);

    void set_itemVo(KzFriendModelPtr model);
    void set_online(bool online);
    void set_selected();
    void set_unselected() {}
    void do_callback();
    bool get_enable() const { return true; }

    std::optional<bool> item_get_enable() override { return true; }
    bool item_set_selected(double, double) override {
        set_selected();
        return true;
    }
    bool item_set_unselected(double, double) override { return true; }
    bool item_do_callback() override {
        do_callback();
        return true;
    }

    KzFriendModelPtr itemVo_;
    std::function<void(KzFriendButton&)> callback_;
    std::shared_ptr<KzLabelTTF> name_label_;
    std::shared_ptr<KzLabelTTF> job_label_;
};
