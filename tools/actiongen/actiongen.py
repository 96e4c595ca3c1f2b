#!/usr/bin/env python3
"""Generates the model action data of the game layer from the tables in this folder.

Writes, under src/legacy/Data/:
  actions/action_<id>.json   one model file per model id (111 files)
  action_assets.json         the sprite-sheet index (pool of sheet lists, entry per model)
  action_skill_class.json    the repeating-skill registrations
  actions.json               the eager load list

  actiongen.py            write the files
  actiongen.py --check    write nothing; exit 1 and name every file that is stale
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from build import (att_keep, att_stand, att_vel, attack_clip, clip, config, frame,  # noqa: E402
                   hero_grid, hit_spark, key_data, pt, r1, reach_quad, repeat, sequence,
                   staggered_grid, victim)
from monsters import ATK_WORD, MONSTERS, REPEATING, SKILL_WORD, S1  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "src", "legacy", "Data")

BASE_PROPS = dict(zScale=0.8, alwaysOnGround=False, jumpVel=1000, laytime=0.3, gravity=3000)


def properties(symbols, body, header, death, normal, hitfly, walk, z_scale=0.8, on_ground=False,
               laytime=0.3, portrait=None):
    p = {"symbols": symbols, "bodyPoints": body, "headerOffset": pt(*header),
         "deathOffset": pt(*death), "normalEffectPosition": pt(*normal),
         "hitFlyEffectPosition": pt(*hitfly), "walkVel": walk, "zScale": z_scale,
         "alwaysOnGround": on_ground, "jumpVel": 1000, "laytime": laytime, "gravity": 3000}
    if portrait is not None:
        p["portrait"] = portrait
    return p


def model_file(props, clips):
    """The record: properties, clips in ascending symbol order, then audios (first use)."""
    out = {"properties": props}
    audios = []
    for sym in sorted(clips):
        c = clips[sym]
        out[str(sym)] = c
        for f in c["frames"]:
            if "audio" in f and f["audio"] not in audios:
                audios.append(f["audio"])
    out["audios"] = audios
    return out


# ---- skill clips the tables leave open ----------------------------------------------------

def parts_of(symbols, main):
    return [s for s in symbols if s // 10 == main // 10 and s != main]


def default_part(kind, sym, prefix, word, top, reach_x):
    """A free projectile part: flies ahead, three key frames per pass, two passes."""
    reps = [repeat(0.3, 80)]
    if sym in REPEATING.get(kind, []):
        # A fan of three copies, 0.1 s apart, aimed 15 degrees up, level and down.
        reps = [repeat(0.3, 80, -15), repeat(0.4, 80, 0), repeat(0.5, 80, 15)]
    names = ["%s%s%d_%04d" % (prefix, word, sym % 100 // 10 * 10 + sym % 10, i) for i in range(3)]
    quad = reach_quad(90, 110, back=-60, bottom=0)
    cfg = config(reach_x, 50, [att_vel(300, y="keep")], [victim(1, ("vel", 150), ("vel", 400))],
                 type_=2, binding=False, interrupt=False, end=3, end_count=2, repeats=reps)
    return attack_clip(sym, 8, names, (0, r1(top / 2)), [1, 2, 3], [quad], cfg, with_last_shot=False)


def default_skill(kind, sym, prefix, word, symbols, top, x1):
    parts = parts_of(symbols, sym)
    reach = x1 + 180
    range_x = 80 + 450 if parts else reach
    names = ["%s%s_%04d" % (prefix, word, i) for i in range(5)]
    quad = reach_quad(reach, r1(top + 20), back=-50)
    cfg = config(range_x, 60, [att_stand()], [victim(1, ("follow",), ("offset", 0))],
                 interrupt=False, last_shot=(300, 1000), hit_fly=True, subskills=parts)
    return attack_clip(sym, 8, names, (r1(x1 / 4), r1(top / 2)), [3, 4, 5], [quad], cfg,
                       sounds={3: (S1, False)})


def default_attack(sym, prefix, word, top, x1, rate=8):
    names = ["%s%s_%04d" % (prefix, word, i) for i in range(4)]
    reach = x1 + 120
    quad = reach_quad(reach, r1(top + 10), back=-40)
    cfg = config(reach, 50, [att_stand()], [victim(1, ("follow",), ("offset", 0))],
                 last_shot=(300, 900), hit_fly=True)
    return attack_clip(sym, rate, names, (r1(x1 / 4), r1(top / 2)), [2, 3, 4], [quad], cfg,
                       sounds={2: (S1, False)})


# ---- monsters -----------------------------------------------------------------------------

def seq(n, explicit=None):
    if explicit is not None:
        return explicit
    if n == 8:
        return [0, 0, 1, 1, 2, 2, 3, 3]
    return list(range(n))


def given_attack(kind, sym, given, prefix, atk_word, skill_word, body_top, x1, clips):
    cfg_kw = dict(given["cfg"])
    word = cfg_kw.pop("word", skill_word if sym >= 300 else atk_word)
    names = given["names"]
    if names is None:
        names = ["%s%s_%04d" % (prefix, word, i) for i in range(given["n"])]
    elif names == "210":
        names = [f["name"] for f in clips[210]["frames"]]
    elif isinstance(names[0], int):
        names = ["%s%s_%04d" % (prefix, word, i) for i in names]
    quads = given["quads"] or [reach_quad(min(given["rx"], 420) if given["rx"] > 60 else 60,
                                         r1(body_top + 10), back=-40)]
    last = cfg_kw.pop("last_shot", None)
    cfg = config(given["rx"], given["rz"], given["attackers"], given["victims"], last_shot=last, **cfg_kw)
    offset = given["offset"] or (r1(x1 / 4), r1(body_top / 2))
    return attack_clip(sym, given["rate"], names, offset, given["keys"], quads, cfg, given["sounds"],
                       with_last_shot=last is not None)


def make_monster(kind):
    m = MONSTERS[kind]
    if m.get("whole"):
        return WHOLE[kind]()
    prefix = "act_%d_" % kind
    if "bp_list" in m:
        body = m["bp_list"]
    elif isinstance(m["bp"], list):
        body = m["bp"]
    else:
        body = staggered_grid(*m["bp"])
    xs, ys = body[0::2], body[1::2]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    anch = m.get("anch")
    if anch is None:
        anch = (r1((x0 + x1) * 0.1), m.get("header_y", y1 + 18), r1(-(x1 - x0) * 0.45), 10,
                r1((x0 + x1) * 0.15), r1((y0 + y1) / 2), r1(x0 * 0.4), r1((y0 + y1) / 2))
    skills = m["skills"]
    symbols = [100, 101, 102, 103, 108] + ([] if m.get("no210") else [210]) + skills
    props = properties(symbols, body, anch[0:2], anch[2:4], anch[4:6], anch[6:8], m["walk"])
    cx = 0 if m.get("zero_offsets") else r1((x0 + x1) / 2)
    cy = 0 if m.get("zero_offsets") else r1((y0 + y1) / 2 + 8)
    clips = {}
    idle_prefix = "act_%d_" % m.get("idle_model", kind)
    rate, n = m["idle"]
    clips[100] = clip(100, rate, sequence(idle_prefix, "fightbreath", seq(n, m.get("idle_seq")), cx, cy))
    rate, n = m["walkc"]
    walk = sequence(prefix, "walk", seq(n, m.get("walk_seq")), cx, cy, m.get("walk_sep", "_"))
    if "walk_first_y" in m:
        walk[0]["y"] = r1(cy + m["walk_first_y"])
    clips[101] = clip(101, rate, walk)
    rate, n = m["hurt"]
    hurt_idle = "act_%d_fightbreath_0000" % m.get("hurt_idle_model", kind)
    hurt = [frame(prefix + m.get("hurt_sprite", "underattacek_0000"), cx + 3, cy - 4, 0,
                  m.get("hurt_sound")),
            frame(hurt_idle, cx, cy)]
    clips[102] = clip(102, rate, hurt)
    rate, n, (a, b) = m["lay"]
    if "lay_offsets" in m:
        lay = [frame("%slaydown_%04d" % (prefix, s), ox, oy)
               for s, (ox, oy) in zip((a, b), m["lay_offsets"])]
    else:
        pattern = {2: [a, b], 3: [a, a, a], 4: [a, b, b, b], 5: [a, a, b, b, b]}[n]
        lay = [frame("%slaydown_%04d" % (prefix, s), cx + 20, r1(cy * 0.5 + (i % 2) * 3))
               for i, s in enumerate(pattern)]
        if "lay_second_dy" in m:
            lay[1]["y"] = r1(lay[1]["y"] + m["lay_second_dy"])
    clips[103] = clip(103, rate, lay)
    fly = m["fly"] or (8, -30)
    clips[108] = clip(108, fly[0], [frame(prefix + m.get("fly_sprite", "underattacek_0000"),
                                          cx - 20, cy + 10, fly[1])])
    clips[109] = hit_spark()
    atk_word = m.get("atk_word", ATK_WORD.get(kind, "attack"))
    skill_word = SKILL_WORD.get(kind, "skill")
    top = y1
    given = m["attacks"]
    if 210 in symbols:
        clips[210] = (given_attack(kind, 210, given[210], prefix, atk_word, skill_word, top, x1, clips)
                      if 210 in given else default_attack(210, prefix, atk_word, top, x1))
    for sym in skills:
        if sym in given:
            clips[sym] = given_attack(kind, sym, given[sym], prefix, atk_word, skill_word, top, x1, clips)
        elif sym % 10 == 0:
            clips[sym] = default_skill(kind, sym, prefix, skill_word, symbols, top, x1)
        else:
            clips[sym] = default_part(kind, sym, prefix, skill_word, top, 80 + 450)
    return model_file(props, clips)


def whole_100():
    p = "act_100_"
    m = MONSTERS[100]
    props = properties([100, 101, 102, 103, 108, 210, 310], m["bp"], (-4, 253), (-62, 11), (-28, 106),
                       (-25, 87), 280)
    clips = {
        100: clip(100, 5, sequence(p, "fightbreath", range(4), 9, 131)),
        101: clip(101, 6, sequence(p, "walk", range(4), 30, 136)),
        102: clip(102, 5, [frame(p + "underattacek_0000", 33, 103), frame(p + "fightbreath_0000", -8, 131)]),
        103: clip(103, 8, sequence(p, "laydown", (2, 3), 42, 147)),
        108: clip(108, 8, [frame(p + "underattacek_0000", 33, 103, 0)]),
        109: hit_spark(),
    }
    k = [key_data(1, True, False, [-18, 346, -28, 5, 197, -5, 197, 328], [-28, -5, 197, 346]),
         key_data(2, False, False, [-97, 349, -125, -3, 219, -8, 228, 333], [-125, -8, 228, 349]),
         key_data(3, False, True, [-67, 379, -95, 27, 291, 28, 311, 365], [-95, 27, 311, 379])]
    cfg210 = config(282, 50, [att_stand()],
                    [victim(1, ("offset", 30), ("offset", 50)), victim(2, ("offset", 30), ("offset", 60)),
                     victim(3, ("offset", 30), ("offset", 80))],
                    victim_agravic=True, last_shot=(200, 1000), hit_fly=True, damp=(0.6, 0.2))
    clips[210] = clip(210, 7, [frame(p + "attack1_0001", -18, 79),
                               frame(p + "attack1_0002", -63, 151, 0, key=k[0]),
                               frame(p + "attack1_0003", -42, 146, 0, S1, False, k[1]),
                               frame(p + "attack1_0005", -18, 112, 0, key=k[2])], cfg210, dict(k[2]))
    q = [-127, 282, -155, 8, 220, -11, 237, 287]
    b = [-155, -11, 237, 287]
    cfg310 = config(572, 50, [att_vel(300)],
                    [victim(i + 1, ("follow",), ("offset", v)) for i, v in enumerate((10, 15, 20, 25))],
                    interrupt=False, victim_agravic=True, last_shot=(200, 1000), hit_fly=True,
                    damp=(0.8, 0.2), end=3, end_count=2)
    keys = [key_data(i, i == 1, i == 4, q, b) for i in range(1, 5)]
    frames = [frame(p + "skill1_%04d" % (7 + i), 2, 124, 0,
                    "audios/monster/youmingshi.mp3" if i == 0 else None, False, keys[i]) for i in range(4)]
    clips[310] = clip(310, 7, frames, cfg310, dict(keys[3]))
    f = model_file(props, clips)
    f["audios"] = ["audios/monster/youmingshi.mp3", S1]  # the file's own order, not first use
    return f


def whole_143():
    p = "act_143_"
    m = MONSTERS[143]
    props = properties([100, 101, 102, 103, 108, 210, 310], m["bp"], (22, 174), (-68, 21), (-12, 83),
                       (-73, 90), 320)
    clips = {
        100: clip(100, 5, sequence(p, "fightbreath", range(4), 18, 65)),
        101: clip(101, 6, sequence(p, "walk", range(4), 46, 55)),
        102: clip(102, 5, [frame(p + "underattacek_0000", 19, 64), frame(p + "fightbreath_0000", 18, 65)]),
        103: clip(103, 8, sequence(p, "laydown", (1, 2), 34, 55)),
        108: clip(108, 8, [frame(p + "underattacek_0000", -32, 88, -30)]),
        109: hit_spark(),
    }
    q = [-63, 128, -63, 28, 147, 15, 154, 142]
    b = [-63, 15, 154, 142]
    k1, k2 = key_data(1, True, False, q, b), key_data(2, False, True, q, b)
    cfg210 = config(63, 50, [att_stand()], [victim(1, ("follow",), ("offset", 0))], last_shot=(300, 700),
                    hit_fly=True)
    clips[210] = clip(210, 6, [frame(p + "attack_0010", 26, 65),
                               frame(p + "attack_0012", 26, 65, 0, "audios/skill/qiang-1.mp3", False, k1),
                               frame(p + "attack_0014", 26, 65, 0, key=k2)], cfg210, dict(k2))
    ks = [key_data(1, True, False, [-52, 226, -44, 61, 172, 90, 133, 242], [-52, 61, 172, 242]),
          key_data(2, False, False, [69, 139, 77, -26, 293, 3, 254, 155], [69, -26, 293, 155]),
          key_data(3, False, True, [69, 139, 77, -26, 318, -8, 287, 148], [69, -26, 318, 148])]
    cfg310 = config(195, 50, [att_stand()], [victim(1, ("follow",), ("offset", 0))], last_shot=(500, 1300),
                    hit_fly=True)
    frames = [frame(p + "skil1_0005", 9, 63), frame(p + "skil1_0010", 9, 63), frame(p + "skil1_0018", 9, 63),
              frame(p + "skil1_0024", 9, 63, 0, "audios/skill/qiang-1.mp3", False, ks[0]),
              frame(p + "skil1_0026", 9, 63, 0, key=ks[1]),
              frame(p + "skil1_0028", 9, 63, 0, key=ks[2])]
    clips[310] = clip(310, 7, frames, cfg310, dict(ks[2]))
    return model_file(props, clips)


WHOLE = {100: whole_100, 143: whole_143}


def patch_90(f):
    """Model 90's leap: frame 4 repeats picture 0017 turned by 20 degrees, frame 5 writes NaN."""
    frames = f["210"]["frames"]
    frames[3]["name"] = "act_90_attack_0017"
    frames[3]["x"], frames[3]["y"], frames[3]["rotation"] = -4, 29, 20
    frames[4]["name"] = "act_90_attack_0020"
    frames[4]["x"], frames[4]["y"], frames[4]["rotation"] = -9, 43, None
    for i, fr in enumerate(frames[:3]):
        fr["name"] = "act_90_attack_%04d" % (i * 5)
        fr["x"], fr["y"] = -9, 43
    return f


