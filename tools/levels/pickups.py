"""The health kits lying about each level for arena games: spread over the open ground, away from the
player's start, so a player who runs low has somewhere to run. Each is the items/HealthKit pickup
(tools/items/build_items.py), floating a little above the ground; it is there once per game."""
from common import inst

# Metres above the level's ground at which a kit floats (it turns and bobs about this point).
FLOAT = 0.45

# (x, z) on open, walkable ground of each level.
HEALTH_KITS = {
    "Level1": [(-8, 10), (-45, 50), (-45, -10), (0, -40), (35, 30), (45, -35)],
    "Level2": [(-10, 15), (35, 10), (-45, 50), (-35, -15), (20, -40), (50, 30)],
    "Level3": [(-20, -10), (25, -15), (-45, -40), (5, -50), (-40, 0), (45, -5)],
}


def health_kits(level):
    """The level's health kits, as scene objects (`level` is the level module's LEVEL)."""
    y = level["base_y"] + FLOAT
    return [inst("items/HealthKit", f"HealthKit{i + 1}", (x, y, z))
            for i, (x, z) in enumerate(HEALTH_KITS[level["name"]])]
