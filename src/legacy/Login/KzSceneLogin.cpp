/*
 * Runs the login screen from asset loading to the start of the game connection. Once the sheets
 * are loaded, config_interface builds an account view and a server selection view on top of each
 * other, and at most one of them shows at a time. The server list comes over HTTP, fills the
 * selection view and is asked for again by a timer that each shown list sets anew. A chosen
 * record, or else the address stored by an earlier login, is what login_game connects to and saves
 * in the login model. With a channel SDK the account view stays hidden and the SDK's answer opens
 * the selection view.
 */
#include "src/legacy/Login/KzSceneLogin.hpp"

#include <charconv>
#include <ctime>

#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/label/TextField.hpp"
#include "platform/native/HttpBridge.hpp"
#include "platform/native/Json.hpp"
#include "platform/native/Runtime.hpp"
#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Configure.hpp"
#include "src/legacy/Core/KzAssetLoader.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyInputField.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzLoginFrames.hpp"
#include "src/legacy/Login/KzLoginModel.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

const utility::Trace log_login_scene("[KzSceneLogin]");

constexpr const char* LOGIN_SHEET = "login/login.plist";
constexpr const char* LOGIN_SHEET2 = "login/login2.plist";
constexpr const char* LOGO_FILE = "loading/kz_logo.png";
constexpr const char* LOGIN_MUSIC = "audios/login.mp3";

// The account and server rows of the account view.
constexpr double INPUT_WIDTH = 300;
constexpr double INPUT_HEIGHT = 60;
constexpr double ACCOUNT_ROW_Y = -40;  // from the screen centre
constexpr double SERVER_ROW_Y = -125;
constexpr double ENTER_BUTTON_Y = -225;
// The selection view: the box, its list and the row spacing.
constexpr double SELECT_BOX_WIDTH = 720;
constexpr double SELECT_BOX_HEIGHT = 530;
constexpr double SELECT_BOX_Y = -30;
constexpr double LIST_WIDTH = 800;
constexpr double LIST_HEIGHT = 290;
constexpr double LIST_TOP_GAP = 20;
constexpr double ROW_GAP = 5;
// A row picture that is missing still takes a row's height, so rows never pile up.
constexpr double ROW_MIN_HEIGHT = 60;
// Where the highlight bar waits until a row is tapped: below every row.
constexpr double HIGHLIGHT_PARKED_Y = -1000;

// Uses the global store when it is set and the engine's own instance otherwise, so callers need no
// null check.
engine::UserDefault& store() {
    return KzUserDefault ? *KzUserDefault : engine::UserDefault::instance();
}

// A record's field as text: texts as they stand, numbers as their decimal text.
std::string field_text(const nlohmann::json& record, const char* key) {
    // A record that is no object, a missing key and a null all give the empty text, so callers
    // test for one case only.
    if (!record.is_object()) return "";
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    // Integers are handled before other numbers so that a long id keeps all its digits instead of
    // passing through a double.
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_number()) return kz_number_text(it->get<double>());
    return it->dump();
}

// Accepts a text only when all of it is one decimal integer: "8001" gives 8001, while "", "80a", "
// 80" and a value too large for long long give nothing. A leading minus is accepted, a leading
// plus is not.
std::optional<long long> whole_number(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::shared_ptr<KzSprite> frame_sprite(const std::string& name) {
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(name);
    return sprite;
}

// A sprite without a known size counts as 0 wide, so callers must test the result before they
// divide by it.
double frame_width(const KzNode& node) {
    auto size = node.get_content_size();
    return size ? size->width : 0;
}
double frame_height(const KzNode& node) {
    auto size = node.get_content_size();
    return size ? size->height : 0;
}

// Names the engine node, so that a tool looking at the screen finds the control.
void name_node(KzNode& node, const std::string& name) {
    if (node.core_) node.core_->setName(name);
}

// A bar of a centre frame stretched to `width` between a cap at each end; `mirror_left`
// mirrors the left cap (the right one when false). Centred at the point on the parent.
void add_capped_bar(KzNode& parent, const std::string& centre, const std::string& cap, double width,
                    const LegacyPoint& at, bool mirror_left, std::optional<int> z = std::nullopt) {
    auto mid = frame_sprite(centre);
    const double mid_w = frame_width(*mid);
    // The frame is scaled by the ratio of wanted to real width: a 32 wide frame for a 640 bar gets
    // 20. Without a size the scale stays as it was, which avoids a division by zero.
    if (mid_w > 0) mid->set_scaleX(width / mid_w);
    mid->set_position(at.x, at.y);
    parent.add_child(mid, z);
    for (int side : {-1, 1}) {
        auto end = frame_sprite(cap);
        const double cap_w = frame_width(*end);
        // Each cap is anchored on the edge that faces the bar, so it sits outside `width`: a 640
        // bar has its left cap ending at -320 and its right cap starting at +320 from the centre.
        end->set_anchor_point(side < 0 ? 1 : 0, 0.5);
        end->set_position(at.x + side * width / 2, at.y);
        // Caps drawn for the right end; the other end is the mirror image.
        if ((side < 0) == mirror_left) end->set_flipX(true);
        // A cap whose frame has no width is left out and only the stretched centre is shown.
        if (cap_w <= 0) continue;
        parent.add_child(end, z);
    }
}

// The select-server button answers over the whole row: 20 times its width, 1.5 times its height.
class KzRowButton : public KzButton {
public:
    using KzButton::KzButton;
    // The area reaches equally far to both sides of the button's world origin. A 40 by 40 box
    // answers up to 400 to the left and right and 30 up and down, with the border itself outside.
    // Without a box or a world position the button takes no tap.
    bool is_in_pos(double x, double y) override {
        auto box = geometry_box();
        if (!box) return false;
        const auto origin = convert_to_world_space({0, 0});
        if (!origin) return false;
        const double half_w = box->width * 20 / 2, half_h = box->height * 1.5 / 2;
        return x > origin->x - half_w && x < origin->x + half_w && y > origin->y - half_h &&
               y < origin->y + half_h;
    }
};

// A button with a word picture on its centre.
void put_word(KzButton& button, const std::string& word) {
    // The picture is a child placed at half the button's size, so it moves and scales together
    // with the button.
    auto picture = frame_sprite(word);
    picture->set_position(button.width_ / 2, button.height_ / 2);
    button.add_child(picture, 1);
}

}  // namespace

