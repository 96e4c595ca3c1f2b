#pragma once
// The dungeon chooser of a town: the stages behind its dungeon entrance six to a page with
// their preview pictures, the locked next stage greyed, the stage a running quest points to
// marked with a pulsing hand, and the character's power with a button that buys more. A tap
// on an open stage opens its pop-up, from which it is entered.
#include <memory>
#include <optional>

#include "src/legacy/Copy/KzCopyChooser.hpp"

class KzCopyViewTips;

class KzBattleCopyView : public KzCopyChooser {
public:
    static constexpr int PAGE_SIZE = 6;

    static std::shared_ptr<KzBattleCopyView> create();

    void set_normalcopy_title(int scene_id);
    void set_elitecopy_title();
    void set_mwcopy_title();
    void set_stage_list(const KzStageList& stage_list) override;

    static std::vector<size_t> entries_of_page(size_t list_size, int page, size_t page_size = PAGE_SIZE) {
        return KzCopyChooser::entries_of_page(list_size, page, page_size);
    }
    // A tap on the stage button of the entry.
    void choose(const KzStageRecord& stage);
    void set_stage_tips(const KzStageRecord& stage);

    std::optional<uint32_t> chosed_stage_;
    std::shared_ptr<KzCopyViewTips> tips_;
    // The title over the pager (a town's chooser: the town's name).
    std::shared_ptr<KzLabelTTF> title_;

private:
    KzBattleCopyView();
    void configUI_frame();
    void set_attr_data();
    void set_title(const std::string& text);
    void add_enter();
    void add_page(int page) override;
    void set_default_stage();
};
