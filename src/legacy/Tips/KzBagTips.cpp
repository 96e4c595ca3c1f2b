#include "src/legacy/Tips/KzBagTips.hpp"

#include <cmath>

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Figure/KzItemTipsLinks.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Stove/KzStoveController.hpp"
#include "src/legacy/Stove/KzStoveMng.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"

namespace {

const utility::Trace log_tips("[KzBagTips]");

const LegacyColor kGrey{128, 128, 128};
constexpr double kButtonGap = 5;
constexpr double kLineGap = 6;
constexpr double kDescWidth = 220;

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

std::vector<KzBagTips::Action> KzBagTips::bag_actions(const KzItemVoPtr& item, int partner_id) {
    std::vector<Action> actions;
    const auto* row = item ? propItem().get(item->id_) : nullptr;
    if (!row) return actions;
    if (row->ItemKind1 == kind("IK1_EQUIP")) {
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
            stove->open_stove();
            if (auto view = stove->stove_view_) {
                const auto& map = KzStoveMng::STONE_TO_EQUIP();
                if (auto it = map.find(gem_kind); it != map.end()) view->select_equip(it->second);
                view->select_tab(2);
            }
        });
        const int n = item->item_num_ / 3;
        // The gem one level higher, whose name the question shows; the top gem has none.
        const auto* next = propItem().get(item->id_ + 1);
        if (n > 0 && next && next->ItemKind1 == row->ItemKind1) {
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
                // The shop's sell request belongs to the shop controller.
                log_tips("sell_item: KzShopController:sell_item, cell " + std::to_string(cell));
            });
        });
    }
    return actions;
}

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

void KzBagTips::config_bag_tips(const KzItemVoPtr& item, int partner_id) {
    item_ = item;
    partner_id_ = partner_id;
    if (!item || !propItem().get(item->id_)) return;
    double x = 0;
    for (auto& [text, action] : bag_actions(item, partner_id)) {
        auto button = add_action_button(text, action);
        const auto size = button->get_content_size().value_or(LegacySize{100, 40});
        button->set_position(x + kButtonGap + size.width / 2, kButtonGap + size.height / 2);
        x += kButtonGap + size.width;
        buttons_.push_back(button);
    }
    config_item_info();
}

double KzBagTips::add_line(const std::string& text, double offset, double size, const LegacyColor& color,
                           double x) {
    auto label = std::make_shared<KzLabelTTF>(text, "Arial", size);
    label->set_anchor_point(0, 1);
    label->set_color(color);
    label->set_position(x, height_ + offset);
    add_child(label, 2);
    return offset - label->get_content_size().value_or(LegacySize{0, size}).height - kLineGap;
}

