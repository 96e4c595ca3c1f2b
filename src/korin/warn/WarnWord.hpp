#pragma once
// The native word list of the filter: one word per line in the packaged text file
// "res/data/WarnWord.txt" (a patched copy in the content folder comes first).
#include <optional>
#include <string>

namespace korin {

class WarnWord {
public:
    static constexpr const char* kFile = "res/data/WarnWord.txt";
    // The whole list; nothing when the file is missing.
    static std::optional<std::string> text();
};

}  // namespace korin
