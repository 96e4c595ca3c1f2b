#pragma once
// The modes of the daily-modes hub, in display order. Each row's gate is a feature of the
// feature-unlock table: its level is the feature's unlock value, and the row's entry-level
// text is that level followed by "级可以参加", made once when the table is first read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct KzNorMalActivityRow {
    std::string Id;  // the row's key, also the name of the hub's node holding its button
    std::string Name;
    std::string Logobg;
    std::string descMsg;
    std::string RewStr;
    std::string LevelStr;
    std::string gate;        // the feature's key in the unlock table (SYS_...)
    int64_t gate_level = 0;  // the feature's unlock value
    std::function<void()> EnterCallback;
};

namespace KzNorMalActivityConfig {

const std::vector<KzNorMalActivityRow>& rows();
// The unlock value of a feature of the unlock table; 0 when the table has no such feature.
int64_t open_value(const std::string& sys);

}  // namespace KzNorMalActivityConfig
