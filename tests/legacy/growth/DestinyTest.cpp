// The fate orbs: the orb record's rules, the model's bag and orbits, the slots by level, the
// controller's answers, the star chart's drag rules and the star-stone shop.
#include "src/legacy/Destiny/KzDestiny.hpp"
#include "src/legacy/Destiny/KzDestinyController.hpp"
#include "src/legacy/Destiny/KzDestinyMng.hpp"
#include "src/legacy/Destiny/KzDestinyShopView.hpp"
#include "src/legacy/Destiny/KzDestinyView.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Shop/KzGoodsButton.hpp"
#include "src/legacy/Shop/KzShopController.hpp"
#include "src/legacy/Shop/KzShopMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "tests/legacy/BlankFrame.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

// A missing label and an unset text both read as empty, so a check fails with a message where a
// null label would otherwise crash the test.
std::string text_of(const std::shared_ptr<KzLabelTTF>& label) {
    return label ? label->get_string().value_or("") : "";
}

// Orb kinds of the shipped table: II_DI_01 初.太阳 (grade 1, UpExp 240, SelfExp 10, MAX_HP),
// II_DI_11 中.太阳 (grade 2, MAX_HP), II_DI_02 初.武曲 (grade 1, MELEE_ATK), II_DI_51 and
// II_DI_53 experience orbs.
int orb_id(const char* name) {
    // The table is called up for its effect alone, ahead of resolving the name. A name that does
    // not resolve gives id 0.
    propDestiny();
    return static_cast<int>(KzIdConst::resolve(name).value_or(0));
}

// init_prop runs last, when id, level and experience are in place. The optional exp keeps "not
// given" apart from a sent 0, which has to stay 0.
KzDestinyVoPtr orb(const char* name, int index, int level = 1, std::optional<int64_t> exp = std::nullopt) {
    auto vo = std::make_shared<KzDestinyVo>();
    vo->id_ = orb_id(name);
    vo->index_ = index;
    vo->level_ = level;
    vo->exp_ = exp;
    vo->init_prop();
    return vo;
}

TEST(DestinyVo, TheRecordsRulesFollowItsRowAndLevel) {
    const KzDestinyVo fresh(orb_id("II_DI_01"));
    EXPECT_EQ(fresh.level_, 1);
    EXPECT_EQ(fresh.exp_, 10) << "a gazed orb starts with the row's SelfExp";
    EXPECT_EQ(orb("II_DI_01", 1, 1, 0)->exp_, 0) << "a sent experience is kept, also 0";

    struct Up {
        int level;
        int64_t need;
    };
    // The need is UpExp doubled for each level above the first, UpExp * 2^(level - 1): level 3
    // gives 240 * 4 = 960 and level 10 gives 240 * 512 = 122880.
    for (const Up& u : {Up{1, 240}, Up{2, 480}, Up{3, 960}, Up{9, 256 * 240}, Up{10, 512 * 240}})
        EXPECT_EQ(orb("II_DI_01", 1, u.level)->get_up_exp(), u.need) << u.level;
    EXPECT_EQ(orb("II_DI_11", 1)->get_up_exp(), 480) << "grade 2: UpExp 480";

    EXPECT_TRUE(orb("II_DI_01", 1)->can_equip());
    EXPECT_FALSE(orb("II_DI_51", 1)->can_equip()) << "an experience orb";

    struct Merge {
        const char *a, *b;
        int level_a, level_b;
        int expect;
    };
    // The level test comes first and looks at both orbs: the opening pair are two experience orbs,
    // yet level 10 gives -2 and not -1. Two experience orbs below that level give -1. The other
    // pairs give 1, among them an experience orb with a graded one at level 9, the highest level
    // that still merges.
    for (const Merge& m : {Merge{"II_DI_51", "II_DI_53", 10, 1, -2}, Merge{"II_DI_01", "II_DI_11", 1, 10, -2},
                           Merge{"II_DI_51", "II_DI_53", 1, 1, -1}, Merge{"II_DI_51", "II_DI_01", 9, 9, 1},
                           Merge{"II_DI_01", "II_DI_02", 1, 1, 1}})
        EXPECT_EQ(orb(m.a, 1, m.level_a)->can_merge(*orb(m.b, 2, m.level_b)), m.expect) << m.a << " " << m.b;

    // The higher grade swallows; at equal grades the orb asked wins a tie of experience.
    const auto a = orb("II_DI_01", 1, 1, 50), b = orb("II_DI_02", 2, 1, 50), big = orb("II_DI_11", 3, 1, 0);
    // With equal grade and experience both calls are true, so a tie goes to whichever orb is
    // asked, and a caller has to choose the order on purpose.
    EXPECT_TRUE(a->cmp_destiny(*b));
    EXPECT_TRUE(b->cmp_destiny(*a));
    EXPECT_FALSE(a->cmp_destiny(*big));
    EXPECT_TRUE(big->cmp_destiny(*a));
    EXPECT_EQ(KzDestinyView::get_merge_info(*a, *b), "初.太阳 将吞噬 初.武曲 ?");
    // The orb passed second is named as the swallower, as its grade 2 outweighs grade 1. It holds
    // 0 experience against 50, so grade is weighed before experience.
    EXPECT_EQ(KzDestinyView::get_merge_info(*a, *big), "中.太阳 将吞噬 初.太阳 ?");
}

