#!/usr/bin/env python3
"""Writes the pickups and what makes them move:

    assets/templates/items/AmmoBox.json      an olive ammunition crate with cartridges on top
    assets/templates/items/CashPickup.json   two bundles of bills and a gold coin
    assets/templates/items/HealthKit.json    a white case with a red cross
    assets/materials/item_*.json             their materials
    assets/clips/item_turn.json              the slow turn and bob of every pickup
    assets/controllers/item.json             the pickups' animator controller
    assets/clips/pickup_notice_*.json        the HUD cash notice popping up and lying hidden
    assets/controllers/pickup_notice.json    the notice's controller ("state" 1 shown, 0 hidden)
    assets/scenes/ItemLineup.json            the three pickups side by side at dusk, to look at

    python3 tools/items/build_items.py            # from the repository root

A pickup is a root with the `Item` (its flags and cash range), a trigger sphere on layer 10 (the
layer that meets the player alone; shots pass through it) and an animator that turns and bobs its
"Model" child. The model is built to read at arm's length on a phone: one strong silhouette and
colour each (olive and yellow for ammunition, green and gold for cash, white and red for health),
accents that glow a little and a few faint sparks rising around it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))
from common import obj, vec, write_json  # noqa: E402

GENERATED = "Written by tools/items/build_items.py; change it there, not here."

LAYER_PLAYER_ONLY = 10  # meets only the player's body (game/enemies/enemy_layers.h)
TRIGGER_RADIUS = 0.9    # metres: the player walking over or beside it takes it

# Cash paid by one pickup: a random amount from low to high - 1. With the zombies' cash chances
# (tools/enemies/build_zombies.py) a kill pays about 10 on average, so a good player affords the
# third weapon (1500) around the eighth wave of arena 1.
CASH_LOW, CASH_HIGH = 20, 46

MATERIALS = {
    "item_ammo_crate": ({"color": "#55613a", "texture": "metal", "textureScale": 6}, "Ammunition crate, olive steel"),
    "item_ammo_band": ({"color": "#f2c230", "emission": "#7a5a08"}, "Ammunition crate, the yellow band (glows a little)"),
    "item_ammo_brass": ({"color": "#d9a441", "texture": "metal", "textureScale": 10, "emission": "#4a3208"},
                        "Cartridge cases"),
    "item_ammo_tip": ({"color": "#b0603a", "emission": "#301404"}, "Bullet tips"),
    "item_cash_bill": ({"color": "#5fae52", "texture": "noise", "textureScale": 14, "emission": "#14400e"},
                       "Bank notes"),
    "item_cash_band": ({"color": "#f0ead0", "emission": "#3a382c"}, "The paper band round a bundle"),
    "item_cash_gold": ({"color": "#ffcf40", "texture": "metal", "textureScale": 8, "emission": "#8a6000"},
                       "A gold coin"),
    "item_health_case": ({"color": "#f2f2ee", "emission": "#2a2a2a"}, "Health kit, white case"),
    "item_health_cross": ({"color": "#e02828", "emission": "#b01010"}, "Health kit, the red cross (glows)"),
    "item_health_handle": ({"color": "#3a3a3e"}, "Health kit, handle and hinges"),
}


def mr(name, shape, size, mat, pos=(0, 0, 0), rot=None, shadows=True):
    c = {"type": "MeshRenderer", "mesh": {"shape": shape, "size": vec(*size)}, "material": mat}
    if not shadows:
        c["castShadows"] = False
    return obj(name, pos, rot, comps=[c])


def pieces(name, mat, parts, shadows=True):
    """Several primitives of one material as one mesh: [(shape, size, position, rotation)]."""
    ps = []
    for shape, size, pos, rot in parts:
        p = {"shape": shape, "size": vec(*size), "position": vec(*pos)}
        if rot:
            p["rotation"] = vec(*rot)
        ps.append(p)
    c = {"type": "MeshRenderer", "mesh": {"pieces": ps}, "material": mat}
    if not shadows:
        c["castShadows"] = False
    return obj(name, comps=[c])


def sparks(color):
    """A few faint additive sparks drifting up around the pickup: the glow that catches the eye."""
    return obj("Glow", comps=[{
        "type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "rateOverTime": 5,
        "startLifetime": 1.4, "startSpeed": 0.15, "startSize": 0.22, "sizeOverLifetime": [1, 0.3],
        "startColor": color, "endColor": color[:7] + "00", "gravity": -0.35, "shape": "Sphere", "radius": 0.3,
        "blend": "Additive", "maxParticles": 10}])


def ammo_model():
    w, h, d = 0.5, 0.3, 0.3
    rounds = []
    for i in range(4):
        x = -0.135 + i * 0.09
        rounds.append(("cylinder", (0.05, 0.13, 0.05), (x, h / 2 + 0.065, 0), None))
    tips = [("capsule", (0.046, 0.07, 0.046), (-0.135 + i * 0.09, h / 2 + 0.14, 0), None) for i in range(4)]
    return [
        pieces("Crate", "item_ammo_crate", [
            ("box", (w, h, d), (0, 0, 0), None),
            ("box", (w + 0.03, 0.04, d + 0.03), (0, h / 2 - 0.02, 0), None),  # the lid's rim
            ("box", (0.16, 0.03, 0.04), (0, h / 2 + 0.01, -d / 2 - 0.02), None),  # the latch
        ]),
        pieces("Band", "item_ammo_band", [
            ("box", (w + 0.012, 0.07, d + 0.012), (0, -0.02, 0), None),
        ], shadows=False),
        pieces("Rounds", "item_ammo_brass", rounds),
        pieces("Tips", "item_ammo_tip", tips, shadows=False),
    ]


def cash_model():
    bundle = (0.34, 0.07, 0.16)
    return [
        pieces("Bills", "item_cash_bill", [
            ("box", bundle, (0, -0.04, 0), None),
            ("box", bundle, (0.02, 0.035, 0.0), (0, 28, 0)),
        ]),
        pieces("Bands", "item_cash_band", [
            ("box", (0.06, bundle[1] + 0.01, bundle[2] + 0.01), (0, -0.04, 0), None),
            ("box", (0.06, bundle[1] + 0.01, bundle[2] + 0.01), (0.02, 0.035, 0), (0, 28, 0)),
        ], shadows=False),
        # A coin stands on edge above the bills, so it flashes as the pickup turns, beside a
        # little stack of them lying flat.
        pieces("Coins", "item_cash_gold", [
            ("cylinder", (0.2, 0.04, 0.2), (0.05, 0.19, 0), (90, 0, 0)),
            ("cylinder", (0.11, 0.025, 0.11), (-0.1, 0.085, 0.02), None),
            ("cylinder", (0.11, 0.025, 0.11), (-0.095, 0.11, 0.015), None),
        ]),
    ]


def health_model():
    w, h, d = 0.46, 0.32, 0.2
    t = 0.012  # how far the cross stands out of the case
    arm, bar = 0.2, 0.065
    cross = []
    for z in (d / 2 + t / 2, -d / 2 - t / 2):
        cross += [("box", (arm, bar, t), (0, 0, z), None), ("box", (bar, arm, t), (0, 0, z), None)]
    # and on top, flat, so it reads from above as well
    cross += [("box", (arm * 0.8, t, bar * 0.8), (0, h / 2 + t / 2, 0), None),
              ("box", (bar * 0.8, t, arm * 0.8), (0, h / 2 + t / 2, 0), None)]
    return [
        pieces("Case", "item_health_case", [
            ("box", (w, h, d), (0, 0, 0), None),
            ("box", (w + 0.02, 0.03, d + 0.02), (0, h * 0.18, 0), None),  # the lid's seam
        ]),
        pieces("Cross", "item_health_cross", cross, shadows=False),
        pieces("Handle", "item_health_handle", [
            ("box", (0.16, 0.03, 0.05), (0, h / 2 + 0.07, 0), None),
            ("box", (0.03, 0.07, 0.04), (-0.07, h / 2 + 0.035, 0), None),
            ("box", (0.03, 0.07, 0.04), (0.07, h / 2 + 0.035, 0), None),
        ]),
    ]


def pickup(name, item, model, spark_color, scale=1.0):
    model_obj = obj("Model", children=model)
    if scale != 1.0:
        model_obj["scale"] = [scale, scale, scale]
    root = obj(name, comps=[
        {"type": "SphereCollider", "isTrigger": True, "radius": TRIGGER_RADIUS},
        dict({"type": "Item"}, **item),
        {"type": "Animator", "controller": "item"},
        {"type": "AudioSource", "minDistance": 2, "maxDistance": 20},
    ], children=[model_obj, sparks(spark_color)])
    root["layer"] = LAYER_PLAYER_ONLY
    return root


ITEMS = {
    "AmmoBox": (dict(ammoBox=True), ammo_model, "#ffd24a70", 1.15,
                "An ammunition box: one clip's worth of reserve for each equipped firearm."),
    "CashPickup": (dict(cash=True, cashIncreaseLow=CASH_LOW, cashIncreaseHigh=CASH_HIGH), cash_model, "#9aff7a70", 1.5,
                   f"Cash: {CASH_LOW} to {CASH_HIGH - 1}, saved at once, with the HUD notice."),
    "HealthKit": (dict(healthKit=True), health_model, "#ff505070", 1.1,
                  "A health kit: 30 health, never beyond the maximum."),
}


# ---- animation -----------------------------------------------------------------------------------

TURN_SECONDS = 4.0   # one full turn
BOB = 0.07           # metres up and down


def write_animation():
    n = 8
    times = [TURN_SECONDS * i / n for i in range(n + 1)]
    # Up and down twice a turn, keyed with the turn (straight lines between the quarter points).
    bob = [0, BOB, 0, -BOB] * 2 + [0]
    write_json("clips/item_turn.json", {
        "length": TURN_SECONDS, "loop": True,
        "bones": {"Model": {"times": times, "rotation": [[0, 360 * i / n, 0] for i in range(n + 1)],
                            "position": [[0, b, 0] for b in bob]}},
    }, "A pickup turning once every %g s and bobbing %g m (its Model child).\n%s" % (TURN_SECONDS, BOB, GENERATED))
    write_json("controllers/item.json", {
        "parameters": {},
        "layers": [{"name": "Base", "defaultState": "Turn", "states": [{"name": "Turn", "clip": "item_turn"}],
                    "transitions": []}],
    }, "Every pickup: the one looping turn (clips/item_turn).\n" + GENERATED)

    # The HUD's cash notice ("+25"): PickupItemText sets "state" 1 as it shows the notice and 0 as it
    # hides it. Shown, the text jumps up from below, overshoots a little and drifts on upwards for the
    # second it is on screen; hidden, it waits low, where the next pickup starts it from.
    low = [0, -26, 0]
    write_json("clips/pickup_notice_show.json", {
        "length": 1.0,
        "bones": {"Text": {"times": [0, 0.1, 0.18, 1.0], "position": [low, [0, 8, 0], [0, 0, 0], [0, 14, 0]]}},
    }, "The cash notice popping up (its Text child, in reference pixels).\n" + GENERATED)
    write_json("clips/pickup_notice_hidden.json", {
        "length": 0.1, "loop": True, "bones": {"Text": {"position": low}},
    }, "The cash notice lying in wait below its place.\n" + GENERATED)
    write_json("controllers/pickup_notice.json", {
        "parameters": {"state": "int"},
        "layers": [{"name": "Base", "defaultState": "Hidden",
                    "states": [{"name": "Hidden", "clip": "pickup_notice_hidden"},
                               {"name": "Shown", "clip": "pickup_notice_show"}],
                    "transitions": [
                        {"from": "Any", "to": "Shown", "duration": 0, "conditions": [{"parameter": "state", "equals": 1}]},
                        {"from": "Any", "to": "Hidden", "duration": 0, "conditions": [{"parameter": "state", "equals": 0}]}]}],
    }, "The HUD cash notice: \"state\" 1 pops it up (clips/pickup_notice_show), 0 puts it away.\n" + GENERATED)


def lineup():
    """The three pickups side by side at dusk on a patch of ground, to look at."""
    objects = [
        obj("Main Camera", (0, 1.25, -2.6), (14, 0, 0), tag="MainCamera",
            comps=[{"type": "Camera", "fieldOfView": 50, "farClipPlane": 200}, {"type": "AudioListener"}]),
        obj("Sun", None, (28, 35, 0), comps=[{"type": "Light", "color": "#ffb98a", "intensity": 1.25, "shadows": "Soft",
                                               "shadowStrength": 0.7}]),
        obj("Ground", (0, -0.05, 5), tag="Ground", comps=[
            {"type": "MeshRenderer", "isStatic": True, "material": "l1_dirt", "mesh": {"shape": "box", "size": [60, 0.1, 40]}},
            {"type": "BoxCollider", "size": [60, 0.1, 40]}]),
    ]
    for i, name in enumerate(ITEMS):
        objects.append({"template": "items/" + name, "name": name, "position": vec((i - 1) * 1.1, 0.5, 0.4)})
    # Out of view, a stand-in for the player's body takes a fourth pickup, cash, in the first
    # frame: the HUD's notice shows the amount rising into place for a second.
    objects += [
        # Counters without a record: looking at the scene pays nothing into anyone's save file.
        obj("GameController", tag="GameController", comps=[{"type": "PlayerStats", "cash": 500}]),
        {"template": "hud/LevelCanvas", "name": "Canvas"},
        obj("Collector", (0, 1, -8), tag="Player", comps=[
            {"type": "Rigidbody", "isKinematic": True}, {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8}]),
        dict({"template": "items/CashPickup", "name": "TakenCash", "position": [0, 1, -8]}),
    ]
    objects[-2]["layer"] = 8
    settings = {"render": {"ambient": "#5d5a7c", "ambientGround": "#3a3026", "fogColor": "#c98a66", "fogStart": 25,
                           "fogEnd": 90, "skyTop": "#262a52", "skyHorizon": "#d9906a"}}
    return {"settings": settings, "objects": objects}


def main():
    for name, (fields, comment) in MATERIALS.items():
        write_json(os.path.join("materials", name + ".json"), fields, f"{comment} ({GENERATED})")
    for name, (item, model, spark, scale, blurb) in ITEMS.items():
        write_json(os.path.join("templates", "items", name + ".json"), pickup(name, item, model(), spark, scale),
                   f"{name}: {blurb}\nRoot (layer 10, player only): trigger sphere {TRIGGER_RADIUS} m, Item, the "
                   "turning animator; Model: the pieces; Glow: faint sparks.\n" + GENERATED)
    write_animation()
    write_json("scenes/ItemLineup.json", lineup(),
               "The three pickups side by side, turning, and the HUD's cash notice for a pickup taken out of\n"
               "view in the first frame, to look at:\n"
               "  shamble --offscreen --scene ItemLineup --frames 20 --screenshot items.png\n" + GENERATED)
    print("wrote %d pickups, %d materials" % (len(ITEMS), len(MATERIALS)))


if __name__ == "__main__":
    main()
