/*
 * Sends announcement lists to the chat controller and checks when their texts are shown, by
 * counting matching lines in the system ring. Two clocks must move together: the session clock,
 * against which start and end are compared, and the driver's time, which fires the repeating
 * timers. run() advances both, so tests let time pass through it. A new list replaces the timers
 * of the one before, and destroy() cancels them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/legacy/chat/ChatFixture.hpp"

namespace {

using namespace chat_test;

struct Entry {
    int64_t start;  // relative to the list's arrival
    int64_t end;
    uint32_t interval;
    std::string content;
    std::string link;
};

// Ids are given from 1 in list order, and the controller keys its entries by them, so at(1) finds
// the first. Start and end travel as absolute seconds.
korin::Packet list_packet(int64_t base, const std::vector<Entry>& entries) {
    korin::Packet p(ST_SEND_LOOP_AN_LIST);
    p.writeUint(static_cast<uint32_t>(entries.size()));
    uint32_t id = 1;
    for (const auto& e : entries) {
        p.writeUint(id++);
        p.writeUint(static_cast<uint32_t>(base + e.start));
        p.writeUint(static_cast<uint32_t>(base + e.end));
        p.writeUint(e.interval);
        p.writeString(e.content);
        p.writeString(e.link);
    }
    return incoming(p);
}

class KzLoopAnnounceTest : public ChatFixture {
protected:
    // A quarter second is exact in binary, so adding it up frame after frame brings no rounding
    // drift.
    static constexpr double kDt = 0.25;

    // Runs the frames for `seconds`, moving the device clock with them, and answers the
    // times (since the list) at which the text was shown.
    std::vector<double> run(double seconds, const std::string& text) {
        std::vector<double> shown;
        // Starting from the present count leaves earlier showings out of the answer.
        size_t seen = count(text);
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            elapsed_ += kDt;
            // The session clock counts whole seconds, and it is set before the step so that timers
            // firing in this frame read the new time.
            clock = base_ + static_cast<int64_t>(std::floor(elapsed_));
            driver.step(kDt);
            // Adds one time per new line, so two showings in the same frame are both recorded.
            for (size_t now = count(text); seen < now; ++seen) shown.push_back(elapsed_);
        }
        return shown;
    }
    size_t count(const std::string& text) const {
        size_t n = 0;
        for (const auto& t : system_texts()) n += t == text;
        return n;
    }
    void receive(const std::vector<Entry>& entries) {
        auto p = list_packet(base_, entries);
        chat()->on_loop_announce_list(p);
    }

    int64_t base_ = clock;
    double elapsed_ = 0;
};

TEST_F(KzLoopAnnounceTest, ShowingTimesFollowStartEndAndInterval) {
    struct Case {
        const char* what;
        Entry entry;
        std::vector<double> expected;  // seconds after the list, within one frame
    };
    // Start -100 with interval 60 waits 1 s and then one interval, giving 61, 121 and 181. With
    // the end at 100, the firing at 121 still shows the text and then stops. Interval 0 counts as
    // 1, so the first showing is at 1 + 1 = 2 s.
    const std::vector<Case> cases = {
        {"already running: 1 s, then one interval", {-100, 1000, 60, "run", ""}, {61, 121, 181}},
        {"starts later: the start delay, then one interval", {10, 1000, 60, "later", ""}, {70, 130, 190}},
        {"starts now: next frame, then one interval", {0, 1000, 80, "now", ""}, {80.25, 160.25}},
        {"ended before the list: never", {-100, -1, 60, "gone", ""}, {}},
        {"ends at the list's arrival: never", {-100, 0, 60, "edge", ""}, {}},
        {"ends at 100: the first firing after it is the last", {-100, 100, 60, "last", ""}, {61, 121}},
        {"content and link are joined", {-10, 1000, 100, "go ", "http://x"}, {101}},
        {"interval 0 repeats every second", {-10, 1000, 0, "zero", ""}, {2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Timers of the previous case would go on firing, and the clock has moved on, so both are
        // reset before the next list.
        KzTimerMng::clear_all_timer();
        base_ = clock;
        elapsed_ = 0;
        receive({c.entry});
        // The extra 0.4 s covers the one-frame tolerance yet ends before another repeat: for
        // interval 0 the run stops at 4.25 s, short of 5. Entries that must never show get 300 s
        // to prove it.
        const double span = c.expected.empty() ? 300 : c.expected.back() + 0.4;
        const auto shown = run(span, c.entry.content + c.entry.link);
        ASSERT_EQ(shown.size(), c.expected.size());
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], c.expected[i], 0.26) << i;
    }
}

TEST_F(KzLoopAnnounceTest, AnEndedAnnouncementStopsItsTimer) {
    receive({{-100, 100, 60, "last", ""}});
    EXPECT_EQ(run(400, "last").size(), 2u);
    EXPECT_TRUE(chat()->loop_announce_timer_list_.empty());
}

TEST_F(KzLoopAnnounceTest, ASecondListStopsEveryAnnouncementOfTheFirst) {
    receive({{-100, 1000, 60, "a", ""}, {-100, 1000, 30, "b", ""}});
    EXPECT_EQ(chat()->loop_announce_list_.size(), 2u);
    // "a" is due at 61 s, just inside the 62.
    EXPECT_EQ(run(62, "a").size(), 1u);
    receive({{-100, 1000, 50, "c", ""}});
    ASSERT_EQ(chat()->loop_announce_list_.size(), 1u);
    EXPECT_EQ(chat()->loop_announce_list_.at(1).content_, "c");
    const size_t a = count("a"), b = count("b");
    // Within these 120 s "c" is due after 51 and 101 s. The old timers would have fired too, "b"
    // at 91 s and "a" at 121 s after the first list.
    EXPECT_EQ(run(120, "c").size(), 2u);
    EXPECT_EQ(count("a"), a);
    EXPECT_EQ(count("b"), b);
}

TEST_F(KzLoopAnnounceTest, DestroyCancelsEveryAnnouncement) {
    receive({{-100, 1000, 10, "d", ""}});
    chat()->destroy();
    EXPECT_TRUE(chat()->loop_announce_timer_list_.empty());
    // With interval 10 a surviving timer would show the text several times in this minute.
    EXPECT_TRUE(run(60, "d").empty());
    EXPECT_EQ(KzTimerMng::live_timer_count(), 0u);
}

}  // namespace
