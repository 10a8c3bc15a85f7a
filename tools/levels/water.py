"""Water in the levels: sheets of water (the engine's WaterSurface, given the player's quality by
WaterQuality: simple at low and medium, reflective at high) and the props that float on them
(WaterFloat keeps them from sinking below the surface).

The sheets carry no collider: the ground under a shallow sheet stays walkable, and the navigation
mesh is baked from the same colliders as without water."""
from common import material, obj, visual

material("l1_pond_mud", "Ground", "#3a3024", "noise", 0.5, comment="Pond margin mud")
material("l2_silt", "Ground", "#3e3a30", "noise", 0.6, comment="Silt round the flooded yard")


def sheet(name, pos, size, color, opacity=0.85, wave_scale=3.0, wave_speed=0.4, wave_strength=0.2,
          reflectivity=1.0, children=None):
    """A horizontal sheet `size` (x, z) metres across at `pos`, simple until WaterQuality says otherwise."""
    comps = [{"type": "WaterSurface", "mode": 0, "size": [size[0], size[1]], "color": color, "opacity": opacity,
              "waveScale": wave_scale, "waveSpeed": wave_speed, "waveStrength": wave_strength,
              "reflectivity": reflectivity},
             {"type": "WaterQuality"}]
    return obj(name, pos, comps=comps, children=children)


def floating(height):
    """Keeps its object's origin at `height` or above."""
    return {"type": "WaterFloat", "WaterHeight": height}


def floater(name, pos, yaw, piece):
    """A prop (one visual `piece`, placed relative to the water line) floating with its origin on the water."""
    return obj(name, pos, (0, yaw, 0), comps=[floating(pos[1])], children=[piece])


# Level1: the creek between the yard and the fields, and a duck pond in the meadow north of the barn.
CREEK_COLOR = "#2c4650"
POND_Y = 0.04


def level1_pond():
    x, z = -36.0, 42.0
    return obj("Pond", children=[
        visual("Margin", (x, 0.015, z), (13, 9.5), "l1_pond_mud", shape="plane", shadows=False),
        sheet("PondWater", (x, POND_Y, z), (11, 7.5), "#24404a", opacity=0.9, wave_scale=2.0, wave_speed=0.25,
              wave_strength=0.12),
        floater("FloatingBucket", (x + 2.5, POND_Y - 0.12, z - 1.0), 20,
                visual("Bucket", (0, 0.15, 0), (0.4, 0.35, 0.4), "prop_drum_blue", shape="cylinder", segments=10, static=False)),
        floater("FloatingPlank", (x - 3.0, POND_Y - 0.02, z + 1.5), 65,
                visual("Plank", (0, 0.02, 0), (0.25, 0.05, 1.6), "prop_wood_dark", static=False)),
    ])


def level1_creek(x, y, length, width):
    """The creek's water, with a crate drifting in it south of the cart bridge."""
    return sheet("CreekWater", (x, y, 0), (width, length), CREEK_COLOR, opacity=0.8, wave_scale=2.5, wave_speed=0.6,
                 wave_strength=0.15,
                 children=[floater("FloatingCrate", (0.8, -0.15, -14), 30,
                                   visual("Crate", (0, 0.2, 0), (0.7, 0.6, 0.7), "prop_wood_dark", static=False))])


# Level2: a back yard between the west houses, flooded by a burst main.
FLOOD_Y = 0.05


def level2_flood():
    x, z = -33.0, -28.0
    return obj("FloodedYard", children=[
        visual("Silt", (x, 0.02, z), (15, 11.5), "l2_silt", shape="plane", shadows=False),
        sheet("FloodWater", (x, FLOOD_Y, z), (13.5, 10), "#30352c", opacity=0.92, wave_scale=1.5, wave_speed=0.15,
              wave_strength=0.1),
        floater("FloatingDrum", (x + 3.5, FLOOD_Y - 0.05, z + 2), 10,
                visual("Drum", (0, 0.25, 0), (0.6, 0.9, 0.6), "prop_drum_blue", rot=(90, 10, 0), shape="cylinder",
                       segments=10, static=False)),
    ])


# Level3: the harbour basin, dark at night; the lamps and lit windows show in it at high quality.
HARBOUR_COLOR = "#0b1c28"


def level3_harbour(y, center_z, size):
    return sheet("Water", (0, y, center_z), size, HARBOUR_COLOR, opacity=0.95, wave_scale=4.0, wave_speed=0.5,
                 wave_strength=0.3)


def extra_water(level_name):
    """Water a level gets beside what its own layout already has."""
    return {"Level1": [level1_pond()], "Level2": [level2_flood()]}.get(level_name, [])
