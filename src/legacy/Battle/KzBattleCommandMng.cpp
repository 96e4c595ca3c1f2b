/*
 * Translates between battle decisions and their one-line text form, and routes received texts to
 * the battle's driver. pack joins the object id, the numeric code and the arguments; push splits
 * such a text, turns the code back into a call name through the protocol table and looks the role
 * up in executors_. A role therefore has to be registered before commands for it arrive. On the
 * way, commands of the local role feed the response time average, and the parsed command ends
 * either at the driver or, when it cannot run, gives its argument list back for reuse.
 */
#include "src/legacy/Battle/KzBattleCommandMng.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleDriver.hpp"
#include "src/legacy/Battle/KzBattleRoleRef.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
const utility::Trace trace_ = utility::wrap_trace("[KzBattleCommandMng]");
const utility::Tracef tracef_ = utility::wrap_tracef("[KzBattleCommandMng]");

// A decimal whole number filling the whole text (an optional minus sign, then digits).
std::optional<int64_t> parse_whole(std::string_view text) {
    int64_t v = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both tests are needed: "12a" parses as 12 but stops before the end, while a number beyond 64
    // bits consumes its digits and reports an error. A leading plus sign or blank is refused too.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Adjacent separators give empty fields and an empty text gives one empty field, so the result is
// never empty: "7&&3" has three fields. There is no escaping, so an argument containing '&' would
// come back as two.
std::vector<std::string> split_fields(const std::string& text) {
    std::vector<std::string> fields = KzBattleCommand::take_args();
    fields.reserve(size_t(std::count(text.begin(), text.end(), '&')) + 1);
    size_t start = 0;
    while (true) {
        const size_t at = text.find('&', start);
        if (at == std::string::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}
}  // namespace

// Built on first use, so other statics may call it during start-up. Both lookups scan from the top
// and take the first match, so names and codes must stay unique. The codes travel in the command
// text, so clients must agree on them.
const std::vector<std::pair<std::string, int>>& KzBattleCommandMng::protocol() {
    static const std::vector<std::pair<std::string, int>> table = {
        {"move_start", 0x1001},    {"move_change", 0x1002}, {"move_end", 0x1003},  {"move_by", 0x1004},
        {"move_to", 0x1005},       {"jump", 0x1006},        {"turn_face", 0x1008}, {"launch_skill", 0x1009},
        {"normal_attack", 0x1010}, {"update_hp", 0x3000},
    };
    return table;
}

// An unknown name answers false as well, since it has no row in the table.
bool KzBattleCommandMng::feeds_response(const std::string& call_name) {
    return call_name != "update_hp" && std::any_of(protocol().begin(), protocol().end(),
                                                   [&](const auto& row) { return row.first == call_name; });
}

KzBattleCommandMng::KzBattleCommandMng(KzBattleContext* context) : context_(context) {}

std::optional<int> KzBattleCommandMng::get_code(const std::string& call_name) const {
    for (const auto& [name, code] : protocol())
        if (name == call_name) return code;
    return std::nullopt;
}

std::optional<std::string> KzBattleCommandMng::get_call_name(std::string_view code_text) const {
    // The text carries the code in decimal: "4102" finds jump, while "0x1006" stops at the x and
    // is refused.
    const auto number = parse_whole(code_text);
    if (!number) return std::nullopt;
    for (const auto& [name, code] : protocol())
        if (code == *number) return name;
    return std::nullopt;
}

std::string KzBattleCommandMng::pack(int64_t oid, const std::string& call_name,
                                     std::span<const std::string> args) const {
    const auto code = get_code(call_name);
    if (!code) tracef_("The protocol '%s' not defined.", call_name.c_str());
    // Written in place, in one room.
    char number[48];
    // The digits of the id and the code are written back to back, with oid_end as the border. A
    // 64-bit id takes at most 20 characters and an int 11, so the 48 are enough. Without a code
    // the second range is empty.
    const auto oid_end = std::to_chars(number, number + 24, oid).ptr;
    const auto code_end = code ? std::to_chars(oid_end, number + sizeof number, *code).ptr : oid_end;
    // Exact length: the digits, one separator after the id, and one more before each argument. For
    // id 7, jump and the argument "5" that is 5 + 1 + 2 = 8, the length of "7&4102&5".
    size_t size = size_t(code_end - number) + 1;
    for (const auto& a : args) size += 1 + a.size();
    std::string text;
    text.reserve(size);
    text.append(number, oid_end);
    text += '&';
    text.append(oid_end, code_end);
    for (const auto& a : args) {
        text += '&';
        text += a;
    }
    return text;
}

std::string KzBattleCommandMng::arg(double value) {
    // Below this limit whole doubles are exact and fit int64_t, so the cast loses nothing: 3.0
    // gives "3" and -0.0 gives "0". Larger values, fractions and non-finite values take the
    // general path, where 2.5 gives "2.5".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return std::to_string(static_cast<int64_t>(value));
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void KzBattleCommandMng::push(double server_timestamp, double local_timestamp, const std::string& text) {
    if (is_destroyed()) return;
    std::vector<std::string> fields = split_fields(text);
    // A text with fewer than two fields has no code and is treated like an unknown one.
    const std::optional<std::string> call_name =
        fields.size() >= 2 ? get_call_name(fields[1]) : std::optional<std::string>();
    if (!call_name) {
        tracef("[ERR][KzBattleCommandMng] Unknow protocol(command=%s).", text.c_str());
        if (LegacyCompat::is_loaded()) {
            platform().send_log("Tag: Unknow protocol\n Player: " +
                                std::to_string(context_ ? context_->get_owner_player_id() : 0));
        }
        return;
    }
    const std::optional<int64_t> oid = parse_whole(fields[0]);
    // An id that is not a whole number ends in the same branch as an id nobody registered.
    std::shared_ptr<KzBattleRoleRef> role = oid ? find(*oid) : nullptr;
    if (!role) {
        // Damage for a role that is already gone is dropped silently.
        if (*call_name != "update_hp")
            tracef("[ERR][KzBattleCommandMng] No object is registered(oid=%s, command=%s).",
                   fields[0].c_str(), text.c_str());
        return;
    }
    // The fields after the oid and the code are the arguments.
    fields.erase(fields.begin(), fields.begin() + 2);
    // The command carries the id and not the role found above; that role serves only the checks in
    // this method. fields is moved from and must not be read after this.
    KzBattleCommand command{*call_name, *oid, std::move(fields)};

    // local_timestamp comes from the sender's clock, so the difference means something only for
    // commands this client sent itself: sent at 1200 and back at 1250 gives a sample of 50. This
    // runs before the state check below, so a dead local role's commands still count as samples.
    if (feeds_response(*call_name) && context_ && context_->is_local_role(*role)) {
        response_tracker_.push(os::millisecond() - local_timestamp);
        context_->set_net_response_time(response_tracker_.get_average());
    }
    KzBattleTimeline* timeline = context_ ? context_->get_battle_timeline() : nullptr;
    const auto& driver = timeline ? timeline->get_driver() : nullptr;
    // The driver takes over the argument list with the command. Without a driver, or for a dead
    // role, the command is dropped and its list returns to the spare ones that split_fields draws
    // from.
    if (driver && role->get_state() != KzBattleRoleRef::STATE_DEAD)
        driver->push(server_timestamp, std::move(command));
    else
        KzBattleCommand::give_back_args(std::move(command.args));
}

void KzBattleCommandMng::register_role(const std::shared_ptr<KzBattleRoleRef>& role) {
    if (is_destroyed() || !role) return;
    const auto oid = role->get_oid();
    if (!oid) {
        trace_("No 'oid' in the registered object.");
        return;
    }
    // The first registration wins, and registering the same object twice also ends here with a
    // trace. The id is the map key, so it must not change while the role is registered, or
    // unregister_role would look in the wrong place.
    if (executors_.count(*oid)) {
        trace_("The oid " + std::to_string(*oid) + " is already registered with another object.");
        return;
    }
    executors_.emplace(*oid, role);
}

void KzBattleCommandMng::unregister_role(const std::shared_ptr<KzBattleRoleRef>& role) {
    if (is_destroyed() || !role) return;
    const auto oid = role->get_oid();
    if (!oid) {
        trace_("There is no 'oid' in the unregistered object.");
        return;
    }
    // Only the registered object itself leaves: a second object under a taken id was
    // never registered and must not unregister the first.
    auto it = executors_.find(*oid);
    if (it != executors_.end() && it->second == role) executors_.erase(it);
}

// Used by push for each command text; the returned pointer shares ownership, so the role stays
// alive while the caller holds it.
std::shared_ptr<KzBattleRoleRef> KzBattleCommandMng::find(int64_t oid) const {
    auto it = executors_.find(oid);
    return it == executors_.end() ? nullptr : it->second;
}

void KzBattleCommandMng::destroy() {
    if (is_destroyed()) return;
    // Drops this registry's share in the roles; from here on find answers nullptr.
    executors_.clear();
    KzEventDispatcher::destroy();
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleCommandMng", [] { return std::any{}; });
