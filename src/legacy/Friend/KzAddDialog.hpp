#pragma once
// The friend feature's two-button dialog on the top layer: a title over a content area that
// holds a text (DIALOG_TIPS) or an optional text above a one-line name input
// (DIALOG_INPUT_TEXT). It shows itself when made, claims every touch while shown, and each
// button runs its callback (when given) and then removes the dialog.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzCursorTextField;
class KzLabelTTF;

inline constexpr int DIALOG_TIPS = 1;
inline constexpr int DIALOG_INPUT_TEXT = 2;

class KzAddDialog : public KzLayer {
public:
    static constexpr double WIDTH = 470;
    static constexpr double HEIGHT = 290;

    // Builds the dialog and puts it on the current top layer.
    static std::shared_ptr<KzAddDialog> create(const std::string& title, const std::string& text, int kind,
                                               std::function<void()> ok_callback = {},
                                               std::function<void()> cancel_callback = {},
                                               std::optional<std::string> ok_str = std::nullopt,
                                               std::optional<std::string> cancel_str = std::nullopt,
                                               std::optional<std::string> input_text = std::nullopt);
    KzAddDialog(const std::string& title, const std::string& text, int kind, std::function<void()> ok_callback,
                std::function<void()> cancel_callback, const std::string& ok_str, const std::string& cancel_str,
                const std::optional<std::string>& input_text);

    // The input's text; nothing for the tips kind.
    std::optional<std::string> get_input_string() const;
    void on_ok();
    void on_cancel();

    int kind_;
    std::function<void()> ok_callback_;
    std::function<void()> cancel_callback_;
    std::shared_ptr<KzCursorTextField> input_;
    std::shared_ptr<KzLabelTTF> text_label_;
    std::shared_ptr<KzButton> ok_button_;
    std::shared_ptr<KzButton> cancel_button_;
};
