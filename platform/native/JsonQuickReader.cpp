/*
 * Builds the library's document by recursive descent over one Scanner: document() takes the outer
 * white space, value() chooses by the first character, and object() and array() come back to
 * value() for what they hold. A false answer goes straight up and becomes nullopt in read(). On
 * that way out depth_, pending_ and the half-built document are not restored, so a Reader serves
 * one text only.
 */
#include "platform/native/JsonQuickReader.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/native/JsonScanner.hpp"

namespace korin {
namespace {

using json = nlohmann::json;

class Reader {
public:
    Reader(std::string_view text, std::size_t maxDepth)
        : scan_(text.data(), text.data() + text.size()),
          maxDepth_(std::min(maxDepth, json_scan::kDeepestRead)) {}

    bool document(json& out) {
        // A byte-order mark is rare enough to leave to the ordinary parse.
        if (!scan_.atEnd() && static_cast<unsigned char>(scan_.peek()) == 0xEF) return false;
        scan_.skipSpace();
        if (!value(out)) return false;
        scan_.skipSpace();
        // Text left after the value refuses the whole, so "{} x" is not read as an empty object.
        return scan_.atEnd();
    }

private:
    bool value(json& out) {
        if (scan_.atEnd()) return false;
        switch (scan_.peek()) {
            case '{':
                return object(out);
            case '[':
                return array(out);
            case '"': {
                std::string text;
                if (!scan_.string(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                if (!scan_.literal("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!scan_.literal("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!scan_.literal("null")) return false;
                out = nullptr;
                return true;
            default:
                // Also the way out for a character that starts no value: number() refuses what is
                // neither a digit nor a minus followed by one.
                return number(out);
        }
    }

    bool object(json& out) {
        // The count includes this level: with a limit of 1, [5] is read and [[5]] stops at its
        // second bracket.
        if (++depth_ > maxDepth_) return false;
        out = json(json::value_t::object);
        auto& members = out.get_ref<json::object_t&>();
        if (!scan_.items('}', [&] {
                std::string key;
                if (!scan_.memberKey([&] { return scan_.string(key); })) return false;
                // Keys usually come in order, so the end is the usual place; a key written
                // twice keeps its place and takes the later value.
                auto member = members.try_emplace(members.end(), std::move(key));
                return value(member->second);
            }))
            return false;
        --depth_;
        return true;
    }

    bool array(json& out) {
        if (++depth_ > maxDepth_) return false;
        // Entries gather on a stack shared by every level, then move into a list of the
        // exact size.
        const std::size_t first = pending_.size();
        // An entry is read into a local and pushed only when complete, because a nested array
        // grows pending_ meanwhile and could leave a reference into it dangling.
        if (!scan_.items(']', [&] {
                json entry;
                if (!value(entry)) return false;
                pending_.push_back(std::move(entry));
                return true;
            }))
            return false;
        out = json(json::value_t::array);
        auto& entries = out.get_ref<json::array_t&>();
        entries.assign(std::make_move_iterator(pending_.begin() + std::ptrdiff_t(first)),
                       std::make_move_iterator(pending_.end()));
        // Drops the moved-from entries and leaves those of the outer levels. For [1,[2,3]] the
        // inner array starts at 1, takes 2 and 3, and cuts the stack back to 1; the outer one then
        // pushes the finished inner list as its second entry.
        pending_.resize(first);
        --depth_;
        return true;
    }

    bool number(json& out) {
        json_scan::Number n;
        if (!scan_.number(n)) return false;
        switch (n.kind) {
            case json_scan::Number::Kind::whole_unsigned:
                out = n.u;
                break;
            case json_scan::Number::Kind::whole_signed:
                out = n.i;
                break;
            case json_scan::Number::Kind::real:
                out = n.d;
                break;
        }
        return true;
    }

    json_scan::Scanner scan_;
    const std::size_t maxDepth_;
    std::size_t depth_ = 0;
    std::vector<json> pending_;
};

}  // namespace

std::optional<nlohmann::json> JsonQuickReader::read(std::string_view text, std::size_t maxDepth) {
    Reader reader(text, maxDepth);
    std::optional<nlohmann::json> doc(std::in_place);
    if (!reader.document(*doc)) return std::nullopt;
    return doc;
}

}  // namespace korin
