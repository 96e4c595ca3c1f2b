#pragma once
// The tabs of the operations-activity window, in tab order: the tab's key (also the name of
// the window's node holding its button), its label, its picture and its description.
#include <optional>
#include <string>
#include <vector>

struct KzActivityTab {
    std::string Id;
    std::string Name;
    std::optional<std::string> Logobg;
    std::optional<std::string> descMsg;
};

namespace KzActivityConfig {

inline constexpr int FIRST_PAY = 1;
inline constexpr int CDKEY = 2;
inline constexpr int PAY_GIFT = 3;
inline constexpr int LEVEL_UP = 4;
inline constexpr int VIP_TREASURE = 5;

// Row n - 1 is tab n.
const std::vector<KzActivityTab>& tabs();

}  // namespace KzActivityConfig
