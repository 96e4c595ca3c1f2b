/*
 * Keeps one process-wide table of session members, the factories that make them and the optional
 * status record, all behind static functions. Filing a factory only stores it; make_members later
 * runs the factories by name and hands each result to set_member, which replaces or appends.
 * Lookups, hook passes and clear then work on that same table. There is no locking, so calls from
 * several threads need outside ordering.
 */
#include "src/legacy/Core/KzSession.hpp"

#include <chrono>

#include "src/legacy/Core/KzExtensions.hpp"

namespace {

struct SessionState {
    std::map<std::string, KzSession::Factory> factories;
    // Insertion-ordered: the hooks run in a repeatable order.
    std::vector<std::pair<std::string, std::shared_ptr<KzSessionMember>>> members;
    std::optional<KzSession::Status> status;
    std::function<int64_t()> clock;
};

// Built on first use, so factories filed by static initializers in other source files find a ready
// map whatever the initialization order.
SessionState& state() {
    static SessionState s;
    return s;
}

const utility::Trace log_session("[KzSession]");

}  // namespace

const std::vector<std::string>& KzSession::BOOT_MEMBERS() {
    static const std::vector<std::string> names{
        "KzLoginController",       "KzAnnouceController",      "KzSceneMng",
        "KzUpdateController",      "KzDownResourceController", "KzLayerMng",
        "KzPushSettingController",
    };
    return names;
}

// KzLayerMng is also a boot member, so making this list after the boot one replaces that instance
// and keeps its earlier place in the table.
const std::vector<std::string>& KzSession::LOGIN_MEMBERS() {
    static const std::vector<std::string> names{
        "KzCountMng",
        "KzAlertController",
        "KzSceneController",
        "KzUIEditor",
        "KzPlayerMng",
        "KzLayerMng",
        "KzDestinyMng",
        "KzStoveMng",
        "KzShopMng",
        "KzQujingMng",
        "KzChatController",
        "KzFigureController",
        "KzMailController",
        "KzQuestController",
        "KzDispacher",
        "KzDestinyController",
        "KzStoveController",
        "KzFriendController",
        "KzWorldMapController",
        "KzPracticeController",
        "KzShopController",
        "KzQujingController",
        "KzGmController",
        "KzDelayMsgController",
        "KzAthleticController",
        "KzRankController",
        "KzBattleController",
        "KzVipController",
        "KzDayRewardController",
        "KzDailyQuestController",
        "KzPvpController",
        "KzSkillController",
        "KzHookController",
        "KzDressController",
        "KzVipTreasureController",
        "KzActivityController",
        "KzNewGuideController",
        "KzOpenController",
        "KzMutualController",
        "KzGuildController",
        "KzBattleAssistController",
        "KzBrotherController",
        "KzNearbyFriendController",
        "KzInteractionController",
        "KzTeamController",
    };
    return names;
}

void KzSession::file_factory(const std::string& name, Factory factory) {
    state().factories[name] = std::move(factory);
}

bool KzSession::has_factory(const std::string& name) {
    return state().factories.count(name) != 0;
}

std::map<std::string, KzSession::Factory> KzSession::factories() {
    return state().factories;
}

void KzSession::set_factories(std::map<std::string, Factory> factories) {
    state().factories = std::move(factories);
}

void KzSession::make_members(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        auto it = state().factories.find(name);
        if (it == state().factories.end()) {
            log_session("make_members, no factory for " + name + ", skipped");
            continue;
        }
        // A copy: a constructor may file factories of its own.
        Factory factory = it->second;
        // The factory runs before the table changes, so while it runs a lookup of the same name
        // still yields the previous member.
        set_member(name, factory());
    }
}

// Replacing keeps the entry's position, so [A, B] with a new A stays [A, B]. A null member still
// takes an entry: size() counts it, while has() reports false.
void KzSession::set_member(const std::string& name, std::shared_ptr<KzSessionMember> member) {
    auto& members = state().members;
    for (auto& [n, m] : members) {
        if (n == name) {
            m = std::move(member);
            return;
        }
    }
    members.emplace_back(name, std::move(member));
}

// The table keeps ownership; the pointer is good only while some shared_ptr holds the member, so
// don't store it across a replacement or clear().
KzSessionMember* KzSession::member(const std::string& name) {
    for (auto& [n, m] : state().members)
        if (n == name) return m.get();
    return nullptr;
}

size_t KzSession::size() {
    return state().members.size();
}

std::vector<std::string> KzSession::names() {
    std::vector<std::string> out;
    for (const auto& [n, m] : state().members) out.push_back(n);
    return out;
}

void KzSession::destroy_all() {
    // Copies: a hook may replace members of the table.
    auto members = state().members;
    // The copied pointers keep a member replaced during the pass alive, and it still gets its
    // hook; one added during the pass does not.
    for (auto& [n, m] : members)
        if (m) m->destroy();
}

void KzSession::release_all() {
    auto members = state().members;
    for (auto& [n, m] : members)
        if (m) m->release();
}

KzSession::Status* KzSession::STATUS() {
    auto& s = state().status;
    return s ? &*s : nullptr;
}

KzSession::Status& KzSession::new_status() {
    auto& s = state().status;
    // Assigns into an existing record in place, so a pointer taken earlier from STATUS() then
    // reads the new values; clear() is what ends its validity.
    s = Status{};
    s->last_session_time_ = now_seconds();
    return *s;
}

void KzSession::clear() {
    // Moved out first: a destructor may look at the table.
    auto members = std::move(state().members);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Members that
    // nobody else holds die at the last line, when lookups already find no member and no STATUS.
    state().members.clear();
    state().status.reset();
    members.clear();
}

int64_t KzSession::now_seconds() {
    // An empty clock function selects the system clock, so set_clock({}) restores real time.
    if (const auto& clock = state().clock) return clock();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void KzSession::set_clock(std::function<int64_t()> clock) {
    state().clock = std::move(clock);
}
