#pragma once
// The escort set-up window over the escort map: the drawn envoy's name and portrait among the
// five, the escort's length and the reward the drawn envoy pays at the player's level, and
// the buttons "开始护送" (starts the escort) and "刷新使者" (a paid redraw of the envoy,
// asked for once unless the don't-ask box was ticked). It takes every touch while open.
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzLabelTTF;
class KzPlayerModel;
class KzQujingStage;

class KzHusongView : public KzLayerView {
public:
    static constexpr double WIDTH = 680, HEIGHT = 470;
    static constexpr const char* NOSHOW_KEY = "qujing_stage";

    static std::shared_ptr<KzHusongView> create();

    // The drawn envoy marked, the refresh count, the envoy's name and the reward rewritten.
    void update_stage();
    // A tap on "刷新使者": the confirmation, or the request at once while the flag is set.
    void on_refresh();
    // The confirmation's text for the refresh count n.
    static std::string refresh_question(int64_t n);
    void close() override;

    std::shared_ptr<KzPlayerModel> player_model_;
    std::vector<std::string> envoy_names_;  // by envoy; [0] empty
    std::vector<std::shared_ptr<KzQujingStage>> models_;  // index = envoy; [0] unused
    std::shared_ptr<KzLabelTTF> curr_stage_ttf_;
    std::shared_ptr<KzLabelTTF> reward_ttf_;
    std::shared_ptr<KzLabelTTF> refresh_times_ttf_;

private:
    KzHusongView();
    void build();
};
