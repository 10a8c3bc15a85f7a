"""Level3: the harbour at night. The quay (2 m above the water at 15.5) holds two warehouses (the
west one open, with doors north and south), rows and stacks of containers, a gantry crane and
lamp-lit lanes; three wooden piers run out north into the water with boats moored alongside and
barrels floating between them. The player starts on the quay looking north over the water."""
import math

import water
from common import bound, building, inst, material, obj, open_building, solid, visual

material("l3_quay", "Ground", "#54565a", "noise", 0.5, comment="Quay concrete")
material("l3_quay_edge", "Wall", "#6a6a66", "noise", 0.6, comment="Quay edge stones")
material("l3_planks", "Wood", "#5a4632", "planks", 1.2, comment="Pier decking")
material("l3_seabed", "Ground", "#0a1418", comment="Deep water bottom")
material("l3_warehouse", "Wall", "#5d646c", "metal", 0.5, comment="Corrugated warehouse walls")
material("l3_warehouse_roof", "Wall", "#33373d", "metal", 0.8, comment="Warehouse roof")
material("l3_crane", "Wall", "#b08a2a", "metal", 0.6, comment="Crane yellow")
material("l3_hull", "Wall", "#28323c", "metal", 0.6, comment="Boat hull")
material("l3_hull_red", "Wall", "#6a2622", "metal", 0.6, comment="Boat hull, red")
material("l3_window", "Wall", "#cfe0ff", emission="#6a8ad0", comment="Lit window, cold")
material("l3_lines", "Ground", "#b8a850", comment="Quay lane markings")
# The lamps' light on the ground: sodium-orange discs laid over the concrete, the wide one faint and
# the narrow one brighter, so each lamp leaves a pool that fades toward its edge.
material("l3_lamp_pool", "Ground", "#4a2c12", emission="#ff8c34", transparency=0.88, comment="Lamp light on the ground, edge")
material("l3_lamp_pool_core", "Ground", "#5a3818", emission="#ffa048", transparency=0.84, comment="Lamp light on the ground, centre")
material("l3_lamp_beam", "Wall", "#2a1a0a", emission="#ff9c48", transparency=0.965, comment="Lamp light in the night mist")

QUAY_Y = 17.5
WATER_Y = 15.5
QUAY_EDGE = 8.0
START = (0.0, QUAY_Y, -20.0)
START_YAW = 0.0
FOG_END = 75.0

# Piers: (name, x centre, width, length out from the quay edge)
PIERS = [("PierWest", -40.0, 8.0, 44.0), ("PierMiddle", 7.0, 6.0, 32.0), ("PierEast", 40.0, 8.0, 40.0)]


def land_and_water():
    y = QUAY_Y
    g = [
        solid("Quay", (0, y - 3, (QUAY_EDGE - 60) / 2), (120, 6, QUAY_EDGE + 60), "l3_quay", shadows=False),
        visual("Hinterland", (0, y - 0.03, -100), (400, 200), "l3_quay", shape="plane", shadows=False),
        water.level3_harbour(WATER_Y, 80, (320, 150)),
        visual("Seabed", (0, WATER_Y - 6, 80), (320, 150), "l3_seabed", shape="plane", shadows=False),
        visual("Kerb", (0, y + 0.1, QUAY_EDGE - 0.3), (120, 0.2, 0.6), "l3_quay_edge"),
    ]
    for i, x in enumerate(range(-50, 60, 12)):
        g.append(visual(f"Lane{i + 1}", (x, y + 0.01, -6), (5, 0.2), "l3_lines", shape="plane", shadows=False))
    # Breakwater and far shore, under the fog.
    g.append(visual("Breakwater", (0, WATER_Y + 1, 110), (240, 3, 8), "l3_quay_edge"))
    g.append(visual("FarShore", (0, WATER_Y + 4, 170), (400, 16, 60), "l3_quay_edge", shape="heightfield",
                    resolution=17, frequency=5, seed=3, shadows=False))
    return obj("Harbour", children=g)


