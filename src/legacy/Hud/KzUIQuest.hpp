#pragma once
// The quest tracker of the town HUD: the quest on its way (its name and state), tapped to run
// it; collapsible to the left; for a player up to level 20 an idle hand shows after a second
// of standing still while the tutorial holds nothing.
//
// The tracker registers itself with the quest controller when it is built and asks it at once
// for the record to show; the controller calls back set_current_quest.
#include <memory>
#include <optional>

#include "src/legacy/Hud/KzQuestTracker.hpp"
#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzLabelTTF;
class KzMapFigure;
class KzSprite;
struct KzQuestRecord;

class KzUIQuest : public KzLayer, public KzQuestTracker {
public:
    static constexpr int GUIDE_LEVEL = 20;
    // Idle frames after which the hand shows (on the 61st).
    static constexpr int IDLE_FRAMES = 60;
    // From this level a main quest in state 0 opens the quest log instead of running.
    static constexpr int QUEST_LOG_LEVEL = 40;

    static std::shared_ptr<KzUIQuest> create();
    KzUIQuest();

    // Shows the record (main, branch, daily or no-quest entry), or hides the texts given none;
    // the tutorial's UI lock follows.
    void set_current_quest(const std::shared_ptr<KzQuestRecord>& quest) override;
    // The hit box: the background's box with its height doubled about its centre.
    bool is_in_pos(double x, double y) override;

    bool on_touch_begin(double x, double y);
    void on_touch_end();
    // The collapse button's tap.
    void on_suojin();
    // One frame of the idle-hand test.
    void update_idle_hand();

    std::shared_ptr<KzMapFigure> player_;
    int level_ = 1;
    int guide_level_ = GUIDE_LEVEL;
    std::shared_ptr<KzQuestRecord> current_quest_;
    std::shared_ptr<KzSprite> quest_bg_;
    std::shared_ptr<KzSprite> main_logo_;
    std::shared_ptr<KzLabelTTF> main_ttf_;
    std::shared_ptr<KzLabelTTF> main_status_ttf_;
    std::shared_ptr<KzButton> suojin_btn_;
    std::shared_ptr<KzSprite> guidesprite_;
    int breathtime_ = 0;
    int suojin_taps_ = 0;

private:
    void build();
    void act();
    void layout_texts();
};
