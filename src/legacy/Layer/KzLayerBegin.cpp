/*
 * Plays the opening slideshow as a chain of timed actions. build() loads the sheet, takes touches
 * and shows step 1; every page then runs a timer that calls skip(), the same method a tap calls.
 * skip() clears the page, folds it away and moves to the next step, and the step past the last
 * page runs end(). The captions run as a second chain on the page beside its timer. skip_lock_
 * joins the two: skip() sets it, and the caption chain clears it once a caption is up.
 */
#include "src/legacy/Layer/KzLayerBegin.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzClippingNode.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

using engine::CallFunction;
using engine::Sequence;

// A call on the layer's life: nothing once the slideshow is gone.
engine::FiniteActionPtr call(const std::weak_ptr<KzNode>& layer, std::function<void(KzLayerBegin&)> work) {
    // Holds the layer weakly: the layer owns the pages that run these actions, so a strong pointer
    // would keep it alive through its own children.
    return CallFunction::create([layer, work] {
        if (auto self = std::dynamic_pointer_cast<KzLayerBegin>(layer.lock())) work(*self);
    });
}

// Removes the node from its parent, as a step of its own actions.
engine::FiniteActionPtr remove_node(const std::shared_ptr<KzNode>& node) {
    // Weak for the same reason: the node runs the action that names it.
    return CallFunction::create([weak = std::weak_ptr<KzNode>(node)] {
        if (auto n = weak.lock()) n->remove_from_parent();
    });
}

// A missing or zero width gives the fallback; otherwise the clip window made from it would have no
// width and hide the band.
double content_width(const KzNode& node, double fallback) {
    const auto size = node.get_content_size();
    return size && size->width > 0 ? size->width : fallback;
}

}  // namespace

const std::vector<KzLayerBegin::Page>& KzLayerBegin::pages() {
    // Step n shows entry n - 1, and the first entry must be the logo page. Each later entry needs
    // at least one caption, because only the caption chain clears skip_lock_; without one, neither
    // a tap nor the timer could turn the page.
    static const std::vector<Page> list = {
        {"begin_pic0.jpg", {}, 0},
        {"begin_pic1.jpg", {"begin_text_1_1", "begin_text_1_2"}, 8},
        {"begin_pic2.jpg", {"begin_text_2_1", "begin_text_2_2"}, 8},
        {"begin_pic3.jpg", {"begin_text_3_1", "begin_text_3_2"}, 8},
        {"begin_pic4.jpg", {"begin_text_4_1"}, 4},
        {"begin_pic5.jpg", {"begin_text_5_1"}, 5},
    };
    return list;
}

std::shared_ptr<KzLayerBegin> KzLayerBegin::create(std::function<void()> end_callback) {
    // Building is a separate step because shared_from_this works only once a shared_ptr owns the
    // object. A layer made by the constructor alone shows nothing.
    auto layer = std::make_shared<KzLayerBegin>(std::move(end_callback));
    layer->build();
    return layer;
}

KzLayerBegin::KzLayerBegin(std::function<void()> end_callback) : end_callback_(std::move(end_callback)) {
    name_ = "KzLayerBegin";
}

void KzLayerBegin::build() {
    KzUtil::add_sprite_frames_with_file(std::string(RESOURCE_PATH) + SHEET);
    const std::weak_ptr<KzNode> weak = shared_from_this();
    set_enable_touch(true);
    register_touch_handler(
        [weak](const std::string& phase, double, double, int) {
            auto self = std::dynamic_pointer_cast<KzLayerBegin>(weak.lock());
            // While the lock is set skip() answers false, so the touch is not claimed and passes
            // on to what lies below.
            return self && phase == PHASE_BEGAN && self->skip();
        },
        TOUCH_LAYER_TOP);
    show_step(1);
}

std::shared_ptr<KzSprite> KzLayerBegin::add_page(const std::string& picture, int z) {
    auto page = std::make_shared<KzSprite>();
    page->set_sprite_from_file(std::string(RESOURCE_PATH) + PICTURE_FOLDER + picture);
    // Filled from the design size; the lower-left corner stays put while the page turns.
    page->set_anchor_point(0, 0);
    page->set_position(g_pos_leftBottom.x, g_pos_leftBottom.y);
    // Each axis is stretched on its own: a 1280 x 720 screen gives 1280 / 960 = 1.333 and 720 /
    // 640 = 1.125. Children of the page are therefore placed in design points.
    page->set_scaleX(g_screen_width / DESIGN_WIDTH);
    page->set_scaleY(g_screen_height / DESIGN_HEIGHT);
    add_child(page, z);
    return page;
}

