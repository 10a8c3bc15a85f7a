"""Level1: a farmstead at dusk. A creek runs north-south east of the yard; the cart bridge and a
footbridge cross it to the fields. West of it: farmhouse, barn, the shed one can walk into, the
fenced tool yard. The player starts in the yard looking east-north-east over the bridge."""
import math

import water

from common import (apron, bound, building, fence_path, gable_roof, inst, material, obj, open_building, solid, spawn_points,
                    visual)

material("l1_grass", "Ground", "#56603a", "noise", 0.25, comment="Dusk meadow grass")
material("l1_dirt", "Ground", "#75583a", "noise", 0.4, comment="Trodden farmyard dirt")
material("l1_mud", "Ground", "#2f261d", "noise", 0.5, comment="Creek bed mud")
material("l1_crop", "Ground", "#a08a3c", "noise", 1.5, comment="Wheat rows")
material("l1_barn_red", "Wood", "#7e2f24", "planks", 0.8, comment="Barn boards, old red")
material("l1_shed_planks", "Wood", "#86623e", "planks", 1.0, comment="Shed boards")
material("l1_fence", "Wood", "#6b5238", "planks", 1.5, comment="Fence posts and rails")
material("l1_bridge", "Wood", "#5e4630", "planks", 1.2, comment="Bridge planks")
material("l1_roof_tin", "Wall", "#5c5552", "metal", 0.8, comment="Tin roof")
material("l1_roof_shingle", "Wood", "#3f3430", "planks", 2.0, comment="Shingle roof")
material("l1_stone", "Wall", "#8a8276", "bricks", 0.7, comment="Farmhouse stone")
material("l1_window", "Wall", "#ffcf8a", emission="#e08a3a", comment="Lit farmhouse window")
material("l1_hills", "Ground", "#3f4a32", "noise", 0.1, comment="Far hills")
material("l1_tractor", "Wall", "#8c7a2a", "metal", 1.0, comment="Tractor paint")

START = (-16.0, 0.0, -6.0)
START_YAW = 62.0
FOG_END = 85.0

CREEK_X0, CREEK_X1 = 12.0, 18.0
BRIDGE_Z, BRIDGE_W = 6.0, 4.0
FOOT_Z, FOOT_W = -40.0, 2.0


def ground():
    g = [
        solid("GroundWest", ((-60 + CREEK_X0) / 2, -0.5, 0), (60 + CREEK_X0, 1, 120), "l1_grass", closed=False),
        solid("GroundEast", ((60 + CREEK_X1) / 2, -0.5, 0), (60 - CREEK_X1, 1, 120), "l1_grass", closed=False),
        visual("CreekBed", ((CREEK_X0 + CREEK_X1) / 2, -1.6, 0), (CREEK_X1 - CREEK_X0 + 0.2, 0.2, 130), "l1_mud"),
        water.level1_creek((CREEK_X0 + CREEK_X1) / 2, -0.45, 120 + 20, CREEK_X1 - CREEK_X0),
        visual("YardDirt", (-26, 0.01, -4), (48, 60), "l1_dirt", shape="plane", shadows=False),
        visual("TrackDirt", (3, 0.012, BRIDGE_Z), (22, 4.5), "l1_dirt", shape="plane", shadows=False),
        visual("FieldTrack", (38, 0.012, BRIDGE_Z), (40, 4.5), "l1_dirt", shape="plane", shadows=False),
    ]
    # Hills beyond the fence line, under the fog.
    for i, (x, z, w, d) in enumerate(((0, 100, 260, 76), (0, -100, 260, 76), (100, 0, 76, 160), (-100, 0, 76, 160))):
        g.append(visual(f"Hills{i + 1}", (x, 2.5, z), (w, 9, d), "l1_hills", shape="heightfield", resolution=17,
                        frequency=4, seed=11 + i, shadows=False))
    return obj("Terrain", children=g)


def bounds():
    b = [bound("BoundNorth", (-60, 60), (60, 60)), bound("BoundSouth", (-60, -60), (60, -60)),
         bound("BoundWest", (-60, -60), (-60, 60)), bound("BoundEast", (60, -60), (60, 60))]
    # The creek banks: nobody wades the creek; the two bridges are the ways across.
    for side, x in (("West", CREEK_X0 - 0.1), ("East", CREEK_X1 + 0.1)):
        spans = [(-60, FOOT_Z - FOOT_W / 2), (FOOT_Z + FOOT_W / 2, BRIDGE_Z - BRIDGE_W / 2), (BRIDGE_Z + BRIDGE_W / 2, 60)]
        for k, (a, bz) in enumerate(spans):
            b.append(bound(f"Bank{side}{k + 1}", (x, a), (x, bz), height=1.6, thickness=0.2))
    return obj("Bounds", children=b)


