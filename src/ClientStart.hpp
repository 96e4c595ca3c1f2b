#pragma once
// The client's start as the program runs it, shared by main() and the end-to-end tests:
// the settings, then the backend opened, an empty scene, the entry module loaded and its
// main() run (the launch scene shows). The director's frames are the caller's: the program
// runs them through the backend, the end-to-end harness steps them itself.
//
// Settings come from "--key=value" arguments, KZ_<KEY> variables, and the file named by the
// setting settings_file (the weakest source); every other argument is the backend's.
#include <string>
#include <vector>

namespace backend {
class ClientBackend;
}

namespace entry {

// Takes the settings of the command line and the environment; answers the arguments that
// are not settings (argv[0] left out).
std::vector<std::string> takeSettings(int argc, const char* const* argv);

// Opens the backend and shows the launch scene; false (with a log line) when the backend
// cannot open.
bool start(backend::ClientBackend& client);

// The program's orderly end, on every way out of the frame loop: the game layer shuts down
// when it was started, then the engine's scenes leave while every service still exists.
void stop();

}  // namespace entry
