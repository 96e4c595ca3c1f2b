/*
 * Keeps the friend records in one vector and finds them by linear search. The id lookup yields an
 * index, and replacing, deleting and merging all build on it, so they touch only the first record
 * with a given id.
 */
#include "src/legacy/Friend/KzFriendList.hpp"

#include <algorithm>

#include "src/legacy/ModuleRegistry.hpp"

void KzFriendList::append_new_friend_model(KzFriendModelPtr model) {
    if (model) friend_list_.push_back(std::move(model));
}

KzFriendModelPtr KzFriendList::get_friend_model_by_id(uint32_t id) const {
    const auto index = get_friend_index_by_id(id);
    // Index 0 is a valid hit, so the test is on the optional and not on the number.
    return index ? friend_list_[*index] : nullptr;
}

std::optional<size_t> KzFriendList::get_friend_index_by_id(uint32_t id) const {
    for (size_t i = 0; i < friend_list_.size(); ++i)
        if (friend_list_[i]->id_ == id) return i;
    return std::nullopt;
}

KzFriendModelPtr KzFriendList::get_friend_model_by_name(const std::string& name) const {
    for (const auto& f : friend_list_)
        if (f->name_ == name) return f;
    return nullptr;
}

void KzFriendList::update_friend_model(KzFriendModelPtr model) {
    if (!model) return;
    // Swaps the pointer within its slot, so the order stays; whoever still holds the old record
    // keeps that old object.
    if (const auto index = get_friend_index_by_id(model->id_)) friend_list_[*index] = std::move(model);
}

void KzFriendList::merge(KzFriendModelPtr model) {
    if (!model) return;
    model->num_ = 0;
    if (has_friend(model->id_))
        update_friend_model(std::move(model));
    else
        append_new_friend_model(std::move(model));
}

void KzFriendList::delete_friend_model(uint32_t id) {
    if (const auto index = get_friend_index_by_id(id))
        friend_list_.erase(friend_list_.begin() + static_cast<std::ptrdiff_t>(*index));
}

void KzFriendList::sort_online() {
    // Larger online_ values come first, then smaller ids: offline 7, online 9 and online 3 become
    // 3, 9, 7.
    std::stable_sort(friend_list_.begin(), friend_list_.end(), [](const auto& a, const auto& b) {
        if (a->online_ != b->online_) return a->online_ > b->online_;
        return a->id_ < b->id_;
    });
}

namespace {
const KzModuleRegistrar reg_list("legacy.Friend.KzFriendList", [] { return std::any{}; });
const KzModuleRegistrar reg_model("legacy.Friend.KzFriendModel", [] { return std::any{}; });
}  // namespace