// The texts must match the server list's state words exactly. Any other text, the empty one of a
// missing field included, gets the last picture.
std::string get_server_status_resource(const std::string& state) {
    if (state == "新服") return KzLoginFrames::SERVER_NEW;
    if (state == "火爆") return KzLoginFrames::SERVER_HOT;
    if (state == "顺畅") return KzLoginFrames::SERVER_SMOOTH;
    return KzLoginFrames::SERVER_WEIHU;
}

// ---- KzLayerServerWait ----

KzLayerServerWait::KzLayerServerWait() {
    label_ = std::make_shared<KzLabelTTF>(TEXT, "Arial", 25);
    label_->set_anchor_point(0.5, 0.5);
    label_->set_position(g_pos_center.x, g_pos_center.y + 200);
    add_child(label_);
    // A handler is there, but touches stay off: the label blocks nothing.
    register_touch_handler([](const std::string&, double, double, int) { return false; });
    set_enable_touch(false);
}

// ---- KzSeverSelectLayer ----

KzSeverSelectLayer::KzSeverSelectLayer() {
    // The probe is made just to measure the frame and is never added to the layer. The bar is 13
    // frames wide, and add_capped_bar stretches one frame over that width instead of tiling.
    auto probe = frame_sprite(KzLoginFrames::SEVERSELECT_CENTER);
    width_ = frame_width(*probe) * 13;
    add_capped_bar(*this, KzLoginFrames::SEVERSELECT_CENTER, KzLoginFrames::SEVERSELECT_RL, width_, {0, 0},
                   false);
}

// ---- KzSceneLogin ----

KzSceneLogin::KzSceneLogin() {
    scene_id_ = SCENE_PLACEHOLDER_ID;
    // The window backend logs the first frame that shows a named scene.
    name_node(*this, NAME);
    // The loading view goes up in the constructor, so something is on screen before begin_load has
    // brought in the login sheets.
    loading_ = std::make_shared<KzLoadingView>();
    add_child(loading_);
}

KzSceneLogin::~KzSceneLogin() {
    // Both the timer and the channel listener are registered outside this object. The listener is
    // registered under the raw `this`, so it has to be gone before the object is.
    KzTimerMng::del_timer(get_server_list_timer_);
    stop_channel_listening();
}

// `extra` may hold an account directly or inside an optional. Any other content leaves token_
// untouched, and start_channel_login then asks the SDK for an account.
void KzSceneLogin::begin_load(LoadedCallback, std::any extra) {
    if (auto* account = std::any_cast<std::optional<KzChannelAccount>>(&extra)) token_ = *account;
    if (auto* account = std::any_cast<KzChannelAccount>(&extra)) token_ = *account;
    KzCache::remove_all_unusecache();
    loader_ = std::make_shared<KzAssetLoader>();
    loader_->add_path(std::string(RESOURCE_PATH) + LOGIN_SHEET);
    loader_->add_path(std::string(RESOURCE_PATH) + LOGIN_SHEET2);
    // The handlers capture `this` next to a weak pointer and test the weak one first, since the
    // loader's events may come after the scene has gone.
    std::weak_ptr<KzNode> weak = weak_from_this();
    loader_->add_listener(
        KzAssetLoaderEvent::PROGRESS, KzHandler([weak, this](KzEventDispatcher*, const KzArgs&) {
            if (weak.expired() || !loading_ || !loader_) return;
            const int total = loader_->get_total();
            // With nothing to load the bar shows 100 instead of dividing by zero; with one of two
            // sheets loaded it shows 50.
            loading_->update_press(total > 0 ? 100.0 * loader_->get_count() / total : 100.0);
        }));
    loader_->add_listener(KzAssetLoaderEvent::COMPLETE,
                          KzHandler([weak, this](KzEventDispatcher*, const KzArgs&) {
                              // The lock keeps the scene alive for the whole of config_interface,
                              // which also must not build views on a scene already removed or
                              // destroyed.
                              auto self = weak.lock();
                              if (!self || is_removed() || is_destroyed()) return;
                              config_interface();
                          }));
    // Loading starts after both listeners are in place, so even a load that completes at once is
    // noticed.
    loader_->start();
}

