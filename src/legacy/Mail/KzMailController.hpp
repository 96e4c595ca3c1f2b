#pragma once
// The per-login owner of the mailbox: keeps the mail records, talks the mail protocol and
// builds the mailbox for the social window's "邮件" tab. New mail that arrives while the
// mailbox is not built parks a notice on the "mail" stack.
#include <memory>
#include <vector>

#include "src/legacy/Mail/KzMailModel.hpp"

namespace korin {
class Packet;
}
class KzMailView;

inline constexpr int MAILOP_FAILED = 0;
inline constexpr int MAILOP_SUCCESS = 1;
inline constexpr int MAILOP_MAIL_BOX_FULL = 2;
inline constexpr int MAILOP_RECEIVER_NOT_EXIST = 3;
inline constexpr int MAILOP_SEND_MAIL_LIMIT = 4;
inline constexpr int MAILOP_MAIL_BOX_NEER_FULL = 5;

class KzMailController {
public:
    static constexpr const char* MEMBER = "KzMailController";
    static constexpr const char* SHEET = "yyactivity/yyactivity.plist";
    static constexpr const char* PICTURE = "yyactivity/yyactivity.png";

    // Starts loading the mailbox's sheet; res_ready_ once it has loaded.
    void open_mail();
    // The mailbox (the social window's mail tab calls this once the sheet is ready).
    std::shared_ptr<KzMailView> _open_mail();
    // Drops the sheet and the mailbox (the social window closes).
    void close_view();
    void close_mail() { mail_view_.reset(); }

    // ---- requests ----
    void send_get_mail_list();
    void send_get_mail_info(int mail_id);
    void send_delete_mail(const std::vector<int>& ids);
    void send_get_mail_item(int mail_id);
    void send_mark_readed(int n, const std::vector<int>& ids);
    void send_mail(int receiver_id, const std::string& receiver_name, const std::string& title,
                   const std::string& content, const std::vector<KzMailAttachment>& items, int money);

    // ---- server messages ----
    void on_mail_list(korin::Packet& packet);
    void on_mail_info(korin::Packet& packet);
    void on_delete_mail(korin::Packet& packet);
    void on_mail_item(korin::Packet& packet);
    void on_notify_new_mail(korin::Packet& packet);
    void on_send_mail(korin::Packet& packet);
    void on_mark_readed_list(korin::Packet&) {}

    void destroy() { mail_view_.reset(); }
    void release() {
        mail_view_.reset();
        res_ready_ = false;
    }

    KzMailList mail_mng_;
    std::shared_ptr<KzMailView> mail_view_;
    bool is_first_open_ = true;
    bool res_ready_ = false;
};

// KzSession.KzMailController; nullptr while the session has none.
std::shared_ptr<KzMailController> kz_mail_controller();
