/*
 * Runs the victory screen as a small state machine over two pages. The constructor grades the
 * result and queues the entry steps; while status_ is STATUS_PLAYING taps are swallowed, and
 * show_continue() switches to STATUS_COUNTING. From the score page on_continue() either closes the
 * screen or, for elite and MOW stages, deals the cards. On the card page a tap only sends the
 * pick; roll_card() turns a card and after_roll() reveals the rest once no picks remain. close()
 * is the single way out and asks the scene controller to leave the stage.
 */
#include "src/legacy/Copy/KzBattlePassView.hpp"

#include <algorithm>

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Copy/KzCopyChooser.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_stage_close.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layout/UIControl.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyEngine.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"

namespace {

// Card places across the screen centre, cards 1 to 4.
constexpr double kCardOffsets[KzBattlePassView::CARD_COUNT] = {-300, -100, 100, 300};
// Distance between the rows of a board; it also limits the icon height in add_row().
constexpr double kRowGap = 44;

// An empty node that carries a board's parts, so they are placed relative to it and removed
// together.
std::shared_ptr<KzNode> holder() {
    auto node = std::make_shared<KzNode>();
    node->set_core(engine::Node::create());
    return node;
}

std::shared_ptr<KzSprite> frame_sprite(const std::string& name) {
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(name);
    return sprite;
}

// A label or picture of a board enters stretched five times wide, shrinks back in 0.2 s and
// fades in over 0.3 s.
void enter_stretched(KzNode& node, double delay) {
    // Read before the stretch, because it is the scale the node shrinks back to on both axes. An
    // icon already scaled to 0.5 starts 2.5 wide and ends at 0.5 again, so a caller sets the scale
    // first.
    const double scale = node.get_scale();
    node.set_scaleX(5 * scale);
    node.set_visible(false);
    node.run_action(engine::Sequence::create(
        {engine::Delay::create(delay), engine::Show::create(),
         engine::Spawn::create({engine::ScaleTo::create(0.2, scale), engine::FadeIn::create(0.3)})}));
}

// A board's title bar with its title picture fading in.
std::shared_ptr<KzNode> board_title(const std::shared_ptr<KzNode>& board, double y,
                                    const std::string& title) {
    auto bar = frame_sprite("battle_long_bar");
    bar->set_position(0, y);
    board->add_child(bar);
    auto picture = frame_sprite(title);
    picture->set_position(0, y);
    picture->set_opacity(0);
    picture->run_action(engine::FadeIn::create(0.2));
    board->add_child(picture);
    return bar;
}

}  // namespace

// The field is a plain pointer and may be null, so it is tested before use. Silver, exp and xiuwei
// that the result does not carry count as 0, while a missing number of picks stays unset, which
// on_touch_began() and after_roll() treat differently from 0.
KzBattlePassView::KzBattlePassView(KzBattleField* context, Result result)
    : context_(context),
      hp_score_(result.hp_score),
      attack_continue_score_(result.combo_score),
      time_score_(result.time_score),
      total_score_(result.hp_score + result.combo_score + result.time_score),
      add_silver_(result.silver.value_or(0)),
      add_exp_(result.exp.value_or(0)),
      add_xiuwei_(result.xiuwei.value_or(0)),
      stage_type_(result.stage_type),
      item_list_(std::move(result.items)),
      card_num_(result.card_num),
      reward_count_(result.picks_left) {
    // The order is hp, time, combo, unlike that of the members above; the three are plain numbers,
    // so a swap would compile and give a wrong grade. total_score_ is the unweighted sum for
    // display and plays no part in the grade.
    grade_ = grade_of(hp_score_, time_score_, attack_continue_score_);
    register_touch_handler([this](const std::string& phase, double x, double y,
                                  int) { return phase == "began" ? on_touch_began(x, y) : false; },
                           TOUCH_LAYER_TIPS);
    set_enable_touch(true);
    if (context_) {
        if (auto overlay = context_->layout_field("auto_fight_layer")) overlay->set_visible(false);
    }
    cur_page_ = PAGE_SCORE;
    status_ = STATUS_PLAYING;

    // One timed sequence of five steps, each starting its content and then waiting.
    const auto life = life_token();
    // Wraps a member function as a sequence step that does nothing once the view is gone or
    // closed_ is set, so a late step cannot add content to a screen being left.
    auto step = [this, life](void (KzBattlePassView::*show)()) {
        return engine::CallFunction::create([this, life, show] {
            if (!life.expired() && !closed_) (this->*show)();
        });
    };
    // The steps start at 0, 0.5, 1.2, 1.8 and 2.6 s. The last one ends STATUS_PLAYING, so taps
    // have no effect for the first 2.6 s.
    run_action(
        engine::Sequence::create({step(&KzBattlePassView::show_backdrop), engine::Delay::create(0.5),
                                  step(&KzBattlePassView::show_score_board), engine::Delay::create(0.7),
                                  step(&KzBattlePassView::show_reward_board), engine::Delay::create(0.6),
                                  step(&KzBattlePassView::show_grade), engine::Delay::create(0.8),
                                  step(&KzBattlePassView::show_continue), engine::Delay::create(0.1)}));
}

