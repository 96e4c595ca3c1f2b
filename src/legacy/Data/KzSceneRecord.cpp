/*
 * Turns one scene document into a KzSceneRecord in a single pass, checking as it reads.
 * KzSceneRecord::parse takes the plain fields first, then the lists, then the tile matrix, and
 * ends by comparing the map size with the tile counts and tile sizes. The first bad field stops
 * the pass by an exception, so the caller gets a complete record or none. The order matters: the
 * matrix must be read before the default tile counts can be taken from it, and counts and sizes
 * are bounded before they are multiplied.
 */
#include "src/legacy/Data/KzSceneRecord.hpp"

#include <string>
#include <string_view>

namespace {

// An absent key and an explicit null both give an empty list; another value that is not a list is
// an error. Points keep their file order and are not compared with the map's size.
std::vector<KzSceneTilePoint> points(const KzDataRecord& doc, std::string_view key) {
    std::vector<KzSceneTilePoint> out;
    if (!doc.has(key) || doc.field(key).is_null()) return out;
    doc.field(key).require_array().for_each([&](const KzDataRecord& p) {
        out.push_back({p.require_int("x"), p.require_int("y")});
    });
    return out;
}

std::vector<KzSceneExit> exits(const KzDataRecord& doc, std::string_view key) {
    std::vector<KzSceneExit> out;
    if (!doc.has(key) || doc.field(key).is_null()) return out;
    doc.field(key).require_array().for_each([&](const KzDataRecord& e) {
        out.push_back({e.require_id("id"), e.require_int("x"), e.require_int("y")});
    });
    return out;
}

}  // namespace

KzSceneRecord KzSceneRecord::parse(const KzDataRecord& doc) {
    doc.require_object();
    KzSceneRecord s;
    s.res_id = doc.require_int("res_id");
    s.name = doc.require_string("name");
    s.background = doc.require_string_list("background");
    s.scene_type = doc.require_int("scene_type");
    s.instance_type = doc.optional_int("instance_type").value_or(0);
    s.music = doc.optional_string("music");
    s.width = doc.require_int("width");
    s.height = doc.require_int("height");
    s.grid_width = doc.optional_int("grid_width").value_or(40);
    s.grid_height = doc.optional_int("grid_height").value_or(40);
    // Sizes are bounded before anything multiplies them: a map of 65,536 tiles of 65,536
    // points a side is far beyond any scene, and their product fits with room to spare.
    const auto bounded = [&doc](const char* key, int64_t value, int64_t least) {
        // Both ends are inclusive: 65,536 passes and 65,537 fails. Two edges at the limit multiply
        // to 4,294,967,296, too much for 32 bits but small for int64_t.
        if (value < least || value > KzSceneRecord::MAX_EDGE)
            doc.field(key).fail("expected " + std::to_string(least) + ".." +
                                std::to_string(KzSceneRecord::MAX_EDGE));
    };
    bounded("grid_width", s.grid_width, 1);
    bounded("grid_height", s.grid_height, 1);
    s.cell_width = doc.optional_int("cell_width").value_or(0);
    s.cell_height = doc.optional_int("cell_height").value_or(0);
    s.range = doc.optional_int("range");
    s.enter_pos = points(doc, "enter_pos");
    s.revival_pos = points(doc, "revival_pos");
    // Kept as raw JSON with no check of its shape, so whoever reads it must check it. An absent
    // key becomes an empty list.
    s.exit = doc.has("exit") ? doc.field("exit").json() : nlohmann::json::array();
    if (doc.has("npc") && !doc.field("npc").is_null()) {
        doc.field("npc").require_array().for_each([&](const KzDataRecord& n) {
            s.npc.push_back({n.require_id("id"), n.require_int("kid")});
        });
    }
    s.entercity = exits(doc, "entercity");
    s.instance_entries = exits(doc, "instance_entries");
    if (doc.has("monster_list") && !doc.field("monster_list").is_null()) {
        // A room without waves still adds an empty entry, so a room's index here equals its
        // position in the file.
        doc.field("monster_list").require_array().for_each([&](const KzDataRecord& room) {
            std::vector<KzSceneWave> waves;
            room.require_array().for_each([&](const KzDataRecord& w) {
                w.require_array(4);
                waves.push_back(
                    {w.at(0).as_id(), w.at(1).as_number(), w.at(2).as_number(), w.at(3).as_number()});
            });
            s.monster_list.push_back(std::move(waves));
        });
    }

    if (doc.has("actor") && !doc.field("actor").is_null()) {
        const KzDataRecord actor = doc.field("actor");
        s.actor = KzSceneActor{actor.require_int("kid"), actor.require_int_list("skills")};
    }

    // The walkability matrix: rows from the top, every row as wide as the first.
    const KzDataRecord tile = doc.field("tile");
    tile.require_array().for_each([&](const KzDataRecord& row) { s.tile.push_back(row.as_int_list()); });
    // Without explicit counts the matrix supplies them: 12 rows whose first has 20 cells give
    // height 12 and width 20. Testing for an empty matrix keeps tile[0] from being read when there
    // is no row.
    s.tile_height = doc.optional_int("tile_height").value_or(static_cast<int64_t>(s.tile.size()));
    s.tile_width =
        doc.optional_int("tile_width").value_or(s.tile.empty() ? 0 : static_cast<int64_t>(s.tile[0].size()));
    bounded("tile_width", s.tile_width, 0);
    bounded("tile_height", s.tile_height, 0);
    if (static_cast<int64_t>(s.tile.size()) != s.tile_height)
        tile.fail("expected " + std::to_string(s.tile_height) + " rows, found " +
                  std::to_string(s.tile.size()));
    // Refusing uneven rows lets readers index tile[row - 1][column - 1] for any row and column
    // within the two counts.
    for (size_t r = 0; r < s.tile.size(); ++r)
        if (static_cast<int64_t>(s.tile[r].size()) != s.tile_width)
            tile.at(r).fail("expected " + std::to_string(s.tile_width) + " columns, found " +
                            std::to_string(s.tile[r].size()));
    // With 20 columns of 40 the width must be 800. The width has no bound of its own; equality
    // with a bounded product limits it.
    if (s.width != s.tile_width * s.grid_width) doc.field("width").fail("expected tile_width x grid_width");
    if (s.height != s.tile_height * s.grid_height)
        doc.field("height").fail("expected tile_height x grid_height");
    return s;
}
