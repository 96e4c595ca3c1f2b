#pragma once
// The message-to-GM form: a title field, a text field and "发送". A touch gives the keyboard
// to the field under it; an empty title or text is refused with an alert and the form stays.
#include <memory>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzCursorTextField;

class KzGmView : public KzLayerView {
public:
    static constexpr double WIDTH = 550;
    static constexpr double HEIGHT = 400;

    KzGmView();
    void on_send();
    void close() override;

    std::shared_ptr<KzCursorTextField> input_title_;
    std::shared_ptr<KzCursorTextField> input_content_;
    std::vector<std::shared_ptr<KzCursorTextField>> input_text_;
};
