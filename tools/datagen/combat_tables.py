"""Battle constants, combatants, monster groups, skills, skill icons and companions."""
from common import Records
from stage_battles import battles

RECORDS = Records()
emit = RECORDS.emit

# ---------------------------------------------------------------- battle constants
emit("define_battle", {
    "BATTLE_UNKNOWN": 1, "BATTLE_WARRIOR": 2, "BATTLE_MONSTER": 3, "BATTLE_MONSTER_BOSS": 4,
    "BATTLE_SKILL": 5, "BATTLE_SOLDER": 6, "BATTLE_AI_SOLDER": 7,
    "BATTLE_WIN": 1, "BATTLE_FAILURE": 2, "BATTLE_CONTINUE": 3,
    "NORMAL_SKILL": 0, "SPECIAL_SKILL": 1,
    "KzSOLDER_DEAD_FORCE": 10, "KzMONSTERBOSS_DEAD_FORCE": 7, "KzSOLDER_DEAD_TIME": 2,
    "PROTECT_WARRIOR_SPEED_Y": -20, "KzSOLDER_DENSITY": 2.56,
    "SKILL_USED_IN_THE_AIR": 0, "SKILL_USED_ON_THE_GROUND": 1,
    "BORNAREA_DEFAULE": 1, "BORNAREA_FRONT": 2, "BORNAREA_SCREEN_MIDDLE": 3,
    "FRAME_PERIOD": 0.0166669,
})

# ---------------------------------------------------------------- combatants
PI = {}
for job in (1, 2, 3, 4, 7, 11, 12, 13, 14):
    PI["PI_%d" % job] = job


def stage_pi(stage, n, value=None):
    PI["PI_%s_%s" % (stage, n)] = value if value is not None else int(str(stage).split("_")[0]) * 1000 + int(n) - 1


for n in (1, 2, 3):
    stage_pi(10000, n)
stage_pi(10003, 1, 101000000)
stage_pi(10003, 80, 101000079)
stage_pi(10004, 1)
stage_pi(10005, 1)
PI["PI_10006_01_1"] = 10006000
PI["PI_10006_01_10"] = 10006009
PI["PI_10006_02_1"] = 10006100
PI["PI_50106_4"] = 50106006

# Companions: (id, name, param, ai level, ai name, gold, combatant, attack rate)
BROTHERS = [
    (111, "至尊宝", 1, "AI_ID_9", "十分机智", 5888, "PI_10527_4", 10),
    (140, "黑山老妖", 1, "AI_ID_8", "小机智", 5688, "PI_20101_4", 8),
    (119, "二师兄", 1, "AI_ID_8", "机智？", 5188, "PI_10424_4", 8),
    (131, "嫦娥妹妹", 1, "AI_ID_8", "冰雪聪明", 5188, "PI_10427_4", 8),
    (120, "空虚公子", 0.9, "AI_ID_7", "还凑合", 2888, "PI_10527_2", 6),
    (124, "持国天王", 0.9, "AI_ID_7", "有点捉急", 2688, "PI_10403_4", 6),
    (141, "白眼魔", 0.9, "AI_ID_6", "还凑合", 2188, "PI_10527_3", 6),
    (96, "东海龙王", 0.9, "AI_ID_6", "还可以", 2688, "PI_10209_4", 5),
    (130, "太上老君", 0.9, "AI_ID_6", "还可以", 2188, "PI_10421_4", 5),
    (151, "鱼美人", 0.9, "AI_ID_7", "还可以", 2188, "PI_10533_3", 5),
    (128, "牛老弟", 0.8, "AI_ID_5", "勉强够用", 1688, "PI_10541_3", 4),
    (135, "牡丹仙子", 0.8, "AI_ID_5", "勉强够用", 1288, "PI_30108_4", 4),
    (146, "二当家", 0.8, "AI_ID_5", "勉强够用", 1288, "PI_10542_2", 4),
    (112, "魔蛟王", 0.8, "AI_ID_5", "勉强够用", 1288, "PI_10515_3", 3),
    (150, "虎力大仙", 0.8, "AI_ID_5", "勉强够用", 1288, "PI_10524_4", 3),
    (95, "白晶晶", 0.7, "AI_ID_4", "待充电", 588, "PI_10106_4", 2),
    (104, "玄武", 0.7, "AI_ID_4", "待充电", 588, "PI_10206_4", 2),
    (101, "巨灵神", 0.7, "AI_ID_4", "待充电", 588, "PI_10442_3", 2),
    (145, "熊霸", 0.7, "AI_ID_3", "待充电", 388, "PI_10524_3", 2),
    (105, "龙龟", 0.7, "AI_ID_3", "待充电", 388, "PI_10312_3", 2),
]
for b in BROTHERS:
    _, stage, n = b[6].split("_")
    stage_pi(stage, n)

