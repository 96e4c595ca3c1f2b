#pragma once
// Battle commands: one line of text per decision, "oid&code&arg1&arg2...", the same text
// on every client. push parses a text, checks it, finds the role by object id and hands
// the parsed command to the timeline's driver, which schedules it.
//
// The codes (call name = the role operation that runs the command):
//   move_start 4097, move_change 4098, move_end 4099, move_by 4100, move_to 4101,
//   jump 4102, turn_face 4104, launch_skill 4105, normal_attack 4112, update_hp 12288.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/legacy/Battle/KzBattleResponseTracker.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"

class KzBattleContext;
class KzBattleRoleRef;

class KzBattleCommandMng : public KzEventDispatcher {
public:
    static constexpr int RESPONSE_SAMPLES = 10;

    explicit KzBattleCommandMng(KzBattleContext* context);

    // The command text. An unknown call name traces and leaves the code field empty, so
    // the text is refused by push like any unknown code.
    std::string pack(int64_t oid, const std::string& call_name, std::span<const std::string> args) const;
    std::string pack(int64_t oid, const std::string& call_name,
                     std::initializer_list<std::string> args = {}) const {
        return pack(oid, call_name, std::span<const std::string>(args.begin(), args.size()));
    }
    std::string pack(int64_t oid, const std::string& call_name, const std::vector<std::string>& args) const {
        return pack(oid, call_name, std::span<const std::string>(args));
    }
    // The call name whose code is the decimal number in the text, or nothing.
    std::optional<std::string> get_call_name(std::string_view code_text) const;
    std::optional<int> get_code(const std::string& call_name) const;
    // `server_timestamp` is the server tick the command belongs to (lockstep) or the local
    // game time; `local_timestamp` the sender's os::millisecond when it sent the command.
    void push(double server_timestamp, double local_timestamp, const std::string& text);
    // (`register` is a C++ keyword, hence the suffix.) A role without an object id, or
    // under an object id already taken, traces and is not registered.
    void register_role(const std::shared_ptr<KzBattleRoleRef>& role);
    void unregister_role(const std::shared_ptr<KzBattleRoleRef>& role);
    // The role registered under the object id, or nullptr.
    std::shared_ptr<KzBattleRoleRef> find(int64_t oid) const;
    void destroy() override;

    // The text of a number argument: whole numbers without a fraction, other values in the
    // shortest form that reads back to the same double.
    static std::string arg(double value);

    KzBattleContext* context_;
    KzBattleResponseTracker response_tracker_{RESPONSE_SAMPLES};
    std::map<int64_t, std::shared_ptr<KzBattleRoleRef>> executors_;
    // Call name to code, in code order.
    static const std::vector<std::pair<std::string, int>>& protocol();
    // Every call name except update_hp: these feed the response tracker.
    static bool feeds_response(const std::string& call_name);
};
