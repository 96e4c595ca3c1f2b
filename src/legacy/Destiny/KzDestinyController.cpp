/*
 * Carries the fate-orb traffic between the game server, the model and the star chart. The send
 * methods write small packets; a handler that reads a packet takes out its whole content and drops
 * it if the reader has gone bad, before the model or the chart is touched. Model changes go
 * through kz_destiny_mng(), and destiny_view_ is null while no chart is open, so handlers test it
 * before drawing. A move needs two steps in order: send_destiny_move stores its ends, and
 * on_destiny_move clears them when the reply comes. The timers and the chart's close callback hold
 * the controller weakly.
 */
#include "src/legacy/Destiny/KzDestinyController.hpp"

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Destiny/KzDestiny.hpp"
#include "src/legacy/Destiny/KzDestinyMng.hpp"
#include "src/legacy/Destiny/KzDestinyShopView.hpp"
#include "src/legacy/Destiny/KzDestinyView.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {
const utility::Trace log_destiny("[KzDestinyController]");
using R = korin::PacketReader;

// Tells a star-stone gaze result from an orb. Gives -1 when the name does not resolve; ids come
// from an unsigned packet field, so then no result matches and each one is handled as an orb.
int64_t star_stone_id() {
    propDestiny();
    return KzIdConst::resolve("II_DI_52").value_or(-1);
}

// For requests that consist of their type alone, with no body.
void send_empty(uint16_t type) {
    send_to_game_server(*Packet::create(type));
}

// 0 stands for no main partner or one without an id; cal_equip_destiny(0) then leaves the count as
// it was unless an orbit is filed under 0.
int64_t main_partner_id() {
    auto main = kz_main_partner();
    return main ? main->get_partner_id().value_or(0) : 0;
}

void show_fragments(KzDestinyView& view, int64_t fragments) {
    if (view.destiny_fragment_ttf_) view.destiny_fragment_ttf_->set_string(std::to_string(fragments));
}
}  // namespace

std::shared_ptr<KzDestinyController> kz_destiny_controller() {
    return KzSession::get<KzDestinyController>(KzDestinyController::MEMBER);
}

// ---- requests ----

void KzDestinyController::send_destiny_info() {
    send_empty(PT_DESTINY_INFO);
}

// The id goes out as 32 bits. Nothing is remembered here, because the reply carries its own
// partner id.
void KzDestinyController::send_destiny_equip_info(int64_t partner_id) {
    auto p = Packet::create(PT_DESTINY_EQUIP_INFO);
    p->writeUint(static_cast<uint32_t>(partner_id));
    send_to_game_server(*p);
}

void KzDestinyController::send_destiny_gaze_star() {
    send_empty(PT_DESTINY_GAZE_STAR);
}

void KzDestinyController::send_destiny_onekey_gazestar() {
    send_empty(PT_DESTINY_ONEKEY_GAZESTAR);
}

void KzDestinyController::send_destiny_onekey_merge() {
    send_empty(PT_DESTINY_ONEKEY_MERGE);
}

void KzDestinyController::send_destiny_gold_stage() {
    send_empty(PT_DESTINY_GOLD_STAGE);
}

// The wire order is the type as one byte, then source, destination and partner as 32-bit values.
void KzDestinyController::send_destiny_move(int type, int src, int dst, int64_t partner_id) {
    auto p = Packet::create(PT_DESTINY_MOVE);
    p->writeByte(static_cast<int8_t>(type));
    p->writeUint(static_cast<uint32_t>(src));
    p->writeUint(static_cast<uint32_t>(dst));
    p->writeUint(static_cast<uint32_t>(partner_id));
    send_to_game_server(*p);
    // There is room for one move. A second one sent before the first reply overwrites these
    // fields, and the first reply would then clear the second move's ends, so callers must wait
    // for the reply.
    move_type_ = type;
    move_src_index_ = src;
    move_dst_index_ = dst;
    move_partner_id_ = partner_id;
}

// ---- messages ----

