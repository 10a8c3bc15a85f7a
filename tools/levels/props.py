"""Props shared by the levels, written as templates under assets/templates/props/. Each prop's root
carries its collider and the surface tag of what it is made of; the parts below it only draw."""
import common
from common import box_collider, material, obj, storey_colliders, write_json


def visual(*args, **kw):
    # Props repeat: drawn instanced by mesh (one draw call for every copy in view) rather than
    # merged into the static batches, which cost a call per material and area.
    kw.setdefault("static", False)
    return common.visual(*args, **kw)

# Shared materials (the levels add their own).
material("prop_crate", "Wood", "#8c6a42", "planks", 1.5, comment="Crate boards")
material("prop_wood_dark", "Wood", "#4e3a28", "planks", 1.0, comment="Dark weathered wood")
material("prop_drum_rust", "Wall", "#7a3b22", "metal", 1.5, comment="Rusty oil drum")
material("prop_drum_blue", "Wall", "#2f4f72", "metal", 1.5, comment="Blue oil drum")
material("prop_metal_dark", "Wall", "#3a3d42", "metal", 2.0, comment="Dark painted steel")
material("prop_concrete", "Wall", "#7d7a74", "noise", 1.0, comment="Weathered concrete")
material("prop_tyre", "Wall", "#1c1c1e", "noise", 2.0, comment="Tyre rubber")
material("prop_glass_dark", "Wall", "#1f2a33", comment="Dark car glass")
material("prop_lamp_warm", "Wall", "#ffd9a0", emission="#ffb050", comment="Warm lamp glow")
material("prop_lamp_cold", "Wall", "#dfe8ff", emission="#a8c0ff", comment="Cold lamp glow")
material("prop_bark", "Wood", "#4a3626", "planks", 0.8, comment="Tree bark")
material("prop_leaves", "Wood", "#33452b", "noise", 0.7, comment="Dark foliage")
material("prop_leaves_dry", "Wood", "#5b5a2c", "noise", 0.7, comment="Dry foliage")
material("prop_hay", "Wood", "#b89a52", "noise", 2.0, comment="Hay bale")
material("prop_dumpster", "Wall", "#2e5a3a", "metal", 1.0, comment="Green dumpster")
material("prop_net", "Wood", "#3e5244", "noise", 3.0, comment="Heaped fishing net")
material("prop_net_float", "Wall", "#d0682c", comment="Net float, orange")
material("prop_fishbox_blue", "Wall", "#3a6c9e", "noise", 2.0, comment="Plastic fish box, blue")
material("prop_fishbox_white", "Wall", "#b4bab6", "noise", 2.0, comment="Plastic fish box, white")

CAR_COLOURS = {"red": "#8e2a24", "blue": "#2c4a78", "white": "#c9c6bd", "yellow": "#c09a2a", "grey": "#5c6066"}
CONTAINER_COLOURS = {"red": "#8a2e24", "blue": "#2a4a78", "green": "#2f5a3a", "orange": "#b0602a", "grey": "#666b70"}
for k, c in CAR_COLOURS.items():
    material(f"prop_car_{k}", "Wall", c, "metal", 0.5, comment=f"Car paint, {k}")
for k, c in CONTAINER_COLOURS.items():
    material(f"prop_container_{k}", "Wall", c, "metal", 0.6, comment=f"Shipping container, {k}")

HEADER = "{what} (prop template, written by tools/levels/build_levels.py)."


