/*
 * Shows ten attributes of a player model in two titled panels, built one row at a time by a
 * coroutine that pauses after each row. The model is either a record given at construction or one
 * looked up by partner id. Each new layout stops the previous one, clears the children and starts
 * again, while single value changes go straight to the label kept under the attribute's code.
 */
#include "src/legacy/Figure/KzAtrrView.hpp"

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {
// Sizes here are unscaled; the layout multiplies them by g_res where it uses them.
constexpr double kPanelWidth = KzFigureView::PANEL_WIDTH - 20;
constexpr double kPanelHeight = 190;
}  // namespace

// The order decides the place on screen: the first five codes fill the upper panel, the last five
// the lower one.
const std::array<uint16_t, 10>& KzAtrrView::ATTR_INDEX() {
    using namespace KzAttrCode;
    static const std::array<uint16_t, 10> order{MELEE_ATK,    MAGIC_ATK,   CRITICAL_ATK, CRITICAL,
                                                SUNDER_ARMOR, MAX_HP,      MELEE_DEF,    MAGIC_DEF,
                                                CRITICAL_DEF, AVOID_INJURY};
    return order;
}

// A missing value reads as 0, and only CRITICAL_ATK gets a percent sign: 150 becomes "150%".
std::string KzAtrrView::value_text(uint16_t code, std::optional<int> value) {
    std::string text = std::to_string(value.value_or(0));
    if (code == KzAttrCode::CRITICAL_ATK) text += "%";
    return text;
}

KzAtrrView::KzAtrrView(int partner_id) {
    config_attr(partner_id);
}

// Calls lay_out directly, since config_attr returns at once when a record is set. The id is taken
// from the record so that attr_dispacher can match it.
KzAtrrView::KzAtrrView(std::shared_ptr<KzPlayerModel> record) : record_(std::move(record)) {
    partner_id_ = record_ ? record_->get_partner_id() : std::nullopt;
    lay_out();
}

KzAtrrView::~KzAtrrView() = default;

void KzAtrrView::stop_layout() {
    if (load_delay_) load_delay_->stop();
}

void KzAtrrView::config_attr(std::optional<int> partner_id) {
    // A view with a record never switches partner, and repeating the current id keeps the existing
    // rows.
    if (record_ || (partner_id_ && partner_id == partner_id_)) return;
    partner_id_ = partner_id;
    lay_out();
}

void KzAtrrView::lay_out() {
    // The old coroutine has to stop before the children go, or it could add its remaining rows to
    // the new layout.
    stop_layout();
    remove_all_children();
    value_labels_.clear();
    load_delay_ = std::make_unique<KzLoadDelay>([this](KzLoadDelay& loader) { return layout_body(loader); });
}

KzLoadDelay::Body KzAtrrView::layout_body(KzLoadDelay& loader) {
    {
        const char* titles[] = {"攻击类", "防御类"};
        for (int panel = 0; panel < 2; ++panel) {
            // y0 is the panel's bottom edge: PANEL_HEIGHT - 210 for the first panel and
            // PANEL_HEIGHT - 410 for the second, before scaling.
            const double y0 = (KzFigureView::PANEL_HEIGHT - 10 - (panel + 1) * (kPanelHeight + 10)) * g_res;
            auto bg = KzUtil::create_bg2_blue(kPanelWidth * g_res, kPanelHeight * g_res);
            bg->set_anchor_point(0, 0);
            bg->set_position(10 * g_res, y0);
            add_child(bg);
            auto title = std::make_shared<KzLabelTTF>(std::string(titles[panel]), "Arial", 22.0);
            title->set_position(KzFigureView::PANEL_WIDTH / 2 * g_res, y0 + (kPanelHeight - 20) * g_res);
            add_child(title);
        }
        const auto& order = ATTR_INDEX();
        for (size_t i = 0; i < order.size(); ++i) {
            const uint16_t code = order[i];
            // Two columns per panel, filled row by row. Index 7 gives panel 1, pos 2: left column,
            // second row, at x 30 and y PANEL_HEIGHT - 325 before scaling.
            const int panel = static_cast<int>(i / 5), pos = static_cast<int>(i % 5);
            const double x = (30 + (pos % 2) * kPanelWidth / 2) * g_res;
            const double y =
                (KzFigureView::PANEL_HEIGHT - 10 - panel * (kPanelHeight + 10) - 70 - (pos / 2) * 45) * g_res;
            auto name = std::make_shared<KzLabelTTF>(KzAttrCode::display_name(code) + ":", "Arial", 20.0);
            name->set_anchor_point(0, 0.5);
            name->set_position(x, y);
            add_child(name);
            // Looked up again for each row, because the partner's model may change or vanish
            // during the pauses. Without a model the row shows 0.
            std::shared_ptr<KzPlayerModel> model = record_;
            if (!model && partner_id_)
                if (auto players = kz_player_mng()) model = players->get_partner_model(*partner_id_);
            auto value = std::make_shared<KzLabelTTF>(
                value_text(code, model ? model->get_val(code) : std::nullopt), "Arial", 20.0);
            value->set_anchor_point(0, 0.5);
            value->set_position(x + 95 * g_res, y);
            add_child(value);
            // Stored before the pause, so a change arriving between two rows already finds this
            // label.
            value_labels_[code] = value;
            co_await loader.delay();
        }
    }
}

void KzAtrrView::attr_dispacher(int partner_id, uint16_t code, int value) {
    if (!partner_id_ || *partner_id_ != partner_id) return;
    auto it = value_labels_.find(code);
    // A code whose row is not built yet is skipped; that row reads the model when its turn comes.
    if (it == value_labels_.end() || !it->second) return;
    it->second->set_string(value_text(code, value));
}

static KzModuleRegistrar registrar("legacy.Figure.KzAtrrView", [] { return std::any{}; });
