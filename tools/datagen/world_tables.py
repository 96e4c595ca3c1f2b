"""The world's content set: the level tables, every stage (the dungeon runs of the five towns,
the further runs and the mode battles), the scene overview rows, the scene pictures and the
records of the placeholder, opening-battle and first-town scenes."""
from common import MAX_LEVEL, Records

RECORDS = Records()


def exp_table():
    return {str(lv): {} for lv in range(1, MAX_LEVEL + 1)}


def prop_level():
    return {str(lv): {"Level": lv} for lv in range(1, MAX_LEVEL + 1)}


# ---------------------------------------------------------------- stages and scenes

TOWNS = {101: "盘丝洞", 102: "花果山", 103: "长安城", 104: "天庭", 105: "狮驼岭"}

# Places of each town's dungeon run; every place holds three stages, the third with a boss
# portrait. Town 101 begins with the places the choosers show first.
PLACES = {
    101: [("五行山", "icons_copy_wuxiangshan2", "icons_copy_xiongmaojiuxian"),
          ("水帘洞", "icons_copy_shuiliandong", "icons_copy_baijingjing"),
          ("黑风山", "icons_copy_heifengshan", "icons_copy_heixiongjing"),
          ("高老庄", "icons_copy_gaolaozhuang", "icons_copy_zhubajie"),
          ("流沙河", "icons_copy_liushahe", "icons_copy_shawujing"),
          ("白虎岭", "icons_copy_baihuling", "icons_copy_baigujing")],
}
PLACE_WORDS = ["东林", "西岭", "南谷", "北崖", "古洞", "山门", "石阵", "幽泉", "荒原", "云桥", "雷坛", "火窟",
               "冰川", "魔窟"]
RUN_LENGTH = {101: 18, 102: 21, 103: 42, 104: 42, 105: 42}

# Further runs: kind, first id, count, name word.
STAGE_TYPE_TANGSHENG = 10
STAGE_TYPE_QISHIER = 11
EXTRA_RUNS = [(2, 20101, 26, "精英"), (3, 30101, 16, "魔王"), (STAGE_TYPE_TANGSHENG, 40101, 4, "保护唐僧"),
              (STAGE_TYPE_QISHIER, 50101, 6, "七十二变")]

MODE_STAGES = [(10000, 4, "开场副本", 0), (10001, 5, "竞技场", 0), (10002, 6, "跨服pvp", 0), (10003, 7, "摇钱树", 300),
               (10006, 9, "心魔试炼", 0)]
MODE_OVERVIEW = [(10000, "新手引导"), (10001, "竞技场"), (10002, "PVP"), (10003, "活动-摇钱树"),
                 (10004, "活动-世界boss1"), (10005, "活动-世界boss2"), (10006, "活动-心魔试炼"),
                 (10007, "活动-护送取经"), (10008, "活动-切磋")]

def town_places(town):
    if town in PLACES:
        return PLACES[town]
    name = TOWNS[town]
    return [(name[:1] + w, None, None) for w in PLACE_WORDS]


# What a pass gives besides silver, cultivation and experience (item ids): every normal stage a
# strengthen stone, and the third stage of a place a gem too; the card pool of the elite and
# demon-king stages.
STRENGTHEN_STONE = 21002
FIRST_GEM = 11001
CARD_POOL = [11001, 12001, 21002, 26003]


# The demon-king stages are fought against the clock (seconds).
DEMON_KING_TIME = 90


def normal_drops(kind, order, mode):
    if mode or kind not in (0, 1):
        return []
    return [STRENGTHEN_STONE] + ([FIRST_GEM] if order % 3 == 0 else [])


def elite_drops(kind, mode):
    return list(CARD_POOL) if not mode and kind in (2, 3) else []


