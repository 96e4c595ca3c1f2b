#pragma once
// One friend of the player's friend list, with the private messages exchanged with that
// friend in this login (oldest first), and the result and answer codes of the friend
// protocol (shared with the game server).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Misc/KzChatText.hpp"

class KzFriendModel {
public:
    static constexpr int FRIEND_RESPONSE_AGREE = 1;
    static constexpr int FRIEND_RESPONSE_DISAGREE = 0;
    static constexpr int FRIEND_TYPE_FRIEND = 1;
    static constexpr int SUCCESS = 0;
    static constexpr int FAILED = 10001;
    static constexpr int IN_FRIEND_LIST = 11;
    static constexpr int IN_REQUEST_LIST = 16;
    static constexpr int OUT_FRIEND_FUNCTION = 18;
    static constexpr int EXTEND_MAX_FRIEND_NUM_LIMIT = 19;
    static constexpr int PLAYER_IS_NOT_ONLINE = 51;

    void clear_msg() { msg_list_.clear(); }
    void append_msg(std::shared_ptr<KzChatMsgModel> msg) { msg_list_.push_back(std::move(msg)); }

    uint32_t id_ = 0;
    uint32_t friend_level_ = 0;
    std::string name_;
    uint32_t level_ = 0;
    uint32_t sex_ = 0;
    uint32_t job_ = 0;
    uint32_t online_ = 0;
    int num_ = 0;
    uint32_t line_ = 1;
    uint32_t res_id_ = 1;
    int guild_id_ = 0;
    std::string guild_name_;
    uint32_t vip_ = 0;
    std::vector<std::shared_ptr<KzChatMsgModel>> msg_list_;
    bool has_loaded_msg_ = false;
};

using KzFriendModelPtr = std::shared_ptr<KzFriendModel>;