TEST(DestinyMng, OrbitSlotsOpenOneByOneFromTheUnlockLevel) {
    EXPECT_EQ(KzDestinyMng::DESTINY_OPEN_LEVEL(), 50);
    struct Case {
        int level, open;
    };
    // From level 50 on the count is (level - 50) / 5 + 1 in whole numbers, held at 10: 54 gives 1,
    // 55 gives 2, 95 gives 10, and 120 would give 15 without the cap.
    for (const Case& c : {Case{1, 0}, Case{49, 0}, Case{50, 1}, Case{54, 1}, Case{55, 2}, Case{90, 9},
                          Case{95, 10}, Case{120, 10}})
        EXPECT_EQ(KzDestinyMng::open_slots(c.level), c.open) << c.level;
}

// Plays the server for the orb classes: the helpers write an answer field by field and hand it to
// the controller's handler, which updates the model and a chart that is open.
class Destiny : public GrowthTest {
protected:
    static constexpr int SECOND_PARTNER = 600;

    void SetUp() override {
        GrowthTest::SetUp();
        KzSession::make_members({"KzDestinyMng", "KzDestinyController", "KzShopMng", "KzShopController"});
        mng = kz_destiny_mng();
        destiny = kz_destiny_controller();
        ASSERT_TRUE(mng && destiny);
        // An orb's picture is named by its row's ResID, so a blank frame under that name lets the
        // chart build orb buttons without the real art.
        for (const auto& [id, row] : propDestiny()) blank_frame(std::to_string(row.ResID) + ".png", 60, 60);
        for (const char* frame : {"destiny_gz_bg", "destiny_gz_ban"}) blank_frame(frame, 72, 72);
    }
    // A chart left open by a test is closed before the base class takes its world down. The
    // pointers are tested because SetUp can stop before they are set.
    void TearDown() override {
        if (destiny && destiny->destiny_view_) destiny->destiny_view_->close();
        GrowthTest::TearDown();
    }
    // The bag message is the stage as one byte, the star stones, the number of orbs and one block
    // for each orb; apart from the stage the fields are unsigned ints.
    void info(int stage, int64_t stones, const std::vector<KzDestinyVoPtr>& bag) {
        deliver(*destiny, &KzDestinyController::on_destiny_info, ST_DESTINY_INFO, [&](korin::Packet& p) {
            p.writeUbyte(static_cast<uint8_t>(stage));
            p.writeUint(static_cast<uint32_t>(stones));
            p.writeUint(static_cast<uint32_t>(bag.size()));
            for (const auto& o : bag) write_block(p, *o);
        });
    }
    void orbit(int64_t partner, const std::vector<KzDestinyVoPtr>& orbs) {
        deliver(*destiny, &KzDestinyController::on_destiny_equip_info, ST_DESTINY_EQUIP_INFO,
                [&](korin::Packet& p) {
                    p.writeUint(static_cast<uint32_t>(partner));
                    p.writeUint(static_cast<uint32_t>(orbs.size()));
                    for (const auto& o : orbs) write_block(p, *o);
                });
    }
    // A result of 0 is followed by the partner at once, with no block between, so o may be null
    // then. For other results the block describes the orb in its new place.
    void moved(int result, const KzDestinyVoPtr& o, int64_t partner) {
        deliver(*destiny, &KzDestinyController::on_destiny_move, ST_DESTINY_MOVE, [&](korin::Packet& p) {
            p.writeUbyte(static_cast<uint8_t>(result));
            if (result != 0) write_block(p, *o);
            p.writeUint(static_cast<uint32_t>(partner));
        });
    }
    // The last number has two meanings: the bag cell for an orb, the new total for star stones.
    void gazed(int stage, int id, int index) {
        deliver(*destiny, &KzDestinyController::on_destiny_gaze_star, ST_DESTINY_GAZE_STAR,
                [&](korin::Packet& p) {
                    p.writeUbyte(1);
                    p.writeUbyte(static_cast<uint8_t>(stage));
                    p.writeUint(static_cast<uint32_t>(id));
                    p.writeUint(static_cast<uint32_t>(index));
                });
    }
    // The handlers read index, id, level and experience in this order. An orb without experience
    // is sent with 0.
    static void write_block(korin::Packet& p, const KzDestinyVo& o) {
        p.writeUint(static_cast<uint32_t>(o.index_));
        p.writeUint(static_cast<uint32_t>(o.id_));
        p.writeUint(static_cast<uint32_t>(o.level_));
        p.writeUint(static_cast<uint32_t>(o.exp_.value_or(0)));
    }
    // The chart open over a loaded model, the main partner at `level`.
    std::shared_ptr<KzDestinyView> chart(int level, const std::vector<KzDestinyVoPtr>& bag,
                                         const std::vector<KzDestinyVoPtr>& worn, int stage = 1) {
        // The level comes first because it decides which slots are open. Bag and orbit are
        // delivered before the chart opens, so it is built from a loaded model and need not ask
        // the server.
        main->level_ = level;
        info(stage, 0, bag);
        orbit(PARTNER, worn);
        destiny->open_destiny();
        return destiny->destiny_view_;
    }
    // A drag from one place to another, as the finger makes it.
    static void drag(KzDestinyView& view, const LegacyPoint& from, const LegacyPoint& to) {
        // The handlers are called directly, with no frame between them. Equal points stand for a
        // tap.
        view.on_touch_begin(from.x, from.y);
        view.on_touch_move(to.x, to.y);
        view.on_touch_end(to.x, to.y);
    }
    // The last PT_DESTINY_MOVE: type, source, destination, partner.
    std::array<uint32_t, 4> last_move() {
        flush();
        // At least one move must have been sent, as back() on an empty list is undefined.
        auto p = capture.of(PT_DESTINY_MOVE).back();
        korin::PacketReader in(p);
        // A braced list evaluates its elements from left to right, which matters because each read
        // moves the reader on; the arguments of a plain function call have no such order.
        return {in.readUbyte(), in.readUint(), in.readUint(), in.readUint()};
    }

