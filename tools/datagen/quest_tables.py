"""NPCs, the main-quest chain, daily-quest rewards, quest and NPC constants and feature unlocks."""
import world_tables
from common import MAX_LEVEL, Records

RECORDS = Records()
emit = RECORDS.emit

# ---------------------------------------------------------------- NPCs and quests
NPCS = [(101, "紫霞", "ziwei.png", "呆子，又来找我了？"), (102, "贪狼", "langren.png", "想变强，就先打败我。"),
        (103, "铁扇公主", "tieshangongzhu.png", "芭蕉扇可不借人。"), (104, "猪八戒", "zhubajie.png", "饿了，有吃的吗？"),
        (105, "沙僧", "shaseng.png", "大师兄，师父被妖怪抓走了！"), (201, "白晶晶", "baijingjing.png", "这里的妖气很重。"),
        (202, "通臂猿猴", "tongbiyuanhou.png", "花果山的猴儿们还好吗？"), (203, "唐僧", "tangseng.png", "阿弥陀佛。"),
        (301, "土地爷", "tudiye.png", "小老儿在此恭候多时。"), (302, "唐僧", "tangseng.png", "西天路远，不可懈怠。"),
        (303, "小白龙", "pojun.png", "我愿驮师父西行。"), (304, "明月", "mingyue.png", "观里的人参果可不能偷。"),
        (305, "紫霞", "ziwei.png", "我的意中人是个盖世英雄。"), (401, "紫霞", "ziwei.png", "你终于来了。"),
        (402, "白晶晶", "baijingjing.png", "小心前面的妖怪。"), (403, "土地爷", "tudiye.png", "此地不宜久留。"),
        (404, "阿瑶", "ayao.png", "能帮我找找哥哥吗？"), (405, "孙悟空", "qisha.png", "俺老孙来也！"),
        (501, "牛魔王", "niumowang.png", "谁敢来我火焰山撒野？"), (502, "铁扇公主", "tieshangongzhu.png", "滚出火焰山！"),
        (503, "紫霞", "ziwei.png", "一万年太久，只争朝夕。"), (504, "白晶晶", "baijingjing.png", "我等了你五百年。"),
        (505, "美人鱼精", "meirenyujing.png", "海里的宝贝都是我的。"), (506, "鹏魔王", "pengmowang.png", "狮驼岭是我的地盘。"),
        (507, "白象王", "baixiangwang.png", "谁也别想过去。"), (508, "通天蝎王", "tongtianxiewang.png", "尝尝我的毒钩！")]
emit("prop_npc", {str(k): {"ID": k, "NpcID": k, "SceneId": 100 + k // 100, "NpcName": n, "Title": "",
                           "NpcHeadRes": head, "DialogList": [{"dtype": 0, "text": line, "ref": 0},
                                                              {"dtype": 1, "text": "兑换", "ref": 6}]}
                  for k, n, head, line in NPCS})
# The main-quest chain walks the five towns in the order of the world map; a town's first quest
# is the one that opens the town's city on the world map (its Task), so the chain's length in
# each town is fixed by the next city's Task. Within a town the chain clears the town's dungeon
# run stage by stage; after the boss stage (every third) of the town's first places it adds a
# quest that clears that boss stage three times, until the town's share of quests is used.
# Every quest is given and taken back by one NPC of the quest's town, the NPC of the stage's
# place in turn; quests 1 to 3 keep their fixed rows.
CITY_FIRST_QUEST = {101: 1, 102: 24, 103: 51, 104: 103, 105: 156}
LAST_TOWN_REPEATS = 10
CHAPTERS = {101: "初入江湖", 102: "重返花果山", 103: "长安风云", 104: "大闹天宫", 105: "狮驼岭之战"}
NPC_NAMES = {k: n for k, n, _, _ in NPCS}


