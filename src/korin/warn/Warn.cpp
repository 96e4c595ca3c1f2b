/*
 * Finds and stars listed words by walking a character tree. loadWords turns each line into a path
 * from the root and flags its last node; both searches split the text into characters, follow the
 * paths and, when one breaks off, begin again one position after the attempt's start. The tree is
 * shared by all callers and rebuilt whole on each load.
 */
#include "src/korin/warn/Warn.hpp"

#include "platform/engine/base/Log.hpp"
#include "src/korin/warn/WarnWord.hpp"

namespace korin {
namespace {

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the valid UTF-8 character at text[i], or 1 when the bytes there do not form
// one (stray continuation, bad lead, truncated, overlong, surrogate or above U+10FFFF).
size_t characterLength(std::string_view text, size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) return 1;
    size_t len = 0;
    // C0, C1 and F5 to FF never start a valid character. For example E4 BD A0 is led by E4, so the
    // length is 3; a text ending after E4 BD gives 1 for each of the two bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        len = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        len = 3;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        len = 4;
    else
        return 1;
    // Must come before the loop below, which reads up to text[i + len - 1].
    if (i + len > text.size()) return 1;
    for (size_t k = 1; k < len; ++k) {
        if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return 1;
    }
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    if (b0 == 0xE0 && b1 < 0xA0) return 1;   // overlong
    if (b0 == 0xED && b1 >= 0xA0) return 1;  // surrogate
    if (b0 == 0xF0 && b1 < 0x90) return 1;   // overlong
    if (b0 == 0xF4 && b1 >= 0x90) return 1;  // above U+10FFFF
    return len;
}

char otherCase(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

bool sameCharacter(const std::string& a, const std::string& b) {
    if (a == b) return true;
    // Only valid one-byte characters (ASCII) have another case.
    return a.size() == 1 && b.size() == 1 && static_cast<unsigned char>(a[0]) < 0x80 &&
           otherCase(a[0]) == b[0];
}

}  // namespace

// Before any load the tree is the bare root, so these searches find nothing.
std::function<bool(const std::string&)> Warn::hasWarning = &Warn::treeHasWarning;
std::function<std::string(const std::string&)> Warn::createNoWarning = &Warn::treeCreateNoWarning;

std::vector<Warn::Node>& Warn::nodes() {
    // Index 0 is the root, and both searches count on it being there.
    static std::vector<Node> tree{Node{"R", 0, {}}};
    return tree;
}

std::vector<std::string> Warn::splitCharacters(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t len = characterLength(text, i);
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// `node` must be a real index, so the searches set a -1 back to the root before they call again.
// loadWords uses the same matching, so "Ab" and "aB" share one path, spelled as first loaded.
int Warn::match(int node, const std::string& ch) {
    const auto& tree = nodes();
    for (int child : tree[node].children) {
        if (sameCharacter(tree[child].ch, ch)) return child;
    }
    return -1;
}

void Warn::loadWords(std::string_view list) {
    auto& tree = nodes();
    tree.assign(1, Node{"R", 0, {}});
    size_t start = 0;
    // A last line without a line break ends at list.size(), which puts start one past it and stops
    // the loop. CR LF yields an empty line between the two, skipped below.
    while (start <= list.size()) {
        size_t end = list.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view line = list.substr(start, end - start);
        if (!line.empty()) {
            int node = 0;
            for (const std::string& ch : splitCharacters(line)) {
                int next = match(node, ch);
                if (next < 0) {
                    // Nodes refer to each other by index because push_back may move the whole
                    // vector; a pointer or reference to a node would not survive it.
                    next = static_cast<int>(tree.size());
                    tree.push_back(Node{ch, 0, {}});
                    tree[node].children.push_back(next);
                }
                node = next;
            }
            // A word may end in the middle of a longer one: with "ab" and "abc" both b and c are
            // flagged.
            tree[node].flag = 1;
        }
        start = end + 1;
    }
    // Loading puts the filter back in force even if someone had replaced the members before.
    hasWarning = &Warn::treeHasWarning;
    createNoWarning = &Warn::treeCreateNoWarning;
}

void Warn::load() {
    auto list = WarnWord::text();
    if (!list) engine::log(std::string("[Warn] word list missing: ") + WarnWord::kFile);
    // The list text is dropped once the tree is built.
    loadWords(list ? *list : std::string());
}

bool Warn::treeHasWarning(const std::string& text) {
    const std::vector<std::string> chars = splitCharacters(text);
    const auto& tree = nodes();
    const size_t n = chars.size();
    size_t i = 0;  // 0-based position
    int node = 0;
    size_t taken = 0;  // positions in the current attempt
    while (i < n) {
        // A blank keeps the current node but still counts as a position, so stepping back lands on
        // the right character.
        if (chars[i] != " ") node = match(node, chars[i]);
        if (node < 0) {
            // With the word "aab" and the text "aaab", the third a breaks the path after two taken
            // positions: i goes from 2 to 0, the increment makes it 1, and the word is found from
            // there.
            i -= taken;
            node = 0;
            taken = 0;
        } else if (tree[node].flag == 1) {
            return true;
        } else {
            ++taken;
        }
        ++i;
    }
    return false;
}

std::string Warn::treeCreateNoWarning(const std::string& text) {
    std::vector<std::string> chars = splitCharacters(text);
    const auto& tree = nodes();
    const size_t n = chars.size();
    size_t i = 0;
    int node = 0;
    std::vector<size_t> word;
    size_t max = 0;
    while (i < n) {
        if (chars[i] != " ") node = match(node, chars[i]);
        if (node >= 0) {
            word.push_back(i);
            // Remembers the longest word so far while the walk goes on. With "ab" and "abcd", the
            // text "abce" breaks at e with three positions collected but max at 2, and becomes
            // "**ce".
            if (tree[node].flag == 1) max = word.size();
        }
        // A word is starred only when its path breaks or the text ends, since until then a longer
        // one may still follow.
        if (i + 1 == n || node < 0) {
            for (size_t k = 0; k < max; ++k) chars[word[k]].assign(1, '*');
        }
        if (node < 0) {
            i -= word.size();
            node = 0;
            word.clear();
            max = 0;
        }
        ++i;
    }
    std::string out;
    // Enough for the result, as a star is never longer than the character it replaces.
    out.reserve(text.size());
    for (const auto& c : chars) out += c;
    return out;
}

}  // namespace korin