def piers():
    out = []
    for name, x, w, length in PIERS:
        kids = [solid("Deck", (0, QUAY_Y - 0.2, length / 2), (w, 0.4, length), "l3_planks", closed=False)]
        for i in range(int(length / 6) + 1):
            z = 1.5 + i * 6
            for j, px in enumerate((-w / 2 + 0.3, w / 2 - 0.3)):
                kids.append(visual(f"Pile{i * 2 + j + 1}", (px, QUAY_Y - 2.9, min(z, length - 0.4)), (0.45, 5, 0.45),
                                   "l3_planks", shape="cylinder", segments=6))
        for i in range(int(length / 10)):
            for j, px in enumerate((-w / 2 + 0.4, w / 2 - 0.4)):
                kids.append(inst("props/bollard", f"Bollard{i * 2 + j + 1}", (px, QUAY_Y, 6 + i * 10)))
        kids.append(inst("props/crate_stack", "Crates", (w / 2 - 1.4, QUAY_Y, length * 0.6), 90))
        kids.append(inst("props/drum_blue", "Drum", (-w / 2 + 1.2, QUAY_Y, length * 0.35)))
        kids.append(inst("props/net_heap", "Nets", (-w / 2 + 0.9, QUAY_Y, length * 0.25), 90))
        kids.append(inst("props/fish_boxes", "FishBoxes", (w / 2 - 0.6, QUAY_Y, length * 0.2), 90))
        kids += pier_lamps(w, length)
        # Nobody steps off the pier: invisible rails along its sides and its end.
        kids += [bound("EdgeWest", (-w / 2, 0), (-w / 2, length), height=1.4, base=QUAY_Y, thickness=0.3),
                 bound("EdgeEast", (w / 2, 0), (w / 2, length), height=1.4, base=QUAY_Y, thickness=0.3),
                 bound("EdgeEnd", (-w / 2, length), (w / 2, length), height=1.4, base=QUAY_Y, thickness=0.3)]
        out.append(obj(name, (x, 0, QUAY_EDGE), children=kids))
    return out


def boats_and_floats():
    out = []
    boats = [("FishingBoat", -49.5, 30, "l3_hull_red", 5, 14), ("Tug", 15.5, 22, "l3_hull", 5.5, 12),
             ("Trawler", 31.5, 34, "l3_hull", 5, 16), ("Launch", -2, 26, "l3_hull_red", 3.5, 8)]
    for name, x, z, mat, w, l in boats:
        out.append(obj(name, (x, WATER_Y, z), comps=[water.floating(WATER_Y)], children=[
            visual("Hull", (0, 0.4, 0), (w, 2.4, l), mat, shape="taperedBox", taper=(1.25, 1.1)),
            visual("Cabin", (0, 2.4, -l * 0.15), (w * 0.6, 1.8, l * 0.35), "l3_warehouse"),
            visual("Window", (0, 2.7, -l * 0.15 + l * 0.175 + 0.03), (w * 0.5, 0.5, 0.05), "l3_window", shadows=False),
            visual("Mast", (0, 4.6, -l * 0.05), (0.2, 4.4, 0.2), "prop_metal_dark", shape="cylinder", segments=6)]))
    # Barrels bobbing in the water, floating at the water height.
    floats = [(-28, 14), (-24, 22), (-20, 17), (-12, 30), (18, 12), (22, 40), (26, 18), (52, 14), (-55, 12), (0, 44)]
    for i, (x, z) in enumerate(floats):
        out.append(obj(f"FloatingBarrel{i + 1}", (x, WATER_Y, z), (80 if i % 3 == 0 else 0, i * 41, 0),
                       comps=[water.floating(WATER_Y)], children=[
            visual("Barrel", (0, 0.15, 0), (0.6, 0.9, 0.6), "prop_drum_rust" if i % 2 else "prop_drum_blue",
                   shape="cylinder", segments=10, static=False)]))
    return obj("Moorings", children=out)


def warehouses():
    y = QUAY_Y
    inside = [inst("props/crate_stack", "Crates1", (-6, 0, -3), 15), inst("props/crate_stack", "Crates2", (5, 0, 3), -10),
              inst("props/pallets", "Pallets1", (-2, 0, 4)), inst("props/drum_rust", "Drum1", (8, 0, -4)),
              inst("props/container_grey", "Container1", (-9, 0, 3.5), 90),
              visual("Light1", (-5, 5.6, 0), (0.6, 0.1, 3), "prop_lamp_cold", shadows=False),
              visual("Light2", (5, 5.6, 0), (0.6, 0.1, 3), "prop_lamp_cold", shadows=False)]
    west = open_building("WarehouseWest", (-20, y, -42), 24, 16, 6.0, "l3_warehouse", "l3_warehouse_roof",
                         doors=[("back", -4, 5.0), ("front", 6, 4.0)], pitch=0.38, children=inside)
    east = building("WarehouseEast", (32, y, -45), 24, 14, 7.0, "l3_warehouse", "l3_warehouse_roof", pitch=0.38,
                    windows=[("back", -6, 3, 1.0, 5.0, "l3_window"), ("back", 6, 3, 1.0, 5.0, "l3_window")],
                    doors=[("back", 0, 5.0, 5.0, 0, "prop_metal_dark")])
    office = building("HarbourOffice", (-48, y, -20), 8, 10, 3.6, "prop_concrete", "l3_warehouse_roof",
                      windows=[("right", -2, 1.6, 1.2, 1.2, "l3_window"), ("right", 2, 1.6, 1.2, 1.2, "l3_window")],
                      doors=[("right", 0, 1.2, 2.2, 0, "prop_wood_dark")])
    return [west, east, office]


