// The guild models and widgets without a server: paging of the guild list and the member list,
// the login-status texts, the contributor ranking, the status texts, the money-tree log, the
// local checks of applying, creating and contributing in their order, the table widget and the
// view stack.
#include <gtest/gtest.h>

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Guild/KzGuildListModel.hpp"
#include "src/legacy/Guild/KzGuildMailView.hpp"
#include "src/legacy/Guild/KzGuildModel.hpp"
#include "src/legacy/Guild/KzTableView.hpp"
#include "src/legacy/Guild/KzViewStack.hpp"
#include "src/legacy/Guild/define_guild_ext.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "tests/legacy/guild/GuildFixture.hpp"

namespace {

using guild_test::incoming;

// A guild-list record as the server writes it.
void write_guild(korin::Packet& p, uint32_t id, const std::string& name, uint32_t members, uint32_t limit) {
    // Every number is a uint and every name a string, in the order the list handler reads them.
    // The limit goes out well before the member count, so the two parameters are written in the
    // opposite order to the signature.
    p.writeUint(id);
    p.writeUint(id);  // rank
    p.writeString(name);
    p.writeString("tenet");
    p.writeString("公告" + name);
    p.writeUint(limit);
    p.writeUint(2);
    p.writeUint(0);
    p.writeUint(500);
    p.writeString("帮主" + name);
    p.writeUint(members);
    p.writeUint(100);
    p.writeUint(1000);
    p.writeUint(4321);
}

// The header is start, count and total, followed by the records. Start counts from 1 and also
// numbers the guilds: guild_page(11, 1, 11) holds one record, with id 11 and the name "帮11".
korin::Packet guild_page(uint32_t start, uint32_t n, uint32_t total) {
    return incoming(ST_GUILD_LIST, [&](korin::Packet& p) {
        p.writeUint(start);
        p.writeUint(n);
        p.writeUint(total);
        for (uint32_t i = 0; i < n; ++i) write_guild(p, start + i, "帮" + std::to_string(start + i), 5, 20);
    });
}

TEST(GuildListModel, PagesComeFromTheTotalAndTheStart) {
    struct Case {
        uint32_t start, total;
        int cur, pages;
    };
    // Ten guilds make a page, so 10 in total is one page and 11 is two, and a page starting at
    // guild 11 is the second. With no guilds the page count is 0 while the current page stays 1.
    for (const Case& c : {Case{1, 0, 1, 0}, Case{1, 10, 1, 1}, Case{1, 11, 1, 2}, Case{11, 11, 2, 2}}) {
        KzGuildListModel model;
        // The count is what remains from start on, at most ten: for start 11 of 11 it is 11 - 10 =
        // 1. The inner min keeps the unsigned subtraction from wrapping when the total is below
        // start - 1.
        auto p = guild_page(c.start, std::min<uint32_t>(c.total - std::min(c.total, c.start - 1), 10), c.total);
        ASSERT_TRUE(model.on_get_guild_list(p));
        EXPECT_EQ(model.cur_page_, c.cur) << c.start << " of " << c.total;
        EXPECT_EQ(model.total_page_, c.pages) << c.start << " of " << c.total;
    }
    // A page claiming two guilds that holds one changes nothing.
    KzGuildListModel model;
    auto cut = incoming(ST_GUILD_LIST, [](korin::Packet& p) {
        p.writeUint(1);
        p.writeUint(2);
        p.writeUint(2);
        write_guild(p, 1, "甲", 1, 2);
    });
    // The model is new, so a list that is still unset shows that the one complete record was not
    // kept either.
    EXPECT_FALSE(model.on_get_guild_list(cut));
    EXPECT_FALSE(model.guild_list_);
}

TEST(GuildListModel, TheMembersTextAndTheStateMark) {
    KzTableRecord open, full;
    // The pairs hold pointers, so the loop fills the two records declared above and not copies of
    // them.
    for (auto [g, n] : {std::pair{&open, 19}, std::pair{&full, 20}}) {
        g->set("guild_member_num", int64_t{n});
        g->set("guild_member_limit", int64_t{20});
        // Both texts are derived here from the two numbers, which must be set first. The mark
        // appears while there is room: 19 of 20 has it, 20 of 20 has an empty text.
        KzGuildListModel::add_guild_extension(*g);
    }
    EXPECT_EQ(open.text("guild_member_num_str"), "19/20");
    EXPECT_EQ(open.text("state"), "申");
    EXPECT_EQ(full.text("state"), "");
}

TEST(GuildModel, MemberPagesLoginTextsAndTheMoneyTreeLog) {
    KzPagedList list;
    // 25 records at ten to a page split into 10, 10 and 5. The records can stay empty because
    // paging looks only at their number.
    for (int i = 0; i < 25; ++i) list.records.push_back(std::make_shared<KzTableRecord>());
    list.add_page_info(10);
    EXPECT_EQ(list.total_page_, 3);
    // cur_page_ counts from 0 in this list, unlike the guild list where the first page is 1. Two
    // steps forward therefore reach page 2, the third and last one with five records.
    ASSERT_TRUE(KzGuildModel::next_page(list));
    const auto third = KzGuildModel::next_page(list);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->size(), 5u);
    EXPECT_FALSE(KzGuildModel::next_page(list)) << "no page after the third";
    EXPECT_EQ(list.cur_page_, 2);
    EXPECT_EQ(list.page_data_->size(), 5u) << "the third stays shown";
    ASSERT_TRUE(KzGuildModel::pre_page(list));
    EXPECT_EQ(list.cur_page_, 1);

