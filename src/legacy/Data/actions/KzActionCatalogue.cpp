/*
 * Holds the fixed set of model ids that have a file and loads the models named by a JSON list.
 * eager_list checks the whole list before load_eager_list requires the first model, so a malformed
 * list loads nothing. Each id must then pass has_model before it reaches require_ex.
 */
#include "src/legacy/Data/actions/KzActionCatalogue.hpp"

#include <algorithm>
#include <any>
#include <nlohmann/json.hpp>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// The groups add up to 19 + 67 + 6 + 18 + 1 = 111 ids. The binary search in has_model needs
// ascending order, and the sort keeps that true wherever a new id is added.
std::vector<int> build_ids() {
    std::vector<int> ids = {1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 31, 32, 33, 34, 37, 41, 42, 43, 44};
    for (int k = 90; k <= 156; ++k) ids.push_back(k);
    for (int k : {168, 10010, 10012, 10013, 10014, 10015}) ids.push_back(k);
    for (int k = 100001; k <= 100018; ++k) ids.push_back(k);
    ids.push_back(999999);
    std::sort(ids.begin(), ids.end());
    return ids;
}

const char* kEagerFile = "legacy/Data/actions.json";

KzModuleRegistrar register_eager_list("legacy.Data.actions", [] {
    KzActionCatalogue::load_eager_list();
    return std::any{};
});

}  // namespace

namespace KzActionCatalogue {

const std::vector<int>& model_ids() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<int> ids = build_ids();
    return ids;
}

bool has_model(int kind) {
    return std::binary_search(model_ids().begin(), model_ids().end(), kind);
}

std::vector<int> eager_list() {
    auto text = engine::FileUtils::instance().readText(kEagerFile);
    if (!text) throw KzDataError(kEagerFile, "", "the file is missing");
    nlohmann::json doc = KzDataModule::parse(kEagerFile, *text);
    if (!doc.is_object()) throw KzDataError(kEagerFile, "", "is not a record");
    auto it = doc.find("models");
    if (it == doc.end()) throw KzDataError(kEagerFile, "models", "is missing");
    if (!it->is_array()) throw KzDataError(kEagerFile, "models", "is not a list");
    std::vector<int> ids;
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number_integer())
            throw KzDataError(kEagerFile, "models[" + std::to_string(i) + "]", "is not a whole number");
        ids.push_back((*it)[i].get<int>());
    }
    return ids;
}

std::vector<int> load_eager_list() {
    std::vector<int> loaded;
    for (int kind : eager_list()) {
        if (!has_model(kind)) {
            engine::log("[KzActionCatalogue] no model file for id " + std::to_string(kind));
            continue;
        }
        // An exception from here is not caught: it ends the loop, and the models required earlier
        // are not undone. An id listed twice is required twice and appears twice in the answer.
        require_ex("Data/actions/action_" + std::to_string(kind));
        loaded.push_back(kind);
    }
    return loaded;
}

}  // namespace KzActionCatalogue