void KzSceneLogin::config_interface() {
    // A second completion event would otherwise build every view again and send another list
    // request.
    if (configured_) return;
    configured_ = true;
    init_global_visibel_rect();
    auto& s = store();
    // The stored address is read before the views are built because their labels show server_name_
    // from the start. It also backs row 0 of the list and a login without a chosen record.
    host_ = s.getStringForKey("host");
    port_ = s.getStringForKey("port");
    server_name_ = s.getStringForKey("serverName");
    server_id_ = s.getStringForKey("serverId");
    if (loading_) {
        loading_->close();
        loading_.reset();
    }
    if (auto login = kz_login_controller()) login_model_ = login->login_model_;
    // From here on login_model_ is never null: it is the controller's model when there is one,
    // else a private one. login_game and channel_login_handler use it without a test.
    if (!login_model_) login_model_ = std::make_shared<KzLoginModel>();

    create_bg_layer();
    create_login_view();
    all_server_list_ = nlohmann::json::array();
    get_all_servers();
    create_select_server_view();
    // The selection view starts hidden, and show_select_view brings it up on a tap or after a
    // channel login.
    select_server_layer_->set_visible(false);
    // The waiting notice stays until the first list is shown; show_select_server_view then removes
    // it.
    wait_layer_ = std::make_shared<KzLayerServerWait>();
    add_child(wait_layer_, SHOW_LAYER_TOP - 1);

    if (auto layers = kz_layer_mng()) {
        layers->add_layers_to_login();
        layer_top_ = layers->layer_top_;
    }
    KzAudioMng::play_background_music(LOGIN_MUSIC);

    // With an SDK the player types no account, so the account view is hidden before the channel
    // login starts. That login may finish at once when an account was handed in, and it then opens
    // the selection view, which must exist by now.
    if (platform().has_sdk) {
        login_layer->set_visible(false);
        start_channel_login();
    }

    version_label_ = std::make_shared<KzLabelTTF>(
        "版本号:" + std::to_string(korin::Runtime::instance().getVersion()), "Arial", 20);
    version_label_->set_anchor_point(1, 0);
    version_label_->set_position(g_pos_rightBottom.x - 10, g_pos_rightBottom.y + 10);
    add_child(version_label_, SHOW_LAYER_TOP + 1);
}

void KzSceneLogin::create_bg_layer() {
    bg_layer_ = std::make_shared<KzLayer>();
    const LegacyPoint C = g_pos_center;
    for (const char* frame : {KzLoginFrames::LOGINBG_BG, KzLoginFrames::CREATEROLE_BIG_QISHA}) {
        auto picture = frame_sprite(frame);
        picture->set_position(C.x, C.y);
        bg_layer_->add_child(picture);
    }
    auto top = frame_sprite(KzLoginFrames::CREATEROLE_SHUIMOLINE);
    top->set_anchor_point(0.5, 1);
    top->set_position(g_pos_top.x, g_pos_top.y);
    bg_layer_->add_child(top, 1);
    auto bottom = frame_sprite(KzLoginFrames::CREATEROLE_SHUIMOLINE);
    bottom->set_anchor_point(0.5, 1);
    // The turn of 180 degrees brings the top anchor to the lower side, so the same picture hangs
    // from the top edge and stands on the bottom edge as a mirror of itself.
    bottom->set_rotation(180);
    bottom->set_position(g_pos_bottom.x, g_pos_bottom.y);
    bg_layer_->add_child(bottom, 1);
    auto logo = std::make_shared<KzSprite>();
    logo->set_sprite_from_file(std::string(RESOURCE_PATH) + LOGO_FILE);
    logo->set_anchor_point(0, 1);
    logo->set_position(g_pos_leftTop.x + 10, g_pos_leftTop.y - 10);
    bg_layer_->add_child(logo, 2);
    add_child(bg_layer_);
}