    // The present is passed in, so the limits can be tested to the second without a clock.
    const int64_t now = 1'000'000'000;
    struct Case {
        int64_t status, ago;
        const char* text;
    };
    // Status 1 wins over a last login ten days back. Otherwise the elapsed time picks the text,
    // and each limit belongs to the next range: 86399 seconds is within one day, 86400 is already
    // within three, and exactly seven days is over seven. A login 50 seconds in the future counts
    // as within one day.
    for (const Case& c : {Case{1, 10 * 86400, "在线"}, Case{0, 86399, "一天之内"}, Case{0, 86400, "三天之内"},
                          Case{0, 3 * 86400, "五天之内"}, Case{0, 6 * 86400, "七天之内"},
                          Case{0, 7 * 86400, "七天以上"}, Case{0, -50, "一天之内"}})
        EXPECT_EQ(KzGuildModel::get_login_status_str(c.status, now - c.ago, now), c.text) << c.ago;

    // The log is joined back to front, so the last entry comes out on top, and each line ends in a
    // newline, the final one included.
    EXPECT_EQ(KzGuildModel::log_text({"a", "b", "c"}), "c\nb\na\n");
}

// These tests need the session, the own character and the capturing socket. The suite has its own
// name because googletest does not let TEST and TEST_F share one.
class GuildModelTest : public guild_test::GuildTest {};

TEST_F(GuildModelTest, TheContributorRankingDropsEmptyRowsAndKeepsTheOwnRow) {
    auto model = guild->guild_model_;
    // Sends the rows through the real handler as a count followed by id, name and total for each,
    // and returns the ranked list that it produces.
    auto rows = [&](std::vector<std::tuple<uint32_t, const char*, uint32_t>> list) {
        auto p = incoming(ST_GUILD_CONTRIBUTION_LIST, [&](korin::Packet& w) {
            w.writeUint(static_cast<uint32_t>(list.size()));
            for (auto& [id, name, total] : list) {
                w.writeUint(id);
                w.writeString(name);
                w.writeUint(total);
            }
        });
        return model->on_get_contribution_list(p);
    };
    // The row with a total of 0 and the row with id 0 drop out, although the latter has 90 points.
    // The other three are sorted by total, 700, 300 and 50, and numbered from 1, so the own row
    // moves from second place in the packet to rank 1.
    const auto ranked = rows({{3, "丙", 50}, {OWN_PLAYER, "悟空", 700}, {4, "丁", 0}, {0, "无名", 90}, {5, "戊", 300}});
    ASSERT_TRUE(ranked);
    ASSERT_EQ(ranked->size(), 3u);
    EXPECT_EQ((*ranked)[0]->text("name"), "悟空");
    EXPECT_EQ((*ranked)[2]->text("contribution_rank"), "3");
    ASSERT_TRUE(model->my_contribution_);
    EXPECT_EQ(model->my_contribution_->text("contribution_rank"), "1");
    // With its only row dropped, the result is a list that is present but empty.
    const auto empty = rows({{3, "丙", 0}});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(model->my_contribution_) << "kept until the data is cleared";
    model->clear_data();
    EXPECT_FALSE(model->my_contribution_);
}

