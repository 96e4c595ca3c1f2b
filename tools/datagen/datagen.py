#!/usr/bin/env python3
"""Writes the game's data modules (src/legacy/Data/**.json) from the table-family modules of
this folder:

    combat_tables   battle constants, combatants, monster groups, skills, companions
    item_tables     item kinds, items, fate orbs, forge, shops
    world_tables    level tables, stages, scene overview, scene pictures, scene records
    reward_tables   the rule-based reward tables (harvests, escorts, ranks, sign-in, drops)
    quest_tables    NPCs, the main-quest chain, daily quests, feature unlocks
    layouts         the battle HUD's layout records
    scenes          the scene asset index and the records of the other towns and stages

The rows the game's design fixes are written out literally; the rest of the content set is made
by the small rules next to each table, so that one consistent set covers every feature. The model
action data has its own generator (tools/actiongen/).

    datagen.py            rewrite the files that differ
    datagen.py --check    write nothing; exit 1 and name every file that differs
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import combat_tables  # noqa: E402
import item_tables  # noqa: E402
import layouts  # noqa: E402
import quest_tables  # noqa: E402
import reward_tables  # noqa: E402
import scenes  # noqa: E402
import world_tables  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "src", "legacy", "Data")


def records():
    """Every generated module; a module written by two families is an error."""
    out = {}
    families = [combat_tables.RECORDS, item_tables.RECORDS, world_tables.RECORDS, reward_tables.RECORDS,
                quest_tables.RECORDS, scenes.RECORDS, layouts.records()]
    for family in families:
        for module, doc in family.items():
            if module in out:
                raise ValueError("data module written by two families: " + module)
            out[module] = doc
    return out


def render(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main(argv):
    check = "--check" in argv
    stale = []
    for module, doc in sorted(records().items()):
        path = os.path.join(DATA, module + ".json")
        text = render(doc)
        current = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                current = f.read()
        if current == text:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check and stale:
        print("stale data modules (run tools/datagen/datagen.py):\n  " + "\n  ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
