/*
 * Plays a battle whose fighters are built on the client from the scene record and the local
 * tables. The constructor swaps three steps of the flow: the data request fills the field's model
 * at once, while the pad guide and the slideshow hold the flow until their callbacks complete
 * them. Those callbacks check a life token, since the guide or slideshow may outlast its step.
 * Leaving the battle leads to the main scene instead of sending a result.
 */
#include "src/legacy/BattleField/KzBattleFieldForFirst.hpp"

#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzBattleFieldModel.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Copy/KzBattleFailView.hpp"
#include "src/legacy/Core/KzAssetLoader.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerBegin.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Model/KzDataAttackerTables.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"

namespace {

const utility::Trace log_first("[KzBattleFieldForFirst]");

// Uses nothing of the field, so the fail view can call it whatever has become of the battle by
// then. Without a scene controller it does nothing.
void into_town() {
    if (auto scenes = kz_scene_controller()) scenes->first_into_main_scene();
}

}  // namespace

KzBattleFieldForFirst::KzBattleFieldForFirst(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleFieldForPass(scene, std::move(bundle)) {
    using T = KzBattleFieldTask;
    task_classes_[T::REQUEST_DATA] = [] { return std::make_shared<KzBFTFirstRequestData>(); };
    task_classes_[T::CREATE_GUIDE] = [] { return std::make_shared<KzBFTFirstCreateGuide>(); };
    task_classes_[T::OPNEING_ANIMATION] = [] { return std::make_shared<KzBFTOpeningAnimation>(); };
    load_asset_ = KzHandler([](KzEventDispatcher*, const KzArgs& values) {
        // Argument 0 of this event is the loading step; the loader comes second.
        if (auto loader = kz_arg<std::shared_ptr<KzAssetLoader>>(values, 1); loader && *loader)
            (*loader)->add_path(LOGIN_SHEET);
    });
    add_listener(KzBattleFieldEvent::LOAD_ASSET, load_asset_);
}

void KzBattleFieldForFirst::create_layout() {
    // The base call comes first because it builds the controls that are looked up and hidden here.
    KzBattleFieldForPass::create_layout();
    for (const char* name : {"auto_fight", "back_button"})
        if (auto control = layout_field(name)) control->set_visible(false);
}

void KzBattleFieldForFirst::send_result() {
    into_town();
}

void KzBattleFieldForFirst::enter_settlement() {
    // Only a defeat is handled here, with the fail view in place of the inherited settlement;
    // closing that view leads to town.
    if (game_state_ != KzBattleFieldState::LOSE) {
        KzBattleFieldForPass::enter_settlement();
        return;
    }
    end_task_flow_.reset();
    if (auto pad = layout_field("gamepad")) pad->set_visible(false);
    KzBattleFailView::open(scene_, [] { into_town(); });
}

// ---- the local battle data ----

void KzBFTFirstRequestData::start() {
    // Players and monsters are filled in before add_next_room(), so the room is added over
    // complete lists. Nothing is awaited, and the step completes inside start().
    parse_player();
    parse_monster();
    context_->add_next_room();
    complete();
}

void KzBFTFirstRequestData::parse_player() {
    auto& field = *context_;
    using F = KzBattleFieldForFirst;
    KzBattlePlayerEntry entry;
    entry.player_id_ = F::MY_PLAYER_ID;
    entry.partner_count_ = 1;
    auto model = std::make_shared<KzAttackerModel>(&field, field.tables_);
    // A bundle without a job asks for job 0. On failure the method leaves before it touches the
    // field's model, so no half-built entry is stored.
    if (!model->init_first_model_player(field.bundle_->job.value_or(0))) {
        log_first("[ERR] no fighter for the job " + std::to_string(field.bundle_->job.value_or(0)));
        return;
    }
    // The own character's name and level, once the world has sent its model.
    auto players = kz_player_mng();
    if (const auto& own = players ? players->get_player_owner_model() : nullptr) {
        // Name and level are each optional; a missing one leaves the model's value as it was
        // initialised.
        if (own->player_name_) model->set_name(*own->player_name_);
        if (own->level_) model->set_level(static_cast<int64_t>(*own->level_));
    }
    // No server has assigned ids to this fighter, so fixed ones are used, and the update index
    // follows the object id.
    model->player_id_ = F::MY_PLAYER_ID;
    model->partner_id_ = F::MY_MAIN_PARTNER_ID;
    model->partner_type_ = PARTNER_TYPE_PLAYER;
    model->set_oid(F::MY_MAIN_PARTNER_OID);
    model->set_update_idx(static_cast<int>(F::MY_MAIN_PARTNER_OID));
    entry.models_.push_back(model);
    field.model_->new_assets_.push_back(model);
    // Listeners work on the same shared model that the entry and the asset list hold, so their
    // changes are in place when the entry is stored below.
    field.dispatch_event(KzBattleFieldEvent::ON_PARSE, {model});
    field.model_->players_.push_back(std::move(entry));
}

void KzBFTFirstRequestData::parse_monster() {
    auto& field = *context_;
    auto& model = *field.model_;
    const KzSceneRecord& record = field.prop_scene();
    std::vector<std::vector<KzBattleWaveRecord>> rooms;
    int64_t oid = 0;
    for (const auto& room : record.monster_list) {
        auto& waves = rooms.emplace_back();
        for (const auto& wave : room) {
            // The record is added before its members are known, so a wave with no usable member
            // still takes its place and wave numbers stay in line with the scene's list.
            auto& out = waves.emplace_back();
            out.max_wave_ = static_cast<int64_t>(room.size());
            out.mi_ = static_cast<uint32_t>(wave.group);
            out.level_interval_ = static_cast<uint32_t>(wave.interval);
            const std::vector<KzWaveEntry> members = KzDataAttackerTables::wave_entries(wave.group);
            // The index runs from 1 to the size inclusive, as the initialiser is given a position
            // counted from 1 along with the whole member list.
            for (size_t i = 1; i <= members.size(); ++i) {
                auto m = std::make_shared<KzAttackerModel>(&field, field.tables_);
                // Object ids run on over every wave and room, a skipped member keeps its number.
                ++oid;
                // If the second of three members is skipped, the wave holds ids 1 and 3 and the
                // next wave starts at 4.
                if (!m->init_first_model_monster(oid, members, i, field.scene_id_)) continue;
                m->set_update_idx(static_cast<int>(oid));
                out.monsters_.push_back(m);
            }
        }
    }
    // A scene without rooms leaves the model's room count and monster list as they were. The count
    // is read before the move empties the local list.
    if (!rooms.empty()) {
        model.max_room_ = static_cast<int64_t>(rooms.size());
        model.monsters_ = std::move(rooms);
    }
}

// ---- the pad guide ----

void KzBFTFirstCreateGuide::start() {
    auto& field = *context_;
    auto guide = kz_new_guide();
    // The guide belongs to the first wave; in later waves, or without a guide controller, the step
    // must complete by itself or the flow would stand still.
    if (!field.model_->is_first_wave() || !guide) {
        complete();
        return;
    }
    if (auto ui = std::dynamic_pointer_cast<UILayer>(field.layout_field("ui"))) ui->set_touch_children(true);
    std::weak_ptr<bool> alive = alive_;
    guide->create_gamepad_guide(
        [this, alive] {
            if (!alive.expired()) complete();
        },
        std::dynamic_pointer_cast<UILayer>(field.layout_field("gamepad")));
}

void KzBFTFirstCreateGuide::complete() {
    // The tutorial keeps the guide's end and may call it again at a later battle's end.
    if (completed_) return;
    // Set before the base call, so a repeat that arrives while the flow is already moving on is
    // dropped too.
    completed_ = true;
    KzBattleFieldTask::complete();
}

// ---- the slideshow ----

void KzBFTOpeningAnimation::start() {
    auto* scene = context_->scene_;
    // With no scene to show the slideshow on, its end callback would never come, so the step
    // completes at once.
    if (!scene) {
        complete();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    auto slideshow = KzLayerBegin::create([this, alive] {
        if (!alive.expired()) complete();
    });
    // Over the battle screen, whose stage stands at STAGE_Z_ORDER of the scene.
    scene->add_child(slideshow, KzBattleField::STAGE_Z_ORDER + SHOW_LAYER_TOP);
}

// Files a factory under the class name; a field is made only when the factory receives a scene and
// its bundle. The module has no value of its own to publish, hence the empty result.
static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForFirst", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForFirst",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForFirst>(scene, std::move(b));
                                 });
    return std::any{};
});
