#pragma once
// The town's chat window: the tabs "世界" and "系统", each a scrolling pane of the last 50
// bubbles, and the input line with "发送". The chat controller makes it, replays its two
// rings into it and adds each new line while it is open; the window never adds a line it
// sent itself (the server's echo brings it).
//
// Send rules, first match: a text starting with "/" goes whole to the GM command and closes
// the window; exactly "#hotversion" shows the activity version and keeps the text; any other
// non-empty text goes out as world chat (channel 1, whatever tab is selected) and the input is
// cleared; an empty input sends nothing and is cleared.
#include <array>
#include <memory>

#include "src/legacy/GameChat/KzChatWindow.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzChatMsgModel;
class KzChatText;
class KzCursorTextField;
class KzLabelTTF;
class KzLayerMask;
class KzSelectButton;

class KzChatView : public KzLayerView, public KzChatWindow {
public:
    static constexpr int MAX_LINES = 50;
    // Bubble layout in the panes.
    static constexpr double FONT_SIZE = 22;
    static constexpr double MAX_WIDTH = 668;
    static constexpr double SIDE_GAP = 60;
    static constexpr double LINE_GAP = 5;

    KzChatView();

    // On the view layer; hides the map's figures. Unlike other windows the tutorial's lock
    // stays untouched.
    void show() override;
    void close() override;
    void add_world_message(const std::shared_ptr<KzChatMsgModel>& model) override;
    void add_system_message(const std::shared_ptr<KzChatMsgModel>& model) override;

    void select_channel(int channel);
    void on_send();

    int chat_channel_;
    std::array<std::shared_ptr<KzChatText>, MAX_LINES> world_msg_array_{};
    int world_msg_index_ = 0;
    int world_msg_max_num_ = MAX_LINES;
    double world_chat_length_ = 0;
    std::array<std::shared_ptr<KzChatText>, MAX_LINES> system_msg_array_{};
    int system_msg_index_ = 0;
    int system_msg_max_num_ = MAX_LINES;
    double system_chat_length_ = 0;
    std::shared_ptr<KzLayerMask> world_chat_layer_;
    std::shared_ptr<KzLayerMask> system_chat_layer_;
    std::shared_ptr<KzCursorTextField> input_text_;
    std::shared_ptr<KzSelectButton> world_btn_;
    std::shared_ptr<KzSelectButton> system_btn_;
    std::shared_ptr<KzButton> send_btn_;
    std::shared_ptr<KzLabelTTF> channel_label_;

private:
    void add_message(const std::shared_ptr<KzChatMsgModel>& model, KzLayerMask& pane,
                     std::array<std::shared_ptr<KzChatText>, MAX_LINES>& slots, int& index, double& length);
};
