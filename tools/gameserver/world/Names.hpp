#pragma once
// The checks of texts a client names things with. Role names go to every player in view, so
// they must be well-formed and show something.
#include <string_view>

namespace tools::world::names {

// Well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF) without a C0 or
// C1 control character or DEL.
bool isCleanText(std::string_view text);

// A role name: clean text without the invisible format characters (zero-width characters,
// direction overrides and the like), holding at least one character that is not a space.
bool isShownName(std::string_view name);

}  // namespace tools::world::names