void KzLayerBegin::show_step(int step) {
    cur_step_ = step;
    const auto& list = pages();
    // With six pages, step 7 ends the show; so does a step below 1.
    if (step < 1 || step > static_cast<int>(list.size())) {
        end();
        return;
    }
    if (step == 1)
        show_logo_page();
    else
        show_picture_page(list[static_cast<size_t>(step - 1)], step);
}

void KzLayerBegin::next() {
    show_step(cur_step_ + 1);
}

void KzLayerBegin::show_logo_page() {
    const std::weak_ptr<KzNode> weak = shared_from_this();
    // Above every picture page, the highest of which stands at 98.
    cur_page_ = add_page(pages().front().picture, 100);
    cur_page_->set_opacity(0);
    // Turns the page 0.5 + 2.5 = 3.0 s after it appears, unless a tap comes first. The lock is
    // still clear from the start, so the tap works at once here.
    cur_page_->run_action(
        Sequence::create({engine::FadeIn::create(LOGO_FADE_IN), engine::Delay::create(LOGO_PAGE_TIME),
                          call(weak, [](KzLayerBegin& self) { self.skip(); })}));
    logo_sprite_ = std::make_shared<KzSprite>();
    logo_sprite_->set_sprite_from_frame_name("begin_logo");
    logo_sprite_->set_position(DESIGN_WIDTH / 2, DESIGN_HEIGHT / 2);
    logo_sprite_->set_scale(10);
    cur_page_->add_child(logo_sprite_, 1);
    std::vector<engine::FiniteActionPtr> logo{engine::ScaleTo::create(0.2, 1)};
    // A shake that ends where it began.
    for (auto [x, y] : {std::pair{10, -8}, {-10, 8}, {-6, -4}, {6, 4}, {-3, 2}, {3, -2}})
        logo.push_back(engine::MoveBy::create(0.05, engine::Vec2(x, y)));
    logo.push_back(engine::Delay::create(LOGO_LIGHT_TIME));
    // Starts at 0.2 + 6 x 0.05 + 0.7 = 1.2 s, so the page's turn at 3.0 s stops it after 1.8 of
    // its 3 s: the logo is still growing when the page leaves.
    logo.push_back(engine::ScaleTo::create(3, 1.05));
    logo_sprite_->run_action(Sequence::create(logo));
}

void KzLayerBegin::show_picture_page(const Page& page, int step) {
    const std::weak_ptr<KzNode> weak = shared_from_this();
    // Each page lies one below the page before it: step 2 at 98, step 6 at 94. The new page can
    // thus be added at once and is uncovered as the old one folds.
    cur_page_ = add_page(page.picture, 99 - (step - 1));
    // Must outlast the wait for the first caption, or skip() would find the lock set and the timer
    // would be spent. A page of time 4 turns at 8 s, and its lock opens at 2.6 s.
    cur_page_->run_action(Sequence::create({engine::Delay::create(page.time + PAGE_EXTRA_TIME),
                                            call(weak, [](KzLayerBegin& self) { self.skip(); })}));
    show_caption(page, 0);
}

void KzLayerBegin::band_in() {
    if (!cur_page_) return;
    cur_text_bg_ = std::make_shared<KzSprite>();
    cur_text_bg_->set_sprite_from_frame_name("begin_text_bg");
    const double band_w = content_width(*cur_text_bg_, DESIGN_WIDTH);
    // The band stands centred on the page; its clip window, as wide as the band and as high as
    // the page, slides from one band-width left of the page's edge onto the edge, uncovering it
    // from left to right.
    clipnode_ = std::make_shared<KzClippingNode>(band_w, DESIGN_HEIGHT);
    clipnode_->set_position(-band_w, 0);
    cur_page_->add_child(clipnode_, 2);
    // The band is a child of the moving window, so it is shifted by band_w the other way. On the
    // page it stands at -band_w + 480 + band_w = 480 at the start and 0 + 480 at the end; both
    // moves need the same duration to keep it still in between.
    cur_text_bg_->set_position(DESIGN_WIDTH / 2 + band_w, CAPTION_Y);
    clipnode_->add_child(cur_text_bg_);
    clipnode_->run_action(engine::MoveBy::create(TEXT_BG_TIME, engine::Vec2(band_w, 0)));
    cur_text_bg_->run_action(engine::MoveBy::create(TEXT_BG_TIME, engine::Vec2(-band_w, 0)));
}

