/*
 * Runs the forge window: it builds the equipment column, the tabs and the silver display, and
 * tells the visible page which partner and slot to show. A touch on an equipment button goes
 * through touch_begin() to select_equip(), whose button callback calls update(); a tab goes to
 * select_tab(), which creates its page or shows it again. Both paths hand on partner_id_ and
 * equip_index_, the state the window shares with its pages. A page answers through the controller
 * with its promote flags, which refresh_can_promote() puts on the buttons. close() removes the
 * silver listener and ends a running guide.
 */
#include "src/legacy/Stove/KzStoveView.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Stove/KzEngraveView.hpp"
#include "src/legacy/Stove/KzEquipButton.hpp"
#include "src/legacy/Stove/KzInlayView.hpp"
#include "src/legacy/Stove/KzStoveMng.hpp"
#include "src/legacy/Stove/KzStoveStrengthenView.hpp"

namespace {
// Keeps the close button above the pages at 30 and the selected tab at 200.
constexpr int kTopZ = 300;
constexpr double kLeftWidth = 325, kLeftHeight = 474;
// Both arrays run in tab order: entry t belongs to button_array_[t] and to tab t + 1 of
// select_tab().
const char* kTabNames[] = {"强化", "镶嵌", "刻印"};
const char* kTabNodes[] = {"stove_tab_strengthen", "stove_tab_inlay", "stove_tab_engrave"};
}  // namespace

// Measured from the screen centre. Before scaling, x is 425 - 30 - 417 - 40 = -62 and y is -237 -
// 10 = -247. The panel's right edge is then at 355, which leaves 70 units inside the window for
// the tabs.
LegacyPoint KzStoveView::panel_origin() {
    const auto c = g_pos_center;
    return {c.x + (WIDTH / 2 - 30 - PANEL_WIDTH - 40) * g_res, c.y - PANEL_HEIGHT / 2 * g_res - 10 * g_res};
}

KzStoveView::KzStoveView() {
    name_ = "KzStoveView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    const auto alive = life_token();
    register_touch_func([this, alive](double x, double y) { return alive.expired() || touch_begin(x, y); });
    const auto engrave_guide = stove_guide_field(KzEngraveView::NEW_GUIDE_FLAG);
    if (engrave_guide || stove_guide_field(KzStoveStrengthenView::NEW_GUIDE_FLAG)) {
        // A guided window darkens the town a step more.
        auto shade = std::make_shared<KzLayerColor>(makeColor4(0, 0, 0, 50), g_screen_width,
                                                    g_screen_height + 100 * g_res);
        shade->set_position(0, 0);
        add_child(shade);
    }
    player_model_ = kz_owner_model();
    config_view();
    auto main = kz_main_partner();
    partner_id_ = main ? main->get_partner_id().value_or(0) : 0;
    // The strengthen rule applies because tab 1 opens first. The page cannot be relied on to set
    // these icons yet: it reaches the window through the controller's stove_view_, and the window
    // is still being constructed.
    if (auto controller = kz_stove_controller()) refresh_can_promote(controller->can_strengthen_tbl());
    // The slot is chosen before the tab so that the first page is made with it; button 1 stands
    // for slot 3. The update() this sets off finds no page yet and does nothing.
    select_equip(1);
    select_tab(1);
    if (auto controller = kz_stove_controller()) controller->send_inlay_info(partner_id_);
    // Started last, when the tabs and the close button it can point at exist. A strengthen guide
    // is started by the strengthen page itself, from within select_tab(1).
    if (const auto target = engrave_guide ? guide_target(*engrave_guide) : nullptr)
        if (auto guide = kz_new_guide()) guide->create_guide_layer(stove_guide_point(*target));
}

std::shared_ptr<KzNode> KzStoveView::guide_target(const std::string& field) const {
    if (field == "strengthen_btn_") return strengthen_btn_;
    if (field == "inlay_btn_") return inlay_btn_;
    if (field == "engrave_btn_") return engrave_btn_;
    if (field == "close_button_") return close_button_;
    return nullptr;
}