def bridges():
    cx = (CREEK_X0 + CREEK_X1) / 2
    span = CREEK_X1 - CREEK_X0 + 2.0
    parts = [
        # Ramps up from both banks to a deck 0.5 m up, rails along both sides.
        solid("RampWest", (CREEK_X0 - 1.6, 0.25, 0), (BRIDGE_W, 0.5, 2.4), "l1_bridge", yaw=90, shape="ramp"),
        solid("RampEast", (CREEK_X1 + 1.6, 0.25, 0), (BRIDGE_W, 0.5, 2.4), "l1_bridge", yaw=-90, shape="ramp"),
        solid("Deck", (cx, 0.35, 0), (span - 1.4, 0.3, BRIDGE_W), "l1_bridge", closed=False),
        solid("RailNorth", (cx, 1.0, BRIDGE_W / 2 + 0.1), (span + 2, 1.0, 0.15), "l1_bridge", closed=False),
        solid("RailSouth", (cx, 1.0, -BRIDGE_W / 2 - 0.1), (span + 2, 1.0, 0.15), "l1_bridge", closed=False),
    ]
    for i, x in enumerate((CREEK_X0 + 0.3, cx, CREEK_X1 - 0.3)):
        for j, z in enumerate((-BRIDGE_W / 2 + 0.3, BRIDGE_W / 2 - 0.3)):
            parts.append(visual(f"Pile{i * 2 + j + 1}", (x, -0.8, z), (0.3, 1.6, 0.3), "l1_bridge", shape="cylinder", segments=6))
    foot = [
        solid("Planks", (cx, 0.1, 0), (span + 1.0, 0.2, FOOT_W), "l1_bridge", closed=False),
        solid("RailNorth", (cx, 0.7, FOOT_W / 2 + 0.08), (span + 1.0, 0.08, 0.1), "l1_fence", closed=False),
        solid("RailSouth", (cx, 0.7, -FOOT_W / 2 - 0.08), (span + 1.0, 0.08, 0.1), "l1_fence", closed=False),
    ]
    # The rails' colliders sit on posts; the gap under the thin rail is not walkable anyway (bank walls).
    for i, x in enumerate((CREEK_X0 - 0.4, cx, CREEK_X1 + 0.4)):
        for j, z in enumerate((-FOOT_W / 2 - 0.08, FOOT_W / 2 + 0.08)):
            foot.append(solid(f"Post{i * 2 + j + 1}", (x, 0.45, z), (0.12, 0.9, 0.12), "l1_fence", closed=False))
    return [obj("Bridge", (0, 0, BRIDGE_Z), children=parts), obj("Footbridge", (0, 0, FOOT_Z), children=foot)]


def farm_buildings():
    out = []
    win = "l1_window"
    out.append(building("Farmhouse", (-40, 0, -34), 12, 9, 4.0, "l1_stone", "l1_roof_shingle", yaw=8,
                        windows=[("front", -3.5, 1.2, 1.3, 1.4, win), ("front", 3.5, 1.2, 1.3, 1.4, win),
                                 ("right", 0, 1.2, 1.3, 1.4, win)],
                        doors=[("front", 0, 1.2, 2.2, 0, "prop_wood_dark")],
                        extras=[solid("Chimney", (3.5, 4.0, 1.5), (0.9, 4.0, 0.9), "l1_stone")]))
    out.append(building("Barn", (-42, 0, 24), 11, 15, 6.0, "l1_barn_red", "l1_roof_tin", yaw=-4,
                        doors=[("right", 0, 4.0, 4.2, 0, "prop_wood_dark")],
                        windows=[("right", 0, 1.4, 1.0, 4.8, "prop_wood_dark")]))
    # The shed: walk-in, door to the south, a workbench and crates inside.
    inside = [
        solid("Workbench", (0, 0.45, 1.9), (3.0, 0.9, 0.9), "prop_wood_dark", closed=False),
        inst("props/crate", "Crate1", (-2.3, 0, 1.4)),
        inst("props/drum_rust", "Drum1", (2.5, 0, -1.3)),
        visual("Lamp", (0, 2.4, -2.65), (0.3, 0.3, 0.3), "prop_lamp_warm", shape="sphere", shadows=False),
    ]
    out.append(open_building("Shed", (-12, 0, 24), 7, 5.5, 3.0, "l1_shed_planks", "l1_roof_tin",
                             doors=[("front", 0, 2.2)], children=inside))
    return out


