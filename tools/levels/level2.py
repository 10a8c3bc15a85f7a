"""Level2: a small town at nightfall. The main street runs north-south with shop fronts on both
sides and parked cars along the kerbs; a cross street runs east-west; alleys between the shops lead
to the back yards; the petrol station fills the south-east corner. The player starts on the main
street just south of the crossing, looking north."""
from common import apron, bound, building, fence_path, gable_roof, inst, material, obj, solid, visual

material("l2_ground", "Ground", "#4b4a3c", "noise", 0.3, comment="Back-lot ground, scrubby")
material("l2_asphalt", "Ground", "#37373c", "noise", 0.5, comment="Street asphalt")
material("l2_sidewalk", "Ground", "#7c7870", "noise", 0.8, comment="Pavement slabs")
material("l2_forecourt", "Ground", "#6a6a66", "noise", 0.4, comment="Petrol station concrete")
material("l2_line", "Ground", "#c8b450", comment="Road markings")
material("l2_brick_red", "Wall", "#84453a", "bricks", 0.6, comment="Red brick")
material("l2_brick_tan", "Wall", "#9c8466", "bricks", 0.6, comment="Tan brick")
material("l2_plaster", "Wall", "#a89a86", "noise", 0.5, comment="Plaster, cream")
material("l2_plaster_blue", "Wall", "#5d6f82", "noise", 0.5, comment="Plaster, faded blue")
material("l2_roof", "Wall", "#38343a", "metal", 1.2, comment="Roofing")
material("l2_window", "Wall", "#ffd79a", emission="#d88b3c", comment="Lit shop window")
material("prop_glass_dark", "Wall", "#24303a", comment="Dark window")
material("l2_awning_red", "Wall", "#8a2a26", comment="Awning, red")
material("l2_awning_green", "Wall", "#2d5a3e", comment="Awning, green")
material("l2_canopy", "Wall", "#cfcfc7", "metal", 0.3, comment="Petrol canopy")
material("l2_pump", "Wall", "#a8322a", "metal", 1.0, comment="Petrol pump")
material("l2_sign", "Wall", "#ffe8b0", emission="#e0a040", comment="Lit sign")
material("l2_fence", "Wood", "#5a4838", "planks", 1.5, comment="Back-yard fence")

START = (0.0, 0.0, -2.0)
START_YAW = 0.0
FOG_END = 80.0

# Shops: (side, z from, z to, depth, height, wall, awning or None, sign colour)
SHOPS = [
    ("W", -56, -44, 10, 5.0, "l2_brick_red", "l2_awning_red"),
    ("W", -40, -30, 10, 6.0, "l2_plaster", None),
    ("W", -26, -14, 10, 5.5, "l2_brick_tan", "l2_awning_green"),
    ("W", -10, 4, 10, 6.5, "l2_plaster_blue", "l2_awning_red"),
    ("W", 22, 34, 10, 5.5, "l2_brick_red", "l2_awning_green"),
    ("W", 38, 50, 10, 6.0, "l2_plaster", "l2_awning_red"),
    ("E", -8, 4, 10, 5.0, "l2_brick_tan", "l2_awning_green"),
    ("E", 22, 32, 10, 6.5, "l2_plaster_blue", None),
    ("E", 36, 48, 10, 5.0, "l2_brick_red", "l2_awning_red"),
]


def shop(i, side, z0, z1, depth, h, wall, awning):
    length = z1 - z0
    sign = -1 if side == "W" else 1
    x = sign * (8 + depth / 2)
    face = "right" if side == "W" else "left"
    windows = [(face, -length / 4 - 0.6, 2.6, 1.8, 0.7, "l2_window"), (face, length / 4 + 0.6, 2.6, 1.8, 0.7, "l2_window"),
               (face, -length / 4, 1.6, 1.2, 3.4, "prop_glass_dark"), (face, length / 4, 1.6, 1.2, 3.4, "prop_glass_dark")]
    doors = [(face, 0, 1.3, 2.3, 0, "prop_wood_dark")]
    extras = []
    if awning:
        extras.append(visual("Awning", (-sign * (depth / 2 + 0.75), -h / 2 + 3.0, 0), (length - 1.0, 0.5, 1.5), awning,
                             shape="ramp", yaw=90 * sign))
    extras.append(visual("Sign", (-sign * (depth / 2 + 0.1), -h / 2 + 3.9, 0), (0.15, 0.7, length * 0.5), "l2_sign", shadows=False))
    return building(f"Shop{i + 1}", (x, 0, (z0 + z1) / 2), depth, length, h, wall, "l2_roof",
                    windows=windows, doors=doors, extras=extras)


