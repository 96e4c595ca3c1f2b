/*
 * Lays out a chat line once, in the constructor, and then answers hit tests and highlight calls
 * for it. The layout estimates the line count from the text length, shifts the bubble sideways by
 * a share of the name's width and places name and VIP tag at the outer side. The hit test does
 * more than answer: a touch on the name strip dims the name, may open the sender's card and sets
 * header_click_, which the next set_unselected consumes.
 */
#include "src/legacy/Misc/KzChatText.hpp"

#include <cmath>

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

constexpr const char* kFont = "Arial";
constexpr double kNameSize = 22;
constexpr double kVipSize = 18;
constexpr double kNameY = 20;
constexpr double kNameOut = 50;    // the name stands this far outside the line
constexpr double kHitMargin = 60;  // the strip beside the bubble that belongs to the name
constexpr int kTopZ = 9999;
constexpr double kDimmed = 125;

// Width of a text measured with a label that is never shown.
double text_width(const std::string& text, double size) {
    KzLabelTTF probe(text, kFont, size);
    return probe.get_content_size().value_or(LegacySize{}).width;
}

std::string without_newlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\n') out += c;
    return out;
}

}  // namespace

KzChatText::KzChatText(std::shared_ptr<KzChatMsgModel> msg_model, std::optional<double> font_size,
                       std::optional<double> maxlength)
    : msg_model_(msg_model ? std::move(msg_model) : std::make_shared<KzChatMsgModel>()),
      font_size_(font_size.value_or(26)),
      width_(maxlength.value_or(300)) {
    // Newlines go first, because layout() derives the height from the length alone and would not
    // count the lines they add.
    msg_ = without_newlines(msg_model_->msg_);
    layout();
}

void KzChatText::layout() {
    const KzChatMsgModel& m = *msg_model_;
    const double F = font_size_, M = width_;
    const int U = KzUtil::length(msg_);
    msg_worldlength_ = U;
    // Each unit is taken as F/2 points wide; the bubble gets one line more than estimated.
    const int L = int(std::ceil(U * F / 2 / M));
    line_num_ = L;
    const double H = L * F + F;
    // With F = 26 and M = 300, 20 units need 260 points: L = 1, H = 52, W = 290. 50 units need
    // 650: L = 3, H = 104, W = 300. A length of 0 gives L = 0, H = 26 and the full width.
    const double W = L == 1 ? U * F / 2 + 30 : M;
    const std::string vip_text = std::to_string(m.vip_);

    // T shifts the bubble away from the name, right for others and left for the owner. A measured
    // width of 60 gives 40 - 10 = 30 or -40 + 20 = -20; a VIP text 45 wide moves it 40 further.
    double T;
    if (!m.is_owner_) {
        T = text_width(m.player_name_, kNameSize) * 2 / 3 - 10;
        if (m.vip_ > 0) T += text_width("VIP" + vip_text + ":", kVipSize) * 2 / 3 + 10;
    } else {
        T = -text_width(":" + m.player_name_, kNameSize) * 2 / 3 + 20;
        if (m.vip_ > 0) T -= text_width(": VIP" + vip_text, kVipSize) * 2 / 3 + 10;
    }

    text_ = std::make_shared<KzLabelTTF>(msg_, kFont, F, LegacySize{W, H}, 0, 1);
    text_->set_color(KzColor::create(KzColor::NORMAL));
    text_->set_anchor_point(0, 0);
    text_->set_position(T + 10, 0);
    add_child(text_, kTopZ);

    const double Wf = text_->get_content_size().value_or(LegacySize{W, H}).width + 10;
    // Until here width_ was the maximum line width; from now on it is the bubble's width, which
    // the hit test relies on. A second layout() would start from the wrong limit and add every
    // child again.
    width_ = Wf;
    height_ = H;
    set_content_size(Wf, H);

    text_bg_ = KzUtil::create_bg2_blue(Wf, H);
    text_bg_->set_anchor_point(0.5, 0.5);
    text_bg_->set_position(Wf / 2 + T, H / 2);
    add_child(text_bg_);

    header_ = std::make_shared<KzLabelTTF>(m.player_name_, kFont, kNameSize);
    add_child(header_, kTopZ);
    const double name_w = header_->get_content_size().value_or(LegacySize{}).width;
    if (!m.is_owner_) {
        header_->set_color(KzColor::create(KzColor::VALUE));
        header_->set_anchor_point(0, 0.5);
        header_->set_position(-kNameOut, kNameY);
    } else {
        header_->set_color(KzColor::create(KzColor::TITLE));
        header_->set_anchor_point(1, 0.5);
        header_->set_position(Wf + kNameOut, kNameY);
    }

    if (m.vip_ > 0) {
        const std::string tag = m.is_owner_ ? " (vip" + vip_text + ")" : "(vip" + vip_text + ") ";
        vip_level_ = std::make_shared<KzLabelTTF>(tag, kFont, kVipSize);
        vip_level_->set_color(KzColor::create(KzColor::VIP));
        add_child(vip_level_, kTopZ);
        if (!m.is_owner_) {
            vip_level_->set_anchor_point(0, 0.5);
            vip_level_->set_position(-kNameOut + name_w, kNameY);
        } else {
            vip_level_->set_anchor_point(1, 0.5);
            vip_level_->set_position(Wf + kNameOut - name_w, kNameY);
        }
    }
}

// With edges l = 100 and r = 410, x between 160 and 410 hits the bubble. For another sender who is
// no GM, 40 to 160 is the name strip; for the owner, the remaining parts of 100 to 470 only dim
// the name. Strip touches answer false, and each call there can open another card, so this is no
// query to repeat freely.
bool KzChatText::is_in_pos(double x, double y) {
    if (!core_) return false;
    const LegacyPoint p = *convert_to_world_space({0, 0});
    const auto anchor = get_anchor_point().value_or(LegacyPoint{});
    const double l = p.x - width_ * anchor.x, r = l + width_;
    const double b = p.y - height_ * anchor.y, t = b + height_;
    if (!(b < y && y < t)) return false;
    if (l + kHitMargin < x && x < r) return true;
    const KzChatMsgModel& m = *msg_model_;
    if (!m.is_owner_ && !m.is_gm_ && l - kHitMargin < x && x < r) {
        header_->set_opacity(kDimmed);
        header_click_ = true;
        auto* cards = KzUpcall<KzChatCardMaker>::get();
        auto layer_mng = kz_layer_mng();
        if (cards && layer_mng) {
            const LegacyPoint name_world = header_->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
            if (auto tips = cards->make_chat_tips(m, name_world)) layer_mng->add_tips(tips);
        }
    } else if (m.is_owner_ && l < x && x < r + kHitMargin) {
        header_->set_opacity(kDimmed);
        header_click_ = true;
    }
    return false;
}

void KzChatText::set_selected() {
    text_bg_->set_opacity(110);
    header_->set_opacity(255);
}

// After a touch on the name, one call leaves the name dimmed and only clears the flag; the next
// call restores it.
void KzChatText::set_unselected() {
    text_bg_->set_opacity(255);
    if (header_click_)
        header_click_ = false;
    else
        header_->set_opacity(255);
}

static KzModuleRegistrar registrar("legacy.Misc.KzChatText", [] { return std::any{}; });
