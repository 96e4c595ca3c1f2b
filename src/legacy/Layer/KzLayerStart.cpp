/*
 * Plays the picture story as a chain of steps. show_step builds a step's sprites, starts their
 * actions and lets advance_after schedule the move to the next step; a tap reaches the same next()
 * through skip, which cancels the schedule first. Only one advance may be pending at a time, and
 * advance_ holds it. Left alone, the eight steps take about 25.7 s, after which end removes the
 * layer and runs the callback.
 */
#include "src/legacy/Layer/KzLayerStart.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/EaseAction.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

using engine::CallFunction;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

constexpr double kEaseRate = 1.5;

// Wraps a move or zoom so that it starts and stops gently.
engine::FiniteActionPtr ease(engine::IntervalPtr inner) {
    return engine::EaseInOut::create(std::move(inner), kEaseRate);
}

}  // namespace

// The index is the step number less 3: step 3 shows entry 0 and step 8 shows entry 5. A picture
// step added or removed needs the same change here.
const std::vector<std::string>& KzLayerStart::captions() {
    static const std::vector<std::string> list = {
        "东胜神洲傲来国外，海中有一座花果山。",
        "山顶一块仙石，受天真地秀、日精月华，迸出一只石猴。",
        "石猴漂洋过海，拜师学艺，\n得名孙悟空，学成七十二般变化，\n一个筋斗便是十万八千里。",
        "他大闹天宫，自号齐天大圣，\n终被压在五行山下五百年。",
        "五百年后，取经人自东土大唐而来……",
        "西行之路，由此开始。",
    };
    return list;
}

// build runs after construction because it needs shared_from_this, which works only once a
// shared_ptr owns the layer. A layer made through the constructor alone has no root_ or label.
std::shared_ptr<KzLayerStart> KzLayerStart::create(std::function<void()> end_callback) {
    auto layer = std::make_shared<KzLayerStart>(std::move(end_callback));
    layer->build();
    return layer;
}

KzLayerStart::KzLayerStart(std::function<void()> end_callback) : end_callback_(std::move(end_callback)) {
    name_ = "KzLayerStart";
}

void KzLayerStart::build() {
    // Held weakly so that the handler does not keep its own layer alive.
    const std::weak_ptr<KzNode> weak = shared_from_this();
    set_enable_touch(true);
    // Never claims: the touch goes on to the layers beneath as well.
    register_touch_handler(
        [weak](const std::string& phase, double, double, int) {
            if (auto self = std::dynamic_pointer_cast<KzLayerStart>(weak.lock());
                self && phase == PHASE_BEGAN)
                self->skip();
            return false;
        },
        TOUCH_LAYER_TOP);
    auto black = std::make_shared<KzLayerColor>(LegacyColor{0, 0, 0, 255}, g_screen_width, g_screen_height);
    black->set_position(g_pos_leftBottom.x, g_pos_leftBottom.y);
    add_child(black, -1);
    root_ = std::make_shared<KzNode>();
    root_->set_core(engine::Node::create());
    root_->set_position(g_pos_center.x, g_pos_center.y);
    // Each axis is scaled on its own, so the 960 by 600 design fills any screen: 1920 by 1080
    // gives 2.0 and 1.8. With the origin in the middle, design x runs from -480 to 480 and y from
    // -300 to 300.
    root_->set_scaleX(g_screen_width / DESIGN_WIDTH);
    root_->set_scaleY(g_screen_height / DESIGN_HEIGHT);
    add_child(root_);
    label_right_ = std::make_shared<KzLabelTTF>("", std::nullopt, 30.0);
    label_right_->set_visible(false);
    // Above the ink borders at 999, which in turn cover the pictures at 0.
    root_->add_child(label_right_, 9999);
    show_step(1);
}

