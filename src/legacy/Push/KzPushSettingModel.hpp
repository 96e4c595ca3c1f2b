#pragma once
// The push switch: the player's choice, kept in the key-value store under
// "pushsetting_is_on" ("true" or "false"; anything else counts as on) and handed to the
// host's push hook whenever it changes.
#include <optional>

class KzPushSettingModel {
public:
    // Loads the stored choice.
    KzPushSettingModel();
    void load_setting();
    // No choice is refused with a log line; the current choice changes nothing.
    void change_value(std::optional<bool> choice);
    std::optional<bool> get_is_on() const { return turn_on_; }

    std::optional<bool> turn_on_;
};