# ---- heroes -------------------------------------------------------------------------------

HERO_A2 = {  # model: columns, rows, header, death, normal, hitfly
    1: ((-73, -35, 2, 41), (-8, 38, 86, 133, 180), (-12.25, 199.95), (-92.55, 14.45), (4.9, 84.45), (-28.85, 79.3)),
    2: ((-62, -22, 18, 58), (1, 43, 86, 128, 171), (6, 189), (-67, 26), (-4, 97), (-47, 80)),
    3: ((-74, -32, 10, 52), (-4, 37, 78, 119, 160), (2, 170), (-65, 22), (24, 75), (-36, 69)),
    4: ((-49, -14, 20, 54), (0, 45, 91, 138, 184), (21.4, 193.9), (-69.3, 17.2), (4.5, 81), (-25, 69.3)),
    11: ((-56, -16, 24, 64), (-1, 47, 95, 143, 191, 239), (0, 274), (-85, 9), (0, 117), (-47, 124)),
    12: ((-63, -26, 10, 47), (-7, 35, 78, 120, 163), (1, 194), (-86, 20), (5, 82), (-50, 83)),
    13: ((-70, -28, 14, 56), (-6, 35, 76, 117, 158), (-8, 164), (-53, 22), (-1, 73), (-25, 58)),
    14: ((-73, -29, 13, 57), (-4, 39, 83, 127, 171), (-30, 201), (-96, 7), (4, 89), (-51, 94)),
    31: ((-36, -17, 1, 20), (-4, 27, 58, 90), (-6.1, 99.95), (-46.8, 7.7), (2.45, 42.2), (-14.4, 39.65)),
    32: ((-31, -11, 9, 29), (0, 28, 57, 85), (3, 94.5), (-34, 13), (-2, 48.5), (-23.5, 40)),
    33: ((-37, -16, 5, 26), (-2, 25, 52, 80), (1, 85), (-33, 11.5), (12, 37.5), (-18, 34.5)),
    34: ((-24, -7, 10, 27), (0, 30, 61, 92), (10.7, 96.95), (-35.15, 9.1), (2.25, 40.5), (-12.5, 34.65)),
    41: ((-28, -8, 12, 32), (0, 39, 79, 119), (0, 137), (-43, 5), (0, 58.5), (-23.5, 62)),
    42: ((-31, -13, 5, 23), (-3, 24, 53, 81), (0.5, 97), (-43, 10.5), (2.5, 41), (-25, 41.5)),
    43: ((-35, -14, 7, 28), (-3, 24, 51, 79), (-4, 82), (-26, 11.5), (-0.5, 36.5), (-12.5, 29)),
    44: ((-36, -14, 6, 28), (-2, 27, 56, 85), (-15, 100.5), (-48.5, 3.5), (2, 44.5), (-25.5, 47)),
    7: ((-62, -22, 18, 58), (-1, 49, 99, 149, 199), (1, 227), (-73, 15), (1, 94), (-39, 108)),
    37: ((-31, -11, 9, 29), (0, 32, 66, 99), (0.5, 113.5), (15.5, 85), (0.5, 47), (-19.5, 54)),
    6: ((-44, -15, 13, 42), (-4, 40, 85, 129, 174), (0, 187), (0, 0), (0, 0), (0, 0)),
}
HERO_WALK = {1: 350, 2: 350, 3: 350, 4: 350, 11: 385, 12: 385, 13: 385, 14: 385, 31: 350, 32: 350,
             33: 360, 34: 350, 41: 380, 42: 380, 43: 400, 44: 380, 7: 350, 37: 350}