std::shared_ptr<KzSprite> KzLayerStart::picture(const std::string& file, double x, double y, double scale,
                                                int z) {
    auto pic = std::make_shared<KzSprite>();
    pic->set_sprite_from_file(std::string(RESOURCE_PATH) + PICTURE_FOLDER + file);
    pic->set_position(x, y);
    pic->set_scale(scale);
    // Pictures start transparent, so each step must run a FadeIn on what it creates here.
    pic->set_opacity(0);
    root_->add_child(pic, z);
    return pic;
}

void KzLayerStart::fade_out(const std::shared_ptr<KzSprite>& picture, double seconds) {
    if (!picture) return;
    // A strong pointer would make the sprite's own action hold the sprite.
    std::weak_ptr<KzNode> weak = picture;
    picture->run_action(Sequence::create({engine::FadeOut::create(seconds), CallFunction::create([weak] {
                                              if (auto p = weak.lock()) p->remove_from_parent();
                                          })}));
}

void KzLayerStart::advance_after(double seconds, std::function<void()> at_advance) {
    const std::weak_ptr<KzNode> weak = shared_from_this();
    advance_ =
        run_action(Sequence::create({engine::Delay::create(seconds), CallFunction::create([weak, at_advance] {
                                         auto self = std::dynamic_pointer_cast<KzLayerStart>(weak.lock());
                                         if (!self) return;
                                         // Cleared before next(), which stores the following
                                         // step's advance here. Clearing afterwards would lose
                                         // that one, and a tap could no longer cancel it.
                                         self->advance_.reset();
                                         if (at_advance) at_advance();
                                         self->next();
                                     })}));
}

// The cancelled advance takes its at_advance with it, so the picture is faded here instead.
// Without the cancel, the old timer would fire during the next step and cut it short. In steps 1
// and 2 there is no current picture, and the tap only moves on.
void KzLayerStart::skip() {
    if (ended_) return;
    if (advance_) {
        stop_action(advance_);
        advance_.reset();
    }
    if (cur_pic_) {
        cur_pic_->stop_all_actions();
        // It stays in the layer, transparent.
        cur_pic_->run_action(engine::FadeOut::create(0.2));
    }
    next();
}

void KzLayerStart::next() {
    show_step(cur_step_ + 1);
}

