// The client's packet handlers fed packets of every type the client takes that leaves the
// session in the town, the way its two connections deliver them: the game server's handler
// table and the types it raises to listeners on the connection (the battle field's
// ST_ENTER_STAGE step listens throughout, and is attached afresh once it took a battle's
// data), and the PvP centre's table and listener types on the centre's connection. The types
// that leave the town or end the login are fuzz_scene_changes' (TownSession.hpp has the
// session, the input's form and what is checked).
#include "fuzz/TownSession.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return kzfuzz::startTownSession(argc, argv, kzfuzz::TownTypes::STAY);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return kzfuzz::runTownInput(data, size);
}
