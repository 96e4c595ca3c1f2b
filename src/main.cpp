// The program's entry: settings and options, the backend, then the launcher's start and the
// director's frames (src/ClientStart.hpp).
#include <cstdio>
#include <string>

#include "platform/backend/ClientBackend.hpp"
#include "platform/backend/ClientOptions.hpp"
#include "src/ClientStart.hpp"

int main(int argc, char** argv) {
    const auto args = entry::takeSettings(argc, argv);
    std::string error;
    auto options = backend::ClientOptions::parse(args, &error);
    if (!options) {
        std::fprintf(stderr, "kzclient: %s\n%s\n", error.c_str(), backend::ClientOptions::usage());
        return 2;
    }
    backend::ClientBackend client(*options);
    if (!entry::start(client)) return 1;
    const int status = client.run();
    entry::stop();
    return status;
}
