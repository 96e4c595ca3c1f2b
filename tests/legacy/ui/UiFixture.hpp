#pragma once
// A headless stage for the widget tests: a fresh director running an empty scene, sprite
// frames of chosen sizes filed in memory, the grey and default programs filed, and the
// audio engine kept silent.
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
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzNode.hpp"

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::AudioEngine::instance().setForceSilent(true);
        engine::SpriteFrameCache::instance().reset();
        auto& shaders = engine::ShaderCache::instance();
        for (const char* name : {"gray", "default"})
            shaders.addGLProgram(
                engine::ShaderProgram::createWithByteArrays("void main(){}", "void main(){}"), name);
        VisibleRect::refresh();
    }
    ~UiFixture() override {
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

    // Puts the node's engine node into the running scene.
    void show(const std::shared_ptr<KzNode>& node) { driver.scene()->addChild(node->core_); }

    engine::TestDriver driver;
};