    // The alert on the top layer.
    static std::shared_ptr<KzAlert> find_alert() {
        auto layers = kz_layer_mng();
        if (!layers || !layers->layer_top_) return nullptr;
        // A dismissed alert may still hang in the layer, so removed ones are passed over;
        // otherwise a test could pick up a notice it has already answered.
        for (const auto& [raw, child] : layers->layer_top_->children())
            if (auto alert = std::dynamic_pointer_cast<KzAlert>(child); alert && !alert->is_removed())
                return alert;
        return nullptr;
    }

    std::shared_ptr<KzDestinyMng> mng;
    std::shared_ptr<KzDestinyController> destiny;
};

TEST_F(Destiny, TheBagHoldsFifteenCellsAndOrbitsOnlyKnownPartners) {
    for (int cell = 1; cell <= 15; ++cell)
        EXPECT_EQ(mng->add_to_destiny_bag(orb("II_DI_01", cell)), 1) << cell;
    for (int cell : {-1, 0, 16}) EXPECT_EQ(mng->add_to_destiny_bag(orb("II_DI_01", cell)), 0) << cell;
    EXPECT_EQ(mng->add_to_destiny_bag(orb("II_DI_52", 3)), 0) << "the star stone has no orb row";
    EXPECT_EQ(mng->destiny_bag_list_.size(), 15u);
    EXPECT_EQ(mng->add_to_destiny_bag(orb("II_DI_02", 4)), 1);
    EXPECT_EQ(mng->destiny_bag_list_.at(4)->id_, orb_id("II_DI_02")) << "replaces the cell's orb";
    EXPECT_TRUE(mng->del_destiny_bag_by_index(4));
    EXPECT_FALSE(mng->del_destiny_bag_by_index(4)) << "an empty cell";

    EXPECT_EQ(mng->add_to_destiny_equip(PARTNER, orb("II_DI_01", 2)), 1);
    EXPECT_EQ(mng->add_to_destiny_equip(999, orb("II_DI_01", 2)), 0) << "no such partner";
    EXPECT_EQ(mng->add_to_destiny_equip(PARTNER, orb("II_DI_01", 11)), 0);
    mng->cal_equip_destiny(PARTNER);
    EXPECT_EQ(mng->destiny_value_, 1);
    mng->cal_equip_destiny(999);
    EXPECT_EQ(mng->destiny_value_, 1) << "no orbit: the count stays";
}