def containers():
    # (x, z, yaw, colour, stacked two high)
    rows = [(-34, -4, 0, "red", True), (-31, -4, 0, "blue", False), (-28, -4, 0, "green", True),
            (-12, -14, 90, "orange", False), (-12, -4, 90, "blue", True),
            (12, -18, 0, "green", False), (15, -18, 0, "red", True), (18, -18, 0, "grey", False),
            (26, -4, 90, "orange", True), (36, -4, 90, "blue", False), (46, -24, 0, "red", False), (49, -24, 0, "green", True),
            (-40, -30, 90, "grey", False), (4, -40, 90, "orange", False), (52, 0, 0, "blue", False)]
    out = []
    for i, (x, z, yaw, colour, two) in enumerate(rows):
        out.append(inst(f"props/container_{colour}", f"Container{i + 1}", (x, QUAY_Y, z), yaw))
        if two:
            top = "grey" if colour != "grey" else "red"
            out.append(inst(f"props/container_{top}", f"Container{i + 1}Top", (x, QUAY_Y + 2.6, z), yaw + 3))
    return obj("Containers", children=out)


def crane():
    y = QUAY_Y
    kids = []
    for i, (x, z) in enumerate(((-5, -2), (5, -2), (-5, 4), (5, 4))):
        kids.append(solid(f"Leg{i + 1}", (x, 6, z), (0.8, 12, 0.8), "l3_crane"))
    kids += [visual("BeamNorth", (0, 12.4, 4), (11, 0.9, 0.9), "l3_crane"), visual("BeamSouth", (0, 12.4, -2), (11, 0.9, 0.9), "l3_crane"),
             visual("Boom", (0, 13.2, 10), (1.2, 1.0, 30), "l3_crane"), visual("Cab", (0, 11.2, 1), (2.4, 2, 2.4), "prop_glass_dark"),
             visual("Cable", (0, 8.2, 16), (0.06, 9, 0.06), "prop_metal_dark", shadows=False),
             visual("Hook", (0, 3.6, 16), (0.6, 0.5, 0.3), "prop_metal_dark")]
    return obj("Crane", (-20, y, 1), children=kids)


# Lamp posts: (x, z, yaw of the arm). The head hangs 1 m out along the arm, and the pool of light
# lies under it. Along the quay front the arms reach back over the quay; out on the piers they
# reach in over the deck.
LAMPS = [(-52, 4, 180), (-22, 4, 180), (-2, 6.5, 180), (20, 4, 180), (31, 5, 180), (54, 4, 180),
         (-6, -8, 0), (-30, -20, 0), (12, -30, 0), (40, -30, 0), (-6, -52, 0), (46, -6, 0), (-46, -40, 0),
         (22, -48, 0)]
POOL_RADIUS = 6.0


def lamp(name, x, z, yaw, y=QUAY_Y):
    """A lamp post with its light: the pool on the ground and a faint cone through the mist."""
    hx, hz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    return obj(name, (x, y, z), children=[
        inst("props/lamp_post_warm", "Post", (0, 0, 0), yaw),
        visual("Pool", (hx, 0.02, hz), (POOL_RADIUS * 2, 0.02, POOL_RADIUS * 2), "l3_lamp_pool", shape="cylinder",
               segments=20, shadows=False, static=False),
        visual("PoolCore", (hx, 0.035, hz), (POOL_RADIUS, 0.02, POOL_RADIUS), "l3_lamp_pool_core", shape="cylinder",
               segments=16, shadows=False, static=False),
        visual("Beam", (hx, 2.36, hz), (2.6, 4.6, 2.6), "l3_lamp_beam", shape="taperedBox", taper=(0.12, 0.12),
               shadows=False, static=False)])


def pier_lamps(w, length):
    # Alternate sides, the arm reaching in over the deck.
    out = []
    for i, z in enumerate((length * 0.4, length - 4)):
        side = 1 if i % 2 == 0 else -1
        out.append(lamp(f"Lamp{i + 1}", side * (w / 2 - 0.25), z, -90 * side))
    return out


