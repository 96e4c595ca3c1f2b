/*
 * Writes the log through one process-wide file handle kept by logFile(). init_with_account()
 * builds the path from a cleaned account name and opens the file, the write functions pass their
 * text to write_text(), and close() resets the state for another init.
 */
#include "src/legacy/Core/Log.hpp"

#include <cstdarg>
#include <cstdio>

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
struct LogFile {
    std::FILE* file = nullptr;
    std::string path;
};
LogFile& logFile() {
    // Built on first use, so the state is ready even for a call made during static initialisation.
    static LogFile f;
    return f;
}
}  // namespace

std::string Log::safe_file_part(const std::string& account) {
    std::string out;
    out.reserve(account.size());
    // The bytes are taken as unsigned: with a signed char, UTF-8 bytes from 0x80 up would count as
    // below 0x20 and turn into '_'.
    for (unsigned char c : account)
        out.push_back(c == '/' || c == '\\' || c < 0x20 || c == 0x7F ? '_' : char(c));
    // Runs after the separators are replaced: "a/../b" is "a_.._b" by now and ends as "a____b". A
    // single dot is kept.
    for (size_t at = out.find(".."); at != std::string::npos; at = out.find("..", at))
        out.replace(at, 2, "__");
    return out;
}

std::string Log::file_path(const std::string& storage, const std::string& account) {
    return kz_format("%skz_%s.log", storage.c_str(), safe_file_part(account).c_str());
}

void Log::init_with_account(const std::string& account) {
    auto& f = logFile();
    if (f.file) return;
    const std::string p = file_path(platform().get_storage_path(), account);
    f.file = std::fopen(p.c_str(), "w");
    if (!f.file) {
        // Reported through trace() because the log itself is not open.
        trace("[ERR][Log] cannot open the battle log " + p);
        return;
    }
    f.path = p;
}

void Log::write_text(std::string_view text) {
    auto& f = logFile();
    if (f.file) std::fwrite(text.data(), 1, text.size(), f.file);
}

std::string Log::text_of(double v) {
    if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15)
        return std::to_string(static_cast<long long>(v));
    // Fourteen significant digits hide binary rounding, so 0.1 + 0.2 is written as 0.3. Whole
    // numbers take the branch above because this format would turn 123456789012347 into
    // 1.2345678901235e+14.
    return kz_format("%.14g", v);
}

void Log::writef(const char* format, ...) {
    // Checked before the arguments are touched, so a closed log costs no formatting.
    if (!is_open()) return;
    va_list args;
    va_start(args, format);
    write_text(kz_vformat(format, args));
    va_end(args);
}

void Log::writelinef(const char* format, ...) {
    if (!is_open()) return;
    va_list args;
    va_start(args, format);
    write_text(kz_vformat(format, args));
    va_end(args);
    write_text("\n");
    flush();
}

void Log::flush() {
    if (auto* f = logFile().file) std::fflush(f);
}

bool Log::is_open() {
    return logFile().file != nullptr;
}
const std::string& Log::path() {
    return logFile().path;
}

void Log::close() {
    auto& f = logFile();
    if (f.file) std::fclose(f.file);
    f.file = nullptr;
    f.path.clear();
}

static KzModuleRegistrar registrar("legacy.Core.Log", [] { return std::any{}; });
