"""The reward tables that follow a rule: harvests, escort rewards, realm ranks, sign-in gifts,
arena rank rewards and treasure-hunt drops, one row per player level where a table is by level."""
from common import MAX_LEVEL, Records

RECORDS = Records()

def round_hundred(num, den):
    """num/den rounded to the nearest hundred, halves up, in exact integer arithmetic."""
    return ((num * 2 + den * 100) // (den * 200)) * 100



def prop_buy_gold():
    return {str(lv): {"Lv": lv, "Silver": 111150 + 1370 * (lv - 1)} for lv in range(1, MAX_LEVEL + 1)}


def prop_gold_peach():
    rows = {}
    shares = [30, 36, 50, 70]  # hundredths of the level-5 harvest
    for lv in range(1, MAX_LEVEL + 1):
        s5 = 500000 + 7500 * (lv - 1)
        silver = [round_hundred(s5 * p, 100) for p in shares] + [s5]
        row = {"Lv": lv}
        for i, v in enumerate(silver, 1):
            row["Silver_%d" % i] = v
        for i, v in enumerate(silver, 1):
            row["Join_%d" % i] = v // 10
        rows[str(lv)] = row
    return rows


def prop_practice():
    rows = {}
    for lv in range(1, MAX_LEVEL + 1):
        if lv <= 20:
            exp = 0
        elif lv <= 31:
            exp = 400
        else:
            exp = 400 + 30 * (lv - 31)
        rows[str(lv)] = {"LV": lv, "PracticeMinExp": exp}
    return rows


def prop_protect():
    rows = {}
    shares = [225, 270, 375, 525]  # thousandths of the fifth envoy's reward
    for lv in range(1, MAX_LEVEL + 1):
        s5 = 1111500 + 13700 * (lv - 1)
        row = {"Lv": lv}
        for i, p in enumerate(shares, 1):
            row["Silver_%d" % i] = round_hundred(s5 * p, 1000)
        row["Silver_5"] = s5
        rows[str(lv)] = row
    return rows


REALMS = [("炼气", 10), ("筑基", 9), ("金丹", 9), ("元婴", 9), ("化神", 9)]


def prop_pk_level():
    rows = {}
    rank = 0
    for realm, floors in REALMS:
        for floor in range(1, floors + 1):
            rank += 1
            rows[str(rank)] = {
                "Id": rank,
                "Level": "%s%d层" % (realm, floor),
                "XinfaNeed": 0 if rank == 1 else 3000 + 800 * (rank - 2),
                "Reward_1": 200,
                "Reward_2": 2,
                "Reward_4": 161840 + 2740 * rank,
            }
    return rows


def vip_silver(n):
    return 100000 + 10000 * (n - 1) if n <= 11 else {12: 220000, 13: 240000, 14: 260000, 15: 300000}[n]


def vip_xiuwei(n):
    return 100 + 10 * n if n <= 10 else {11: 220, 12: 240, 13: 260, 14: 280, 15: 300}[n]


# Ordinary sign-in gifts by day: day 1 as given, the later days grow the same three gifts.
REPORT_DAYS = [
    ({"g": 500}, {"x": 100, "xi": 100}, ("II_WEAPONFUSHI", 100)),
    ({"g": 600}, {"x": 150, "xi": 100}, ("II_ARMORFUSHI", 100)),
    ({"g": 700}, {"x": 200, "xi": 120}, ("II_SHOEFUSHI", 120)),
    ({"g": 800}, {"x": 250, "xi": 150}, ("II_RINGFUSHI", 150)),
    ({"g": 1000}, {"x": 300, "xi": 200}, ("II_BAOYUFUSHI", 200)),
]


def prop_report():
    rows = {}
    for day, (gold, xiuwei, stone) in enumerate(REPORT_DAYS, 1):
        # The VIP gifts of later days grow by a tenth per day over day 1.
        scale = 10 + (day - 1)
        row = {
            "Day": day,
            "Report_1": ["II_MONEY_GOLD_1", gold["g"]],
            "Report_2": ["II_MONEY_XIUWEI", xiuwei["x"], xiuwei["xi"]],
            "Report_3": [stone[0], stone[1]],
        }
        for n in range(1, 16):
            s = vip_silver(n) * scale // 10
            x = vip_xiuwei(n) * scale // 10
            row["VIP%d_Report_1" % n] = ["II_MONEY_SILVER_1", s, s * 13 // 1000]
            row["VIP%d_Report_2" % n] = ["II_MONEY_XIUWEI", x, x]
            row["VIP%d_Report_3" % n] = ["II_DAOJU_XUNBAOFU_%02d" % n, 1]
        rows[str(day)] = row
    return rows


def prop_athletic_reward():
    rows = {}
    for rank in range(1, 21):
        silver = 4000000 - 180000 * (rank - 1)
        rows["RANK_%d" % rank] = {
            "ID": "RANK_%d" % rank,
            "NumID": rank,
            "RewardSilver": silver,
            "RewardXiuwei": silver // 20,
            "SilverRate": 15,
            "XiuweiRate": 12,
        }
    return rows


GEMS = ["II_YELLOWSTONE", "II_DIAMOND", "II_GREENSTONE", "II_PURPLESTONE", "II_BLACKSTONE",
        "II_WHITESTONE", "II_REDSTONE", "II_ORANGESTONE", "II_CYANSTONE", "II_GOLDSTONE"]


def prop_vip_magic_drop():
    rows = {}
    for n in range(1, 16):
        drops = ["II_EQUIP_WEAPON_BIHUN_03"] + ["%s%02d" % (g, n) for g in GEMS]
        drops += ["II_EQUIP_WEAPON_BIHUN_01", "II_EQUIP_WEAPON_BIHUN_02"]
        rows[str(n)] = {"ID": n, "CardID": "II_DAOJU_XUNBAOFU_%02d" % n, "VipLevel": n, "DropList": drops}
    return rows



for _module, _rows in [("prop_buy_gold", prop_buy_gold), ("prop_gold_peach", prop_gold_peach),
                       ("prop_practice", prop_practice), ("prop_protect", prop_protect),
                       ("prop_pk_level", prop_pk_level), ("prop_report", prop_report),
                       ("prop_athletic_reward", prop_athletic_reward),
                       ("prop_vip_magic_drop", prop_vip_magic_drop)]:
    RECORDS.emit(_module, _rows())