TEST_F(GuildModelTest, StatusTextsByTypeAndFlag) {
    auto model = guild->guild_model_;
    using namespace guild_data;
    struct Case {
        uint32_t type, flag;
        std::string text;
    };
    // Applying and leaving choose their text by the flag, while a kick notice says the same even
    // with FLAG_NO_RIGHT. Types and flags without a text, such as the member list or flag 999,
    // still give a status, only with an empty text.
    const Case cases[] = {{STATUS_APPLY, SUCCESS, "发送申请成功，请等待帮主确认！"},
                          {STATUS_APPLY, FLAG_GUILD_FULL, msg_of(FLAG_GUILD_FULL)},
                          {STATUS_EXIT, SUCCESS, "您已经退出帮派"},
                          {STATUS_EXIT, FLAG_CHIEF_STAYS, msg_of(FLAG_CHIEF_STAYS)},
                          {STATUS_KICKED, FLAG_NO_RIGHT, "您已经被踢出了帮派"},
                          {STATUS_KICK_DONE, SUCCESS, "已成功将玩家踢出帮派"},
                          {STATUS_MEMBERS, SUCCESS, ""},
                          {STATUS_INFO, 999, ""}};
    for (const Case& c : cases) {
        auto p = incoming(ST_GUILD_STATUS, [&](korin::Packet& w) {
            w.writeUint(c.type);
            w.writeUint(c.flag);
        });
        const auto status = model->on_guildop_status(p);
        ASSERT_TRUE(status) << c.type;
        EXPECT_EQ(status->text, c.text) << c.type << "/" << c.flag;
    }
    // Types 2 and 3 carry a name and type 6 a position, read and not shown.
    auto named = incoming(ST_GUILD_STATUS, [](korin::Packet& w) {
        w.writeUint(STATUS_ACCEPTED);
        w.writeUint(SUCCESS);
        w.writeString("八戒");
    });
    EXPECT_TRUE(model->on_guildop_status(named));
    auto unnamed = incoming(ST_GUILD_STATUS, [](korin::Packet& w) {
        w.writeUint(STATUS_POSITION);
        w.writeUint(SUCCESS);
    });
    EXPECT_FALSE(model->on_guildop_status(unnamed)) << "type 6 without its position is cut short";
}

