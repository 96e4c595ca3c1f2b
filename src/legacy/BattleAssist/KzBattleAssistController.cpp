/*
 * Carries the companion choice from window to server request. show_view() opens the picker and
 * gives it a callback; the callback passes the chosen number to invite_brother(), which prepares
 * the next battle's bundle and then sends the stage entry with cur_stage_id_. set_stage_id() must
 * therefore come before the invitation, as the id starts at 0.
 */
#include "src/legacy/BattleAssist/KzBattleAssistController.hpp"

#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/BattleAssist/KzBattleAssistView.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzBattleBundle.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"

std::shared_ptr<KzBattleAssistController> kz_battle_assist_controller() {
    return KzSession::get<KzBattleAssistController>(KzBattleAssistController::MEMBER);
}

int KzBattleAssistController::price() {
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    const int64_t invited = counts ? counts->get_count(COUNT_CTRL_BROTHER) : 0;
    // Two invitations counted give (2 + 1) x 2 = 6; with no counter in the session the price is 2.
    return static_cast<int>((invited + 1) * 2);
}

void KzBattleAssistController::show_view() {
    if (auto layers = kz_layer_mng()) layers->remove_tips();
    auto view = std::make_shared<KzBattleAssistView>();
    view->show();
    // The window is not kept here: it lives on its scene until its close button or the
    // scene change into the battle removes it.
    view->set_invite_callback([](std::optional<int> chosen) {
        if (!chosen) {
            if (auto layers = kz_layer_mng()) layers->show_message("请选择一位师兄");
            return;
        }
        // Looked up again at the press, so the callback holds no pointer to a controller that
        // lives per login.
        if (auto self = kz_battle_assist_controller()) self->invite_brother(*chosen);
    });
}

void KzBattleAssistController::invite_brother(int candidate) {
    // The bundle is set before the request goes out; without a battle controller the request is
    // still sent.
    if (auto battles = KzSession::get<KzBattleController>("KzBattleController")) {
        auto bundle = std::make_shared<KzBattleBundle>();
        bundle->rules = std::vector<std::string>{KzBattleBundle::RULE_FOR_ASSIST};
        battles->bundle_ = bundle;
    }
    if (auto scenes = kz_scene_controller()) scenes->send_enter_stage(cur_stage_id_, candidate);
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzBattleAssistController>(
        KzBattleAssistController::MEMBER,
        KzPacketMethodTable<KzBattleAssistController>().on("on_invite", &KzBattleAssistController::on_invite));
    return true;
}();
const KzModuleRegistrar reg("legacy.BattleAssist.KzBattleAssistController", [] { return std::any{}; });
}  // namespace
