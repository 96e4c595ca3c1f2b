/*
 * Declares an editor that receives the old announcement once, at construction, and gives the new
 * one back through a callback.
 */
#pragma once
// The announcement editor over the own-guild screen: a text field with the current
// announcement and "确定".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Guild/KzGuildLayout.hpp"

class KzButton;
class KzCursorTextField;

class KzEditGuildAnnounceView : public KzLayer {
public:
    KzEditGuildAnnounceView(double width, double height, const std::optional<std::string>& text);
    // The callback receives the field's text as it stands at the press, which may be empty or
    // unchanged.
    void register_edit_announce_callback(std::function<void(const std::string&)> callback) {
        edit_callback_ = std::move(callback);
    }
    void register_close_callback(std::function<void()> callback) { close_callback_ = std::move(callback); }

    // The backdrop also carries the touch handler that stops touches from reaching the screen
    // below.
    std::shared_ptr<KzGuildLayout> layout_;
    std::shared_ptr<KzCursorTextField> input_;
    std::shared_ptr<KzButton> ok_button_;

private:
    std::function<void(const std::string&)> edit_callback_;
    std::function<void()> close_callback_;
};
