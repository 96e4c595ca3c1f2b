/*
 * Rewrites player fighters in two passes driven by the field's own events. ON_PARSE brings a
 * fighter's model, where the skill symbols, model id and jump flag are replaced; ON_CREATE_PLAYER
 * brings a finished role, whose skill list is filtered. Both passes read the actor from the scene
 * record and change nothing when the scene has none.
 */
#include "src/legacy/BattleField/KzBattleFieldForAct.hpp"

#include <algorithm>

#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleFieldForAct::KzBattleFieldForAct(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleFieldForPass(scene, std::move(bundle)) {
    parse_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto model = kz_arg<std::shared_ptr<KzAttackerModel>>(values, 0); model && *model)
            on_parse(**model);
    });
    create_player_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto role = kz_arg<std::shared_ptr<KzBattleRole>>(values, 0); role && *role)
            on_create_player(*role);
    });
    add_listener(KzBattleFieldEvent::ON_PARSE, parse_);
    add_listener(KzBattleFieldEvent::ON_CREATE_PLAYER, create_player_);
}

void KzBattleFieldForAct::on_parse(KzAttackerModel& model) {
    const auto& actor = prop_scene().actor;
    if (!actor || model.partner_type_ != PARTNER_TYPE_PLAYER) return;
    model.set_skill_symbols(actor->skills);
    model.set_kid(actor->kid);
    model.set_jump(false);
}

void KzBattleFieldForAct::on_create_player(const std::shared_ptr<KzBattleRole>& role) {
    auto* model = role->get_model();
    if (!model || !model->is_player()) return;
    // One shot: the first role that passes the player test takes the listener off, with or without
    // an actor, so roles created later keep their full list.
    remove_listener(KzBattleFieldEvent::ON_CREATE_PLAYER, create_player_);
    const auto& actor = prop_scene().actor;
    if (!actor) return;
    // The own fighter keeps only the actor's skills.
    std::erase_if(model->skill_list_, [&](const auto& entry) {
        // Entries are keyed by skill symbol. With actor skills {a, b} and a list holding a and c,
        // only a stays; nothing is added for b.
        return std::find(actor->skills.begin(), actor->skills.end(), entry.first) == actor->skills.end();
    });
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForAct", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForAct",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForAct>(scene, std::move(b));
                                 });
    return std::any{};
});
