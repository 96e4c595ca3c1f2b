#pragma once
// The game layer's modal message box (KzAlert) and the per-login do-not-show-again flags
// of its confirmations (KzAlertController, the session member).
//
// An alert shows a title, a message and OK, or OK and Cancel, optionally with a
// do-not-show-again box. It puts itself on the current scene's top layer when made,
// swallows every touch that reaches it (its buttons are drawn above it and see touches
// first) and removes itself when OK or Cancel is pressed; nothing else closes it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzSelectButton;
class KzLayerMask;
class KzLabelTTF;

inline constexpr int ALERT_OK = 1;
inline constexpr int ALERT_OKCANCEL = 2;

class KzAlert : public KzLayer {
public:
    // Builds the alert and shows it on the top layer at z 99999. Without a top layer (no
    // scene has built its layers) the alert is built but not shown, with an error line.
    // Button texts default to the locale texts ALERT_OK and ALERT_CANCEL.
    static std::shared_ptr<KzAlert> create(const std::string& str, int alert_type = ALERT_OK,
                                           std::function<void()> ok_callback = {},
                                           std::function<void()> cancel_callback = {},
                                           std::optional<std::string> ok_str = std::nullopt,
                                           std::optional<std::string> cancel_str = std::nullopt,
                                           bool noshow_flag = false,
                                           std::function<void(bool value)> noshow_func = {});

    KzAlert(const std::string& str, int alert_type, std::function<void()> ok_callback,
            std::function<void()> cancel_callback, std::optional<std::string> ok_str,
            std::optional<std::string> cancel_str, bool noshow_flag, std::function<void(bool)> noshow_func);

    std::function<void()> ok_callback;
    std::function<void()> cancel_callback;
    bool noshow_flag_ = false;
    std::function<void(bool)> noshow_callback_;
    bool noshow_value_ = false;
    std::shared_ptr<KzSelectButton> noshow_button_;
    std::shared_ptr<KzButton> ok_button_;
    std::shared_ptr<KzButton> cancel_button_;
    std::shared_ptr<KzLayerMask> msg_area_;
    std::shared_ptr<KzLabelTTF> msg_label_;
    double width_ = 470;
    double height_ = 290;

private:
    void config_alert(const std::string& str, int alert_type, const std::string& ok_str,
                      const std::string& cancel_str);
    void on_ok();
    void on_cancel();
    void on_noshow();
};

class KzAlertController {
public:
    static constexpr const char* MEMBER = "KzAlertController";

    KzAlertController() { clear(); }
    // Every flag false.
    void clear();
    // Only the four known keys are stored.
    void set_noshow_alert(const std::string& key, bool value);
    // Nothing for another key.
    std::optional<bool> get_noshow_alert(const std::string& key) const;
    // End of a login; the flags survive scene changes (release does nothing).
    void destroy() { clear(); }
    void release() {}

    std::map<std::string, bool> noshow_cb_;
};
