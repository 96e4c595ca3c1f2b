/*
 * Keeps a JSON document as flat arrays: nodes_ holds the values, and an array's or object's node
 * names one contiguous run of entries_ or members_ by first and size. Strings are spans into the
 * tree's own text or, once decoded, into decoded_. Reader fills these arrays from text and Copier
 * from a library document; both add a container's node before those of its contents, so the root
 * is the first node added. Both also leave an object's members in key order without repeats, which
 * find() and to_json() rely on.
 */
#include "platform/native/JsonTree.hpp"

#include <algorithm>

#include "platform/native/JsonScanner.hpp"

namespace korin {

// The reader recurses once per level, as JsonQuickReader does, and stops at the same depth.
class JsonTree::Reader {
public:
    // Takes pointers into the tree's text, so the text must be in place before this runs and stay
    // unchanged while reading. scan_ is built from base_, which must stay declared before it.
    Reader(JsonTree& tree, std::size_t maxDepth)
        : tree_(tree),
          base_(tree.text_->data()),
          scan_(base_, base_ + tree.text_->size()),
          maxDepth_(std::min(maxDepth, json_scan::kDeepestRead)) {}

    bool document() {
        // A byte-order mark is left to the ordinary parse, as the quick reader leaves it.
        if (!scan_.atEnd() && static_cast<unsigned char>(scan_.peek()) == 0xEF) return false;
        scan_.skipSpace();
        if (!value()) return false;
        scan_.skipSpace();
        return scan_.atEnd();
    }

private:
    // Answers an index, not a reference, since later nodes may move the storage of nodes_.
    Index add(Kind kind) {
        tree_.nodes_.emplace_back();
        tree_.nodes_.back().kind = kind;
        return Index(tree_.nodes_.size() - 1);
    }

    bool value() {
        if (scan_.atEnd()) return false;
        switch (scan_.peek()) {
            case '{':
                return object();
            case '[':
                return array();
            case '"': {
                Span text{};
                if (!string(text)) return false;
                tree_.nodes_[add(Kind::string)].text = text;
                return true;
            }
            case 't':
                if (!scan_.literal("true")) return false;
                tree_.nodes_[add(Kind::boolean)].u = 1;
                return true;
            case 'f':
                if (!scan_.literal("false")) return false;
                add(Kind::boolean);
                return true;
            case 'n':
                if (!scan_.literal("null")) return false;
                add(Kind::null);
                return true;
            default: {
                json_scan::Number n;
                if (!scan_.number(n)) return false;
                switch (n.kind) {
                    case json_scan::Number::Kind::whole_unsigned:
                        tree_.nodes_[add(Kind::number_unsigned)].u = n.u;
                        break;
                    case json_scan::Number::Kind::whole_signed:
                        tree_.nodes_[add(Kind::number_integer)].i = n.i;
                        break;
                    case json_scan::Number::Kind::real:
                        tree_.nodes_[add(Kind::number_float)].d = n.d;
                        break;
                }
                return true;
            }
        }
    }

    // A string's span: in the text when it holds no escape, else decoded.
    bool string(Span& out) {
        std::string_view plain;
        switch (scan_.plainString(plain)) {
            case json_scan::Plain::yes:
                // Offsets count from the start of the text: in {"a":1} the key has offset 2 and
                // size 1.
                out.offset = std::uint32_t(plain.data() - base_);
                out.size = std::uint32_t(plain.size());
                out.decoded = 0;
                return true;
            case json_scan::Plain::bad:
                return false;
            case json_scan::Plain::escaped:
                break;
        }
        // Scanner::string() appends, so the buffer must start empty.
        scratch_.clear();
        if (!scan_.string(scratch_)) return false;
        // Taken before the append, so it is where this string will begin: with 10 bytes in
        // decoded_, "x\ty" gets offset 10 and size 3. No escape decodes to more bytes than it is
        // written with, so decoded_ stays within the limit read() sets on the text.
        out.offset = std::uint32_t(tree_.decoded_.size());
        out.size = std::uint32_t(scratch_.size());
        out.decoded = 1;
        tree_.decoded_ += scratch_;
        return true;
    }

    bool object() {
        if (++depth_ > maxDepth_) return false;
        const Index self = add(Kind::object);
        const std::size_t first = members_.size();
        if (!scan_.items('}', [&] {
                Member member{};
                if (!scan_.memberKey([&] { return string(member.key); })) return false;
                // value() adds the value's own node before those of its contents, and reading the
                // key adds none, so the next free index is the value's.
                member.value = Index(tree_.nodes_.size());
                if (!value()) return false;
                // Pushed after the value is read; an object nested in it has by then cut the stack
                // back to where it began, so the members from `first` on belong to this level
                // alone.
                members_.push_back(member);
                return true;
            }))
            return false;
        keep(self, first);
        --depth_;
        return true;
    }

