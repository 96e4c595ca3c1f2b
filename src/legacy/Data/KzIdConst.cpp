#include "src/legacy/Data/KzIdConst.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

std::map<std::string, int64_t, std::less<>>& KzIdConst::table() {
    static std::map<std::string, int64_t, std::less<>> constants;
    return constants;
}

std::unordered_map<std::string_view, int64_t>& KzIdConst::index() {
    static std::unordered_map<std::string_view, int64_t> constants;
    return constants;
}

bool KzIdConst::define(const std::string& name, int64_t value) {
    auto [it, inserted] = table().emplace(name, value);
    if (inserted) index().emplace(it->first, value);
    return inserted || it->second == value;
}

std::optional<int64_t> KzIdConst::resolve(std::string_view name) {
    auto it = index().find(name);
    if (it == index().end()) return std::nullopt;
    return it->second;
}

std::vector<std::pair<std::string, int64_t>> KzIdConst::group(std::string_view prefix) {
    std::vector<std::pair<std::string, int64_t>> out;
    for (auto it = table().lower_bound(prefix); it != table().end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.emplace_back(it->first, it->second);
    }
    return out;
}

void KzIdConst::clear() {
    index().clear();
    table().clear();
}

std::map<std::string, int64_t> KzIdConst::load_module(std::string_view module_name) {
    const std::string file = KzDataModule::file_of(module_name);
    const KzDataRecord root(file, KzDataModule::read(module_name));
    std::map<std::string, int64_t> constants;
    // Everything is checked before anything is defined, so a refused module defines nothing.
    root.require_object().for_each_member([&](const std::string& name, const KzDataRecord& value) {
        const int64_t v = value.as_int();
        auto known = resolve(name);
        if (known && *known != v) {
            value.fail("constant already defined as " + std::to_string(*known) + ", not " +
                       std::to_string(v));
        }
        constants.emplace(name, v);
    });
    for (const auto& [name, v] : constants) define(name, v);
    return constants;
}
