/*
 * Fetches the announcement reply, checks it, and decides from a stored version and count whether
 * the board opens by itself. init_announce loads the stored pair before it sends the request,
 * because the reply is judged against them. The reply handler finds the controller again through
 * the session, keeps the parsed reply and calls first_open_announce, which updates the store
 * before it opens the board. Opening through the global open_annouceview skips these checks and
 * leaves the count alone.
 */
#include "src/legacy/Annouce/KzAnnouceController.hpp"

#include <regex>

#include "platform/engine/base/UserDefault.hpp"
#include "platform/native/HttpBridge.hpp"
#include "platform/native/Json.hpp"
#include "src/legacy/Annouce/KzAnnouceView.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Configure.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

const utility::Trace log_announce("[KzAnnouceController]");

// An empty stored text is treated like a missing one.
std::string stored_or(const char* key, const char* fallback) {
    std::string value = engine::UserDefault::instance().getStringForKey(key);
    return value.empty() ? fallback : value;
}

void store(const char* key, const std::string& value) {
    auto& store = engine::UserDefault::instance();
    store.setStringForKey(key, value);
    store.flush();
}

// A number or numeric text; nothing otherwise.
std::optional<double> number_of(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    try {
        // stod stops at the first character it cannot use, so the whole text must have been
        // consumed: "3" gives 3, "3x" gives nothing. Text with no number, or one out of range,
        // throws and also ends as nothing.
        size_t used = 0;
        const double number = std::stod(text, &used);
        if (used == text.size()) return number;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A board version holds at least three numbers joined by dots.
bool has_three_numbers(const std::string& version) {
    // "1.2.3" and "1.2.3-b" match, "1.2" does not.
    static const std::regex form(R"(^\d+\.\d+\.\d+.*)");
    return std::regex_match(version, form);
}

}  // namespace

std::shared_ptr<KzAnnouceController> kz_annouce_controller() {
    return KzSession::get<KzAnnouceController>(KzAnnouceController::MEMBER);
}

void KzAnnouceController::init_announce() {
    annouce_respone_.reset();
    annouce_version_ = stored_or("annouce_version", "0.0.0");
    annouce_open_num_ = stored_or("annouce_open_num", "0");
    get_announce();
}

void KzAnnouceController::get_announce() {
    // The handler captures this number and no pointer to the controller. After two calls the
    // current number is 2, so a late reply to request 1 is dropped, as is a reply that finds no
    // controller.
    const int serial = ++request_serial_;
    korin::HttpBridge::instance().request(
        Configure::get("URL_ANNOUNCEMENT"), [serial](int status, const std::string& body) {
            auto self = kz_annouce_controller();
            if (!self || self->request_serial_ != serial) return;
            if (status != 200) {
                log_announce("get_announce, get annouce fail!");
                return;
            }
            auto parsed = korin::Json::parse(body);
            if (!parsed.ok()) {
                log_announce("[ERR] the board is not JSON: " + parsed.error);
                return;
            }
            self->annouce_respone_ = *parsed.value;
            log_announce(self->annouce_respone_->dump());
            self->first_open_announce();
        });
}

void KzAnnouceController::first_open_announce() {
    if (!annouce_respone_ || !annouce_respone_->is_object()) return;
    const nlohmann::json& reply = *annouce_respone_;
    auto version_it = reply.find("version");
    auto limit_it = reply.find("open_num");
    if (version_it == reply.end() || !version_it->is_string() || limit_it == reply.end()) return;
    const std::string version = version_it->get<std::string>();
    const auto limit = number_of(*limit_it);
    if (!limit || !has_three_numbers(version)) return;

    // A result of 1 means the reply is newer. With "1.0.2" and count 3 stored, a reply of "1.0.3"
    // with open_num 2 sets the count to 0; 0 is below 2, so the board opens and 1 is stored. An
    // older version never opens by itself.
    const int against_stored = KzUtil::version_compare(version, annouce_version_);
    if (against_stored == 1) {
        store("annouce_version", version);
        store("annouce_open_num", "0");
        annouce_open_num_ = std::string(1, '0');
    }
    if (against_stored < 0) return;
    // An unreadable count is taken as 0. With a limit of 2, counts 0 and 1 open the board and 2
    // does not.
    const double count = number_of(nlohmann::json(annouce_open_num_)).value_or(0);
    if (count >= *limit) return;
    // Counted before it shows, so a crash while it shows still counts the opening.
    annouce_open_num_ = std::to_string(static_cast<long long>(count) + 1);
    store("annouce_open_num", annouce_open_num_);
    open_annouceview();
}

void KzAnnouceController::open_annouceview() {
    // The view receives its own copy of the reply, so a later fetch does not alter an open board.
    // Before any reply has come it gets an empty optional and still shows.
    announce_view_ = std::make_shared<KzAnnouceView>(annouce_respone_);
    announce_view_->show();
}

// Does nothing when no board is open, so release and destroy can both call it at any time.
void KzAnnouceController::close_announceview() {
    if (announce_view_) announce_view_->close();
    announce_view_.reset();
}

void open_annouceview() {
    if (auto c = kz_annouce_controller()) c->open_annouceview();
}

namespace {

struct FileMember {
    // Runs while static objects are initialised and files the class under the same key that
    // kz_annouce_controller looks up.
    FileMember() { KzSession::file_member<KzAnnouceController>(KzAnnouceController::MEMBER); }
} file_member;

}  // namespace

static KzModuleRegistrar registrar("legacy.Annouce.KzAnnouceController", [] { return std::any{}; });
