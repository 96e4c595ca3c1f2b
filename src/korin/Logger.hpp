#pragma once
// The run's log file: at most one, opened (and emptied) by the first init(). Before
// init() every write does nothing.
#include <cstdio>
#include <string>
#include <string_view>

namespace korin {

class Logger {
public:
    // False when a file is already open (it stays the one written) or the path cannot be opened.
    static bool init(const std::string& path);
    static void write(std::string_view text);
    static void writef(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Writes the text and a line feed, then flushes.
    static void writeline(std::string_view text);
    static void writelinef(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void flush();
    static bool isOpen();
    // Closes the file so that a later init() opens another (tests, shutdown).
    static void close();

private:
    static std::FILE*& file();
};

}  // namespace korin
