#pragma once
// The skill window: the own character's active skills as entries on the left (each with its
// icon, its name and a badge while it can be upgraded), the selected skill's name, level,
// description, upgrade costs and next-level damage on the right, the character's silver and
// cultivation, the upgrade button and its animation. The passive tab only answers that it is
// coming. The feature-unlock guide leads through one entry, the upgrade button and the close
// button when NEW_GUIDE_FLAG is set.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzLabelTTF;
class KzSelectButton;
class KzSkillInfo;
class KzSkillInfoModel;
class KzSprite;
class KzSpriteButton;

class KzSkillView : public KzLayerView {
public:
    static constexpr double WIDTH = 800, HEIGHT = 550;
    // The guide's station: the position of the entry to point at, 0 for the close button;
    // nothing while no guide runs. Closing the window clears it.
    static std::optional<int> NEW_GUIDE_FLAG;

    explicit KzSkillView(std::shared_ptr<KzSkillInfoModel> model);

    void select_skill(int64_t skill_id);
    // A skill list arrived: a window opened before the first list lays out its entries now.
    void on_skill_list();
    void show_cur_skill();
    void show_skill(const KzSkillInfo& info);
    void update_status();
    void show_upgrade_effect();
    void close() override;

    // The amount display of silver and cultivation: above 9999 the whole ten-thousands and
    // "万", else the number.
    static std::string amount_text(double value);

    struct Entry {
        int64_t id = 0;
        std::shared_ptr<KzSpriteButton> button;
        std::shared_ptr<KzSprite> upgrade_icon_;
    };

    std::shared_ptr<KzSkillInfoModel> model_;
    std::optional<int64_t> cur_id_;
    std::map<int, Entry> skill_btn_list_;  // by position 1..n
    std::shared_ptr<KzSprite> select_sprite_;
    std::shared_ptr<KzSprite> upgrade_effect_;
    int effect_count_ = 0;
    int gold_dispach_ = 0, xiuwei_dispach_ = 0;
    std::shared_ptr<KzLabelTTF> gold_ttf_, xiuwei_ttf_;
    std::shared_ptr<KzLabelTTF> name_ttf_, skill_level_ttf_, desc_ttf_;
    std::shared_ptr<KzLabelTTF> need_gold_ttf_, need_xiuwei_ttf_, next_effect_ttf_;
    std::shared_ptr<KzButton> upgrade_btn_;
    bool upgrade_grey_ = false;  // drawn grey: the shown skill cannot be upgraded now
    std::shared_ptr<KzSelectButton> active_tab_, passive_tab_;

private:
    void config_view();
    void config_entries();
    void select_entry(int position);
    void play_upgrade_effect();
    void upgrade();
    void close_by_button();
};
