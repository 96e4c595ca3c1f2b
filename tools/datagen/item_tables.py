"""Item kinds, items, fate orbs, the forge tables and the shops."""
from common import Records, bonus

RECORDS = Records()
emit = RECORDS.emit

# ---------------------------------------------------------------- item kinds and items
IK = {"IK1_EQUIP": 1, "IK1_MAT": 2, "IK1_SCROLL": 3, "IK1_FOOD": 4, "IK1_MONEY": 5, "IK1_STONE": 6,
      "IK1_FUSHI": 7, "IK1_CHIP": 8, "IK1_MATERIAL1": 9, "IK1_MATERIAL2": 10, "IK1_MATERIAL3": 11,
      "IK1_ILLEGIBLE": 12, "IK1_TOOL": 13, "IK1_DAOJU": 14, "IK1_DESTINY": 15,
      "IK1_OTHER": 16}
for i, n in enumerate(["NECK", "CAP", "WEAPON", "CLOTH", "RING", "SHOE", "FASHION", "JADE"], 1):
    IK["IK2_EQUIP_" + n] = i
for i, n in enumerate(["FOOD_HP", "FOOD_MP", "GOLD", "SILVER", "TRUMPET", "SCROLL_EQUIP", "SCROLL_FOOD", "MAT",
                       "TREASURE", "OTHER", "REPUTATION", "CARD_POWER", "CARD_EXP", "BIND_GOLD", "PY_EXP", "SOUL",
                       "TREASURE_MONEYTREE", "CARD_EXP_ZHUJUE", "TREASURE_LEVEL", "SPIRIT_EXP", "BUFF",
                       "PARTNER_CARD"], 9):
    IK["IK2_" + n] = i
IK.update({"IK2_EQUIP_PILL1": 39, "IK2_EQUIP_PILL2": 40, "IK2_EQUIP_PILL3": 41, "IK2_EQUIP_PILL4": 42,
           "IK2_GUEST_CARD": 44, "IK2_HORSE_CARD": 45, "IK2_TREASURE_MAP": 46, "IK2_PRACTICE_SOUL": 46})
emit("define_ik", IK)

II, ITEMS = {}, {}


def item(const, value, name, ik1, ik2, sell=0, res=200000, need_level=1, dest=None, describe="", gold=0,
         trade=1, drop=1, need_job=None):
    II[const] = value
    ITEMS[const] = {"ID": value, "IDString": const, "Name": name, "ItemKind1": ik1, "ItemKind2": ik2,
                    "PackMax": 50, "SellState": 0, "SellPrice": sell, "BuyPrice": 2 * sell, "GoldPrice": gold,
                    "CanTrade": trade, "CanDrop": drop, "NeedLevel": need_level, "NeedSex": 0,
                    "NeedJob": need_job or [0], "BindState": 1, "HaveExpire": 0, "ExpireTime": 0, "CdTime": 0,
                    "DestParam1": dest or [], "DressId": 0, "OutStage": 0, "ResId": res, "SwfId": 0,
                    "Describe": describe}


# Gems: colour block x 1000 + level. (constant stem, levels, word, attribute, per-level amount, slot kind)
GEMS = [("YELLOWSTONE", 20, "黄宝石", "MELEE_ATK", 75, "IK2_EQUIP_WEAPON"),
        ("DIAMOND", 20, "钻石", "MAGIC_ATK", 75, "IK2_EQUIP_WEAPON"),
        ("GREENSTONE", 20, "绿宝石", "MAX_HP", 600, "IK2_EQUIP_CLOTH"),
        ("PURPLESTONE", 20, "紫宝石", "MELEE_DEF", 45, "IK2_EQUIP_CAP"),
        ("BLACKSTONE", 20, "黑宝石", "MAGIC_DEF", 45, "IK2_EQUIP_SHOE"),
        ("WHITESTONE", 15, "白宝石", "CRITICAL", 20, "IK2_EQUIP_RING"),
        ("REDSTONE", 15, "红宝石", "CRITICAL_DEF", 20, "IK2_EQUIP_NECK"),
        ("ORANGESTONE", 15, "橙宝石", "CRITICAL_ATK", 2, "IK2_EQUIP_RING"),
        ("CYANSTONE", 15, "青宝石", "SUNDER_ARMOR", 15, "IK2_EQUIP_WEAPON"),
        ("GOLDSTONE", 15, "金宝石", "AVOID_INJURY", 15, "IK2_EQUIP_NECK")]
