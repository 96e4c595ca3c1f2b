#pragma once
// The filter of forbidden words. The words come from the native word list (WarnWord, one
// word per line) and are kept as a tree of UTF-8 characters; one-byte letters match in
// either case, longer characters only exactly, and a blank inside a word is ignored.
//
// hasWarning and createNoWarning are replaceable members: whoever replaces them (the channel
// bridge switches the filter off that way) changes them for every caller.
//
// Bytes that do not form a valid UTF-8 character are characters of one byte each: they match
// only themselves, are never case-folded and come back unchanged unless starred.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korin {

class Warn {
public:
    // True when a listed word occurs in the text.
    static std::function<bool(const std::string& text)> hasWarning;
    // The text with every character of each listed word found replaced by one "*".
    static std::function<std::string(const std::string& text)> createNoWarning;

    // Builds the tree from the native word list and puts the tree's searches back into the
    // members. A missing list is a log line and an empty tree.
    static void load();
    // Same, from a list given as text (lines separated by CR and/or LF, empty ones skipped).
    static void loadWords(std::string_view list);

    // The tree's own searches, whatever the members hold.
    static bool treeHasWarning(const std::string& text);
    static std::string treeCreateNoWarning(const std::string& text);

    // UTF-8 characters of a text, each one to four bytes.
    static std::vector<std::string> splitCharacters(std::string_view text);

private:
    struct Node {
        std::string ch;             // the root's "R" is never compared
        int flag = 0;               // 1 where a listed word ends
        std::vector<int> children;  // indices into nodes(), in the order first made
    };
    static std::vector<Node>& nodes();
    // Index of the first child of `node` matching the character, or -1.
    static int match(int node, const std::string& ch);
};

}  // namespace korin
