/*
 * Builds the four button bars of the town HUD and keeps the bottom bar's two upgrade badges
 * current. Each create makes its bar and then calls fill, which tests the table's rows and passes
 * the accepted ones to add_bottom_sys; that places the button, files it and calls on_button_added.
 * The bottom bar alone overrides this hook: it adds a badge and listens through the dispatcher for
 * the attribute changes that can alter it. sys_pos_ is the state shared by all placing, and it
 * grows with each button added.
 */
#include "src/legacy/Hud/KzUISystemBar.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/NewGuide/prop_system_open.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Skill/KzSkillController.hpp"
#include "src/legacy/Stove/KzStoveController.hpp"

namespace {

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}
std::shared_ptr<KzDispacher> dispacher() {
    return KzSession::get<KzDispacher>("KzDispacher");
}

// The badge stands 40 right of and 10 above its button's centre.
constexpr double kBadgeDx = 40;
constexpr double kBadgeDy = 10;

}  // namespace

// The table is kept by address, not copied, so it must outlive the bar.
KzUISystemBar::KzUISystemBar(const KzUIButtonTable& table, LegacyPoint first_slot, LegacyPoint direction,
                             bool test_newcreaterole)
    : table_(&table),
      first_slot_(first_slot),
      direction_(direction),
      test_newcreaterole_(test_newcreaterole) {
    name_ = "KzUISystemBar";
}

// With no own player both level and finished quest count as 0. A level row of value 20 stays
// locked at level 19 and unlocks at 20; a level or quest row without a value never unlocks.
bool KzUISystemBar::is_unlocked(const KzSystemOpenRow& row, bool test_newcreaterole) {
    auto mng = players();
    const auto& own = mng ? mng->get_player_owner_model() : nullptr;
    const int64_t level = own ? own->level_.value_or(0) : 0;
    const int64_t finished = own ? own->max_finish_main_task_id_.value_or(0) : 0;
    if (row.is_level()) return row.value && *row.value <= level;
    if (row.is_quest()) return row.value && *row.value <= finished;
    // With no own model this is true, as for an old role; a newly created role needs a value in
    // the row. Where the flag is false, such rows fall through to locked.
    if (row.is_newcreaterole() && test_newcreaterole)
        return !(own && own->is_new_create()) || row.value.has_value();
    return false;
}

// A skipped row leaves no gap, since the slot only moves on in add_bottom_sys: if the first and
// third rows pass, they stand at offsets 0 and 100.
void KzUISystemBar::fill() {
    auto guide = kz_new_guide();
    for (const auto& row : *table_) {
        const auto* open = system_open_row(row.open_data);
        if (!open || !is_unlocked(*open, test_newcreaterole_)) continue;
        if (guide && guide->is_open_cache(row.open_data)) continue;
        add_bottom_sys(row);
    }
}

std::shared_ptr<KzButton> KzUISystemBar::button(const std::string& key) const {
    auto it = button_array_.find(key);
    return it == button_array_.end() ? nullptr : it->second;
}

// With direction {0, -1} and sys_pos_ at 200, the slot lies at the first slot's x and at its y
// minus 200, both shifted by the bar's own position.
LegacyPoint KzUISystemBar::get_next_position() const {
    const LegacyPoint at = get_point_position();
    return {at.x + first_slot_.x + direction_.x * sys_pos_, at.y + first_slot_.y + direction_.y * sys_pos_};
}

std::shared_ptr<KzButton> KzUISystemBar::add_bottom_sys(const KzUIButtonRow& row) {
    const std::string pic = row.png ? std::string(RESOURCE_PATH) + row.res : row.res;
    auto button = std::make_shared<KzButton>(row.png ? "png" : "plist", pic, row.func, TOUCH_LAYER_UI);
    const LegacyPoint at = get_point_position();
    const LegacyPoint slot = get_next_position();
    // The slot is a screen point that includes the bar's position, while a child is placed
    // relative to the bar, so that position is taken off again.
    button->set_position(slot.x - at.x, slot.y - at.y);
    // Named after its feature, so rows that share a key stay apart on screen.
    if (button->core()) button->core()->setName(row.name);
    add_child(button);
    // Of two rows with the same key the later button takes the map entry; the earlier one stays on
    // screen but button() no longer finds it.
    button_array_[row.open_data] = button;
    sys_pos_ += SLOT_STEP;
    on_button_added(row, button);
    return button;
}

// ---- the four bars ----

std::shared_ptr<KzUISystemLeft> KzUISystemLeft::create() {
    auto bar = std::make_shared<KzUISystemLeft>();
    bar->fill();
    return bar;
}
// The false flag keeps "newcreaterole" rows out of this bar when it is filled; the other three
// bars pass true.
KzUISystemLeft::KzUISystemLeft()
    : KzUISystemBar(g_left_ui_systems(), {g_pos_leftTop.x + 50, g_pos_leftTop.y - 160}, {0, -1}, false) {
    name_ = "KzUISystemLeft";
}

std::shared_ptr<KzUISystemRight> KzUISystemRight::create() {
    auto bar = std::make_shared<KzUISystemRight>();
    bar->fill();
    return bar;
}
KzUISystemRight::KzUISystemRight()
    : KzUISystemBar(g_right_ui_systems(), {g_pos_rightBottom.x - 50, g_pos_rightBottom.y + 60}, {0, 1},
                    true) {
    name_ = "KzUISystemRight";
}

