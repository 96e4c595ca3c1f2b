#pragma once
// The dungeon chooser of a town: the stages behind its dungeon entrance six to a page with
// their preview pictures, the locked next stage greyed, the stage a running quest points to
// marked with a pulsing hand, and the character's power with a button that buys more. A tap
// on an open stage opens its pop-up, from which it is entered.
#include <map>
#include <memory>
#include <optional>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Scene/KzStageList.hpp"

class KzCopyViewTips;
class KzLabelTTF;
class KzLayerMask;
class KzPlayerModel;
class KzSpriteButton;

inline constexpr int NORMAL_COPY_VIEW = 1;
inline constexpr int ELITE_COPY_VIEW = 2;
inline constexpr int MW_COPY_VIEW = 3;

class KzBattleCopyView : public KzLayerView, public KzStageChooser {
public:
    static constexpr int PAGE_SIZE = 6;
    static constexpr int POWER_SHOWN_MAX = 200;

    static std::shared_ptr<KzBattleCopyView> create();

    void set_normalcopy_title(int scene_id);
    void set_elitecopy_title();
    void set_mwcopy_title();
    void set_stage_list(const KzStageList& stage_list) override;
    void show() override { KzLayerView::show(); }
    void close() override;

    // The entries of page p (from 1), by their index in the list.
    static std::vector<size_t> entries_of_page(size_t list_size, int page, size_t page_size = PAGE_SIZE);
    // A tap on the stage button of the entry.
    void choose(const KzStageRecord& stage);
    void set_stage_tips(const KzStageRecord& stage);

    std::shared_ptr<KzPlayerModel> player_model_;
    int copy_view_type_ = NORMAL_COPY_VIEW;
    KzStageList stage_list_;
    std::shared_ptr<KzLayerMask> mask_layer_;
    std::map<uint32_t, std::shared_ptr<KzSpriteButton>> enter_stage_button_;
    std::shared_ptr<KzSprite> choosed_;
    std::optional<uint32_t> chosed_stage_;
    std::optional<int64_t> default_stage_id_;
    std::shared_ptr<KzSprite> guidesprite_;
    std::shared_ptr<KzLabelTTF> power_ttf_, empty_ttf_;
    std::optional<int> power_dispach_;
    std::shared_ptr<KzCopyViewTips> tips_;

private:
    KzBattleCopyView();
    void configUI_frame();
    void set_attr_data();
    void set_title(const std::string& text);
    void add_enter();
    void add_page(int page);
    void set_default_stage();
    void move_choosed(const KzSpriteButton& button);
};