    // Moves the members gathered since `first` into the object, in key text order, the
    // later of a key written twice kept. Keys usually come in order already.
    void keep(Index self, std::size_t first) {
        const auto begin = members_.begin() + std::ptrdiff_t(first);
        // Compares the final text byte by byte, as find() does. A key written plainly and one
        // written with escapes are therefore the same key when they decode alike.
        const auto less = [&](const Member& a, const Member& b) {
            return tree_.view(a.key) < tree_.view(b.key);
        };
        bool ordered = true;
        // The test is strict, so two equal neighbours also count as unordered and reach the pass
        // that drops repeats. An empty object or a single member passes as ordered.
        for (auto it = begin; ordered && it != members_.end() && it + 1 != members_.end(); ++it)
            ordered = less(*it, *(it + 1));
        auto end = members_.end();
        if (!ordered) {
            // A record's dozen or two members sort in place (stable, with no buffer to allocate
            // as stable_sort takes); a table's thousands of rows take stable_sort.
            if (end - begin <= 32) {
                // At least two members are here, as fewer are always ordered. An equal key stops
                // the shift, which keeps repeats in the order they were written; the pass below
                // needs that to find the later value.
                for (auto it = begin + 1; it != end; ++it) {
                    const Member moving = *it;
                    auto to = it;
                    for (; to != begin && less(moving, *(to - 1)); --to) *to = *(to - 1);
                    *to = moving;
                }
            } else {
                std::stable_sort(begin, end, less);
            }
            // Of each run of one key, the last (the later value) takes the run's first place.
            auto out = begin;
            // Members a=1, b=2, a=3 arrive here as a=1, a=3, b=2 and leave as a=3, b=2. The node
            // of the dropped value stays in nodes_ with no member pointing to it.
            for (auto it = begin; it != end;) {
                auto last = it;
                while (last + 1 != end && !less(*last, *(last + 1))) ++last;
                *out++ = *last;
                it = last + 1;
            }
            end = out;
        }
        Node& node = tree_.nodes_[self];
        // members_ is the working stack and tree_.members_ the final store. Nested objects have
        // stored their runs already, so this one goes behind them in one piece.
        node.first = std::uint32_t(tree_.members_.size());
        node.size = std::uint32_t(end - begin);
        tree_.members_.insert(tree_.members_.end(), begin, end);
        // Also drops what the removal of repeats left behind `end`.
        members_.resize(first);
    }

    bool array() {
        if (++depth_ > maxDepth_) return false;
        const Index self = add(Kind::array);
        const std::size_t first = entries_.size();
        if (!scan_.items(']', [&] {
                // The index is noted before value() adds the node it stands for. Nested arrays
                // push above it and cut back to their own start, so this level's entries stay
                // together.
                entries_.push_back(Index(tree_.nodes_.size()));
                return value();
            }))
            return false;
        // Looked up only now: the nodes added for the entries may have moved the storage. In a
        // fresh tree [1,[2,3]] gives nodes 0 to 4 in reading order; the inner array (node 2)
        // stores entries 3 and 4 first, then the outer one stores 1 and 2 with first = 2.
        Node& node = tree_.nodes_[self];
        node.first = std::uint32_t(tree_.entries_.size());
        node.size = std::uint32_t(entries_.size() - first);
        tree_.entries_.insert(tree_.entries_.end(), entries_.begin() + std::ptrdiff_t(first), entries_.end());
        entries_.resize(first);
        --depth_;
        return true;
    }

    JsonTree& tree_;
    const char* const base_;
    json_scan::Scanner scan_;
    const std::size_t maxDepth_;
    std::size_t depth_ = 0;
    // Members and entries gather on stacks shared by every level.
    std::vector<Member> members_;
    std::vector<Index> entries_;
    std::string scratch_;
};

// Fills a tree from a document the library has already built. There is no source text to point
// into, so its strings and keys all go to decoded_.
class JsonTree::Copier {
public:
    explicit Copier(JsonTree& tree) : tree_(tree) {}

