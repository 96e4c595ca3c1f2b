/*
 * Keeps callbacks in maps ordered by id and calls them with a changed value. Registration hands
 * out the id that the matching delete function needs. Both fire functions go through run_live,
 * which looks its list up afresh before each call; a partner change runs that partner's list first
 * and the all-partner list after it.
 */
#include "src/legacy/Player/KzDispacher.hpp"

#include <vector>

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// The counter starts at 1, so the ids run 2, 3, 4. Deleting leaves the counter alone: after 3 is
// deleted, the next registration still gets 4.
int KzDispacher::add(List& list, Callback callback) {
    const int id = list.count + 1;
    list.callbacks[id] = std::move(callback);
    list.count = id;
    return id;
}

int KzDispacher::registe_dispacher(uint16_t code, Callback callback) {
    // The index operator creates the list on first use. Deletions empty it but leave it in the
    // map, so get_dispacher then answers an empty list, not nullptr.
    return add(dispacher_[code], std::move(callback));
}

void KzDispacher::delete_dispacher(uint16_t code, int id) {
    auto it = dispacher_.find(code);
    // An unknown code or id is ignored, so deleting twice is harmless.
    if (it != dispacher_.end()) it->second.callbacks.erase(id);
}

const KzDispacher::List* KzDispacher::get_dispacher(uint16_t code) const {
    auto it = dispacher_.find(code);
    return it == dispacher_.end() ? nullptr : &it->second;
}

int KzDispacher::registe_partner_dispacher(int partner_id, uint16_t code, Callback callback) {
    return add(partner_dispacher_[partner_id][code], std::move(callback));
}

void KzDispacher::delete_partner_dispacher(int partner_id, uint16_t code, int id) {
    auto p = partner_dispacher_.find(partner_id);
    if (p == partner_dispacher_.end()) return;
    auto it = p->second.find(code);
    if (it != p->second.end()) it->second.callbacks.erase(id);
}

const KzDispacher::List* KzDispacher::get_partner_dispacher(int partner_id, uint16_t code) const {
    auto p = partner_dispacher_.find(partner_id);
    if (p == partner_dispacher_.end()) return nullptr;
    auto it = p->second.find(code);
    return it == p->second.end() ? nullptr : &it->second;
}

int KzDispacher::registe_all_partner_dispacher(PartnerCallback callback) {
    const int id = ++all_partner_dispacher_num_;
    all_partner_dispacher_[id] = std::move(callback);
    return id;
}

void KzDispacher::delete_all_partner_dispacher(int id) {
    all_partner_dispacher_.erase(id);
}

// Ids start over after this, so registrants must drop the ones they hold: an old id 2 would name
// whichever callback registers first for that code next.
void KzDispacher::reset_dispacher() {
    dispacher_.clear();
    partner_dispacher_.clear();
    all_partner_dispacher_.clear();
    all_partner_dispacher_num_ = 0;
}

// A callback may delete registrations (its own included), register new ones or even reset the
// whole registry while a run goes on: the run walks the ids it saw at the start and finds the
// live list again before each call, so it never touches a list that a callback destroyed.
template <class Map, class Find, class Call>
static void run_live(Find find, Call call) {
    const Map* live = find();
    if (!live) return;
    std::vector<int> ids;
    ids.reserve(live->size());
    for (const auto& entry : *live) ids.push_back(entry.first);
    for (int id : ids) {
        live = find();
        if (!live) return;
        auto it = live->find(id);
        // An empty callback is stored like any other and skipped here, since calling an empty
        // std::function throws.
        if (it == live->end() || !it->second) continue;
        auto cb = it->second;  // the callback may erase its own entry while it runs
        call(cb);
    }
}

void KzDispacher::fire_own(uint16_t code, int value) {
    run_live<std::map<int, Callback>>(
        [this, code]() -> const std::map<int, Callback>* {
            auto it = dispacher_.find(code);
            return it == dispacher_.end() ? nullptr : &it->second.callbacks;
        },
        [value](const Callback& cb) { cb(value); });
}

void KzDispacher::fire_partner(int partner_id, uint16_t code, int value) {
    run_live<std::map<int, Callback>>(
        [this, partner_id, code]() -> const std::map<int, Callback>* {
            const List* list = get_partner_dispacher(partner_id, code);
            return list ? &list->callbacks : nullptr;
        },
        [value](const Callback& cb) { cb(value); });
    // Runs even when the partner has no list for the code. This map is a member and is never null;
    // after a reset it is merely empty, so the remaining ids are not found.
    run_live<AllPartnerList>([this]() { return &all_partner_dispacher_; },
                             [&](const PartnerCallback& cb) { cb(partner_id, code, value); });
}

namespace {
// Exists for its initializer, which files the class with the session during static initialization.
// The name must match the one kz_dispacher asks for.
const bool filed = [] {
    KzSession::file_member<KzDispacher>("KzDispacher");
    return true;
}();
}  // namespace

static KzModuleRegistrar registrar("legacy.Player.KzDispacher", [] { return std::any{}; });

std::shared_ptr<KzDispacher> kz_dispacher() {
    return KzSession::get<KzDispacher>("KzDispacher");
}