def stage_row(sid, town, kind, name, order, expire=0, mode=False):
    if mode:
        gold = xiuwei = exp = [0, 0, 0]
        lv, can_team = 1, 0
    else:
        base = order + (town - 101) * 20
        gold = [1000 + 200 * base, 1500 + 300 * base, 2000 + 400 * base]
        xiuwei = [20 + 5 * base, 30 + 8 * base, 40 + 10 * base]
        exp = [100 + 40 * base, 150 + 60 * base, 200 + 80 * base]
        lv = max(1, base) if kind in (0, 1) else 10 + base
        can_team = 1 if kind in (0, 1) else 0
    return {
        "ID": sid, "SceneID": town, "TeleportSceneID": town, "NextStage": town if mode else sid + 1,
        "StageType": kind, "Condition1": [], "Name": name, "PossibleDropList": "",
        "Gold_1": gold[0], "Gold_2": gold[1], "Gold_3": gold[2],
        "Xiuwei_1": xiuwei[0], "Xiuwei_2": xiuwei[1], "Xiuwei_3": xiuwei[2],
        "StageExp_1": exp[0], "StageExp_2": exp[1], "StageExp_3": exp[2],
        "NormalDropList": normal_drops(kind, order, mode), "EliteDropCount": 0 if kind in (0, 1) or mode else 3,
        "EliteDropList": elite_drops(kind, mode),
        "Repeat": 9999, "ExpireTime": expire, "Lv": lv, "CanTeam": can_team, "CanAssist": 0,
    }


