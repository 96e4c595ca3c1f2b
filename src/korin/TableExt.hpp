#pragma once
// Helpers over containers: keys and values of a map, the set of a list's values and a
// uniformly drawn element.
#include <optional>
#include <unordered_set>
#include <vector>

#include "src/korin/Random.hpp"

namespace korin::table {

template <class Map>
std::vector<typename Map::key_type> keys(const Map& map) {
    std::vector<typename Map::key_type> out;
    out.reserve(map.size());
    for (const auto& kv : map) out.push_back(kv.first);
    return out;
}

template <class Map>
std::vector<typename Map::mapped_type> values(const Map& map) {
    std::vector<typename Map::mapped_type> out;
    out.reserve(map.size());
    for (const auto& kv : map) out.push_back(kv.second);
    return out;
}

template <class T>
std::unordered_set<T> hash(const std::vector<T>& list) {
    return std::unordered_set<T>(list.begin(), list.end());
}

// Nothing for an empty list.
template <class T>
std::optional<T> random(const std::vector<T>& list, RandomSource& source = Random::shared()) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<size_t>(source.uniform(0, static_cast<int64_t>(list.size()) - 1))];
}

}  // namespace korin::table