TEST_F(Destiny, ServerMessagesFillTheModel) {
    info(3, 40, {});
    EXPECT_TRUE(mng->isLoaded_);
    EXPECT_TRUE(mng->destiny_bag_list_.empty());
    EXPECT_EQ(mng->destiny_stage_, 3);
    EXPECT_EQ(mng->destiny_fragment_, 40);

    // A gaze that yields star stones names the new total; an orb gaze adds a fresh orb.
    gazed(4, orb_id("II_DI_52"), 55);
    // The total was 40, and 55 replaces it; were it added, the sum would be 95.
    EXPECT_EQ(mng->destiny_fragment_, 55);
    EXPECT_EQ(mng->destiny_stage_, 4);
    gazed(2, orb_id("II_DI_02"), 7);
    ASSERT_TRUE(mng->destiny_bag_list_.count(7));
    // The gaze message carries no experience, so the 10 comes from the SelfExp of the orb's row.
    EXPECT_EQ(mng->destiny_bag_list_.at(7)->exp_, 10);
    EXPECT_EQ(mng->destiny_stage_, 2);
    gazed(3, 4242, 8);
    EXPECT_FALSE(mng->destiny_bag_list_.count(8)) << "an id without a row is left out";
    EXPECT_EQ(mng->destiny_stage_, 3) << "the stage is stored all the same";

    // A bag-to-orbit reply: the orb goes into the orbit of the partner the reply names, which
    // need not be the remembered move's; the count is the main partner's.
    auto second = std::make_shared<KzPlayerModel>();
    second->is_partner_ = true;
    second->partner_id_ = SECOND_PARTNER;
    players->add_partner_model(SECOND_PARTNER, second);
    orbit(PARTNER, {});
    orbit(SECOND_PARTNER, {});
    destiny->send_destiny_move(KzDestinyMng::DESTINY_BAG_TO_EQUIP, 7, 1, SECOND_PARTNER);
    moved(0, nullptr, SECOND_PARTNER);
    EXPECT_TRUE(mng->destiny_bag_list_.count(7)) << "result 0 removes nothing";
    // The block names only the destination, slot 1. The source, cell 7, comes from the move
    // remembered by send_destiny_move, which the result 0 before it has not cleared.
    moved(2, orb("II_DI_02", 1, 1, 10), PARTNER);
    EXPECT_FALSE(mng->destiny_bag_list_.count(7));
    EXPECT_TRUE(mng->orbit_of(PARTNER)->count(1)) << "the reply's partner";
    const auto* remembered = mng->orbit_of(SECOND_PARTNER);
    EXPECT_TRUE(!remembered || !remembered->count(1)) << "not the remembered move's";
    EXPECT_EQ(mng->destiny_value_, 1);

    // A one-key merge gathers the bag into the reply's orb; result 0 leaves the bag.
    info(3, 40, {orb("II_DI_01", 1), orb("II_DI_51", 2), orb("II_DI_53", 5)});
    deliver(*destiny, &KzDestinyController::on_destiny_onekey_merge, ST_DESTINY_ONEKEY_MERGE,
            [](korin::Packet& p) { p.writeUbyte(0); });
    EXPECT_EQ(mng->destiny_bag_list_.size(), 3u);
    deliver(*destiny, &KzDestinyController::on_destiny_onekey_merge, ST_DESTINY_ONEKEY_MERGE,
            [](korin::Packet& p) {
                p.writeUbyte(1);
                // The merged orb is alone in the bag afterwards: the three old orbs in cells 1, 2
                // and 5 make way for this one at level 2.
                write_block(p, *orb("II_DI_01", 1, 2, 30));
            });
    ASSERT_EQ(mng->destiny_bag_list_.size(), 1u);
    EXPECT_EQ(mng->destiny_bag_list_.at(1)->level_, 2);
}

