/*
 * Keeps the server's patch list current and decides whether the player may enter content of a
 * given level. The first fetch repeats until a usable list arrives or nobody wants it; after that
 * a timer asks again at a regular interval. The gate compares the list with the installed level
 * and, after the player agrees, patches are fetched one by one, each completion starting the next.
 * Timer and request callbacks hold weak pointers, so a pending one does not keep the controller
 * alive.
 */
#include "src/legacy/Update/KzDownResourceController.hpp"

#include <algorithm>

#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/native/HttpBridge.hpp"
#include "platform/native/Json.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Configure.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "src/legacy/Update/KzDownLayer.hpp"

namespace {

const utility::Trace log_down("[KzDownResourceController]");

// The whole text has to be used up: "12" gives 12, while "12a", an empty text or a number too
// large for long gives nothing.
std::optional<int> whole_number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const long value = std::stol(text, &used);
        if (used != text.size()) return std::nullopt;
        return static_cast<int>(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<int> KzDownResourceController::patch_level(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    // The key has to match the reply's spelling exactly.
    auto it = entry.find("reource_lev");
    if (it == entry.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int>();
    // A fractional number is cut toward zero, so 3.7 counts as level 3.
    if (it->is_number()) return static_cast<int>(it->get<double>());
    if (it->is_string()) return whole_number(it->get<std::string>());
    return std::nullopt;
}

// A stored text that is not a whole number counts as level 0, so each listed patch from level 1 up
// to the wanted level is then missing.
int KzDownResourceController::installed_level() {
    return whole_number(engine::UserDefault::instance().getStringForKey("resource-version-code")).value_or(0);
}

void KzDownResourceController::check_resource_first(std::weak_ptr<const void> asker) {
    if (!asker.expired()) {
        // Two weak pointers share an owner when neither orders before the other. This compares
        // them without locking, so a screen that asks repeatedly is listed once.
        const bool known = std::any_of(first_askers_.begin(), first_askers_.end(), [&](const auto& a) {
            return !a.owner_before(asker) && !asker.owner_before(a);
        });
        if (!known) first_askers_.push_back(std::move(asker));
    }
    // One first fetch at a time: a caller that asks while it runs (the role screen asks on
    // every re-check) waits for the same list.
    if (fetching_first_) return;
    // Set before the request goes out, so another ask returns above. Raising the round makes it
    // non-zero, which marks a first fetch, and turns replies of earlier rounds stale.
    fetching_first_ = true;
    request_list(++first_round_);
}

bool KzDownResourceController::first_wanted() {
    // Screens are held weakly and drop out here once destroyed. A parked gate call counts as
    // interest even when no screen is left.
    std::erase_if(first_askers_, [](const auto& a) { return a.expired(); });
    return !first_askers_.empty() || check_callback_ != nullptr;
}

void KzDownResourceController::check_down_resource() {
    // Round 0 marks a regular refresh, which runs whether or not anyone waits.
    arm_request(DOWN_RES_CHECK_TIME, 0);
}

void KzDownResourceController::arm_request(double delay, int first_round) {
    // There is one timer for retries and refreshes alike, so arming one replaces the other.
    if (check_down_timer_) KzTimerMng::del_timer(check_down_timer_);
    std::weak_ptr<KzDownResourceController> weak = weak_from_this();
    check_down_timer_ = KzTimerMng::add_timer(delay, [weak, first_round](double) {
        auto self = weak.lock();
        if (!self) return;
        // Removes the timer on its first tick, which makes it fire once. The next one is armed
        // when the reply arrives, so slow replies do not pile up requests.
        KzTimerMng::del_timer(self->check_down_timer_);
        self->check_down_timer_.reset();
        if (first_round && !self->first_wanted()) {
            // The screens that asked are gone and no gate call waits: stop asking a service
            // that does not answer. The next ask starts a new first fetch.
            log_down("nobody waits for the patch list any more; its first fetch stops");
            self->fetching_first_ = false;
            self->first_askers_.clear();
            return;
        }
        self->request_list(first_round);
    });
}

void KzDownResourceController::request_list(int first_round) {
    const bool first = first_round != 0;
    std::weak_ptr<KzDownResourceController> weak = weak_from_this();
    korin::HttpBridge::instance().request(
        Configure::get("URL_CHECK_DOWN_RESOURCE"),
        [weak, first, first_round](int status, const std::string& body) {
            auto self = weak.lock();
            if (!self) return;
            // The body is taken before the round is checked, so a good list from an outdated first
            // fetch is still used; only its follow-up steps are dropped.
            const bool taken = status == 200 && self->take_list(body);
            if (!taken) log_down("patch list request failed, status " + std::to_string(status));
            // A first fetch that stopped (destroy) or was started anew since this request.
            if (first && (!self->fetching_first_ || first_round != self->first_round_)) return;
            if (first && !taken) {
                // The web service is down or busy: ask again soon, not in a tight loop.
                self->arm_request(FIRST_RETRY_DELAY, first_round);
                return;
            }
            if (first) {
                self->fetching_first_ = false;
                self->first_askers_.clear();
            }
            // Reached after a successful first fetch and after any refresh, failed or not. A
            // failed refresh thus keeps the old list and tries again at the normal interval.
            self->check_down_resource();
        });
}

bool KzDownResourceController::take_list(const std::string& body) {
    auto parsed = korin::Json::parse(body);
    // A body that is not a list object counts as a failed reply: the old list stays.
    if (!parsed || !parsed.value->is_object()) return false;
    const nlohmann::json& reply = *parsed.value;
    auto arr = reply.find("arr");
    auto path = reply.find("path");
    if (arr == reply.end() || !arr->is_array() || path == reply.end() || !path->is_string()) return false;
    // Stored only after all checks have passed, so list and path come from the same reply.
    respone_json_ = reply;
    down_resource_list_ = *arr;
    source_path_ = path->get<std::string>();
    has_resuorce_info_ = true;
    if (check_callback_) {
        // Moved out and cleared before the call, because the waiting gate call may set the member
        // again. has_resuorce_info_ is already true here; otherwise that call would park itself
        // once more.
        auto waiting = std::move(check_callback_);
        check_callback_ = nullptr;
        waiting();
    }
    return true;
}

// Returns true only when the list is known and nothing is missing. False means that the call is
// parked until the list arrives or that the player is being asked to download.
bool KzDownResourceController::can_continue_game(int level, Action on_download, Action on_cancel,
                                                 Action on_complete, Progress on_progress) {
    if (!has_resuorce_info_) {
        // Only the latest gate call waits for the list.
        check_callback_ = [this, level, on_download, on_cancel, on_complete, on_progress] {
            // Capturing this is enough, since the callback is stored in the controller itself and
            // runs from take_list.
            can_continue_game(level, on_download, on_cancel, on_complete, on_progress);
        };
        // The gate is what needs the list: the first gate call starts the first fetch, which
        // goes on while the call waits.
        check_resource_first({});
        return false;
    }
    const int installed = installed_level();
    std::vector<nlohmann::json> missing;
    for (const auto& entry : down_resource_list_) {
        const auto lev = patch_level(entry);
        if (!lev) {
            log_down("[ERR] a patch entry without a numeric reource_lev is skipped");
            continue;
        }
        // With 3 installed and level 5 wanted, patches 4 and 5 are collected, while 3 and 6 are
        // not. They keep the server's order, which is also the download order.
        if (*lev <= level && *lev > installed) missing.push_back(entry);
    }
    if (missing.empty()) return true;

    must_down_list_ = std::move(missing);
    // Counts from 1, because 0 stands for no chain running.
    current_down_index_ = 1;
    std::weak_ptr<KzDownResourceController> weak = weak_from_this();
    KzAlert::create(
        "需要下载后续包才能进入游戏", ALERT_OKCANCEL,
        [weak, on_download, on_complete, on_progress] {
            auto self = weak.lock();
            if (!self) return;
            // Both callbacks are in place before the download starts, so its first progress report
            // already reaches them.
            self->complete_callback_ = on_complete;
            self->progress_callback_ = on_progress;
            if (on_download) on_download();
            self->start_download(0);
        },
        [on_cancel] {
            if (on_cancel) on_cancel();
        },
        std::string("下载"), std::string("取消"));
    return false;
}

// The index counts from 0, unlike current_down_index_. One past the end, as with an empty list,
// starts nothing.
void KzDownResourceController::start_download(size_t index) {
    if (index >= must_down_list_.size()) return;
    const nlohmann::json& entry = must_down_list_[index];
    // A missing or non-text field is passed on as an empty string.
    auto text = [&entry](const char* key) {
        auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    korin::HttpBridge::instance().resource_down(patch_level(entry).value_or(0), text("src_path"), text("md5"),
                                                source_path_);
}

bool KzDownResourceController::checkresource(int level) {
    // The callbacks are made before the overlay exists, so they share this cell, which the
    // download callback fills. It holds the overlay weakly: the layer tree owns it, and progress
    // or completion does nothing once it is gone.
    auto layer = std::make_shared<std::weak_ptr<KzDownLayer>>();
    return can_continue_game(
        level, [layer] { *layer = KzDownLayer::create(); }, [] { engine::Director::instance().end(); },
        [layer] {
            if (auto shown = layer->lock()) shown->remove_from_parent();
        },
        [layer](const std::string& file, int percent) {
            if (auto shown = layer->lock()) shown->update_progress(file, percent);
        });
}

void KzDownResourceController::down_complete() {
    // A completion nobody asked for (no chain running) changes nothing.
    if (current_down_index_ == 0) {
        log_down("[ERR] down_complete while no patch is being fetched");
        return;
    }
    // With two patches the first completion raises the index to 2 and starts entry 1; the second
    // raises it to 3, past the list, and ends the chain.
    ++current_down_index_;
    if (static_cast<size_t>(current_down_index_) <= must_down_list_.size()) {
        start_download(static_cast<size_t>(current_down_index_) - 1);
        return;
    }
    // The callback is moved out and the chain reset before it runs, so it can open a new gate
    // without having that state wiped afterwards.
    auto on_complete = std::move(complete_callback_);
    complete_callback_ = nullptr;
    must_down_list_.clear();
    current_down_index_ = 0;
    progress_callback_ = nullptr;
    if (on_complete) on_complete();
}

void KzDownResourceController::down_progress(const std::string& file, int percent) {
    // Reports outside a running chain find no callback and are dropped.
    if (progress_callback_) progress_callback_(file, percent);
}

void KzDownResourceController::destroy() {
    if (check_down_timer_) KzTimerMng::del_timer(check_down_timer_);
    check_down_timer_.reset();
    // A first-fetch reply still on its way sees this flag and returns without arming a retry.
    fetching_first_ = false;
    first_askers_.clear();
}

std::shared_ptr<KzDownResourceController> kz_down_resource_controller() {
    return KzSession::get<KzDownResourceController>(KzDownResourceController::MEMBER);
}

namespace {

// The constructor of this static object registers the controller's type with the session during
// static initialization, under the same name that the accessor above looks up.
struct FileMember {
    FileMember() { KzSession::file_member<KzDownResourceController>(KzDownResourceController::MEMBER); }
} file_member;

}  // namespace

// Registers the module name with a factory that yields an empty value; the controller itself is
// obtained through the session.
static KzModuleRegistrar registrar("legacy.Update.KzDownResourceController", [] { return std::any{}; });
