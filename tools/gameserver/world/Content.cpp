#include "tools/gameserver/world/Content.hpp"

#include <cstdlib>

#include "platform/engine/base/FileUtils.hpp"
#include "src/legacy/Count/KzLimitedStage.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Count/prop_count_ctrl.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/define_stove.hpp"
#include "src/legacy/Data/expTable.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_stone_cost.hpp"
#include "src/legacy/Data/prop_stove_engrave.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "src/legacy/Data/prop_vip.hpp"
#include "src/legacy/Data/prop_world_map.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"

namespace tools::world {
namespace {

// Tiles an NPC may stand on: open to every walk (0) or to tapped paths (2).
bool standable(const KzSceneRecord& r, int x, int y) {
    if (y < 1 || x < 1 || y > static_cast<int>(r.tile.size())) return false;
    const auto& row = r.tile[static_cast<size_t>(y - 1)];
    if (x > static_cast<int>(row.size())) return false;
    const int64_t v = row[static_cast<size_t>(x - 1)];
    return v == 0 || v == 2;
}

// Challenges a day at each limited stage kind.
constexpr int64_t kLimitedChallenges = 3;
constexpr int64_t kEscortsADay = 3;

// Every counter the client's rule table knows, with its starting value.
constexpr uint32_t kKnownCounters[] = {
    COUNT_CTRL_DAILY_MAIL,
    COUNT_CTRL_DAILY_CHALLENGE,
    COUNT_CTRL_CHALLENGE_ADD_TIME,
    COUNT_CTRL_DAILY_PRACTICE,
    COUNT_CTRL_DAILY_WARSCENE_RPT,
    COUNT_CTRL_DAILY_WARSCENE,
    COUNT_CTRL_DAILY_BLACKNPC_REFRESH,
    CNT_EVT_ACTIVE_HERO,
    CNT_EVT_ACTIVE_B1,
    COUNT_CTRL_DAILY_FATE,
    CNT_PVP_TRAIN,
};

}  // namespace

Content::Content(const std::filesystem::path& dataRoot) {
    auto& files = engine::FileUtils::instance();
    if (!dataRoot.empty()) files.setDataRoot(dataRoot.string());
    files.setSearchPaths({files.dataRoot()});

    const auto& cities = propWorldMap();
    if (cities.empty())
        throw KzDataError("legacy/Data/prop_world_map.json", "", "the world map lists no city");
    firstTown_ = cities.begin()->second.SceneResId;
    if (!isTown(firstTown_))
        throw KzDataError("legacy/Data/prop_world_map.json", "SceneResId", "the first city is not a town");
    for (const auto& [id, city] : cities) {
        npcsOf(city.SceneResId);  // every town's record and its NPC rows load
    }
    prop_scenes().get(FIRST_RES_ID);
    propMonPartner();
    maxLevel_ = static_cast<int>(expTable().size());
    for (uint32_t id : kKnownCounters) {
        if (const auto row = propCountCtrl(id))
            counters_.push_back(CounterStart{id, row->InitCount, row->AutoRefresh == 1});
    }
    // Counters of the server alone: the gold engravings of the day, and at each limited stage
    // kind (elite, devil, Tang monk, seventy-two transformations) the day's challenges left and
    // the attempt purchases still open, up to the VIP level's cap.
    counters_.push_back(CounterStart{COUNT_CTRL_GOLD_ENGRAVE, 0, true});
    // The daily-rewards uses of the day: exchanges, banquets, money-tree and heart-demon entries.
    for (uint32_t used : {CNT_GOLD_TO_SILVER, COUNT_CTRL_BANQUET, COUNT_CTRL_MONEY_TREE, COUNT_CTRL_XINMO})
        counters_.push_back(CounterStart{used, 0, true});
    // A guild member waters and harvests the guild's money tree once a day each.
    counters_.push_back(CounterStart{COUNT_CTRL_GUILD_TREE_OP_WATERING, 1, true});
    counters_.push_back(CounterStart{COUNT_CTRL_GUILD_TREE_OP_HARVEST, 1, true});
    // The escort mode: three escorts and three robberies a day, and the day's envoy redraws.
    counters_.push_back(CounterStart{COUNT_CTRL_QUJING_LEFT, kEscortsADay, true});
    counters_.push_back(CounterStart{COUNT_CTRL_QUJING_REFRESH, 0, true});
    counters_.push_back(CounterStart{COUNT_CTRL_QUJING_DAJIE, kEscortsADay, true});
    for (const auto& kind : kLimitedStages) {
        counters_.push_back(CounterStart{kind.left_counter, kLimitedChallenges, true});
        counters_.push_back(CounterStart{kind.buy_counter, 0, true, kind.stage_type});
    }
    propVip();
    // The growth tables every bag and forge request reads.
    propItem();
    propStrengthen();
    propStoneCost();
    propStoveEngrave();
    define_stove();
}

TilePoint Content::entryOf(int64_t sceneId) const {
    const auto& r = prop_scenes().get(sceneId);
    if (r.enter_pos.empty()) return TilePoint{1, 1};
    return TilePoint{static_cast<int>(r.enter_pos.front().x), static_cast<int>(r.enter_pos.front().y)};
}

bool Content::isTown(int64_t sceneId) const {
    try {
        return prop_scenes().get(sceneId).scene_type == SCENE_TYPE_NORMAL;
    } catch (const KzDataError&) {
        return false;
    }
}

std::vector<NpcPlace> Content::npcsOf(int64_t sceneId) const {
    const auto& r = prop_scenes().get(sceneId);
    const auto& npcs = propNpc();
    const TilePoint entry = entryOf(sceneId);
    std::vector<NpcPlace> out;
    // NPCs line the street two rows above the entry, six columns apart from beside it; one
    // whose tile is closed stands on the nearest open tile of that column or the next ones.
    int column = entry.x + 4;
    for (const auto& npc : r.npc) {
        if (!npcs.has(npc.id)) {
            throw KzDataError(prop_scenes().module_path(sceneId), "npc",
                              "NPC " + std::to_string(npc.id) + " has no propNpc row");
        }
        TilePoint at{0, 0};
        for (int dx = 0; dx < static_cast<int>(r.tile_width) && at.x == 0; ++dx) {
            const int x = 1 + (column - 1 + dx) % std::max<int>(1, static_cast<int>(r.tile_width));
            for (int dy : {0, 1, -1, 2, -2, 3, -3}) {
                if (standable(r, x, entry.y - 2 + dy)) {
                    at = TilePoint{x, entry.y - 2 + dy};
                    break;
                }
            }
        }
        if (at.x == 0) at = entry;
        out.push_back(NpcPlace{npc.id, npc.kid, at});
        column += 6;
    }
    return out;
}

int64_t Content::levelUpExp(int level) {
    // The server's curve: 100 at level 1, growing with the square of the level.
    const int64_t l = std::max(1, level);
    return 100 * l * l;
}

int64_t Content::modelOfCombatant(int64_t combatantId) const {
    const auto* row = propMonPartner().get(combatantId);
    return row ? row->ResId : combatantId;
}

}  // namespace tools::world