KzBattlePassView::~KzBattlePassView() = default;

// The field shares ownership through pass_view_ until close() gives it up. Without a scene the
// view is stored there but not shown.
std::shared_ptr<KzBattlePassView> KzBattlePassView::open(KzBattleField& field, Result result) {
    if (auto pad = field.layout_field("gamepad")) pad->set_visible(false);
    auto view = std::make_shared<KzBattlePassView>(&field, std::move(result));
    // Above the battle screen, which stands at its own order in the scene, and below the tips.
    if (field.scene_) field.scene_->add_child(view, KzBattleField::STAGE_Z_ORDER + SHOW_LAYER_TIPS - 1);
    field.pass_view_ = view;
    return view;
}

int64_t KzBattlePassView::grade_of(double hp_score, double time_score, double combo_score) {
    // The choosers' modules define the grading row; a screen shown before either loaded loads
    // one.
    if (!propStageCloseDefine) require_ex("Copy/KzBattleCopyView");
    // Reached with no row only if loading the chooser did not define one; the fixed grade 3 then
    // still names a picture for show_grade().
    if (!propStageCloseDefine) return 3;
    const KzPropStageCloseRow& row = *propStageCloseDefine;
    return stage_grade(row, stage_weighted_total(row, hp_score, time_score, combo_score));
}

// Decides whether continuing from the score page leads to the cards; other stage types close the
// screen at once.
bool KzBattlePassView::deals_cards() const {
    return stage_type_ == STAGE_TYPE_ELITE || stage_type_ == STAGE_TYPE_MOW;
}

// ---- the entry sequence ----

void KzBattlePassView::show_backdrop() {
    // Two half-width panels slide in. On a visible area 960 wide starting at 0, the left one moves
    // from -480 to 0 and the right one from 960 to 480, so they meet without overlapping and the
    // tint stays even.
    const LegacyPoint left = VisibleRect::leftBottom(), right = VisibleRect::rightTop();
    const double width = right.x - left.x, height = right.y - left.y, half = width / 2;
    for (int side : {-1, 1}) {
        auto panel = std::make_shared<KzLayerColor>(LegacyColor{0, 0, 0, 125}, half, height);
        // From just beyond its edge to meet the other in the middle.
        const double from = side < 0 ? left.x - half : right.x, to = side < 0 ? left.x : left.x + half;
        panel->set_position(from, left.y);
        panel->run_action(engine::MoveTo::create(0.5, engine::Vec2(to, left.y)));
        add_child(panel);
    }
}

// A row has an icon or a text at the left, never both: name is used only when icon is empty. The
// bar simply appears at the delay, while the left part and the number enter stretched at that same
// moment.
void KzBattlePassView::add_row(const std::shared_ptr<KzNode>& board, double y, const std::string& name,
                               const std::string& icon, uint32_t value, double delay) {
    auto bar = frame_sprite("battle_short_bar");
    bar->set_position(0, y);
    bar->set_visible(false);
    bar->run_action(engine::Sequence::create({engine::Delay::create(delay), engine::Show::create()}));
    board->add_child(bar);
    std::shared_ptr<KzNode> left;
    if (!icon.empty()) {
        left = frame_sprite(icon);
        // An icon stands as tall as a row.
        const LegacySize size = left->get_content_size().value_or(LegacySize{});
        // Taller icons shrink to 44 - 6 = 38: one 76 high gets scale 0.5, and smaller ones keep
        // their size. This must precede enter_stretched(), which takes the current scale as its
        // target.
        if (size.height > kRowGap - 6) left->set_scale((kRowGap - 6) / size.height);
    } else {
        left = std::make_shared<KzLabelTTF>(name, "Arial", 24.0);
    }
    left->set_position(-110, y);
    enter_stretched(*left, delay);
    board->add_child(left);
    auto number = std::make_shared<KzLabelTTF>(std::to_string(value), "Arial", 24.0);
    number->set_position(110, y);
    enter_stretched(*number, delay);
    board->add_child(number);
}

