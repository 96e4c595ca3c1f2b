#include "src/legacy/Data/KzIdConst.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

// The constants by hash: tables resolve a name per id cell. An open-addressed table, at
// most half full, of 8-byte slots (a slot holds the upper half of its name's hash and the
// place of its constant), beside the constants in definition order; their names are
// copied into blocks that never move.
class ConstantIndex {
public:
    const int64_t* find(std::string_view name) const {
        if (slots_.empty()) return nullptr;
        const uint64_t hash = hash_of(name);
        for (size_t i = hash & mask(); slots_[i] != 0; i = (i + 1) & mask()) {
            if (slots_[i] >> 32 != hash >> 32) continue;
            const Constant& c = constants_[uint32_t(slots_[i]) - 1];
            if (c.name == name) return &c.value;
        }
        return nullptr;
    }

    // `name` is not in the index yet.
    void add(std::string_view name, int64_t value) {
        if (2 * (constants_.size() + 1) > slots_.size()) grow();
        constants_.push_back({keep(name), value});
        place(hash_of(name), constants_.size());
    }

    // Every constant whose name starts with `prefix`, in name order.
    std::vector<std::pair<std::string, int64_t>> group(std::string_view prefix) const {
        std::vector<std::pair<std::string, int64_t>> out;
        for (const Constant& c : constants_)
            if (c.name.substr(0, prefix.size()) == prefix) out.emplace_back(std::string(c.name), c.value);
        std::sort(out.begin(), out.end());
        return out;
    }

    void clear() {
        slots_.clear();
        constants_.clear();
        blocks_.clear();
        block_size_ = room_ = 0;
    }

private:
    struct Constant {
        std::string_view name;
        int64_t value = 0;
    };
    static constexpr size_t kBlockBytes = 16 * 1024;

    // Eight bytes at a time: the names are short (ten to twenty bytes).
    static uint64_t hash_of(std::string_view name) {
        const char* p = name.data();
        size_t n = name.size();
        uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }

    // A copy of the name that stays where it is.
    std::string_view keep(std::string_view name) {
        if (name.size() > room_) {
            block_size_ = std::max(kBlockBytes, name.size());
            blocks_.push_back(std::make_unique<char[]>(block_size_));
            room_ = block_size_;
        }
        char* to = blocks_.back().get() + (block_size_ - room_);
        std::memcpy(to, name.data(), name.size());
        room_ -= name.size();
        return {to, name.size()};
    }

    size_t mask() const { return slots_.size() - 1; }

    // Slot of the constant at `place` (counted from 1).
    void place(uint64_t hash, size_t place) {
        size_t i = hash & mask();
        while (slots_[i] != 0) i = (i + 1) & mask();
        slots_[i] = (hash & 0xFFFFFFFF00000000ull) | place;
    }

    void grow() {
        slots_.assign(slots_.empty() ? 4096 : 2 * slots_.size(), 0);
        for (size_t k = 0; k < constants_.size(); ++k) place(hash_of(constants_[k].name), k + 1);
    }

    std::vector<uint64_t> slots_;  // a power of two of them; 0 is an empty slot
    std::vector<Constant> constants_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t block_size_ = 0;  // of the last block
    size_t room_ = 0;        // left in it
};

ConstantIndex& index() {
    static ConstantIndex constants;
    return constants;
}

}  // namespace

bool KzIdConst::define(const std::string& name, int64_t value) {
    if (const int64_t* known = index().find(name)) return *known == value;
    index().add(name, value);
    return true;
}

std::optional<int64_t> KzIdConst::resolve(std::string_view name) {
    if (const int64_t* known = index().find(name)) return *known;
    return std::nullopt;
}

std::vector<std::pair<std::string, int64_t>> KzIdConst::group(std::string_view prefix) {
    return index().group(prefix);
}

void KzIdConst::clear() {
    index().clear();
}

std::map<std::string, int64_t> KzIdConst::load_module(std::string_view module_name) {
    const std::string file = KzDataModule::file_of(module_name);
    const KzDataRecord root(file, KzDataModule::read(module_name));
    std::map<std::string, int64_t> constants;
    // Everything is checked before anything is defined, so a refused module defines nothing.
    // The members come in name order, so each goes at the end.
    root.require_object().for_each_member([&](const std::string& name, const KzDataRecord& value) {
        const int64_t v = value.as_int();
        auto known = resolve(name);
        if (known && *known != v) {
            value.fail("constant already defined as " + std::to_string(*known) + ", not " +
                       std::to_string(v));
        }
        constants.emplace_hint(constants.end(), name, v);
    });
    for (const auto& [name, v] : constants) define(name, v);
    return constants;
}