void KzDestinyController::on_destiny_info(korin::Packet& packet) {
    // The layout is the stage byte, the star stones, then a count followed by that many orb
    // blocks.
    R in(packet);
    const int stage = in.readUbyte();
    const int64_t fragments = in.readUint();
    const uint32_t n = in.readCount(DESTINY_BLOCK_BYTES);
    std::vector<KzDestinyVoPtr> orbs;
    for (uint32_t i = 0; i < n; ++i) orbs.push_back(read_destiny_block(in));
    // Nothing has been stored up to here, so a packet that ends too early leaves the old bag
    // standing.
    if (in.isBad()) return;
    auto mng = kz_destiny_mng();
    if (!mng) return;
    mng->destiny_stage_ = stage;
    mng->destiny_fragment_ = fragments;
    // From now on open_destiny draws the bag from the model instead of asking the server.
    mng->isLoaded_ = true;
    // The message holds the whole bag, so old records must go first or orbs the server no longer
    // lists would stay. An orb that the bag refuses is logged and skipped; the others are still
    // stored.
    mng->clear_destiny_bag();
    for (const auto& orb : orbs) mng->add_to_destiny_bag(orb);
    if (auto view = destiny_view_) {
        view->update_all(view->bag_button_list_, mng->destiny_bag_list_, view->bag_gz_list_);
        show_fragments(*view, fragments);
        view->set_gaze_button(stage);
    }
}

void KzDestinyController::on_destiny_equip_info(korin::Packet& packet) {
    R in(packet);
    const int64_t partner = in.readUint();
    const uint32_t n = in.readCount(DESTINY_BLOCK_BYTES);
    std::vector<KzDestinyVoPtr> orbs;
    for (uint32_t i = 0; i < n; ++i) orbs.push_back(read_destiny_block(in));
    if (in.isBad()) return;
    auto mng = kz_destiny_mng();
    if (!mng) return;
    // Replaces this partner's orbit and leaves the other orbits alone. With a count of 0 the
    // clearing still files an empty orbit, so the steps below run and the count becomes 0.
    mng->clear_destiny_equip(partner);
    for (const auto& orb : orbs) mng->add_to_destiny_equip(partner, orb);
    const auto* orbit = mng->orbit_of(partner);
    // No orbit exists when the session does not know the partner and none was filed earlier; then
    // there is nothing to count or draw.
    if (!orbit) return;
    mng->cal_equip_destiny(partner);
    if (auto view = destiny_view_) {
        view->update_all(view->equip_button_list_, *orbit, view->equip_gz_list_);
        view->update_attr();
    }
}

// The meaning of index depends on the id. With the star-stone id, index 120 sets the total to 120
// and adds nothing to the old one; with another id, index 3 places a new orb in bag cell 3. The
// stage is stored before that choice, so it stays even when the bag refuses the orb.
bool KzDestinyController::apply_gaze(const GazeEntry& entry) {
    auto mng = kz_destiny_mng();
    if (!mng) return false;
    mng->destiny_stage_ = entry.stage;
    if (entry.id == star_stone_id()) {
        mng->destiny_fragment_ = entry.index;
        return true;
    }
    // The message names the orb by id and cell alone, so the record is built from the id. An id
    // without a table row is turned down by the bag's prop_ check.
    auto orb = std::make_shared<KzDestinyVo>(entry.id);
    orb->index_ = static_cast<int>(entry.index);
    return mng->add_to_destiny_bag(orb) == 1;
}

// Draws from the bag, so apply_gaze must have run for this entry. During a replay the whole batch
// is already in the model: if two results name the same cell, both steps draw the later orb.
void KzDestinyController::show_gaze(const GazeEntry& entry) {
    auto view = destiny_view_;
    auto mng = kz_destiny_mng();
    if (!view || !mng) return;
    if (entry.id == star_stone_id()) {
        show_fragments(*view, entry.index);
        view->set_gaze_button(entry.stage);
        // The shop reads its total from the model, so during a replay it shows the final number
        // while the chart's label steps through the entries.
        if (auto shop = view->destiny_shop_view_) shop->update();
        return;
    }
    auto it = mng->destiny_bag_list_.find(static_cast<int>(entry.index));
    if (it != mng->destiny_bag_list_.end() && it->second) {
        auto sprite = std::make_shared<KzDestiny>(it->second, it->second->id_);
        view->add_destiny(view->bag_button_list_, sprite, it->first, view->bag_gz_list_);
    }
    view->set_gaze_button(entry.stage);
}

