/*
 * Shows the fixed rules of cross-server fights under a title. The texts live in one shared table,
 * and each becomes a wrapped label at an even step down the card. The opener sizes and places the
 * tip, fills it and then passes it to the layer manager.
 */
#include "src/legacy/Tips/KzPVPTips.hpp"

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"

namespace {
constexpr double kLineStep = 80;
}  // namespace

// Built on the first call and kept until the program ends, so the returned reference can be held.
const std::vector<KzCrossServerFightDesc>& CROSS_SERVER_FIGHT_DESC() {
    static const std::vector<KzCrossServerFightDesc> lines{
        {"1、跨服战斗为一对一对战，对手是其他服务器的在线玩家。"},
        {"2、每次战斗消耗1点战意，战意每15分钟恢复1点，每天零点重置为5点。"},
        {"3、无论胜负，每次战斗都能获得心法和神丹。"},
        {"4、心法可以提升境界，境界越高，每日奖励越丰厚。"},
        {"5、神丹可以在跨服商店购买珍贵物品。"},
    };
    return lines;
}

KzPVPTips::KzPVPTips(double width, double height, int priority) : KzTipsView(width, height, priority) {
    name_ = "KzPVPTips";
    config_tips();
}

void KzPVPTips::set_tips_position(const LegacyPoint& pos) {
    place_beside(pos);
}

void KzPVPTips::config_pvp_gift() {
    auto title = std::make_shared<KzLabelTTF>("跨服玩法", "Arial", 26.0);
    title->set_color(KzColor::create(KzColor::TITLE));
    title->set_position(width_ / 2, height_ - 30);
    add_child(title, 2);
    const double wrap = width_ - 40;
    int n = 0;
    for (const auto& rule : CROSS_SERVER_FIGHT_DESC()) {
        ++n;
        // Each box is 70 high against a step of 80, which leaves 10 points between neighbouring
        // rules.
        auto text =
            std::make_shared<KzLabelTTF>(rule.desc, "Arial", 23.0, LegacySize{wrap, kLineStep - 10}, 0, 1);
        // At the shown height of 480 the first rule sits at 480 - 80 = 400 and the fifth at 480 -
        // 400 = 80.
        text->set_position(width_ / 2, height_ - kLineStep * n);
        add_child(text, 2);
        lines_.push_back(text);
    }
}

std::shared_ptr<KzPVPTips> KzPVPTips::open() {
    auto tips = std::make_shared<KzPVPTips>(SHOWN_WIDTH, SHOWN_HEIGHT);
    // The x given is that of the tip's right edge, so half the width is added to centre it.
    tips->set_tips_position({g_pos_center.x + SHOWN_WIDTH / 2, g_pos_center.y + 215});
    tips->config_pvp_gift();
    if (auto layers = kz_layer_mng()) layers->add_tips(tips);
    return tips;
}
