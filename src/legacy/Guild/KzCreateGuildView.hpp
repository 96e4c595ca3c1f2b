/*
 * Declares a form that keeps its field and confirm button as members and passes its two outcomes,
 * close and create, to callbacks set after construction.
 */
#pragma once
// The guild creation form over the guild list: a name field, the price hint and "确定".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzCursorTextField;

class KzCreateGuildView : public KzLayer {
public:
    KzCreateGuildView(double width, double height);
    // A later registration replaces the earlier one; while none is set, the close button does
    // nothing.
    void register_close_callback(std::function<void()> callback) { close_callback_ = std::move(callback); }
    void register_create_guild_callback(std::function<void(const std::string&)> callback) {
        create_callback_ = std::move(callback);
    }
    // Static, so a name can be checked without building a form.
    static std::pair<bool, std::string> check_guild_name(const std::optional<std::string>& name);
    void on_confirm();

    double width_, height_;
    std::shared_ptr<KzCursorTextField> name_input_;
    std::shared_ptr<KzButton> ok_button_;

private:
    std::function<void()> close_callback_;
    std::function<void(const std::string&)> create_callback_;
};
