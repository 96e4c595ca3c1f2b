#pragma once
// The battle scene of a stage: when it starts loading it frees the cached pictures, builds the
// battle field of the class its record's instance type selects and starts it.
#include <memory>

#include "src/legacy/Scene/KzSceneBattle.hpp"

class KzBattleField;
struct KzSceneRecord;

class KzBattleScene : public KzSceneBattle {
public:
    KzBattleScene(std::optional<int> scene_type, int scene_id);
    ~KzBattleScene() override;

    // `extra`: a std::shared_ptr<KzBattleBundle>, or nothing.
    void begin_load(LoadedCallback loaded_callback, std::any extra = {}) override;
    void destroy() override;

    const KzSceneRecord& prop_scene() const;

    int64_t scene_res_id_ = 0;
    std::shared_ptr<KzBattleField> battle_field_;
};