# ---------------------------------------------------------------- monster group ids
MI = {"MI_10000_1_1": 10000000, "MI_10000_1_3": 10000001, "MI_10001_1_1": 10001000, "MI_10003_1_1": 10003000,
      "MI_10004_1_1": 10004000, "MI_10005_1_1": 10005000, "MI_10006_1_1": 10006000, "MI_10006_1_3": 10006001,
      "MI_10006_1_6": 10006004, "MI_10208_1_8": 10208008, "MI_10208_1_9": 10208006, "MI_50106_2_2": 10535003}

# The battles of the dungeon-type stages: their combatants and monster groups join the tables.
STAGE_COMBATANTS, STAGE_GROUPS, STAGE_MONSTER_LISTS = battles(PI, MI)
for _name, _c in STAGE_COMBATANTS.items():
    PI[_name] = _c["value"]
for _name, _g in STAGE_GROUPS.items():
    MI[_name] = _g["value"]
emit("define_mon_partner", PI)


def band(dist, pairs):
    return [dist] + [[s, p] for s, p in pairs]


HERO_BANDS = [
    band(200, [(107, 0), (210, 40), (220, 40), (230, 40), (310, 60), (320, 80), (330, 90), (340, 100)]),
    band(500, [(107, 0), (210, 30), (220, 30), (230, 30), (310, 50), (320, 70), (330, 90), (340, 100)]),
    band(3000, [(107, 0), (210, 10), (220, 10), (230, 10), (310, 25), (320, 50), (330, 75), (340, 100)]),
]
COSTUME_BANDS = [[200] + HERO_BANDS[0][1:], [300] + HERO_BANDS[1][1:], [500] + HERO_BANDS[2][1:]]
HERO_SKILLS = [107, 210, 220, 230, 310, 320, 330, 340]
HERO_NAMES = {1: "白龙", 2: "紫霞", 3: "灵狐", 4: "妖猴", 7: "天狼", 11: "白龙", 12: "紫霞", 13: "灵狐", 14: "妖猴"}
HERO_BORN = {1: 1, 2: 2, 3: 3, 4: 2, 7: 2, 11: 1, 12: 2, 13: 3, 14: 2}


def mon_partner(key, name, res, typ, ai, rate, skills, bands, lie, scale=1):
    return {"ID": key, "Name": name, "ResId": res, "Type": typ, "Scale": scale, "Level": 0, "AiId": ai,
            "AiAttackRate": rate, "Skill": skills, "SelectSkillList": bands, "LieDownSkill": lie}


def partner_data(key, num, name, level=1, born_type=1, born_res=1, tree=1, target=0, boss_hp=0):
    return {"ID": key, "Level": level, "NumID": num, "Name": name, "ProtectedTime": 1, "SelectTargetType": target,
            "AITreeId": tree, "CanUseSkill": 1, "BossAIInterval": 20, "BossAIHp": boss_hp, "BornType": born_type,
            "BornResource": born_res, "AttackedLimit": 20, "OutStage": 1, "SpeekWord": "你好", "SkillLevel": 1,
            "XieAttack": 0, "SkillCostEnabled": 1, "CanMove": 1, "SpeedChange": 1}


MON_PARTNER, PARTNER_DATA, SKILL_MODELS = {}, {}, {}
for job, name in HERO_NAMES.items():
    key = "PI_%d" % job
    shown = name + ("套装" if job >= 11 else "")
    bands = COSTUME_BANDS if job >= 11 else HERO_BANDS
    MON_PARTNER[key] = mon_partner(key, shown, job, 0, 10, 6, HERO_SKILLS, bands, HERO_BANDS[2][1:])
    PARTNER_DATA[key] = partner_data(key, job, name, born_res=HERO_BORN[job])
    SKILL_MODELS[job] = [210, 220, 230, 310, 320, 330, 340]