HERO_B = {  # idle, walk, hurt, lay (rate, frames); 105 (rate, frames) or None when not given
    1: ((8, 7), (10, 6), (5, 2), (8, 2), (10, 1)), 2: ((7, 6), (10, 8), (5, 2), (8, 5), None),
    3: ((7, 6), (10, 8), (5, 2), (8, 2), (10, 2)), 4: ((7, 7), (10, 8), (5, 2), (8, 2), None),
    11: ((8, 8), (17, 11), (8, 2), None, None), 12: ((8, 8), (10, 8), (5, 2), (8, 2), None),
    13: ((8, 8), (10, 8), (5, 2), (8, 2), None), 14: ((8, 8), (10, 8), (5, 2), (8, 2), None),
    7: ((8, 8), (8, 6), (8, 2), (8, 2), (8, 1)),
}
TWIN = {31: 1, 32: 2, 33: 3, 34: 4, 41: 11, 42: 12, 43: 13, 44: 14, 37: 7}
JOB_PARTS = {1: [341, 342], 2: [311, 331, 341], 3: [311, 331, 341], 4: [311], 0: [341]}
TIAO = "audios/skill/tiao-yue.mp3"


def hero_job(kind):
    return 0 if kind in (7, 37) else kind % 10


def make_hero(kind):
    if kind == 6:
        return make_model_6()
    twin = TWIN.get(kind, kind)
    half = kind in TWIN
    job = hero_job(kind)
    cols, rows, header, death, normal, hitfly = HERO_A2[kind]
    symbols = [100, 101, 102, 103, 105, 106, 107, 108, 210, 220, 230, 310, 320, 330, 340] + JOB_PARTS[job]
    symbols = sorted(symbols)
    portrait = None if job == 0 else "icon_portrait_L%d" % job
    props = properties(symbols, hero_grid(cols, rows), header, death, normal, hitfly, HERO_WALK[kind],
                       z_scale=0.65 if job == 0 else 0.6, laytime=0.8, portrait=portrait)
    p = "act_%d_" % kind
    sc = 0.5 if half else 1.0
    hy = HERO_A2[twin][2][1]

    def off(x, y):
        return r1(x * sc), r1(y * sc)

    idle_b, walk_b, hurt_b, lay_b, jump_b = HERO_B[twin]
    clips = {}
    if twin == 1:
        ix, iy = off(-4.9, 173)
        wx, wy = off(10.55, 165.1)
    else:
        ix, iy = off(0, hy * 0.45)
        wx, wy = off(6, hy * 0.44)
    clips[100] = clip(100, idle_b[0], sequence(p, "fightbreath", range(idle_b[1]), ix, iy))
    if twin == 11:
        walk = sequence(p, "walk", [0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 7], wx, wy)
    else:
        walk = sequence(p, "walk", range(walk_b[1]), wx, wy)
    if twin == 2:
        walk[-1]["y"] = r1(wy - (2 if half else 4))
    clips[101] = clip(101, walk_b[0], walk)
    hurt_sprite = "underattacek_0001" if twin == 3 else "underattacek_0000"
    if twin == 1:
        hurt = [frame(p + hurt_sprite, *off(-2.45, 178.75)), frame(p + "fightbreath_0000", *off(0.8, 177.9))]
    else:
        hurt = [frame(p + hurt_sprite, *off(-3, hy * 0.43)), frame(p + "fightbreath_0000", *off(0, hy * 0.45))]
    clips[102] = clip(102, hurt_b[0], hurt)
    lay_sprites = (2, 3) if twin in (12, 7) else (0, 1)
    if twin == 1:
        lay = [frame(p + "laydown_0000", *off(-85.55, 149.45), -30), frame(p + "laydown_0001", *off(2.45, 175.45))]
    elif twin == 2:
        lay = [frame(p + "laydown_0000", *off(-40, 90), -10), frame(p + "laydown_0000", *off(-60, 80), -30),
               frame(p + "laydown_0001", *off(0, 40)), frame(p + "laydown_0001", *off(0, 46)),
               frame(p + "laydown_0001", *off(0, 42))]
    else:
        lay = [frame(p + "laydown_%04d" % lay_sprites[0], *off(-50, hy * 0.4)),
               frame(p + "laydown_%04d" % lay_sprites[1], *off(0, hy * 0.25))]
    clips[103] = clip(103, (lay_b or (8, 2))[0], lay)
    if twin == 1:
        jump = [frame(p + "jump_0001", *off(-9, 84), 0, TIAO, False)]
    elif twin == 3:
        jump = [frame(p + "jump_0001", *off(-6, hy * 0.5), 0, TIAO, False),
                frame(p + "jumpdown_0000", *off(-6, hy * 0.5))]
    elif twin == 7:
        jump = [frame(p + "jump_0002", *off(-6, hy * 0.5), 0, TIAO, False)]
    else:
        jump = [frame(p + "jump_0001", *off(-6, hy * 0.5), 0, TIAO, False)]
    clips[105] = clip(105, (jump_b or (10, 1))[0], jump)
    clips[106] = clip(106, 10, sequence(p, "jumpdown", range(2), *off(-6, hy * 0.5)))
    clips[108] = clip(108, 8, [frame(p + "underattacek_0000", *off(-20, hy * 0.4), -30)])
    clips[109] = hit_spark()
    bx1 = max(cols)
    top = max(rows)
    # The jump attack strikes downward ahead while falling; the normal chain stands.
    jq = reach_quad(r1(bx1 + 100 * sc), r1(top), back=-30, bottom=r1(-60 * sc))
    clips[107] = attack_clip(107, 10, ["%sjumpattack_%04d" % (p, i) for i in range(3)], off(0, hy * 0.5),
                             [2, 3], [jq],
                             config(r1(bx1 + 100 * sc), 50, [att_keep()],
                                    [victim(1, ("vel", 100), ("vel", -300))], last_shot=(200, 600),
                                    hit_fly=True), sounds={2: (S1, False)})
    for i, sym in enumerate((210, 220, 230)):
        reach = r1(bx1 + (120 + 40 * i) * sc)
        cfg = config(reach, 50, [att_stand()], [victim(1, ("follow",), ("offset", 0))],
                     last_shot=(200 + 100 * i, 600 + 200 * i), hit_fly=(i == 2))
        clips[sym] = attack_clip(sym, 10, ["%sattack%d_%04d" % (p, i + 1, k) for k in range(4)],
                                 off(0, hy * 0.48), [2, 3] if i < 2 else [2, 3, 4],
                                 [reach_quad(reach, r1(top + 10 * sc), back=r1(-40 * sc))], cfg,
                                 sounds={2: (S1, False)})
    for sym in (310, 320, 330, 340):
        clips[sym] = default_skill(kind, sym, p, "skill%d" % ((sym - 300) // 10), symbols, top, bx1)
    for sym in JOB_PARTS[job]:
        clips[sym] = default_part(kind, sym, p, "skill", top, 530)
    return model_file(props, clips)


def make_model_6():
    p = "act_6_"
    cols, rows, header, death, normal, hitfly = HERO_A2[6]
    props = properties([100, 101, 102, 103, 108, 210, 220, 230], hero_grid(cols, rows), header, death,
                       normal, hitfly, 400)

    def cfg():
        return config(0, 100, [att_keep()], [victim(1, ("dis", 0, 0), ("keep",))])

    clips = {
        100: clip(100, 8, sequence(p, "fightbreath", range(8), -2, 87)),
        101: clip(101, 8, sequence(p, "run", range(8), 30, 86)),
        102: clip(102, 8, []), 103: clip(103, 8, []), 108: clip(108, 8, []),
        109: hit_spark(),
        210: clip(210, 8, sequence(p, "attack1", range(0, 3), -2, 84), cfg()),
        220: clip(220, 8, sequence(p, "attack2", range(3, 7), -7, 84), cfg()),
        230: clip(230, 8, sequence(p, "attack3", range(7, 15), -10, 73), cfg()),
    }
    return model_file(props, clips)


# ---- NPCs, static objects, defended object, money tree ------------------------------------

NPCS = {  # model: headerOffset, idle rate, idle offset, walkVel
    100001: ((5, 204), 5, (-2, 72), 250), 100002: ((-3, 197), 5, (-7, 57), 250),
    100003: ((1, 175), 5, (-7, 64), 250), 100004: ((6, 238), 5, (12, 121), 250),
    100005: ((1, 242), 6, (-4, 203), 250), 100006: ((-1, 224), 5, (12, 163), 250),
    100007: ((4, 226), 5, (3, 145), 250), 100008: ((4, 226), 5, (75, 110), 250),
    100009: ((1, 208), 5, (9, 77), 250), 100010: ((1, 232), 5, (-16, 94), 400),
    100011: ((9, 164), 5, (19, 82), 400), 100012: ((-5, 209), 5, (21, 107), 250),
    100013: ((-16, 224), 8, (0, 117), 250), 100014: ((11, 200), 5, (-30, 120), 250),
    100015: ((13, 260), 5, (48, 163), 250), 100016: ((2, 208), 5, (35, 113), 250),
    100017: ((0, 238), 5, (53, 207), 250), 100018: ((10, 192), 5, (-2, 162), 400),
}


def make_npc(kind):
    header, rate, (ox, oy), walk = NPCS[kind]
    props = properties([100], [], header, (0, 0), (0, 0), (0, 0), walk)
    clips = {100: clip(100, rate, sequence("act_%d_" % kind, "fightbreath", range(4), ox, oy)),
             109: hit_spark()}
    return model_file(props, clips)


def static_attack_config(range_x=0, range_z=100):
    return config(range_x, range_z, [att_keep()], [victim(1, ("dis", 0, 0), ("keep",))])


STATICS = {  # body (count, box) or columns/rows, header, normal, on ground, idle, 110, 210 rate
    10010: (None, (0, 137.5), (-4, 53), True, ("act_10010_1", (-18, 71), 9), (3, (-15, 71), 9), 9),
    10012: ((13, -89, 91, -6, 168), (4, 176.5), (-6, 62), True, ("act_10012_1", (7, 58), 30), (3, (6, 67), 9), 30),
    10013: ((17, -99, 119, -5, 165), (3, 175), (-11, 61), True, ("act_10013_1", (12, 73), 9), (3, (16, 71), 9), 9),
    10014: ((12, -81, 71, 0, 144), (-5, 155), (-8, 55), True, ("act_10014_1", (-6, 60), 9), (3, (-7, 59), 9), 9),
    10015: ((14, -67, 72, -17, 192), (0, 209.5), (4, 75), False, ("10015_0", (-2, 57), 8), (5, (-9, 59), 8), 8),
}


def make_static(kind):
    body, header, normal, on_ground, (pic, (ix, iy), rate), (n110, (x110, y110), r110), r210 = STATICS[kind]
    if body is None:
        points = hero_grid((-58, -20, 18, 56), (-6, 35, 78, 120))
    else:
        points = staggered_grid(*body)
    props = properties([100, 101, 102, 103, 108, 110, 210], points, header, (0, 0), normal, (0, 0), 400,
                       on_ground=on_ground)
    if kind == 10015:
        pics110 = ["10015_%d" % i for i in range(n110)]
    else:
        pics110 = ["act_%d_%d" % (kind, i) for i in range(1, n110 + 1)]
    clips = {
        100: clip(100, rate, [frame(pic, ix, iy)]),
        101: clip(101, rate, []),
        102: clip(102, rate, [frame(pic, ix, iy)]),
        103: clip(103, rate, []),
        108: clip(108, rate, []),
        109: hit_spark(),
        110: clip(110, r110, [frame(name, x110, y110) for name in pics110]),
    }
    if kind == 10013:
        keys = []
        frames = []
        for i, left in enumerate((-248, -283, -334, -326)):
            q = [left + 17, 152, left, -2, -2, -7, 10, 153]
            kd = key_data(i + 1, i == 0, i == 3, q)
            keys.append(kd)
            frames.append(frame("act_10013_attack_%04d" % (6 + i), 21, 72, 0, key=kd))
        clips[210] = clip(210, 9, frames, static_attack_config(113, 60))
    else:
        clips[210] = clip(210, r210, [], static_attack_config())
    return model_file(props, clips)


def make_168():
    p = "act_168_"
    body = [-50, -14, -50, 66, -50, 147, -50, 188, 45, -14, 45, 26, 45, 107, 45, 188, -18, 26, -18, 107,
            -18, 188, 13, -14, 13, 66, 13, 147]
    props = properties([100, 101, 102, 103, 108], body, (-1, 247), (0, 0), (-4, 85), (0, 0), 400)
    clips = {
        100: clip(100, 5, sequence(p, "fightbreath", range(4), -3, 103)),
        101: clip(101, 5, []),
        102: clip(102, 8, [frame(p + "underattacek_0000", 1, 83), frame(p + "fightbreath_0000", -7, 85)]),
        103: clip(103, 5, []),
        108: clip(108, 5, []),
        109: hit_spark(),
    }
    return model_file(props, clips)


def make_999999():
    p = "act_999999_"
    body = []
    for i in range(11):
        x = r1(-252 + 45.9 * i)
        ys = [-82 + 98 * j for j in range(6)] if i % 2 == 0 else [-33 + 98 * j for j in range(5)]
        for y in ys:
            body += [x, y]
    props = properties([100, 101, 102, 103, 108, 210], body, (2, 425), (0, 0), (-7, 153), (0, 0), 400,
                       on_ground=True)
    pics = [frame(p + "fightbreath_0000", -202, 101), frame(p + "fightbreath_0001", -202, 101)]
    clips = {
        100: clip(100, 8, [frame(p + "fightbreath_0000", -202, 101)]),
        101: clip(101, 8, []),
        102: clip(102, 8, pics),
        103: clip(103, 8, []),
        108: clip(108, 8, []),
        109: hit_spark(),
        210: clip(210, 8, [frame(p + "fightbreath_0000", 0, 0), frame(p + "fightbreath_0001", 0, 0)],
                  static_attack_config()),
    }
    return model_file(props, clips)


# ---- catalogue, sheets, registry, eager list ----------------------------------------------

HEROES = [1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 31, 32, 33, 34, 37, 41, 42, 43, 44]
CATALOGUE = (HEROES + list(range(90, 157)) + [168, 10010, 10012, 10013, 10014, 10015]
             + list(range(100001, 100019)) + [999999])


def make_model(kind):
    if kind in HEROES:
        return make_hero(kind)
    if 90 <= kind <= 156:
        f = make_monster(kind)
        return patch_90(f) if kind == 90 else f
    if kind in STATICS:
        return make_static(kind)
    if kind == 168:
        return make_168()
    if kind == 999999:
        return make_999999()
    return make_npc(kind)


def sheet(kind, n):
    return "images/actions/act_%d_union_0%d.plist" % (kind, n)


COMMON1 = "images/actions/act_0_common1.plist"
SPARK = "images/battle/hit_efftect.plist"
HERO_LISTS = {  # base model: [(symbols, sheets)] as the index gives them
    1: [([100, 101], [1]), ([102], [2, 1]), ([103, 105, 106, 107, 108, 210, 220, 230, 310, 320, 330], [2]),
        ([340], [3, "c"])],
    2: [([100, 101], [1]), ([102], [2, 1]), ([103, 105, 106, 107, 108, 210, 220, 230, 310, 320], [2]),
        ([330, 340], [2, 3])],
    3: [([100, 101], [1]), ([102], [2, 1]), ([103, 105, 106, 107, 108, 210, 220, 230, 310, 320, 330, 340], [2])],
    4: [([100, 101], [1]), ([102], [2, 1]), ([103, 105, 106, 107, 108, 210, 220, 230, 310, 320], [2]),
        ([330, 340], [3])],
    7: [([100, 101], [1]), ([102], [2, 1]), ([103, 105, 106, 107, 108, 210, 220, 230, 310, 320], [2]),
        ([330], [3]), ([340], [2, 3])],
    11: [([100, 101, 102, 106, 107, 108], [1]), ([103, 105, 210, 220, 230, 320], [2]), ([310], [3]),
         ([330], [2, 3]), ([340], [3, "c"])],
}
HERO_PATTERN = {1: 1, 2: 2, 3: 3, 4: 4, 7: 7, 11: 11, 12: 2, 13: 3, 14: 4, 31: 1, 32: 2, 33: 3, 34: 4,
                41: 11, 42: 2, 43: 3, 44: 4}
# Monsters whose skills share the main sheet list (their skill pictures fit the main sheet).
ONE_SHEET = {94, 97, 98, 143}


def make_assets():
    pool = [[SPARK]]
    entries = {}

    def add(paths):
        pool.append(paths)
        return len(pool) - 1

    for kind in sorted(HERO_PATTERN):
        e = {109: 0}
        for syms, sheets in HERO_LISTS[HERO_PATTERN[kind]]:
            idx = add([COMMON1 if s == "c" else sheet(kind, s) for s in sheets])
            for s in syms:
                e[s] = idx
        entries[kind] = e
    shared_empty = None
    for kind in range(90, 157):
        m = MONSTERS[kind]
        syms = [100, 101, 102, 103, 108] + ([] if m.get("no210") else [210])
        skills = [s for s in m["skills"] if s % 10 == 0]
        e = {109: 0}
        if kind in (100, 132):
            a = add([sheet(kind, 1)])
            b = add([sheet(kind, 2)])
            for s in (100, 102, 103, 108):
                e[s] = a
            for s in [101, 210] + skills:
                e[s] = b
        elif kind == 144:
            a = add([sheet(kind, 1)])
            b = add([sheet(kind, 2)])
            c = add([sheet(kind, 3)])
            for s in (100, 101, 103):
                e[s] = a
            e[102] = b
            for s in [108, 210] + skills:
                e[s] = c
        else:
            main = [sheet(kind, 1)]
            if kind == 109:
                main.append(sheet(110, 1))  # model 109 shows model 110's idle pictures
            a = add(main)
            for s in syms:
                e[s] = a
            if skills:
                if kind in ONE_SHEET:
                    for s in skills:
                        e[s] = a
                else:
                    extra = [sheet(kind, 2)]
                    if kind in (109, 110):
                        extra.append("images/actions/act_0_common7.plist")
                    b = add(extra)
                    for s in skills:
                        e[s] = b
        entries[kind] = e
    shared_empty = add([sheet(168, 1)])  # clips without frames of 168 and 999999
    a168 = add([sheet(168, 1)])
    entries[168] = {100: a168, 102: a168, 101: shared_empty, 103: shared_empty, 108: shared_empty, 109: 0}
    for kind in range(100001, 100019):
        entries[kind] = {100: add(["images/actions/act_%d_fightbreath.plist" % kind]), 109: 0}
    a999 = add([sheet(999999, 1)])
    entries[999999] = {100: a999, 102: a999, 210: a999, 101: shared_empty, 103: shared_empty,
                       108: shared_empty, 109: 0}
    return {
        "lists": pool,
        "entries": [{"kind": k, "symbols": {str(s): entries[k][s] for s in sorted(entries[k])}}
                    for k in sorted(entries)],
    }


def make_skill_class():
    return {"registrations": [{"kind": k, "symbol": s, "class": "KzBattleRepeatSkill"}
                              for k in sorted(REPEATING) for s in REPEATING[k]]}


def make_eager_list():
    ids = [1, 2, 3, 4, 7, 8, 9, 10] + list(range(90, 157)) + list(range(100001, 100011)) \
        + list(range(100012, 100018)) + [999999]
    return {"models": ids}


def dump(obj):
    return json.dumps(obj, ensure_ascii=False, indent=1, allow_nan=False) + "\n"


def outputs():
    files = {}
    for kind in CATALOGUE:
        files[os.path.join(DATA, "actions", "action_%d.json" % kind)] = dump(make_model(kind))
    files[os.path.join(DATA, "action_assets.json")] = dump(make_assets())
    files[os.path.join(DATA, "action_skill_class.json")] = dump(make_skill_class())
    files[os.path.join(DATA, "actions.json")] = dump(make_eager_list())
    return files


def main(argv):
    check = "--check" in argv
    stale = []
    for path, text in outputs().items():
        current = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                current = f.read()
        if current == text:
            continue
        stale.append(path)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check:
        for p in stale:
            print("stale: " + os.path.relpath(p, ROOT))
        return 1 if stale else 0
    print("wrote %d file(s)" % len(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