void KzSceneLogin::create_login_view() {
    login_layer = std::make_shared<KzLayer>();
    const LegacyPoint C = g_pos_center;
    // The frame starts 110 left of the centre: half of the 300 width, less a shift of 40 that
    // makes room for the button and caption on the left.
    const double frame_left = C.x - INPUT_WIDTH / 2 + 40;
    std::weak_ptr<KzNode> weak = weak_from_this();
    // Wraps a method as a button action that holds the scene weakly. The scene owns the buttons,
    // so a strong pointer here would form a cycle and keep the scene alive for good.
    auto with_self = [weak](void (KzSceneLogin::*method)()) {
        return [weak, method] {
            if (auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock())) (self.get()->*method)();
        };
    };
    // One row: the input frame (a stretched centre and its right cap), the row button just left
    // of it and the caption left of the button, all on the row's middle line.
    auto row = [&](double y, const std::string& caption, const std::shared_ptr<KzButton>& button,
                   const std::string& button_name) {
        auto right = frame_sprite("login_input_right");
        const double cap_w = frame_width(*right), cap_h = frame_height(*right);
        if (cap_h > 0) right->set_scaleY(INPUT_HEIGHT / cap_h);
        right->set_anchor_point(1, 0.5);
        right->set_position(frame_left + INPUT_WIDTH, y);
        login_layer->add_child(right);
        auto frame = frame_sprite("login_input_center");
        const double w = frame_width(*frame), h = frame_height(*frame);
        // The centre fills what the cap leaves: with a 20 wide cap it spans 280 of the 300. The
        // lower bound of 1 keeps the scale positive if a cap were as wide as the whole input.
        if (w > 0) frame->set_scaleX(std::max(INPUT_WIDTH - cap_w, 1.0) / w);
        if (h > 0) frame->set_scaleY(INPUT_HEIGHT / h);
        frame->set_anchor_point(0, 0.5);
        frame->set_position(frame_left, y);
        login_layer->add_child(frame);
        // A button without a width counts as 40 wide, so the caption still keeps its distance.
        const double button_w = button->width_ > 0 ? button->width_ : 40;
        // The button ends 10 left of the frame, and the caption below ends another 10 left of the
        // button. With a 40 wide button these are 10 and 60 from the frame.
        button->set_position(frame_left - 10 - button_w / 2, y);
        name_node(*button, button_name);
        login_layer->add_child(button, 3);
        auto label = std::make_shared<KzLabelTTF>(caption, "Arial", 24);
        label->set_color(KzColor::create(KzColor::TITLE));
        label->set_anchor_point(1, 0.5);
        label->set_position(frame_left - 20 - button_w, y);
        login_layer->add_child(label, 1);
    };

    const double account_y = C.y + ACCOUNT_ROW_Y;
    // The switch-account button has no action: a tap only plays the button sound.
    switch_account_btn_ = std::make_shared<KzButton>("plist", KzLoginFrames::LOGIN_ZHANKAIBTN, nullptr);
    row(account_y, "切换账号", switch_account_btn_, "switch_account_btn_");
    name_input = std::make_shared<KzCursorTextField>(KzStr::text("LOGIN_NAME_TXT"), INPUT_WIDTH - 20, 40);
    // The offset of 20 is half of the field's height of 40, as the row is given by its middle
    // line.
    name_input->set_position(frame_left + 10, account_y - 20);
    name_input->text_->field().getLabel()->setVerticalAlignment(engine::TextAlignV::CENTER);
    // The account of the stored login is filled in, so a returning player can enter without
    // typing.
    name_input->set_string(store().getStringForKey("account"));
    name_input->set_cur_scene(this);
    name_node(*name_input, "name_input");
    login_layer->add_child(name_input, 2);

    const double server_y = C.y + SERVER_ROW_Y;
    select_server_btn_ = std::make_shared<KzRowButton>("plist", KzLoginFrames::LOGIN_ZHANKAIBTN,
                                                       with_self(&KzSceneLogin::show_select_view));
    row(server_y, "选服", select_server_btn_, "select_server_btn_");
    // An empty name is shown as one space, here and everywhere else a server name is put on a
    // label or row.
    server_name_label_ = std::make_shared<KzLabelTTF>(server_name_.empty() ? " " : server_name_, "Arial", 24);
    server_name_label_->set_anchor_point(0, 0.5);
    server_name_label_->set_position(frame_left + 15, server_y);
    login_layer->add_child(server_name_label_, 2);

    login_btn_ =
        std::make_shared<KzButton>("plist", KzLoginFrames::TESHUREDBTN, with_self(&KzSceneLogin::login_game));
    login_btn_->set_scale(1.2);
    put_word(*login_btn_, KzLoginFrames::ENTERGAME_WORD);
    login_btn_->set_position(C.x, C.y + ENTER_BUTTON_Y);
    name_node(*login_btn_, "login_btn_");
    login_layer->add_child(login_btn_, 3);

    // Taps route the keyboard: a tap on the input opens it while the view takes text, any
    // other tap closes it. The layer claims nothing, so the buttons keep their taps.
    login_layer->register_touch_handler([weak](const std::string& phase, double x, double y, int) {
        auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock());
        if (!self || phase != PHASE_BEGAN || !self->name_input) return false;
        // The flag matters besides the position: show_select_view clears it, so a tap at the
        // input's place does not open the keyboard while the selection view is up.
        self->name_input->focus(self->input_enabled_ && self->name_input->is_in_pos(x, y));
        return false;
    });
    login_layer->set_enable_touch(true);
    add_child(login_layer, 1);
}

void KzSceneLogin::create_select_server_view() {
    select_server_layer_ = std::make_shared<KzLayer>();
    const LegacyPoint C = g_pos_center;
    const LegacyPoint box{C.x, C.y + SELECT_BOX_Y};
    // The box's upper edge lies 235 above the screen centre (-30 + 265). The title, bar and
    // current choice are all placed downwards from it, so a change of box height moves them
    // together.
    const double top = box.y + SELECT_BOX_HEIGHT / 2;
    std::weak_ptr<KzNode> weak = weak_from_this();

    auto bg = KzUtil::create_bg1(SELECT_BOX_WIDTH, SELECT_BOX_HEIGHT);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(box.x, box.y);
    select_server_layer_->add_child(bg);

    auto title = frame_sprite(KzLoginFrames::SERVERSELECT_TITLE);
    title->set_position(box.x, top - 30);
    select_server_layer_->add_child(title, 2);
    add_capped_bar(*select_server_layer_, KzLoginFrames::XIALA_CENTER, KzLoginFrames::XIALA_LR,
                   SELECT_BOX_WIDTH - 80, {box.x, top - 62}, true, 1);

    // The back button exists just without an SDK, because with one there is no account view to
    // return to.
    if (!platform().has_sdk) {
        auto back = std::make_shared<KzButton>("plist", "frameui_comeback", [weak] {
            if (auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock())) self->show_login_view();
        });
        back->set_anchor_point(1, 1);
        back->set_position(box.x + SELECT_BOX_WIDTH / 2 - 10, top - 10);
        name_node(*back, "select_back_btn_");
        select_server_layer_->add_child(back, 3);
    }

    const double chosen_y = top - 105;
    auto caption = std::make_shared<KzLabelTTF>("当前选择", "Arial", 24);
    caption->set_color(KzColor::create(KzColor::TITLE));
    caption->set_anchor_point(1, 0.5);
    caption->set_position(box.x - 90, chosen_y);
    select_server_layer_->add_child(caption, 2);
    auto chosen_bg = frame_sprite(KzLoginFrames::SERVER_BG);
    chosen_bg->set_position(box.x + 40, chosen_y);
    select_server_layer_->add_child(chosen_bg, 1);
    select_serverttf_ = std::make_shared<KzLabelTTF>(server_name_.empty() ? " " : server_name_, "Arial", 24);
    select_serverttf_->set_position(box.x + 40, chosen_y);
    select_server_layer_->add_child(select_serverttf_, 2);

    // The same login_game as on the account view, so both ways in share the account, opening time
    // and address checks.
    select_login_btn_ = std::make_shared<KzButton>("plist", KzLoginFrames::REDBUTTON, [weak] {
        if (auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock())) self->login_game();
    });
    put_word(*select_login_btn_, KzLoginFrames::SURE_WORD);
    select_login_btn_->set_position(box.x, box.y - SELECT_BOX_HEIGHT / 2 + 50);
    name_node(*select_login_btn_, "select_login_btn_");
    select_server_layer_->add_child(select_login_btn_, 3);

    add_child(select_server_layer_, 2);
}