# The costume screen previews combatant 10 (the first costume's model).
MON_PARTNER["10"] = mon_partner(10, "时装预览", 11, 0, 10, 6, HERO_SKILLS, COSTUME_BANDS, HERO_BANDS[2][1:])

# The money tree's model: the money-tree field finds the tree by it.
MONEY_TREE_MODEL = 999999
# Combatants that stand where they are put: the money tree.
STANDING = ("PI_10003_1", "PI_10003_80")

MONSTERS = [  # key, name, model, type, ai, rate, skills
    ("PI_10000_1", "天兵", 102, 1, 2, 2, [210]),
    ("PI_10000_2", "天将", 103, 1, 2, 2, [210]),
    ("PI_10000_3", "二郎神", 125, 2, 6, 4, [210, 310, 320, 330]),
    ("PI_10003_1", "摇钱树", MONEY_TREE_MODEL, 1, 2, 2, [210]),
    ("PI_10003_80", "摇钱树", MONEY_TREE_MODEL, 1, 2, 2, [210]),
    ("PI_10004_1", "天兵", 102, 1, 2, 2, [210]),
    ("PI_10005_1", "天将", 103, 1, 2, 2, [210]),
    ("PI_10006_01_1", "心魔", 125, 2, 6, 4, [210, 310, 320, 330]),
    ("PI_10006_02_1", "心魔", 125, 2, 6, 4, [210, 310, 320, 330]),
    ("PI_10006_01_10", "伙伴", 103, 1, 5, 5, [210]),
    ("PI_50106_4", "天将", 103, 1, 2, 2, [210]),
]
BOSS_CHOICE = [[210, 50], [310, 65], [320, 80], [330, 100]]
for key, name, model, typ, ai, rate, skills in MONSTERS:
    if typ == 2:
        bands, lie = [[d] + BOSS_CHOICE for d in (200, 500, 3000)], BOSS_CHOICE
    else:
        bands, lie = [[3000, [210, 100]]], [[210, 10]]
    MON_PARTNER[key] = mon_partner(key, name, model, typ, ai, rate, skills, bands, lie)
    PARTNER_DATA[key] = partner_data(key, PI[key], name, tree=12 if typ == 2 else 1, boss_hp=50 if typ == 2 else 0)
    if key in STANDING:
        PARTNER_DATA[key]["CanMove"] = 0
    SKILL_MODELS.setdefault(model, skills)
PLAIN_BANDS, PLAIN_LIE = [[3000, [210, 100]]], [[210, 10]]


def skill_bands(skills):
    """One band for the whole floor: the normal attack half of the time, the skills share the rest."""
    extra = [s for s in skills if s != 210]
    if not extra:
        return PLAIN_BANDS, PLAIN_LIE
    step = 50 / len(extra)
    choices = [[210, 50]] + [[s, round(50 + step * (i + 1))] for i, s in enumerate(extra)]
    return [[d] + choices for d in (200, 500, 3000)], choices


for key, c in STAGE_COMBATANTS.items():
    bands, lie = skill_bands(c["skills"]) if c["skills"] else ([], [])
    boss = c["type"] == 2
    MON_PARTNER[key] = mon_partner(key, c["name"], c["model"], c["type"], 6 if boss else 2, 4 if boss else 2,
                                   c["skills"], bands, lie)
    PARTNER_DATA[key] = partner_data(key, c["value"], c["name"], level=c["level"], tree=12 if boss else 1,
                                     boss_hp=50 if boss else 0)
    if c.get("guarded"):
        # The guarded figure waits where it stands and never strikes.
        PARTNER_DATA[key].update({"CanMove": 0, "CanUseSkill": 0})
    # A model shared by several combatants needs the rows of every skill any of them uses.
    SKILL_MODELS[c["model"]] = sorted(set(SKILL_MODELS.get(c["model"], [])) | set(c["skills"]))
for bid, name, _, _, _, _, key, _ in BROTHERS:
    skills = [210, 310]
    MON_PARTNER[key] = mon_partner(key, name, bid, 1, 5, 5, skills, [[500, [210, 60], [310, 100]]], [[210, 10]])
    PARTNER_DATA[key] = partner_data(key, PI[key], name)
    SKILL_MODELS.setdefault(bid, skills)
emit("prop_mon_partner", MON_PARTNER)
emit("prop_partner_data", PARTNER_DATA)

