/*
 * Turns the server's caravan records into stored nodes and answers time, reward and naming
 * questions about escorts. Seconds left become a start time when a record is read, and remaining
 * time and road progress are later worked out from that start against one replaceable clock.
 * Figures that depend on the player's level look up the session's own character at each call.
 */
#include "src/legacy/Qujing/KzQujingMng.hpp"

#include <algorithm>
#include <ctime>

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_protect.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {

struct Envoy {
    const char* name;
    const char* frame;
};
constexpr Envoy kEnvoys[] = {{"白晶晶", "baijingjing"},
                             {"沙僧", "shaseng"},
                             {"猪八戒", "zhubajie"},
                             {"孙悟空", "sunwukong"},
                             {"唐三藏", "tangseng"}};

int own_level() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    auto own = players ? players->get_player_owner_model() : nullptr;
    return own ? static_cast<int>(own->level_.value_or(1)) : 1;
}

}  // namespace

std::shared_ptr<KzQujingMng> kz_qujing_mng() {
    return KzSession::get<KzQujingMng>(KzQujingMng::MEMBER);
}

// Copies the fields into a separate value, so later changes to the stored node do not reach a card
// already filled from it.
KzQujingTips::Escort KzQujingNode::escort() const {
    KzQujingTips::Escort e;
    e.pid_ = pid_;
    e.use_ = use_;
    e.name_ = name_;
    e.level_ = level_;
    e.job_ = job_;
    e.gs_ = gs_;
    e.dajie_times_ = dajie_times_;
    e.money_ = static_cast<double>(money_);
    e.time_ = time_;
    return e;
}

std::function<int64_t()>& KzQujingMng::clock() {
    static std::function<int64_t()> slot;
    return slot;
}

int64_t KzQujingMng::now() {
    if (auto& c = clock()) return c();
    return static_cast<int64_t>(std::time(nullptr));
}

// Inverse of remaining(): with 600 seconds left at 10000 the start is 10000 + 600 - 900 = 9700,
// and 900 - (10000 - 9700) gives 600 again.
int64_t KzQujingMng::start_of(int64_t seconds_left, int64_t now) {
    return now + seconds_left - QUJING_SECONDS;
}

int64_t KzQujingMng::remaining(int64_t now) const {
    return std::max<int64_t>(0, QUJING_SECONDS - (now - qujing_time_));
}

// Halfway, 450 of 900 seconds, gives 0.5. Only the upper end is capped, so a start later than
// `now` gives a negative share.
double KzQujingMng::progress(int64_t start, int64_t now) {
    return std::min(1.0, static_cast<double>(now - start) / static_cast<double>(QUJING_SECONDS));
}

double KzQujingMng::get_dajie_money(double money, int level, int /*envoy*/) {
    return KzQujingTips::get_dajie_money(money, level, own_level());
}

int64_t KzQujingMng::reward_of(int level, int envoy) {
    const auto* row = propProtect().get(level);
    return row ? row->silver(envoy) : 0;
}

// Envoys count from 1 but the table from 0, so envoy 2 reads kEnvoys[1]; the range test must stay
// ahead of the index.
std::string KzQujingMng::envoy_name(int envoy) {
    return envoy >= 1 && envoy <= 5 ? kEnvoys[envoy - 1].name : "";
}

std::string KzQujingMng::envoy_frame(int envoy) {
    return envoy >= 1 && envoy <= 5 ? kEnvoys[envoy - 1].frame : "";
}

// The order and width of these reads are the wire format. The stream is checked once after the
// last read, so a truncated record yields nullopt and not a half-filled node.
std::optional<KzQujingNode> KzQujingMng::read_node(korin::PacketReader& in, int64_t now) {
    KzQujingNode n;
    n.pid_ = in.readUint();
    n.use_ = in.readUbyte();
    const int64_t left = in.readUint();
    n.dajie_times_ = in.readUbyte();
    n.dajie_pid_ = in.readUint();
    n.name_ = in.readString();
    n.level_ = static_cast<int>(in.readUint());
    n.gs_ = in.readUint();
    n.job_ = in.readUbyte();
    n.sn_ = in.readUint();
    n.money_ = in.readUint();
    if (in.isBad()) return std::nullopt;
    n.time_ = start_of(left, now);
    return n;
}

// The pointer leads into the map: adding other owners leaves it valid, clear() does not.
const KzQujingNode* KzQujingMng::get_node(int64_t pid) const {
    const auto it = qujing_nodes_.find(pid);
    return it == qujing_nodes_.end() ? nullptr : &it->second;
}

KzQujingNode* KzQujingMng::get_node(int64_t pid) {
    const auto it = qujing_nodes_.find(pid);
    return it == qujing_nodes_.end() ? nullptr : &it->second;
}

void KzQujingMng::add_node(const KzQujingNode& node) {
    qujing_nodes_[node.pid_] = node;
}

namespace {
// Runs during static initialization, filing the class under the same key that kz_qujing_mng()
// looks up.
const bool filed = [] {
    KzSession::file_member<KzQujingMng>(KzQujingMng::MEMBER);
    return true;
}();
const KzModuleRegistrar reg("legacy.Qujing.KzQujingMng", [] { return std::any{}; });
}  // namespace