    Index copy(const nlohmann::json& v) {
        // The node is reached through this index each time, because copying the contents grows
        // nodes_.
        const Index self = Index(tree_.nodes_.size());
        tree_.nodes_.emplace_back();
        tree_.nodes_.back().kind = v.type();
        switch (v.type()) {
            case Kind::boolean:
                tree_.nodes_[self].u = v.get<bool>() ? 1 : 0;
                break;
            case Kind::number_unsigned:
                tree_.nodes_[self].u = v.get<std::uint64_t>();
                break;
            case Kind::number_integer:
                tree_.nodes_[self].i = v.get<std::int64_t>();
                break;
            case Kind::number_float:
                tree_.nodes_[self].d = v.get<double>();
                break;
            case Kind::string:
                tree_.nodes_[self].text = text(v.get_ref<const std::string&>());
                break;
            case Kind::array: {
                // Gathered in a local first: the copies of nested arrays append their own runs to
                // tree_.entries_, and this array's run must not be split by them.
                std::vector<Index> entries;
                for (const auto& e : v) entries.push_back(copy(e));
                tree_.nodes_[self].first = std::uint32_t(tree_.entries_.size());
                tree_.nodes_[self].size = std::uint32_t(entries.size());
                tree_.entries_.insert(tree_.entries_.end(), entries.begin(), entries.end());
                break;
            }
            case Kind::object: {
                std::vector<Member> members;
                // The library's object is a map sorted by key with each key once, so the members
                // need no sorting or removal of repeats as in Reader::keep().
                for (auto it = v.begin(); it != v.end(); ++it)
                    members.push_back({text(it.key()), copy(it.value())});
                tree_.nodes_[self].first = std::uint32_t(tree_.members_.size());
                tree_.nodes_[self].size = std::uint32_t(members.size());
                tree_.members_.insert(tree_.members_.end(), members.begin(), members.end());
                break;
            }
            default:
                // null; a discarded or binary value is no data and reads as null
                tree_.nodes_[self].kind = Kind::null;
                break;
        }
        return self;
    }

private:
    Span text(const std::string& s) {
        Span span{};
        span.offset = std::uint32_t(tree_.decoded_.size());
        span.size = std::uint32_t(s.size());
        span.decoded = 1;
        tree_.decoded_ += s;
        return span;
    }

    JsonTree& tree_;
};

// Takes the text over only on success. When it is too long it is left untouched, and when the
// reader refuses it, it is moved back, so the caller can still parse it the ordinary way.
std::optional<JsonTree> JsonTree::read(std::string&& text, std::size_t maxDepth) {
    // Spans count 31 bits.
    if (text.size() >= (std::size_t(1) << 31)) return std::nullopt;
    std::optional<JsonTree> tree(std::in_place);
    *tree->text_ = std::move(text);
    // Most documents hold about one value per dozen bytes.
    tree->nodes_.reserve(tree->text_->size() / 12 + 1);
    // Must follow the move above, as the Reader points into the tree's copy of the text.
    Reader reader(*tree, maxDepth);
    if (reader.document()) return tree;
    text = std::move(*tree->text_);
    return std::nullopt;
}

JsonTree JsonTree::from(const nlohmann::json& value) {
    JsonTree tree;
    Copier(tree).copy(value);
    return tree;
}

// Answers the member's position within the object, not a node index, or npos when the key is
// absent. `object` must be an object's node: for an array, first counts in entries_ instead.
std::size_t JsonTree::find(Index object, std::string_view key) const {
    const Node& node = nodes_[object];
    const auto begin = members_.begin() + node.first;
    const auto end = begin + node.size;
    const auto it = std::lower_bound(begin, end, key,
                                     [&](const Member& m, std::string_view k) { return view(m.key) < k; });
    return it != end && view(it->key) == key ? std::size_t(it - begin) : npos;
}

nlohmann::json JsonTree::to_json(Index v) const {
    const Node& node = nodes_[v];
    switch (node.kind) {
        case Kind::boolean:
            return node.u != 0;
        case Kind::number_unsigned:
            return node.u;
        case Kind::number_integer:
            return node.i;
        case Kind::number_float:
            return node.d;
        case Kind::string:
            return std::string(view(node.text));
        case Kind::array: {
            nlohmann::json out = nlohmann::json::array();
            auto& entries = out.get_ref<nlohmann::json::array_t&>();
            entries.reserve(node.size);
            for (std::size_t i = 0; i < node.size; ++i) entries.push_back(to_json(entry(v, i)));
            return out;
        }
        case Kind::object: {
            nlohmann::json out = nlohmann::json::object();
            auto& members = out.get_ref<nlohmann::json::object_t&>();
            // Members are stored in key order, so the end is the right hint for each and no search
            // of the map is needed.
            for (std::size_t i = 0; i < node.size; ++i)
                members.emplace_hint(members.end(), std::string(key(v, i)), to_json(member(v, i)));
            return out;
        }
        default:
            return nullptr;
    }
}

}  // namespace korin