def tool_yard():
    # Fenced yard north of the shed with a gate to the south and one to the east.
    pts = [(-4, 32), (-4, 52), (16 - 6, 52), (10, 32), (-4, 32)]
    items = fence_path("ToolYardFence", pts, "l1_fence", gaps=[(3, 4, 8), (2, 6, 10)])
    tractor = obj("Tractor", (4, 0, 44), (0, 25, 0), tag="Wall", comps=[
        {"type": "BoxCollider", "center": [0, 1.1, 0], "size": [2.2, 2.2, 3.8]}], children=[
        visual("Body", (0, 1.0, 0.6), (1.2, 1.0, 2.4), "l1_tractor"),
        visual("Cab", (0, 2.0, -0.7), (1.5, 1.4, 1.4), "prop_glass_dark"),
        visual("WheelBL", (-0.95, 0.8, -0.8), (1.6, 0.5, 1.6), "prop_tyre", rot=(0, 0, 90), shape="cylinder", segments=12),
        visual("WheelBR", (0.95, 0.8, -0.8), (1.6, 0.5, 1.6), "prop_tyre", rot=(0, 0, 90), shape="cylinder", segments=12),
        visual("WheelFL", (-0.8, 0.45, 1.4), (0.9, 0.3, 0.9), "prop_tyre", rot=(0, 0, 90), shape="cylinder", segments=10),
        visual("WheelFR", (0.8, 0.45, 1.4), (0.9, 0.3, 0.9), "prop_tyre", rot=(0, 0, 90), shape="cylinder", segments=10)])
    items += [
        tractor,
        solid("ToolRack", (-2.8, 1.0, 42), (0.5, 2.0, 4.0), "prop_wood_dark", closed=False),
        solid("Workbench", (0.5, 0.45, 50.6), (3.2, 0.9, 1.0), "prop_wood_dark", closed=False),
        inst("props/crate_stack", "Crates1", (7, 0, 36), 20),
        inst("props/drum_rust", "Drum1", (-2.5, 0, 35)),
        inst("props/drum_blue", "Drum2", (-1.8, 0, 35.8)),
        inst("props/drum_rust", "Drum3", (8.5, 0, 49)),
        inst("props/pallets", "Pallets1", (5, 0, 50.5)),
        obj("WaterTank", (-1, 0, 46), tag="Wall", comps=[
            {"type": "CapsuleCollider", "center": [0, 1.4, 0], "radius": 1.1, "height": 2.8, "direction": 1}], children=[
            visual("Tank", (0, 1.4, 0), (2.2, 2.8, 2.2), "prop_metal_dark", shape="cylinder", segments=14)]),
    ]
    return obj("ToolYard", children=items)


def fences_and_fields():
    out = []
    # Paddock fences in the yard, with gaps to walk through.
    out += fence_path("YardFence", [(-54, -14), (-26, -14), (-26, 6)], "l1_fence", gaps=[(0, 12, 16), (1, 8, 12)])
    out += fence_path("PaddockFence", [(-30, 40), (-20, 40), (-20, 54)], "l1_fence", gaps=[(1, 5, 9)])
    # The fields east of the creek: wheat in rows, fenced in parts, hay and a scarecrow.
    fields = []
    for f, (x0, z0, x1, z1) in enumerate(((24, 12, 54, 50), (24, -52, 54, -4))):
        rows = int((z1 - z0) / 2.2)
        for i in range(rows):
            z = z0 + 1 + i * 2.2
            fields.append(visual(f"Field{f + 1}Row{i + 1}", ((x0 + x1) / 2, 0.35, z), (x1 - x0, 0.7, 0.9), "l1_crop",
                                 shape="taperedBox", taper=(1, 0.4), shadows=False, static=False))
    out.append(obj("Fields", children=fields))
    out += fence_path("FieldFenceNorth", [(22, 10), (22, 54), (56, 54)], "l1_fence", gaps=[(0, 10, 14), (0, 28, 32), (1, 14, 18)])
    out += fence_path("FieldFenceSouth", [(22, 2), (22, -54), (56, -54)], "l1_fence", gaps=[(0, 14, 18), (0, 36, 40), (1, 20, 24)])
    hay = [(30, 8, 0), (33, 9, 30), (46, 1, 80), (40, -2, 10), (28, -56.5, 0), (50, 57, 60), (26, 30, 90), (36, -26, 90)]
    for i, (x, z, yaw) in enumerate(hay):
        out.append(inst("props/hay_bale" if i % 2 == 0 else "props/hay_block", f"Hay{i + 1}", (x, 0, z), yaw))
    scarecrow = obj("Scarecrow", (38, 0, 31), tag="Wood", comps=[{"type": "BoxCollider", "center": [0, 1.0, 0], "size": [0.3, 2.0, 0.3]}],
                    children=[visual("Pole", (0, 1.1, 0), (0.12, 2.2, 0.12), "prop_wood_dark"),
                              visual("Arms", (0, 1.7, 0), (1.6, 0.1, 0.1), "prop_wood_dark"),
                              visual("Coat", (0, 1.45, 0), (0.6, 0.7, 0.3), "l1_barn_red", shape="taperedBox", taper=(1.3, 1.2)),
                              visual("Head", (0, 2.1, 0), (0.34, 0.34, 0.34), "prop_hay", shape="sphere", segments=8)])
    out.append(scarecrow)
    return out