def dungeon_stages():
    """(id, town, kind, stage name, preview, portrait, order) of every dungeon stage."""
    out = []
    for town, count in RUN_LENGTH.items():
        places = town_places(town)
        for i in range(count):
            place, preview, portrait = places[i // 3]
            out.append((town * 100 + i + 1, town, 1, "%s%d" % (place, i % 3 + 1), preview,
                        portrait if i % 3 == 2 else None, i + 1))
    for kind, first, count, word in EXTRA_RUNS:
        for i in range(count):
            town = min(105, 101 + i // 6)
            out.append((first + i, town, kind, "%s%d" % (word, i + 1), None, None, i + 1))
    return out


def prop_stage():
    rows = {}
    for sid, kind, name, expire in MODE_STAGES:
        rows[str(sid)] = stage_row(sid, 101, kind, name, 0, expire, mode=True)
    for sid, town, kind, name, _, _, order in dungeon_stages():
        rows[str(sid)] = stage_row(sid, town, kind, name, order, DEMON_KING_TIME if kind == 3 else 0)
    return rows


def prop_scene_overview():
    rows = {}
    for sid, name in MODE_OVERVIEW:
        rows[str(sid)] = {"name": name}
    rows["100"] = {"name": "登录"}
    for town, name in TOWNS.items():
        rows[str(town)] = {"name": name}
    for sid, town, _, name, preview, portrait, _ in dungeon_stages():
        row = {"name": "%s-%s" % (TOWNS[town], name)}
        if preview:
            row["preview"] = preview
        if portrait:
            row["portrait"] = portrait
        rows[str(sid)] = row
    return rows


PICTURE_ROOT = "res/images/"
# Scene pictures: the scene id and the file names it has.
SCENE_PICTURES = [
    (100, ["bg_01.png", "bg_02.png", "fg_01.png", "map.png", "map_01.png", "map_02.png", "map_03.png"]),
    (10001, ["bg_01.png", "bg_02.png", "bg_03.png", "fg_01.png", "fg_02.png", "map.png", "map_01.png", "map_02.png"]),
    (10004, ["bg_01.png", "bg_02.png", "bg_03.png", "fg_01.png", "fg_02.png", "fg_03.png", "map.png"]),
    (10007, ["bg_01.png", "bg_02.png", "fg_01.png", "map.png", "map_01.png", "map_02.png", "map_03.png"]),
    (101, ["bg_01.png", "bg_02.png", "bg_03.png", "fg_01.png", "fg_02.png", "fg_03.png", "map.png", "map_01.png",
           "map_02.png"]),
] + [(sid, ["bg_01.png", "fg_01.png", "map.png", "map_01.png"]) for sid in (102, 103, 104, 105, 10000, 10002,
                                                                            10003, 10005, 10006, 10008)]


def prop_resource():
    import quest_tables  # it reads this module's stages, so it comes in late
    pics = {PICTURE_ROOT + "exit/click.png": True, PICTURE_ROOT + "exit/exit.png": True}
    # The login screen's logo.
    pics[PICTURE_ROOT + "loading/kz_logo.png"] = True
    for sid, files in SCENE_PICTURES:
        for f in files:
            pics["%sscene/%d/%s" % (PICTURE_ROOT, sid, f)] = True
    # The NPC dialogue's half-length pictures and the quest log's description background.
    for head in sorted({head for _, _, head, _ in quest_tables.NPCS}):
        pics[PICTURE_ROOT + "partnerhalf/" + head] = True
    pics[PICTURE_ROOT + "frameui/frameui_quest_view_bg.png"] = True
    # The dungeon choosers' stage pictures.
    for row in prop_scene_overview().values():
        for column in ("preview", "portrait"):
            if row.get(column):
                pics["%scopypreview/%s.png" % (PICTURE_ROOT, row[column])] = True
    return pics


def battle_matrix(cols, rows, open_columns=None):
    """Blocked top half and bottom row; open floor in the columns first to last of
    open_columns (by default every column between the blocked edge columns)."""
    first, last = open_columns or (2, cols - 1)
    m = []
    for r in range(1, rows + 1):
        if r <= 8 or r == rows:
            m.append([1] * cols)
        else:
            m.append([0 if first <= c <= last else 1 for c in range(1, cols + 1)])
    return m


def scene_battle(res_id, enter):
    rec = {
        "res_id": res_id, "name": "新手引导", "background": ["che_chi_guo"], "scene_type": 1, "instance_type": 4,
        "music": "audios/scene/battle_kc.mp3", "preview": None, "portrait": None,
        "width": 2040, "height": 640, "grid_width": 40, "grid_height": 40, "tile_width": 51, "tile_height": 16,
        "cell_width": 3, "cell_height": 2,
    }
    if res_id == 10000:
        rec["range"] = 49
    rec.update({
        "enter_pos": [{"x": 10, "y": enter}], "revival_pos": [{"x": 10, "y": enter}], "exit": [], "npc": [],
        "entercity": [{"id": 100, "x": 37, "y": 12}], "instance_entries": [],
        "monster_list": [[["MI_10000_1_1", 0, 0, 0], ["MI_10000_1_3", 0, 0, 0]]],
        "tile": battle_matrix(51, 16),
    })
    return rec


def town_matrix(cols, rows):
    """Town 101: sky rows blocked, a walkable street with a joystick-only kerb (2) under it."""
    m = []
    for r in range(1, rows + 1):
        if r <= 6:
            m.append([1] * cols)
        elif r == 7:
            m.append([1] + [2] * (cols - 2) + [1])
        else:
            m.append([1] + [0] * (cols - 2) + [1])
    return m


def scene_town_101():
    return {
        "res_id": 101, "name": "盘丝洞", "background": ["xin_shou_cun_01", "xin_shou_cun_02"], "scene_type": 0,
        "instance_type": 0, "music": "audios/scene/town_psd.mp3", "preview": None, "portrait": None,
        "width": 2400, "height": 640, "grid_width": 40, "grid_height": 40, "tile_width": 60, "tile_height": 16,
        "cell_width": 3, "cell_height": 2,
        "enter_pos": [{"x": 10, "y": 12}], "revival_pos": [{"x": 10, "y": 12}], "exit": [],
        # The town's area sheet and the idle sheets of its NPC models are the ones its asset
        # list loads (scenes.TOWN_ASSETS[101]).
        "npc": [{"id": "FYG_NPC01", "kid": 100007}, {"id": "FYG_NPC02", "kid": 100010}, {"id": "FYG_NPC03", "kid": 100016},
                {"id": "FYG_NPC04", "kid": 100017}, {"id": 105, "kid": 100018}],
        "entercity": [{"id": 102, "x": 58, "y": 12}],
        "instance_entries": [{"id": 10101, "x": 30, "y": 10}],
        "monster_list": [],
        "tile": town_matrix(60, 16),
    }


for _module, _doc in [("expTable", exp_table()), ("prop_level", prop_level()), ("prop_stage", prop_stage()),
                      ("prop_scene_overview", prop_scene_overview()), ("prop_resource", prop_resource()),
                      ("scenes/scene_100", scene_battle(100, 13)), ("scenes/scene_10000", scene_battle(10000, 12)),
                      ("scenes/scene_101", scene_town_101())]:
    RECORDS.emit(_module, _doc)
