#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GameChat/KzRollAnnountView.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/Misc/KzClippingNode.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "tests/legacy/chat/ChatFixture.hpp"

namespace {

using namespace chat_test;

struct Shown {
    std::string text;
    double x;
};

class KzRollAnnountViewTest : public ChatFixture {
protected:
    KzRollAnnountViewTest() { init_global_visibel_rect(); }

    void talk(const std::string& name, const std::string& text) {
        auto p = chat_packet(name, text);
        chat()->on_chat(p);
    }
    std::shared_ptr<KzRollAnnountView> banner() const { return chat()->announce_view_; }
    // The row's labels left to right, with their x in the row.
    static std::vector<Shown> row(const KzRollAnnountView& view) {
        std::vector<Shown> out;
        for (const auto& [ptr, child] : view.row_->children()) {
            auto label = std::dynamic_pointer_cast<KzLabelTTF>(child);
            if (label) out.push_back({label->get_string().value_or(""), label->get_point_positionX()});
        }
        std::sort(out.begin(), out.end(), [](const Shown& a, const Shown& b) { return a.x < b.x; });
        return out;
    }
    static std::vector<std::string> texts(const std::vector<Shown>& shown) {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }
};

TEST_F(KzRollAnnountViewTest, APassLaysEntriesOutBeyondTheRightEdgeAndMovesAt210PerSecond) {
    init_notify_layer();
    talk("Wukong", "hello");
    auto view = banner();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->get_parent(), std::static_pointer_cast<KzNode>(g_notify_node()));
    EXPECT_DOUBLE_EQ(view->get_point_positionY(), g_pos_leftTop.y - 145);
    EXPECT_DOUBLE_EQ(view->strip_->width_, g_winSize.width + 10);
    EXPECT_DOUBLE_EQ(view->strip_->height_, 50);

    const auto shown = row(*view);
    ASSERT_EQ(texts(shown), (std::vector<std::string>{"[Wukong]:", "hello"}));
    EXPECT_DOUBLE_EQ(shown[0].x, g_winSize.width + 20);
    double widths = 0;
    for (const auto& [p, c] : view->row_->children()) widths += c->get_content_size()->width;
    EXPECT_DOUBLE_EQ(view->pass_length_, g_winSize.width + 20 + widths + 5 + 20);
    EXPECT_GT(shown[1].x, shown[0].x);

    driver.advance(2, 0.5);
    EXPECT_NEAR(view->row_->get_point_positionX(), -420, 1e-6);
}

// A busy world chat: every line that arrives during a pass shows in the next one, however
// many they are, in arrival order; then a pass finds the queue empty and the banner goes.
TEST_F(KzRollAnnountViewTest, EntriesArrivingDuringAPassShowTogetherInTheNextThenTheBannerGoes) {
    init_notify_layer();
    talk("a", "1");
    auto view = banner();
    ASSERT_TRUE(view);
    const double first_pass = view->pass_length_ / KzRollAnnountView::SPEED;
    constexpr int LINES = 60;
    std::vector<std::string> expected;
    for (int i = 0; i < LINES; ++i) {
        talk("p" + std::to_string(i), "line " + std::to_string(i));
        expected.push_back("[p" + std::to_string(i) + "]:");
        expected.push_back("line " + std::to_string(i));
    }
    EXPECT_EQ(banner(), view);  // one banner; the entries wait
    EXPECT_EQ(chat()->announce_msg_.size(), size_t(LINES));
    EXPECT_EQ(texts(row(*view)), (std::vector<std::string>{"[a]:", "1"}));

    driver.advance(first_pass + 0.1, 0.1);
    EXPECT_EQ(texts(row(*view)), expected);
    EXPECT_TRUE(chat()->announce_msg_.empty());

    driver.advance(view->pass_length_ / KzRollAnnountView::SPEED + 0.1, 0.1);
    EXPECT_FALSE(banner());
    EXPECT_TRUE(view->is_removed());

    talk("e", "5");  // the next entry makes a new banner
    ASSERT_TRUE(banner());
    EXPECT_NE(banner(), view);
}

// Thread CPU time in seconds: what a frame's own work costs, whatever else the machine runs.
double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Glyph sprites of the row's labels.
size_t glyph_sprites(const KzRollAnnountView& view) {
    size_t n = 0;
    for (const auto& [ptr, child] : view.row_->children()) n += child->core_->getChildrenCount();
    return n;
}

