/*
 * Defines the globals with their start values and refills the screen ones from the director's
 * window size and VisibleRect. They are copies, so a later change of the view shows only after
 * init_global_visibel_rect runs again.
 */
#include "src/legacy/Common/KzRunGlobals.hpp"

#include "platform/engine/core/Director.hpp"
#include "src/legacy/LegacyCompat.hpp"

int g_os = PLATFORM_UNKNOWN;
bool g_debug = false;
LegacySize g_winSize;
double g_scaleX = 1, g_scaleY = 1;
LegacyPoint g_pos_left, g_pos_right, g_pos_top, g_pos_bottom, g_pos_center;
LegacyPoint g_pos_leftTop, g_pos_rightTop, g_pos_leftBottom, g_pos_rightBottom;
double g_screen_width = 0, g_screen_height = 0;
double g_res = 1;
engine::UserDefault* KzUserDefault = nullptr;

void init_global_visibel_rect() {
    const auto win = engine::Director::instance().getWinSize();
    g_winSize = LegacySize{win.width, win.height};
    g_scaleX = VisibleRect::getScaleX();
    g_scaleY = VisibleRect::getScaleY();
    g_pos_left = VisibleRect::left();
    g_pos_right = VisibleRect::right();
    g_pos_top = VisibleRect::top();
    g_pos_bottom = VisibleRect::bottom();
    g_pos_center = VisibleRect::center();
    g_pos_leftTop = VisibleRect::leftTop();
    g_pos_rightTop = VisibleRect::rightTop();
    g_pos_leftBottom = VisibleRect::leftBottom();
    g_pos_rightBottom = VisibleRect::rightBottom();
    // Has to follow the edge points above, from which it is derived: a left x of 80 and a right x
    // of 880 give 800.
    g_screen_width = g_pos_right.x - g_pos_left.x;
    g_screen_height = g_pos_top.y - g_pos_bottom.y;
}
