"""The arena tables of the three level scenes: Level1 hosts arena 1, Level2 arena 2, Level3 arena 3.

Each arena is one small table to tune by hand. A row is one wave:
  (kill quota, zombie level, ordinary zombies spawned, bosses spawned first)
The wave ends when the quota is met; kills of zombies left over from earlier waves count too, so
each wave spawns at least its quota (bosses + ordinary) plus one or two spare zombies in case one
is lost out of reach. `kinds` are the ordinary zombies, one drawn at random per spawn: a kind listed
twice comes twice as often. Zombie level n gives every zombie of the wave entry n-1 of its health
table. The arena's cash reward is 2 x wave x wave at the end, so surviving longer pays more.

Aim: a new player survives a few waves of arena 1; a good player clears wave 20 of each arena.
Measured with the bot, seeds 1-3 (the drop chances in tools/enemies/build_zombies.py count too):
a new player's record reaches waves 6-8 of arena 1, a veteran's (every weapon at level 3, 5 grenades
and 5 medkits) clears arena 1 and reaches waves 13-18 of arena 3. To repeat one game:
    shamble --headless --autoplay --record veteran --arena 1 --seed 2 --data-dir /tmp/vet
"""
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

W, R, L, S, B, F = ("enemies/Walker", "enemies/Runner", "enemies/Leaper", "enemies/Spitter",
                    "enemies/Brute", "enemies/Bloater")
BB, BR, BF = "enemies/BossBrute", "enemies/BossRunner", "enemies/BossBloater"

ARENAS = {
    # Arena 1, the farmstead: mostly walkers, with runners and the odd leaper. The easiest of the
    # three: from wave 11 the zombies' level rises every other wave only (a veteran with every
    # weapon at level 3 clears it; the harbour's wave 20 is a level-20 crowd).
    1: {"kinds": [W, W, W, R, R, L],
        "waves": [
            (6, 1, 7, []),
            (8, 2, 9, []),
            (10, 3, 11, []),
            (12, 4, 13, []),
            (14, 5, 14, [BB]),
            (17, 6, 18, []),
            (19, 7, 20, []),
            (22, 8, 23, []),
            (24, 9, 26, []),
            (27, 10, 27, [BR]),
            (30, 10, 32, []),
            (33, 11, 35, []),
            (35, 11, 37, []),
            (38, 12, 40, []),
            (41, 12, 41, [BB, BR]),
            (44, 13, 46, []),
            (47, 13, 49, []),
            (50, 14, 52, []),
            (53, 14, 55, []),
            (56, 15, 55, [BB, BR, BF]),
        ]},
    # Arena 2, the town: runners and leapers join the walkers, spitters at range.
    2: {"kinds": [W, W, R, R, L, S],
        "waves": [
            (7, 1, 8, []),
            (9, 2, 10, []),
            (11, 3, 12, []),
            (13, 4, 14, []),
            (16, 5, 16, [BR]),
            (18, 6, 19, []),
            (21, 7, 22, []),
            (24, 8, 25, []),
            (27, 9, 28, []),
            (29, 10, 29, [BF]),
            (32, 11, 34, []),
            (35, 12, 37, []),
            (38, 13, 40, []),
            (41, 14, 43, []),
            (44, 15, 44, [BB, BF]),
            (47, 16, 49, []),
            (50, 17, 52, []),
            (54, 18, 56, []),
            (57, 19, 59, []),
            (60, 20, 59, [BB, BR, BF]),
        ]},
    # Arena 3, the harbour: every kind, brutes and bloaters included, and more bosses.
    3: {"kinds": [W, R, R, L, S, B, F],
        "waves": [
            (8, 1, 9, []),
            (10, 2, 11, []),
            (12, 3, 13, []),
            (15, 4, 16, []),
            (17, 5, 17, [BB]),
            (20, 6, 21, []),
            (23, 7, 24, []),
            (26, 8, 27, []),
            (29, 9, 30, []),
            (32, 10, 32, [BB, BR]),
            (35, 11, 37, []),
            (38, 12, 40, []),
            (41, 13, 43, []),
            (44, 14, 46, []),
            (47, 15, 46, [BB, BR, BF]),
            (51, 16, 53, []),
            (54, 17, 56, []),
            (57, 18, 59, []),
            (61, 19, 63, []),
            (64, 20, 62, [BB, BB, BR, BF]),
        ]},
}

WAVES = 20


def check(number):
    a = ARENAS[number]
    waves = a["waves"]
    assert len(waves) == WAVES, f"arena {number}: {len(waves)} waves"
    assert a["kinds"], f"arena {number}: no ordinary kinds"
    for w, (quota, level, count, bosses) in enumerate(waves, 1):
        assert quota >= 1 and 1 <= level <= 20 and count >= 0, f"arena {number} wave {w}"
        # Reachable without counting on leftovers: the wave alone brings its quota.
        assert count + len(bosses) >= quota, f"arena {number} wave {w}: {count} + {len(bosses)} < {quota}"


def templates_present(number):
    """True when every zombie template the arena names exists in assets/templates."""
    a = ARENAS[number]
    names = set(a["kinds"]) | {b for row in a["waves"] for b in row[3]}
    return all(os.path.exists(os.path.join(ASSETS, "templates", n + ".json")) for n in names)


def spawner_component(number, spawn_count, canvas="Canvas"):
    """The ArenaSpawner component of the arena's level scene (spawn points SpawnPoint1..n are the
    children of its object)."""
    check(number)
    a = ARENAS[number]
    waves = a["waves"]
    points = [f"ArenaSpawner/SpawnPoint{i + 1}" for i in range(spawn_count)]
    return {
        "type": "ArenaSpawner",
        "totalEnemyCount": [row[0] for row in waves],
        "zombieLevel": [row[1] for row in waves],
        # The bosses appear at the ordinary points; this list is kept in the scene only.
        "bossSpawnLocation": points,
        "bossEnemy": [{"bossList": list(row[3])} for row in waves],
        "enemySpawnLocation": points,
        "enemy": list(a["kinds"]),
        "enemySpawnCount": [row[2] for row in waves],
        "wave": 1,
        "waveText": f"{canvas}/GameMenu/WavePanel/WaveText",
        "wavePanel": f"{canvas}/GameMenu/WavePanel",
        "curKillCount": 0,
        "totalKillCount": 0,
    }
