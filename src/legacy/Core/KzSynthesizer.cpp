/*
 * Turns a property name into its engine word at run time, by the same rule the header's
 * compile-time check applies.
 */
#include "src/legacy/Core/KzSynthesizer.hpp"

#include <cctype>

#include "src/legacy/ModuleRegistry.hpp"

namespace KzSynthesizer {

std::string property_word(std::string_view name) {
    std::string word;
    word.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // An underscore before another underscore, or at the end, is kept: "a__b" gives "A_B". The
        // ++i below consumes the upper-cased character.
        if (c == '_' && i + 1 < name.size() && std::isalnum(static_cast<unsigned char>(name[i + 1]))) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[++i])));
        }
        word.push_back(c);
    }
    if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

}  // namespace KzSynthesizer

static KzModuleRegistrar registrar("legacy.Core.KzSynthesizer", [] { return std::any{}; });