TEST_F(GuildModelTest, LocalChecksRefuseInTheirOrderAndSendNothing) {
    auto model = guild->guild_model_;
    KzTableRecord full;
    full.set("guild_id", int64_t{8});
    full.set("guild_member_num", int64_t{20});
    full.set("guild_member_limit", int64_t{20});
    // A copy, so lowering its member count below leaves the other record at 20 of 20.
    KzTableRecord open = full;
    open.set("guild_member_num", int64_t{3});

    // At level 30 the full guild fails two checks at once, and the text that comes back shows
    // which one runs first.
    own->level_ = 30;
    EXPECT_EQ(model->apply_guild(own.get(), full).second, "该帮会成员已满，请等待帮派升级或者选择其他帮派。")
        << "a full guild before the level";
    EXPECT_EQ(model->apply_guild(own.get(), open).second, "您还未到达35级，请努力升级后再加入帮派。");
    // Level 35 itself is enough, so the only thing left to refuse the request is the guild the
    // character is already in.
    own->level_ = 35;
    own->guild_id_ = 4;
    EXPECT_EQ(model->apply_guild(own.get(), open).second, "您已经加入帮派，不可以再次加入。");
    EXPECT_EQ(sent(PT_GUILD_APPLY), 0u);
    // With the last obstacle gone the same call sends its packet, and the count of exactly one
    // confirms that the refusals before it sent none. The packet begins with the guild_id of the
    // record.
    own->guild_id_ = 0;
    EXPECT_TRUE(model->apply_guild(own.get(), open).first);
    ASSERT_EQ(sent(PT_GUILD_APPLY), 1u);
    EXPECT_EQ(capture.last(PT_GUILD_APPLY)->readUint(), 8u);

    // One silver short is refused and the exact price is accepted, so the comparison includes the
    // price itself.
    own->silver_ = static_cast<int>(guild_data::GUILD_VALUE_CREATE_SILVER - 1);
    EXPECT_EQ(model->send_create_guild("花果山", "").second, guild_data::GUILD_TIPS_CREATE_NO_ENOUGH_SILVER);
    own->silver_ = static_cast<int>(guild_data::GUILD_VALUE_CREATE_SILVER);
    EXPECT_TRUE(model->send_create_guild("花果山", "").first);
    ASSERT_EQ(sent(PT_GUILD_CREATE), 1u);
    auto create = capture.last(PT_GUILD_CREATE);
    EXPECT_EQ(create->readUint(), 0u);
    EXPECT_EQ(create->readString(), "花果山");
    EXPECT_EQ(create->readString(), "");

    using guild_data::CONTRIBUTION_TYPE_GOLD;
    using guild_data::CONTRIBUTION_TYPE_SILVER;
    // Each purse is one short of what is offered: 999999 silver against 1000000, and 9 gold
    // against 10. Type 7 is neither currency and gets the tip for an invalid operation.
    own->silver_ = 999999;
    own->gold_ = 9;
    EXPECT_EQ(model->add_contribution(CONTRIBUTION_TYPE_SILVER, 1000000).second,
              guild_data::GUILD_TIPS_CONTRIBUTION_NO_ENOUGH_SILVER);
    EXPECT_EQ(model->add_contribution(CONTRIBUTION_TYPE_GOLD, 10).second,
              guild_data::GUILD_TIPS_CONTRIBUTION_NO_ENOUGH_GOLD);
    EXPECT_EQ(model->add_contribution(7, 10).second, guild_data::GUILD_TIPS_OPERAT_INVALID);
    EXPECT_EQ(sent(PT_GUILD_ADD_CONTRIBUTION), 0u);
    own->silver_ = 1000000;
    EXPECT_TRUE(model->add_contribution(CONTRIBUTION_TYPE_SILVER, 1000000).first);
    ASSERT_EQ(sent(PT_GUILD_ADD_CONTRIBUTION), 1u);
    auto add = capture.last(PT_GUILD_ADD_CONTRIBUTION);
    // The packet carries the currency type, a zero and then the amount.
    EXPECT_EQ(add->readUint(), CONTRIBUTION_TYPE_SILVER);
    EXPECT_EQ(add->readUint(), 0u);
    EXPECT_EQ(add->readUint(), 1000000u);

    // Appointing is the chief's: a deputy sends nothing.
    own->guild_id_ = 4;
    own->guild_position_ = static_cast<int>(guild_data::GUILD_DEPUTY_CHIEF);
    model->change_position(9u, guild_data::GUILD_DEPUTY_CHIEF);
    EXPECT_EQ(sent(PT_GUILD_CHANGE_POSITION), 0u);
    // Kicking and appointing are separate rights: the deputy who was just refused an appointment
    // may still kick.
    EXPECT_TRUE(model->get_can_kick());
    own->guild_position_ = static_cast<int>(guild_data::GUILD_CHIEF);
    model->change_position(9u, guild_data::GUILD_DEPUTY_CHIEF);
    EXPECT_EQ(sent(PT_GUILD_CHANGE_POSITION), 1u);
}

TEST_F(GuildModelTest, AnOwnGuildRecordOfMinusOneReadsNothingMore) {
    auto model = guild->guild_model_;
    // The packet holds the id and nothing else, so a handler that went on to the other fields
    // would run out of data. The record is still stored with its -1, which is why guild_ can be
    // read below while get_cur_player_guild() gives nothing.
    auto none = incoming(ST_GUILD_INFO, [](korin::Packet& p) { p.writeInt(-1); });
    ASSERT_TRUE(model->on_get_guild_info(none));
    EXPECT_FALSE(model->get_cur_player_guild());
    EXPECT_EQ(model->guild_->number("guild_id"), -1);
}

