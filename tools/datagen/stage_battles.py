"""The battles of every dungeon-type stage: their rooms and waves (the scene records' monster
lists), the monster groups of those waves and the combatants in them.

One small rule set makes them, so that the server can send consistent battle data for any
stage a player reaches:

- The first three stages of the first run are one room of two waves; every other stage has
  two rooms of two waves (a defend stage one room of three timed waves).
- Each stage has its own combatants at the stage's level: a plain monster, a monster with a
  skill, and, on the third stage of a place and on every elite, demon-king and transformation
  stage, a boss in the last wave.
- Models rotate through the monster models: plain monsters through those with the normal
  attack alone, skilled ones through those with skills; a combatant's skills are the model's
  main skills, so every skill has a clip and a skill-table row.
- Monsters stand between columns 30 and 39 on the open rows 1 to 7 of the floor, facing left:
  a room's first wave walks in from beyond the right edge of a 16:9 screen (a stage floor is
  open from column 12 to 39, scenes.STAGE_OPEN).
- A defend stage's first wave also brings the figure the player guards (model GUARDED_MODEL): a
  friendly combatant of its own that neither moves nor attacks, standing behind the player.
"""
from world_tables import dungeon_stages, stage_row

# Monster models by what their clips hold (tools/actiongen writes the model files).
PLAIN_MODELS = [90, 91, 92, 93, 102, 103, 106, 107, 113, 114, 121, 139]
SKILL_MODELS = {  # model: main skill symbols
    94: [310], 97: [310], 98: [310], 100: [310], 105: [310], 116: [310], 132: [310], 143: [310], 156: [310],
    109: [310], 110: [310], 133: [310], 128: [310, 320], 129: [310, 320], 149: [310, 320], 141: [310, 320],
    151: [310, 320], 104: [310, 320], 118: [310, 320], 127: [310, 320], 135: [310, 320],
}
BOSS_MODELS = {
    95: [310, 320, 330], 96: [310, 320, 330], 101: [310, 320, 330], 108: [310, 320, 330], 111: [310, 320, 330, 340],
    115: [310, 320, 330], 119: [310, 320, 330], 120: [310, 320, 330], 122: [310, 320, 330, 340],
    124: [310, 320, 330], 125: [310, 320, 330, 340], 126: [310, 320, 330, 340], 131: [310, 320, 330],
    134: [310, 320, 330], 136: [310, 320, 330], 137: [310, 320, 330], 138: [310, 320, 330],
    140: [310, 320, 330], 142: [310, 320, 330], 144: [310, 320, 330], 145: [310, 320, 330],
    146: [310, 320, 330], 147: [310, 320, 330], 148: [310, 320, 330], 150: [310, 320, 330],
    152: [310, 320, 330], 153: [310, 320, 330], 154: [310, 320, 330], 155: [310, 320, 330],
}
PLAIN_NAMES = ["小妖", "山贼", "狼妖", "蝙蝠精", "树妖", "石怪"]
SKILL_NAMES = ["妖将", "巡山妖", "护法", "魔兵"]
BOSS_NAMES = ["妖王", "魔头", "大王"]

STAGE_TYPE_TANGSHENG = 10
# The figure a defend stage's player guards; the defend field recognises it by this model.
GUARDED_MODEL = 168
GUARDED_NAME = "唐僧"
GUARDED_PLACE = (12, 4)  # one column behind the player's start (scenes.STAGE_START)
BOSS_KINDS = (2, 3, 11)

# Columns and rows (from the floor's bottom) of the monsters of one wave, in spawn order.
PLACES = [(30, 5), (33, 2), (36, 6), (39, 3), (38, 5), (32, 7), (35, 1)]


def layout(sid, kind, order, town):
    """(rooms, waves per room, wave interval in seconds) of a stage."""
    if kind == STAGE_TYPE_TANGSHENG:
        return 1, 3, 20
    if town == 101 and kind == 1 and order <= 3:
        return 1, 2, 0
    return 2, 2, 0


def has_boss(kind, order):
    return kind in BOSS_KINDS or order % 3 == 0


