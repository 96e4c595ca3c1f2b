/*
 * Parses the delimited texts that come with a mail and keeps the records in a plain list searched
 * by mail_id_ from the front.
 */
#include "src/legacy/Mail/KzMailModel.hpp"

#include <ctime>

#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

std::vector<KzMailAttachment> KzMailModel::parse_items(const std::string& text) {
    std::vector<KzMailAttachment> out;
    for (const auto& entry : KzUtil::split(text, ';')) {
        const auto f = KzUtil::split(entry, ',');
        // Counts fields from one and gives an empty text for a missing one: "9,205,3" yields item
        // id "205", number "3" and two empty fields.
        auto field = [&](size_t n) { return n <= f.size() ? f[n - 1] : std::string(); };
        out.push_back({field(2), field(3), field(5), field(6)});
    }
    return out;
}

KzGuildMailInfo KzMailModel::parse_op_text(const std::string& text) {
    KzGuildMailInfo info;
    for (const auto& entry : KzUtil::split(text, ';')) {
        const auto f = KzUtil::split(entry, ',');
        if (!f.empty()) info.type_ = f[0];
        if (f.size() > 1) info.player_id_ = f[1];
    }
    return info;
}

std::string KzMailModel::date_text(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    // localtime_r fills the caller's own struct. Its years count from 1900 and its months from 0,
    // so 124 and 2 print as 2024-3.
    std::tm local{};
    localtime_r(&t, &local);
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

KzMailModelPtr KzMailList::get_mail_model(int mail_id) const {
    for (const auto& m : mail_list_)
        if (m->mail_id_ == mail_id) return m;
    return nullptr;
}

void KzMailList::delete_mail_model(int mail_id) {
    for (auto it = mail_list_.begin(); it != mail_list_.end(); ++it)
        if ((*it)->mail_id_ == mail_id) {
            mail_list_.erase(it);
            // Returning at once matters because erase invalidates the iterator; on_mail_list keeps
            // ids unique, so one removal is enough.
            return;
        }
}

namespace {
const KzModuleRegistrar reg_model("legacy.Mail.KzMailModel", [] { return std::any{}; });
const KzModuleRegistrar reg_list("legacy.Mail.KzMailList", [] { return std::any{}; });
}  // namespace
