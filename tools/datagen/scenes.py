"""The scene asset index and the scene records of every town and stage beyond the placeholder
(100), the first town (101) and the opening battle (10000), whose records world_tables writes.

The asset index is written out as the game's design fixes it. The records are one small set
made by the rules below: every town is a street between two blocked edges with portals to its
neighbouring towns and the entrance of its dungeon run; every stage is a one-floor battle
field whose kind follows the stage's kind, with its floor picture taken from the area sheet
that the asset index loads for it.
"""
from combat_tables import STAGE_MONSTER_LISTS
from common import Records
from quest_tables import NPC_CONST, NPCS
from world_tables import MODE_OVERVIEW, RUN_LENGTH, TOWNS, battle_matrix, dungeon_stages, town_matrix

RECORDS = Records()

TILE = 40  # pixels per tile, both ways, on every map

# ---------------------------------------------------------------- the asset index

# Town -> (NPC models whose idle sheets the town loads, in order; the town's area sheet).
TOWN_ASSETS = {
    101: ([100007, 100010, 100016, 100017, 100018], "xin_shou_cun"),
    102: ([100001, 100002, 100004], "hua_guo_shan_1"),
    103: ([100003, 100004, 100005, 100006, 100007], "chang_an"),
    104: ([100001, 100003, 100007, 100008, 100015], "qu_jing"),
    105: ([100001, 100007, 100009, 100010, 100011, 100012, 100013, 100014], "shi_tuo_ling"),
}

# Runs of consecutive stage ids (first, last) sharing one area sheet.
STAGE_AREAS = [
    (10000, 10000, "che_chi_guo"), (10001, 10002, "tian_wang_dian"), (10003, 10003, "huodong_yaoqianshu"),
    (10004, 10005, "shi_tuo_ling"), (10006, 10006, "bi_wu"), (10007, 10007, "qu_jing"),
    (10008, 10008, "chang_an"),
    (10101, 10103, "wu_zhi_shan"), (10104, 10106, "shui_lian_dong"), (10107, 10109, "hei_feng_ling"),
    (10110, 10112, "huo_yan_shan"), (10113, 10115, "hei_feng_ling"), (10116, 10118, "pan_si_dong_nei"),
    (10201, 10203, "shui_lian_dong"), (10204, 10209, "long_gong_ru_kou"), (10210, 10215, "di_fu"),
    (10216, 10218, "chang_an_gu_dao"), (10219, 10221, "chang_an"),
    (10301, 10306, "wu_zhi_shan"), (10307, 10312, "liu_sha_he"), (10313, 10321, "gao_lao_zhuang"),
    (10322, 10327, "fang_cun_shan"), (10328, 10333, "huang_gong"), (10334, 10342, "hua_guo_shan"),
    (10401, 10406, "nan_tian_men"), (10407, 10412, "tian_wang_dian"), (10413, 10421, "dou_shuai_gong"),
    (10422, 10427, "guang_han_gong"), (10428, 10433, "pan_tao_yuan"), (10434, 10442, "ling_xiao_dian"),
    (10501, 10506, "hei_feng_ling"), (10507, 10512, "pan_si_dong_nei"), (10513, 10518, "huo_yan_shan"),
    (10519, 10524, "che_chi_guo"), (10525, 10527, "you_zhu_lin"), (10528, 10533, "bi_bo_tan"),
    (10534, 10542, "shi_tuo_ling"),
    (20101, 20101, "hei_feng_ling"), (20102, 20102, "huo_yan_shan"), (20103, 20103, "pan_si_dong_nei"),
    (20104, 20104, "liu_sha_he"), (20105, 20105, "long_gong_ru_kou"), (20106, 20106, "liu_sha_he"),
    (20107, 20107, "fang_cun_shan"), (20108, 20108, "nan_tian_men"), (20109, 20109, "hua_guo_shan"),
    (20110, 20110, "tian_wang_dian"), (20111, 20111, "dou_shuai_gong"), (20112, 20112, "gao_lao_zhuang"),
    (20113, 20113, "guang_han_gong"), (20114, 20114, "pan_tao_yuan"), (20115, 20115, "ling_xiao_dian"),
    (20116, 20116, "hei_feng_ling"), (20117, 20118, "huo_yan_shan"), (20119, 20120, "che_chi_guo"),
    (20121, 20121, "you_zhu_lin"), (20122, 20122, "bi_bo_tan"), (20123, 20123, "long_gong_ru_kou"),
    (20124, 20124, "pan_si_dong_nei"), (20125, 20125, "shui_lian_dong"), (20126, 20126, "shi_tuo_ling"),
    (30101, 30101, "hei_feng_ling"), (30102, 30102, "long_gong_ru_kou"), (30103, 30103, "liu_sha_he"),
    (30104, 30104, "fang_cun_shan"), (30105, 30105, "nan_tian_men"), (30106, 30106, "gao_lao_zhuang"),
    (30107, 30107, "guang_han_gong"), (30108, 30108, "ling_xiao_dian"), (30109, 30110, "huo_yan_shan"),
    (30111, 30111, "you_zhu_lin"), (30112, 30112, "bi_bo_tan"), (30113, 30113, "hua_guo_shan"),
    (30114, 30114, "shi_tuo_ling"), (30115, 30115, "chang_an"), (30116, 30116, "pan_si_dong"),
    (40101, 40104, "pan_si_dong_nei"), (50101, 50106, "shi_tuo_ling"),
]