FIRST = {}
for job, name in [(1, "白龙"), (2, "紫霞"), (3, "灵狐"), (4, "妖猴"), (7, "天狼"), (11, "职业7"), (12, "职业8"),
                  (13, "职业9"), (14, "职业10")]:
    FIRST["PI_%d" % job] = (name, 100000, 110, 80, 130, 80, 50, 50, 0, 0, 0)
FIRST["PI_10000_1"] = ("天兵", 1000, 80, 10, 80, 10, 10, 10, 0, 0, 0)
FIRST["PI_10000_2"] = ("天将", 1000, 85, 10, 82, 10, 10, 10, 0, 0, 0)
FIRST["PI_10000_3"] = ("持国天王", 3000, 90, 10, 80, 10, 10, 10, 0, 0, 0)
COLS = ["Name", "Hp", "MELEE_ATK", "MELEE_DEF", "MAGIC_ATK", "MAGIC_DEF", "CRITICAL", "CRITICAL_DEF", "CRITICAL_ATK",
        "SUNDER_ARMOR", "AVOID_INJURY"]
emit("prop_first_battle", {k: dict({"ID": k}, **dict(zip(COLS, v))) for k, v in FIRST.items()})

# ---------------------------------------------------------------- monster groups
emit("define_monster", MI)


def spawn(pi, col, row, face=-1, drama=-1):
    return [pi, col, row, False, face, drama, 0, 0, False, 1]


GROUPS = {
    "MI_10000_1_1": ("PI_10000_2", [spawn("PI_10000_1", 24, 6, drama=1), spawn("PI_10000_2", 29, 3, drama=3),
                                    spawn("PI_10000_1", 24, 2, drama=2), spawn("PI_10000_1", 21, 4, drama=6),
                                    spawn("PI_10000_2", 32, 5, drama=7), spawn("PI_10000_2", 33, 2, drama=4)]),
    "MI_10000_1_3": ("PI_10000_3", [spawn("PI_10000_1", 13, 7), spawn("PI_10000_2", 20, 7), spawn("PI_10000_1", 13, 1),
                                    spawn("PI_10000_2", 20, 1), spawn("PI_10000_3", 27, 3, drama=5)]),
    "MI_10001_1_1": ("PI_7", [spawn("PI_%d" % j, c, 7) for j, c in zip((1, 2, 3, 4), (12, 17, 21, 25))] +
                     [spawn("PI_%d" % j, c, 2) for j, c in zip((11, 12, 13, 14), (15, 21, 27, 33))] +
                     [spawn("PI_7", 30, 7)]),
    "MI_10003_1_1": ("PI_10003_1", [spawn("PI_10003_1", 20, 5, face=1)]),
    # The bosses and the heart demon walk in from beyond the right edge of a 16:9 screen.
    "MI_10004_1_1": ("PI_10004_1", [spawn("PI_10004_1", 30, 4)]),
    "MI_10005_1_1": ("PI_10005_1", [spawn("PI_10005_1", 30, 4)]),
    "MI_10006_1_1": ("PI_10006_01_1", [spawn("PI_10006_01_1", 30, 4)]),
    "MI_10006_1_3": ("PI_10006_02_1", [spawn("PI_10006_02_1", 30, 4)]),
}
for _name, _g in STAGE_GROUPS.items():
    GROUPS[_name] = (_g["main"], _g["rows"])
emit("prop_monster", {k: {"ID": k, "MainMonID": m, "MonList": rows} for k, (m, rows) in GROUPS.items()})

# ---------------------------------------------------------------- skills and icons
SKILL_BASE = {  # symbol: ratio, mp, cd; the same for every model
    210: ([1, 0.015], 0, 0), 220: ([1, 0.015], 0, 0), 230: ([1, 0.015], 0, 0),
    310: ([1.5, 0.018], 30, 5), 320: ([2, 0.03], 45, 10), 330: ([1.5, 0.025], 40, 8), 340: ([2.5, 0.03], 60, 15),
}
# Each class's skills are named for its weapon: (the normal attacks' mastery, then 310, 320,
# 330 and 340 as (name, description)). The spear's are model 1's own, which every other model
# (the monsters) also shows. A costume model (11 to 14) belongs to the class of its last digit;
# model 7, the hero-like wolf, fights with claws.
SPEAR = ("枪术专精", [("亢龙有悔", "向前突刺，造成xxx%的伤害"), ("飞龙在天", "跃起下劈，造成xxx%的伤害"),
                      ("神龙摆尾", "横扫身后，造成xxx%的伤害"), ("龙战于野", "召唤神龙，造成xxx%的伤害，再追加xxx%的余震")])
