/*
 * Builds the role creation screen and carries the player's choice to the login controller. The
 * constructor lays out the fixed parts and then selects a first class; set_create_role() records
 * the row, rebuilds the panel that depends on the class and rolls a name for it. on_create()
 * checks the name field, stores the name and hands the record to the controller, which switches
 * the button back on through set_btn_enable() after a refusal. Button and touch callbacks test a
 * life token before they use the layer.
 */
#include "src/legacy/Login/KzCreateRoleLayer.hpp"

#include "platform/engine/core/Node.hpp"
#include "platform/engine/label/TextField.hpp"
#include "src/korin/warn/Warn.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyInputField.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzLoginFrames.hpp"
#include "src/legacy/Login/KzRandomName.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzSelectPlayer.hpp"

namespace {

std::shared_ptr<KzSprite> frame_sprite(const std::string& name) {
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(name);
    return sprite;
}

// Gives 0 when the node has no size yet; the end pieces of the name field then both land on its
// centre.
double frame_width(const KzNode& node) {
    auto size = node.get_content_size();
    return size ? size->width : 0;
}

}  // namespace

// Row and job are different numbers: row 0 has job 2 and row 1 has job 1. Screen code works with
// the row, the server gets the job.
const std::array<KzRoleConfig, 4>& role_config() {
    static const std::array<KzRoleConfig, 4> rows = {{
        {2, 0, KzLoginFrames::CREATEROLE_BIG_ZIWEI, KzLoginFrames::CREATEROLE_ZWEI,
         KzLoginFrames::CREATEROLE_NAME_ZIWEI, "冷月寒光剑", "身法飘逸，擅长控制",
         "紫微仙子，剑随身走，以巧破力。"},
        {1, 1, KzLoginFrames::CREATEROLE_BIG_POJUN, KzLoginFrames::CREATEROLE_POJUN,
         KzLoginFrames::CREATEROLE_NAME_POJUN, "傲雪龙吟枪", "能力平衡，操作简单",
         "破军将军，一杆长枪守四方。"},
        {3, 0, KzLoginFrames::CREATEROLE_BIG_TANLANG, KzLoginFrames::CREATEROLE_TANLANG,
         KzLoginFrames::CREATEROLE_NAME_LANGREN, "轩辕落日弓", "远程攻击，技能伤害高",
         "贪狼射手，百步之外取敌首级。"},
        {4, 1, KzLoginFrames::CREATEROLE_BIG_QISHA, KzLoginFrames::CREATEROLE_QISHA,
         KzLoginFrames::CREATEROLE_NAME_QISHA, "如意金箍棒", "近身格斗，爆发力强",
         "七杀战猿，一棒可开山裂石。"},
    }};
    return rows;
}