TEST_F(Destiny, TheChartAsksForTheBagOnceAndTheOrbitOfTheMainPartner) {
    destiny->open_destiny();
    flush();
    EXPECT_EQ(capture.count(PT_DESTINY_INFO), 1u);
    ASSERT_EQ(capture.count(PT_DESTINY_EQUIP_INFO), 1u);
    EXPECT_EQ(capture.last(PT_DESTINY_EQUIP_INFO)->readUint(), static_cast<uint32_t>(PARTNER));
    info(1, 0, {orb("II_DI_01", 3)});
    orbit(PARTNER, {orb("II_DI_02", 1)});
    auto view = destiny->destiny_view_;
    EXPECT_EQ(view->bag_button_list_.size(), 1u);
    EXPECT_EQ(view->equip_button_list_.size(), 1u);
    EXPECT_EQ(text_of(view->destiny_ttf_), "星魂：1");
    view->close();
    EXPECT_FALSE(destiny->destiny_view_) << "the close forgets the chart";

    destiny->open_destiny();
    flush();
    EXPECT_EQ(capture.count(PT_DESTINY_INFO), 1u) << "the second opening shows the model";
    EXPECT_EQ(capture.count(PT_DESTINY_EQUIP_INFO), 1u);
    EXPECT_TRUE(destiny->destiny_view_->bag_button_list_.count(3));
}

TEST_F(Destiny, GazeButtonsFollowTheStage) {
    auto view = chart(60, {}, {}, 0);
    struct Case {
        int stage;
        int enabled;  // the one gaze button enabled, 0 none
        bool gold;
    };
    // Stage 0 (before the server named one) enables none; stage 6 shows on the fifth.
    for (const Case& c : {Case{0, 0, true}, Case{1, 1, true}, Case{4, 4, true}, Case{5, 5, false},
                          Case{6, 5, false}, Case{2, 2, true}, Case{0, 2, true}}) {
        // The view keeps its state from round to round, so the order of the cases matters: stage 0
        // leaves the buttons as they are. In the first round that means none enabled, in the last
        // it means the second button, still on from stage 2.
        view->set_gaze_button(c.stage);
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(view->gaze_buttons_.at(s)->get_enable(), s == c.enabled) << c.stage << " " << s;
        EXPECT_EQ(view->gold_destiny_btn_->get_enable(), c.gold) << c.stage;
    }
}

