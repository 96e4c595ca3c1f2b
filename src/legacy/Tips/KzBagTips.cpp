/*
 * Fills a tip from an item's table row and its bag record and adds the buttons that act on the
 * item. The make_ functions choose the size (by item kind, or fixed for a locked cell), place the
 * tip, then fill it. Each section draws at a running offset and hands back the next one, so the
 * order of the calls in config_item_info is the order on screen. That method checks item_ and its
 * row first; the sections themselves rely on item_ being set. The button actions capture what they
 * need and do not read the tip when they run.
 */
#include "src/legacy/Tips/KzBagTips.hpp"

#include <cmath>

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Shop/KzShopController.hpp"
#include "src/legacy/Stove/KzStoveController.hpp"
#include "src/legacy/Stove/KzStoveMng.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"

namespace {

const LegacyColor kGrey{128, 128, 128};
constexpr double kButtonGap = 5;
constexpr double kLineGap = 6;
constexpr double kDescWidth = 220;

// An unknown name gives -1, so a comparison with a row's kind simply fails as long as no row
// carries -1.
int64_t kind(const char* name) {
    return KzIdConst::resolve(name).value_or(-1);
}

void show_alert(const std::string& text, std::function<void()> ok) {
    KzAlert::create(text, ALERT_OKCANCEL, std::move(ok));
}

}  // namespace

KzBagTips::KzBagTips(double width, double height, int priority) : KzTipsView(width, height, priority) {
    name_ = "KzBagTips";
    config_tips();
}

LegacySize KzBagTips::get_width_height(int item_id) {
    const auto* row = propItem().get(item_id);
    if (row && row->ItemKind1 == kind("IK1_EQUIP")) return {TIPS_EQUIP_WIDTH, TIPS_EQUIP_HEIGHT};
    return {TIPS_BAG_WIDTH, TIPS_BAG_HEIGHT};
}

// At most one of the kind branches applies, and the sale is added after it for any tradable item,
// so a tradable gem can have three buttons and an item of another kind one or none.
std::vector<KzBagTips::Action> KzBagTips::bag_actions(const KzItemVoPtr& item, int partner_id) {
    std::vector<Action> actions;
    const auto* row = item ? propItem().get(item->id_) : nullptr;
    if (!row) return actions;
    if (row->ItemKind1 == kind("IK1_EQUIP")) {
        // The action shares ownership of the record, which therefore still exists at the tap even
        // if the bag has dropped it.
        actions.emplace_back("装备", [item, partner_id] {
            if (auto figure = kz_figure_controller()) figure->send_pt_equip_item(*item, partner_id);
        });
    } else if (row->ItemKind2 == kind("IK2_TREASURE")) {
        actions.emplace_back("使用", [item, partner_id] {
            if (auto figure = kz_figure_controller()) figure->send_use_item(*item, partner_id);
        });
    } else if (row->ItemKind1 == kind("IK1_STONE")) {
        const int gem_kind = static_cast<int>(row->ItemKind2);
        actions.emplace_back("镶嵌", [gem_kind] {
            auto stove = kz_stove_controller();
            if (!stove) return;
            // The forge is opened first and stove_view_ read only afterwards. A gem kind that is
            // not in the map leaves the equipment selection alone, and the tab is switched all the
            // same.
            stove->open_stove();
            if (auto view = stove->stove_view_) {
                const auto& map = KzStoveMng::STONE_TO_EQUIP();
                if (auto it = map.find(gem_kind); it != map.end()) view->select_equip(it->second);
                view->select_tab(2);
            }
        });
        // Three gems make one, rounded down: 7 gems give n = 2 with one left over, while 2 gems
        // give 0 and so no merge button.
        const int n = item->item_num_ / 3;
        // The gem one level higher, whose name the question shows; the top gem has none.
        const auto* next = propItem().get(item->id_ + 1);
        // The following id may have no row or belong to an item that is no gem; either one drops
        // the button.
        if (n > 0 && next && next->ItemKind1 == row->ItemKind1) {
            // The cell and n are copied when the tip is built, so the request carries the same
            // count that the question shows.
            const int cell = item->index_;
            const std::string question = "可合成" + std::to_string(n) + "个" + next->Name + "，是否合成？";
            actions.emplace_back("合成", [question, cell, n] {
                show_alert(question, [cell, n] {
                    if (auto stove = kz_stove_controller()) stove->send_inlay_stone_merge(cell, n);
                });
            });
        }
    }
    if (row->CanTrade) {
        const int cell = item->index_;
        actions.emplace_back("出售", [name = row->Name, cell] {
            show_alert("确定要出售" + name + "吗？", [cell] {
                if (auto shop = kz_shop_controller()) shop->sell_item(cell);
            });
        });
    }
    return actions;
}

