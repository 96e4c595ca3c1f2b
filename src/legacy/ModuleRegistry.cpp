/*
 * Maps module names to loaders and keeps what each loader answered. A require without a kept
 * result and every reload end in run, which detects cycles through the loading_ set and stores a
 * result only after the loader succeeds.
 */
#include "src/legacy/ModuleRegistry.hpp"

#include <stdexcept>

ModuleRegistry& ModuleRegistry::instance() {
    // A function-local static is built on first use, so registrars in other .cpp files can call in
    // during static initialisation in whatever order they run.
    static ModuleRegistry registry;
    return registry;
}

void ModuleRegistry::register_module(const std::string& name, Loader loader) {
    loaders_[name] = std::move(loader);
}

const std::any& ModuleRegistry::require(const std::string& name) {
    auto kept = results_.find(name);
    if (kept != results_.end()) return kept->second;
    return run(name);
}

const std::any& ModuleRegistry::reload(const std::string& name) {
    return run(name);
}

const std::any& ModuleRegistry::run(const std::string& name) {
    auto it = loaders_.find(name);
    if (it == loaders_.end()) throw std::runtime_error("module '" + name + "' not found");
    if (loading_.count(name)) throw std::runtime_error("module '" + name + "' required while it loads");
    loading_.insert(name);
    std::any result;
    try {
        // A copy: the loader may register modules and so rehash nothing, but may replace
        // its own entry.
        Loader loader = it->second;
        result = loader();
    } catch (...) {
        // Without this a failed module would count as loading forever, and later tries would
        // report a cycle.
        loading_.erase(name);
        throw;
    }
    loading_.erase(name);
    // Assigned in place, so a reference answered earlier shows the new result after a reload.
    return results_[name] = std::move(result);
}

void ModuleRegistry::load_sequence(const std::vector<std::string>& names) {
    for (const auto& n : names) require(n);
}

std::string ModuleRegistry::module_name(std::string_view path) {
    std::string name = "legacy.";
    name.reserve(name.size() + path.size());
    for (char c : path) name.push_back(c == '/' ? '.' : c);
    return name;
}

const std::any& require_ex(std::string_view path) {
    return ModuleRegistry::instance().require(ModuleRegistry::module_name(path));
}