TEST_F(KzRollAnnountViewTest, AFloodOfAnnouncementsKeepsTheNewestTextUpToTheBoundWithOneLogLine) {
    init_notify_layer();
    constexpr int LINES = 2000;
    constexpr size_t TEXT_CHARS = 200;
    const std::string header = "[公告]:";
    const auto line = [](int i) {
        std::string text = "line " + std::to_string(i) + " ";
        return text + std::string(TEXT_CHARS - text.size(), 'w');
    };
    // As many whole entries as the bound holds.
    const int kept = int(KzChatController::ANNOUNCE_QUEUE_MAX_BYTES / (header.size() + TEXT_CHARS));
    using clock = std::chrono::steady_clock;
    double max_wall_ms = 0, max_cpu_ms = 0;
    const auto timed = [&](auto&& work) {
        const auto wall = clock::now();
        const double cpu = thread_cpu_seconds();
        work();
        max_cpu_ms = std::max(max_cpu_ms, (thread_cpu_seconds() - cpu) * 1000);
        max_wall_ms =
            std::max(max_wall_ms, std::chrono::duration<double, std::milli>(clock::now() - wall).count());
    };
    engine::LogCapture log;
    for (int i = 0; i < LINES; ++i) timed([&] { chat()->add_announce_msg(line(i)); });
    // The first line went into the first pass; of the rest only the newest wait.
    auto view = banner();
    ASSERT_TRUE(view);
    ASSERT_EQ(chat()->announce_msg_.size(), size_t(kept));
    EXPECT_EQ(chat()->announce_msg_.front().msg_, line(LINES - kept));
    EXPECT_EQ(chat()->announce_msg_.back().msg_, line(LINES - 1));
    const auto dropped = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l.find("banner queue over") != std::string::npos;
    });
    EXPECT_EQ(dropped, 1) << "one log line for the whole flood";

    // Frame by frame until the banner goes: the next pass shows every line that was kept, in
    // order, and the one after it finds the queue empty.
    std::vector<std::string> shown = {line(0)};
    size_t max_glyphs = glyph_sprites(*view), passes = 1;
    auto row = view->row_;
    for (int frame = 0; banner() && frame < 400000; ++frame) {
        timed([&] { driver.step(1.0 / 60); });
        if (!banner() || view->row_ == row) continue;
        row = view->row_;
        ++passes;
        const auto labels = texts(this->row(*view));
        for (size_t i = 1; i < labels.size(); i += 2) shown.push_back(labels[i]);
        max_glyphs = std::max(max_glyphs, glyph_sprites(*view));
    }
    EXPECT_FALSE(banner());
    EXPECT_EQ(passes, 2u);
    ASSERT_EQ(shown.size(), 1 + size_t(kept));
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], line(LINES - kept + int(i) - 1));

    // The bound itself: no row lays out more glyphs than the bound has bytes of text.
    EXPECT_GT(max_glyphs, size_t(kept) * TEXT_CHARS);  // the labels do lay glyphs out
    EXPECT_LE(max_glyphs, KzChatController::ANNOUNCE_QUEUE_MAX_BYTES);
    std::printf(
        "[ figures  ] %zu passes, at most %zu glyph sprites a row; slowest frame %.3f ms (steady clock), "
        "%.3f ms (thread CPU)\n",
        passes, max_glyphs, max_wall_ms, max_cpu_ms);
}

TEST_F(KzRollAnnountViewTest, WithoutTheNotificationNodeEntriesWaitForTheNextOneAfterIt) {
    talk("a", "1");
    talk("b", "2");
    EXPECT_FALSE(banner());
    EXPECT_EQ(chat()->announce_msg_.size(), 2u);
    init_notify_layer();
    chat()->add_gundong_announce({std::nullopt, "plain"});
    ASSERT_TRUE(banner());
    EXPECT_EQ(texts(row(*banner())), (std::vector<std::string>{"[a]:", "1", "[b]:", "2", " ", "plain"}));
}

TEST_F(KzRollAnnountViewTest, ABannerWhoseLoginEndedRemovesItselfAtItsNextPass) {
    init_notify_layer();
    talk("a", "1");
    auto view = banner();
    const double pass = view->pass_length_ / KzRollAnnountView::SPEED;
    chat()->destroy();
    KzSession::make_members({KzChatController::MEMBER});  // the next login's controller
    driver.advance(pass + 0.1, 0.1);
    EXPECT_TRUE(view->is_removed());
    EXPECT_FALSE(chat()->announce_view_);
}

}  // namespace