def trees():
    spots = [(-56, -56), (-50, -52), (-56, -6), (-55, 8), (-30, 56), (-52, 56), (-8, 57), (4, 56), (20, 58), (57, 20),
             (57, -30), (57, 57), (57, -57), (-20, -57), (10, -56), (6, -30), (8, 20), (-4, 12), (20, -20), (20, 30)]
    out = []
    for i, (x, z) in enumerate(spots):
        out.append(inst("props/tree_pine" if i % 3 else "props/tree_round", f"Tree{i + 1}", (x, 0, z), (i * 47) % 360))
    return obj("Trees", children=out)


def yard_props():
    items = [
        inst("props/hay_block", "YardHay1", (-30, 0, -20), 10),
        inst("props/crate_stack", "YardCrates1", (-22, 0, -24), -15),
        inst("props/drum_rust", "YardDrum1", (-33, 0, -28)),
        inst("props/pallets", "YardPallets1", (-6, 0, -18), 30),
        inst("props/crate", "YardCrate1", (-4, 0, 2), 15),
        inst("props/hay_bale", "YardHay2", (-34, 0, 8), 70),
        solid("Cart", (-28, 0.5, 4), (1.8, 1.0, 3.2), "prop_wood_dark", yaw=35, closed=False),
        solid("Trough", (-19, 0.35, 36), (3.0, 0.7, 0.9), "prop_concrete", closed=False),
        solid("Woodpile", (-16.5, 0.6, 27.5), (0.9, 1.2, 3.0), "prop_wood_dark", closed=False),
        obj("YardLamp", (-34, 0, -26), children=[
            visual("Pole", (0, 2, 0), (0.16, 4, 0.16), "prop_wood_dark", shape="cylinder", segments=6),
            visual("Glow", (0, 4.1, 0), (0.4, 0.4, 0.4), "prop_lamp_warm", shape="sphere", shadows=False)]),
    ]
    return obj("YardProps", children=items)


def cameras():
    # The four overview cameras, high over four parts of the farm; a mission opens on the one
    # nearest its area (tools/levels/missions.py).
    def cam(name, pos, pitch, yaw):
        return obj(name, pos, (pitch, yaw, 0), active=False,
                   comps=[{"type": "Camera", "fieldOfView": 55, "farClipPlane": 200, "depth": 1}])
    return obj("SceneCameras", children=[
        cam("camShed", (-14, 10, 0), 22, 340),     # the shed, the barn and the paddock to the north-west
        cam("camFences", (-14, 10, -6), 25, 225),  # the yard's fences and the farmhouse to the south-west
        cam("camBridge", (2, 10, 2), 20, 90),      # the bridge and the fields over the creek
        cam("camTools", (8, 10, 18), 25, 355),     # the tool yard to the north
    ])


SPAWNS = [(-55, -45), (-55, -15), (-55, 15), (-55, 45), (-30, 55), (-22, 55), (-30, -55), (0, -55), (30, -57),
          (52, -50)]


def scene():
    import common
    settings = {
        "render": {"ambient": "#5d5a7c", "ambientGround": "#3a3026", "fogColor": "#c4866a", "fogStart": 25,
                   "fogEnd": FOG_END, "skyTop": "#27295a", "skyHorizon": "#e0905e"},
        "navigation": common.NAV_SETTINGS,
    }
    objects = [
        {"template": "state/GameController"},
        obj("Sun", rot=(14, 62, 0), comps=[{"type": "Light", "color": "#ffb283", "intensity": 1.2, "shadows": "Soft", "shadowStrength": 0.7}]),
        obj("Ambience", comps=[{"type": "AudioSource", "clip": "ambience_level1", "loop": True, "playOnAwake": True,
                                "spatial": False, "volume": 0.5}]),
        ground(), apron("l1_grass", -0.03), bounds(), *bridges(), *farm_buildings(), tool_yard(), *fences_and_fields(), yard_props(), trees(),
        cameras(),
    ]
    return settings, objects


LEVEL = dict(name="Level1", start=START, start_yaw=START_YAW, fog_end=FOG_END, spawns=SPAWNS, base_y=0.0,
             header="Level 1: the farmstead at dusk.")