// Hiding the account view is not enough: the text field is disabled and loses its focus too, which
// closes a keyboard that is still open. The list mask may be null here when no list has come yet.
void KzSceneLogin::show_select_view() {
    login_layer->set_visible(false);
    select_server_layer_->set_visible(true);
    input_enabled_ = false;
    if (name_input) {
        name_input->set_enable(false);
        name_input->focus(false);
    }
    // The list takes touches just while its view is open; it is built with touches off if the
    // account view is showing.
    if (layer_mask_server_) layer_mask_server_->set_enable_touch(true);
}

// The reverse of show_select_view. Switching the list's touches off keeps its hidden rows from
// taking taps meant for the account view.
void KzSceneLogin::show_login_view() {
    input_enabled_ = true;
    if (name_input) name_input->set_enable(true);
    login_layer->set_visible(true);
    login_layer->set_enable_touch(true);
    select_server_layer_->set_visible(false);
    if (layer_mask_server_) layer_mask_server_->set_enable_touch(false);
}

// ---- the server list ----

void KzSceneLogin::get_all_servers() {
    // Each request gets its own number, and an answer counts only while its number is the latest.
    // If request 2 goes out before answer 1 is back, answer 1 is dropped and cannot overwrite the
    // newer list.
    const int serial = ++list_request_;
    std::weak_ptr<KzNode> weak = weak_from_this();
    korin::HttpBridge::instance().request(
        Configure::get("URL_GET_SERVERS"), [weak, serial](int status, const std::string& body) {
            auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock());
            // destroy_scene_data raises the number as well, so this one test also covers a scene
            // that was taken down but is still referenced somewhere.
            if (!self || self->is_destroyed() || self->list_request_ != serial) return;
            std::optional<nlohmann::json> list;
            // Only status 200 with a JSON array fills `list`. Every other outcome leaves it unset
            // and ends in the alert below, with the earlier list and its rows unchanged.
            if (status == 200) {
                auto parsed = korin::Json::parse(body);
                if (parsed.ok() && parsed.value->is_array())
                    list = *parsed.value;
                else
                    log_login_scene("[ERR] the server list is not a JSON array");
            } else {
                log_login_scene("get_all_servers failed, status " + std::to_string(status));
            }
            if (!list) {
                // The refresh stops; a login without a chosen record still goes to the stored address.
                KzAlert::create(LIST_FAILED, ALERT_OK);
                return;
            }
            if (auto login = kz_login_controller()) {
                // With a controller the list is handed over and nothing is stored here; without
                // one the scene stores the list and shows it itself.
                login->update_server_list(*list);
            } else {
                self->all_server_list_ = std::move(*list);
                self->show_select_server_view();
            }
        });
}

// The name is written on both views at once, so they agree whichever one is opened next. Either
// label may still be missing.
void KzSceneLogin::show_server_name(const std::string& name) {
    const std::string shown = name.empty() ? " " : name;
    if (select_serverttf_) select_serverttf_->set_string(shown);
    if (server_name_label_) server_name_label_->set_string(shown);
}

void KzSceneLogin::highlight(const std::shared_ptr<KzSpriteButton>& row) {
    if (!selectedbg_ || !row) return;
    // The bar and the rows both live in the list mask, so a row's position can be taken over
    // unchanged and the bar scrolls along with it.
    const LegacyPoint at = row->get_point_position();
    selectedbg_->set_position(at.x, at.y);
}

std::string KzSceneLogin::badge_account(const std::string& server_id) const {
    // The keys were written with the login record's account of that login: the typed name
    // without the channel SDK, "<server id>:<channel>:<uid>" with it. The list rebuilds that
    // text for each row, so every server the player has a role on shows its badge.
    if (platform().has_sdk) {
        // An empty account makes add_badge draw nothing. Before the channel has given a uid no key
        // could match.
        if (!login_model_ || login_model_->uid_.empty()) return "";
        // A missing channel leaves its place empty but keeps both colons, as in "7::u1".
        const std::string channel = login_model_->channel_ ? std::to_string(*login_model_->channel_) : "";
        return server_id + ":" + channel + ":" + login_model_->uid_;
    }
    return name_input ? name_input->get_string() : std::string();
}

// Adds a portrait and level to the right of the row if the store knows a role for this account and
// server. For account "abc" on server 7 the keys are "loginabc7name", "loginabc7level" and
// "loginabc7job". With an SDK the server id occurs twice, as in "login7:3:u17name".
void KzSceneLogin::add_badge(KzSpriteButton& row, const std::string& server_id) {
    const std::string account = badge_account(server_id);
    if (account.empty()) return;
    auto& s = store();
    const std::string key = "login" + account + server_id;
    // The role name decides whether there is a role at all; without it the level and job are not
    // read.
    if (s.getStringForKey(key + "name").empty()) return;
    const std::string level = s.getStringForKey(key + "level");
    // The job is forced into 1 to 4 because it indexes SERVER_ROLE as job - 1. A stored "9"
    // becomes 4, and "0", an empty text or a word becomes 1.
    const int job = [&] {
        const auto stored = whole_number(s.getStringForKey(key + "job"));
        if (!stored || *stored < 1) return 1;
        return *stored > 4 ? 4 : static_cast<int>(*stored);
    }();
    auto portrait = frame_sprite(KzLoginFrames::SERVER_ROLE[job - 1]);
    portrait->set_position(row.width_ + 30, row.height_ / 2);
    row.add_child(portrait, 1);
    auto lv = std::make_shared<KzLabelTTF>("Lv" + level, "Arial", 18);
    lv->set_anchor_point(0, 0.5);
    lv->set_position(row.width_ + 60, row.height_ / 2);
    row.add_child(lv, 2);
}

