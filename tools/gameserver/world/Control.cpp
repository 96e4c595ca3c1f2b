/*
 * Turns the JSON text of the control file into a Switches value and keeps the last good one in
 * force. The parse hands each small checker the path of the value it reads, so the first wrong
 * value ends it with a message that locates it. Control::refresh parses only when the file's
 * identity, time or size differs from the last look, and swaps the result in whole. The take
 * methods then use up that state: take counts down a rule, the others move a one-shot part out.
 * What is used up comes back only when refresh reads a good file again.
 */
#include "tools/gameserver/world/Control.hpp"

#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/native/protocol/Protocol.hpp"

namespace tools::world {
namespace {

using nlohmann::json;

// Thrown by the checkers below and turned into ParsedSwitches::error by parseSwitches. It does not
// derive from std::exception, so a handler for that type would not catch it.
struct Bad {
    std::string what;
};

// Scans the protocol table for an exact name and takes the first match. The range test comes
// before the cast, so an entry whose number does not fit 16 bits counts as not found instead of
// being cut to another type.
std::optional<uint16_t> typeNamed(const std::string& name) {
    for (const auto& e : protocol::all()) {
        if (e.name == name && e.type >= 0 && e.type <= 0xFFFF) return static_cast<uint16_t>(e.type);
    }
    return std::nullopt;
}

uint16_t typeAt(const json& node, const std::string& where) {
    if (!node.is_string()) throw Bad{where + ": a packet type name expected"};
    const auto type = typeNamed(node.get<std::string>());
    if (!type) throw Bad{where + ": no packet type is named " + node.get<std::string>()};
    return *type;
}

// Both bounds are allowed values. The callers cast the result to narrower types and rely on this
// range for the cast to keep the value. A fraction such as 3.0 or a quoted "3" is refused, not
// converted.
int64_t numberAt(const json& node, const std::string& where, int64_t low, int64_t high) {
    if (!node.is_number_integer()) throw Bad{where + ": a whole number expected"};
    const int64_t v = node.get<int64_t>();
    if (v < low || v > high) throw Bad{where + ": " + std::to_string(v) + " is out of range"};
    return v;
}

// Appends one value to the packet, so the order of the calls is the order of the fields on the
// wire. The kind picks the width and the bounds together: ["ubyte", 255] is written, while
// ["ubyte", 256] is refused, where a bare cast would have sent 0.
void writeField(korin::Packet& packet, const json& field, const std::string& where) {
    if (!field.is_array() || field.size() != 2 || !field[0].is_string())
        throw Bad{where + ": a field is [kind, value]"};
    const std::string kind = field[0].get<std::string>();
    const json& v = field[1];
    if (kind == "string") {
        if (!v.is_string()) throw Bad{where + ": a string value expected"};
        packet.writeString(v.get<std::string>());
    } else if (kind == "uint") {
        packet.writeUint(static_cast<uint32_t>(numberAt(v, where, 0, UINT32_MAX)));
    } else if (kind == "int") {
        packet.writeInt(static_cast<int32_t>(numberAt(v, where, INT32_MIN, INT32_MAX)));
    } else if (kind == "ushort") {
        packet.writeUshort(static_cast<uint16_t>(numberAt(v, where, 0, UINT16_MAX)));
    } else if (kind == "short") {
        packet.writeShort(static_cast<int16_t>(numberAt(v, where, INT16_MIN, INT16_MAX)));
    } else if (kind == "ubyte") {
        packet.writeUbyte(static_cast<uint8_t>(numberAt(v, where, 0, UINT8_MAX)));
    } else if (kind == "byte") {
        packet.writeByte(static_cast<int8_t>(numberAt(v, where, INT8_MIN, INT8_MAX)));
    } else {
        throw Bad{where + ": no field kind is named " + kind};
    }
}

std::vector<korin::Packet> packetsAt(const json& node, const std::string& where) {
    if (!node.is_array()) throw Bad{where + ": a list of packets expected"};
    std::vector<korin::Packet> out;
    for (size_t i = 0; i < node.size(); ++i) {
        // The path grows with the nesting, so an error can read rules[0].answer[1].fields[2], with
        // every index counted from 0.
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json& p = node[i];
        if (!p.is_object() || !p.contains("type"))
            throw Bad{at + ": a packet is {\"type\": NAME, \"fields\": [...]}"};
        korin::Packet packet(typeAt(p["type"], at + ".type"));
        // A packet without "fields" is valid and carries its type alone.
        if (p.contains("fields")) {
            if (!p["fields"].is_array()) throw Bad{at + ".fields: a list expected"};
            for (size_t f = 0; f < p["fields"].size(); ++f)
                writeField(packet, p["fields"][f], at + ".fields[" + std::to_string(f) + "]");
        }
        // Asked after the fields are written. One packet that reports itself bad fails the whole
        // document, so no part of it comes into force.
        if (packet.isBad()) throw Bad{at + ": the packet cannot be encoded"};
        out.push_back(std::move(packet));
    }
    return out;
}

Switches parse(const json& doc) {
    if (!doc.is_object()) throw Bad{"the control document is an object"};
    // Starts from the defaults, not from the switches in force: a key left out of the new document
    // goes back to its default.
    Switches s;
    for (const auto& [key, value] : doc.items()) {
        if (key == "server_name") {
            if (!value.is_string()) throw Bad{"server_name: a text expected"};
            s.serverName = value.get<std::string>();
        } else if (key == "module_switches") {
            if (!value.is_array() || value.size() != 2) throw Bad{"module_switches: two bytes expected"};
            for (int i = 0; i < 2; ++i)
                s.moduleSwitches[i] = static_cast<uint8_t>(numberAt(value[i], "module_switches", 0, 255));
        } else if (key == "queue") {
            if (!value.is_object()) throw Bad{"queue: an object expected"};
            for (const auto& [qk, qv] : value.items()) {
                if (qk == "ahead")
                    s.queue.ahead = static_cast<int>(numberAt(qv, "queue.ahead", 0, 100000));
                else if (qk == "ms_per_place")
                    s.queue.msPerPlace = static_cast<int>(numberAt(qv, "queue.ms_per_place", 1, 3600000));
                else if (qk == "full" && qv.is_boolean())
                    s.queue.full = qv.get<bool>();
                else
                    throw Bad{"queue." + qk + ": not a queue switch"};
            }
        } else if (key == "rules") {
            if (!value.is_array()) throw Bad{"rules: a list expected"};
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = "rules[" + std::to_string(i) + "]";
                const json& r = value[i];
                if (!r.is_object() || !r.contains("request")) throw Bad{at + ": a rule names its request"};
                ControlRule rule;
                for (const auto& [rk, rv] : r.items()) {
                    if (rk == "request")
                        rule.request = typeAt(rv, at + ".request");
                    else if (rk == "answer")
                        rule.answer = packetsAt(rv, at + ".answer");
                    else if (rk == "then")
                        rule.then = packetsAt(rv, at + ".then");
                    else if (rk == "drop" && rv.is_boolean())
                        rule.drop = rv.get<bool>();
                    else if (rk == "times")
                        rule.timesLeft = static_cast<int>(numberAt(rv, at + ".times", 1, 1000000));
                    else
                        throw Bad{at + "." + rk + ": not a rule key"};
                }
                s.rules.push_back(std::move(rule));
            }
        } else if (key == "now") {
            s.now = packetsAt(value, "now");
        } else if (key == "levels") {
            if (!value.is_array()) throw Bad{"levels: a list expected"};
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = "levels[" + std::to_string(i) + "]";
                const json& g = value[i];
                if (!g.is_object() || !g.contains("role") || !g.contains("level"))
                    throw Bad{at + ": a grant is {\"role\": ID, \"level\": N}"};
                s.levels.push_back(LevelGrant{numberAt(g["role"], at + ".role", 1, INT64_MAX),
                                              static_cast<int>(numberAt(g["level"], at + ".level", 1, 255))});
            }
        } else if (key == "mails") {
            if (!value.is_array()) throw Bad{"mails: a list expected"};
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = "mails[" + std::to_string(i) + "]";
                const json& g = value[i];
                if (!g.is_object() || !g.contains("role") || !g.contains("title") || !g["title"].is_string())
                    throw Bad{at + ": a mail is {\"role\": ID, \"title\": TEXT, ...}"};
                // Only the role and the title are required; the content, money and items keep the
                // empty or zero defaults of MailGrant.
                MailGrant mail;
                mail.role = numberAt(g["role"], at + ".role", 1, INT64_MAX);
                mail.title = g["title"].get<std::string>();
                if (g.contains("content")) {
                    if (!g["content"].is_string()) throw Bad{at + ".content: a text expected"};
                    mail.content = g["content"].get<std::string>();
                }
                if (g.contains("money")) mail.money = numberAt(g["money"], at + ".money", 0, INT32_MAX);
                if (g.contains("items")) {
                    if (!g["items"].is_array()) throw Bad{at + ".items: a list expected"};
                    for (size_t k = 0; k < g["items"].size(); ++k) {
                        const json& item = g["items"][k];
                        const std::string where = at + ".items[" + std::to_string(k) + "]";
                        if (!item.is_array() || item.size() != 2) throw Bad{where + ": [item id, count] expected"};
                        // The pair [110101, 2] becomes item id 110101 with a count of 2; a count
                        // of 0 is refused.
                        mail.items.emplace_back(numberAt(item[0], where, 1, INT32_MAX),
                                                static_cast<int>(numberAt(item[1], where, 1, 255)));
                    }
                }
                s.mails.push_back(std::move(mail));
            }
        } else if (key == "duels") {
            if (!value.is_array()) throw Bad{"duels: a list expected"};
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = "duels[" + std::to_string(i) + "]";
                const json& g = value[i];
                if (!g.is_object() || !g.contains("challenger") || !g.contains("challenged"))
                    throw Bad{at + ": a duel is {\"challenger\": ID, \"challenged\": ID}"};
                s.duels.push_back(DuelStart{numberAt(g["challenger"], at + ".challenger", 1, INT64_MAX),
                                            numberAt(g["challenged"], at + ".challenged", 1, INT64_MAX)});
            }
        } else if (key == "lockstep_speed") {
            s.lockstepSpeed = static_cast<int>(numberAt(value, "lockstep_speed", 1, 100));
        } else if (key == "drop_now") {
            if (!value.is_boolean()) throw Bad{"drop_now: true or false"};
            s.dropNow = value.get<bool>();
        } else {
            // An unknown key is an error, so a misspelt switch is reported in the log instead of
            // being silently ignored.
            throw Bad{key + ": not a switch"};
        }
    }
    return s;
}

}  // namespace