def streets():
    g = [
        solid("Ground", (0, -0.5, 0), (120, 1, 120), "l2_ground", closed=False, shadows=False),
        visual("MainStreet", (0, 0.01, 0), (10, 124), "l2_asphalt", shape="plane", shadows=False),
        visual("CrossStreet", (0, 0.011, 13), (124, 10), "l2_asphalt", shape="plane", shadows=False),
        visual("Forecourt", (24, 0.012, -32), (32, 36), "l2_forecourt", shape="plane", shadows=False),
    ]
    for i, z in enumerate(range(-58, 60, 6)):
        if not 6 < z < 20:
            g.append(visual(f"LineMain{i + 1}", (0, 0.02, z), (0.18, 2.6), "l2_line", shape="plane", shadows=False, static=False))
    for i, x in enumerate(range(-58, 60, 6)):
        if not -7 < x < 7:
            g.append(visual(f"LineCross{i + 1}", (x, 0.02, 13), (2.6, 0.18), "l2_line", shape="plane", shadows=False, static=False))
    # Pavements, a kerb's height up, broken where the streets cross and at the petrol station.
    walks = [((-6.5, -33), (3, 54)), ((-6.5, 39.5), (3, 41)), ((6.5, -6), (3, 22)), ((6.5, 39.5), (3, 41)),
             ((6.5, -55), (3, 10)),
             ((-34, 6.5), (52, 3)), ((-34, 19.5), (52, 3)), ((34, 6.5), (52, 3)), ((34, 19.5), (52, 3))]
    for i, ((x, z), (w, d)) in enumerate(walks):
        g.append(solid(f"Pavement{i + 1}", (x, 0.075, z), (w, 0.15, d), "l2_sidewalk", closed=False, shadows=False))
    return obj("Streets", children=g)


def petrol_station():
    kids = [
        solid("Canopy", (0, 4.65, 0), (14, 0.5, 9), "l2_canopy", closed=False),
        gable_roof("CanopyRoof", 4.9, 13.3, 8.3, "l2_canopy", pitch=0.4),
        visual("CanopyLight", (0, 4.38, 0), (12, 0.04, 7), "prop_lamp_cold", shadows=False),
    ]
    for i, (x, z) in enumerate(((-6, -3.5), (6, -3.5), (-6, 3.5), (6, 3.5))):
        kids.append(solid(f"Pillar{i + 1}", (x, 2.2, z), (0.4, 4.4, 0.4), "l2_canopy"))
    for i, x in enumerate((-3, 3)):
        kids.append(solid(f"Island{i + 1}", (x, 0.1, 0), (1.2, 0.2, 5.0), "prop_concrete", closed=False))
        for j, z in enumerate((-1.5, 1.5)):
            kids.append(solid(f"Pump{i * 2 + j + 1}", (x, 0.95, z), (0.7, 1.5, 0.5), "l2_pump", closed=False))
    station = obj("PetrolStation", (22, 0, -30), children=kids)
    kiosk = building("Kiosk", (35, 0, -30), 8, 12, 4.0, "l2_plaster", "l2_roof",
                     windows=[("left", -2.5, 3.5, 1.6, 0.8, "l2_window"), ("left", 2.5, 2.0, 1.6, 0.8, "l2_window")],
                     doors=[("left", 0, 1.4, 2.3, 0, "prop_glass_dark")])
    sign = obj("PriceSign", (10, 0, -47), tag="Wall", comps=[{"type": "BoxCollider", "center": [0, 2.5, 0], "size": [0.4, 5, 0.4]}],
               children=[visual("Pole", (0, 2.5, 0), (0.3, 5, 0.3), "prop_metal_dark"),
                         visual("Board", (0, 5.6, 0), (0.3, 1.6, 2.4), "l2_sign", shadows=False)])
    return [station, kiosk, sign, inst("props/car_white", "PumpCar", (22, 0, -31), 0),
            inst("props/barrier", "ForecourtBarrier1", (14, 0, -14.5), 90), inst("props/barrier", "ForecourtBarrier2", (30, 0, -14.5), 90)]


