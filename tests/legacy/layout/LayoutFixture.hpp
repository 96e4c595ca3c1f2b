/*
 * Gives each layout test the same starting point in state that outlives a single test: the view
 * size, the visible rectangle and the sprite frame cache. A test turns JSON text into a record
 * with rec(), builds controls from it and hangs them on the stage from staged(), where layout and
 * touches take effect. RecordingHandlers stands at the other end and resolves handler names to
 * methods that log their calls.
 */
#pragma once
// A headless screen of 1136 x 640 for the layout tests: a fresh director with an empty
// running scene, sprite frames of chosen sizes filed in memory, the built-in creators
// registered, and a handler object whose methods record their calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "src/legacy/Layout/UICreator.hpp"
#include "src/legacy/Layout/UIStage.hpp"
#include "src/legacy/LegacyCompat.hpp"

// Records every handler call by method name, with the control it came from.
class RecordingHandlers : public KzEventDispatcher {
public:
    struct Call {
        std::string method;
        // A plain pointer that does not keep the control alive; compare it only while the test
        // still holds the control.
        KzEventDispatcher* target;
    };
    void on_attack(KzEventDispatcher* target, const KzArgs&) { calls.push_back({"on_attack", target}); }
    void on_toggle(KzEventDispatcher* target, const KzArgs&) { calls.push_back({"on_toggle", target}); }
    void on_changed(KzEventDispatcher* target, const KzArgs&) { calls.push_back({"on_changed", target}); }
    // Keeps the order of the calls and drops their targets, so a test can compare the whole list
    // at once.
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.method);
        return out;
    }
    std::vector<Call> calls;

protected:
    KzMethod find_class_method(const std::string& name) override {
        // One table serves all instances, since it holds member pointers; bind() ties the entry
        // found to this object.
        static const KzMethodTable<RecordingHandlers> table = {
            {"on_attack", &RecordingHandlers::on_attack},
            {"on_toggle", &RecordingHandlers::on_toggle},
            {"on_changed", &RecordingHandlers::on_changed}};
        if (auto m = table.bind(this, name)) return m;
        // Names outside the table go on to the base class lookup.
        return KzEventDispatcher::find_class_method(name);
    }
};

class LayoutFixture : public ::testing::Test {
protected:
    LayoutFixture() {
        driver.director().getView().setFrameSize(1136, 640);
        driver.director().getView().setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::SHOW_ALL);
        // Has to follow the two size calls, because it takes its values from the view as it is at
        // that moment.
        VisibleRect::refresh();
        engine::SpriteFrameCache::instance().reset();
        // The fixture is built anew for each test, but a static local is initialised once per
        // process, so the creators are registered a single time.
        static const bool registered = [] {
            UICreator::register_builtin();
            return true;
        }();
        (void)registered;
        frame("btn", 100, 90);
        frame("btn_on", 100, 90);
        frame("bar", 60, 20);
    }
    ~LayoutFixture() override { engine::SpriteFrameCache::instance().reset(); }

    static void frame(const std::string& name, int w, int h) {
        // Four bytes of 255 per pixel give opaque white; a 100 x 90 frame takes 36000 bytes. The
        // cast to size_t comes first so that the product is not computed in int.
        auto texture = engine::Texture::createWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255),
                                                         "mem:" + name);
        engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::createWithTexture(texture),
                                                            name);
    }

    // Malformed JSON throws from parse(), so a typing error in a record fails the test at this
    // point.
    static UIRecord rec(const char* json) { return UIRecordRead::make(nlohmann::json::parse(json)); }

    // A stage in the running scene.
    std::shared_ptr<UIStage> staged() {
        auto stage = UIStage::create();
        driver.scene()->addChild(stage->core_);
        return stage;
    }

    engine::TestDriver driver;
};
