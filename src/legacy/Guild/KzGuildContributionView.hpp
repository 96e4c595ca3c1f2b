#pragma once
// The contribution screen "帮会贡献": four offers of coins or gold, each confirmed before it
// goes out, beside the guild's contributor ranking and the own rank and total.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Guild/KzGuildLayout.hpp"
#include "src/legacy/Guild/KzTableRecord.hpp"

class KzButton;
class KzLabelTTF;
class KzTableView;

class KzGuildContributionView : public KzGuildScreen {
public:
    struct Offer {
        uint32_t currency;
        uint32_t amount;
        const char* caption;
        const char* gain;
        const char* button;
    };
    static const Offer OFFERS[4];

    static std::shared_ptr<KzGuildContributionView> create(double width, double height);

    void register_back_call_back(std::function<void()> f) { back_ = std::move(f); }
    void register_add_contribution(std::function<void(uint32_t currency, uint32_t amount)> f) {
        add_ = std::move(f);
    }
    void init_header(const std::optional<KzTableHeader>& header);
    void update_view(const std::optional<KzTableRecords>& rows);
    void update_my_contribution(const std::optional<std::string>& rank, const std::optional<std::string>& total);
    // The confirmation of an offer, then the callback.
    void confirm_offer(const Offer& offer);

    std::shared_ptr<KzTableView> table_view_;
    std::shared_ptr<KzLabelTTF> my_rank_ttf_, my_total_ttf_;
    std::shared_ptr<KzButton> offer_buttons_[4];

private:
    KzGuildContributionView(double width, double height);
    void config_view();
    std::shared_ptr<KzNode> make_icon_item(const std::string& picture, const std::string& caption);

    std::function<void()> back_;
    std::function<void(uint32_t, uint32_t)> add_;
};
