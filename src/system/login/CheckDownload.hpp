#pragma once
// "checkDownload": one "download %s" task per patch newer than the installed content, in
// ascending version order; relaunches the application after the last one, and otherwise
// completes so that the hand-over follows.
//
// Entries that cannot be installed safely are skipped with a log line: an empty name, a name
// holding a path separator or "..", a version that is not a whole number (or numeric text),
// and an archive digest ("md5") that is not 32 hex digits. The bar's share of an entry
// counts the usable entries of the list, also those not newer.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/korin/TaskFlow.hpp"

namespace korin {

struct PatchEntry {
    std::string name;
    int version = 0;
    std::string md5;
    nlohmann::json record;  // the list entry, "version" as a number
};

class CheckDownload : public TaskFlow {
public:
    using TaskFlow::TaskFlow;
    void prepare() override;
    void complete() override;

    // The usable entries of a version list's "arr", sorted by version (stable).
    static std::vector<PatchEntry> entries(const nlohmann::json& list);
    // A list entry as a patch; nothing (and a log line) when it cannot be installed safely.
    static std::optional<PatchEntry> entry(const nlohmann::json& record);
};

}  // namespace korin
