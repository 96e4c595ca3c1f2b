#pragma once
// A town on screen with the social members in the session and the game socket connected to a
// capture of the social requests: the world fixture's town, its link moved to a capture that
// keeps every request of the social features.
#include <memory>
#include <vector>

#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/Friend/KzNearbyFriendController.hpp"
#include "src/legacy/GameChat/KzDelayMsgController.hpp"
#include "src/legacy/Gm/KzGmController.hpp"
#include "src/legacy/Interaction/KzInteractionController.hpp"
#include "src/legacy/Mail/KzMailController.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Mutual/KzMutualView.hpp"
#include "src/legacy/Team/KzTeamController.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace social_test {

inline const std::vector<uint16_t>& SOCIAL_TYPES() {
    static const std::vector<uint16_t> types{
        PT_GET_FRIEND_LIST,  PT_REQUEST_FRIEND,    PT_AGREE_ADD_FRIEND, PT_DELETE_RELATIONSHIP,
        PT_PRIVATE_CHAT_ID,  PT_CHAT_HISTORY,      PT_GET_MAIL_LIST,    PT_GET_MAIL_INFO,
        PT_DELETE_MAIL,      PT_GET_MAIL_ITEM,     PT_SEND_GM,          PT_TEAM_REQUEST_INVITE_TEAM,
        PT_TEAM_REQUEST_JOIN_TEAM, PT_TEAM_KICK_TEAM, PT_TEAM_LEAVE_TEAM, PT_TEAM_RETURN_INVITE_TEAM,
        PT_TEAM_RECRUIT_GET_INFO, PT_GUILD_APPLY_CONFIRM, PT_GET_ALL_NPC};
    return types;
}

class SocialTown : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        KzSession::make_members({"KzAlertController", "KzDelayMsgController", "KzFriendController",
                                 "KzNearbyFriendController", "KzTeamController", "KzMailController",
                                 "KzInteractionController", "KzMutualController", "KzGmController",
                                 "KzOpenController"});
        ASSERT_GT(social_port_ = social.start(), 0);
        ASSERT_TRUE(g_socket()->connect("127.0.0.1", social_port_));
        ASSERT_TRUE(until([&] { return social.links() == 1 && g_socket()->core_->get_socket()->isConnected(); }));
        teleport_to(101);
    }
    // Everything sent so far has reached the capture.
    void flush_social() {
        const uint32_t mark = ++marks_;
        ASSERT_TRUE(world_test::send_mark(PT_GET_ALL_NPC, mark));
        ASSERT_TRUE(until([&] { return social.marked(PT_GET_ALL_NPC, mark); }));
    }
    // The alert on the top layer showing the text, or none.
    static std::shared_ptr<KzAlert> alert_showing(const std::string& text);
    // An incoming packet of the type written by `write`.
    static korin::Packet in(uint16_t type, const std::function<void(korin::Packet&)>& write) {
        return world_test::incoming(type, write);
    }

    // Another player comes into view in town: a figure of that id, level 30, job 2.
    void other_in_view(int player, const std::string& name, int team = 0) {
        auto p = in(ST_PLAYER_ENTER_AOI, [&](korin::Packet& w) {
            w.writeUint(static_cast<uint32_t>(player + 1000));  // object id
            w.writeUint(20);
            w.writeUint(12);
            w.writeUint(static_cast<uint32_t>(player));
            w.writeUbyte(30);
            w.writeUbyte(200);
            for (int i = 0; i < 5; ++i) w.writeInt(0);  // hit points, title, clothing, mount
            w.writeUbyte(0);
            w.writeUbyte(0);
            w.writeUint(0);  // arena rank
            w.writeUint(static_cast<uint32_t>(team));
            w.writeUbyte(1);
            w.writeUint(2);
            w.writeString(name);
            w.writeString("");
            w.writeUint(0);
        });
        controller->on_player_enter_aoi(p);
        settle(5);
    }

    world_test::Capture social{SOCIAL_TYPES()};
    int social_port_ = 0;
};

inline std::shared_ptr<KzAlert> SocialTown::alert_showing(const std::string& text) {
    auto layers = kz_layer_mng();
    auto top = layers ? layers->get_layer(SHOW_LAYER_TOP) : nullptr;
    if (!top) return nullptr;
    for (const auto& [raw, child] : top->children())
        if (auto alert = std::dynamic_pointer_cast<KzAlert>(child);
            alert && alert->msg_label_ && alert->msg_label_->get_string() == text)
            return alert;
    return nullptr;
}

}  // namespace social_test
