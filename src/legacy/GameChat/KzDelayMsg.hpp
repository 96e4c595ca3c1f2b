#pragma once
// One stack of parked callbacks, shown as a notice icon on the HUD layer while it is not
// empty. A tap takes the most recently parked callback (last in, first out). The stack keeps
// its callbacks across scene changes; the icon exists only while a HUD layer does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/LegacyRecords.hpp"

class KzNoticeButton;

class KzDelayMsg {
public:
    explicit KzDelayMsg(std::string icon_name);
    KzDelayMsg(const KzDelayMsg&) = delete;
    KzDelayMsg& operator=(const KzDelayMsg&) = delete;

    // A missing callback is ignored.
    void push_msg(std::function<void()> callback);
    // With callbacks parked: takes the last, refreshes the icon, then runs it.
    void pop_msg();
    void clear_msg();
    int get_count() const { return count_; }
    // Where the icon goes at the next refresh.
    void set_point(const LegacyPoint& point) { point_ = point; }
    // Removes the icon and, when callbacks are parked and a HUD layer exists, shows it again.
    void show_notice();
    // Forgets the icon without touching it (it left with the old HUD layer).
    void forget_notice() { notice_button_.reset(); }

    std::vector<std::function<void()>> call_back_list_;
    int count_ = 0;
    std::string icon_name_;
    std::shared_ptr<KzNoticeButton> notice_button_;
    LegacyPoint point_{0, 0};

private:
    // Guards the icon's tap against a stack that has gone.
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};
