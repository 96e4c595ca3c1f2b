#pragma once
// An ordered list without gaps, addressed by position from 1 (the game layer's
// convention). Items are compared by identity for shared pointers, by value otherwise.
//
// Out-of-range positions are refused: the list traces "Index out of range(index=%i)."
// under its tag "[KzArrayList]" and stays unchanged; a read answers T{} (nullptr for
// pointers).
#include <cstddef>
#include <vector>

#include "src/legacy/Core/KzEventDispatcher.hpp"

namespace kz_array_list_detail {
// The refusal line for a bad position.
void trace_out_of_range(long long index);
}  // namespace kz_array_list_detail

template <class T>
class KzArrayList : public KzEventDispatcher {
public:
    int length() const { return static_cast<int>(array_.size()); }

    void add_item(T item) { array_.push_back(std::move(item)); }

    // Position 1 to length + 1; later items move up.
    void add_item_at(T item, int index) {
        if (index < 1 || index > length() + 1) {
            kz_array_list_detail::trace_out_of_range(index);
            return;
        }
        array_.insert(array_.begin() + (index - 1), std::move(item));
    }

    T get_item_at(int index) const {
        if (index < 1 || index > length()) {
            kz_array_list_detail::trace_out_of_range(index);
            return T{};
        }
        return array_[static_cast<size_t>(index - 1)];
    }

    // The first position holding the item; 0 when absent.
    int get_item_index(const T& item) const {
        for (size_t i = 0; i < array_.size(); ++i)
            if (array_[i] == item) return static_cast<int>(i) + 1;
        return 0;
    }

    // Later items move down.
    void remove_item_at(int index) {
        if (index < 1 || index > length()) {
            kz_array_list_detail::trace_out_of_range(index);
            return;
        }
        array_.erase(array_.begin() + (index - 1));
    }

    // The first occurrence; an absent item is refused as position 0.
    void remove_item(const T& item) { remove_item_at(get_item_index(item)); }

    void remove_all() { array_.clear(); }

    const std::vector<T>& items() const { return array_; }

private:
    std::vector<T> array_;
};