// Both ends of a range belong to it: cell 45 is in the third range and cell 46 in the fourth. A
// cell outside all of them, such as 30 or 101, gets a single space rather than an empty string.
std::string KzBagTips::open_desc(int cell) {
    struct Range {
        int first, last;
        const char* text;
    };
    static const Range ranges[] = {
        {31, 35, "等级达到50级或者VIP1开启"},    {36, 40, "等级达到60级或者VIP2开启"},
        {41, 45, "等级达到80级或者VIP3开启"},    {46, 50, "等级达到100级或者VIP4开启"},
        {51, 100, "等级达到200级或者VIP15开启"},
    };
    for (const auto& r : ranges)
        if (cell >= r.first && cell <= r.last) return r.text;
    return " ";
}

void KzBagTips::set_tips_position(const LegacyPoint& pos) {
    place_beside(pos);
}

// Meant to be called once per tip: a second call would add its buttons to buttons_ beside the
// first ones and draw the item block again.
void KzBagTips::config_bag_tips(const KzItemVoPtr& item, int partner_id) {
    item_ = item;
    partner_id_ = partner_id;
    // For an id without a row the tip stays without buttons or details, though item_ and
    // partner_id_ are already stored.
    if (!item || !propItem().get(item->id_)) return;
    double x = 0;
    for (auto& [text, action] : bag_actions(item, partner_id)) {
        auto button = add_action_button(text, action);
        const auto size = button->get_content_size().value_or(LegacySize{100, 40});
        // The position is the button's centre, and x is the right edge of the previous button. Two
        // buttons of 100 × 40 are centred at (55, 25) and (160, 25).
        button->set_position(x + kButtonGap + size.width / 2, kButtonGap + size.height / 2);
        x += kButtonGap + size.width;
        buttons_.push_back(button);
    }
    config_item_info();
}

std::string KzBagTips::attr_value_text(uint16_t code, double value) {
    return "+" + kz_number_text(value) + (code == KzAttrCode::CRITICAL_ATK ? "%" : "");
}

std::vector<KzBagTips::AttrLine> KzBagTips::equip_attr_lines(const KzItemVo& item) {
    std::vector<AttrLine> lines;
    const auto* row = propItem().get(item.id_);
    if (!row) return lines;
    // A record without a strengthen level counts as level 1, as it does in the title line of
    // config_item_info.
    const int level = item.strengthen_level_.value_or(1);
    const auto* strengthen = KzStoveMng::get_strengthen_prop(item.id_);
    for (const auto& bonus : row->DestParam1) {
        if (bonus.attr == 0) continue;
        // The value at the strengthen level, from the strengthening row; the item's own
        // numbers are not shown for equipment.
        const auto column = KzAttrCode::name_of(bonus.attr);
        std::optional<int64_t> value;
        // The attribute code is turned into a column name, which picks the number in the
        // strengthening row. If the row, the column or the amount is missing, the line is still
        // shown, with the value 0.
        if (strengthen && column) value = strengthen_amount(*strengthen, *column, level);
        lines.push_back({KzAttrCode::display_name(bonus.attr) + ": ",
                         attr_value_text(bonus.attr, static_cast<double>(value.value_or(0)))});
    }
    return lines;
}

// The gem's own tip asks for the colon; the short line under a gem set in equipment leaves it out.
std::vector<KzBagTips::AttrLine> KzBagTips::stone_attr_lines(const KzPropItemRow& row, bool colon) {
    std::vector<AttrLine> lines;
    for (const auto& bonus : row.DestParam1) {
        if (bonus.attr == 0) continue;
        lines.push_back({KzAttrCode::display_name(bonus.attr) + (colon ? ": " : ""),
                         attr_value_text(bonus.attr, bonus.amount)});
    }
    return lines;
}

// Ids without a table row are skipped as well as empty holes. config_quip_effect depends on this,
// since it uses the row of each id returned here without a null check.
std::vector<int> KzBagTips::inlaid_gems(const KzItemVo& item) {
    std::vector<int> gems;
    for (const auto& hole : item.hole_list_)
        if (hole.id_ != 0 && propItem().get(hole.id_)) gems.push_back(hole.id_);
    return gems;
}