def street_props():
    cars = [("red", -3.6, -46, 180), ("grey", -3.6, -20, 175), ("blue", 3.6, -36, 0), ("white", -3.6, 30, 180),
            ("yellow", 3.6, 40, 4), ("grey", 3.6, 26, 0), ("blue", -30, 12, 80), ("red", 2, 11, 35),
            ("white", 28, 14, 95), ("grey", -44, 16, 88), ("yellow", -26, -36, 20), ("red", 44, 34, 140)]
    items = [inst(f"props/car_{c}", f"Car{i + 1}", (x, 0, z), yaw) for i, (c, x, z, yaw) in enumerate(cars)]
    items += [inst("props/barrier", "Barrier1", (-2, 0, 24), 10), inst("props/barrier", "Barrier2", (2.2, 0, 24.6), -15),
              inst("props/barrier", "Barrier3", (-24, 0, 13), 90)]
    lamps = [(-7.4, -48), (-7.4, -28), (-7.4, -6), (7.4, -2), (-7.4, 28), (7.4, 30), (-7.4, 50), (7.4, 50),
             (-30, 5.6), (30, 20.4), (-50, 20.4), (50, 5.6)]
    for i, (x, z) in enumerate(lamps):
        yaw = 90 if x < -7 else -90 if x > 7 else 0
        if abs(x) > 20:
            yaw = 0 if z < 13 else 180
        items.append(inst("props/lamp_post_warm", f"Lamp{i + 1}", (x, 0.15, z), yaw))
    for i, (x, z, yaw) in enumerate(((-20, -42, 90), (-20, -28, 90), (-20, -12, 90), (-20, 36, 90), (20, 34, 90), (20, -1, 90))):
        items.append(inst("props/dumpster", f"Dumpster{i + 1}", (x, 0, z), yaw))
    for i, (x, z, yaw) in enumerate(((-7.2, -16, 90), (7.2, 44, -90), (-40, 40, 0), (-36, 46, 180))):
        items.append(inst("props/bench", f"Bench{i + 1}", (x, 0.15 if abs(x) < 10 else 0, z), yaw))
    crates = [(-22, -36, 0), (-23, -20, 30), (22, 26, 10), (-24, 28, 5)]
    for i, (x, z, yaw) in enumerate(crates):
        items.append(inst("props/crate_stack" if i % 2 else "props/pallets", f"BackCrates{i + 1}", (x, 0, z), yaw))
    return obj("StreetProps", children=items)