void KzDestinyController::on_destiny_gaze_star(korin::Packet& packet) {
    R in(packet);
    in.readUbyte();  // the result byte changes nothing that follows
    GazeEntry entry;
    entry.stage = in.readUbyte();
    entry.id = in.readUint();
    entry.index = in.readUint();
    if (in.isBad()) return;
    // When the bag refuses the orb, the chart keeps its old picture and its old gaze button.
    if (!apply_gaze(entry)) return;
    show_gaze(entry);
}

void KzDestinyController::on_destiny_gaze_star_result_new(korin::Packet& packet) {
    R in(packet);
    const uint8_t n = in.readUbyte();
    // One entry is a byte and two uints, matching the three reads in the loop below; change both
    // together.
    const uint32_t count = in.checkCount(n, 1 + 2 * R::kUint);
    std::vector<GazeEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        GazeEntry e;
        e.stage = in.readUbyte();
        e.id = in.readUint();
        e.index = in.readUint();
        entries.push_back(e);
    }
    if (in.isBad()) return;
    if (destiny_view_) destiny_view_->onekey_gazing_flag_ = true;
    // Entries are applied in packet order, so the last stage and the last star-stone total win.
    // Those applied before a refusal stay in the model.
    for (const auto& entry : entries)
        if (!apply_gaze(entry)) return;  // the flag stays set until ST_DESTINY_ONEKEY_GAZE_END
    if (!destiny_view_) return;
    // An earlier replay must end before gaze_timer_ is overwritten. Otherwise its timer would run
    // on without a handle, and its final stop_replay would delete the new timer.
    stop_replay();
    destiny_view_->onekey_gazing_flag_ = true;
    // The position is shared because a plain captured number would be constant inside this lambda;
    // it has to advance from tick to tick.
    auto shown = std::make_shared<size_t>(0);
    // Held weakly, as the controller owns the timer and the timer owns the callback; a strong
    // reference would close that ring.
    std::weak_ptr<KzDestinyController> self = kz_destiny_controller();
    gaze_timer_ = KzTimerMng::add_timer(GAZE_REPLAY_INTERVAL, [self, entries, shown](double) {
        auto controller = self.lock();
        if (!controller) return;
        auto view = controller->destiny_view_;
        // The end is noticed one tick late: with three entries, ticks one to three show them and
        // the fourth finishes. An empty batch finishes on its first tick, and so does a replay
        // whose chart was closed.
        if (!view || *shown >= entries.size()) {
            controller->stop_replay();
            // The timer that runs this callback has just been let go, so from here on the code
            // uses the local view and no captured value.
            if (view) {
                view->onekey_gazing_flag_ = false;
                // Other messages may have changed the stage or the star stones while the replay
                // ran, so the chart ends on the model's values and not on the last entry's.
                if (auto mng = kz_destiny_mng()) {
                    view->set_gaze_button(mng->destiny_stage_);
                    show_fragments(*view, mng->destiny_fragment_);
                }
            }
            return;
        }
        controller->show_gaze(entries[(*shown)++]);
    });
}

// May be called with no replay running. The timer is removed from KzTimerMng before the handle is
// dropped, since dropping the handle alone is no request to stop it.
void KzDestinyController::stop_replay() {
    if (!gaze_timer_) return;
    KzTimerMng::del_timer(gaze_timer_);
    gaze_timer_.reset();
}

// Lowers the flag and nothing else; a replay still running goes on to its own end.
void KzDestinyController::on_destiny_onekey_gaze_end(korin::Packet&) {
    if (destiny_view_) destiny_view_->onekey_gazing_flag_ = false;
}

void KzDestinyController::on_destiny_gold_stage(korin::Packet& packet) {
    R in(packet);
    const int stage = in.readUbyte();
    if (in.isBad()) return;
    if (auto mng = kz_destiny_mng()) mng->destiny_stage_ = stage;
    if (destiny_view_) destiny_view_->set_gaze_button(stage);
}

