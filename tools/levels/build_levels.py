#!/usr/bin/env python3
"""Writes the three level scenes (assets/scenes/Level1..3.json), their materials
(assets/materials/l1_*, l2_*, l3_*, prop_*), the shared props (assets/templates/props/) and the HUD
canvas (assets/templates/hud/LevelCanvas.json). Those files are output: change the layout here and
run `python3 tools/levels/build_levels.py`.

Every level scene holds, beside its geometry: the game controller (so a level can be started
directly), the sun, the ambience, "PlayerStart" (where the player goes), the player (the
player/Player template, tagged "Player", with its camera tagged "MainCamera" and its own HUD)
standing at the start, the level's canvas tagged "Canvas", and the empty objects tagged
"ArenaSpawner" (with the arena spawn points "SpawnPoint1".. as children and, once the zombie
templates exist, the arena's ArenaSpawner from arenas.py: Level<n> hosts arena n) and
"MissionController" (with the level's 20 missions from missions.py, which also writes
assets/tables/missions.json), and the level's health kits (pickups.py). `--with-arenas` writes the
spawners even without the templates (the
levels then fail validation until the templates exist).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The player's button places and edge margin (hud_places), which the level canvas and the tutorial share.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "player"))

import arenas  # noqa: E402
import common  # noqa: E402
import device  # noqa: E402
import hud  # noqa: E402
import level1  # noqa: E402
import level2  # noqa: E402
import level3  # noqa: E402
import missions  # noqa: E402
import pickups  # noqa: E402
import props  # noqa: E402
import tutorial  # noqa: E402
import water  # noqa: E402
from common import obj, spawn_points, write_json  # noqa: E402

# The player's origin stands this high above its feet (the bottom of its capsule).
PLAYER_FEET = 1.0


def level_scene(module):
    L = module.LEVEL
    settings, objects = module.scene()
    sx, sy, sz = L["start"]
    arena = int(L["name"][-1])
    spawner = []
    if arenas.templates_present(arena) or "--with-arenas" in sys.argv:
        spawner = [arenas.spawner_component(arena, len(L["spawns"]))]
    else:
        # The levels must load and validate before the zombie templates land; the spawner's tables
        # come in with them.
        print(f"{L['name']}: zombie templates missing, ArenaSpawner left out", file=sys.stderr)
    mission_controller = [missions.add_to_scene(arena, objects, L["base_y"], L["start"])]
    objects += [
        obj("PlayerStart", (sx, sy, sz), (0, L["start_yaw"], 0)),
        {"template": "player/Player", "position": [sx, sy + PLAYER_FEET, sz], "rotation": [0, L["start_yaw"], 0]},
        obj("ArenaSpawner", tag="ArenaSpawner", comps=spawner,
            children=spawn_points(L["spawns"], L["start"], L["start_yaw"], L["base_y"], L["fog_end"])),
        obj("MissionController", tag="MissionController", comps=mission_controller),
        {"template": "hud/LevelCanvas", "name": "Canvas"},
    ]
    if arena == 1:
        tutorial.add_to_level1(objects, mission_controller[0], L["base_y"])  # mission 1's tutorial
    add_device_and_water(L["name"], settings, objects)
    objects += pickups.health_kits(L)
    header = (L["header"] + "\nWritten by tools/levels/build_levels.py (" + module.__name__ +
              ".py); change the layout there, not here.\n" + (module.__doc__ or "").strip())
    write_json(f"scenes/{L['name']}.json", {"settings": settings, "objects": objects}, header)


def add_device_and_water(name, settings, objects):
    """The level's extra water, its colour grade, FPSDisplay and the hidden layout markers."""
    objects += water.extra_water(name)
    objects += device.settings_objects()
    settings["render"].update(device.grade(name))
    device.mark_points(objects)


def main():
    props.write()
    hud.write()
    missions.check()
    for m in (level1, level2, level3):
        level_scene(m)
    missions.write_table()
    common.write_materials()
    print("wrote 3 levels, %d materials, %d props" % (len(common.MATERIALS), len(props.templates())))


if __name__ == "__main__":
    main()
