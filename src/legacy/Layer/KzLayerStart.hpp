#pragma once
// A short picture story over a black screen in eight timed steps: a background, ink borders
// at the top and bottom, then six pictures that drift and zoom while a caption line below
// the middle tells the story, one caption per picture. Every tap starts the next step at
// once (the touch still reaches the layers beneath). After the last step the layer removes
// itself and calls its end callback, once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"

namespace engine {
class Action;
}
class KzLabelTTF;
class KzSprite;

class KzLayerStart : public KzLayer {
public:
    // The folder of the pictures (under the resource path).
    static constexpr const char* PICTURE_FOLDER = "actions/start/";
    static constexpr double DESIGN_WIDTH = 960;
    static constexpr double DESIGN_HEIGHT = 600;
    static constexpr int STEP_COUNT = 8;
    // The caption of each picture step, in order.
    static const std::vector<std::string>& captions();

    static std::shared_ptr<KzLayerStart> create(std::function<void()> end_callback = nullptr);
    explicit KzLayerStart(std::function<void()> end_callback);

    // Stops the current picture, fades it out over 0.2 s and starts the next step.
    void skip();
    void next();
    // Runs the step (from 1); past the last one the layer ends.
    void show_step(int step);
    // Fades the picture out over the time and then removes it.
    static void fade_out(const std::shared_ptr<KzSprite>& picture, double seconds = 0.2);

    std::function<void()> end_callback_;
    int cur_step_ = 0;
    std::shared_ptr<KzNode> root_;  // the design space, centred on the screen
    std::shared_ptr<KzLabelTTF> label_right_;
    std::shared_ptr<KzSprite> bg_;
    std::shared_ptr<KzSprite> border_top_;
    std::shared_ptr<KzSprite> border_bottom_;
    std::shared_ptr<KzSprite> cur_pic_;

private:
    void build();
    std::shared_ptr<KzSprite> picture(const std::string& file, double x, double y, double scale, int z = 0);
    // The step's timed advance; a tap cancels it.
    void advance_after(double seconds, std::function<void()> at_advance = nullptr);
    void end();

    std::shared_ptr<engine::Action> advance_;
    bool ended_ = false;
};
