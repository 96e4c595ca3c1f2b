// The client's packet handlers that leave the town or end the login (entering a scene, a
// teleport, the login road's answers, the starts of a battle), fed packets of those types
// the way the two connections deliver them, in the town fuzz_handler_table feeds; the town
// is built again after every input that left it (TownSession.hpp has the session, the
// input's form and what is checked).
#include "fuzz/TownSession.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return kzfuzz::startTownSession(argc, argv, kzfuzz::TownTypes::LEAVE);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return kzfuzz::runTownInput(data, size);
}