KzCreateRoleLayer::KzCreateRoleLayer() {
    // The callbacks hold a raw this, so each tests the token before it touches a member; a button
    // or listener that outlives the layer then does nothing.
    const auto alive = life_token();
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            if (alive.expired()) return false;
            // The hit test's result is the argument, so a press outside the field passes false to
            // focus().
            if (phase == PHASE_BEGAN && name_input_) name_input_->focus(name_input_->is_in_pos(x, y));
            return true;  // nothing behind the creation screen reacts
        },
        TOUCH_LAYER_VIEW);
    set_enable_touch(true);

    const LegacyPoint C = g_pos_center;
    auto bg = frame_sprite(KzLoginFrames::CREATEROLE_BG);
    bg->set_position(C.x, C.y);
    add_child(bg);
    auto ring = frame_sprite(KzLoginFrames::CREATEROLE_YUANJI);
    ring->set_anchor_point(0, 0.5);
    ring->set_position(C.x, C.y);
    add_child(ring);
    auto top = frame_sprite(KzLoginFrames::CREATEROLE_SHUIMOLINE);
    top->set_anchor_point(0.5, 1);
    top->set_position(g_pos_top.x, g_pos_top.y);
    add_child(top, 2);
    auto bottom = frame_sprite(KzLoginFrames::CREATEROLE_SHUIMOLINE);
    bottom->set_anchor_point(0.5, 1);
    // The same picture serves both edges: anchored at its top middle and turned by 180 degrees, it
    // extends upwards from the bottom edge.
    bottom->set_rotation(180);
    bottom->set_position(g_pos_bottom.x, g_pos_bottom.y);
    add_child(bottom, 2);

    create_btn_ = std::make_shared<KzButton>("plist", KzLoginFrames::TESHUREDBTN, [this, alive] {
        if (!alive.expired()) on_create();
    });
    create_btn_->set_scale(1.2);
    auto word = frame_sprite(KzLoginFrames::ENTERGAME_WORD);
    word->set_position(create_btn_->width_ / 2, create_btn_->height_ / 2);
    create_btn_->add_child(word, 1);
    create_btn_->set_position(g_pos_leftBottom.x + 240, g_pos_leftBottom.y + 120);
    if (create_btn_->core_) create_btn_->core_->setName("create_btn_");
    add_child(create_btn_, 10);

    create_select_effect();

    const auto& rows = role_config();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        // Three buttons to a row: n = 1, 2, 3 give columns 1, 2, 3 in row 1, and n = 4 gives
        // column 1 in row 2. The fourth button's cell is therefore at x + 100, y - 230 from the
        // top left corner.
        const int column = (n - 1) % 3 + 1;
        const int row = (n + 2) / 3;
        const LegacyPoint at{g_pos_leftTop.x - 50 + 150 * column, g_pos_leftTop.y + 30 - 130 * row};
        auto back = frame_sprite(KzLoginFrames::CREATEROLE_TOUXIANG_BG);
        back->set_position(at.x, at.y);
        add_child(back, 3);
        const int job = rows[i].job;
        button_[i] = std::make_shared<KzButton>("plist", rows[i].header_pic, [this, alive, i, job] {
            if (alive.expired()) return;
            // A class with job 0 shows the notice and leaves the present choice as it was.
            if (job == 0) {
                KzAlert::create("角色尚未开放，尽请期待", ALERT_OK);
                return;
            }
            // Takes the row i, not the job: set_create_role() indexes role_config() and button_
            // with it.
            set_create_role(i);
        });
        button_[i]->set_position(at.x, at.y + 15);
        if (button_[i]->core_) button_[i]->core_->setName(std::string("class_") + std::to_string(job));
        add_child(button_[i], 4);
    }

    // The name field: the centre frame stretched, an end piece at each side.
    const LegacyPoint field{g_pos_bottom.x + 220, g_pos_bottom.y + 110};
    auto centre = frame_sprite(KzLoginFrames::LOGIN_CREATEROL_NAMEINPUT_CENTER);
    centre->set_scaleX(2);
    centre->set_scaleY(1.2);
    centre->set_position(field.x, field.y);
    add_child(centre, 3);
    // The factor 2 repeats the set_scaleX above and has to change with it; the division takes half
    // of the stretched width. A frame 60 wide is drawn 120 wide, so half is 60.
    const double half = frame_width(*centre) * 2 / 2;
    for (int side : {-1, 1}) {
        auto end = frame_sprite(KzLoginFrames::LOGIN_CREATEROL_NAMEINPUT_LR);
        end->set_scaleY(1.2);
        // The left piece is anchored at its right edge and the right piece at its left edge, so
        // both meet the ends of the centre frame whatever their own width is. One picture serves
        // both sides, mirrored on the right.
        end->set_anchor_point(side < 0 ? 1 : 0, 0.5);
        if (side > 0) end->set_flipX(true);
        end->set_position(field.x + side * half, field.y);
        add_child(end, 3);
    }
    constexpr double INPUT_W = 130, INPUT_H = 100;
    name_input_ = std::make_shared<KzCursorTextField>(" ", INPUT_W, INPUT_H, 0, "Arial", 30);
    // The text sits on the frame's middle line.
    name_input_->set_position(field.x - INPUT_W / 2, field.y - INPUT_H / 2);
    name_input_->text_->field().getLabel()->setVerticalAlignment(engine::TextAlignV::CENTER);
    if (name_input_->core_) name_input_->core_->setName("create_name_input_");
    add_child(name_input_, 5);

    change_button_ = std::make_shared<KzButton>("plist", KzLoginFrames::LOGIN_CREATEROL_SAIZI, [this, alive] {
        if (!alive.expired()) gen_random_name();
    });
    change_button_->set_position(field.x + 205, field.y + 20);
    if (change_button_->core_) change_button_->core_->setName("change_button_");
    add_child(change_button_, 5);

    // Comes last because it uses the select effect, the class buttons and the name field made
    // above. The clock picks the row: second 1003 gives 1003 % 4 = 3, the fourth class. The 4 has
    // to match the number of rows.
    set_create_role(static_cast<size_t>(KzSession::now_seconds() % 4));
}

// One marker serves all four buttons: set_create_role() moves it to the chosen button instead of
// making a new one.
void KzCreateRoleLayer::create_select_effect() {
    select_effect_ = kz_looping_frames("topeffec_tips_", 1, 15, 0.15);
    add_child(select_effect_, 6);
}

