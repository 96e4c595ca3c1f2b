/*
 * Reads the filter's whole word list through the engine's file utilities.
 */
#include "src/korin/warn/WarnWord.hpp"

#include "platform/engine/base/FileUtils.hpp"

namespace korin {

std::optional<std::string> WarnWord::text() {
    return engine::FileUtils::instance().readText(kFile);
}

}  // namespace korin
