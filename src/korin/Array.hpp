#pragma once
// An observable list of values at positions 1 to n, with no gaps. Every change raises
// Event::CHANGE with what changed: ("add", position, item), ("remove", position),
// ("refresh") after a sort, ("clean").
//
// A position outside its range is the assertion "Index out of range(index=%i)." and the
// list is left unchanged.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/korin/EventDispatcher.hpp"

namespace korin {

class Array : public EventDispatcher {
public:
    using Item = nlohmann::json;

    size_t size() const { return items_.size(); }
    const std::vector<Item>& items() const { return items_; }

    void addAll(const std::vector<Item>& items);
    void addItem(const Item& item);
    // index from 1 to size() + 1
    void addItemAt(const Item& item, long index);
    const Item& getItemAt(long index) const;
    // The first position holding the item, 0 when none.
    long getItemIndex(const Item& item) const;
    Item removeItemAt(long index);
    // Removes the first occurrence; an absent item fails with index 0.
    void removeItem(const Item& item);
    // By the items' `field` (the items themselves when field is empty); a stable sort.
    void sortByField(const std::string& field = "", bool descending = false);
    // `before(a, b)`: a goes before b.
    void sort(const std::function<bool(const Item&, const Item&)>& before);
    void clean();

private:
    static void checkIndex(long index, size_t last);
    std::vector<Item> items_;
};

}  // namespace korin