void KzLayerBegin::show_caption(const Page& page, size_t index) {
    // An index past the last caption ends the chain that the last step below continues.
    if (!cur_page_ || index >= page.captions.size()) return;
    const std::weak_ptr<KzNode> weak = shared_from_this();
    const bool first = index == 0;
    const bool last = index + 1 == page.captions.size();
    const std::string frame = page.captions[index];
    std::vector<engine::FiniteActionPtr> steps;
    if (first) {
        // Counted from the page's start, while the page above takes 1.0 s to fold away, so the
        // band enters 1.2 s after the page is fully uncovered.
        steps.push_back(engine::Delay::create(FIRST_CAPTION_WAIT));
        steps.push_back(call(weak, [](KzLayerBegin& self) { self.band_in(); }));
    }
    steps.push_back(engine::Delay::create(TEXT_BG_TIME));
    steps.push_back(call(weak, [frame](KzLayerBegin& self) {
        if (!self.cur_page_) return;
        auto caption = std::make_shared<KzSprite>();
        caption->set_sprite_from_frame_name(frame);
        caption->set_position(DESIGN_WIDTH / 2, CAPTION_Y);
        caption->set_opacity(0);
        caption->set_scaleX(5);
        self.cur_page_->add_child(caption, 10);
        caption->run_action(engine::Spawn::create(
            {engine::ScaleTo::create(TEXT_BG_TIME, 1, 1), engine::FadeIn::create(0.5)}));
        self.cur_text_sprite_ = caption;
    }));
    steps.push_back(engine::Delay::create(TEXT_BG_TIME));
    // First reached at 2.2 + 0.2 + 0.2 = 2.6 s. From here a tap or the page's timer can turn the
    // page; the second caption finds the lock already open.
    steps.push_back(call(weak, [](KzLayerBegin& self) { self.skip_lock_ = false; }));
    // A third or later caption would stay as long as the second.
    steps.push_back(engine::Delay::create(TEXT_TIME[index < 2 ? index : 1]));
    // With two captions, the first leaves at 6.6 s and the second at 6.8 + 0.2 + 4 = 11.0 s,
    // before a page of time 8 turns at 12 s.
    steps.push_back(call(weak, [last, page, index](KzLayerBegin& self) {
        if (auto caption = self.cur_text_sprite_) {
            caption->run_action(
                Sequence::create({engine::Spawn::create({engine::ScaleTo::create(TEXT_BG_TIME, 5, 1),
                                                         engine::FadeOut::create(0.1)}),
                                  remove_node(caption)}));
            // Let go at once: the leaving caption removes itself, and skip() should handle only a
            // caption that is still showing.
            self.cur_text_sprite_.reset();
        }
        if (last && self.cur_text_bg_) self.cur_text_bg_->run_action(engine::FadeOut::create(0.5));
        self.show_caption(page, index + 1);
    }));
    // On the page: its turn stops the captions with the page's own timer.
    cur_page_->run_action(Sequence::create(steps));
}

bool KzLayerBegin::skip() {
    if (skip_lock_) return false;
    // Set before anything else and kept through the turn, so a second tap cannot turn the next
    // page before its first caption is up.
    skip_lock_ = true;
    if (clipnode_) {
        // The band is a child of the clip window and leaves with it.
        clipnode_->remove_from_parent();
        clipnode_.reset();
    }
    if (logo_sprite_) logo_sprite_->stop_all_actions();
    if (cur_text_bg_) {
        cur_text_bg_->stop_all_actions();
        cur_text_bg_.reset();
    }
    if (cur_text_sprite_) {
        cur_text_sprite_->stop_all_actions();
        cur_text_sprite_->remove_from_parent();
        cur_text_sprite_.reset();
    }
    logo_sprite_.reset();
    if (cur_page_) {
        cur_page_->stop_all_actions();
        // Moved out of cur_page_ before next(), which stores the new page there while this one is
        // still folding.
        ex_page_ = cur_page_;
        cur_page_.reset();
        // The page folds onto its left edge and is gone, uncovering the next one beneath it.
        ex_page_->run_action(Sequence::create(
            {engine::ScaleTo::create(PAGE_EXCHANGE_TIME, 0, ex_page_->get_scaleY()), remove_node(ex_page_)}));
    }
    next();
    return true;
}

void KzLayerBegin::end() {
    // Guards against a second end, which would queue another removal.
    if (ended_) return;
    ended_ = true;
    skip_lock_ = true;
    if (end_callback_) {
        // Moved out first, so the member is already empty if the callback comes back into this
        // object.
        auto callback = std::move(end_callback_);
        end_callback_ = nullptr;
        callback();
    }
    const std::weak_ptr<KzNode> weak = shared_from_this();
    // The last page starts its 1.0 s fold just before this, so the 2.0 s delay lets it finish.
    run_action(Sequence::create({engine::Delay::create(REMOVE_DELAY), call(weak, [](KzLayerBegin& self) {
                                     self.remove_from_parent();
                                     engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(
                                         std::string(RESOURCE_PATH) + SHEET);
                                 })}));
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayerBegin", [] { return std::any{}; });