void KzBattlePassView::show_score_board() {
    const LegacyPoint top = VisibleRect::top(), centre = VisibleRect::center();
    score_board_ = holder();
    score_board_->set_position(centre.x - 120, top.y - 80);
    add_child(score_board_);
    board_title(score_board_, 0, "battle_score");
    const std::pair<const char*, uint32_t> rows[] = {{"连击得分", attack_continue_score_},
                                                     {"时间得分", time_score_},
                                                     {"技巧得分", hp_score_},
                                                     {"总得分", total_score_}};
    double y = -60;
    // Rows stand at -60, -104, -148 and -192 and enter after 0.15, 0.30, 0.45 and 0.60 s, so the
    // total comes last. Its entry is still finishing when the reward board starts, 0.7 s after
    // this one.
    for (int i = 0; i < 4; ++i, y -= kRowGap)
        add_row(score_board_, y, rows[i].first, "", rows[i].second, 0.15 * (i + 1));
}

void KzBattlePassView::show_reward_board() {
    const LegacyPoint centre = VisibleRect::center();
    reward_board_ = holder();
    reward_board_->set_position(centre.x - 120, centre.y - 70);
    add_child(reward_board_);
    board_title(reward_board_, 0, "battle_reward");
    const std::pair<const char*, uint32_t> rows[] = {
        {"frameui_silver", add_silver_}, {"frameui_exp", add_exp_}, {"frameui_xiuwei", add_xiuwei_}};
    double y = -56;
    // The first row enters without delay and the others follow 0.1 s apart, at -56, -100 and -144.
    for (int i = 0; i < 3; ++i, y -= kRowGap)
        add_row(reward_board_, y, "", rows[i].first, rows[i].second, 0.1 * i);
}

void KzBattlePassView::show_grade() {
    const LegacyPoint corner = VisibleRect::rightTop();
    grade_board_ = holder();
    grade_board_->set_position(corner.x - 300, corner.y - 170);
    add_child(grade_board_);
    // The grade is part of the frame name, so a value returned by grade_of() needs a matching
    // picture.
    const std::string picture = "battle_evaluate_" + std::to_string(grade_);

    auto background = frame_sprite("battle_evaluate_bg");
    background->set_position(-30, -30);
    background->set_opacity(0);
    background->set_rotation(45);
    background->set_scale(0.1);
    background->run_action(engine::Spawn::create(
        {engine::FadeIn::create(0.5), engine::RotateTo::create(0.25, 0), engine::ScaleTo::create(0.3, 1.0)}));
    grade_board_->add_child(background);

    auto grade = frame_sprite(picture);
    grade->set_scale(5);
    grade_board_->add_child(grade);
    auto flash = frame_sprite(picture);
    flash->set_visible(false);
    grade_board_->add_child(flash);
    // The grade drops from five times its size in 0.2 s. Only then does its hidden twin appear in
    // the same place and grow to double size while fading, which reads as an impact.
    grade->run_action(
        engine::Sequence::create({engine::ScaleTo::create(0.2, 1.0), engine::CallFunction::create([flash] {
                                      flash->set_visible(true);
                                      flash->run_action(engine::Spawn::create(
                                          {engine::FadeOut::create(0.2), engine::ScaleTo::create(0.2, 2.0)}));
                                  })}));

    // The light hangs from the top edge over the grade; its blur runs from 3 to 1 and back, a
    // second each way with a second's rest after each, for as long as it shows.
    light_ = std::make_shared<KzSpriteBlur>();
    light_->set_sprite_from_frame_name("battle_light");
    light_->set_position(0, 140);
    light_->set_blur_size(0.5);
    // The action repeats for as long as the light exists and is held by the light itself; a shared
    // pointer inside it would keep the light alive for good.
    std::weak_ptr<KzSpriteBlur> light = light_;
    auto blur = [light](double from, double to) {
        return engine::CallFunction::create([light, from, to] {
            if (auto l = light.lock()) l->blur_action(1, from, to);
        });
    };
    light_->run_action(engine::RepeatForever::create(engine::Sequence::create(
        {blur(3, 1), engine::Delay::create(1 + 1), blur(1, 3), engine::Delay::create(1 + 1)})));
    grade_board_->add_child(light_, 1);
}

