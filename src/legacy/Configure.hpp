#pragma once
// The settings module: RESOURCE_PATH and every URL of the web-service configuration, as
// globals by name. Made when the module loads; a later load takes the settings anew.
#include <map>
#include <string>

namespace Configure {

inline constexpr const char* MODULE = "legacy.Configure";

// Fills the globals (the module's load).
void load();
// Every global by name ("RESOURCE_PATH", "SERVER_ROOT", "URL_GET_SERVERS" ...).
const std::map<std::string, std::string>& globals();
// The global's value; "" for a name the module does not set.
std::string get(const std::string& name);

}  // namespace Configure