CLASS_SKILLS = {
    1: SPEAR,
    2: ("剑术专精", [("紫电青霜", "挺剑直刺，造成xxx%的伤害"), ("月落星沉", "跃起下斩，造成xxx%的伤害"),
                     ("回风拂柳", "回身横斩，造成xxx%的伤害"), ("万剑归宗", "剑气纵横，造成xxx%的伤害，再追加xxx%的余震")]),
    3: ("弓术专精", [("穿云箭", "向前疾射，造成xxx%的伤害"), ("落日追星", "跃起俯射，造成xxx%的伤害"),
                     ("回身射月", "回身扫射，造成xxx%的伤害"), ("万箭齐发", "箭雨倾泻，造成xxx%的伤害，再追加xxx%的余震")]),
    4: ("棍术专精", [("力劈华山", "举棍前捅，造成xxx%的伤害"), ("翻江倒海", "跃起下砸，造成xxx%的伤害"),
                     ("横扫千军", "抡棍横扫身后，造成xxx%的伤害"), ("大闹天宫", "棍震山河，造成xxx%的伤害，再追加xxx%的余震")]),
    7: ("爪术专精", [("饿狼扑食", "向前猛扑，造成xxx%的伤害"), ("天狼啸月", "跃起下抓，造成xxx%的伤害"),
                     ("狼影回旋", "回身横扫，造成xxx%的伤害"), ("天狼噬日", "啸月召狼，造成xxx%的伤害，再追加xxx%的余震")]),
}
ATTACK_DESC = "普通攻击造成xxx%的伤害"


def skill_text(model, sym):
    """(name, description) of a model's skill."""
    mastery, skills = CLASS_SKILLS[model % 10] if model in HERO_NAMES else SPEAR
    if sym < 300:
        return mastery, ATTACK_DESC
    return skills[(sym - 310) // 10]


SKILLS = {}
for model, symbols in sorted(SKILL_MODELS.items()):
    for sym in symbols:
        ratio, mp, cd = SKILL_BASE[sym]
        name, desc = skill_text(model, sym)
        sn = model * 1000000 + sym * 1000
        icon_sym = 210 if sym < 300 else sym
        SKILLS[str(sn)] = {"SN": sn, "Lv": 0, "Type": sym, "SubId": 1, "SkillName": name, "Ratio": ratio,
                           "Silver": [100, 300, 600, 1], "XiuWei": [40, 100, 180, 1], "Mp": mp,
                           "MpReply_1": 1, "MpReply_2": 1.2, "MpReply_3": 1.5, "MpReply_4": 2, "CD": cd,
                           "FightLevel": [1, 11, 10, 1], "SkillIcon": "skill_%d_%d" % (model, icon_sym),
                           "Desc": desc}
emit("prop_skill", SKILLS)

ICONS = {1: (5, 3, 2, 4, 1), 2: (5, 1, 4, 3, 2), 3: (5, 1, 2, 4, 3), 4: (5, 1, 2, 4, 3)}
OVERVIEW = {}
for key in (1, 2, 3, 4, 11, 12, 13, 14, 31, 32, 33, 34, 41, 42, 43, 44):
    job = key % 10
    row = {"portrait": "icon_portrait_L%d" % job}
    for sym, n in zip(("210", "310", "320", "330", "340"), ICONS[job]):
        row[sym] = "icon_skill_%d_%d" % (job, n)
    OVERVIEW[str(key)] = row
emit("prop_action_overview", OVERVIEW)
SKILL_ICONS = {}
for job, src in ((1, 1), (2, 2), (3, 3), (4, 4), (7, 1), (9, 3)):
    SKILL_ICONS[str(job)] = {s: OVERVIEW[str(src)][s] for s in ("310", "320", "330", "340")}
emit("prop_skill_icons", SKILL_ICONS)

emit("prop_brother", {str(b[0]): {"ID": b[0], "Name": b[1], "Param": b[2], "AiLevel": b[3], "AiName": b[4],
                                  "CostGold": b[5], "Icon": "elitecark/icons_copy_sunwukong.jpg",
                                  "MonPartner": b[6], "AiAttackRate": b[7]} for b in BROTHERS})