def back_yards():
    out = []
    out += fence_path("YardFenceWest", [(-24, -58), (-24, -16)], "l2_fence", height=1.6, gaps=[(0, 8, 12), (0, 26, 30)])
    out += fence_path("YardFenceWest2", [(-24, -12), (-24, 4), (-40, 4)], "l2_fence", height=1.6, gaps=[(0, 6, 10), (1, 6, 10)])
    out += fence_path("YardFenceEast", [(44, -58), (44, -10), (58, -10)], "l2_fence", height=1.6, gaps=[(0, 20, 24), (1, 4, 8)])
    out += fence_path("YardFenceNorthEast", [(24, 22), (24, 56)], "l2_fence", height=1.6, gaps=[(0, 12, 16)])
    houses = [
        building("HouseWest1", (-42, 0, -40), 10, 8, 4.0, "l2_plaster", "l2_roof",
                 windows=[("right", -2, 1.4, 1.2, 1.2, "l2_window"), ("right", 2, 1.4, 1.2, 1.2, "prop_glass_dark")]),
        building("HouseWest2", (-44, 0, -16), 9, 9, 4.5, "l2_brick_tan", "l2_roof",
                 windows=[("right", 0, 1.4, 1.2, 1.2, "l2_window")]),
        building("Garage", (-44, 0, 36), 8, 7, 3.4, "prop_concrete", "l2_roof",
                 doors=[("right", 0, 3.0, 2.6, 0, "prop_metal_dark")]),
        building("HouseEast1", (40, 0, 40), 10, 9, 4.0, "l2_plaster_blue", "l2_roof",
                 windows=[("left", -2, 1.4, 1.2, 1.2, "l2_window"), ("left", 2, 1.4, 1.2, 1.2, "l2_window")]),
    ]
    trees = [(-34, 52), (-50, 52), (-30, 30), (-52, 4), (-54, -54), (52, 54), (34, 52), (54, 24), (54, -30), (-34, -52)]
    out += houses
    out += [inst("props/tree_round" if i % 2 else "props/tree_pine", f"Tree{i + 1}", (x, 0, z), i * 37) for i, (x, z) in enumerate(trees)]
    return obj("BackYards", children=out)


def bounds():
    b = [bound("BoundNorth", (-60, 60), (60, 60)), bound("BoundSouth", (-60, -60), (60, -60)),
         bound("BoundWest", (-60, -60), (-60, 60)), bound("BoundEast", (60, -60), (60, 60))]
    return obj("Bounds", children=b)


def skyline():
    # Rooftops beyond the bounds, only to be seen in the fog: three sizes of block, instanced.
    out = []
    sizes = ((8.5, 7, 8.5), (8.5, 10, 8.5), (8.5, 13, 8.5))
    walls = ("l2_plaster", "l2_brick_red", "l2_brick_tan", "l2_plaster_blue")
    for i in range(16):
        x = -75 + i * 10
        for side, z in (("N", 72), ("S", -72)):
            s = sizes[i * 7 % 3]
            out.append(visual(f"Far{side}{i + 1}", (x, s[1] / 2, z), s, walls[i % 4], static=False, shadows=False))
    for i in range(12):
        z = -55 + i * 10
        for side, x in (("W", -72), ("E", 72)):
            s = sizes[i * 5 % 3]
            out.append(visual(f"Far{side}{i + 1}", (x, s[1] / 2, z), s, walls[(i + 1) % 4], static=False, shadows=False))
    return obj("Skyline", children=out)


SPAWNS = [(-55, 18), (-55, -12), (-55, -42), (55, 18), (55, -14), (55, -42), (-30, -57.5), (0, -57), (30, -56)]


def scene():
    import common
    settings = {
        "render": {"ambient": "#4c4f72", "ambientGround": "#2c2a2a", "fogColor": "#6a607a", "fogStart": 22,
                   "fogEnd": FOG_END, "skyTop": "#1a1d3e", "skyHorizon": "#8a6a80"},
        "navigation": common.NAV_SETTINGS,
    }
    objects = [
        {"template": "state/GameController"},
        obj("Sun", rot=(10, -35, 0), comps=[{"type": "Light", "color": "#c8a0b8", "intensity": 0.95, "shadows": "Soft", "shadowStrength": 0.65}]),
        obj("Ambience", comps=[{"type": "AudioSource", "clip": "ambience_level2", "loop": True, "playOnAwake": True,
                                "spatial": False, "volume": 0.5}]),
        streets(), apron("l2_ground", -0.03), bounds(),
        obj("Shops", children=[shop(i, *s) for i, s in enumerate(SHOPS)]),
        *petrol_station(), street_props(), back_yards(), skyline(),
    ]
    return settings, objects


LEVEL = dict(name="Level2", start=START, start_yaw=START_YAW, fog_end=FOG_END, spawns=SPAWNS, base_y=0.0,
             header="Level 2: the small town at nightfall.")