void KzDestinyController::on_destiny_move(korin::Packet& packet) {
    R in(packet);
    const int result = in.readUbyte();
    KzDestinyVoPtr orb;
    // The block is present for a non-zero result alone. After a 0 the partner id follows directly,
    // so reading a block there would shift the rest of the packet.
    if (result != 0) orb = read_destiny_block(in);
    const int64_t named_partner = in.readUint();  // whose orbit the reply's orb lies in
    if (in.isBad()) return;
    auto mng = kz_destiny_mng();
    if (!mng) return;
    auto view = destiny_view_;
    if (result == 0) {
        // A refused move changes no record; the drop took sprites off the chart, so the chart
        // shows the model again and takes drags.
        if (view) view->show_model();
        return;
    }
    // The remembered move's source and destination, each in the bag or in the orbit of the
    // remembered partner; the resulting orb goes where the reply puts it.
    const int64_t partner = move_partner_id_;
    // Type 2, bag to orbit, gives src_bag true and dst_bag false: a move from cell 4 to slot 1
    // clears bag cell 4 and slot 1 of the remembered partner's orbit.
    const bool src_bag =
        move_type_ == KzDestinyMng::DESTINY_BAG_TO_BAG || move_type_ == KzDestinyMng::DESTINY_BAG_TO_EQUIP;
    const bool dst_bag =
        move_type_ == KzDestinyMng::DESTINY_BAG_TO_BAG || move_type_ == KzDestinyMng::DESTINY_EQUIP_TO_BAG;
    // Empties one end in the model and on the chart. Deleting from an empty place changes no
    // record, so a destination that held no orb needs no special case.
    auto clear = [&](bool bag, int index) {
        if (bag) {
            mng->del_destiny_bag_by_index(index);
            if (view) view->del_destiny(view->bag_button_list_, index);
        } else {
            mng->del_destiny_equip(partner, index);
            if (view) view->del_destiny(view->equip_button_list_, index);
        }
    };
    // Both ends are cleared before the reply's orb is stored. The orb may land in either of them,
    // and clearing afterwards would delete it again.
    clear(src_bag, move_src_index_);
    clear(dst_bag, move_dst_index_);

    int stored = 0;
    // Result 1 puts the orb in the bag, and 2 puts it in the orbit of the partner the reply names.
    if (result == 1) {
        stored = mng->add_to_destiny_bag(orb);
    } else if (result == 2) {
        stored = mng->add_to_destiny_equip(named_partner, orb);
    } else {
        log_destiny("on_destiny_move, unknown result " + std::to_string(result));
        return;
    }
    if (!stored) return;
    if (view) {
        view->touch_stage_lock_ = KzDestinyView::DRAG_IDLE;
        auto& buttons = result == 1 ? view->bag_button_list_ : view->equip_button_list_;
        auto& places = result == 1 ? view->bag_gz_list_ : view->equip_gz_list_;
        // A place that already has a sprite keeps it and gets the new record; otherwise a new
        // sprite is made from the orb's id.
        if (view->hit_button_gz(buttons, orb->index_)) {
            if (auto sprite = buttons[orb->index_]) sprite->set_vo(orb);
        } else {
            view->add_destiny(buttons, std::make_shared<KzDestiny>(orb, orb->id_), orb->index_, places);
        }
    }
    // The count is taken for the main partner, even when the orb moved in another partner's orbit.
    mng->cal_equip_destiny(main_partner_id());
    if (view) view->update_attr();
}

void KzDestinyController::on_destiny_onekey_merge(korin::Packet& packet) {
    R in(packet);
    const int result = in.readUbyte();
    KzDestinyVoPtr orb;
    if (result != 0) orb = read_destiny_block(in);
    // With result 0 there is no orb block, and the bag stays as it is.
    if (in.isBad() || result == 0) return;
    auto mng = kz_destiny_mng();
    if (!mng) return;
    // The merge leaves a single orb, so the bag is emptied and then filled with the reply's orb
    // alone. The effect starts after the model is up to date.
    mng->clear_destiny_bag();
    if (!mng->add_to_destiny_bag(orb)) return;
    if (destiny_view_) destiny_view_->onekey_merge_effect(orb);
}

// ---- the chart ----