void KzStoveView::config_view() {
    const auto c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (alive.expired()) return;
            // Pages are built on first choice, so some may still be null when the window closes.
            if (strengthen_layer_) strengthen_layer_->close_clear();
            if (inlay_layer_) inlay_layer_->close_clear();
            if (engrave_layer_) engrave_layer_->close_clear();
            close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * g_res, c.y + height_ / 2 - 20 * g_res);
    if (close_button_->core()) close_button_->core()->setName("stove_close");
    add_child(close_button_, kTopZ);

    const double left_x = c.x - width_ / 2 + 30 * g_res;
    // Same height and same drop of 10 units as in panel_origin(), so the left and right panels
    // line up.
    const double bottom = c.y - kLeftHeight / 2 * g_res - 10 * g_res;
    auto left = KzUtil::create_bg2(kLeftWidth * g_res, kLeftHeight * g_res);
    left->set_anchor_point(0, 0);
    left->set_position(left_x, bottom);
    add_child(left);
    const auto o = panel_origin();
    auto right = KzUtil::create_bg2(PANEL_WIDTH * g_res, PANEL_HEIGHT * g_res);
    right->set_anchor_point(0, 0);
    right->set_position(o.x, o.y);
    add_child(right);
    auto right_pic = std::make_shared<KzSprite>();
    right_pic->set_sprite_from_file(std::string(RESOURCE_PATH) + "frameui/frameui_quest_view_bg.png");
    right_pic->set_position(o.x + PANEL_WIDTH / 2 * g_res, o.y + PANEL_HEIGHT / 2 * g_res);
    add_child(right_pic);

    const double top = bottom + kLeftHeight * g_res;
    auto silver_icon = std::make_shared<KzSprite>();
    // At its own size: its glyph reads beside the 20-point amount.
    silver_icon->set_sprite_from_frame_name("frameui_silver");
    silver_icon->set_position(left_x + 26 * g_res, top + 22 * g_res);
    add_child(silver_icon);
    silver_ttf_ = std::make_shared<KzLabelTTF>(
        KzUtil::transfor_wan(player_model_ ? player_model_->get_silver().value_or(0) : 0), "Arial", 20.0);
    silver_ttf_->set_anchor_point(0, 0.5);
    silver_ttf_->set_position(left_x + 50 * g_res, top + 22 * g_res);
    add_child(silver_ttf_);

    auto main = kz_main_partner();
    // Buttons run from top to bottom while the slots follow BUTTON_SLOTS, so button 1 shows slot 3
    // and button 3 shows slot 1. They are 76 units apart: the first lies 42 below the panel's top
    // and the sixth 42 + 5 * 76 = 422, within its 474.
    for (int b = 1; b <= 6; ++b) {
        const int slot = KzStoveMng::BUTTON_SLOTS[static_cast<size_t>(b - 1)];
        // Set off by do_callback() in select_equip(), after equip_index_ has changed, so update()
        // already passes on the new slot.
        auto button = std::make_shared<KzEquipButton>([this, alive] {
            if (!alive.expired()) update();
        });
        button->set_anchor_point(0, 0.5);
        button->set_position(left_x + 20 * g_res, top - (42 + (b - 1) * 76) * g_res);
        if (button->core()) button->core()->setName("stove_equip_" + std::to_string(b));
        if (main)
            if (auto it = main->equip_list_.find(slot); it != main->equip_list_.end())
                button->set_itemVo(it->second);
        add_child(button, 10);
        equip_button_array_[static_cast<size_t>(b - 1)] = button;
    }
    // Lies at z 5, beneath the buttons at 10, and stays hidden until select_equip() gives it a
    // place.
    select_bg_ = std::make_shared<KzSprite>();
    select_bg_->set_sprite_from_frame_name("frameui_item_selected");
    select_bg_->set_anchor_point(0, 0.5);
    select_bg_->set_visible(false);
    add_child(select_bg_, 5);

    for (int t = 0; t < 3; ++t) {
        const int tab = t + 1;
        auto b = std::make_shared<KzSelectButton>(
            "plist", "frameui_tab_vertical_02", std::string("frameui_tab_vertical_01"), std::nullopt,
            [this, alive, tab] {
                if (!alive.expired()) select_tab(tab);
            },
            TOUCH_LAYER_VIEW, std::string(kTabNames[t]), 25.0, LegacySize{28, 90});
        // The tabs stand 24 units to the right of the panel, at 404, 294 and 184 above its lower
        // edge.
        b->set_position(o.x + (PANEL_WIDTH + 24) * g_res, o.y + (PANEL_HEIGHT - 70 - t * 110) * g_res);
        if (b->core()) b->core()->setName(kTabNodes[t]);
        add_child(b, 50);
        button_array_[static_cast<size_t>(t)] = b;
    }
    // Second names for the same three buttons, which guide_target() hands out; the array stays the
    // one that is looped over.
    strengthen_btn_ = button_array_[0];
    inlay_btn_ = button_array_[1];
    engrave_btn_ = button_array_[2];

    // Keeps the amount current while the window is open. The returned id is stored because close()
    // needs it to remove the listener.
    if (auto d = kz_dispacher())
        silver_dispach_ = d->registe_dispacher(KzAttrCode::SILVER, [this, alive](int value) {
            if (!alive.expired() && silver_ttf_) silver_ttf_->set_string(KzUtil::transfor_wan(value));
        });
}

