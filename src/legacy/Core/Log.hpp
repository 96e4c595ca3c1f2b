#pragma once
// The battle log: one text file per run in the writable folder, "kz_<account>.log",
// opened (and emptied) by the first init_with_account() with the own account of that
// moment. Before the file is open every function does nothing. Lines carry no timestamp;
// each writeline is flushed at once so the file is complete up to the last event.
#include <string>
#include <string_view>
#include <type_traits>

class Log {
public:
    // Opens the file unless it is open; a file that cannot be opened leaves the log
    // closed (a later init tries again).
    static void init_with_account(const std::string& account);

    template <class... V>
    static void write(const V&... values) {
        if (!is_open()) return;
        (write_text(text_of(values)), ...);
    }
    static void writef(const char* format, ...) __attribute__((format(printf, 1, 2)));
    template <class... V>
    static void writeline(const V&... values) {
        if (!is_open()) return;
        (write_text(text_of(values)), ...);
        write_text("\n");
        flush();
    }
    static void writelinef(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void flush();

    static bool is_open();
    static const std::string& path();
    // Closes the file so that the next init opens one again (tests).
    static void close();

    // "%skz_%s.log" of the storage folder and the account made safe for a file name:
    // '/', '\\' and control characters become '_', and ".." becomes "__", so the file
    // stays inside the folder whatever the account holds.
    static std::string file_path(const std::string& storage, const std::string& account);
    static std::string safe_file_part(const std::string& account);

private:
    static void write_text(std::string_view text);
    static std::string text_of(std::string_view v) { return std::string(v); }
    static std::string text_of(const char* v) { return v ? v : "nil"; }
    static std::string text_of(const std::string& v) { return v; }
    static std::string text_of(bool v) { return v ? "true" : "false"; }
    static std::string text_of(double v);
    template <class T>
    requires std::is_integral_v<T>
    static std::string text_of(T v) { return std::to_string(v); }
};
