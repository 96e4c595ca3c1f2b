#pragma once
// A read-only JSON document in a few flat arrays, for data that is read once into tables:
// it holds the text it was read from, and its strings and keys are spans of that text (only
// strings with escapes are decoded, into a side buffer). It reads the same values as
// nlohmann::json::parse, typed the same way, and its objects hold their members in key text
// order with the later value of a key written twice, as the library's objects do.
//
// read() accepts exactly the texts JsonQuickReader reads and keeps the text; for any other
// it answers nothing, leaves the text with the caller, and the caller parses it the ordinary
// way (which gives the error, or a document that from() turns into a tree).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korin {

class JsonTree {
public:
    using Index = std::uint32_t;  // a value's place; the document itself is root()
    using Kind = nlohmann::json::value_t;

    static std::optional<JsonTree> read(std::string&& text, std::size_t maxDepth);
    static JsonTree from(const nlohmann::json& value);

    static constexpr Index root() { return 0; }
    static constexpr Index npos = ~Index(0);

    Kind kind(Index v) const { return nodes_[v].kind; }
    bool boolean(Index v) const { return nodes_[v].u != 0; }
    std::uint64_t whole_unsigned(Index v) const { return nodes_[v].u; }
    std::int64_t whole_signed(Index v) const { return nodes_[v].i; }
    double real(Index v) const { return nodes_[v].d; }
    std::string_view text(Index v) const { return view(nodes_[v].text); }

    // Members of an object or entries of an array.
    std::size_t size(Index v) const { return nodes_[v].size; }
    Index entry(Index array, std::size_t i) const { return entries_[nodes_[array].first + i]; }
    std::string_view key(Index object, std::size_t i) const {
        return view(members_[nodes_[object].first + i].key);
    }
    Index member(Index object, std::size_t i) const { return members_[nodes_[object].first + i].value; }
    // The place among an object's members of `key`, npos when it has none.
    std::size_t find(Index object, std::string_view key) const;

    // The value as the library's document.
    nlohmann::json to_json(Index v) const;

private:
    // A piece of the text, or of the decoded strings when `decoded` is set.
    struct Span {
        std::uint32_t offset;
        std::uint32_t size : 31;
        std::uint32_t decoded : 1;
    };
    struct Node {
        Kind kind = Kind::null;
        std::uint32_t size = 0;   // members or entries
        std::uint32_t first = 0;  // the first of them in members_ or entries_
        union {
            std::uint64_t u = 0;
            std::int64_t i;
            double d;
            Span text;
        };
    };
    struct Member {
        Span key;
        Index value;
    };
    class Reader;
    class Copier;

    std::string_view view(Span s) const {
        return std::string_view((s.decoded ? decoded_ : *text_).data() + s.offset, s.size);
    }

    // Held apart, so spans stay valid however the tree moves.
    std::unique_ptr<std::string> text_ = std::make_unique<std::string>();
    std::string decoded_;
    std::vector<Node> nodes_;
    std::vector<Member> members_;
    std::vector<Index> entries_;
};

}  // namespace korin
