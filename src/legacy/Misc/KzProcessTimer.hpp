#pragma once
// The game layer's progress bars. The progress part of each is the engine's progress timer
// around a sprite of a loaded sheet frame, showing 0 to 100 %. run_action sends an action
// to the progress part (KzBattleOwnerProcess: the health part), so a caller can drive the
// percentage with its own progress action. Updates run a progress action and never stop an
// earlier one that is still running.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzLabelTTF;
class KzSprite;

using KzProgressType = engine::ProgressTimer::Type;

// A progress timer over a sprite of the frame (without the frame: over an empty sprite).
std::shared_ptr<engine::ProgressTimer> kz_make_progress(const std::string& frame_name, KzProgressType type,
                                                        double percent, const LegacyPoint& midpoint,
                                                        const LegacyPoint& change_rate);

// The general bar (resource downloads): background frame "loading_bar_bg", progress
// "loading_bar_progress". With a callback the whole bar is a button of the background
// picture file.
class KzProcessTimer : public KzNode {
public:
    KzProcessTimer(std::optional<KzProgressType> type = std::nullopt, double percentage = 0,
                   const LegacyPoint& midpoint = {0, 0}, const LegacyPoint& change_rate = {1, 0},
                   std::optional<std::string> progress_picture = std::nullopt,
                   std::optional<std::string> background_picture = std::nullopt,
                   std::optional<std::string> top_picture = std::nullopt, std::function<void()> callback = {},
                   std::optional<int> priority = std::nullopt);
    void update_press(double percent, double seconds = 0.02);
    std::shared_ptr<engine::Action> run_action(std::shared_ptr<engine::Action> action) override;

    std::shared_ptr<engine::ProgressTimer> proce_;
    std::shared_ptr<KzButton> button_;
};

// The boss's health bar: keeps to the right end of its picture.
class KzBloodProcess : public KzNode {
public:
    KzBloodProcess();
    void update_press(double percent, double seconds = 0.02);
    std::shared_ptr<engine::Action> run_action(std::shared_ptr<engine::Action> action) override;

    std::shared_ptr<engine::ProgressTimer> press_;
};

// The player's health and energy bars of battle.
class KzBattleOwnerProcess : public KzNode {
public:
    template <class... A>
    explicit KzBattleOwnerProcess(const A&...) {
        init();
    }
    void update_press(double percent, double seconds = 0.02);
    void update_mp_press(double percent, double seconds = 0.02);
    std::shared_ptr<engine::Action> run_action(std::shared_ptr<engine::Action> action) override;

    std::shared_ptr<engine::ProgressTimer> press_;
    std::shared_ptr<engine::ProgressTimer> douqipress_;

private:
    void init();
};

// A circular skill button that shows its cool-down: taps do nothing while the sweep runs
// or while disabled, but a touch on it is still claimed.
class KzBattleProcess : public KzNode {
public:
    KzBattleProcess(const std::string& background_frame, std::function<void()> callback = {});
    // Locks the button, sweeps to the percentage, then unlocks it.
    void update_press(double percent, double seconds);
    void set_enable(bool flag);
    std::shared_ptr<engine::Action> run_action(std::shared_ptr<engine::Action> action) override;

    std::shared_ptr<engine::ProgressTimer> proce_;
    std::shared_ptr<KzSprite> face_;
    std::shared_ptr<KzLayer> layer_;
    std::function<void()> callback_;
    bool enable_ = true;
    int skill_id_ = 10201;
};

// What the experience text shows: the main partner's experience and the experience of
// the next level.
struct KzExpModel {
    double exp_ = 0;
    double level_up_exp_ = 0;
};

// The town's experience bar across the bottom of the screen, with nine markers at the
// tenths of the screen width and the text "exp/next(percent%)".
class KzExpProcess : public KzLayer {
public:
    // The main partner's model (KzPlayerMng's get_main_partner_model), installed by the
    // session; empty or answering nothing leaves the text as it is.
    static std::function<std::optional<KzExpModel>()>& main_partner_model();

    explicit KzExpProcess(double width);
    // Below the current percentage (a level-up wrapped the bar) the bar restarts from 0.
    void update_press(double percent, double seconds = 0.01);
    std::shared_ptr<engine::Action> run_action(std::shared_ptr<engine::Action> action) override;
    // The text for a model, as update_press shows it.
    static std::string exp_text(const KzExpModel& model);

    std::shared_ptr<KzSprite> bg_;
    std::shared_ptr<engine::ProgressTimer> proce_;
    std::shared_ptr<KzSprite> top1_;
    std::shared_ptr<KzSprite> top2_;
    std::array<std::shared_ptr<KzSprite>, 9> jiedian_array_;
    std::shared_ptr<KzLabelTTF> exp_value_;
};

// The VIP and guild money-tree bar.
class KzVipProcess : public KzLayer {
public:
    explicit KzVipProcess(double width);
    void update_press(double percent, double seconds = 0.02);
    std::shared_ptr<engine::Action> run_action(std::shared_ptr<engine::Action> action) override;

    std::shared_ptr<KzSprite> bg_;
    std::shared_ptr<engine::ProgressTimer> proce_;
    std::shared_ptr<KzSprite> top1_;
    std::shared_ptr<KzSprite> top2_;
};