def battles(taken_pi, taken_mi):
    """Every dungeon-type stage's battle.

    taken_pi / taken_mi: names and values of the combatant and group constants that other
    tables define already; the new ones avoid both.

    Answers (combatants, groups, monster_lists):
      combatants: PI name -> dict(value, name, model, type, skills, level)
      groups:     MI name -> dict(value, main, rows); rows are spawn rows of PI names
      monster_lists: stage id -> rooms of waves [MI name, 0, 0, interval]
    """
    used_pi_names, used_pi_values = set(taken_pi), set(taken_pi.values())
    used_mi_names, used_mi_values = set(taken_mi), set(taken_mi.values())
    combatants, groups, lists = {}, {}, {}

    def new_pi(sid, first):
        n = first
        while True:
            name, value = "PI_%d_%d" % (sid, n), sid * 1000 + n - 1
            if name not in used_pi_names and value not in used_pi_values:
                used_pi_names.add(name)
                used_pi_values.add(value)
                return name, value
            n += 1

    def new_mi(sid, room, label, index):
        while True:
            name, value = "MI_%d_%d_%d" % (sid, room, label), sid * 1000 + index
            if name not in used_mi_names and value not in used_mi_values:
                used_mi_names.add(name)
                used_mi_values.add(value)
                return name, value, index
            label += 1
            index += 1

    plain_i = skill_i = boss_i = 0
    for sid, town, kind, _, _, _, order in dungeon_stages():
        level = stage_row(sid, town, kind, "", order)["Lv"]
        rooms, waves, interval = layout(sid, kind, order, town)
        boss = has_boss(kind, order)

        plain_model = PLAIN_MODELS[plain_i % len(PLAIN_MODELS)]
        skill_model = sorted(SKILL_MODELS)[skill_i % len(SKILL_MODELS)]
        plain_i += 1
        skill_i += 1
        plain, pv = new_pi(sid, 1)
        combatants[plain] = dict(value=pv, name=PLAIN_NAMES[order % len(PLAIN_NAMES)], model=plain_model, type=1,
                                 skills=[210], level=level)
        skilled, sv = new_pi(sid, 2)
        combatants[skilled] = dict(value=sv, name=SKILL_NAMES[order % len(SKILL_NAMES)], model=skill_model, type=1,
                                   skills=[210] + SKILL_MODELS[skill_model], level=level)
        guarded = None
        if kind == STAGE_TYPE_TANGSHENG:
            guarded, gv = new_pi(sid, 4)
            combatants[guarded] = dict(value=gv, name=GUARDED_NAME, model=GUARDED_MODEL, type=1, skills=[],
                                       level=level, guarded=True)
        chief = None
        if boss:
            boss_model = sorted(BOSS_MODELS)[boss_i % len(BOSS_MODELS)]
            boss_i += 1
            chief, bv = new_pi(sid, 3)
            combatants[chief] = dict(value=bv, name=BOSS_NAMES[order % len(BOSS_NAMES)], model=boss_model, type=2,
                                     skills=[210] + BOSS_MODELS[boss_model], level=level)

        stage_list, index = [], 0
        for room in range(1, rooms + 1):
            room_list = []
            for wave in range(1, waves + 1):
                last = room == rooms and wave == waves
                # More monsters deeper into the stage; the first wave of the first stages is small.
                count = min(len(PLACES), 1 + room + wave + (order % 3))
                members = [plain if i % 2 == 0 else skilled for i in range(count)]
                if last and chief:
                    members[-1] = chief
                rows = []
                for i, pi in enumerate(members):
                    col, row = PLACES[i]
                    # Drama index: the first monster of every wave, so a drama can address it.
                    drama = 1 if i == 0 else -1
                    rows.append([pi, col, row, False, -1, drama, 0, 0, False, 1])
                if guarded and room == 1 and wave == 1:
                    # Friendly (on the player's team), facing the waves, never knocked up.
                    rows.append([guarded, GUARDED_PLACE[0], GUARDED_PLACE[1], True, 1, -1, 0, 0, True, 1])
                mi, value, index = new_mi(sid, room, wave, index)
                index += 1
                groups[mi] = dict(value=value, main=chief if (last and chief) else members[0], rows=rows)
                room_list.append([mi, 0, 0, interval])
            stage_list.append(room_list)
        lists[sid] = stage_list
    return combatants, groups, lists