void KzBattlePassView::show_continue() {
    const LegacyPoint corner = VisibleRect::rightBottom();
    const auto life = life_token();
    continue_button_ = std::make_shared<KzButton>(
        "plist", "battle_reward_continue",
        [this, life] {
            if (!life.expired()) on_continue();
        },
        TOUCH_LAYER_TOP, std::string("继续"), 26.0);
    continue_button_->set_position(corner.x - 130, corner.y + 70);
    add_child(continue_button_, 2);
    // Set last, once the button exists: from here on_continue() answers both the button and a tap
    // on the screen.
    status_ = STATUS_COUNTING;
}

void KzBattlePassView::on_continue() {
    // Button and tap can both arrive for one press. Dealing the cards sets STATUS_PLAYING again,
    // so a second call right after it is dropped instead of dealing twice.
    if (status_ != STATUS_COUNTING) return;
    if (cur_page_ == PAGE_SCORE && deals_cards())
        show_card_page();
    else
        close();
}

// ---- taps ----

bool KzBattlePassView::on_touch_began(double x, double y) {
    // Claims the touch in every case, so nothing beneath the screen reacts, even while it plays or
    // closes.
    if (closed_) return true;
    if (status_ == STATUS_PLAYING) return true;
    if (cur_page_ == PAGE_SCORE) {
        on_continue();
        return true;
    }
    for (size_t i = 0; i < cards_.size(); ++i) {
        auto& card = cards_[i];
        // Turned cards are passed over, so a tap on one falls through to the closing test below
        // the loop.
        if (card.has_roll_ || !card.card_bg_ || !card.card_bg_->is_in_pos(x, y)) continue;
        // The server decides whether a pick is allowed, even while another card turns.
        if (context_) context_->send_select_reward(static_cast<uint32_t>(i + 1));
        return true;
    }
    // Closing by tap needs a known count of zero and no card turning; with the count unset the
    // card page does not close this way.
    if (reward_count_ && *reward_count_ == 0 && !rolling_) close();
    return true;
}

// ---- cards ----

void KzBattlePassView::show_card_page() {
    // The loop goes over the addresses of the members, so that reset() empties the members
    // themselves and not copies. The tinted panels stay as the backdrop of the cards.
    for (auto* board : {&score_board_, &reward_board_, &grade_board_})
        if (*board) {
            (*board)->remove_from_parent();
            board->reset();
        }
    cur_page_ = PAGE_CARD;
    const LegacyPoint left_top = VisibleRect::leftTop(), centre = VisibleRect::center(),
                      left = VisibleRect::left();
    auto title = frame_sprite("card_reward");
    title->set_position(left_top.x + 180, left_top.y - 70);
    add_child(title);
    if (continue_button_) continue_button_->set_visible(false);
    // The cards turn in perspective, drawn without depth tests; the screen leaves it so.
    auto& director = engine::Director::instance();
    director.setProjection(kProjection3D);
    director.setDepthTest(false);

    status_ = STATUS_PLAYING;
    // Starts from four fresh entries. Until this runs cards_ is empty, so roll_card() ignores any
    // index that arrives earlier.
    cards_.assign(CARD_COUNT, Card{});
    for (int i = 0; i < CARD_COUNT; ++i) {
        auto& card = cards_[static_cast<size_t>(i)];
        // The hidden face is put at its final place straight away, while the back slides there
        // from beyond the left edge; roll_card() relies on the face's position.
        const double x = centre.x + kCardOffsets[i];
        card.card_ = frame_sprite("battle_card_front");
        card.card_->set_position(x, centre.y);
        card.card_->set_visible(false);
        add_child(card.card_);
        card.card_bg_ = frame_sprite("battle_card_back");
        card.card_bg_->set_position(left.x - 100, centre.y);
        card.card_bg_->run_action(engine::Sequence::create(
            {engine::Delay::create(0.2 * i), engine::MoveTo::create(0.5, engine::Vec2(x, centre.y))}));
        add_child(card.card_bg_);
    }
    const auto life = life_token();
    // Taps open after 0.8 s, though card 4 starts at 0.6 s and arrives at 1.1 s. A card can
    // therefore be picked while still sliding, which roll_card() allows for.
    run_action(
        engine::Sequence::create({engine::Delay::create(0.8), engine::CallFunction::create([this, life] {
                                      if (!life.expired()) status_ = STATUS_COUNTING;
                                  })}));
}

