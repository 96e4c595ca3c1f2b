/*
 * Keeps the state of the hunt and the rules for counting it. init_xunbaofu sets the tokens,
 * set_data_map stores the rings, and on_search applies one draw to the tokens, the ring and the
 * own records of cur_page_. Both record lists grow through push_capped, which drops the oldest
 * line when a 21st arrives.
 */
#include "src/legacy/VipTreasure/KzVipTreasureModel.hpp"

#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

void push_capped(std::vector<std::string>& list, const std::string& line) {
    list.push_back(line);
    while (list.size() > static_cast<size_t>(MAX_RECORD)) list.erase(list.begin());
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

}  // namespace

void KzVipTreasureModel::init_xunbaofu(const std::vector<std::pair<int64_t, int64_t>>& bag) {
    xunbaofu_num_.assign(MAX_VIP_LV + 1, 0);
    const int64_t first = KzIdConst::resolve("II_DAOJU_XUNBAOFU_01").value_or(-1);
    if (first < 0) return;
    // Relies on the token ids being consecutive: the token of page 5 has the id first + 4 and
    // lands at index 5. Several bag cells with the same token add up.
    for (const auto& [id, count] : bag)
        if (id >= first && id < first + MAX_VIP_LV) xunbaofu_num_[static_cast<size_t>(id - first + 1)] += count;
}

int64_t KzVipTreasureModel::get_xunbaofu_num(int page) const {
    if (page < 1 || page >= static_cast<int>(xunbaofu_num_.size())) return 0;
    return xunbaofu_num_[static_cast<size_t>(page)];
}

void KzVipTreasureModel::set_data_map(int page, std::vector<KzTreasureCell> cells) {
    item_list_[page] = std::move(cells);
}

const std::vector<KzTreasureCell>* KzVipTreasureModel::get_item_list(int page) const {
    const auto it = item_list_.find(page);
    return it == item_list_.end() ? nullptr : &it->second;
}

// To be called only for a draw that took place: the token is deducted even when the page has no
// ring or the ring lacks the item, while the record line needs a matching cell.
std::optional<int> KzVipTreasureModel::on_search(int64_t item_id, int64_t count) {
    if (cur_page_ >= 1 && cur_page_ < static_cast<int>(xunbaofu_num_.size()))
        --xunbaofu_num_[static_cast<size_t>(cur_page_)];
    auto it = item_list_.find(cur_page_);
    if (it == item_list_.end()) return std::nullopt;
    for (size_t k = 0; k < it->second.size() && k < static_cast<size_t>(MAX_GZ_NUM); ++k) {
        if (it->second[k].itemID != item_id) continue;
        --it->second[k].remain;
        if (auto name = prize_name(item_id)) add_my_record(*name + " X " + std::to_string(count));
        return static_cast<int>(k + 1);
    }
    return std::nullopt;
}

void KzVipTreasureModel::set_my_record(const std::vector<std::pair<int64_t, int64_t>>& records) {
    // Entries A, B, C are appended as C, B, A, so A ends up newest and survives the cap longest.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (auto name = prize_name(it->first)) add_my_record(*name + " X " + std::to_string(it->second));
}

void KzVipTreasureModel::add_my_record(const std::string& line) {
    push_capped(my_record_list_, line);
}

void KzVipTreasureModel::add_other_record(const std::string& line) {
    push_capped(other_record_list_, line);
}

std::string KzVipTreasureModel::get_my_record() const {
    return joined(my_record_list_);
}

std::string KzVipTreasureModel::get_other_record() const {
    return joined(other_record_list_);
}

std::optional<int64_t> KzVipTreasureModel::special_to_itemid(int64_t id) {
    if (propItem().get(id)) return id;
    const char* kinds[] = {nullptr, "II_MONEY_SILVER_1", "II_MONEY_XIUWEI", "II_MONEY_TILI"};
    const int64_t kind = id / 1000;
    // The id 2005 gives 2005 / 1000 = 2 and so II_MONEY_XIUWEI. The test keeps the null slot 0 and
    // anything past slot 3 from being used.
    if (kind < 1 || kind > 3) return std::nullopt;
    auto item = KzIdConst::resolve(kinds[kind]);
    // Only an id present in the item table may leave here, since prize_name dereferences its row
    // without a test.
    if (!item || !propItem().get(*item)) return std::nullopt;
    return item;
}

std::optional<std::string> KzVipTreasureModel::prize_name(int64_t id) {
    auto item = special_to_itemid(id);
    if (!item) return std::nullopt;
    return propItem().get(*item)->Name;
}

static KzModuleRegistrar registrar("legacy.VipTreasure.KzVipTreasureModel", [] { return std::any{}; });
