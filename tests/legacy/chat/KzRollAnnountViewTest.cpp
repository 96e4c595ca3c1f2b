#include <gtest/gtest.h>

#include <algorithm>

#include "src/legacy/GameChat/KzRollAnnountView.hpp"
#include "src/legacy/Main.hpp"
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

TEST_F(KzRollAnnountViewTest, EntriesArrivingDuringAPassShowTogetherInTheNextThenTheBannerGoes) {
    init_notify_layer();
    talk("a", "1");
    auto view = banner();
    ASSERT_TRUE(view);
    const double first_pass = view->pass_length_ / KzRollAnnountView::SPEED;
    talk("b", "2");
    talk("c", "3");
    talk("d", "4");
    EXPECT_EQ(banner(), view);  // one banner; the entries wait
    EXPECT_EQ(chat()->announce_msg_.size(), 3u);
    EXPECT_EQ(texts(row(*view)), (std::vector<std::string>{"[a]:", "1"}));

    driver.advance(first_pass + 0.1, 0.1);
    EXPECT_EQ(texts(row(*view)), (std::vector<std::string>{"[b]:", "2", "[c]:", "3", "[d]:", "4"}));
    EXPECT_TRUE(chat()->announce_msg_.empty());

    driver.advance(view->pass_length_ / KzRollAnnountView::SPEED + 0.1, 0.1);
    EXPECT_FALSE(banner());
    EXPECT_TRUE(view->is_removed());

    talk("e", "5");  // the next entry makes a new banner
    ASSERT_TRUE(banner());
    EXPECT_NE(banner(), view);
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