TEST_F(Destiny, AOneKeyGazeIsReplayedOneResultEveryTick) {
    auto view = chart(60, {}, {});
    deliver(
        *destiny, &KzDestinyController::on_destiny_gaze_star_result_new, ST_DESTINY_ONEKEY_GAZESTAR_NEW,
        [](korin::Packet& p) {
            p.writeUbyte(3);
            for (const auto& [stage, id, index] : std::vector<std::tuple<int, int, int>>{
                     {2, orb_id("II_DI_01"), 1}, {3, orb_id("II_DI_52"), 90}, {1, orb_id("II_DI_02"), 2}}) {
                // Three results in order: an orb for cell 1, star stones with a new total of 90,
                // an orb for cell 2. The middle one is why the bag ends with two orbs and not
                // three.
                p.writeUbyte(static_cast<uint8_t>(stage));
                p.writeUint(static_cast<uint32_t>(id));
                p.writeUint(static_cast<uint32_t>(index));
            }
        });
    EXPECT_EQ(mng->destiny_bag_list_.size(), 2u) << "the model holds every result at once";
    EXPECT_EQ(mng->destiny_fragment_, 90);
    EXPECT_TRUE(view->onekey_gazing_flag_);
    EXPECT_TRUE(view->bag_button_list_.empty());
    view->on_touch_begin(0, 0);
    EXPECT_TRUE(said("正在观星中"));
    // A tick lasts 0.06 s. The extra millisecond keeps the later steps just past their marks, at
    // 0.121, 0.181 and 0.241, where rounding could otherwise hold a tick back.
    driver.step(0.061);
    EXPECT_EQ(view->bag_button_list_.size(), 1u);
    driver.step(0.06);
    EXPECT_EQ(text_of(view->destiny_fragment_ttf_), "90");
    driver.step(0.06);
    EXPECT_EQ(view->bag_button_list_.size(), 2u);
    EXPECT_TRUE(view->onekey_gazing_flag_);
    driver.step(0.06);
    EXPECT_FALSE(view->onekey_gazing_flag_) << "the tick after the last ends the replay";
    EXPECT_FALSE(destiny->gaze_timer_);
}

TEST_F(Destiny, DropsFollowTheChartsRules) {
    auto exp_orb = orb("II_DI_51", 1), graded = orb("II_DI_01", 2), other = orb("II_DI_02", 3),
         exp_two = orb("II_DI_53", 4), top = orb("II_DI_11", 5, 10);
    // Level 50 opens slot 1 alone, and the five orbs lie in cells 1 to 5, which leaves cell 6
    // empty for a later drag.
    auto view = chart(50, {exp_orb, graded, other, exp_two, top}, {});
    const auto cell = &KzDestinyView::cell_center;
    const auto slot = &KzDestinyView::slot_center;

    struct Refusal {
        int from_cell;
        LegacyPoint to;
        const char* message;
    };
    for (const Refusal& r : {Refusal{1, slot(1), "经验星魂1不能装备"}, Refusal{1, cell(4), "不能合并"},
                             Refusal{2, cell(5), "等级已达到最高级"}, Refusal{2, slot(2), "星魂位未开启"}}) {
        // In turn: an experience orb can't be worn, two experience orbs can't merge, the level 10
        // orb in cell 5 takes no merge, and slot 2 needs level 55. Each refusal must free the
        // lock, or the next round's drag would not start.
        drag(*view, cell(r.from_cell), r.to);
        EXPECT_TRUE(said(r.message)) << r.message;
        EXPECT_EQ(view->touch_stage_lock_, KzDestinyView::DRAG_IDLE) << r.message;
        const auto at = view->bag_button_list_.at(r.from_cell)->get_point_position();
        EXPECT_EQ(at.x, cell(r.from_cell).x) << "put back: " << r.message;
    }
    flush();
    EXPECT_EQ(capture.count(PT_DESTINY_MOVE), 0u);

    // A tap on an orb opens its tip and moves nothing.
    drag(*view, cell(2), cell(2));
    EXPECT_EQ(view->touch_stage_lock_, KzDestinyView::DRAG_IDLE);

    // Onto the open empty slot: the move goes out and no drag starts before its reply.
    drag(*view, cell(2), slot(1));
    EXPECT_EQ(last_move(), (std::array<uint32_t, 4>{2, 2, 1, PARTNER}));
    EXPECT_EQ(view->touch_stage_lock_, KzDestinyView::DRAG_DROPPED);
    // Cell 6 is empty, so nothing but the lock stands against this drag; the count staying at 1
    // shows that it held.
    drag(*view, cell(3), cell(6));
    EXPECT_EQ(capture.count(PT_DESTINY_MOVE), 1u);
    moved(2, orb("II_DI_01", 1), PARTNER);
    EXPECT_EQ(view->touch_stage_lock_, KzDestinyView::DRAG_IDLE);
    ASSERT_TRUE(view->equip_button_list_.count(1));
    EXPECT_EQ(view->equip_button_list_.at(1)->get_point_position().x, slot(1).x);
    EXPECT_EQ(text_of(view->destiny_ttf_), "星魂：1");

    // With every open slot filled the figure takes nothing more.
    const auto figure = LegacyPoint{g_pos_center.x + 251 * g_res, g_pos_center.y - 40 * g_res};
    drag(*view, cell(3), figure);
    EXPECT_TRUE(said("装备星魂已满"));

    // A bag orb onto the worn orb of another attribute asks the merge question; OK sends it.
    drag(*view, cell(3), slot(1));
    // The lock stays on while the question is open, although the merge has not been sent yet.
    EXPECT_EQ(view->touch_stage_lock_, KzDestinyView::DRAG_DROPPED);
    auto alert = find_alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(text_of(alert->msg_label_), "初.武曲 将吞噬 初.太阳 ?") << "a tie of grade and experience";
    alert->ok_callback();
    EXPECT_EQ(last_move(), (std::array<uint32_t, 4>{2, 3, 1, PARTNER}));
}

