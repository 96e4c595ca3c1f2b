/*
 * Keeps a table from model id and symbol to the name of a skill class, with the plain skill as the
 * answer for pairs that are not in it. load() fills the table from a JSON file in two passes,
 * first checking the entries and then registering them. Requiring the registered module runs
 * load() for its effect on the table; the module's own value is an empty std::any.
 */
#include "src/legacy/Data/actions/KzSkillClassRegistry.hpp"

#include <any>
#include <nlohmann/json.hpp>
#include <tuple>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

const char* kFile = "legacy/Data/action_skill_class.json";

std::map<int, std::map<int, std::string>>& table() {
    static std::map<int, std::map<int, std::string>> t;
    return t;
}

KzModuleRegistrar register_registry("legacy.Data.action_skill_class", [] {
    KzSkillClassRegistry::load();
    return std::any{};
});

}  // namespace

namespace KzSkillClassRegistry {

void register_class(int kind, int symbol, const std::string& skill_class) {
    table()[kind][symbol] = skill_class;
}

// Only the symbol is removed. The model's inner map stays, perhaps empty, which is why class_for()
// tests both levels.
void unregister_class(int kind, int symbol) {
    auto it = table().find(kind);
    if (it != table().end()) it->second.erase(symbol);
}

// Uses find() rather than [], so asking about an unknown pair adds nothing to the table. The
// result may refer into the table itself: copy it if it has to outlive clear() or
// unregister_class() for that pair.
const std::string& class_for(int kind, int symbol) {
    static const std::string plain = PLAIN_SKILL;
    auto it = table().find(kind);
    if (it == table().end()) return plain;
    auto s = it->second.find(symbol);
    return s == it->second.end() ? plain : s->second;
}

const std::map<int, std::map<int, std::string>>& registrations() {
    return table();
}

void clear() {
    table().clear();
}

int load() {
    // Throws on every call, so the code after a failed check may rely on the checked value, as the
    // dereference of text does.
    auto fail = [](const std::string& field, const std::string& what) {
        throw KzDataError(kFile, field, what);
    };
    auto text = engine::FileUtils::instance().readText(kFile);
    if (!text) fail("", "the file is missing");
    nlohmann::json doc = KzDataModule::parse(kFile, *text);
    if (!doc.is_object() || !doc.contains("registrations")) fail("registrations", "is missing");
    const auto& list = doc["registrations"];
    if (!list.is_array()) fail("registrations", "is not a list");
    // Checked entries wait here until the whole list has passed. If entry 3 names an unknown
    // class, the error names "registrations[3].class" and entries 0 to 2 are not registered
    // either.
    std::vector<std::tuple<int, int, std::string>> pairs;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string field = "registrations[" + std::to_string(i) + "]";
        const auto& e = list[i];
        if (!e.is_object()) fail(field, "is not a record");
        // A value written as 3.0 is refused too, because the JSON library stores it as a
        // floating-point number.
        for (const char* key : {"kind", "symbol"})
            if (!e.contains(key) || !e[key].is_number_integer())
                fail(field + "." + key, "is not a whole number");
        if (!e.contains("class") || !e["class"].is_string()) fail(field + ".class", "is not a text");
        const std::string cls = e["class"].get<std::string>();
        // Only the two skill classes exist; a name of no class would build nothing.
        if (cls != PLAIN_SKILL && cls != REPEAT_SKILL) fail(field + ".class", "names no skill class");
        pairs.emplace_back(e["kind"].get<int>(), e["symbol"].get<int>(), cls);
    }
    // Adds to the table without clearing it, so earlier registrations of other pairs survive. A
    // pair listed twice ends with its later class but counts twice in the result.
    for (const auto& [kind, symbol, cls] : pairs) register_class(kind, symbol, cls);
    return static_cast<int>(pairs.size());
}

}  // namespace KzSkillClassRegistry
