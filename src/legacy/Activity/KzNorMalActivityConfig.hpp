#pragma once
// The daily-modes hub's five rows in display order (elite dungeon, devil dungeon, defend the
// Tang monk, seventy-two transformations, escort): the page texts, the feature that gates the
// row and what its enter button opens. The entry-level texts name the gates' levels and are
// composed once, when the table is first asked for.
#include <functional>
#include <string>
#include <vector>

struct KzNorMalActivityRow {
    std::string Id;
    std::string Name;
    std::string Logobg;
    std::string descMsg;
    std::string RewStr;
    std::string LevelStr;
    const char* gate = "";
    std::function<void()> EnterCallback;
};

const std::vector<KzNorMalActivityRow>& KzNorMalActivityConfig();
