#pragma once
// The framework's data files (layout records, shader sources) by module path, e.g.
// "data/shaders/gray.fsh". A patched copy in the content folder comes first; otherwise the
// packaged copy in this source folder (src/data), or below $KZ_DATA_ROOT when that is set.
#include <optional>
#include <string>

namespace korin {

class DataFiles {
public:
    // Full path of the data file; "" when neither copy exists. Names that climb out of the
    // folder ("..", absolute) are refused.
    static std::string find(const std::string& name);
    // Contents of the data file; nothing (and one log line) when missing or unreadable.
    static std::optional<std::string> read(const std::string& name);
    // The packaged folder that holds "data/...", with a trailing '/'.
    static std::string packagedRoot();
};

}  // namespace korin