void KzSceneLogin::show_select_server_view() {
    // An empty list leaves the rows already on screen in place and sets no new refresh timer.
    if (!all_server_list_.is_array() || all_server_list_.empty()) {
        KzAlert::create(LIST_FAILED, ALERT_OK);
        return;
    }
    // The list is rebuilt from nothing on each call. The highlight bar and the row pointers belong
    // to the old mask, so they are dropped with it, and server_buttons_ must be empty for its
    // indexes to match all_server_list_ again.
    if (layer_mask_server_) layer_mask_server_->remove_from_parent();
    layer_mask_server_.reset();
    selectedbg_.reset();
    lastselect_button_.reset();
    server_buttons_.clear();

    const LegacyPoint C = g_pos_center;
    const double box_top = C.y + SELECT_BOX_Y + SELECT_BOX_HEIGHT / 2;
    layer_mask_server_ =
        std::make_shared<KzLayerMask>(LIST_WIDTH, LIST_HEIGHT, makeColor4(0, 0, 0, 0), TOUCH_LAYER_VIEW - 1);
    // Starting 140 below the box's upper edge leaves room for the title and the current choice.
    // The y given here is 195 below the screen centre: 235 - 140 - 290.
    layer_mask_server_->set_position(C.x - LIST_WIDTH / 2, box_top - 140 - LIST_HEIGHT);
    name_node(*layer_mask_server_, "layer_mask_server_");
    select_server_layer_->add_child(layer_mask_server_, 2);

    std::weak_ptr<KzNode> weak = weak_from_this();
    double offset = LIST_TOP_GAP;
    const double row_x = LIST_WIDTH / 2;
    // One row: its background, its button, placed below the rows before it.
    auto add_row = [&](const std::shared_ptr<KzSpriteButton>& button) {
        const double h = std::max(button->height_, ROW_MIN_HEIGHT);
        // y counts up while rows are added downwards, so the offset is taken from the list height.
        // Rows of 60 get their centres at 240 and 175: 290 - 20 - 30, then 290 - 85 - 30.
        const double y = LIST_HEIGHT - offset - h / 2;
        auto probe = frame_sprite(KzLoginFrames::SEVERLIST_BGCENTER);
        // The row's bar goes in at -2 and the highlight at -1, so the highlight covers the row
        // background and not the other way round.
        add_capped_bar(*layer_mask_server_->layer_, KzLoginFrames::SEVERLIST_BGCENTER,
                       KzLoginFrames::SEVERLIST_BGLR, frame_width(*probe) * 3.8, {row_x, y}, true, -2);
        button->set_anchor_point(0.5, 0.5);
        button->set_position(row_x, y);
        layer_mask_server_->add_mask_child(button);
        offset += h + ROW_GAP;
    };

    // Row 0: the server of the last login, by its stored address.
    lastselect_button_ = std::make_shared<KzSpriteButton>(
        "plist", KzLoginFrames::SERVER_BG,
        [weak] {
            auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock());
            if (!self) return;
            // Clearing the record is what selects this row: login_game then falls back to the
            // stored host and port.
            self->select_server_.reset();
            self->show_server_name(self->server_name_);
            self->highlight(self->lastselect_button_);
        },
        server_name_.empty() ? std::string(" ") : server_name_, 22);
    name_node(*lastselect_button_, "lastselect_button_");
    auto last_caption = std::make_shared<KzLabelTTF>("上次登录", "Arial", 20);
    last_caption->set_color(KzColor::create(KzColor::TITLE));
    last_caption->set_anchor_point(1, 0.5);
    last_caption->set_position(-10, lastselect_button_->height_ / 2);
    lastselect_button_->add_child(last_caption, 1);
    add_row(lastselect_button_);

    bool chose_stored = false;
    for (size_t i = 0; i < all_server_list_.size(); ++i) {
        const nlohmann::json& record = all_server_list_[i];
        const std::string id = field_text(record, "serverId");
        const std::string name = field_text(record, "serverName");
        auto button = std::make_shared<KzSpriteButton>(
            "plist", KzLoginFrames::SERVER_BG,
            [weak, i] {
                auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock());
                // The action knows its row by index, and the list may have been replaced since the
                // row was made, so the index is tested against both containers before use.
                if (!self || i >= self->all_server_list_.size() || i >= self->server_buttons_.size()) return;
                const nlohmann::json record = self->all_server_list_[i];
                // A server that is not open yet only shows its opening time; the earlier choice,
                // its name and the highlight stay as they were.
                if (!self->check_open_date(record)) return;
                self->select_server_ = record;
                self->show_server_name(field_text(record, "serverName"));
                self->highlight(self->server_buttons_[i]);
            },
            name.empty() ? std::string(" ") : name, 22);
        name_node(*button, "server_" + id);
        auto icon = frame_sprite(get_server_status_resource(field_text(record, "serverType")));
        icon->set_anchor_point(1, 0.5);
        icon->set_position(-10, button->height_ / 2);
        button->add_child(icon, 1);
        add_badge(*button, id);
        // Selects the record of the stored server, so a login uses its current host and port
        // rather than the stored ones. Should an id occur twice, the first record wins and row 0
        // gets a single badge.
        if (!server_id_.empty() && id == server_id_ && !chose_stored) {
            add_badge(*lastselect_button_, id);
            select_server_ = record;
            show_server_name(name);
            chose_stored = true;
        }
        // One button is pushed for each record, without skipping any, because the tap actions use
        // one index for both containers.
        server_buttons_.push_back(button);
        add_row(button);
    }
    // The 25 takes off the top gap and the gap after the last row, which leaves the real height of
    // the content. Two rows of 60 end with an offset of 150 and give 125, that is 60 + 5 + 60.
    layer_mask_server_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, offset - 25);

    selectedbg_ = std::make_shared<KzSeverSelectLayer>();
    selectedbg_->set_position(row_x, HIGHLIGHT_PARKED_Y);
    layer_mask_server_->add_layer_object(selectedbg_, -1);

    // A list that arrives while the account view is showing must not react to taps;
    // show_select_view switches it on later.
    if (login_layer && login_layer->get_is_visible().value_or(false))
        layer_mask_server_->set_enable_touch(false);
    if (wait_layer_) {
        wait_layer_->remove_from_parent();
        wait_layer_.reset();
    }
    // Without a stored server the first record is preselected. Its opening time is not tested here
    // but in login_game.
    if (server_id_.empty()) {
        select_server_ = all_server_list_[0];
        show_server_name(field_text(all_server_list_[0], "serverName"));
    }

    // The timer is set only after a list has been shown, and its action removes it before asking
    // again. So one timer at most is pending, and the interval runs from the shown list, not from
    // the request.
    KzTimerMng::del_timer(get_server_list_timer_);
    get_server_list_timer_ = KzTimerMng::add_timer(SERVER_LIST_REFRESH, [weak](double) {
        auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock());
        if (!self) return;
        self->stop_refresh();
        self->get_all_servers();
    });
}

