/*
 * Declares a guild screen that shows members through a table view, with a page label and three
 * buttons. What the player chooses leaves the class through the registered callbacks, so the owner
 * supplies the actions, while the update methods bring in the header, the page of records and the
 * page numbers.
 */
#pragma once
// The members screen: the guild's members ten a page; "查看" a member's character sheet, and
// for a deputy chief or the chief "踢出", for the chief "任命" / "解职".
#include <functional>
#include <memory>
#include <optional>

#include "src/legacy/Guild/KzGuildLayout.hpp"
#include "src/legacy/Guild/KzGuildModel.hpp"
#include "src/legacy/Guild/KzTableRecord.hpp"

// The members hold these types only through shared_ptr, so declarations are enough here; code that
// calls into them must include their headers.
class KzButton;
class KzLabelTTF;
class KzTableView;

class KzMemberListView : public KzGuildScreen {
public:
    using MemberFunc = std::function<void(const KzTableRecordPtr& member)>;
    using AppointFunc = std::function<void(const KzTableRecordPtr& member, uint32_t position)>;

    // The flags may be absent here, but the private constructor takes plain bools.
    static std::shared_ptr<KzMemberListView> create(double width, double height, std::optional<bool> can_kick,
                                                    std::optional<bool> can_appoint);

    void init_header(const std::optional<KzTableHeader>& header);
    void update_view(const KzPagedList* list);
    void update_page_info(int cur, int total);
    void update_button_with_member(const KzTableRecordPtr& member);

    // Each slot keeps one function, so registering again replaces the earlier one. A slot is empty
    // until then, and calling an empty std::function throws.
    void register_back_call_back(std::function<void()> f) { back_ = std::move(f); }
    void register_view_member_call_back(MemberFunc f) { view_member_ = std::move(f); }
    void register_kick_member_call_back(MemberFunc f) { kick_ = std::move(f); }
    void register_appoint_call_back(AppointFunc f) { appoint_ = std::move(f); }
    void register_click_next_page_call_back(std::function<void()> f) { next_ = std::move(f); }
    void register_click_pre_page_call_back(std::function<void()> f) { pre_ = std::move(f); }

    bool can_kick_ = false;
    bool can_appoint_ = false;
    std::shared_ptr<KzTableView> table_view_;
    std::shared_ptr<KzLabelTTF> page_label_;
    std::shared_ptr<KzButton> view_member_button, kick_button_, appoint_button_;
    // Zero is none of the guild positions, which run from 1 to 3.
    uint32_t new_position_ = 0;

private:
    KzMemberListView(double width, double height, bool can_kick, bool can_appoint);
    void config_view();
    // The selected member, or the message "请先选择一个成员".
    KzTableRecordPtr selected() const;

    std::function<void()> back_, next_, pre_;
    MemberFunc view_member_, kick_;
    AppointFunc appoint_;
};
