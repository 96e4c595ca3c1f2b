#pragma once
// The one layer drawn above every scene (the director's notification node). It carries
// the floating messages of the whole game and, on Android, asks whether to leave the game
// when the back key is pressed.
//
// Floating messages: queued oldest first; every 0.5 s the first one rises from the screen
// centre into the first free of ten slots, stays, fades and frees its slot 1.8 s later.
// No more than two copies of one text are ever queued or on screen together.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "src/korin/Listener.hpp"
#include "src/legacy/Layer/KzLayer.hpp"

class KzTimer;

class KzLayerNotify : public KzLayer {
public:
    static constexpr double SHOW_INTERVAL = 0.5;
    static constexpr int SLOT_COUNT = 10;

    KzLayerNotify();
    ~KzLayerNotify() override;

    // A third copy of a text already queued or shown twice is dropped.
    void show_message(const std::string& text);
    void show_message(double number);
    // Stops the message timer.
    void destroy() override;
    void lock_menu() { menu_lock_ = true; }
    void unlock_menu() { menu_lock_ = false; }
    bool get_menu_lock() const { return menu_lock_; }

    std::deque<std::string> all_msg_;
    std::map<std::string, int> msg_cache_;
    std::map<int, bool> pos_array_;
    std::shared_ptr<KzTimer> showmsg_timer_;
    bool menu_lock_ = false;

private:
    void show_next();
    void on_key();
    void message_gone(const std::string& text, int slot);
    void remove_exit_listeners();

    // The channel's exit-dialog answers, listened to while its dialog is open.
    korin::Listener exit_success_;
    korin::Listener exit_failed_;
    bool exit_listening_ = false;
};

// g_notify_node: the notification layer, nullptr until init_notify_layer.
std::shared_ptr<KzLayerNotify>& g_notify_node();
// Makes the notification layer and the director's notification node when none exists.
void init_notify_layer();
// Destroys the notification layer, when one exists, and clears g_notify_node.
void destroy_notify_layer();