ParsedSwitches parseSwitches(const std::string& text) {
    // With exceptions turned off, broken or empty text gives a discarded value, which must be
    // tested before the document is walked.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return {std::nullopt, "not valid JSON"};
    try {
        return {parse(doc), ""};
    } catch (const Bad& bad) {
        return {std::nullopt, bad.what};
    }
}

Control::Control(std::filesystem::path file, Log log) : file_(std::move(file)), log_(std::move(log)) {}

bool Control::refresh() {
    struct stat st {};
    // Anything other than a regular file, such as a directory of that name, is treated like a
    // missing file.
    if (::stat(file_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Only the first look after the file went resets the switches and logs it; later looks
        // find seen_ already false and stay quiet.
        if (!seen_) return false;
        seen_ = false;
        switches_ = Switches{};
        log_("control file gone: no switches");
        return true;
    }
    // Seconds and nanoseconds are joined in one number, so two writes within the same second can
    // differ: 5 s and 20 ns give 5000000020.
    const int64_t stampNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // The stamp is compared for equality, not for being newer, so an older file moved into place
    // is also taken.
    if (seen_ && st.st_ino == inode_ && stampNs == stampNs_ && st.st_size == size_) return false;
    // The marks are stored before the parse, so a file that fails is logged once and not read
    // again until it changes.
    seen_ = true;
    inode_ = st.st_ino;
    stampNs_ = stampNs;
    size_ = st.st_size;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = parseSwitches(text.str());
    if (!parsed.switches) {
        log_("[ERR] " + file_.string() + ": " + parsed.error + "; the switches in force stay");
        return false;
    }
    // Replaces everything at once: rule counts start afresh, and one-shot parts of the earlier
    // switches not yet taken are lost.
    switches_ = std::move(*parsed.switches);
    log_("switches taken from " + file_.string());
    return true;
}

std::optional<ControlRule> Control::take(uint16_t request) {
    for (auto& rule : switches_.rules) {
        // A used-up rule is skipped, not removed, so a later rule for the same request gets its
        // turn. With "times": 1 on the first of two such rules, the first request goes to it and
        // the second to the next rule.
        if (rule.request != request || (rule.timesLeft && *rule.timesLeft <= 0)) continue;
        if (rule.timesLeft) --*rule.timesLeft;
        // Returns a copy, made after the count went down, so the caller's rule stays valid when a
        // refresh replaces the list.
        return rule;
    }
    return std::nullopt;
}

std::vector<korin::Packet> Control::takeNow() {
    // The exchange hands the packets over and leaves an empty list in one step, so a second call
    // before the next refresh gets nothing.
    return std::exchange(switches_.now, {});
}

bool Control::takeDropNow() {
    return std::exchange(switches_.dropNow, false);
}

std::vector<LevelGrant> Control::takeLevels() {
    return std::exchange(switches_.levels, {});
}

std::vector<MailGrant> Control::takeMails() {
    return std::exchange(switches_.mails, {});
}

std::vector<DuelStart> Control::takeDuels() {
    return std::exchange(switches_.duels, {});
}

}  // namespace tools::world