void KzBagTips::config_item_info() {
    if (!item_) return;
    const auto* row = propItem().get(item_->id_);
    if (!row) return;
    const bool equip = row->ItemKind1 == kind("IK1_EQUIP");
    const bool stone = row->ItemKind1 == kind("IK1_STONE");
    double offset = -15;
    // The name, and for equipment its strengthen level on the same line.
    auto name = std::make_shared<KzLabelTTF>(row->Name, "Arial", 26.0);
    name->set_anchor_point(0, 1);
    name->set_color(KzColor::create(KzColor::TITLE));
    name->set_position(20, height_ + offset);
    add_child(name, 2);
    if (equip) {
        auto level = std::make_shared<KzLabelTTF>(std::to_string(item_->strengthen_level_.value_or(1)) + "级",
                                                  "Arial", 22.0);
        level->set_anchor_point(0, 1);
        level->set_position(30 + name->get_content_size().value_or(LegacySize{}).width, height_ + offset);
        add_child(level, 2);
    }
    offset -= name->get_content_size().value_or(LegacySize{0, 26}).height + kLineGap;
    // The description, wrapped in a box 220 wide.
    if (!row->Describe.empty()) {
        auto probe = std::make_shared<KzLabelTTF>(row->Describe, "Arial", 20.0);
        const double one_line = probe->get_content_size().value_or(LegacySize{}).width;
        const double box_h = std::max(30.0, std::ceil(one_line / kDescWidth) * 30);
        auto desc =
            std::make_shared<KzLabelTTF>(row->Describe, "Arial", 20.0, LegacySize{kDescWidth, box_h}, 0, 0);
        desc->set_anchor_point(0, 1);
        desc->set_color(kGrey);
        desc->set_position(20, height_ + offset);
        add_child(desc, 2);
        offset -= box_h + kLineGap;
    }
    if (equip) {
        offset = add_line("等级需求  " + std::to_string(row->NeedLevel), offset);
        std::string jobs = "职业需求: ";
        for (auto job : row->NeedJob) jobs += KzUtil::get_job_name(static_cast<int>(job)) + " ";
        offset = add_line(jobs, offset);
        bool gems = false;
        std::string line;
        for (const auto& hole : item_->hole_list_) {
            if (hole.id_ == 0) continue;
            const auto* gem = propItem().get(hole.id_);
            if (!gem) continue;
            gems = true;
            line += gem->Name + "  ";
        }
        offset = gems ? add_line(line, offset) : add_line("无镶嵌宝石 ", offset, 20, kGrey);
        offset = add_line("当前刻印: " + std::to_string(item_->engrave_level_.value_or(0)), offset);
        offset = add_line("属性加成: " + std::to_string(item_->engrave_level_.value_or(0)) + "%", offset);
    }
    if (stone) {
        offset = add_line("获得途径", offset);
        offset = add_line("精英副本", offset, 20, kGrey);
        offset = add_line("可用于饰品", offset, 20, kGrey);
    }
    offset = add_line("出售价格: 金币" + std::to_string(row->SellPrice), offset);
    if (row->ItemKind1 == kind("IK1_OTHER") && row->ItemKind2 == kind("IK2_TREASURE") &&
        !row->contents.empty()) {
        std::string text = "包含:";
        for (const auto& c : row->contents) {
            const auto* inner = propItem().get(c.id);
            text += " " + (inner ? inner->Name : std::string()) + "x" + std::to_string(c.count) + "、";
        }
        auto contents = std::make_shared<KzLabelTTF>(text, "Arial", 20.0, LegacySize{width_ - 30, 60}, 0, 0);
        contents->set_anchor_point(0, 1);
        contents->set_position(15, height_ + offset);
        add_child(contents, 2);
    }
}

void KzBagTips::config_open_desc(int cell) {
    auto text = std::make_shared<KzLabelTTF>(open_desc(cell), "Arial", 22.0);
    text->set_position(width_ / 2, height_ / 2);
    add_child(text, 2);
}

namespace {

// The growth screens' tips come from here, from the start of the program.
const bool installed = [] {
    auto& links = KzItemTipsLinks::instance();
    links.make_bag_tips = [](const KzItemVoPtr& item, int partner_id,
                             const LegacyPoint& at) -> std::shared_ptr<KzNode> {
        if (!item) return nullptr;
        const auto size = KzBagTips::get_width_height(item->id_);
        auto tips = std::make_shared<KzBagTips>(size.width, size.height);
        tips->set_tips_position(at);
        tips->config_bag_tips(item, partner_id);
        return tips;
    };
    links.make_lock_tips = [](int cell, const LegacyPoint& at) -> std::shared_ptr<KzNode> {
        auto tips = std::make_shared<KzBagTips>(300, 120);
        tips->set_tips_position(at);
        tips->config_open_desc(cell);
        return tips;
    };
    links.make_item_info_tips = [](int item_id, const LegacyPoint& at) -> std::shared_ptr<KzNode> {
        const auto size = KzBagTips::get_width_height(item_id);
        auto tips = std::make_shared<KzBagTips>(size.width, size.height);
        tips->set_tips_position(at);
        tips->item_ = std::make_shared<KzItemVo>();
        tips->item_->id_ = item_id;
        tips->config_item_info();
        return tips;
    };
    return true;
}();

}  // namespace