bool KzStoveView::touch_begin(double x, double y) {
    for (int b = 1; b <= 6; ++b) {
        auto& button = equip_button_array_[static_cast<size_t>(b - 1)];
        if (button && button->is_in_pos(x, y)) {
            select_equip(b);
            break;
        }
    }
    // Claims the touch wherever it lands, so it does not go on to what lies beneath the window.
    return true;
}

void KzStoveView::select_equip(int button) {
    if (button < 1 || button > 6) return;
    // Stored before do_callback() below, because that leads to update(), which reads it. Choosing
    // the same button again is harmless: it is unselected and selected once more, and the page
    // sees an unchanged slot and does not rebuild.
    equip_index_ = KzStoveMng::BUTTON_SLOTS[static_cast<size_t>(button - 1)];
    if (select_equip_button_) select_equip_button_->set_unselected();
    select_equip_button_ = equip_button_array_[static_cast<size_t>(button - 1)];
    select_equip_button_->set_selected();
    const auto p = select_equip_button_->get_point_position();
    select_bg_->set_position(p.x - 6 * g_res, p.y);
    select_bg_->set_visible(true);
    select_equip_button_->do_callback();
}

void KzStoveView::select_tab(int tab) {
    if (tab < 1 || tab > 3) {
        engine::log("[KzStoveView] select_tab, no tab " + std::to_string(tab));
        return;
    }
    if (tab == 3 && stove_guide_field(KzEngraveView::NEW_GUIDE_FLAG))
        if (auto guide = kz_new_guide()) guide->close_guide_layer();
    auto& button = button_array_[static_cast<size_t>(tab - 1)];
    hide_note_effect(*button);
    // Every page built so far is hidden first, which leaves the chosen one as the only visible
    // page; hidden pages ignore update().
    if (strengthen_layer_) strengthen_layer_->set_visible_ex(false);
    if (inlay_layer_) inlay_layer_->set_visible_ex(false);
    if (engrave_layer_) engrave_layer_->set_visible_ex(false);
    // Takes the page type from the member pointer it is given, so one lambda creates and shows all
    // three kinds of page.
    auto show = [this](auto& page) {
        using Page = typename std::decay_t<decltype(page)>::element_type;
        if (page) {
            // Has to precede update(), which returns at once on a hidden page. The update is not
            // forced, so coming back to a tab rebuilds it only if the partner or slot changed
            // meanwhile.
            page->set_visible_ex(true);
            page->update(partner_id_, equip_index_, false);
        } else {
            // A new page is given just the slot; KzStovePage takes the partner from
            // kz_main_partner().
            page = std::make_shared<Page>(equip_index_);
            add_child(page, 30);
        }
    };
    if (tab == 1) show(strengthen_layer_);
    if (tab == 2) show(inlay_layer_);
    if (tab == 3) show(engrave_layer_);
    selected_button_ = button;
    for (auto& b : button_array_) {
        const bool on = b == button;
        b->set_select_status(on);
        // The selected tab rises above the pages at 30, while the others drop back to 50.
        reorder_child(b, on ? 200 : 50);
    }
}