# What a working quay leaves lying about: (template, x, z, yaw). The row along the water stands
# between the bollards and the kerb, clear of the pier mouths; the rest keeps to walls and corners
# so the lanes between the containers stay open.
QUAY_CLUTTER = [
    # Along the water, west to east.
    ("props/net_heap", -57, 5.2, 10), ("props/fish_boxes", -47.5, 5.6, 0), ("props/drum_blue", -46, 5.8, 0),
    ("props/crate", -11.2, 6.4, 10),
    ("props/fish_boxes", -13, 6.2, -8), ("props/drum_rust", 13.2, 6.5, 0), ("props/crate_stack", 15, 6.0, 0),
    ("props/net_heap", 24, 5.4, 5), ("props/fish_boxes", 33.5, 6.2, 3), ("props/pallets", 47, 6.0, -10),
    ("props/drum_rust", 49.5, 6.0, 0), ("props/drum_blue", 50.3, 5.3, 0),
    # By the warehouses, the office and the south fence.
    ("props/pallets", -53, -17, 0), ("props/fish_boxes", -50, -14, 0), ("props/crate_stack", -4, -36, 90),
    ("props/pallets", 21, -39, 15), ("props/drum_blue", 45, -46, 0), ("props/drum_rust", 45.8, -46.9, 0),
    ("props/crate", 18, -56, 30), ("props/net_heap", -56, -46, 90), ("props/container_green", 50, -52, 0),
]


def quay_props():
    y = QUAY_Y
    items = [lamp(f"Lamp{i + 1}", x, z, yaw) for i, (x, z, yaw) in enumerate(LAMPS)]
    for i, x in enumerate((-50, -32, -20, -8, 20, 28, 52)):
        items.append(inst("props/bollard", f"Bollard{i + 1}", (x, y, QUAY_EDGE - 1.0)))
    stuff = [("props/crate_stack", -8, -26, 30), ("props/pallets", 8, -8, 0), ("props/drum_rust", 28, -12, 0),
             ("props/drum_blue", 29, -11, 0), ("props/crate", -44, -8, 20), ("props/pallets", 44, -12, 70),
             ("props/drum_rust", -36, -14, 0), ("props/barrier", 0, -50, 0), ("props/crate_stack", 20, -30, 80)]
    for i, (t, x, z, yaw) in enumerate(stuff + QUAY_CLUTTER):
        items.append(inst(t, f"Prop{i + 1}", (x, y, z), yaw))
    items += [inst("props/car_grey", "Van", (-34, y, -22), 90), inst("props/car_white", "Car1", (22, y, -34), 0)]
    return obj("QuayProps", children=items)


def bounds():
    y = QUAY_Y
    b = [bound("BoundSouth", (-60, -60), (60, -60), base=y), bound("BoundWest", (-60, -60), (-60, 60), base=y),
         bound("BoundEast", (60, -60), (60, 60), base=y)]
    # The quay edge, open where the piers join it.
    edges, start = [], -60.0
    for _, x, w, _ in PIERS:
        edges.append((start, x - w / 2))
        start = x + w / 2
    edges.append((start, 60.0))
    for i, (a, c) in enumerate(edges):
        b.append(bound(f"QuayEdge{i + 1}", (a, QUAY_EDGE + 0.15), (c, QUAY_EDGE + 0.15), height=1.4, base=y, thickness=0.3))
    return obj("Bounds", children=b)


SPAWNS = [(-56, -55), (-30, -56), (0, -56), (30, -56), (56, -55), (-56, -36), (56, -34), (-56, -8), (56, -12), (-35, -16)]


def scene():
    import common
    settings = {
        # A clear moonlit night: a cool sky light strong enough to pick out a figure across the quay,
        # mist that only starts past 25 m and a sky a shade lighter than the fog at the horizon, so
        # what walks out of the dark stands against it.
        "render": {"ambient": "#56689a", "ambientGround": "#343e56", "fogColor": "#223048", "fogStart": 26,
                   "fogEnd": FOG_END, "skyTop": "#070c1e", "skyHorizon": "#2e3c5c",
                   "gradeTint": "#e8f0ff", "gradeSaturation": 0.95, "gradeContrast": 1.1},
        "navigation": common.NAV_SETTINGS,
    }
    objects = [
        {"template": "state/GameController"},
        # The moon stands low in the south-east behind the start: what comes up the quay toward the
        # player is lit from the front, and the long shadows run out toward the water.
        obj("Moon", rot=(30, -35, 0), comps=[{"type": "Light", "color": "#a8bef0", "intensity": 1.1, "shadows": "Soft", "shadowStrength": 0.65}]),
        obj("Ambience", comps=[{"type": "AudioSource", "clip": "ambience_level3", "loop": True, "playOnAwake": True,
                                "spatial": False, "volume": 0.5}]),
        land_and_water(), bounds(), *piers(), boats_and_floats(), *warehouses(), containers(), crane(), quay_props(),
    ]
    return settings, objects


LEVEL = dict(name="Level3", start=START, start_yaw=START_YAW, fog_end=FOG_END, spawns=SPAWNS, base_y=QUAY_Y,
             header="Level 3: the harbour at night.")