void KzSceneLogin::stop_refresh() {
    KzTimerMng::del_timer(get_server_list_timer_);
    get_server_list_timer_.reset();
}

// ---- opening time ----

std::string KzSceneLogin::opening_text(const std::string& server_name, int64_t open_seconds) {
    // The time is given in the device's local zone. tm_mon counts from 0, hence the + 1, and
    // numbers are not padded: five past nine reads "9时5分".
    const std::time_t t = static_cast<std::time_t>(open_seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return "\"" + server_name + "\"将于" + std::to_string(local.tm_mon + 1) + "月" +
           std::to_string(local.tm_mday) + "日" + std::to_string(local.tm_hour) + "时" +
           std::to_string(local.tm_min) + "分火爆开启";
}

// A record is refused only for a readable opening time that lies ahead. A missing or unreadable
// open_date counts as open, so a bad entry in the list does not lock players out.
bool KzSceneLogin::check_open_date(const nlohmann::json& record) {
    const std::string date = field_text(record, "open_date");
    if (date.empty()) return true;
    const auto open = whole_number(date);
    if (!open) {
        log_login_scene("[ERR] open_date is not a number of seconds: " + date);
        return true;
    }
    // The opening second itself already counts as open.
    if (KzSession::now_seconds() >= *open) return true;
    KzAlert::create(opening_text(field_text(record, "serverName"), *open), ALERT_OK);
    return false;
}

// ---- login ----

void KzSceneLogin::login_game() {
    // With an SDK the account comes from channel_login_handler, so the text field is neither read
    // nor required.
    if (!platform().has_sdk) {
        const std::string account = name_input ? name_input->get_string() : std::string();
        if (account.empty()) {
            KzAlert::create("请先输入账号！", ALERT_OK);
            return;
        }
        // The account is set before the server checks, so the model holds it even if the login
        // stops below.
        login_model_->set_account(account);
    }
    std::string host, port, name, id;
    if (select_server_) {
        // Tested again although a tap on a row tests it too, because preselected records were
        // never tapped.
        if (!check_open_date(*select_server_)) return;
        host = field_text(*select_server_, "host");
        port = field_text(*select_server_, "port");
        name = field_text(*select_server_, "serverName");
        id = field_text(*select_server_, "serverId");
    } else if (!host_.empty() && !port_.empty()) {
        // No record is chosen, so all four values come from the stored login. They must stay
        // together, as the name and id describe this host and port.
        host = host_;
        port = port_;
        name = server_name_;
        id = server_id_;
    } else {
        KzAlert::create("请先输入账号和选服！", ALERT_OK);
        return;
    }
    auto& socket = g_socket();
    // This calls the network object's own reset and does not drop the pointer: the earlier
    // connection is ended and the same object connects again below.
    if (socket) socket->reset();
    // The buttons are off while a login is under way, so a second tap cannot start another
    // connection. The action given to set_wait below turns them on again, as does the cancel
    // button of the queue.
    set_login_enable(false);
    std::weak_ptr<KzNode> weak = weak_from_this();
    if (auto layers = kz_layer_mng())
        layers->set_wait([weak] {
            if (auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock())) self->set_login_enable(true);
        });
    // A port that is not a number connects nowhere: the failed connect's alert follows.
    const int port_number = static_cast<int>(whole_number(port).value_or(0));
    log_login_scene("login_game to " + host + ":" + port + " (server " + id + ")");
    if (socket) socket->connect(host, port_number);
    login_model_->set_host(host);
    login_model_->set_port(port);
    login_model_->set_server_name(name);
    login_model_->set_server_id(id);
    // The address is stored as soon as the connect has been started, without waiting for its
    // result. It is what config_interface reads at the next start.
    login_model_->store();
}

void KzSceneLogin::set_login_enable(bool flag) {
    // Covers the buttons of both views, since a login can start from either. A button that does
    // not exist yet is skipped.
    for (const auto& button : {login_btn_, select_login_btn_, select_server_btn_, switch_account_btn_})
        if (button) button->set_enable_normal(flag);
}

