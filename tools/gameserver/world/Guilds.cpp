/*
 * Finds a role's guild by joining its member row to the guild's; a member row whose guild row is
 * gone counts as no guild.
 */
#include "tools/gameserver/world/Guilds.hpp"

namespace tools::world::guilds {

std::optional<Membership> of(Store& store, int64_t role) {
    auto st = store.prepare(
        "SELECT m.guild_id, g.name, m.position FROM guild_member m JOIN guild g ON g.id = m.guild_id "
        "WHERE m.role_id = ?");
    st.bindAll(role);
    if (!st.step()) return std::nullopt;
    return Membership{st.integer(0), st.text(1), static_cast<int>(st.integer(2))};
}

}  // namespace tools::world::guilds