def main_quest_targets():
    """(town, stage id, stage name, stage level, place index, clear count) of every main quest, in order."""
    runs = {}
    for sid, town, kind, name, _, _, order in world_tables.dungeon_stages():
        if kind == 1:
            runs.setdefault(town, []).append((sid, name, world_tables.stage_row(sid, town, kind, name, order)["Lv"]))
    towns = sorted(CITY_FIRST_QUEST)
    out = []
    for i, town in enumerate(towns):
        stages = runs[town]
        count = CITY_FIRST_QUEST[towns[i + 1]] - CITY_FIRST_QUEST[town] if i + 1 < len(towns) else \
            len(stages) + LAST_TOWN_REPEATS
        repeats = count - len(stages)
        if not 0 <= repeats <= len(stages) // 3:
            raise ValueError("town %d cannot hold %d main quests" % (town, count))
        for n, (sid, name, lv) in enumerate(stages):
            out.append((town, sid, name, lv, n // 3, 1))
            if n % 3 == 2 and n // 3 < repeats:
                out.append((town, sid, name, lv, n // 3, 3))
    return out


QUESTS = {}
# The level a quest needs never falls along the chain: a new town's first stages are lower than
# the last boss of the town before, so its quests keep the level already reached.
need = 1
for q, (town, sid, stage_name, lv, place, times) in enumerate(main_quest_targets(), 1):
    need = max(need, lv)
    npcs = [k for k in NPC_NAMES if k // 100 == town - 100]
    npc = npcs[place % len(npcs)]
    repeat = times > 1
    QUESTS[str(q)] = {
        "SN": q, "Name": "%s（%d）" % (CHAPTERS[town], q - CITY_FIRST_QUEST[town] + 1),
        "Desc": "再战%s（%d次）" % (stage_name, times) if repeat else "通关%s" % stage_name,
        "Detail": "前往%s击败妖怪，回来向%s复命。" % (stage_name, NPC_NAMES[npc]), "RepeatType": 0, "Type": 0,
        "StartNPC": npc, "EndNPC": npc,
        "AcceptTalk": [["%s的妖怪又来捣乱了。" % stage_name, "交给我吧！"], ["快去快回。"]],
        "RunTalk": "妖怪还没有除掉吗？", "CompleteTalk": [["干得好！", "小事一桩。"], ["这是给你的奖励。"]],
        "Level": [need, 200], "PreQuest": q - 1, "EndOpen": 0, "RunType": 2, "RunData": [sid, times],
        "RewardExp": 270 + 240 * (q - 1), "RewardSilver": 500 * q,
        # The boss fights fought again also give a gem of the town's grade.
        "RewardItem": [["II_YELLOWSTONE%02d" % (town - 100), 1]] if repeat else []}
emit("prop_quest", QUESTS)
# Daily-quest rewards for every level from the one that opens them to the highest; past 60 the
# experience grows by 1200 a level.
DAILY_EXP = [35280, 37128, 38220, 39312, 40404, 40950, 43119, 44239, 44799, 45919, 47040]


def daily_exp(lv):
    return DAILY_EXP[lv - 50] if lv <= 60 else DAILY_EXP[-1] + 1200 * (lv - 60)


emit("prop_daily_task", {str(lv): {"Level": lv, "Experience": [daily_exp(lv)] * 10,
                                   "Silver": [21000 + 100 * (lv - 50) + 1000 * n for n in range(10)]}
                         for lv in range(50, MAX_LEVEL + 1)})
emit("define_quest", {"MAX_CUR_QUEST_COUNT": 20, "INVALID_NPC_ID": 0, "INVALID_RUN_TIME": 0, "INVALID_REQJOB": 0,
                      "INVALID_QUEST_ID": 0, "QT_IMMEDIACY": 1, "QT_PROCESS": 0, "QRT_DAY": 1, "QRT_NONE": 0,
                      "QROT_TALK": 0, "QROT_KILL": 1, "QROT_STAGE": 2})
NPC_GROUPS = [("FYG_", 4, 101), ("KWF_", 2, 111), ("LCD_", 2, 121), ("XYGD_", 2, 131), ("ZHANCHANG_", 2, 801),
              ("WSC_", 6, 201), ("WSL_", 2, 211), ("LHD_", 3, 221), ("QMW_", 5, 301), ("THY_", 3, 311),
              ("WQG_", 3, 321), ("YMG_", 5, 401), ("YWC_", 2, 411), ("GKL_", 2, 421), ("DD_", 5, 501),
              ("TZF_", 1, 511), ("YYL_", 2, 521), ("XHY_", 5, 601), ("LXZ_", 4, 611), ("XHG_", 3, 621),
              ("BYG_", 5, 701), ("WLC_", 11, 901)]
NPC_CONST = {}
for prefix, count, first in NPC_GROUPS:
    # WLC_ spreads its eleven NPCs over 901 to 917; every other group is consecutive.
    values = [901, 902, 903, 904, 905, 906, 911, 912, 915, 916, 917] if prefix == "WLC_" else \
        [first + i for i in range(count)]
    for i, v in enumerate(values, 1):
        NPC_CONST["%sNPC%02d" % (prefix, i)] = v
emit("define_npc", NPC_CONST)

# ---------------------------------------------------------------- feature unlocks
OPEN = [("SYS_VIP_XUNBAO", "level", 1), ("SYS_DAILY_SIGN", "level", 1), ("SYS_SKILL2", "quest", 1),
        ("SYS_SKILL3", "quest", 5), ("SYS_SKILL4", "quest", 10), ("SYS_STRENTHEN", "quest", 4),
        ("SYS_LEAVE_REWARD", "level", 20), ("SYS_TREE_REWARD", "level", 21), ("SYS_FRIEND", "level", 1),
        ("SYS_ARENA", "level", 25), ("SYS_TOUCH_REWARD", "level", 30), ("SYS_ELITE_ECTYPE", "level", 25),
        ("SYS_STONE_SETTING", "level", 27), ("SYS_JUMP_WAR", "level", 40), ("SYS_RANKLIST", "level", 41),
        ("SYS_DEVIL_ECTYPE", "level", 45), ("SYS_BRANCH_TASK", "level", 46), ("SYS_FATE", "level", 50),
        ("SYS_DAILY_TASK", "level", 50), ("SYS_CALL_FATE", "level", 50), ("SYS_WORLD_BOSS1", "level", 50),
        ("SYS_COMPONENTS_MARK", "level", 55), ("SYS_ONE_KEY", "level", 50), ("SYS_PEENTO_FEAST", "level", 42),
        ("SYS_MUMBO_JUMBO", "level", 65), ("SYS_WORLD_BOSS2", "level", 70), ("SYS_QUJING", "level", 31),
        ("SYS_XINMO", "level", 32), ("SYS_GUILD", "level", 40), ("SYS_QISHIER", "level", 50),
        ("SYS_TANGSHENG", "level", 35)]
emit("define_open", {name: i for i, (name, _, _) in enumerate(OPEN, 1)})
emit("prop_open", {name: {"ID": name, "NumID": i, "OpenType": t, "OpenValue": v}
                   for i, (name, t, v) in enumerate(OPEN, 1)})

