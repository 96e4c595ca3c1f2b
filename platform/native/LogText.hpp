#pragma once
// Text for a log line that may hold what a peer sent: control characters, C1 controls and
// bytes that are not UTF-8 are written as escapes, so no text can end a log line, forge the
// next one or drive a terminal.
#include <string>
#include <string_view>

namespace korin {

// "a\nb" -> "a\x0a" "b"; well-formed UTF-8 other than controls is kept as it is.
std::string escapeForLog(std::string_view text);

// Writes "[who] line" and a newline to standard error, the line escaped. For programs whose
// threads write straight to stderr (the stand-in servers).
void writeLogLine(std::string_view who, std::string_view line);

}  // namespace korin