def templates():
    t = {}
    t["crate"] = ("A wooden crate, 1 m; cover for a crouching man, no more", obj("Crate", tag="Wood", comps=[
        box_collider((1, 1, 1), (0, 0.5, 0))], children=[visual("Box", (0, 0.5, 0), (1, 1, 1), "prop_crate")]))
    t["crate_stack"] = ("Three crates stacked two and one", obj("CrateStack", tag="Wood", comps=[
        box_collider((2.1, 1, 1), (0, 0.5, 0)), box_collider((1, 1, 1), (0.3, 1.5, 0))], children=[
        visual("Box1", (-0.53, 0.5, 0), (1, 1, 1), "prop_crate", yaw=4),
        visual("Box2", (0.53, 0.5, 0), (1, 1, 1), "prop_crate", yaw=-3),
        visual("Box3", (0.3, 1.5, 0), (1, 1, 1), "prop_crate", yaw=12)]))
    for colour in ("rust", "blue"):
        t[f"drum_{colour}"] = (f"An oil drum ({colour})", obj("Drum", tag="Wall", comps=[
            {"type": "CapsuleCollider", "center": [0, 0.45, 0], "radius": 0.3, "height": 0.9, "direction": 1}],
            children=[visual("Body", (0, 0.45, 0), (0.6, 0.9, 0.6), f"prop_drum_{colour}", shape="cylinder", segments=12)]))
    t["hay_bale"] = ("A round hay bale lying on its side", obj("HayBale", tag="Wood", comps=[
        box_collider((1.5, 1.5, 1.3), (0, 0.75, 0))], children=[
        visual("Bale", (0, 0.75, 0), (1.5, 1.3, 1.5), "prop_hay", rot=(90, 0, 0), shape="cylinder", segments=14)]))
    t["hay_block"] = ("Square hay bales, two high", obj("HayBlock", tag="Wood", comps=[
        box_collider((2.4, 1.6, 1.2), (0, 0.8, 0))], children=[
        visual("Low", (0, 0.4, 0), (2.4, 0.8, 1.2), "prop_hay"),
        visual("High", (0.2, 1.2, 0), (1.2, 0.8, 1.1), "prop_hay", yaw=8)]))
    t["pallets"] = ("A stack of wooden pallets", obj("Pallets", tag="Wood", comps=[
        box_collider((1.2, 0.9, 1.0), (0, 0.45, 0))], children=[
        visual("Stack", (0, 0.45, 0), (1.2, 0.9, 1.0), "prop_wood_dark")]))
    t["tree_pine"] = ("A pine: trunk collider, foliage above head height", obj("Pine", tag="Wood", comps=[
        {"type": "CapsuleCollider", "center": [0, 2, 0], "radius": 0.3, "height": 4, "direction": 1}], children=[
        visual("Trunk", (0, 1.5, 0), (0.45, 3, 0.45), "prop_bark", shape="cylinder", segments=7),
        visual("Low", (0, 3.6, 0), (3.6, 3.2, 3.6), "prop_leaves", shape="taperedBox", taper=(0.1, 0.1)),
        visual("High", (0, 5.8, 0), (2.4, 2.6, 2.4), "prop_leaves", shape="taperedBox", taper=(0.05, 0.05))]))
    t["tree_round"] = ("A leafy tree", obj("Tree", tag="Wood", comps=[
        {"type": "CapsuleCollider", "center": [0, 1.6, 0], "radius": 0.35, "height": 3.2, "direction": 1}], children=[
        visual("Trunk", (0, 1.6, 0), (0.5, 3.2, 0.5), "prop_bark", shape="cylinder", segments=7),
        visual("Crown", (0, 4.4, 0), (4.2, 3.4, 4.2), "prop_leaves_dry", shape="sphere", segments=8),
        visual("Crown2", (0.8, 5.2, 0.5), (2.6, 2.2, 2.6), "prop_leaves", shape="sphere", segments=8)]))
    for glow in ("warm", "cold"):
        t[f"lamp_post_{glow}"] = (f"A street lamp ({glow} light)", obj("LampPost", tag="Wall", comps=[
            {"type": "CapsuleCollider", "center": [0, 2.5, 0], "radius": 0.12, "height": 5, "direction": 1}], children=[
            visual("Pole", (0, 2.5, 0), (0.16, 5, 0.16), "prop_metal_dark", shape="cylinder", segments=6),
            visual("Arm", (0, 4.95, 0.5), (0.1, 0.1, 1.1), "prop_metal_dark"),
            visual("Head", (0, 4.85, 1.0), (0.5, 0.2, 0.35), "prop_metal_dark"),
            visual("Glow", (0, 4.72, 1.0), (0.4, 0.06, 0.26), f"prop_lamp_{glow}", shadows=False)]))
    t["bench"] = ("A park bench", obj("Bench", tag="Wood", comps=[box_collider((1.8, 0.9, 0.6), (0, 0.45, 0))], children=[
        visual("Seat", (0, 0.45, 0), (1.8, 0.08, 0.5), "prop_wood_dark"),
        visual("Back", (0, 0.75, 0.22), (1.8, 0.45, 0.06), "prop_wood_dark"),
        visual("LegL", (-0.75, 0.22, 0), (0.08, 0.44, 0.5), "prop_metal_dark"),
        visual("LegR", (0.75, 0.22, 0), (0.08, 0.44, 0.5), "prop_metal_dark")]))
    t["dumpster"] = ("A wheeled dumpster", obj("Dumpster", tag="Wall", comps=[box_collider((2.0, 1.4, 1.2), (0, 0.7, 0))], children=[
        visual("Bin", (0, 0.75, 0), (2.0, 1.3, 1.2), "prop_dumpster", shape="taperedBox", taper=(1.08, 1.1)),
        visual("Lid", (0, 1.45, -0.05), (2.1, 0.08, 1.3), "prop_metal_dark")]))
    t["bollard"] = ("A mooring bollard", obj("Bollard", tag="Wall", comps=[
        {"type": "CapsuleCollider", "center": [0, 0.4, 0], "radius": 0.25, "height": 0.8, "direction": 1}], children=[
        visual("Post", (0, 0.35, 0), (0.4, 0.7, 0.4), "prop_metal_dark", shape="cylinder", segments=10),
        visual("Cap", (0, 0.75, 0), (0.55, 0.12, 0.55), "prop_metal_dark", shape="cylinder", segments=10)]))
    t["barrier"] = ("A concrete road barrier", obj("Barrier", tag="Wall", comps=[box_collider((2.4, 0.9, 0.6), (0, 0.45, 0))], children=[
        visual("Block", (0, 0.45, 0), (2.4, 0.9, 0.7), "prop_concrete", shape="taperedBox", taper=(1, 0.4))]))
    t["net_heap"] = ("A heap of fishing net with its floats, knee high", obj("NetHeap", tag="Wood", comps=[
        box_collider((1.9, 0.55, 1.5), (0, 0.27, 0))], children=[
        visual("Heap", (0, 0.27, 0), (2.0, 0.55, 1.6), "prop_net", shape="taperedBox", taper=(0.6, 0.55)),
        visual("Fold", (0.2, 0.62, 0.05), (1.0, 0.22, 0.8), "prop_net", yaw=25, shape="taperedBox", taper=(0.5, 0.5)),
        visual("Float1", (-0.72, 0.42, 0.48), (0.24, 0.24, 0.24), "prop_net_float", shape="sphere", segments=6),
        visual("Float2", (0.42, 0.76, -0.18), (0.24, 0.24, 0.24), "prop_net_float", shape="sphere", segments=6),
        visual("Float3", (0.86, 0.3, 0.52), (0.24, 0.24, 0.24), "prop_net_float", shape="sphere", segments=6)]))
    # Fish boxes: two columns, three and two high, blue and white turn about.
    boxes = []
    for col, (bx, high) in enumerate(((-0.4, 3), (0.4, 2))):
        for row in range(high):
            paint = "prop_fishbox_blue" if (row + col) % 2 == 0 else "prop_fishbox_white"
            boxes.append(visual(f"Box{len(boxes) + 1}", (bx, 0.15 + row * 0.3, 0), (0.76, 0.28, 0.55), paint,
                                yaw=(row * 7 - col * 5) % 11 - 5))
    t["fish_boxes"] = ("Plastic fish boxes stacked in two columns", obj("FishBoxes", tag="Wall", comps=[
        box_collider((1.6, 0.6, 0.6), (0, 0.3, 0)), box_collider((0.8, 0.3, 0.6), (-0.4, 0.75, 0))], children=boxes))
    for colour in CAR_COLOURS:
        paint = f"prop_car_{colour}"
        t[f"car_{colour}"] = (f"A parked saloon car ({colour}); its nose points along +z", obj("Car", tag="Wall", comps=[
            box_collider((1.9, 1.5, 4.3), (0, 0.75, 0))], children=[
            visual("Body", (0, 0.62, 0), (1.9, 0.7, 4.3), paint),
            visual("Cabin", (0, 1.2, -0.25), (1.7, 0.56, 2.3), "prop_glass_dark", shape="taperedBox", taper=(0.85, 0.7)),
            visual("Roof", (0, 1.5, -0.3), (1.5, 0.06, 1.5), paint),
            visual("WheelFL", (-0.85, 0.34, 1.35), (0.68, 0.25, 0.68), "prop_tyre", rot=(0, 0, 90), shape="cylinder", segments=10),
            visual("WheelFR", (0.85, 0.34, 1.35), (0.68, 0.25, 0.68), "prop_tyre", rot=(0, 0, 90), shape="cylinder", segments=10),
            visual("WheelBL", (-0.85, 0.34, -1.35), (0.68, 0.25, 0.68), "prop_tyre", rot=(0, 0, 90), shape="cylinder", segments=10),
            visual("WheelBR", (0.85, 0.34, -1.35), (0.68, 0.25, 0.68), "prop_tyre", rot=(0, 0, 90), shape="cylinder", segments=10)]))
    for colour in CONTAINER_COLOURS:
        paint = f"prop_container_{colour}"
        t[f"container_{colour}"] = (f"A 20 ft shipping container ({colour}), doors at +z", obj("Container", tag="Wall", comps=
            storey_colliders((2.44, 2.6, 6.06), 1.3), children=[
            visual("Box", (0, 1.3, 0), (2.44, 2.6, 6.06), paint),
            visual("Doors", (0, 1.3, 3.05), (2.3, 2.45, 0.05), "prop_metal_dark", shadows=False)]))
    return t


def write():
    for name, (what, tree) in templates().items():
        write_json(f"templates/props/{name}.json", tree, HEADER.format(what=what))
