/*
 * Keeps JSON values in a vector and addresses them from 1, so a checked position is shifted down
 * by one to reach its slot. Additions funnel into addItemAt and removals into removeItemAt, hence
 * addAll raises one event per item. The event comes last in each mutator, so listeners see the
 * finished list.
 */
#include "src/korin/Array.hpp"

#include <algorithm>

#include "platform/engine/base/Assert.hpp"

namespace korin {

void Array::checkIndex(long index, size_t last) {
    // Zero needs the first test: cast to size_t it would not exceed last, and index - 1 would then
    // fall before the vector.
    if (index < 1 || static_cast<size_t>(index) > last) {
        assertFail("Index out of range(index=" + std::to_string(index) + ").");
    }
}

void Array::addAll(const std::vector<Item>& items) {
    for (const Item& item : items) addItem(item);
}

void Array::addItem(const Item& item) {
    addItemAt(item, static_cast<long>(items_.size()) + 1);
}

void Array::addItemAt(const Item& item, long index) {
    // One past the end is accepted: with 3 items, 4 appends and 5 fails.
    checkIndex(index, items_.size() + 1);
    items_.insert(items_.begin() + (index - 1), item);
    dispatchEvent(Event::CHANGE, std::string("add"), index, item);
}

const Array::Item& Array::getItemAt(long index) const {
    checkIndex(index, items_.size());
    return items_[static_cast<size_t>(index - 1)];
}

long Array::getItemIndex(const Item& item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? 0 : static_cast<long>(it - items_.begin()) + 1;
}

Array::Item Array::removeItemAt(long index) {
    checkIndex(index, items_.size());
    // Taken out before erase destroys the slot, so the value can still be returned.
    Item item = std::move(items_[static_cast<size_t>(index - 1)]);
    items_.erase(items_.begin() + (index - 1));
    dispatchEvent(Event::CHANGE, std::string("remove"), index);
    return item;
}

void Array::removeItem(const Item& item) {
    removeItemAt(getItemIndex(item));
}

void Array::sortByField(const std::string& field, bool descending) {
    auto keyOf = [&field](const Item& item) -> const Item& {
        // Static because keyOf returns a reference. Its null orders below other JSON types, so
        // items without the field come first ascending and last descending.
        static const Item none;
        if (field.empty()) return item;
        if (!item.is_object()) return none;
        auto it = item.find(field);
        return it == item.end() ? none : *it;
    };
    std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
        // Swapping the operands, rather than negating the result, keeps equal keys unordered, so
        // they hold their relative order when descending too.
        return descending ? keyOf(b) < keyOf(a) : keyOf(a) < keyOf(b);
    });
    dispatchEvent(Event::CHANGE, std::string("refresh"));
}

void Array::sort(const std::function<bool(const Item&, const Item&)>& before) {
    std::stable_sort(items_.begin(), items_.end(), before);
    dispatchEvent(Event::CHANGE, std::string("refresh"));
}

void Array::clean() {
    items_.clear();
    dispatchEvent(Event::CHANGE, std::string("clean"));
}

}  // namespace korin
