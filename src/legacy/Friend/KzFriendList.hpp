#pragma once
// The player's friends for one login: at most one record per player id. Records enter
// through the merge (a record with a known id takes the old one's place, else it is
// appended) and leave only through a deletion.
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Friend/KzFriendModel.hpp"

class KzFriendList {
public:
    void append_new_friend_model(KzFriendModelPtr model);
    KzFriendModelPtr get_friend_model_by_id(uint32_t id) const;
    std::optional<size_t> get_friend_index_by_id(uint32_t id) const;
    KzFriendModelPtr get_friend_model_by_name(const std::string& name) const;
    // Puts the record in place of the one with its id; nothing when the id is unknown.
    void update_friend_model(KzFriendModelPtr model);
    // The merge of a received record: num_ to 0, then replace or append.
    void merge(KzFriendModelPtr model);
    void delete_friend_model(uint32_t id);
    void clear() { friend_list_.clear(); }
    bool has_friend(uint32_t id) const { return get_friend_index_by_id(id).has_value(); }
    bool has_friend_name(const std::string& name) const { return get_friend_model_by_name(name) != nullptr; }
    // Online before offline, then by ascending id.
    void sort_online();

    std::vector<KzFriendModelPtr> friend_list_;
};
