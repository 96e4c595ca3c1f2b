#pragma once
// Battle dramas: short scripted scenes inside a battle, before the fight of a wave or after
// the battle's end. A drama is a list of timed steps (walk, turn, act, speak) played one after
// another between two letterbox bars; every tap on the drama layer ends the current step and
// starts the next. The steps drive the roles' operations directly (not through commands), and
// the field reports no hits while a drama plays, so a drama's actions do no damage.
//
// The steps' timers and the bars run in real time; the roles they move act in battle time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/BattleField/KzBattleFieldTask.hpp"
#include "src/legacy/Data/prop_dramas.hpp"

class KzBattleRole;
class KzTimer;
class UIControl;

// The "None" step and the base of the others: waits its delay, then completes.
class KzBFTDrama : public KzBattleFieldTask {
public:
    explicit KzBFTDrama(const KzDramaStep& data);
    ~KzBFTDrama() override;
    void start() override;
    void stop() override;
    // 0: the own character; another index: the registered role whose index_ equals it.
    std::shared_ptr<KzBattleRole> get_role_by_index(int64_t index) const;

    double delay_ = 0;  // seconds until the next entry
    std::shared_ptr<KzTimer> timer_;
    KzDramaStep data_;

protected:
    // The step's action, before its timer starts.
    virtual void act() {}
    // Every target that resolves.
    std::vector<std::shared_ptr<KzBattleRole>> targets() const;
};

class KzBFTDramaMove : public KzBFTDrama {
public:
    using KzBFTDrama::KzBFTDrama;

protected:
    void act() override;
};

class KzBFTDramaTurn : public KzBFTDrama {
public:
    using KzBFTDrama::KzBFTDrama;

protected:
    void act() override;
};

class KzBFTDramaAction : public KzBFTDrama {
public:
    using KzBFTDrama::KzBFTDrama;

protected:
    void act() override;
};

class KzBFTDramaSay : public KzBFTDrama {
public:
    using KzBFTDrama::KzBFTDrama;
    void stop() override;
    void complete() override;

protected:
    void act() override;
    void clear_labels();
};

// One drama: its steps, the bars and the skipping.
class KzBFTDramaTimeline : public KzBattleFieldTaskFlow {
public:
    static constexpr const char* TAG_SKIP_DRAMA = "__tag_skip_drama__";
    // Taps closer than this to the drama's start or to the previous tap are ignored, s.
    static constexpr double SKIP_GUARD = 0.5;
    // The bars' slide, s.
    static constexpr double BAR_SLIDE = 0.4;

    using Creator = std::function<std::shared_ptr<KzBFTDrama>(const KzDramaStep&)>;
    // "None", "Move", "Action", "Turn", "Say".
    static const std::map<std::string, Creator>& drama_creators();

    explicit KzBFTDramaTimeline(std::vector<KzDramaStep> datas);
    ~KzBFTDramaTimeline() override;

    void prepare() override;
    void start() override;
    void stop() override;
    void complete() override;
    // The drama layer's click: the current step ends, the next starts (or the drama ends).
    void skip_drama();
    void clean();

    std::vector<KzDramaStep> datas_;
    std::shared_ptr<UIControl> drama_layout_;

private:
    void set_touchable(bool flag);
    void slide_bars(bool in);

    KzHandler click_;
    KzDelayFn enable_touch_;
    bool cleaned_ = false;
};

// The drama before a wave's fight (begins) or at the battle's end (ends) of the current
// scene, room and wave. Before the game has started the roles still move and animate: the
// flow runs the field's element update on the battle scheduler meanwhile.
class KzBFTDramaFlow : public KzBattleFieldTaskFlow {
public:
    explicit KzBFTDramaFlow(bool at_begin) : at_begin_(at_begin) {}
    void prepare() override;
    void complete() override;
    void stop() override;

private:
    void cancel_update();
    bool at_begin_;
    engine::ScheduleId update_id_ = 0;
};

// The drama record of the field's current scene, room and wave.
const KzDramaRecord& kz_current_drama(const KzBattleField& field);
// Whether the current wave plays a drama before its fight.
bool kz_has_drama_at_begin(const KzBattleField& field);
void kz_fill_drama_task_classes(KzBattleField& field);
