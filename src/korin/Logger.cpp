#include "src/korin/Logger.hpp"

#include <cstdarg>

namespace korin {

std::FILE*& Logger::file() {
    static std::FILE* f = nullptr;
    return f;
}

bool Logger::init(const std::string& path) {
    if (file()) return false;
    file() = std::fopen(path.c_str(), "w");
    return file() != nullptr;
}

void Logger::write(std::string_view text) {
    if (file()) std::fwrite(text.data(), 1, text.size(), file());
}

void Logger::writef(const char* format, ...) {
    if (!file()) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file(), format, args);
    va_end(args);
}

void Logger::writeline(std::string_view text) {
    if (!file()) return;
    write(text);
    std::fputc('\n', file());
    std::fflush(file());
}

void Logger::writelinef(const char* format, ...) {
    if (!file()) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file(), format, args);
    va_end(args);
    std::fputc('\n', file());
    std::fflush(file());
}

void Logger::flush() {
    if (file()) std::fflush(file());
}

bool Logger::isOpen() {
    return file() != nullptr;
}

void Logger::close() {
    if (file()) std::fclose(file());
    file() = nullptr;
}

}  // namespace korin
