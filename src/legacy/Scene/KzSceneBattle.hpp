#pragma once
// The battle scene kind as the scene manager sees it: the stage's record, the battle bundle it
// receives and the tip and top layers. The battle subsystem supplies the field through `field`
// (picked by the record's instance_type) and may replace the whole kind with its own maker.
#include <functional>
#include <memory>

#include "src/legacy/Scene/KzBattleBundle.hpp"
#include "src/legacy/Scene/KzScene.hpp"

class KzSceneBattle : public KzScene {
public:
    KzSceneBattle(std::optional<int> scene_type, int scene_id);
    // The ignored callback, then a std::shared_ptr<KzBattleBundle> (or nothing).
    void begin_load(LoadedCallback loaded_callback, std::any extra = {}) override;
    void destroy() override;

    static std::function<void(KzSceneBattle&)>& field();
    static std::function<void(KzSceneBattle&)>& on_destroy();

    std::shared_ptr<KzBattleBundle> bundle_;
    int64_t instance_type_ = 0;
};
