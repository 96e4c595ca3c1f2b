#pragma once
// What the stage choosers share: a modal framed window over a pager of stage buttons with its
// two arrows, the selection frame that spans the chosen button, the pulsing guide hand on the
// stage a running quest points to, and the character's power kept current on a label. A
// chooser lays out its own pages and says what a tap on an open stage does.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Data/prop_stage_close.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Scene/KzStageList.hpp"

class KzLabelTTF;
class KzLayerMask;
class KzPlayerModel;
class KzSpriteButton;

// The chooser kinds (copy_view_type_).
inline constexpr int NORMAL_COPY_VIEW = 1;
inline constexpr int ELITE_COPY_VIEW = 2;
inline constexpr int MW_COPY_VIEW = 3;
inline constexpr int BF_COPY_VIEW = 12;
inline constexpr int TANGSHENG_COPY_VIEW = 13;
inline constexpr int QISHIER_COPY_VIEW = 14;

// The grading row of a won stage (row 1 of the stage-close table), which the victory screen
// grades with: set when a chooser's module loads, nothing before.
extern std::optional<KzPropStageCloseRow> propStageCloseDefine;
// Sets propStageCloseDefine from the table.
void define_stage_close();

class KzCopyChooser : public KzLayerView, public KzStageChooser {
public:
    static constexpr int POWER_SHOWN_MAX = 200;

    // The entries of page p (from 1), by their index in the list.
    static std::vector<size_t> entries_of_page(size_t list_size, int page, size_t page_size);
    // "power/200".
    static std::string power_text(int power);

    void show() override { KzLayerView::show(); }
    // Drops the power listener.
    void close() override;

    int copy_view_type_;
    std::shared_ptr<KzPlayerModel> player_model_;
    KzStageList stage_list_;
    std::shared_ptr<KzLayerMask> mask_layer_;
    std::map<uint32_t, std::shared_ptr<KzSpriteButton>> enter_stage_button_;
    std::shared_ptr<KzSprite> choosed_, guidesprite_;
    std::optional<int64_t> default_stage_id_;
    std::shared_ptr<KzLabelTTF> power_ttf_, empty_ttf_;
    std::optional<int> power_dispach_;

protected:
    KzCopyChooser(const std::string& name, int view_type, double width, double height);

    // The pager of w by h, its centre dy above the screen's centre, page_size buttons a page,
    // laid out by add_page when a page comes up; the selection frame on it out of sight, and
    // the arrows at the pager's height on the window's sides.
    void add_pager(double w, double h, double dy, int page_size, std::shared_ptr<KzSprite> frame);
    virtual void add_page(int page) = 0;
    // The selection frame onto the button, spanning it and letting it show through.
    void move_choosed(const KzSpriteButton& button);
    // The entry at index i marked for the player: its page up, the frame on its button and the
    // guide hand pulsing on it.
    void point_at(size_t i, int page_size);
    // The start of a tap on a stage: a locked one is refused with a message (false); otherwise
    // the frame moves onto its button and the guide hand goes.
    bool take_choice(const KzStageRecord& stage);
    // Keeps power_ttf_ on the character's power.
    void follow_power();
    // A label centred on the point, for the pager's content layer.
    static std::shared_ptr<KzLabelTTF> pager_label(const std::string& text, double size, const LegacyPoint& at,
                                                   int color);
};