def area_sheet(area):
    return "images/scenes/%s.plist" % area


def idle_sheet(model):
    return "images/actions/act_%d_fightbreath.plist" % model


def stage_area():
    """Stage id -> its area name."""
    out = {}
    for first, last, area in STAGE_AREAS:
        for sid in range(first, last + 1):
            if sid in out:
                raise ValueError("stage %d in two area runs" % sid)
            out[sid] = area
    return out


def scene_assets():
    """The index in ascending scene id: towns first, then every stage. Paths are relative to
    the resource root, which the loader puts in front."""
    entries = []
    for town, (models, area) in sorted(TOWN_ASSETS.items()):
        entries.append({"id": town, "sheets": [idle_sheet(m) for m in models] + [area_sheet(area)]})
    for sid, area in sorted(stage_area().items()):
        entries.append({"id": sid, "sheets": [area_sheet(area)]})
    return {"scenes": entries}


# ---------------------------------------------------------------- scene records

SCENE_TYPE_NORMAL = 0  # a town
SCENE_TYPE_STAGE = 1   # a battle stage

# Battle-field kinds of the record's instance_type.
PASS, DEFEND, ACT, ATHLETIC, PVP, MONEY_TREE, WORLD_BOSS, DEVIL, QUJING, PK = 0, 2, 3, 5, 6, 7, 8, 9, 10, 11

# Special stages: id -> (battle-field kind, music).
SPECIAL_STAGES = {
    10001: (ATHLETIC, "audios/scene/battle_pvp.mp3"),
    10002: (PVP, "audios/scene/battle_pvp.mp3"),
    10003: (MONEY_TREE, "audios/scene/battle_activity.mp3"),
    10004: (WORLD_BOSS, "audios/scene/battle_boss.mp3"),
    10005: (WORLD_BOSS, "audios/scene/battle_boss.mp3"),
    10006: (DEVIL, "audios/scene/battle_activity.mp3"),
    10007: (QUJING, "audios/scene/battle_activity.mp3"),
    10008: (PK, "audios/scene/battle_pvp.mp3"),
}

# The rooms and waves of the special stages the server sends monsters for: the money tree
# alone, and the heart demon in two waves.
SPECIAL_MONSTER_LISTS = {
    10003: [[["MI_10003_1_1", 0, 0, 0]]],
    10006: [[["MI_10006_1_1", 0, 0, 0], ["MI_10006_1_3", 0, 0, 0]]],
}

# Stage kind (propStage StageType) -> (battle-field kind, music).
STAGE_KIND_FIELD = {
    1: (PASS, "audios/scene/battle_normal.mp3"),
    2: (PASS, "audios/scene/battle_elite.mp3"),
    3: (PASS, "audios/scene/battle_boss.mp3"),
    10: (DEFEND, "audios/scene/battle_activity.mp3"),  # defend Tang Seng: waves on a timer
    11: (ACT, "audios/scene/battle_activity.mp3"),     # seventy-two transformations: play the actor
}

# The figure the player plays on the seventy-two-transformations stages: model 125 with the
# clips its own combatant row fights with, its one normal attack and three skills (the model
# has no second or third normal attack).
ACTOR = {"kid": 125, "skills": [210, 310, 320, 330]}

TOWN_COLUMNS = {102: 64, 103: 72, 104: 60, 105: 68}
TOWN_MUSIC = {102: "audios/scene/town_hgs.mp3", 103: "audios/scene/town_cac.mp3", 104: "audios/scene/town_tt.mp3",
              105: "audios/scene/town_stl.mp3"}
ROWS = 16
STREET_ROW = 12  # the row of portals and start positions, open in towns and on battle floors

# Battle floors. Every stage floor has the opening battle's size, so an area picture that
# several stages name is one picture of one size. The gamepad covers the screen's lower
# corners (layout "gamepad": the wheel the left 350 points, the buttons from 399 points left
# of the right edge); fighters start, and the own fighter fights, in the band between, on
# every screen from the narrowest layout (960 points wide) up.
STAGE_COLUMNS = 51
# A stage's camera follows the own fighter into the middle of the screen and stops at the
# battle area's ends (49 columns, 20 points in from the picture's edges), where a fighter
# drifts towards the screen's edge: the floor stays open only where the camera, having caught
# up, still shows the fighter inside the band, and the start needs no camera move at all.
STAGE_RANGE = STAGE_COLUMNS - 2
STAGE_OPEN = (12, 39)
STAGE_START = 13
# The duel-like fields, whose second side starts at the floor's width less the first side's x:
# the battle area is one narrowest screen wide, so the camera stands still with both sides
# in the band (x 960 and 1080 on a map shown from 540), and the floor ends at that screen.
DUEL_KINDS = (ATHLETIC, PVP, QUJING, PK)
DUEL_RANGE = 23
DUEL_OPEN = (15, 37)
DUEL_START = 24

