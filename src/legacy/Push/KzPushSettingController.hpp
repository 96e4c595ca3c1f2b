#pragma once
// The push-notification switch of the assist panel and the stamina record handed to the
// host for its local notifications. The model is built on first use and forgotten at every
// scene and session change, so the stored choice reaches the host again afterwards.
//
// A boot member of the session: alive for the whole run.
#include <memory>
#include <optional>
#include <string>

class KzPushSettingModel;
class KzToggleButton;

class KzPushSettingController {
public:
    static constexpr const char* MEMBER = "KzPushSettingController";

    void init_push();
    std::shared_ptr<KzPushSettingModel> get_model();
    // A toggle turned to the model's choice, then bound to the model.
    std::shared_ptr<KzToggleButton> create_view();
    // Nothing without a value; 0 is a value.
    void update_power_record(std::optional<double> value);
    // The text of a local notification of the host's type ("" for a type the host does
    // not use).
    std::string get_local_push_string(int type) const;

    void destroy() { model_.reset(); }
    void release() { model_.reset(); }

    std::shared_ptr<KzPushSettingModel> model_;
};
