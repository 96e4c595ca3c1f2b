#pragma once
// System-font names to font files. The game names its CJK font "res/font/default.ttf" and
// asks for "simhei" and "Arial"; none of them ships in the repository (a CJK font is many
// megabytes), so they resolve through this alias table to the system's WenQuanYi Micro Hei
// (Debian package fonts-wqy-microhei, installed by scripts/bootstrap). A name that is a real
// file in the search paths wins over the alias, so packaging a font later needs no change.
#include <string>

namespace engine {

class FontResolver {
public:
    // The font file to open for a name, "" (and a log line) when none can be found. The
    // answer stays valid until the next resolve.
    static const std::string& resolve(const std::string& fontName);
};

}  // namespace engine