// index counts from 1, as on_touch_began() sends it; 0 or a number above the cards dealt is
// ignored. has_roll_ is set before anything is added, so a repeated call for one card cannot put a
// second icon and label on its face.
void KzBattlePassView::roll_card(uint32_t index, uint32_t item_id, uint32_t item_num) {
    if (index < 1 || index > cards_.size()) return;
    auto& card = cards_[index - 1];
    if (card.has_roll_) return;
    card.has_roll_ = true;
    rolling_ = true;

    // The face gets its content while still hidden.
    const KzPropItemRow* item = propItem().get(item_id);
    auto face = card.card_;
    const LegacySize size = face->get_content_size().value_or(LegacySize{});
    // An item id missing from the table gets no icon, and its label is just the amount, such as
    // "x3".
    if (item) {
        auto icon = std::make_shared<KzSpriteButton>("plist", std::to_string(item->ResId) + ".png");
        icon->set_position(size.width / 2, size.height / 2 + 30);
        face->add_child(icon);
    }
    auto name = std::make_shared<KzLabelTTF>(
        (item ? item->Name : std::string()) + "x" + std::to_string(item_num), "Arial", 20.0);
    name->set_position(size.width / 2, size.height / 2 - 50);
    face->add_child(name);

    // The orbiting camera: a quarter turn of the back from facing to edge-on, then the face's
    // closing quarter from edge-on to facing, then a hold.
    const auto life = life_token();
    auto back = card.card_bg_;
    back->stop_all_actions();
    // Stopping the slide may leave the back halfway, so it is moved onto the face's place;
    // otherwise the two halves of the turn would happen at different spots.
    if (auto p = cards_[index - 1].card_->get_position()) back->set_position(p->first, p->second);
    // The back takes 0.125 s to reach edge-on, the face another 0.125 s, and the hold 0.5 s, so
    // after_roll() runs 0.75 s after the start.
    back->run_action(engine::Sequence::create({engine::OrbitCamera::create(0.125, 0, 90), engine::Hide::create(),
                                               engine::CallFunction::create([face] {
                                                   face->set_visible(true);
                                                   face->run_action(engine::OrbitCamera::create(0.125, 270, 90));
                                               }),
                                               engine::Delay::create(0.125 + 0.5),
                                               engine::CallFunction::create([this, life] {
                                                   if (!life.expired()) after_roll();
                                               })}));
}

// While picks remain the player goes on choosing and rolling_ stays set, which does no harm
// because on_touch_began() consults it only at a count of zero. With none left, or the count
// unset, the cards of reward_list_ not yet turned are revealed.
void KzBattlePassView::after_roll() {
    if (reward_count_ && *reward_count_ > 0) return;
    if (!reward_list_.empty()) {
        // The list is taken out first, because each card turned here ends in after_roll() again;
        // finding the list empty, those calls do not start another reveal.
        auto list = std::move(reward_list_);
        reward_list_.clear();
        for (const auto& r : list) {
            // The range is tested here as well as in roll_card(), since cards_ is indexed before
            // that call.
            if (r.show_index_ < 1 || r.show_index_ > cards_.size()) continue;
            auto& card = cards_[r.show_index_ - 1];
            if (card.has_roll_) continue;
            roll_card(r.show_index_, r.item_id_, r.item_num_);
        }
    }
    rolling_ = false;
}

// closed_ is set first, so a further tap or a queued entry step finds the screen finished and the
// exit request is sent once.
void KzBattlePassView::close() {
    if (closed_) return;
    closed_ = true;
    // The field and the parent may hold the last references, and both are dropped below; this one
    // keeps the object valid to the end of the function.
    auto keep = self();
    // Cleared only if it still points to this screen, so that a newer one stored there is left
    // alone.
    if (context_ && context_->pass_view_.get() == this) context_->pass_view_.reset();
    remove_from_parent();
    if (auto scenes = kz_scene_controller()) scenes->send_exit_stage();
}

// Loading this module defines nothing; the grading row is fetched by grade_of() when a screen
// needs it.
static KzModuleRegistrar registrar("legacy.Copy.KzBattlePassView", [] { return std::any{}; });