# The attributes' names as the game shows them (its locale's attribute-name table): a shown
# text names the attribute, never its code.
ATTR_NAMES = {"MAX_HP": "生命上限", "MELEE_ATK": "普攻", "MELEE_DEF": "普防", "MAGIC_ATK": "技攻", "MAGIC_DEF": "技防",
              "CRITICAL": "暴击", "CRITICAL_ATK": "暴伤", "CRITICAL_DEF": "抗暴", "AVOID_INJURY": "免伤",
              "SUNDER_ARMOR": "破甲"}
GEM_SELL = [500, 1000, 2500, 5000]
for block, (stem, levels, word, attr, amount, slot) in enumerate(GEMS, 11):
    for lv in range(1, levels + 1):
        sell = GEM_SELL[lv - 1] if lv <= 4 else 5000 * (lv - 3)
        gold = 3 ** (lv - 1) if lv <= 4 else 27 * (lv - 3)
        item("II_%s%02d" % (stem, lv), block * 1000 + lv, "%d级%s" % (lv, word), "IK1_STONE", slot, sell=sell,
             gold=gold, res=200300 + block - 11, dest=[bonus(attr, amount * lv)],
             describe="镶嵌在装备上，增加%s" % ATTR_NAMES[attr])

# Equipment: one piece per constant; its next strengthening tier is id + 1000. A piece's bonus
# list names exactly the attributes its strengthening row raises (the tips take the amounts
# from that row), each with its amount at the tier's first level.
STRENGTHEN_ATTRS = ["MAX_HP", "MELEE_ATK", "MELEE_DEF", "MAGIC_ATK", "MAGIC_DEF", "SUNDER_ARMOR"]
# The attribute each given strengthening row raises: (AddList position, per level, base).
QINGFENG_GROWTH = {1: (3, 8, 36), 2: (5, 1, 5), 3: (4, 5, 18), 4: (2, 5, 18), 5: (0, 100, 1600), 6: (1, 8, 36),
                   7: (1, 8, 36), 8: (3, 8, 36), 9: (1, 8, 36), 10: (3, 8, 36), 11: (1, 8, 36)}
STRENGTHEN = {}


def strengthen_row(const, value, label, growth, first, last, money):
    pos, per, base = growth
    add = [0] * 6
    add[pos] = per
    row = {"ID": const, "Level": 1, "Name": label, "AddList": add}
    for i, attr in enumerate(STRENGTHEN_ATTRS):
        row[attr] = base + per * (first - 1) if i == pos else 0
    row.update({"RANGE": [first, last], "Money": money, "AddMoney": 100})
    STRENGTHEN[const] = row


def equipment(stem, numbers, base, word, slot, need_level, growth_of, tiers):
    for n in numbers:
        const = "%s%02d" % (stem, n)
        growth = growth_of(n)
        pos, per, base_amount = growth
        for tier in range(tiers):
            c = const if tier == 0 else "%s_T%d" % (const, tier + 1)
            v = base + n + 1000 * tier
            first = 1 + 20 * tier
            item(c, v, "%s%d阶" % (word + str(n), tier + 1), "IK1_EQUIP", slot, sell=2000 * (tier + 1),
                 res=201000 + n, need_level=need_level + 20 * tier,
                 dest=[bonus(STRENGTHEN_ATTRS[pos], base_amount + per * (first - 1))],
                 describe="可强化的%s" % word, trade=1, drop=0)
            strengthen_row(c, v, "%s%d级" % (word, first), growth, first, first + 19,
                           500 if tier == 0 else 22000 + 20000 * (tier - 1))