TEST_F(GuildModelTest, TheTableSelectsItsFirstRowAtEachBindingAndReportsTaps) {
    auto table = KzTableView::create(563, 375);
    table->set_position(100, 100);
    mng->get_current_scene()->add_child(table, SHOW_LAYER_VIEW);
    const KzTableHeader header{{"rank", "排名", 80, 46, std::nullopt},
                               {"guild_name", "名称", 147, 46, std::nullopt},
                               {"gs_total", "战力", 130, 46, std::nullopt},
                               {"guild_member_num_str", "成员", 130, 46, std::nullopt},
                               {"state", "状态", 70, 46, 2}};
    std::vector<KzTableRecordPtr> reported;
    table->register_click_item_call_back([&](const KzTableRecordPtr& r) { reported.push_back(r); });
    // Rows before a header: none.
    KzTableRecords three;
    // Only two of the five columns have a value in these rows. A row still gets a cell for each
    // column, as the child counts further down show.
    for (int i = 1; i <= 3; ++i) {
        auto r = std::make_shared<KzTableRecord>();
        r->set("rank", int64_t{i});
        r->set("gs_total", int64_t{0});
        three.push_back(r);
    }
    table->bind_data(three);
    EXPECT_TRUE(table->bind_data_items_.empty());
    EXPECT_TRUE(reported.empty());

    // Binding builds the rows under keys that start at 1, selects the first and reports it through
    // the callback without any tap. The record reported is the same object that was bound, so the
    // pointers can be compared.
    table->bind(header, three);
    EXPECT_DOUBLE_EQ(table->header_width_, 562) << "557 and five one-pixel gaps";
    ASSERT_EQ(table->bind_data_items_.size(), 3u);
    EXPECT_DOUBLE_EQ(table->bind_data_items_.at(1)->width_, 557);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], three[0]);
    EXPECT_EQ(table->get_selected_data(), three[0]);
    // Only the last row has no line under it: a row holds its cells and, but for the last, a line.
    EXPECT_EQ(table->bind_data_items_.at(1)->children().size(), 6u);
    EXPECT_EQ(table->bind_data_items_.at(3)->children().size(), 5u);

    // A tap on the second row, and again on it.
    tap(*table->bind_data_items_.at(2));
    tap(*table->bind_data_items_.at(2));
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[2], three[1]);
    EXPECT_EQ(table->get_selected_data(), three[1]);

    // No list and an empty list differ: the first leaves the rows as they are, the second removes
    // them together with the selection.
    table->bind_data(std::nullopt);
    EXPECT_EQ(table->bind_data_items_.size(), 3u) << "nothing bound keeps the rows";
    table->bind_data(KzTableRecords{});
    EXPECT_TRUE(table->bind_data_items_.empty());
    EXPECT_FALSE(table->get_selected_data());
    EXPECT_EQ(reported.size(), 3u) << "an empty list reports nothing";
    // The callback refers to the local vector, so the table must leave the scene before the test
    // returns.
    table->remove_from_parent();
}

TEST_F(GuildModelTest, TheViewStackShowsOnlyItsTop) {
    auto parent = mng->get_current_scene();
    KzViewStack stack(parent);
    EXPECT_FALSE(stack.pop_view()) << "an empty stack pops nothing";
    std::vector<std::shared_ptr<KzLayer>> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(std::make_shared<KzLayer>());
        // Each push takes the view below off the parent but keeps it in the stack, so only the
        // newest has a parent. Positions count from 1 at the bottom, which puts the third view at
        // 3.
        stack.push_view(views.back());
    }
    EXPECT_EQ(stack.index_of(views[2].get()), 3);
    EXPECT_FALSE(views[0]->get_parent());
    EXPECT_FALSE(views[1]->get_parent());
    EXPECT_EQ(views[2]->get_parent(), parent);
    EXPECT_EQ(stack.pop_view(), views[2]);
    EXPECT_EQ(views[1]->get_parent(), parent) << "the one below comes back";
    stack.push_view(views[2]);
    stack.remove_all_view();
    for (auto& v : views) EXPECT_FALSE(v->get_parent());
    EXPECT_EQ(stack.size(), 0u);
}

TEST(GuildMailView, TheLastEntryOfTheOperationTextNamesTheApplicant) {
    // Entries are separated by semicolons and their fields by commas. The second field of the last
    // entry is the player, here 200 and not 100, and it is kept as text. An empty text leaves the
    // id unset.
    const auto info = KzMailModel::parse_op_text("1,100;1,200");
    EXPECT_EQ(info.player_id_, "200");
    EXPECT_FALSE(KzMailModel::parse_op_text("").player_id_);
}

}  // namespace
