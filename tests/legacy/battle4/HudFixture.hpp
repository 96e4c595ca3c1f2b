#pragma once
// A headless director with a running scene, in-memory sprite frames, a battle scheduler
// advanced by hand, and a battle-HUD context that records over_time and can be given a
// stage and an exit.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/Scheduler.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "src/legacy/Battle/KzBattleHudContext.hpp"
#include "src/legacy/Layout/UIStage.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "tests/legacy/SceneOnScreenStandIn.hpp"

// A white sprite frame of that size filed in memory under the name.
inline void add_test_frame(const std::string& name, int w, int h) {
    auto texture =
        engine::Texture::createWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), "mem:" + name);
    engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::createWithTexture(texture),
                                                        name);
}

struct FakeHud : KzBattleHudContext {
    std::shared_ptr<engine::Scheduler> get_battle_scheduler() const override { return scheduler; }
    void over_time() override { ++over_time_calls; }
    std::shared_ptr<UIStage> get_stage() const override { return stage; }
    std::shared_ptr<KzNode> get_stage_exiter() const override { return exiter; }
    bool has_arrive_at_exit() const override { return offers_arrive; }
    void arrive_at_exit() override { ++arrive_calls; }

    std::any as_context() { return std::any(static_cast<KzBattleHudContext*>(this)); }

    std::shared_ptr<engine::Scheduler> scheduler = std::make_shared<engine::Scheduler>();
    std::shared_ptr<UIStage> stage;
    std::shared_ptr<KzNode> exiter;
    bool offers_arrive = false;
    int over_time_calls = 0;
    int arrive_calls = 0;
};

class HudFixture : public ::testing::Test {
protected:
    HudFixture() {
        engine::SpriteFrameCache::instance().reset();
        scene_ = std::make_shared<KzNode>();
        scene_->core_ = driver.scene();
    }
    ~HudFixture() override {
        KzTimerMng::clear_all_timer();
        engine::SpriteFrameCache::instance().reset();
    }

    static void frame(const std::string& name, int w = 4, int h = 4) { add_test_frame(name, w, h); }

    // The cached frame name the sprite shows, "" for none or an unnamed one.
    static std::string shown_frame(const std::shared_ptr<KzSprite>& sprite,
                                   const std::vector<std::string>& candidates) {
        if (!sprite || !sprite->sprite()) return "";
        for (const auto& name : candidates)
            if (sprite->sprite()->getSpriteFrame() ==
                engine::SpriteFrameCache::instance().getSpriteFrameByName(name))
                return name;
        return "?";
    }

    engine::TestDriver driver;
    std::shared_ptr<KzNode> scene_;
    SceneOnScreenStandIn on_screen_{[this] { return scene_; }};
    FakeHud hud;
};
