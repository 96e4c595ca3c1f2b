#pragma once
// The position data of the code-built windows: module "ui/prop_ui_map" lists the screen
// modules; module "ui/prop_ui_<name>" is that screen's position table, an object of element
// name -> entry {x, y, and optionally width, height, color_id, dx, dy}, all numbers.
//
// The loaded tables are shared and editable: every require of one module answers the same
// table, so edits made by the position editor are seen by every later login session.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct KzPropUiMap {
    std::shared_ptr<std::vector<std::string>> modules;
};

struct KzPropUiTable {
    std::shared_ptr<nlohmann::json> table;
};

namespace KzPropUi {

// "ui/prop_ui_" + name.
std::string module_of(const std::string& screen);
// The module list (loaded once).
const std::shared_ptr<std::vector<std::string>>& map();
// The screen's table; registers the module on first use. A module that is missing or
// refused raises the loader's error.
const std::shared_ptr<nlohmann::json>& table(const std::string& screen);

}  // namespace KzPropUi
