#pragma once
// A list of objects at positions 1, 2, 3 ... in the order they were added (the native
// animation class takes its frames in one).
#include <memory>
#include <vector>

template <class T>
class ObjectArray {
public:
    static std::shared_ptr<ObjectArray> create() { return std::make_shared<ObjectArray>(); }
    // The capacity is ignored.
    static std::shared_ptr<ObjectArray> createWithCapacity(size_t) { return create(); }

    void addObject(std::shared_ptr<T> object) { objects_.push_back(std::move(object)); }
    size_t count() const { return objects_.size(); }
    // Position 1 is the first object; nullptr outside 1..count.
    std::shared_ptr<T> objectAtIndex(size_t position) const {
        return position >= 1 && position <= objects_.size() ? objects_[position - 1] : nullptr;
    }
    const std::vector<std::shared_ptr<T>>& objects() const { return objects_; }

private:
    std::vector<std::shared_ptr<T>> objects_;
};
