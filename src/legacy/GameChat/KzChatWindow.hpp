#pragma once
// What the chat controller needs of the chat window: the window module makes a window through
// the factory it files here, and the controller shows it, feeds it the two channels' records
// and closes it. Until a window module has filed its factory, opening the chat does nothing.
#include <functional>
#include <memory>

class KzChatMsgModel;

class KzChatWindow {
public:
    using Factory = std::function<std::shared_ptr<KzChatWindow>()>;

    virtual ~KzChatWindow() = default;
    virtual void show() = 0;
    virtual void close() = 0;
    virtual void add_world_message(const std::shared_ptr<KzChatMsgModel>& model) = 0;
    virtual void add_system_message(const std::shared_ptr<KzChatMsgModel>& model) = 0;

    // The chat window module's factory; empty while no window module exists.
    static Factory& factory();
};
