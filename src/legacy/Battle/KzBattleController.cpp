/*
 * Handles the battle packets that reach the login session and shows a text when the server refuses
 * a stage. At load, a static object registers the controller and its table of packet method names
 * with KzSession, and kz_battle_controller() later fetches the controller under the same MEMBER
 * key. The refusal handler reads its packet and hands a text to the layer manager, while the three
 * other handlers only write a trace line.
 */
#include "src/legacy/Battle/KzBattleController.hpp"

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/ModuleRegistry.hpp"

const std::map<uint32_t, std::string>& ENTER_STAGE_ERR() {
    static const std::map<uint32_t, std::string> texts{
        {1, "关卡不存在"},       {2, "等级不足"}, {3, "体力不足"},    {4, "今日次数已用完"},
        {5, "请先通关前置关卡"}, {6, "背包已满"}, {7, "队伍人数不符"}};
    return texts;
}

void KzBattleController::on_enter_stage_error(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // Read only to move the reader on to the error code behind it.
    in.readUint();  // stage id
    const uint32_t code = in.readUint();
    // A packet too short for both numbers shows nothing.
    if (in.isBad()) return;
    auto it = ENTER_STAGE_ERR().find(code);
    // Code 3 shows the third text of the table; a code outside 1 to 7 still calls show_message,
    // with an empty text.
    if (auto layers = kz_layer_mng()) layers->show_message(it == ENTER_STAGE_ERR().end() ? "" : it->second);
}

namespace {
const utility::Trace log_battle("[KzBattleController]");

void take_without_effect(const char* method, const korin::Packet& packet) {
    log_battle(std::string(method) + ", " + std::to_string(packet.fields().size()) +
               " bytes left as they are");
}
}  // namespace

void KzBattleController::on_world_pvp_cmd(korin::Packet& packet) {
    take_without_effect("on_world_pvp_cmd", packet);
}

void KzBattleController::on_enter_worldboss(korin::Packet& packet) {
    take_without_effect("on_enter_worldboss", packet);
}

void KzBattleController::on_battle_add_role(korin::Packet& packet) {
    take_without_effect("on_battle_add_role", packet);
}

std::shared_ptr<KzBattleController> kz_battle_controller() {
    return KzSession::get<KzBattleController>(KzBattleController::MEMBER);
}

namespace {
struct FileMember {
    FileMember() {
        KzSession::file_member<KzBattleController>(
            KzBattleController::MEMBER,
            KzPacketMethodTable<KzBattleController>()
                .on("on_enter_stage_error", &KzBattleController::on_enter_stage_error)
                .on("on_world_pvp_cmd", &KzBattleController::on_world_pvp_cmd)
                .on("on_enter_worldboss", &KzBattleController::on_enter_worldboss)
                .on("on_battle_add_role", &KzBattleController::on_battle_add_role));
    }
} file_member;
}  // namespace

static KzModuleRegistrar registrar("legacy.Battle.KzBattleController", [] { return std::any{}; });