TEST_F(Destiny, TheShopShowsStarStonesAndBuysTheChosenGood) {
    auto view = chart(60, {}, {});
    view->shop_btn_->callback_func_();
    auto shop = view->destiny_shop_view_;
    ASSERT_TRUE(shop);
    EXPECT_EQ(text_of(shop->destiny_fragment_ttf_), "星石：0");
    EXPECT_TRUE(shop->cells_.empty()) << "the list is built from the next frame on";
    settle(5);
    ASSERT_EQ(shop->cells_.size(), 10u) << "goods 61 to 70";
    EXPECT_TRUE(shop->float_select_ready_);
    EXPECT_EQ(text_of(shop->cells_[0]->level_label_), "×1");

    shop->buy();
    auto alert = find_alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(text_of(alert->msg_label_), "请选择要购买的商品！");
    // This alert is a notice and not a question: confirming it must not send a purchase.
    alert->ok_button_->callback_func_();
    flush();
    EXPECT_EQ(capture.count(PT_STORE_BUY), 0u);

    // Goods 62: 初.武曲 for 30 star stones, no limit.
    shop->select_item(shop->cells_[1]);
    // The cells start at goods 61, so cells_[1] is goods 62.
    EXPECT_EQ(text_of(shop->item_name_label_), "初.武曲");
    ASSERT_EQ(shop->info_node_.size(), 3u);
    EXPECT_EQ(text_of(std::dynamic_pointer_cast<KzLabelTTF>(shop->info_node_[0])), "星石:");
    EXPECT_EQ(text_of(std::dynamic_pointer_cast<KzLabelTTF>(shop->info_node_[1])), "30");
    EXPECT_EQ(text_of(shop->buy_times_), "无限");
    shop->buy();
    flush();
    ASSERT_EQ(capture.count(PT_STORE_BUY), 1u);
    auto sent = capture.last(PT_STORE_BUY);
    EXPECT_EQ(sent->readUint(), 4u);
    EXPECT_EQ(sent->readUint(), 62u);

    // A gaze that yields star stones while the shop is open shows them there too.
    gazed(1, orb_id("II_DI_52"), 55);
    // The shop read 0 when it opened, so its label has to be written again when the total in the
    // model changes.
    EXPECT_EQ(text_of(shop->destiny_fragment_ttf_), "星石：55");
    shop->close_button_->callback_func_();
    EXPECT_FALSE(view->destiny_shop_view_) << "the shop's close clears the chart's field";
}

}  // namespace
}  // namespace growth_test
