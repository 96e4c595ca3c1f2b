#pragma once
// A headless stage for the toolkit tests: a fresh director running an empty scene that the
// toolkit sees as the scene on screen (and the features too, once make_scene_mng gave the
// session a scene manager showing it), sprite frames of chosen sizes filed in memory, a
// session holding a fresh layer manager, every timer cancelled between cases and the audio
// engine kept silent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/shader/ShaderCache.hpp"
#include "platform/engine/shader/ShaderProgram.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "tests/legacy/SceneOnScreenStandIn.hpp"

class Ui2Fixture : public ::testing::Test {
protected:
    Ui2Fixture() {
        engine::AudioEngine::instance().setForceSilent(true);
        engine::SpriteFrameCache::instance().reset();
        auto& shaders = engine::ShaderCache::instance();
        for (const char* name : {"gray", "default"})
            shaders.addGLProgram(
                engine::ShaderProgram::createWithByteArrays("void main(){}", "void main(){}"), name);
        VisibleRect::refresh();
        // A scene of no kind and no record (no town) over the running engine scene.
        scene_ = std::make_shared<KzScene>(SCENE_TYPE_STAGE);
        scene_->core_ = driver.scene();
        KzSession::clear();
        KzSession::make_members({KzLayerMng::MEMBER});
    }
    ~Ui2Fixture() override {
        if (auto notify = g_notify_node()) notify->destroy();
        g_notify_node().reset();
        KzTimerMng::clear_all_timer();
        KzSession::clear();
        engine::SpriteFrameCache::instance().reset();
        engine::ShaderCache::instance().reset();
    }

    // Files a frame of w x h points under the name.
    static void frame(const std::string& name, int w, int h) {
        auto texture = engine::Texture::createWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255),
                                                         "mem:" + name);
        engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::createWithTexture(texture),
                                                            name);
    }

    // Puts the node into the running scene.
    void show(const std::shared_ptr<KzNode>& node) { scene_->add_child(node); }
    std::shared_ptr<KzLayerMng> layer_mng() const { return kz_layer_mng(); }

    // The session's scene manager, showing the running scene: the features' windows ask the
    // manager for the scene on screen, where the toolkit's parts ask the stand-in below.
    void make_scene_mng() {
        KzSession::make_members({KzSceneMng::MEMBER});
        kz_scene_mng()->current_sene_ = scene_;
    }

    engine::TestDriver driver;
    std::shared_ptr<KzScene> scene_;
    SceneOnScreenStandIn on_screen_{[this] { return scene_; }};
};
