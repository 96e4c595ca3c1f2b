#pragma once
// A headless stage for the toolkit tests: a fresh director running an empty scene that the
// game layer sees as its current scene, sprite frames of chosen sizes filed in memory, a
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
#include "src/legacy/Layer/KzUiServices.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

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
        scene_ = std::make_shared<KzNode>();
        scene_->core_ = driver.scene();
        auto& services = KzUiServices::instance();
        services.reset();
        services.current_scene = [this] { return scene_; };
        KzSession::clear();
        KzSession::make_members({KzLayerMng::MEMBER});
    }
    ~Ui2Fixture() override {
        if (auto notify = g_notify_node()) notify->destroy();
        g_notify_node().reset();
        KzTimerMng::clear_all_timer();
        KzSession::clear();
        KzUiServices::instance().reset();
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

    engine::TestDriver driver;
    std::shared_ptr<KzNode> scene_;
};
