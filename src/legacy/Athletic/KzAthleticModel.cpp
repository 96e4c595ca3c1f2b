/*
 * Reads one arena entry from the packet; the statements follow the wire order, so swapping two of
 * the numbers would mix up values unnoticed.
 */
#include "src/legacy/Athletic/KzAthleticModel.hpp"

#include "platform/native/PacketReader.hpp"
#include "src/legacy/ModuleRegistry.hpp"

void KzAthleticModel::read(korin::PacketReader& in) {
    player_id_ = in.readUint();
    player_name_ = in.readString();
    player_level_ = in.readUint();
    rank_ = in.readUint();
    player_sn_ = in.readUint();
    player_gs_ = in.readUint();
}

static KzModuleRegistrar registrar("legacy.Athletic.KzAthleticModel", [] { return std::any{}; });