// cur_step_ is set first because next() counts from it. Step 9 ends the story; a number below 1
// shows nothing and schedules nothing.
void KzLayerStart::show_step(int step) {
    cur_step_ = step;
    if (step > STEP_COUNT) {
        end();
        return;
    }
    const auto& text = captions();
    auto caption = [this, &text](size_t i) { label_right_->set_string(text[i]); };
    // The picture fades out at the step's timed advance, over the given time.
    auto fading = [this](double seconds) { return [pic = cur_pic_, seconds] { fade_out(pic, seconds); }; };
    switch (step) {
        case 1:
            bg_ = picture("start_bg.jpg", 0, 0, 1.5);
            bg_->run_action(engine::FadeIn::create(0.2));
            advance_after(0.2);
            break;
        case 2:
            border_top_ = picture("start_ink.png", 0, DESIGN_HEIGHT / 2, 1, 999);
            // Anchored at its lower edge and turned by 180 degrees, the image hangs down from the
            // top of the design space at y 300. The unturned copy stands on the bottom edge at y
            // -300.
            border_top_->set_anchor_point(0.5, 0);
            border_top_->set_rotation(180);
            border_bottom_ = picture("start_ink.png", 0, -DESIGN_HEIGHT / 2, 1, 999);
            border_bottom_->set_anchor_point(0.5, 0);
            border_top_->run_action(engine::FadeIn::create(0.5));
            border_bottom_->run_action(engine::FadeIn::create(0.5));
            label_right_->set_position(0, -220);
            label_right_->set_visible(true);
            advance_after(0.5);
            break;
        case 3:
            cur_pic_ = picture("start_1.jpg", -100, -450, 2);
            cur_pic_->run_action(engine::FadeIn::create(0.5));
            // Two seconds of easing to the centre, then a slow zoom of 5 s that the advance at 4 s
            // cuts short, at a scale of about 1.02.
            cur_pic_->run_action(
                Sequence::create({Spawn::create({ease(engine::ScaleTo::create(2, 1)),
                                                 ease(engine::MoveTo::create(2, Vec2(0, 0)))}),
                                  engine::ScaleTo::create(5, 1.05)}));
            caption(0);
            advance_after(4, fading(0.2));
            break;
        case 4:
            cur_pic_ = picture("start_2.jpg", 0, 0, 3);
            cur_pic_->run_action(engine::FadeIn::create(0.5));
            cur_pic_->run_action(
                Sequence::create({engine::ScaleTo::create(3, 1), engine::ScaleTo::create(2, 1.02)}));
            caption(1);
            advance_after(5, fading(0.2));
            break;
        case 5:
            cur_pic_ = picture("start_3.jpg", -500, -450, 2);
            cur_pic_->run_action(engine::FadeIn::create(0.5));
            // The parts add up to 1 + 2 + 2 = 5 s, the same as the advance below; change them
            // together.
            cur_pic_->run_action(
                Sequence::create({engine::Delay::create(1),
                                  Spawn::create({ease(engine::ScaleTo::create(2, 1)),
                                                 ease(engine::MoveTo::create(2, Vec2(0, 0)))}),
                                  engine::ScaleTo::create(2, 1.02)}));
            caption(2);
            advance_after(5, fading(0.2));
            break;
        case 6: {
            // Only black lies behind this picture. Step 7 shows the background again itself, so a
            // tap here brings it back too.
            if (bg_) bg_->set_visible(false);
            cur_pic_ = picture("start_4.jpg", 0, -400, 1);
            cur_pic_->run_action(Sequence::create({engine::Delay::create(1), engine::FadeIn::create(0.5)}));
            // The pan and its pause end at 5.5 s, just as the advance starts the fade. The last
            // move therefore runs only during the 0.5 s of fading, up to about y 433.
            cur_pic_->run_action(
                Sequence::create({engine::Delay::create(1), engine::MoveTo::create(4, Vec2(0, 400)),
                                  engine::Delay::create(0.5), engine::MoveTo::create(1.5, Vec2(0, 500))}));
            caption(3);
            auto pic = cur_pic_;
            advance_after(5.5, [pic] {
                pic->run_action(engine::ScaleTo::create(0.5, 1.03));
                fade_out(pic, 0.5);
            });
            break;
        }
        case 7:
            if (bg_) bg_->set_visible(true);
            cur_pic_ = picture("start_41.jpg", 0, 0, 1);
            cur_pic_->run_action(
                Spawn::create({engine::FadeIn::create(0.5), engine::ScaleTo::create(1.5, 1.1),
                               engine::MoveTo::create(1.5, Vec2(0, 60))}));
            caption(4);
            // The advance comes as the fade-in ends. This picture then takes 1.5 s to fade out
            // while step 8 fades in over the same 1.5 s, which blends the two.
            advance_after(0.5, fading(1.5));
            break;
        case 8:
            cur_pic_ = picture("start_5.jpg", 200, 100, 1.2);
            cur_pic_->run_action(engine::FadeIn::create(1.5));
            cur_pic_->run_action(
                Spawn::create({engine::ScaleTo::create(3, 1), engine::MoveTo::create(3, Vec2(0, 0))}));
            caption(5);
            advance_after(5, fading(0.2));
            break;
    }
}

void KzLayerStart::end() {
    if (ended_) return;
    ended_ = true;
    // Moved out, so the callback can run once only and the layer no longer holds what it captured.
    auto callback = std::move(end_callback_);
    end_callback_ = nullptr;
    // Removal may drop the last other reference; this one keeps the layer alive until the function
    // returns. The callback runs after removal, so it finds the layer already off its parent.
    const auto keep = shared_from_this();
    remove_from_parent();
    if (callback) callback();
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayerStart", [] { return std::any{}; });
