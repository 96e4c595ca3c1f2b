#pragma once
// The chat view module that loads before the chat window and its controller. The town's chat
// window is KzChatView, which files its factory with the chat controller (KzChatWindow); no
// screen opens another chat view, so this module defines nothing beyond its place in the
// load order.

namespace KzUIChatView {

inline constexpr const char* MODULE = "legacy.GameChat.KzUIChatView";

}  // namespace KzUIChatView
