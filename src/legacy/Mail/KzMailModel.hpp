#pragma once
// One mail the game server keeps for the player: the list fields, and once its content has
// been fetched the text, the money and the attachments. The state and type values are the
// server's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr int MAIL_UNREAD = 0;
inline constexpr int MAIL_READ = 1;
// A guild application, approved or refused by a guild officer.
inline constexpr int MAIL_TYPE_PARTY = 2;

// One attachment as the mail's item text gives it; every field a text.
struct KzMailAttachment {
    std::string itemId;
    std::string number;
    std::string strenLevel;
    std::string saveType;
};

// The guild application data of a guild application mail: the entry's type and the
// applicant's player id, each absent when the operation text has no entry.
struct KzGuildMailInfo {
    std::optional<std::string> type_;
    std::optional<std::string> player_id_;
};

class KzMailModel {
public:
    // The item text: entries split at ";", fields at ","; empty pieces dropped. Fields 2, 3,
    // 5 and 6 are the item id, the count, the strengthen level and the save type.
    static std::vector<KzMailAttachment> parse_items(const std::string& text);
    // The op text of a guild application: each entry's fields 1 and 2; the last entry stays.
    static KzGuildMailInfo parse_op_text(const std::string& text);
    // The send date as year-month-day in local time, without leading zeros.
    static std::string date_text(int64_t seconds);

    bool has_attachment() const { return !item_list_.empty() || money_ > 0; }

    int mail_id_ = 0;
    int mail_type_ = 0;
    int mail_state_ = MAIL_UNREAD;
    int lock_ = 0;
    int send_time_ = 0;
    std::string sender_name_;
    int sender_id_ = 0;
    int receiver_id_ = 0;
    std::string title_;
    int item_state_ = 0;
    std::string content_;
    int money_ = 0;
    std::vector<KzMailAttachment> item_list_;
    std::string op_text_;
    bool is_loaded_ = false;
};

using KzMailModelPtr = std::shared_ptr<KzMailModel>;

// The mails of one login in arrival order.
class KzMailList {
public:
    void append_new_mail_model(KzMailModelPtr model) { mail_list_.push_back(std::move(model)); }
    KzMailModelPtr get_mail_model(int mail_id) const;
    void delete_mail_model(int mail_id);
    void clear() { mail_list_.clear(); }

    std::vector<KzMailModelPtr> mail_list_;
};
