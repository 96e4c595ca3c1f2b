#pragma once
// A start that cannot go on: a module or layout record of the game has no good copy (the
// patched one was refused and the packaged one fails its checks too), so the client has
// nothing to show but the fault. The report is one "[ERR]" line and the same text on the
// standard error, a modal alert over the running scene whose button ends the program, and a
// non-zero exit status whichever way the frame loop then ends (the button, the window
// closed, the frame count reached).
#include <string>

namespace korin {

class BootFailure {
public:
    // The program's exit status after a start that could not go on.
    static constexpr int EXIT_STATUS = 3;
    static constexpr const char* TITLE = "游戏无法启动";
    static constexpr const char* BUTTON = "退出";

    static void report(const std::string& message);
};

}  // namespace korin
