#pragma once
// The four bars of feature buttons on the town HUD. Each bar takes the rows of its button
// table in order and puts up a button for every row whose feature is unlocked (propSystemOpen:
// a "level" row at or below the own level, a "quest" row at or below the highest finished
// main quest, a "newcreaterole" row for an old role or once the tutorial marked it) unless
// the feature waits in the tutorial's open cache, which adds it with its own animation.
//
// Slots are screen points, each 100 further along the bar from its first slot. The tutorial
// adds buttons to a living bar with add_bottom_sys at get_next_position.
#include <map>
#include <memory>
#include <string>

#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"

class KzButton;
class KzSprite;
struct KzSystemOpenRow;

class KzUISystemBar : public KzLayer {
public:
    static constexpr double SLOT_STEP = 100;

    // The button of a feature key; nullptr without one.
    std::shared_ptr<KzButton> button(const std::string& key) const;
    // Makes the row's button, puts it into the next free slot, enters it under the row's key
    // and answers it.
    std::shared_ptr<KzButton> add_bottom_sys(const KzUIButtonRow& row);
    // The screen point of the next free slot.
    LegacyPoint get_next_position() const;
    const KzUIButtonTable& table() const { return *table_; }

    // Whether a propSystemOpen row unlocks its button when a HUD is built.
    static bool is_unlocked(const KzSystemOpenRow& row, bool test_newcreaterole);

    std::map<std::string, std::shared_ptr<KzButton>> button_array_;
    // Offset of the next free slot from the first, in screen points.
    double sys_pos_ = 0;

protected:
    KzUISystemBar(const KzUIButtonTable& table, LegacyPoint first_slot, LegacyPoint direction,
                  bool test_newcreaterole);
    // Puts up the unlocked rows' buttons (called by each bar's maker).
    void fill();
    virtual void on_button_added(const KzUIButtonRow&, const std::shared_ptr<KzButton>&) {}

private:
    const KzUIButtonTable* table_;
    LegacyPoint first_slot_;
    LegacyPoint direction_;
    bool test_newcreaterole_;
};

class KzUISystemLeft : public KzUISystemBar {
public:
    static std::shared_ptr<KzUISystemLeft> create();
    KzUISystemLeft();
};

class KzUISystemRight : public KzUISystemBar {
public:
    static std::shared_ptr<KzUISystemRight> create();
    KzUISystemRight();
};

class KzUISystemTop : public KzUISystemBar {
public:
    static std::shared_ptr<KzUISystemTop> create();
    KzUISystemTop();
};

// The bottom bar also carries the upgrade badges of "技能" and "神兵".
class KzUISystemBottom : public KzUISystemBar {
public:
    static constexpr const char* SKILL_ROW = "技能";
    static constexpr const char* STOVE_ROW = "神兵";

    static std::shared_ptr<KzUISystemBottom> create();
    KzUISystemBottom();

    // The badge on a row's button (by the row's display name); nullptr without one.
    std::shared_ptr<KzSprite> badge(const std::string& row_name) const;

protected:
    void on_button_added(const KzUIButtonRow& row, const std::shared_ptr<KzButton>& button) override;

private:
    void refresh_skill_badge();
    // Two frames after a trigger: the forge badge shows has_equip_upgrade.
    void schedule_stove_badge();
    static KzLoadDelay::Body stove_test(KzLoadDelay& loader, std::weak_ptr<KzUISystemBottom> weak);
    void apply_stove_badge();

    std::map<std::string, std::shared_ptr<KzSprite>> badges_;
    bool stove_partner_watched_ = false;
    std::unique_ptr<KzLoadDelay> stove_test_;
};
