#pragma once
// "checkDownload": one "download %s" task per patch newer than the installed content, in
// ascending version order; relaunches the application after the last one, and otherwise
// completes so that the hand-over follows.
//
// Patches install strictly in order, so a newer entry that cannot be installed is never
// passed over: an empty name, a name holding a path separator or "..", a version that is not
// a whole number (a number, or numeric text such as "2.0", "+2" or " 2" read as the number it
// spells), or an archive digest ("md5") given but not 32 hex digits
// (the web service lists an archive it does not have with an empty one). The downloads stop
// before it, nothing newer is installed, and the failure shows with retry and go-on, with a
// log line naming the entry. An entry whose version cannot be read may be newer: it stops
// every download. Faulty entries at or below the installed version are ignored, and so is an
// entry with a negative version (read as -1), which is older than any content.
//
// An entry with a digest installs only when the archive matches it; an entry without one
// installs on the archive's own checks (every member's checksum, no path out of the content
// folder, no folder replaced, the declared sizes held).
//
// An entry's share of the bar counts every entry of the list, also those not newer.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/korin/TaskFlow.hpp"

namespace korin {

struct PatchEntry {
    std::string name;
    int version = 0;
    std::string md5;        // "" when the list gives none
    nlohmann::json record;  // the list entry, "version" as a number
};

// One record of a version list's "arr" as read.
struct ListEntry {
    std::string name;            // "" when absent or not a text
    std::optional<int> version;  // nothing when not a whole number; -1 for any negative one
    std::string fault;           // why it cannot be installed; "" when it can
    PatchEntry patch;            // valid when fault is empty
};

// What the downloads of a version list are for the installed version.
struct DownloadPlan {
    struct Step {
        PatchEntry patch;
        double base = 0;    // the bar at its start
        double weight = 0;  // the bar's share
    };
    std::vector<Step> downloads;  // ascending versions
    // The entry the downloads stop before ("<name>: <fault>"); "" when none.
    std::string blockedBy;
};

class CheckDownload : public TaskFlow {
public:
    using TaskFlow::TaskFlow;
    void prepare() override;
    void complete() override;

    static ListEntry read(const nlohmann::json& record);
    // A list entry as a patch; nothing (and a log line) when it cannot be installed.
    static std::optional<PatchEntry> entry(const nlohmann::json& record);
    static DownloadPlan plan(const nlohmann::json& list, int installed);
};

}  // namespace korin
