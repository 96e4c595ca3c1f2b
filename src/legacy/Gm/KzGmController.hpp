#pragma once
// The per-login owner of the message-to-GM form: opens a new form each time and sends the
// title and text to the game masters.
#include <memory>
#include <string>

class KzGmView;

class KzGmController {
public:
    static constexpr const char* MEMBER = "KzGmController";

    void open_gm();
    void close_gm() { gm_view_.reset(); }
    // PT_SEND_GM: byte 1, then "title: text".
    void send_gm_mail(const std::string& title, const std::string& text);

    void destroy() { gm_view_.reset(); }
    void release() { gm_view_.reset(); }

    std::shared_ptr<KzGmView> gm_view_;
};

// KzSession.KzGmController; nullptr while the session has none.
std::shared_ptr<KzGmController> kz_gm_controller();