void KzStoveView::update() {
    if (strengthen_layer_ && strengthen_layer_->get_is_visible().value_or(false))
        strengthen_layer_->update(partner_id_, equip_index_, false);
    if (inlay_layer_ && inlay_layer_->get_is_visible().value_or(false))
        inlay_layer_->update(partner_id_, equip_index_, false);
    if (engrave_layer_ && engrave_layer_->get_is_visible().value_or(false))
        engrave_layer_->update(partner_id_, equip_index_, false);
}

// The flags are in button order, not slot order: flags[0] marks the top button, which shows slot
// 3.
void KzStoveView::refresh_can_promote(const KzStoveController::ButtonFlags& flags) {
    for (size_t b = 0; b < 6; ++b)
        if (equip_button_array_[b]) equip_button_array_[b]->set_promote(flags[b]);
}

// Only adds notes. A tab with no work left keeps the note it has until select_tab() or another
// caller hides it.
void KzStoveView::check_guide_tips() {
    auto controller = kz_stove_controller();
    if (!controller) return;
    const bool waiting[] = {controller->has_equip_upgrade(), controller->has_equip_inlay(),
                            controller->has_equip_engrave()};
    for (size_t t = 0; t < 3; ++t)
        if (waiting[t]) show_note_effect(*button_array_[t]);
}

// The old note is taken off first, so repeated calls leave a single note on the tab. The tab is
// found by address, and its index picks the entry in notes_; a button that is not one of the three
// gets no note.
void KzStoveView::show_note_effect(KzSelectButton& tab) {
    hide_note_effect(tab);
    for (size_t t = 0; t < 3; ++t) {
        if (button_array_[t].get() != &tab) continue;
        auto note = std::make_shared<KzSprite>();
        note->set_sprite_from_frame_name("topeffec_tips_1");
        note->set_scale(0.6);
        note->set_position(20, 70);
        tab.add_child(note, 10);
        notes_[t] = note;
    }
}

void KzStoveView::hide_note_effect(KzSelectButton& tab) {
    for (size_t t = 0; t < 3; ++t) {
        if (button_array_[t].get() != &tab || !notes_[t]) continue;
        // Reset after the removal, so a second call finds no note and does nothing.
        notes_[t]->remove_from_parent();
        notes_[t].reset();
    }
}

std::shared_ptr<KzNode> KzStoveView::get_line() {
    auto line = std::make_shared<KzSprite>();
    line->set_sprite_from_frame_name("frameui_jinseline2");
    line->set_scaleX(3);
    const auto size = line->get_content_size().value_or(LegacySize{});
    // Runs twice, with side -1 for the left end and 1 for the right, which is the same picture
    // mirrored. The ends are children of the line, so its horizontal scale of 3 stretches them and
    // their offsets too: -20 units becomes 60.
    for (int side = -1; side <= 1; side += 2) {
        auto end = std::make_shared<KzSprite>();
        end->set_sprite_from_frame_name("frameui_jinseline1");
        end->set_position(side < 0 ? -20 * g_res : 73 * g_res, size.height / 2);
        if (side > 0) end->set_flipX(true);
        line->add_child(end);
    }
    return line;
}

void KzStoveView::close() {
    if (auto d = kz_dispacher()) d->delete_dispacher(KzAttrCode::SILVER, silver_dispach_);
    // Tested before the flags are cleared. They are set to JSON null, which stove_guide_field()
    // reads as unset, so a window opened later has no guide or extra shade until a flag is written
    // again.
    if (stove_guide_field(KzEngraveView::NEW_GUIDE_FLAG) ||
        stove_guide_field(KzStoveStrengthenView::NEW_GUIDE_FLAG)) {
        // The guide ends with the window, and the main quest goes on.
        KzEngraveView::NEW_GUIDE_FLAG = nullptr;
        KzStoveStrengthenView::NEW_GUIDE_FLAG = nullptr;
        if (auto guide = kz_new_guide()) {
            guide->close_guide_layer();
            guide->remove_note_layer("stove");
        }
        if (auto quests = kz_quest_controller()) quests->do_main_quest();
    }
    // The base class closes last, once the steps above are done with the window's members.
    KzLayerView::close();
}

static KzModuleRegistrar registrar("legacy.Stove.KzStoveView", [] { return std::any{}; });