std::shared_ptr<KzUISystemTop> KzUISystemTop::create() {
    auto bar = std::make_shared<KzUISystemTop>();
    bar->fill();
    return bar;
}
KzUISystemTop::KzUISystemTop()
    : KzUISystemBar(g_top_ui_systems(), {g_pos_rightTop.x - 45, g_pos_rightTop.y - 50}, {-1, 0}, true) {
    name_ = "KzUISystemTop";
}

std::shared_ptr<KzUISystemBottom> KzUISystemBottom::create() {
    auto bar = std::make_shared<KzUISystemBottom>();
    // Must follow make_shared: on_button_added calls shared_from_this, which needs an owning
    // shared_ptr, and a virtual call from the base constructor would not reach this class's
    // override.
    bar->fill();
    return bar;
}
KzUISystemBottom::KzUISystemBottom()
    : KzUISystemBar(g_bottom_ui_systems(), {g_pos_leftBottom.x + 45, g_pos_leftBottom.y + 60}, {1, 0}, true) {
    name_ = "KzUISystemBottom";
}

std::shared_ptr<KzSprite> KzUISystemBottom::badge(const std::string& row_name) const {
    auto it = badges_.find(row_name);
    return it == badges_.end() ? nullptr : it->second;
}

void KzUISystemBottom::on_button_added(const KzUIButtonRow& row, const std::shared_ptr<KzButton>& button) {
    if (row.name != SKILL_ROW && row.name != STOVE_ROW) return;
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name("frameui_upgrade_icon");
    // The badge is a child of the bar, not of the button, so it is placed in the bar's coordinates
    // and would not follow a button moved later.
    const LegacyPoint centre = button->get_point_position();
    sprite->set_position(centre.x + kBadgeDx, centre.y + kBadgeDy);
    add_child(sprite, 1);
    badges_[row.name] = sprite;
    // The dispatcher's callbacks hold the bar weakly, so they neither keep it alive nor touch it
    // once it is gone.
    const std::weak_ptr<KzUISystemBottom> weak =
        std::static_pointer_cast<KzUISystemBottom>(shared_from_this());
    auto d = dispacher();
    if (row.name == SKILL_ROW) {
        refresh_skill_badge();
        if (!d) return;
        for (uint16_t code : {KzAttrCode::LV, KzAttrCode::SILVER, KzAttrCode::XIUWEI})
            d->registe_dispacher(code, [weak](int) {
                if (auto bar = weak.lock()) bar->refresh_skill_badge();
            });
        return;
    }
    schedule_stove_badge();
    if (!d) return;
    for (uint16_t code : {KzAttrCode::LV, KzAttrCode::SILVER})
        d->registe_dispacher(code, [weak](int) {
            if (auto bar = weak.lock()) bar->schedule_stove_badge();
        });
}

void KzUISystemBottom::refresh_skill_badge() {
    if (auto b = badge(SKILL_ROW)) {
        auto skills = kz_skill_controller();
        b->set_visible(skills && skills->has_skill_canupgrade());
    }
}

// Assigning stove_test_ destroys the loader of the previous trigger, so the bar holds at most one
// test at a time.
void KzUISystemBottom::schedule_stove_badge() {
    if (!badge(STOVE_ROW)) return;
    const std::weak_ptr<KzUISystemBottom> weak =
        std::static_pointer_cast<KzUISystemBottom>(shared_from_this());
    stove_test_ =
        std::make_unique<KzLoadDelay>([weak](KzLoadDelay& loader) { return stove_test(loader, weak); });
}

// Static, with the weak pointer taken by value: the coroutine frame keeps its own copy across the
// wait and locks it only afterwards, so a bar destroyed meanwhile is simply skipped.
KzLoadDelay::Body KzUISystemBottom::stove_test(KzLoadDelay& loader, std::weak_ptr<KzUISystemBottom> weak) {
    // Begins on the next frame and waits one frame more.
    co_await loader.delay(1);
    if (auto bar = weak.lock()) bar->apply_stove_badge();
}

void KzUISystemBottom::apply_stove_badge() {
    if (auto b = badge(STOVE_ROW)) {
        auto stove = kz_stove_controller();
        b->set_visible(stove && stove->has_equip_upgrade());
    }
    // This runs after every trigger, but the partner listener must be registered once. The flag is
    // set only when a dispatcher was found, so without one the next test tries again.
    if (stove_partner_watched_) return;
    auto d = dispacher();
    if (!d) return;
    stove_partner_watched_ = true;
    // The main partner's combat power follows what it wears. Its model may arrive after the
    // bar, so every partner's change is heard and the main partner's kept.
    const std::weak_ptr<KzUISystemBottom> weak =
        std::static_pointer_cast<KzUISystemBottom>(shared_from_this());
    d->registe_all_partner_dispacher([weak](int partner_id, uint16_t code, int) {
        if (code != KzAttrCode::GS) return;
        auto mng = players();
        auto main = mng ? mng->get_main_partner_model() : nullptr;
        // The main partner is looked up at each change, so after a switch of main partner the new
        // one's id is compared.
        if (!main || main->partner_id_.value_or(0) != partner_id) return;
        if (auto bar = weak.lock()) bar->schedule_stove_badge();
    });
}