void KzDestinyController::open_destiny() {
    // The old chart closes before the new one is stored, because its close callback resets
    // destiny_view_ and would otherwise drop the new chart.
    if (destiny_view_) destiny_view_->close();
    auto view = std::make_shared<KzDestinyView>();
    destiny_view_ = view;
    view->show();
    // The chart stores this callback, so a strong reference to the chart inside it would keep the
    // chart alive for good.
    std::weak_ptr<KzDestinyView> weak = view;
    std::weak_ptr<KzDestinyController> self = kz_destiny_controller();
    view->set_close_callback([weak, self] {
        if (auto v = weak.lock()) v->close_clear();
        if (auto controller = self.lock()) controller->close_destiny();
    });
    auto mng = kz_destiny_mng();
    // Without a loaded bag the chart opens empty, and on_destiny_info fills it when the answer
    // comes.
    if (!mng || !mng->isLoaded_)
        send_destiny_info();
    else
        view->update_all(view->bag_button_list_, mng->destiny_bag_list_, view->bag_gz_list_);
}

// The timers are left alone here; the replay and the count-down each find the chart gone on their
// next tick and stop themselves.
void KzDestinyController::close_destiny() {
    destiny_view_.reset();
}

// Ends both timers at once, where release() drops the chart and lets them run out on their next
// tick.
void KzDestinyController::destroy() {
    stop_replay();
    if (lucky_star_timer_) KzTimerMng::del_cooldown_timer(lucky_star_timer_);
    lucky_star_timer_.reset();
    destiny_view_.reset();
}

void KzDestinyController::release() {
    destiny_view_.reset();
}

void KzDestinyController::create_luckystar_cooldown(int64_t seconds) {
    if (lucky_star_timer_) KzTimerMng::del_cooldown_timer(lucky_star_timer_);
    lucky_star_timer_.reset();
    // Negative input counts as 0. The timer takes seconds, minutes, hours in that order: 3725
    // becomes 5, 2 and 1.
    const int t = static_cast<int>(std::max<int64_t>(0, seconds));
    std::weak_ptr<KzDestinyController> self = kz_destiny_controller();
    lucky_star_timer_ = KzTimerMng::add_cooldown_timer(
        t % 60, (t % 3600) / 60, t / 3600, 1,
        [self] {
            auto controller = self.lock();
            // A tick needs the stored timer to read the time from, so one that arrives before the
            // assignment is complete, or after a reset, does nothing.
            if (!controller || !controller->lucky_star_timer_) return;
            const auto& timer = *controller->lucky_star_timer_;
            if (auto view = controller->destiny_view_) {
                view->display_time_counter(timer.hour_, timer.minute_, timer.second_);
            } else {
                // With no chart to show it, the count-down ends here; a new call is needed to get
                // one again.
                KzTimerMng::del_cooldown_timer(controller->lucky_star_timer_);
                controller->lucky_star_timer_.reset();
            }
        },
        [self] {
            auto controller = self.lock();
            if (!controller) return;
            // Time is up: the chart's counter is taken down if a chart is open, and the timer is
            // dropped either way.
            if (auto view = controller->destiny_view_) view->cansel_time_counter();
            KzTimerMng::del_cooldown_timer(controller->lucky_star_timer_);
            controller->lucky_star_timer_.reset();
        });
}

namespace {
// Runs during static initialisation; the bool exists to give the lambda a place to run. A new
// packet handler must be added to this table under its name.
const bool filed = [] {
    using C = KzDestinyController;
    KzSession::file_member<C>(C::MEMBER,
                              KzPacketMethodTable<C>()
                                  .on("on_destiny_info", &C::on_destiny_info)
                                  .on("on_destiny_equip_info", &C::on_destiny_equip_info)
                                  .on("on_destiny_gaze_star", &C::on_destiny_gaze_star)
                                  .on("on_destiny_gaze_star_result_new", &C::on_destiny_gaze_star_result_new)
                                  .on("on_destiny_onekey_gaze_end", &C::on_destiny_onekey_gaze_end)
                                  .on("on_destiny_move", &C::on_destiny_move)
                                  .on("on_destiny_onekey_merge", &C::on_destiny_onekey_merge)
                                  .on("on_destiny_gold_stage", &C::on_destiny_gold_stage));
    return true;
}();
const KzModuleRegistrar reg("legacy.Destiny.KzDestinyController", [] { return std::any{}; });
}  // namespace
