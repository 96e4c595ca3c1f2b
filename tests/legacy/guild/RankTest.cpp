// The leaderboards in a logged-in town: the window asks for a board at each opening and for
// another board at its first selection only; rows are built over timer ticks and a board that
// arrives early is drawn as its rows appear; the tie rule, the coins column and the own place;
// row selection by touch and the worship with its limit of five.
#include <gtest/gtest.h>

#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzTagBar.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Rank/KzRankModel.hpp"
#include "src/legacy/Rank/KzRankView.hpp"
#include "tests/legacy/guild/GuildFixture.hpp"

namespace {

// Plays the server's side of the leaderboards: board and kisses encode replies and deliver them,
// while the tests read the window's labels, the stored model and the captured requests. The window
// is reached through the ranks controller, which holds it in view_ from open_view until close.
// Rows appear only as timers run, so a test that taps or reads a row must step the driver first.
// Captured requests add up over a whole test, across closed and reopened windows.
struct Row {
    uint32_t id;
    const char* name;
    uint32_t level, gs, gold;
};

class RankTest : public guild_test::GuildTest {
protected:
    // The fields go out in the order the reply is read: table, own place, row count, then id,
    // name, level, gs and gold for each row. The count is taken from the list, so a reply built
    // here is always complete; the cut reply at the end writes its own packet.
    void board(uint32_t tbl, uint32_t mine, const std::vector<Row>& rows) {
        deliver(ST_RANK_ANS, [&](korin::Packet& p) {
            p.writeUint(tbl);
            p.writeUint(mine);
            p.writeUint(static_cast<uint32_t>(rows.size()));
            for (const auto& r : rows) {
                p.writeUint(r.id);
                p.writeString(r.name);
                p.writeUint(r.level);
                p.writeUint(r.gs);
                p.writeUint(r.gold);
            }
        });
    }
    void kisses(uint32_t n) {
        deliver(ST_RANK_KISS, [&](korin::Packet& p) { p.writeUint(n); });
    }
    // Ticks of the 0.01 s timers.
    void ticks(int n) {
        // A step slightly longer than the 0.01 s interval lets the timer come due on each one,
        // where an exact 0.01 could fall short by rounding.
        for (int i = 0; i < n; ++i) driver.step(0.011);
    }
    // The returned pointer keeps the window object alive after close, when the controller has
    // already let go of its own.
    std::shared_ptr<KzRankView> open() {
        ranks->open_view();
        return ranks->view_;
    }
    // Reads the table number at the head of each captured request, oldest first. The list is never
    // cleared, so a later call repeats the earlier requests before the new ones.
    std::vector<uint32_t> tables_asked() {
        flush();
        std::vector<uint32_t> out;
        for (auto& p : capture.of(PT_RANK_REQ)) {
            korin::PacketReader in(p);
            out.push_back(in.readUint());
        }
        return out;
    }
    // Indexes the built rows without a check, so n must not exceed the rows present; the caller
    // asserts the size first.
    static std::vector<std::string> shown_ranks(const KzRankView& view, size_t n) {
        std::vector<std::string> out;
        for (size_t i = 0; i < n; ++i) out.push_back(text(view.rank_obj_[i].rank_ttf));
        return out;
    }
    void select_tab(KzRankView& view, int tag) {
        tap(*view.tag_bar_->btn_list_.at(tag));
    }
};

// Sorted by level and chosen for ties: level 58 stands three times in a row, gs 800 twice in a
// row, and gold 10000 twice but in rows 2 and 5.
const std::vector<Row> kLevels = {{1, "甲", 60, 900, 9999}, {2, "乙", 58, 800, 10000}, {3, "丙", 58, 800, 19999},
                                  {4, "丁", 58, 700, 1239999}, {5, "戊", 50, 600, 10000}};

TEST_F(RankTest, TheTieRuleComparesOnlyTheBoardsFieldWithTheRowAbove) {
    std::vector<KzRankRow> rows;
    for (const auto& r : kLevels) rows.push_back({r.id, r.name, r.level, r.gs, r.gold});
    using Ranks = std::vector<int>;
    EXPECT_EQ(KzRankView::rank_numbers(1, rows), (Ranks{1, 2, 3, 4, 5})) << "the arena shows the position";
    // Levels 60, 58, 58, 58, 50: an equal row repeats the number above it, and the next different
    // one takes its position, so 5 follows 2.
    EXPECT_EQ(KzRankView::rank_numbers(2, rows), (Ranks{1, 2, 2, 2, 5})) << "level";
    // Gold is compared in full, not as shown: 10000 and 19999 both read 1万 yet rank 2 and 3.
    EXPECT_EQ(KzRankView::rank_numbers(3, rows), (Ranks{1, 2, 3, 4, 5})) << "wealth: 10000 twice but apart";
    EXPECT_EQ(KzRankView::rank_numbers(4, rows), (Ranks{1, 2, 2, 4, 5})) << "power";
    struct Case {
        uint32_t gold;
        const char* shown;
    };
    // Below 10000 the number is shown whole; from there on the ten thousands are counted and the
    // rest dropped, so 19999 gives 1 and 1239999 gives 123.
    for (const Case& c : {Case{0, "0"}, Case{9999, "9999"}, Case{10000, "1万"}, Case{19999, "1万"},
                          Case{1239999, "123万"}})
        EXPECT_EQ(KzRankView::gold_text(c.gold), c.shown) << c.gold;
    EXPECT_EQ(KzRankView::my_rank_text(0), "未上榜");
    EXPECT_EQ(KzRankView::my_rank_text(7), "7");
}

TEST_F(RankTest, ABoardThatArrivesBeforeItsRowsIsDrawnAsTheyAppear) {
    auto view = open();
    ASSERT_TRUE(view);
    EXPECT_EQ(text(view->my_rank_ttf_), "未上榜");
    EXPECT_EQ(text(view->kiss_ttf_), "") << "blank until the first redraw";
    EXPECT_TRUE(view->rank_obj_.empty()) << "rows come one per tick, none at the opening";
    // The own place 7 lies beyond the five rows sent, so the label can only come from the reply's
    // own field.
    board(2, 7, kLevels);
    EXPECT_TRUE(view->rank_obj_.empty()) << "a reply builds no rows itself";
    EXPECT_FALSE(view->rank_obj_.size() > 0 && view->rank_obj_[0].rank_ttf->get_is_visible().value_or(false));
    ticks(10);
    ASSERT_GE(view->rank_obj_.size(), 5u);
    EXPECT_EQ(shown_ranks(*view, 5), (std::vector<std::string>{"1", "2", "2", "2", "5"}))
        << "the reply's board, whatever tab is selected";
    EXPECT_EQ(text(view->rank_obj_[3].name_ttf), "丁");
    EXPECT_EQ(text(view->rank_obj_[3].gold_ttf), "123万");
    EXPECT_TRUE(view->rank_obj_[4].gold_ttf->get_is_visible().value_or(false));
    EXPECT_EQ(text(view->my_rank_ttf_), "7") << "the own place as sent, without the tie rule";
    EXPECT_EQ(text(view->kiss_ttf_), "0/5");
    EXPECT_EQ(tables_asked(), std::vector<uint32_t>{1}) << "the arena board at the opening, nothing more";
    ticks(60);
    EXPECT_EQ(view->rank_obj_.size(), 50u);
    EXPECT_FALSE(view->load_timer_) << "the builder stops after the 50th row";
    EXPECT_FALSE(view->rank_obj_[5].rank_ttf->get_is_visible().value_or(false)) << "rows past the board stay hidden";

    // An empty board empties the list and still sets the own place.
    board(2, 0, {});
    EXPECT_FALSE(view->rank_obj_[0].rank_ttf->get_is_visible().value_or(false));
    EXPECT_EQ(text(view->my_rank_ttf_), "未上榜");
    view->close();
    EXPECT_FALSE(ranks->view_);
}

TEST_F(RankTest, EachTabAsksOnceAWindowAndReopeningAsksForTheArenaAgain) {
    auto view = open();
    // More ticks than the 50 rows need, so the list is complete before the first reply is drawn.
    ticks(60);
    board(1, 0, {{9, "悟空", 12, 100, 5}});
    select_tab(*view, 3);
    EXPECT_EQ(tables_asked(), (std::vector<uint32_t>{1, 3}));
    board(3, 1, {{9, "悟空", 12, 100, 5}, {10, "八戒", 11, 90, 3}});
    select_tab(*view, 1);
    select_tab(*view, 1);
    // Table 3 filled two rows, so going back to the one-row table 1 must also hide the second.
    EXPECT_EQ(text(view->rank_obj_[0].name_ttf), "悟空") << "tab 1 redrawn from the model";
    EXPECT_FALSE(view->rank_obj_[1].name_ttf->get_is_visible().value_or(false));
    select_tab(*view, 3);
    EXPECT_EQ(tables_asked(), (std::vector<uint32_t>{1, 3})) << "no second request for table 3";
    ticks(2);
    EXPECT_EQ(text(view->rank_obj_[1].name_ttf), "八戒") << "table 3 from the stored rows";
    view->close();

    auto again = open();
    EXPECT_EQ(tables_asked(), (std::vector<uint32_t>{1, 3, 1}));
    again->close();
}

TEST_F(RankTest, WorshipNeedsATouchedRowAndStopsAtFive) {
    auto view = open();
    ticks(60);
    board(1, 0, kLevels);
    ticks(2);
    tap(*view->kiss_btn_);
    EXPECT_EQ(sent(PT_RANK_KISS), 0u) << "no row selected";

    // A touch on the second row's strip selects it and lights only its strip.
    tap(*view->rank_obj_[1].highlight);
    // The selection counts from 1, while rank_obj_ counts from 0.
    EXPECT_EQ(view->select_idx_, 2);
    EXPECT_TRUE(view->rank_obj_[1].highlight->get_is_visible().value_or(false));
    EXPECT_FALSE(view->rank_obj_[0].highlight->get_is_visible().value_or(false));
    tap(*view->kiss_btn_);
    ASSERT_EQ(sent(PT_RANK_KISS), 1u);
    auto kiss = capture.last(PT_RANK_KISS);
    EXPECT_EQ(kiss->readUint(), 1u) << "the selected tab";
    EXPECT_EQ(kiss->readUint(), 2u) << "the selected row";
    EXPECT_EQ(text(view->kiss_ttf_), "0/5") << "nothing changes before the reply";

    kisses(5);
    EXPECT_EQ(text(view->kiss_ttf_), "5/5");
    EXPECT_FALSE(view->kiss_btn_->get_enable());
    tap(*view->kiss_btn_);
    EXPECT_EQ(sent(PT_RANK_KISS), 1u) << "at the limit a press sends nothing";
    view->close();
    // The count lives in the model: a new window shows it at its first redraw.
    auto again = open();
    ticks(60);
    board(1, 0, kLevels);
    EXPECT_EQ(text(again->kiss_ttf_), "5/5");
    EXPECT_FALSE(again->kiss_btn_->get_enable());
    again->close();
}

TEST_F(RankTest, RepliesWithNoWindowOnlyFillTheModelAndACutReplyChangesNothing) {
    board(4, 3, {{1, "甲", 1, 2, 3}});
    kisses(2);
    auto model = ranks->get_model();
    ASSERT_TRUE(model->get_rank(4));
    EXPECT_EQ(model->get_rank(4)->size(), 1u);
    EXPECT_EQ(model->get_my_rank(4), 3u);
    EXPECT_EQ(model->get_kiss(), 2u);
    EXPECT_EQ(model->get_rank(2), nullptr);
    // A reply claiming three rows that holds one leaves the board as it was.
    deliver(ST_RANK_ANS, [](korin::Packet& p) {
        // The header claims three rows but the data ends after the first. Its own place, 1,
        // differs from the stored 3, so a reader that saved the header before reading all the rows
        // would show up in the checks below.
        p.writeUint(4);
        p.writeUint(1);
        p.writeUint(3);
        p.writeUint(1);
        p.writeString("甲");
        p.writeUint(1);
        p.writeUint(2);
        p.writeUint(3);
    });
    EXPECT_EQ(model->get_my_rank(4), 3u);
    EXPECT_EQ(model->get_rank_num(4), 1u);
}

}  // namespace