// ---- queue ----

void KzSceneLogin::create_queue_layer() {
    login_queue_layer_ = std::make_shared<KzLayer>();
    const LegacyPoint C = g_pos_center;
    // The panel dims the views below it, so its texts read clearly over the server list.
    auto dim = std::make_shared<KzLayerColor>(makeColor4(0, 0, 0, 190), g_screen_width, g_screen_height);
    dim->set_position(g_pos_leftBottom.x, g_pos_leftBottom.y);
    login_queue_layer_->add_child(dim);
    // The labels start with a single space; update_login_queue_state writes the real texts right
    // after the layer is made.
    auto label = [&](double y) {
        auto l = std::make_shared<KzLabelTTF>(" ", "Arial", 25);
        l->set_anchor_point(0.5, 0.5);
        l->set_position(C.x, y);
        login_queue_layer_->add_child(l, 1);
        return l;
    };
    const double top = g_pos_top.y;
    queue_online_label_ = label(top - 80);
    queue_size_label_ = label(top - 120);
    queue_index_label_ = label(top - 160);
    std::weak_ptr<KzNode> weak = weak_from_this();
    auto cancel = std::make_shared<KzButton>(
        "plist", KzLoginFrames::TESHUREDBTN,
        [weak] {
            auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock());
            if (!self) return;
            // Cancelling undoes what login_game and the queue set up: the wait, the connection,
            // the queue timer and the panel go first, and the login buttons come back last, so no
            // new login can start in between.
            if (auto layers = kz_layer_mng()) layers->remove_wait();
            if (auto& socket = g_socket()) socket->reset();
            // Out of the queue: its pings would only go over the reset connection.
            if (auto login = kz_login_controller()) login->login_queue_timer_.stop();
            if (self->login_queue_layer_) self->login_queue_layer_->remove_from_parent();
            // The pointer is cleared because update_login_queue_state builds a panel only when
            // there is none; a later queue then gets a new one.
            self->login_queue_layer_.reset();
            self->set_login_enable(true);
        },
        TOUCH_LAYER_TOP - 1, std::string("取消登陆"), 24);
    cancel->set_position(C.x, C.y - 120);
    name_node(*cancel, "queue_cancel_btn_");
    login_queue_layer_->add_child(cancel, 2);
    add_child(login_queue_layer_, SHOW_LAYER_TOP);
}

void KzSceneLogin::update_login_queue_state(const KzLoginQueueState& state) {
    // The panel is made with the first queue state, which also creates the three labels written
    // below. Later states only change the texts.
    if (!login_queue_layer_) create_queue_layer();
    queue_online_label_->set_string("当前在线总数:" + std::to_string(state.online));
    queue_size_label_->set_string("当前登陆排队总人数:" + std::to_string(state.length));
    queue_index_label_->set_string("当前您排队所处位置:" + std::to_string(state.place));
}

// ---- channel login ----

void KzSceneLogin::start_channel_login() {
    if (token_) {
        // Works on a copy, so the texts passed by reference stay valid whatever the handler does
        // to token_.
        const KzChannelAccount account = *token_;
        channel_login_handler(account.uid, account.username, account.token);
        return;
    }
    auto& sdk = korin::sdk::ChannelSdk::instance();
    std::weak_ptr<KzNode> weak = weak_from_this();
    channel_listener_ = korin::Listener([weak](const korin::Event& event) {
        auto self = std::static_pointer_cast<KzSceneLogin>(weak.lock());
        if (!self) return;
        auto text = [&event](size_t i) {
            const std::string* s = event.tryArg<std::string>(i);
            // An argument that is missing or not a text is passed on as an empty text.
            return s ? *s : std::string();
        };
        self->channel_login_handler(text(0), text(1), text(2));
    });
    // The listener is added before login is called, so an answer given at once is not lost.
    sdk.addEventListener(korin::sdk::ChannelSdk::LOGIN_SUCCESS, channel_listener_, this);
    channel_listening_ = true;
    sdk.login();
}

void KzSceneLogin::stop_channel_listening() {
    // The flag makes repeated calls harmless: the handler, destroy_scene_data and the destructor
    // all come here, and only the first call after a registration removes anything.
    if (!channel_listening_) return;
    channel_listening_ = false;
    korin::sdk::ChannelSdk::instance().removeEventListener(korin::sdk::ChannelSdk::LOGIN_SUCCESS,
                                                           channel_listener_, this);
}

void KzSceneLogin::channel_login_handler(const std::string& uid, const std::string&,
                                         const std::string& token) {
    auto& sdk = korin::sdk::ChannelSdk::instance();
    if (uid == "0") {
        // The channel answered without a user: ask again and keep listening.
        sdk.login();
        return;
    }
    // The first answer with a user ends the listening, so a later success event cannot change the
    // account. When the account was handed in through begin_load nothing was registered and this
    // does nothing.
    stop_channel_listening();
    show_select_view();
    // badge_account builds its keys from this uid and channel, so rows made before this point
    // carry no badges until the list is built again.
    login_model_->set_channel_login(sdk.channelType(), uid, token);
}

void KzSceneLogin::destroy_scene_data() {
    if (layer_top_) layer_top_->clear_toplayer();
    // The timer and listener are stopped here rather than left to the destructor, because another
    // holder may keep the scene object alive for a while after it is taken down.
    stop_refresh();
    stop_channel_listening();
    // An answer still under way finds the scene gone.
    ++list_request_;
}

// A static object, so the module's name is registered during program start-up; the factory gives
// back an empty value.
static KzModuleRegistrar registrar("legacy.Login.KzSceneLogin", [] { return std::any{}; });
