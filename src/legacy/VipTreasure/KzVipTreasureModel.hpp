#pragma once
// The treasure hunt's records: the token count of each page (VIP level 1 to MAX_VIP_LV), the
// ring of 12 prizes of each page the server sent, the page of the last search, and the two
// record lists (the player's finds and other players' finds, oldest first, at most 20 each).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

inline constexpr int MAX_GZ_NUM = 12;
inline constexpr int MAX_RECORD = 20;

struct KzTreasureCell {
    int64_t itemID = 0;  // an item id, or a special prize id (kind x 1000 + n)
    int64_t remain = 0;
    int64_t rewrard_num = 0;
};

class KzVipTreasureModel {
public:
    // Token counts from the bag: (item id, count) of every bag cell.
    void init_xunbaofu(const std::vector<std::pair<int64_t, int64_t>>& bag);
    int64_t get_xunbaofu_num(int page) const;
    // The rings of a status message: page number -> its 12 cells.
    void set_data_map(int page, std::vector<KzTreasureCell> cells);
    // A drawn prize on the current page: one token less, the first cell holding it one left
    // less and an own record line. Answers the ring position (1..12) of that cell, if any.
    std::optional<int> on_search(int64_t item_id, int64_t count);
    void set_cur_page(int page) { cur_page_ = page; }
    int get_cur_page() const { return cur_page_; }
    const std::vector<KzTreasureCell>* get_item_list(int page) const;
    // The records of a self-record message, in message order: added last to first.
    void set_my_record(const std::vector<std::pair<int64_t, int64_t>>& records);
    void add_my_record(const std::string& line);
    void add_other_record(const std::string& line);
    // The lines oldest first, each followed by a line break.
    std::string get_my_record() const;
    std::string get_other_record() const;

    // The item that names and pictures a prize: the id itself when it is an item, else the
    // item of its special kind (1 silver, 2 cultivation, 3 stamina); nothing otherwise.
    static std::optional<int64_t> special_to_itemid(int64_t id);
    // The prize's item name; nothing for a prize without one.
    static std::optional<std::string> prize_name(int64_t id);

    std::vector<int64_t> xunbaofu_num_ = std::vector<int64_t>(16, 0);  // by page, index 0 unused
    int cur_page_ = 1;
    std::map<int, std::vector<KzTreasureCell>> item_list_;
    std::vector<std::string> my_record_list_, other_record_list_;
};
