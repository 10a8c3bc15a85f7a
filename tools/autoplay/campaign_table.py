#!/usr/bin/env python3
"""Plays the campaign with the bot, headless, and prints the table of missions: result, game time
and kills.

    tools/autoplay/campaign_table.py veteran [--jobs 6] [--seed 1] [--missions 1-60]
    tools/autoplay/campaign_table.py career  [--seed 1] [--missions 1-60]

veteran: every mission on its own from the veteran record (`--record veteran`: every mission
unlocked, every weapon bought at level 3, the M60 and the AR-15 equipped, five grenades and five
medkits); the missions run side by side, one process each.
career: the missions in order from a new player's record, the save file carried from one to the
next; between missions the reward is spent as a player would (upgrade the carbine, buy the AR-15,
its upgrades, then the M60 and its upgrades, equipping each new gun), and a lost mission is played
again once.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = os.path.join(ROOT, "build", "app", "shamble")
sys.path.insert(0, os.path.join(ROOT, "tools", "player"))
from weapon_table import W  # noqa: E402

# What a player saves up for, in order: (weapon, level to reach); a weapon reaching level 0 is bought.
SHOPPING = [(1, 1), (3, 0), (3, 1), (1, 2), (3, 2), (3, 3), (7, 0), (7, 1), (7, 2), (7, 3)]


def play(mission, data, seed, limit=900, record=None):
    out = subprocess.run([GAME, "--headless", "--autoplay", "--mission", str(mission), "--seed", str(seed),
                          "--data-dir", data, "--autoplay-limit", str(limit)] + (["--record", record] if record else []),
                         capture_output=True, text=True, timeout=limit + 300)
    text = out.stdout + out.stderr
    result = "VICTORY" if "VICTORY" in text else "DEFEAT" if "DEFEAT" in text else "stuck"
    kills = re.search(r"(\d+) ZOMBIES KILLED", text)
    frames = re.search(r"ran (\d+) frames", text)
    why = next((l for l in text.splitlines() if l.startswith("autoplay:")), "")
    return {"mission": mission, "result": result, "kills": int(kills.group(1)) if kills else None,
            "frames": int(frames.group(1)) if frames else 0, "note": why}


def save_dump(data):
    return json.loads(subprocess.run([GAME, "--save-dump", os.path.join(data, "playerInfo.dat")],
                                     capture_output=True, text=True, check=True).stdout)


def save_write(data, record):
    subprocess.run([GAME, "--save-write", "-", os.path.join(data, "playerInfo.dat")], input=json.dumps(record),
                   text=True, check=True, capture_output=True)


def shop(record):
    bought = []
    for weapon, level in SHOPPING:
        have = record["unlocked"][weapon]
        if level == 0:
            if have:
                continue
            price = W[weapon][1][0]
        else:
            if not have or record["weaponLevel"][weapon] >= level:
                continue
            if record["weaponLevel"][weapon] != level - 1:
                break
            price = W[weapon][1][level]
        if record["cash"] < price:
            break
        record["cash"] -= price
        if level == 0:
            record["unlocked"][weapon] = True
            record["weapon2"], record["weapon1"] = record["weapon1"], weapon
        else:
            record["weaponLevel"][weapon] = level
        bought.append(f"{W[weapon][0]} {'bought' if level == 0 else 'level %d' % level}")
    return bought


def seconds(frames):
    return f"{frames / 60:.0f}"


def table(rows):
    print("| mission | result | time (s) | kills | note |")
    print("|---|---|---|---|---|")
    for r in rows:
        print(f"| {r['mission']} | {r['result']} | {seconds(r['frames'])} | {r['kills'] if r['kills'] is not None else '-'} | "
              f"{r.get('extra', r['note'])} |")
    wins = sum(r["result"] == "VICTORY" for r in rows)
    print(f"\n{wins} of {len(rows)} won")


def missions(span):
    """The mission numbers of "N" or "N-M"."""
    a, _, b = span.partition("-")
    return list(range(int(a), int(b or a) + 1))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("mode", choices=["veteran", "career"])
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--missions", default="1-60")
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="shamble-campaign-")
    try:
        if a.mode == "veteran":
            def one(m):
                data = os.path.join(work, str(m))
                os.makedirs(data)
                return play(m, data, a.seed, record="veteran")
            with ThreadPoolExecutor(max_workers=min(6, a.jobs)) as pool:
                rows = list(pool.map(one, missions(a.missions)))
        else:
            data = os.path.join(work, "career")
            os.makedirs(data)
            rows = []
            for m in missions(a.missions):
                r = play(m, data, a.seed)
                if r["result"] != "VICTORY":
                    again = play(m, data, a.seed + 1000)
                    r["extra"] = f"{r['note'] or r['result'].lower()}; again: {again['result'].lower()}"
                    if again["result"] != "VICTORY":
                        rows.append(r)
                        print(f"mission {m} lost twice; the career stops", file=sys.stderr)
                        break
                rec = save_dump(data)
                bought = shop(rec)
                save_write(data, rec)
                r.setdefault("extra", r["note"])
                if bought:
                    r["extra"] = (r["extra"] + "; " if r["extra"] else "") + "then " + ", ".join(bought)
                rows.append(r)
                print(f"mission {m}: {r['result']}", file=sys.stderr)
        table(rows)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
