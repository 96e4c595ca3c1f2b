/*
 * Lays out the battle report as a modal panel: frame, title and close button first, then an icon
 * and a text for each line, from the top down at a fixed pitch. The lines arrive as finished text,
 * so the panel needs no knowledge of fight records.
 */
#include "src/legacy/Athletic/KzAthleticRecord.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Athletic/KzAthleticDefine.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"

namespace D = KzAthleticDefine;

std::shared_ptr<KzAthleticRecord> KzAthleticRecord::create(const std::vector<std::string>& lines) {
    auto board = std::shared_ptr<KzAthleticRecord>(new KzAthleticRecord());
    board->config_view(lines);
    return board;
}

void KzAthleticRecord::config_view(const std::vector<std::string>& lines) {
    name_ = "KzAthleticRecord";
    const double res = g_res;
    width_ = WIDTH * res;
    height_ = HEIGHT * res;
    register_touch_func([](double, double) { return true; });
    const LegacyPoint c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    const double top = c.y + height_ / 2;
    add_label_ttf("战报信息", D::BIG_FONT_SIZE * res, {c.x, top - 28 * res}, KzColor::TITLE,
                  std::make_pair(0.5, 0.5));
    // The button's function checks this token before it uses this, as it does not own the panel.
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 2);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, top - 20 * res);
    if (close_button_->core_) close_button_->core_->setName("athletic_record_close");
    add_child(close_button_, 9999);
    const double left = c.x - width_ / 2 + 40 * res;
    // The first line sits 75 units below the top edge, clear of the title at 28; no lines leave
    // just the frame.
    double y = top - 75 * res;
    for (const auto& line : lines) {
        add_sprite(D::FRAME_RECORD_FIGHT_ICON, {left, y}, std::make_pair(0.5, 0.5));
        // The text starts 24 units right of the icon's centre.
        add_label_ttf(line, D::FONT_SIZE * res, {left + 24 * res, y}, KzColor::NORMAL,
                      std::make_pair(0.0, 0.5));
        y -= LINE_PITCH * res;
    }
}

void KzAthleticRecord::close() {
    // Holds the panel through its removal from the parent, so the member callback can still be
    // read.
    auto keep = self();
    remove_from_parent();
    if (auto callback = close_callback_) callback();
}