double KzBagTips::config_desc(double offset) {
    const auto* row = propItem().get(item_->id_);
    if (!row || row->Describe.empty()) return offset;
    // A box 220 wide, 60 high for every 220 points of the text's one-line width.
    KzLabelTTF probe(row->Describe, "Arial", 20.0);
    const double one_line = probe.get_content_size().value_or(LegacySize{}).width;
    // A text 440 wide on one line gets 440 / 220 × 60 = 120 of height; one 55 wide would get 15
    // and is raised to the minimum of 30. The offset returned moves down by this height, not by
    // the height the text really fills.
    const double box_h = std::max(30.0, one_line / kDescWidth * 60);
    auto desc =
        std::make_shared<KzLabelTTF>(row->Describe, "Arial", 20.0, LegacySize{kDescWidth, box_h}, 0, 0);
    desc->set_anchor_point(0, 1);
    desc->set_color(kGrey);
    // Offsets are negative and the anchor is the top left corner, so height_ + offset is where the
    // top of the text sits; an offset of -50 puts it 50 below the tip's top edge.
    desc->set_position(20, height_ + offset);
    add_child(desc, 2);
    return offset - box_h - kLineGap;
}

// Draws nothing and returns the offset unchanged for an item that is not equipment, which lets
// config_item_info call it for every item.
double KzBagTips::config_quip_effect(double offset) {
    const auto* row = propItem().get(item_->id_);
    if (!row || row->ItemKind1 != kind("IK1_EQUIP")) return offset;
    offset = add_divider(offset);
    offset = add_pair("等级需求  ", std::to_string(row->NeedLevel), offset);
    for (const auto& line : equip_attr_lines(*item_)) offset = add_pair(line.name, line.value, offset);
    std::string jobs;
    for (auto job : row->NeedJob) jobs += KzUtil::get_job_name(static_cast<int>(job)) + " ";
    offset = add_pair("职业需求: ", jobs, offset);
    offset = add_divider(offset);
    // The inlaid gems side by side: picture, name, and under the name its attribute.
    const auto gems = inlaid_gems(*item_);
    if (gems.empty()) {
        offset = add_text("无镶嵌宝石 ", offset, 20, kGrey);
    } else {
        // The gems share one starting offset, and the section ends below the taller of them.
        // Offsets grow downwards as negative numbers, so the lowest point is the minimum.
        double lowest = offset;
        // Two columns fit, so a third gem and later ones are not drawn. In a tip 400 wide the
        // columns start at x = 20 and x = 200.
        for (size_t i = 0; i < gems.size() && i < 2; ++i) {
            const auto* gem = propItem().get(gems[i]);
            const double x = 20 + i * (width_ - 40) / 2;
            auto pic = std::make_shared<KzSprite>();
            pic->set_sprite_from_frame_name(std::to_string(gem->ResId) + ".png");
            pic->set_scale(0.6);
            pic->set_anchor_point(0, 1);
            pic->set_position(x, height_ + offset);
            add_child(pic, 2);
            // The content size is taken as unscaled, hence the factor 0.6 again: a picture of 60 ×
            // 60 takes 36 × 36, and the texts start 42 to the right of the column.
            const double pic_w = pic->get_content_size().value_or(LegacySize{60, 60}).width * 0.6;
            const double pic_h = pic->get_content_size().value_or(LegacySize{60, 60}).height * 0.6;
            double below = add_text(gem->Name, offset, 18, {255, 255, 255}, x + pic_w + 6);
            const auto attrs = stone_attr_lines(*gem, false);
            // Only the gem's first attribute has room here.
            if (!attrs.empty())
                below = add_pair(attrs.front().name, attrs.front().value, below, 18, {120, 230, 120},
                                 x + pic_w + 6);
            lowest = std::min({lowest, below, offset - pic_h - kLineGap});
        }
        offset = lowest;
    }
    offset = add_divider(offset);
    // The engraving level doubles as the bonus in percent: level 5 is shown as 5 and then as 5%. A
    // record without a level shows 0.
    const std::string engrave = std::to_string(item_->engrave_level_.value_or(0));
    offset = add_pair("当前刻印: ", engrave, offset);
    offset = add_pair("属性加成: ", engrave + "%", offset);
    return add_divider(offset);
}

double KzBagTips::config_stone_effect(double offset) {
    const auto* row = propItem().get(item_->id_);
    // Like the equipment section, this passes the offset through for other kinds, so at most one
    // of the two adds anything.
    if (!row || row->ItemKind1 != kind("IK1_STONE")) return offset;
    for (const auto& line : stone_attr_lines(*row, true)) offset = add_pair(line.name, line.value, offset);
    offset = add_divider(offset);
    offset = add_text("获得途径", offset);
    offset = add_text("精英副本", offset, 20, kGrey);
    offset = add_divider(offset);
    return add_text("可用于饰品", offset, 20, kGrey);
}