equipment("II_EQUIP_WEAPON_QINGFENG_", range(1, 12), 30000, "青锋", "IK2_EQUIP_WEAPON", 1,
          lambda n: QINGFENG_GROWTH[n], 2)
equipment("II_EQUIP_WEAPON_BIHUN_", range(1, 4), 30100, "碧魂", "IK2_EQUIP_WEAPON", 30, lambda n: (1, 10, 60), 2)
EQ_FAMILIES = [("WEAPON", [1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42], "IK2_EQUIP_WEAPON", 1),
               ("NECK", [1, 2, 11, 12], "IK2_EQUIP_NECK", 0), ("RING", [1, 2, 11, 12], "IK2_EQUIP_RING", 0),
               ("CAP", [1, 2], "IK2_EQUIP_CAP", 0), ("CLO", [1, 2], "IK2_EQUIP_CLOTH", 0),
               ("SHOE", [1, 2], "IK2_EQUIP_SHOE", 2), ("JADE", [1, 2, 11, 12, 21, 22], "IK2_EQUIP_JADE", 0)]
EQ_WORDS = {"WEAPON": "神兵", "NECK": "项链", "RING": "戒指", "CAP": "头盔", "CLO": "战甲", "SHOE": "战靴", "JADE": "玉佩"}
for fam, (stem, numbers, slot, pos) in enumerate(EQ_FAMILIES):
    equipment("II_EQ_%s_" % stem, numbers, 40000 + 100 * fam, EQ_WORDS[stem], slot, 1,
              lambda n, pos=pos: (pos, 10 * (1 + n // 10), 50 * (1 + n // 10)), 1)

for slot, (stem, word) in enumerate([("BAOYU", "宝玉"), ("TOUKUI", "头盔"), ("WEAPON", "武器"), ("ARMOR", "护甲"),
                                     ("RING", "戒指"), ("SHOE", "战靴")], 1):
    item("II_%sFUSHI" % stem, 26000 + slot, word + "符石", "IK1_FUSHI", "IK2_MAT", sell=100, res=202000 + slot,
         describe="用于刻印%s" % word)
for n in range(2, 8):
    item("II_STONE_%02d" % n, 21000 + n, "%d级强化石" % n, "IK1_MATERIAL1", "IK2_MAT", sell=50 * n,
         res=203000 + n, describe="打造装备的材料")
for i, (const, name, ik2) in enumerate([("II_MONEY_SILVER_1", "金币", "IK2_SILVER"), ("II_MONEY_XIUWEI", "修为", "IK2_OTHER"),
                                        ("II_MONEY_TILI", "体力", "IK2_OTHER"), ("II_MONEY_GOLD_1", "礼券", "IK2_BIND_GOLD"),
                                        ("II_MONEY_REAL_GOLD", "元宝", "IK2_GOLD")], 1):
    item(const, 22000 + i, name, "IK1_MONEY", ik2, res=204000 + i, trade=0, drop=0, describe=name)
for lv in range(1, 16):
    item("II_DAOJU_XUNBAOFU_%02d" % lv, 23000 + lv, "VIP%d寻宝符" % lv, "IK1_DAOJU", "IK2_OTHER", res=205000 + lv,
         trade=0, describe="VIP%d寻宝使用" % lv)
item("II_TOOL_MEDICINAL_01", 24001, "神丹", "IK1_TOOL", "IK2_OTHER", res=206001, trade=0, describe="商店兑换用的神丹")
item("II_GIFT_FIRST_01", 25001, "首充礼包", "IK1_OTHER", "IK2_TREASURE", res=207001, trade=0,
     dest=[[], [], [], [["II_YELLOWSTONE01", 5], ["II_MONEY_SILVER_1", 10000], ["II_EQUIP_WEAPON_QINGFENG_06", 1]]],
     describe="打开可获得丰厚奖励")
# The gift of each VIP level, claimed once the level is reached (the VIP window's gift icons).
for lv in range(1, 16):
    item("II_GIFT_VIP_%02d" % lv, 25100 + lv, "VIP%d礼包" % lv, "IK1_OTHER", "IK2_TREASURE", res=207001, trade=0,
         dest=[[], [], [], [["II_MONEY_SILVER_1", 10000 * lv], ["II_DAOJU_XUNBAOFU_%02d" % lv, 1]]],
         describe="VIP%d专属礼包，打开可获得%d金币和VIP%d寻宝符" % (lv, 10000 * lv, lv))

# Fate orbs: II_DI_nn = nn. 1 to 50 are graded orbs, 52 the star stone, the rest experience orbs.
ORB_ATTRS = [("太阳", "MAX_HP", 1000), ("武曲", "MELEE_ATK", 50), ("七杀", "MAGIC_ATK", 50), ("文曲", "MELEE_DEF", 30),
             ("暗月", "MAGIC_DEF", 30), ("天机", "CRITICAL", 20), ("天梁", "CRITICAL_DEF", 20), ("破军", "CRITICAL_ATK", 1),
             ("贪狼", "SUNDER_ARMOR", 15), ("天府", "AVOID_INJURY", 15)]
ORB_TIERS = ["初", "中", "高", "极", "神"]
DESTINY = {}
for n in range(1, 58):
    const = "II_DI_%02d" % n
    if n == 52:
        item(const, n, "星石", "IK1_DESTINY", "IK2_OTHER", res=200452, trade=0, describe="星石商店的货币")
        continue
    if n <= 50:
        tier, (word, attr, per) = (n - 1) // 10, ORB_ATTRS[(n - 1) % 10]
        name, color, up, selfexp = "%s.%s" % (ORB_TIERS[tier], word), tier + 1, 240 * (tier + 1), 10 * (tier + 1)
        dest = [bonus(attr, per * (tier + 1) * lv) for lv in range(1, 11)]
        res = 200400 + n - 1
    else:
        name, color, up, selfexp = "经验星魂%d" % (n - 50), 0, 240, 100 * (n - 50)
        dest, res = [bonus("MAX_HP", 0)] * 10, 200460 + n - 51
    item(const, n, name, "IK1_DESTINY", "IK2_OTHER", res=res, trade=0, describe="佩戴在星图上的%s" % name)
    DESTINY[const] = {"ID": const, "Name": name, "Color": color, "DestParam": dest, "UpExp": up, "SelfExp": selfexp,
                      "ResID": res}
emit("define_item", dict(sorted(II.items(), key=lambda kv: kv[1])))
emit("prop_item", ITEMS)
emit("prop_destiny", DESTINY)
emit("define_destiny", {"DI_%02d" % n: n for n in range(1, 53)})
PRAC = [(5000, 0, [7000, 0, 0, 0, 0, 3000], [0, 10000, 0, 0, 0, 0]),
        (10000, 0, [4000, 2000, 0, 0, 0, 4000], [0, 8000, 2000, 0, 0, 0]),
        (20000, 0, [3000, 2000, 2000, 0, 0, 3000], [0, 6000, 3500, 500, 0, 0]),
        (40000, 0, [800, 2000, 2000, 3700, 0, 1500], [500, 3000, 5000, 1500, 0, 0]),
        (60000, 0, [0, 1000, 2000, 3000, 4000, 0], [720, 0, 4200, 4000, 1000, 80]),
        (0, 200, [0, 0, 5000, 3000, 2000, 0], [1500, 0, 0, 5000, 2700, 800])]
RATE_NAMES = ["UpRate", "BackOneRate", "BackTwoRate", "BackThreeRate", "BackFourRate", "AutoRate"]
PRAC_ROWS = {}
for stage, (silver, gold, rates, goods_rates) in enumerate(PRAC, 1):
    row = {"ID": stage, "RefreshSilver": silver, "RefreshGold": gold}
    row.update(zip(RATE_NAMES, rates))
    row["goods0"] = ["II_DI_52"]
    for g in range(1, 6):
        row["goods%d" % g] = ["II_DI_%02d" % n for n in range(10 * g - 9, 10 * g + 1)]
    for g, r in enumerate(goods_rates):
        row["rate%d" % g] = r
    PRAC_ROWS[str(stage)] = row
emit("prop_destiny_prac", PRAC_ROWS)

# ---------------------------------------------------------------- forge
emit("define_stove", {"STOVE_INLAY_CAN_INLAY": 1, "STOVE_INLAY_CANNOT_INLAY": 2, "STOVE_INLAY_CAN_UPGRADE": 3,
                      "STOVE_INLAY_CANNOT_UPGRADE": 4, "STOVE_STRENGTHEN_ATTR_INDEX": STRENGTHEN_ATTRS,
                      "STOVE_STRENGTHEN_ATTR_DESC": dict(zip(STRENGTHEN_ATTRS, ["最大血量", "普通攻击", "普通防御", "技能攻击",
                                                                             "技能防御", "破甲"])),
                      "STOVE_ENGRAVE_BY_STONE": 1, "STOVE_ENGRAVE_BY_GOLD": 2})
# The given rows all carry the label "青锋1级".
for n in range(1, 8):
    STRENGTHEN["II_EQUIP_WEAPON_QINGFENG_%02d" % n]["Name"] = "青锋1级"
emit("prop_strengthen", STRENGTHEN)
STONE_SILVER = [50000, 150000, 300000, 450000, 600000, 800000, 1200000, 1500000, 2000000, 2500000, 3000000,
                3500000, 4000000, 4500000, 5000000, 6000000, 7000000, 8000000, 9000000, 10000000]
emit("prop_stone_cost", {str(lv): {"LV": lv, "Silver": s, "Gold": 0} for lv, s in enumerate(STONE_SILVER, 1)})
ENGRAVE, effect, exp = {}, 10.0, 80
for lv in range(1, 51):
    if lv > 1:
        band_ = 0 if lv <= 10 else (lv - 11) // 10 + 1  # levels 2-10, 11-20, ..., 41-50
        effect += [5, 7.5, 10, 12.5, 15][band_]
        exp += [40, 50, 60, 70, 80][band_]
    e = int(effect) if effect == int(effect) else effect
    ENGRAVE[str(lv)] = {"Lv": lv, "Effect": e, "Exp": exp, "Stone": exp}
emit("prop_stove_engrave", ENGRAVE)
PART_FACTORS = ["MAX_HP", "MELEE_ATK", "MELEE_DEF", "MAGIC_ATK", "MAGIC_DEF", "PARRY_LEVEL", "CRITICAL_LEVEL",
                "BLOCK_LEVEL", "HIT_LEVEL", "IGNORE_LEVEL"]
PARTS = {"IK2_EQUIP_WEAPON": {"MELEE_ATK": 0.6, "MAGIC_ATK": 0.6, "CRITICAL_LEVEL": 0.3, "IGNORE_LEVEL": 0.3},
         "IK2_EQUIP_RING": {"MELEE_ATK": 0.2, "MAGIC_ATK": 0.2, "CRITICAL_LEVEL": 1.2},
         "IK2_EQUIP_NECK": {"MELEE_ATK": 0.2, "MAGIC_ATK": 0.2, "IGNORE_LEVEL": 1.2},
         "IK2_EQUIP_CAP": {"MAX_HP": 0.6, "MAGIC_DEF": 0.4}, "IK2_EQUIP_CLOTH": {"MAX_HP": 0.4, "MELEE_DEF": 0.4},
         "IK2_EQUIP_SHOE": {"MELEE_DEF": 0.6, "MAGIC_DEF": 0.6},
         "IK2_EQUIP_JADE": {a: 1 for a in PART_FACTORS[5:]},
         "IK2_EQUIP_PILL1": {}, "IK2_EQUIP_PILL2": {}, "IK2_EQUIP_PILL3": {}, "IK2_EQUIP_PILL4": {}}
emit("prop_part_rate", {k: dict({"ID": k}, **{a: v.get(a, 0) for a in PART_FACTORS}) for k, v in PARTS.items()})
BUILD = {}
for src, dst, mats in ([(n, n + 10, [["II_STONE_03", 50], ["II_STONE_04", 50]]) for n in (11, 12, 13, 14)] +
                       [(n, n + 10, [["II_STONE_05", 80], ["II_STONE_06", 80]]) for n in (21, 22, 23, 24)] +
                       [(n, n + 10, [["II_STONE_03", 50], ["II_STONE_04", 50]]) for n in (31, 32)]):
    c = "II_EQ_WEAPON_%02d" % src
    BUILD[c] = {"ID": c, "SrcID": c, "DstID": "II_EQ_WEAPON_%02d" % dst, "DstID2": [], "Mat": mats, "Prob": [],
                "Aban": []}
emit("prop_build", BUILD)
UPGRADES = [("WEAPON", a, b) for a, b in [(1, 11), (2, 12), (3, 13), (4, 14), (11, 21), (12, 22), (13, 23), (14, 24),
                                         (21, 31), (22, 32), (23, 33), (24, 34)]]
UPGRADES += [("NECK", 1, 11), ("NECK", 2, 12), ("RING", 1, 11), ("RING", 2, 12), ("CAP", 1, 2), ("CLO", 1, 2),
             ("SHOE", 1, 2), ("JADE", 1, 2), ("JADE", 11, 12), ("JADE", 21, 22)]
emit("prop_zhuang_bei", {"II_EQ_%s_%02d" % (f, a): {"OWN_ID": "II_EQ_%s_%02d" % (f, a),
                                                   "TARGET_ID": ["II_EQ_%s_%02d" % (f, b)], "Num": 1}
                         for f, a, b in UPGRADES})

# ---------------------------------------------------------------- shops
emit("define_store", {"S_EQUIP": 1, "S_STONE": 2, "S_KUAFU": 3, "S_DESTINY": 4, "S_DAILY": 20})


def goods(gid, kind, item_id, silver=0, gold=0, bind_gold=0, exchange=None, times=-1, number=1):
    return {"ID": gid, "Type": kind, "ItemID": item_id, "ItemNumber": number, "SilverPrice": silver,
            "GoldPrice": gold, "BindGoldPrice": bind_gold, "Exchange": exchange or [], "TotalLimit": -1,
            "Condition": [1, 0], "BuyTimes": times, "Probability": 1000}


STORE = {}
for gid, n in enumerate([6, 7, 8, 9, 10, 11, 1, 2], 1):
    STORE[str(gid)] = goods(gid, "S_EQUIP", "II_EQUIP_WEAPON_QINGFENG_%02d" % n, silver=25000)
STORE["9"] = goods(9, "S_EQUIP", "II_EQUIP_WEAPON_QINGFENG_03", gold=200)
STORE["10"] = goods(10, "S_EQUIP", "II_EQUIP_WEAPON_QINGFENG_04", bind_gold=300)
gid = 20
for stem in ("YELLOWSTONE", "DIAMOND", "GREENSTONE", "PURPLESTONE", "BLACKSTONE"):
    gid += 1
    STORE[str(gid)] = goods(gid, "S_STONE", "II_%s01" % stem, silver=20000)
    gid += 1
    STORE[str(gid)] = goods(gid, "S_STONE", "II_%s02" % stem, gold=30, times=10)
for i, n in enumerate((5, 6, 7), 41):
    STORE[str(i)] = goods(i, "S_KUAFU", "II_EQUIP_WEAPON_QINGFENG_%02d" % n,
                          exchange=["II_TOOL_MEDICINAL_01", 100 * (n - 4)], times=5)
for i, n in enumerate(range(1, 11), 61):
    STORE[str(i)] = goods(i, "S_DESTINY", "II_DI_%02d" % n, exchange=["II_DI_52", 20 + 5 * n])
STORE["101"] = goods(101, "S_DAILY", "II_MONEY_TILI", gold=20, times=1)
emit("prop_store", STORE)
emit("prop_store_rre", {str(k): {"ID": k, "Type": t, "Time": tm, "Amount": a} for k, t, tm, a in
                        [(1, "S_EQUIP", [], -1), (2, "S_STONE", [], -1), (3, "S_KUAFU", [], -1),
                         (4, "S_DAILY", [[23, 59]], 1), (5, "S_DESTINY", [], -1)]})
