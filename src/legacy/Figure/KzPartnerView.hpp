#pragma once
// The left half of the character sheet: the main character's figure on its background with its
// name, level, combat power, VIP badge and job name, and its six equipment slots in two columns
// of three around it. A touch that begins on a slot icon pulses it and opens the item's tip;
// the page never claims the touch.
//
// Another player's sheet shows the same page for the first partner record of the answer
// (KzOtherPartnerView), from records that belong to that sheet alone.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/Layer/KzLayer.hpp"

class KzLabelTTF;
class KzPlayer;
class KzPlayerModel;
class KzSprite;
class KzSpriteButton;

class KzPartnerView : public KzLayer {
public:
    // The slot shown in screen cell k (row r from the top, column c from the left: k = 2r + c).
    static constexpr std::array<int, 6> SLOT_ORDER{3, 5, 2, 4, 1, 6};
    // The job-name picture of a job; nothing for a job without one.
    static std::optional<std::string> role_name_res(int job);
    // The centre of the half and the position of a slot 1 to 6, in the window.
    static LegacyPoint center();
    static LegacyPoint equip_position(int slot);

    // The own main partner.
    KzPartnerView();

    void set_partner_equip(int partner_id);
    void add_partner_equip(int partner_id, const KzItemVoPtr& item);
    void remove_partner_equip(int partner_id, int slot);
    void set_gs_value(int value);
    // The selected partner and the slot tapped last.
    std::pair<int, int> get_selected_partner() const { return {selected_partner_id_, selected_index_}; }

    std::optional<int> curent_partner_id_;
    int selected_partner_id_ = 0;
    int selected_index_ = 1;
    std::map<int, LegacyPoint> equip_pos_list_;
    std::map<int, std::shared_ptr<KzSpriteButton>> equip_button_list_;
    std::shared_ptr<KzPlayer> figure_;
    std::shared_ptr<KzLabelTTF> name_ttf_, level_ttf_, gs_ttf_;
    std::shared_ptr<KzNode> vip_badge_;
    std::shared_ptr<KzSprite> job_name_;

protected:
    // `other`: the records of another player's sheet, shown read-only.
    KzPartnerView(std::shared_ptr<KzPlayerModel> first, int vip_level, bool other);
    // The record of a partner id: the registry's for the own sheet, the first record for
    // another player's.
    std::shared_ptr<KzPlayerModel> partner_model(int partner_id) const;

private:
    void config_page();
    bool on_touch(const std::string& phase, double x, double y);
    void open_tips(int slot);

    std::shared_ptr<KzPlayerModel> first_;
    int vip_level_ = 0;
    bool other_ = false;
};
