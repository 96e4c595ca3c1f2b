/*
 * Joins two independent random draws, a family name and then a given name, through one picker that
 * takes its range from the size of the list it is given.
 */
#include "src/legacy/Login/KzRandomName.hpp"

#include <array>

#include "src/legacy/Misc/KzUtil.hpp"

namespace {

// The stated size must match the entries: with fewer, the places left over are null pointers, and
// pick could hand one to std::string.
constexpr std::array<const char*, 24> FAMILY = {"李", "王", "张", "刘", "陈", "杨", "赵", "黄",
                                                "周", "吴", "徐", "孙", "朱", "马", "胡", "郭",
                                                "林", "何", "高", "罗", "郑", "梁", "谢", "宋"};
// Sex 0.
constexpr std::array<const char*, 20> GIVEN_0 = {"婉儿", "灵犀", "紫烟", "青萝", "月华", "素衣", "清音",
                                                 "若雪", "碧瑶", "云裳", "小蝶", "玉簪", "芷若", "梦璃",
                                                 "雨桐", "晚晴", "初夏", "凝霜", "落英", "吟秋"};
// Sex 1.
constexpr std::array<const char*, 20> GIVEN_1 = {"天行", "破军", "长风", "无忌", "凌云", "啸天", "逍遥",
                                                 "惊鸿", "孤城", "承影", "问道", "青锋", "铁山", "子墨",
                                                 "不凡", "归尘", "远山", "北辰", "怀瑾", "少白"};

template <class List>
const char* pick(const List& list) {
    // For the 24 family names the bounds passed are 0 and 23.
    return list[static_cast<size_t>(KzUtil::get_random(0, static_cast<int64_t>(list.size()) - 1))];
}

}  // namespace

std::string gen_random_name(int sex) {
    return std::string(pick(FAMILY)) + (sex == 0 ? pick(GIVEN_0) : pick(GIVEN_1));
}