void KzCreateRoleLayer::set_create_role(size_t row) {
    const auto& rows = role_config();
    // A row outside the table is refused before anything changes, so the previous class stays
    // selected and shown.
    if (row >= rows.size()) return;
    const KzRoleConfig& config = rows[row];
    if (select_effect_ && button_[row]) {
        const LegacyPoint at = button_[row]->get_point_position();
        select_effect_->set_position(at.x, at.y);
    }
    create_model_ = row;
    // name_ is the name stored by the last on_create() that passed the checks, empty before that;
    // the text now in the field reaches the controller only on creation.
    if (auto login = kz_login_controller()) login->set_create_model({config.job, config.sex, name_});

    // Everything that depends on the class hangs from this one layer, so removing it clears the
    // old picture, panel and labels together.
    if (current_role_layer_) current_role_layer_->remove_from_parent();
    current_role_layer_ = std::make_shared<KzLayer>();
    auto picture = frame_sprite(config.des_pic);
    picture->set_position(g_pos_center.x, g_pos_center.y);
    current_role_layer_->add_child(picture);

    const LegacyPoint panel_at{g_pos_left.x + 75, g_pos_left.y - 60};
    auto panel = std::make_shared<KzSprite>();
    panel->set_sprite_from_file(std::string(RESOURCE_PATH) + "login/createrole_jobdesc_bg.png");
    panel->set_anchor_point(0, 1);
    panel->set_position(panel_at.x, panel_at.y);
    current_role_layer_->add_child(panel, 1);
    // Places a caption and its value side by side, dy below the panel's top edge. The value starts
    // where the measured caption ends, so captions of different length need no positions of their
    // own.
    auto line = [&](double dy, const std::string& caption, const std::string& value) {
        auto head = std::make_shared<KzLabelTTF>(caption, "Arial", 25);
        head->set_color(KzColor::create(KzColor::TITLE));
        head->set_anchor_point(0, 0.5);
        head->set_position(panel_at.x + 20, panel_at.y - dy);
        current_role_layer_->add_child(head, 2);
        const double head_w = head->get_content_size() ? head->get_content_size()->width : 0;
        auto text = std::make_shared<KzLabelTTF>(value, "Arial", 25);
        text->set_color(KzColor::create(KzColor::NORMAL));
        text->set_anchor_point(0, 0.5);
        text->set_position(panel_at.x + 20 + head_w, panel_at.y - dy);
        current_role_layer_->add_child(text, 2);
    };
    line(35, "武器：", config.weapon);
    line(75, "特点：", config.feature);
    auto name_picture = frame_sprite(config.name_pic);
    name_picture->set_position(g_pos_left.x + 140, g_pos_left.y - 25);
    current_role_layer_->add_child(name_picture, 2);
    add_child(current_role_layer_, 1);

    // Choosing a class always replaces the typed name.
    gen_random_name();
}

void KzCreateRoleLayer::gen_random_name() {
    // Without a chosen class there is no sex to pick a name by, and without the field nowhere to
    // put it.
    if (!create_model_ || !name_input_) return;
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument, and hides the free function.
    name_input_->set_string(::gen_random_name(role_config()[*create_model_].sex));
}

void KzCreateRoleLayer::set_btn_enable(bool flag) {
    if (create_btn_) create_btn_->set_enable(flag);
}

void KzCreateRoleLayer::on_create() {
    if (!create_model_) return;
    const std::string name = name_input_ ? name_input_->get_string() : std::string();
    // hasWarning may be unset; the name then goes on to the length check without a word check.
    if (korin::Warn::hasWarning && korin::Warn::hasWarning(name)) {
        KzAlert::create("亲，输入的名字非法哦！", ALERT_OK);
        return;
    }
    // Counts bytes, not characters: five Chinese characters of three bytes make 15 and pass, a
    // sixth makes 18 and is refused, while 15 ASCII letters pass.
    if (name.size() > NAME_MAX_BYTES) {
        KzAlert::create("亲，输入名字不能长于5个中文字符哦!", ALERT_OK);
        return;
    }
    // Written only after both checks, so a refused name leaves name_ and the controller's record
    // unchanged and the button enabled.
    name_ = name;
    const KzRoleConfig& config = role_config()[*create_model_];
    const KzCreateModel model{config.job, config.sex, name_};
    if (auto login = kz_login_controller()) {
        login->set_create_model(model);
        login->send_create_role(model);
    }
    // Blocks a second request while the first is open; the controller's on_create_player_err()
    // enables the button again.
    set_btn_enable(false);
}

static KzModuleRegistrar registrar("legacy.Login.KzCreateRoleLayer", [] { return std::any{}; });
