#pragma once
// The upgrade shortcut dialog: a small modal window with a title, a one-line description and
// a scrolling two-column list of feature shortcuts. An entry shows only while its feature is
// open (or always, without a feature id); a tap on an entry runs its entry function and then
// closes the dialog. The experience dialog (KzLayerEXPTip) and the combat-power dialog
// (KzLayerGSTip) are this window with their own entry tables.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzLayerMask;
class KzSprite;
class KzSpriteButton;

// One shortcut of an upgrade dialog.
struct KzUpgradeTipEntry {
    std::optional<std::string> sys_id;  // the feature's SYS_ id in propOpen; none: always shown
    std::string name;
    std::string icon_res;  // a sprite frame, or a picture file under RESOURCE_PATH when png is set
    void (*func)() = nullptr;
    bool png = false;
};
using KzUpgradeTipTable = std::vector<KzUpgradeTipEntry>;

class KzLayerUpgradeTips : public KzLayerView {
public:
    static constexpr double WIDTH = 500;
    static constexpr double HEIGHT = 350;
    static constexpr double LIST_WIDTH = 400;
    static constexpr double LIST_HEIGHT = 175;
    static constexpr double COLUMN_STEP = 200;
    static constexpr double ROW_STEP = 80;
    // A tap that moves this far or more on either axis scrolls instead of choosing.
    static constexpr double TAP_SLOP = 10;

    KzLayerUpgradeTips();

    void config_view(const std::string& title, const std::string& desc, const KzUpgradeTipTable* entries);
    void config_icon();
    bool touch_begin(double x, double y);
    bool touch_move(double x, double y);
    bool touch_end(double x, double y);

    // The entries shown for the own character's level and finished main quests, in order.
    static std::vector<const KzUpgradeTipEntry*> shown_entries(const KzUpgradeTipTable& entries);
    // The list's content height for n shown entries: ceil(n / 2) x 80 + 20.
    static double content_height(size_t n);

    // The shortcuts of the entry tables: the easier way to the assault stages, the heart-demon
    // trial of the daily rewards.
    static void open_hook();
    static void open_xinmo();

    const KzUpgradeTipTable* prop_tip_ = nullptr;
    std::shared_ptr<KzNode> batch_node_;
    std::shared_ptr<KzLayerMask> mask_;
    std::shared_ptr<KzNode> center_bg_;
    std::vector<std::shared_ptr<KzSpriteButton>> icon_btn_list_;
    std::vector<const KzUpgradeTipEntry*> shown_;
    std::shared_ptr<KzSprite> select_bg_;
    std::optional<double> select_pos_x_;
    std::optional<double> select_pos_y_;

private:
    // The index of the first shown entry under the screen point.
    std::optional<size_t> entry_at(double x, double y) const;
    void run_entry(size_t index);
};