double KzBagTips::config_price(double offset) {
    const auto* row = propItem().get(item_->id_);
    if (!row) return offset;
    const double below = add_pair("出售价格: ", "金币" + std::to_string(row->SellPrice), offset);
    // The silver icon right after the price.
    const double right = last_right_;
    auto silver = std::make_shared<KzSprite>();
    silver->set_sprite_from_frame_name("frameui_silver");
    // As high as the price's text.
    const double icon_h = silver->get_content_size().value_or(LegacySize{24, 24}).height;
    // Only shrinks: an icon 48 high is scaled by 0.5, and one of 24 or less keeps its size.
    if (icon_h > 24) silver->set_scale(24 / icon_h);
    silver->set_anchor_point(0, 1);
    silver->set_position(right + 4, height_ + offset);
    add_child(silver, 2);
    return below;
}

void KzBagTips::config_item_info() {
    if (!item_) return;
    const auto* row = propItem().get(item_->id_);
    if (!row) return;
    // The first line starts 15 below the top edge; from here each section takes over the offset
    // that the one before it returned.
    double offset = -15;
    // The name, and for equipment its strengthen level on the same line.
    auto name = std::make_shared<KzLabelTTF>(row->Name, "Arial", 26.0);
    name->set_anchor_point(0, 1);
    name->set_color(KzColor::create(KzColor::TITLE));
    name->set_position(20, height_ + offset);
    add_child(name, 2);
    if (row->ItemKind1 == kind("IK1_EQUIP")) {
        auto level = std::make_shared<KzLabelTTF>(std::to_string(item_->strengthen_level_.value_or(1)) + "级",
                                                  "Arial", 22.0);
        level->set_anchor_point(0, 1);
        // The name starts at 20, so the level follows it with a gap of 10, however long the name
        // is.
        level->set_position(30 + name->get_content_size().value_or(LegacySize{}).width, height_ + offset);
        add_child(level, 2);
    }
    offset -= name->get_content_size().value_or(LegacySize{0, 26}).height + kLineGap;
    offset = config_desc(offset);
    offset = config_quip_effect(offset);
    offset = config_stone_effect(offset);
    offset = config_price(offset);
    // The contents come last, so the offset after them is not needed.
    if (row->ItemKind1 == kind("IK1_OTHER") && row->ItemKind2 == kind("IK2_TREASURE") &&
        !row->contents.empty())
        add_wrapped(contents_text(*row), offset, width_ - 30, 20, {255, 255, 255}, 15);
}

std::string KzBagTips::contents_text(const KzPropItemRow& row) {
    std::string text = "包含:";
    for (const auto& c : row.contents) {
        // An id without a row keeps its place with an empty name, so a count of 3 reads " x3、".
        // The separator also follows the last entry.
        const auto* inner = propItem().get(c.id);
        text += " " + (inner ? inner->Name : std::string()) + "x" + std::to_string(c.count) + "、";
    }
    return text;
}

void KzBagTips::config_open_desc(int cell) {
    auto text = std::make_shared<KzLabelTTF>(open_desc(cell), "Arial", 22.0);
    text->set_position(width_ / 2, height_ / 2);
    add_child(text, 2);
}

std::shared_ptr<KzBagTips> KzBagTips::make_bag_tips(const KzItemVoPtr& item, int partner_id,
                                                    const LegacyPoint& at) {
    if (!item) return nullptr;
    // The size has to be known before the tip is built, because the constructor takes it and the
    // sections place their texts from height_ and width_.
    const auto size = get_width_height(item->id_);
    auto tips = std::make_shared<KzBagTips>(size.width, size.height);
    tips->set_tips_position(at);
    tips->config_bag_tips(item, partner_id);
    return tips;
}

std::shared_ptr<KzBagTips> KzBagTips::make_lock_tips(int cell, const LegacyPoint& at) {
    // A fixed small size, as there is no item to choose by; item_ stays unset, so the section
    // methods must not be called on this tip.
    auto tips = std::make_shared<KzBagTips>(300, 120);
    tips->set_tips_position(at);
    tips->config_open_desc(cell);
    return tips;
}

std::shared_ptr<KzBagTips> KzBagTips::make_item_info_tips(int item_id, const LegacyPoint& at) {
    const auto size = get_width_height(item_id);
    auto tips = std::make_shared<KzBagTips>(size.width, size.height);
    tips->set_tips_position(at);
    // A stand-alone record with just the id set gives the sections the item_ they need. Going to
    // config_item_info directly, past config_bag_tips, is what leaves the buttons out.
    tips->item_ = std::make_shared<KzItemVo>();
    tips->item_->id_ = item_id;
    tips->config_item_info();
    return tips;
}