OVERVIEW_NAMES = dict(MODE_OVERVIEW)
OVERVIEW_NAMES.update(TOWNS)
NPC_NAME_OF = {v: k for k, v in NPC_CONST.items()}


def point(x, y):
    return {"x": x, "y": y}


def record(res_id, name, background, scene_type, instance_type, music, cols):
    rec = {
        "res_id": res_id, "name": name, "background": background, "scene_type": scene_type,
        "instance_type": instance_type, "music": music, "preview": None, "portrait": None,
        "width": cols * TILE, "height": ROWS * TILE, "grid_width": TILE, "grid_height": TILE,
        "tile_width": cols, "tile_height": ROWS, "cell_width": 3, "cell_height": 2,
    }
    return rec


def town_record(town):
    cols = TOWN_COLUMNS[town]
    models, area = TOWN_ASSETS[town]
    # The town's NPCs in id order, each shown with the next model whose idle sheet the town loads.
    npcs = sorted(k for k, _, _, _ in NPCS if k // 100 == town - 100)
    if len(npcs) != len(models):
        raise ValueError("town %d has %d NPCs for %d idle sheets" % (town, len(npcs), len(models)))
    rec = record(town, TOWNS[town], [area + "_01", area + "_02"], SCENE_TYPE_NORMAL, 0, TOWN_MUSIC[town], cols)
    portals = [{"id": town - 1, "x": 3, "y": STREET_ROW}]
    if town + 1 in TOWNS:
        portals.append({"id": town + 1, "x": cols - 2, "y": STREET_ROW})
    rec.update({
        "enter_pos": [point(10, STREET_ROW)], "revival_pos": [point(10, STREET_ROW)], "exit": [],
        "npc": [{"id": NPC_NAME_OF.get(k, k), "kid": m} for k, m in zip(npcs, models)],
        "entercity": portals,
        "instance_entries": [{"id": town * 100 + 1, "x": cols // 2, "y": STREET_ROW - 2}],
        "monster_list": [],
        "tile": town_matrix(cols, ROWS),
    })
    return rec


def stage_record(sid, name, area, instance_type, music, back_to):
    cols = STAGE_COLUMNS
    rec = record(sid, name, [area], SCENE_TYPE_STAGE, instance_type, music, cols)
    duel = instance_type in DUEL_KINDS
    start, open_columns = (DUEL_START, DUEL_OPEN) if duel else (STAGE_START, STAGE_OPEN)
    rec["range"] = DUEL_RANGE if duel else STAGE_RANGE
    rec.update({
        "enter_pos": [point(start, STREET_ROW)], "revival_pos": [point(start, STREET_ROW)], "exit": [], "npc": [],
        # One shared way on for every room that another room follows, near the open floor's
        # end; its id is the town the stage is reached from.
        "entercity": [{"id": back_to, "x": open_columns[1] - 1, "y": STREET_ROW}],
        "instance_entries": [],
        "monster_list": [],
        "tile": battle_matrix(cols, ROWS, open_columns),
    })
    return rec


def scene_records():
    areas = stage_area()
    out = {}
    for town in TOWN_COLUMNS:
        out[town] = town_record(town)
    for sid, (kind, music) in SPECIAL_STAGES.items():
        out[sid] = stage_record(sid, OVERVIEW_NAMES[sid], areas[sid], kind, music, 101)
        if sid in SPECIAL_MONSTER_LISTS:
            out[sid]["monster_list"] = SPECIAL_MONSTER_LISTS[sid]
    for sid, town, kind, name, _, _, _ in dungeon_stages():
        field, music = STAGE_KIND_FIELD[kind]
        out[sid] = stage_record(sid, "%s-%s" % (TOWNS[town], name), areas[sid], field, music, town)
        # The battle's rooms and waves: the server sends their monsters, the records name the groups.
        out[sid]["monster_list"] = STAGE_MONSTER_LISTS[sid]
        if field == ACT:
            out[sid]["actor"] = ACTOR
    return out


def _check():
    made = set(scene_records()) | {100, 101, 10000}
    indexed = {e["id"] for e in scene_assets()["scenes"]}
    if indexed | {100} != made:
        raise ValueError("scene records and asset index differ: %s" % sorted(made ^ (indexed | {100})))
    if sum(RUN_LENGTH.values()) + 5 + 9 + 26 + 16 + 4 + 6 != len(indexed):
        raise ValueError("the asset index holds %d ids" % len(indexed))


_check()
RECORDS.emit("scene_assets", scene_assets())
for _sid, _rec in sorted(scene_records().items()):
    RECORDS.emit("scenes/scene_%d" % _sid, _rec)
