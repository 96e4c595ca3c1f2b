/*
 * Exchanges skill requests and replies with the server and spreads each reply to those who hold
 * skill levels. A reply is parsed first, then the model and the characters' level lists are
 * updated, and last the open window and the attribute callbacks are told, since they may read the
 * new values. The window shares the controller's model, so it must be refreshed after the model
 * has changed. Handlers test model_ and view_ because destroy or a closed window leaves them
 * empty.
 */
#include "src/legacy/Skill/KzSkillController.hpp"

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Skill/KzSkillView.hpp"

namespace {
const utility::Trace log_skill("[KzSkillController]");
using R = korin::PacketReader;

// Calls every callback held for the own character's value of that code with its current value.
void call_owner_callbacks(uint16_t code, int value) {
    auto d = kz_dispacher();
    if (!d) return;
    if (const auto* list = d->get_dispacher(code)) {
        // Runs over a copy, because a callback may add or remove entries in the list while it is
        // being called.
        const auto callbacks = list->callbacks;
        for (const auto& [id, callback] : callbacks)
            if (callback) callback(value);
    }
}
}  // namespace

std::shared_ptr<KzSkillController> kz_skill_controller() {
    return KzSession::get<KzSkillController>(KzSkillController::MEMBER);
}

KzSkillController::KzSkillController() : model_(std::make_shared<KzSkillInfoModel>()) {}

void KzSkillController::open_view() {
    // A window that is still open is closed first, so view_ refers to one window at a time.
    if (view_) view_->close();
    // Before the first list of the login the window opens without entries; the list it asks
    // for fills them.
    view_ = std::make_shared<KzSkillView>(model_);
    view_->show();
    skill_list_from_serv();
}

// view_ is emptied before close() runs, so a call that comes back here finds nothing to close. The
// local pointer keeps the window alive meanwhile.
void KzSkillController::close_view() {
    auto view = std::move(view_);
    view_.reset();
    if (view) view->close();
}

// Only drops the references and does not close the window. get_model() dereferences model_, so it
// must not be used afterwards.
void KzSkillController::destroy() {
    model_.reset();
    view_.reset();
}

void KzSkillController::skill_list_from_serv() {
    send_to_game_server(*Packet::create(PT_SKILL_GET_LIST));
}

void KzSkillController::skill_upgrade(int64_t skill_id) {
    auto p = Packet::create(PT_SKILL_UPGRADE);
    p->writeUint(static_cast<uint32_t>(skill_id));
    send_to_game_server(*p);
    // on_skill_upgrade takes the overlay away again, whether the upgrade worked or not.
    if (auto layers = kz_layer_mng()) layers->set_wait();
}

// With a cost of 500 silver, holding exactly 500 is enough; a skill at level 10 needs a character
// of level 11.
bool KzSkillController::can_upgrade(const KzSkillInfo& info, double xiuwei, double silver, int64_t level) {
    return info.has_row() && xiuwei >= info.get_need_xiuwei() && silver >= info.get_need_gold() &&
           level > info.get_level();
}

bool KzSkillController::has_skill_canupgrade() const {
    auto owner = kz_owner_model();
    if (!owner || !model_) return false;
    const double xiuwei = owner->get_xiuwei().value_or(0), silver = owner->get_silver().value_or(0);
    const int64_t level = owner->get_level().value_or(0);
    // Positions are turned into ids by id_at, so three skills are looked up as 210, 310 and 320.
    // An id without a record is skipped. Unknown character values count as 0.
    for (int i = 1; i <= model_->get_skill_num(); ++i)
        if (auto info = model_->get_skill(KzSkillInfoModel::id_at(i));
            info && can_upgrade(*info, xiuwei, silver, level))
            return true;
    return false;
}

std::shared_ptr<KzSkillInfo> KzSkillController::get_skill_info_by_oid(int64_t oid, int64_t skill_id) const {
    auto owner = kz_owner_model();
    // Answers for the own character only; any other object id gives nullptr. An unknown own id is
    // compared as -1.
    if (!owner || !model_ || owner->get_objid().value_or(-1) != oid) return nullptr;
    return model_->get_skill(skill_id);
}

void KzSkillController::on_skill_list(korin::Packet& packet) {
    R in(packet);
    const int64_t kind = in.readUint();
    // Each entry is an id and a level, two uints. If an id comes twice, the later level wins.
    const uint32_t n = in.readCount(2 * R::kUint);
    std::map<int64_t, int64_t> levels;
    for (uint32_t i = 0; i < n; ++i) {
        const int64_t id = in.readUint();
        levels[id] = in.readUint();
    }
    // Nothing has been stored yet, so a malformed packet leaves the earlier skills as they were.
    if (in.isBad()) return;
    auto owner = kz_owner_model();
    if (owner)
        for (const auto& [id, level] : levels)
            owner->skill_level_list_[static_cast<int>(id)] = static_cast<int>(level);
    if (model_) model_->init_data(kind, levels);
    if (view_) view_->on_skill_list();
    // The silver has not changed here. Its callbacks run again so that whatever depends on silver
    // can be judged anew against the new list.
    call_owner_callbacks(KzAttrCode::SILVER, owner ? owner->get_silver().value_or(0) : 0);
}

void KzSkillController::on_skill_upgrade(korin::Packet& packet) {
    // Done before parsing, so the overlay also goes away on a failed or malformed reply.
    if (auto layers = kz_layer_mng()) layers->remove_wait();
    R in(packet);
    const int64_t id = in.readUint();
    if (in.isBad()) return;
    // Id 0 reports a refused upgrade, and no level is read after it.
    if (id == 0) {
        log_skill("skill upgrade fail!");
        return;
    }
    const int64_t level = in.readUint();
    if (in.isBad()) return;
    log_skill("on_skill_upgrade:" + std::to_string(id) + " " + std::to_string(level));
    // The level is held in three places: the model's record, the main partner and the own
    // character. They are updated together, before the window redraws.
    if (model_) model_->set_level(id, level);
    if (auto main = kz_main_partner())
        main->skill_level_list_[static_cast<int>(id)] = static_cast<int>(level);
    auto owner = kz_owner_model();
    if (owner) owner->skill_level_list_[static_cast<int>(id)] = static_cast<int>(level);
    if (view_) {
        view_->show_cur_skill();
        view_->show_upgrade_effect();
    }
    call_owner_callbacks(KzAttrCode::XIUWEI, owner ? owner->get_xiuwei().value_or(0) : 0);
}

namespace {
// The constant exists only so that its initialiser runs at program start and files the class with
// its packet handlers.
const bool filed = [] {
    KzSession::file_member<KzSkillController>(
        KzSkillController::MEMBER, KzPacketMethodTable<KzSkillController>()
                                       .on("on_skill_list", &KzSkillController::on_skill_list)
                                       .on("on_skill_upgrade", &KzSkillController::on_skill_upgrade));
    return true;
}();
const KzModuleRegistrar reg("legacy.Skill.KzSkillController", [] { return std::any{}; });
}  // namespace
