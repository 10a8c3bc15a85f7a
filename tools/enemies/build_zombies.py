#!/usr/bin/env python3
"""Writes the zombie templates and their effects:

    assets/templates/enemies/<Kind>.json   Walker, Runner, Leaper, Spitter, Brute, Bloater,
                                           BossBrute, BossRunner, BossBloater
    assets/templates/effects/Explosion.json, GroundHit.json, Vomit.json
    assets/materials/zombie_*.json         skins, clothes, eyes
    assets/scenes/ZombieLineup.json        the nine kinds in a row at dusk, to look at
    assets/scenes/ZombieRagdolls.json      the nine kinds killed half a second in, fallen
    assets/scenes/ZombieEffects.json       the three effects side by side

    python3 tools/enemies/build_zombies.py            # from the repository root

A zombie is a jointed figure of boxes and tapered boxes. Its bones are those of
assets/templates/rigs/zombie.json (the zombie clips key them): each bone under "Hips" is a body part
with its collider, physics body, `Base` and joint to its parent bone, tagged "EnemyPart" ("EnemyHead"
for the head), layer 12. The hips are switched off while nobody can hit the zombie, so the meshes
cannot hang on the bones: they sit under "Body", one piece per bone that follows its bone
(`FollowTransform`) through the clips and, once dead, through the ragdoll. Clothing rags are
separate meshes under the pieces ("Cloth..."), so they can come and go.
"""
import copy
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))
from common import ASSETS, obj, r, vec, write_json  # noqa: E402

GENERATED = "Written by tools/enemies/build_zombies.py; change it there, not here."

# Physics layers shared with the player's shots and senses.
LAYER_SENSES = 10  # detection, hearing, the two hit volumes
LAYER_BODY = 11    # the living body's capsule on the root (the aim volume sees it)
LAYER_PARTS = 12   # the ragdoll bones (shots hit these)


def read_rig():
    """The bone tree of rigs/zombie.json: {path: (position, parent path)} in file order."""
    with open(os.path.join(ASSETS, "templates", "rigs", "zombie.json")) as f:
        text = re.sub(r"^\s*//.*$", "", f.read(), flags=re.M)
    bones = {}

    def walk(node, parent):
        path = node["name"] if parent is None else parent + "/" + node["name"]
        bones[path] = (tuple(node.get("position", (0, 0, 0))), parent)
        for c in node.get("children", []):
            walk(c, path)

    walk(json.loads(text), None)
    return bones


RIG = read_rig()
BONES = list(RIG)


def short(path):
    return path.rsplit("/", 1)[-1]


# ---- materials -------------------------------------------------------------------------------

MATERIALS = {
    "zombie_skin_a": ({"color": "#687f52", "texture": "skin", "textureScale": 3}, "Grey-green zombie skin, the darker variant"),
    "zombie_skin_b": ({"color": "#7f9670", "texture": "skin", "textureScale": 3}, "Grey-green zombie skin, the pale variant"),
    "zombie_flesh": ({"color": "#5e2a26", "texture": "skin", "textureScale": 4}, "Torn flesh and gums"),
    "zombie_mouth": ({"color": "#1a0f0d"}, "Inside of the mouth, eye sockets"),
    "zombie_blood": ({"color": "#4e0c0c", "texture": "noise", "textureScale": 6}, "Dried blood stains"),
    "zombie_shirt": ({"color": "#3b4653", "texture": "noise", "textureScale": 5}, "A faded work shirt"),
    "zombie_shirt_red": ({"color": "#6a2f2a", "texture": "noise", "textureScale": 5}, "A faded red flannel"),
    "zombie_vest": ({"color": "#8a8270", "texture": "noise", "textureScale": 5}, "A dirty vest"),
    "zombie_trousers": ({"color": "#3d3428", "texture": "noise", "textureScale": 5}, "Brown trousers"),
    "zombie_jeans": ({"color": "#2c3648", "texture": "noise", "textureScale": 5}, "Worn jeans"),
    "zombie_boot": ({"color": "#1e1a17", "texture": "noise", "textureScale": 4}, "Boots"),
    "zombie_eye_dull": ({"color": "#c8c090"}, "The walker's dull eyes"),
    "zombie_eye_orange": ({"color": "#ffb060", "emission": "#ff8a20"}, "Glowing eyes: runner"),
    "zombie_eye_lime": ({"color": "#e0ff80", "emission": "#b8f030"}, "Glowing eyes: leaper"),
    "zombie_eye_green": ({"color": "#90ff90", "emission": "#40e040"}, "Glowing eyes: spitter"),
    "zombie_eye_amber": ({"color": "#ffd070", "emission": "#ffa000"}, "Glowing eyes: brute"),
    "zombie_eye_yellow": ({"color": "#ffff90", "emission": "#f0e020"}, "Glowing eyes: bloater"),
    "zombie_eye_boss": ({"color": "#ff6060", "emission": "#ff1a1a"}, "Glowing eyes: bosses"),
    "zombie_pustule": ({"color": "#959a5a", "texture": "skin", "textureScale": 5}, "The bloater's swollen belly"),
}


def write_materials():
    for name, (fields, comment) in MATERIALS.items():
        write_json(os.path.join("materials", name + ".json"), fields, f"{comment} ({GENERATED})")


# ---- kinds -------------------------------------------------------------------------------------

def health(first, last):
    """20 levels rising steadily from `first` to `last`, in steps of 5."""
    return [int(round((first + (last - first) * i / 19) / 5.0) * 5) for i in range(20)]


# Body build of a kind: sizes of its pieces in metres (width, height, depth) and the bone offsets
# that clips leave alone (clips key the hips' height and every bone's rotation, not the limbs'
# positions), so shoulders, elbows and the head can move per kind.
BASE_BUILD = {
    "pelvis": (0.34, 0.22, 0.22),
    "torso": (0.36, 0.56, 0.22), "torsoTaper": (1.2, 1.1), "torsoPitch": 0,
    "head": (0.22, 0.26, 0.24), "headForward": 0.0,
    "upperArm": (0.11, 0.32, 0.11), "lowerArm": (0.09, 0.30, 0.09), "hand": (0.10, 0.12, 0.06),
    "upperLeg": (0.15, 0.46, 0.15), "lowerLeg": (0.12, 0.45, 0.12), "foot": (0.13, 0.07, 0.25),
    "shoulderX": 0.26, "shoulderY": 0.52, "elbow": 0.32, "hipX": 0.12, "headY": 0.62,
    "belly": None, "hump": None,
}


def build(**changes):
    b = dict(BASE_BUILD)
    b.update(changes)
    return b


KINDS = {
    # name: voice, override set, skin, eyes, scale, build, behaviour and balance
    "Walker": dict(
        voice="walker", overrides="", skin="zombie_skin_a", eyes="zombie_eye_dull", scale=1.0,
        build=build(), shirt="zombie_shirt", trousers="zombie_trousers",
        enemy=dict(normalSpeed=1.0, stopDistance=1.2, attackDistance=1.6, walker=True),
        health=health(100, 900), weapon=(10, 1.0),
        agent=dict(radius=0.4, acceleration=8, angularSpeed=240),
        blurb="The plain zombie: a slow shamble and two alternating blows."),
    "Runner": dict(
        voice="runner", overrides="zombie_runner", skin="zombie_skin_b", eyes="zombie_eye_orange", scale=1.0,
        build=build(torso=(0.32, 0.54, 0.2), torsoPitch=8, head=(0.2, 0.25, 0.23), headForward=0.05,
                    upperArm=(0.09, 0.32, 0.09), lowerArm=(0.08, 0.30, 0.08), upperLeg=(0.13, 0.46, 0.13),
                    lowerLeg=(0.11, 0.45, 0.11)),
        shirt="zombie_shirt_red", trousers="zombie_jeans",
        enemy=dict(normalSpeed=3.2, hasCharge=True, chargeSpeed=5.5, stopDistance=1.2, attackDistance=1.7),
        health=health(70, 630), weapon=(8, 0.8),
        agent=dict(radius=0.4, acceleration=12, angularSpeed=360),
        blurb="Runs where walkers walk and charges at 5.5 m/s once within 10 m."),
    "Leaper": dict(
        voice="leaper", overrides="zombie_leaper", skin="zombie_skin_b", eyes="zombie_eye_lime", scale=1.0,
        build=build(torso=(0.3, 0.5, 0.19), torsoTaper=(1.25, 1.1), head=(0.19, 0.24, 0.23), headForward=0.06,
                    upperArm=(0.08, 0.36, 0.08), lowerArm=(0.07, 0.38, 0.07), hand=(0.11, 0.15, 0.05),
                    upperLeg=(0.11, 0.5, 0.11), lowerLeg=(0.09, 0.5, 0.09), foot=(0.11, 0.06, 0.3),
                    elbow=0.36, hipX=0.11),
        shirt=None, trousers="zombie_trousers",
        enemy=dict(normalSpeed=2.8, hasJumpAttack=True, canJumpAttack=True, jumpAttackDistance=5,
                   jumpAttackTimeLimit=4, stopDistance=5, attackDistance=1.6),
        health=health(80, 720), weapon=(12, 1.0),
        agent=dict(radius=0.4, acceleration=10, angularSpeed=300),
        blurb="Long-limbed and lean; leaps at the player from 3.3-6 m, then cools down 4 s."),
    "Spitter": dict(
        voice="spitter", overrides="zombie_spitter", skin="zombie_skin_a", eyes="zombie_eye_green", scale=1.0,
        build=build(torsoPitch=18, headY=0.52, headForward=0.16, shoulderY=0.46, head=(0.23, 0.24, 0.26),
                    hump=(0.3, 0.24, 0.16)),
        shirt="zombie_vest", trousers="zombie_jeans",
        enemy=dict(normalSpeed=1.3, stopDistance=2.0, attackDistance=2.4),
        health=health(90, 810), weapon=(8, 1.0),
        agent=dict(radius=0.4, acceleration=8, angularSpeed=240),
        blurb="Hunched, head thrust forward; alternates a swipe with a 3 s vomit stream (10 health a second within 4 m)."),
    "Brute": dict(
        voice="brute", overrides="zombie_brute", skin="zombie_skin_a", eyes="zombie_eye_amber", scale=1.15,
        build=build(pelvis=(0.48, 0.26, 0.3), torso=(0.52, 0.56, 0.34), torsoTaper=(1.4, 1.2),
                    head=(0.22, 0.24, 0.24), upperArm=(0.19, 0.34, 0.19), lowerArm=(0.17, 0.32, 0.17),
                    hand=(0.2, 0.17, 0.14), upperLeg=(0.22, 0.46, 0.22), lowerLeg=(0.18, 0.45, 0.18),
                    foot=(0.18, 0.09, 0.28), shoulderX=0.44, shoulderY=0.5, hipX=0.16, headY=0.58),
        shirt="zombie_vest", trousers="zombie_trousers",
        enemy=dict(normalSpeed=1.3, toughForBullets=True, areaAttackPower=30, stopDistance=1.5, attackDistance=2.0),
        health=health(300, 2700), weapon=(20, 1.5),
        agent=dict(radius=0.55, acceleration=6, angularSpeed=180),
        blurb="Bulky; bullets never make it flinch; slams the ground (30 at its centre, less to 4 m)."),
    "Bloater": dict(
        voice="bloater", overrides="", skin="zombie_skin_b", eyes="zombie_eye_yellow", scale=1.05,
        build=build(pelvis=(0.5, 0.26, 0.36), torso=(0.54, 0.56, 0.36), torsoTaper=(0.92, 0.95),
                    head=(0.24, 0.25, 0.25), upperArm=(0.14, 0.3, 0.14), lowerArm=(0.12, 0.3, 0.12),
                    upperLeg=(0.2, 0.46, 0.2), lowerLeg=(0.16, 0.45, 0.16), shoulderX=0.36, hipX=0.15,
                    headY=0.6, belly=(0.8, 0.66, 0.62)),
        shirt=None, trousers="zombie_trousers",
        enemy=dict(normalSpeed=0.9, stopDistance=1.2, attackDistance=1.6),
        health=health(150, 1350), weapon=(10, 1.2),
        die=dict(useExplode=True, powerfulDamage=200, weakDamage=80, powerfulDamageRange=3, weakDamageRange=6,
                 explodeTimer=3, explodeForce=300),
        agent=dict(radius=0.5, acceleration=6, angularSpeed=180),
        blurb="A swollen belly that bursts 3 s after death: 200 to zombies within 3 m, 80 within 6 m."),
}


def boss(base, scale, healthFactor, **overrides):
    k = copy.deepcopy(KINDS[base])
    k["scale"] = scale
    k["eyes"] = "zombie_eye_boss"
    k["health"] = [h * healthFactor for h in k["health"]]
    dmg, threshold = k["weapon"]
    k["weapon"] = (int(round(dmg * 1.5)), threshold)
    k["agent"] = dict(k["agent"], radius=round(k["agent"]["radius"] * scale, 2))
    # Stopping and striking distances stay those of the kind: the blow's reach grows with the arms,
    # but so does the body in front of it, and a boss that stops farther off swings at the air.
    for key, v in overrides.items():
        if isinstance(v, dict):
            k[key].update(v)
        else:
            k[key] = v
    return k


KINDS["BossBrute"] = boss("Brute", 1.55, 5, enemy=dict(areaAttackPower=45),
                          blurb="The brute as a boss: half as large again, five times the health, a harder slam.")
KINDS["BossRunner"] = boss("Runner", 1.35, 5, enemy=dict(normalSpeed=3.4, chargeSpeed=6.5),
                           blurb="The runner as a boss: larger, five times the health, a faster charge.")
KINDS["BossBloater"] = boss("Bloater", 1.45, 5, die=dict(powerfulDamage=300, weakDamage=120, powerfulDamageRange=4,
                                                         weakDamageRange=8),
                            blurb="The bloater as a boss: larger, five times the health, a wider and harder burst.")

def keep_bosses_out_of_view(kinds):
    """A boss's arms are longer by its scale, and at its kind's stopping distance they swing through
    the player's camera. It stops and strikes a little farther off (30 cm per metre of growth: more
    and the boss bloater's short arms no longer reach him); blows_test checks that every boss still
    lands its blows and that none comes within a hand's breadth of the camera."""
    for name, k in kinds.items():
        if not name.startswith("Boss"):
            continue
        extra = round((k["scale"] - 1) * 0.3, 2)
        k["enemy"]["stopDistance"] = round(k["enemy"]["stopDistance"] + extra, 2)
        k["enemy"]["attackDistance"] = round(k["enemy"]["attackDistance"] + extra, 2)


keep_bosses_out_of_view(KINDS)

# Ragdoll bones: mass in kilograms and joint limits (degrees). Cone-twist joints have no hinges,
# so knees and elbows get modest cones around the straight bind pose.
# A fallen body comes to rest about a second after it lands: the limbs are not too light beside
# the trunk (a light forearm caught under the heavy chest keeps both jittering), their spin about
# their own length is damped, and their cones are modest, so that no limb props the body up.
BONE_PHYSICS = {
    "Hips": dict(mass=12, angularDrag=1.5),
    "Spine": dict(mass=16, swing=30, twist=20, angularDrag=1.5),
    # The head hangs at the end of its cone when the zombie lies on its back: damped, so that it
    # settles against the ground instead of bouncing between the limit and the floor.
    "Head": dict(mass=5, swing=35, twist=35, angularDrag=4),
    "UpperArm": dict(mass=5, swing=55, twist=35, angularDrag=2),
    "LowerArm": dict(mass=4, swing=35, twist=25, angularDrag=2),
    "UpperLeg": dict(mass=9, swing=40, twist=20, angularDrag=2),
    "LowerLeg": dict(mass=6, swing=35, twist=15, angularDrag=2),
}


def limb(path):
    n = short(path)
    for k in BONE_PHYSICS:
        if n.endswith(k):
            return k
    raise KeyError(path)


# ---- building blocks ---------------------------------------------------------------------------

def mr(shape, size, mat, pos=(0, 0, 0), rot=None, name="Mesh", taper=None, shadows=True):
    mesh = {"shape": shape, "size": vec(*size)}
    if taper:
        mesh["taper"] = vec(*taper)
    c = {"type": "MeshRenderer", "mesh": mesh, "material": mat}
    if not shadows:
        c["castShadows"] = False
    return obj(name, pos, rot, comps=[c])


def bone_offsets(b):
    """Local positions of the bones for build `b` (the rig's, with the kind's shoulders, elbows,
    hips and head)."""
    out = {}
    for path, (pos, _parent) in RIG.items():
        x, y, z = pos
        n = short(path)
        if n.endswith("UpperArm"):
            x, y = (-1 if n.startswith("Left") else 1) * b["shoulderX"], b["shoulderY"]
        elif n.endswith("LowerArm"):
            y = -b["elbow"]
        elif n.endswith("UpperLeg"):
            x = (-1 if n.startswith("Left") else 1) * b["hipX"]
        elif n == "Head":
            y, z = b["headY"], b["headForward"] * 0.4
        out[path] = (x, y, z)
    return out


def part_shape(path, b):
    """The body piece of a bone: its main box (size, centre, taper) in the bone's frame."""
    n = limb(path)
    if n == "Hips":
        s = b["pelvis"]
        return s, (0, -0.02, 0), None
    if n == "Spine":
        s = b["torso"]
        # Reaches a little below the spine joint, into the pelvis, so that no gap opens as it bends.
        return s, (0, s[1] / 2 - 0.05, 0), b["torsoTaper"]
    if n == "Head":
        s = b["head"]
        return s, (0, s[1] / 2 + 0.02, 0.02 + b["headForward"] * 0.5), (0.9, 0.9)
    if n == "UpperArm":
        s = b["upperArm"]
        return s, (0, -s[1] / 2, 0), (1.15, 1.15)
    if n == "LowerArm":
        s = b["lowerArm"]
        return s, (0, -s[1] / 2, 0), (1.15, 1.15)
    if n == "UpperLeg":
        s = b["upperLeg"]
        return s, (0, -s[1] / 2, 0), (1.2, 1.2)
    s = b["lowerLeg"]
    return s, (0, -s[1] / 2, 0), (1.15, 1.15)


def collider(path, b):
    """The bone's hit volume, a little inside its piece so that shots hit what is drawn. Authored as the
    living zombie has it (a trigger on a kinematic body, which `Die` makes solid and dynamic at death)."""
    c = solid_collider(path, b)
    c["isTrigger"] = True
    return c


# Metres the head's volume reaches into the chest's, so that no gap opens as the neck bends.
NECK_OVERLAP = 0.03


def solid_collider(path, b):
    n = limb(path)
    (w, h, d), c, _ = part_shape(path, b)
    # The torso stays clear of the forearms hanging beside it: bones that are not joined collide,
    # and a ragdoll whose parts start inside each other never comes to rest.
    room = 2 * (b["shoulderX"] - min(b["lowerArm"][0], b["lowerArm"][2]) * 0.55 - 0.03)
    if n == "Spine" and b["belly"]:
        bw, bh, bd = b["belly"]
        return {"type": "BoxCollider", "center": vec(0, c[1], 0.06), "size": vec(min(max(w * 1.1, bw), room), h, bd + 0.12)}
    if n == "Head":
        # The head's volume reaches down over the neck into the top of the chest's, so that a shot
        # at the neck (the player's own eye height) hits the zombie; the two are joined and never collide.
        top = c[1] + h * 0.95 / 2
        (_tw, th, _td), tc, _ = part_shape("Hips/Spine", b)
        bottom = tc[1] + th * 0.95 / 2 - b["headY"] - NECK_OVERLAP
        return {"type": "BoxCollider", "center": vec(c[0], (top + bottom) / 2, c[2]), "size": vec(w * 0.95, top - bottom, d * 0.95)}
    if n in ("Hips", "Spine"):
        tw = min(w * (1 + (b["torsoTaper"][0] - 1) * 0.5), room) if n == "Spine" else w
        return {"type": "BoxCollider", "center": vec(*c), "size": vec(tw * 0.95, h * 0.95, d * 0.95)}
    radius = min(w, d) * 0.55
    length = h + (b["hand"][1] if n == "LowerArm" else b["foot"][1] if n == "LowerLeg" else 0)
    return {"type": "CapsuleCollider", "center": vec(0, -length / 2, 0), "radius": r(radius),
            "height": r(length), "direction": 1}


def joint(path, parent, b):
    p = BONE_PHYSICS[limb(path)]
    n = limb(path)
    along = (0, 1, 0) if n in ("Spine", "Head") else (0, -1, 0)
    return {"type": "CharacterJoint", "connectedBody": parent, "anchor": [0, 0, 0], "axis": list(along),
            "swingAxis": [1, 0, 0], "swingLimit": p["swing"], "twistLimit": p["twist"]}


def bone_object(path, offsets, b, children):
    n = short(path)
    parent = RIG[path][1]
    comps = [collider(path, b),
             {"type": "Rigidbody", "mass": BONE_PHYSICS[limb(path)]["mass"], "drag": 0.05,
              "angularDrag": BONE_PHYSICS[limb(path)].get("angularDrag", 0.5),
              "isKinematic": True, "useGravity": False},
             {"type": "Base", "baseParent": "."}]
    if parent is not None:
        comps.append(joint(path, parent, b))
    o = obj(n, offsets[path], tag="EnemyHead" if n == "Head" else "EnemyPart", comps=comps, children=children or None)
    o["layer"] = LAYER_PARTS
    return o


def hit_volume(name, kind):
    dmg, threshold = kind["weapon"]
    b = kind["build"]
    hand = b["hand"]
    length = b["lowerArm"][1] + hand[1]
    # A fist-sized box at the end of the forearm, a little larger than the hand so that blows land.
    o = obj(name, (0, -length + hand[1] * 0.4, 0), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": vec(hand[0] + 0.16, hand[1] + 0.2, hand[0] + 0.2)},
        {"type": "EnemyWeapon", "main": ".", "damage": dmg, "threshold": threshold}])
    o["layer"] = LAYER_SENSES
    return o


def rig_tree(kind):
    """The bones as nested objects, with the hit volumes on the lower arms."""
    b = kind["build"]
    offsets = bone_offsets(b)
    extra = {"Hips/Spine/RightUpperArm/RightLowerArm": [hit_volume("Weapon1", kind)],
             "Hips/Spine/LeftUpperArm/LeftLowerArm": [hit_volume("Weapon2", kind)]}

    def make(path):
        kids = [make(c) for c in BONES if RIG[c][1] == path] + extra.get(path, [])
        return bone_object(path, offsets, b, kids)

    return make("Hips")


# ---- the look ----------------------------------------------------------------------------------

def piece(path, kind, offsets, world):
    """The visible piece of one bone: its main mesh, clothing rags, details; it follows the bone."""
    b = kind["build"]
    skin = kind["skin"]
    n = limb(path)
    side = -1 if short(path).startswith("Left") else 1
    size, centre, taper = part_shape(path, b)
    w, h, d = size
    main = {"type": "MeshRenderer", "mesh": {"shape": "taperedBox" if taper else "box", "size": vec(*size)}, "material": skin}
    if taper:
        main["mesh"]["taper"] = vec(*taper)
    kids = []
    rot = None
    if n == "Spine" and b["torsoPitch"]:
        rot = (b["torsoPitch"], 0, 0)
    mesh_obj = obj("Skin", centre, rot, comps=[main])
    kids.append(mesh_obj)
    shirt, trousers = kind.get("shirt"), kind.get("trousers")
    if n == "Spine":
        if shirt:
            # A shirt torn off at the belly, with a strip hanging loose.
            kids.append(mr("taperedBox", (w * 1.12, h * 0.62, d * 1.15), shirt, (centre[0], centre[1] + h * 0.2, centre[2]),
                           rot, name="ClothShirt", taper=(b["torsoTaper"][0] * 0.98, b["torsoTaper"][1])))
            kids.append(mr("box", (w * 0.3, h * 0.32, 0.03), shirt, (w * 0.22, centre[1] - h * 0.22, d * 0.58),
                           (8, 0, -12), name="ClothStrip"))
        kids.append(mr("box", (w * 0.22, h * 0.18, 0.02), "zombie_blood", (-w * 0.18, centre[1] + h * 0.1, d * 0.62 if shirt else d * 0.52),
                       (0, 0, 20), name="Wound"))
        kids.append(mr("box", (w * 0.3, h * 0.14, 0.02), "zombie_flesh", (w * 0.1, centre[1] - h * 0.3, d * 0.52),
                       (0, 0, -10), name="Gash"))
        if b["hump"]:
            hw, hh, hd = b["hump"]
            kids.append(mr("taperedBox", (hw, hh, hd), skin, (0, h * 0.78, -d * 0.55), (-25, 0, 0), name="Hump", taper=(0.7, 0.5)))
        if b["belly"]:
            bw, bh, bd = b["belly"]
            belly = obj("Belly", (0, centre[1] - h * 0.05, d * 0.2), children=[
                mr("sphere", (bw, bh, bd), "zombie_pustule", name="Swelling"),
                mr("sphere", (bw * 0.3, bh * 0.28, 0.1), "zombie_flesh", (-bw * 0.2, bh * 0.1, bd * 0.44), name="Sore1"),
                mr("sphere", (bw * 0.22, bh * 0.2, 0.08), "zombie_flesh", (bw * 0.24, -bh * 0.18, bd * 0.45), name="Sore2")])
            kids.append(belly)
    elif n == "Head":
        cx, cy, cz = centre
        eyes = kind["eyes"]
        boss = eyes == "zombie_eye_boss"
        e = 0.055 if boss else 0.045
        for s, name in ((-1, "EyeLeft"), (1, "EyeRight")):
            kids.append(mr("box", (e, e * 0.75, 0.03), eyes, (s * w * 0.24, cy + h * 0.12, cz + d / 2 * 0.92), name=name, shadows=False))
        kids.append(mr("box", (w * 0.62, h * 0.2, d * 0.5), skin, (0, cy - h * 0.42, cz + d * 0.2), (12, 0, 0), name="Jaw"))
        kids.append(mr("box", (w * 0.45, 0.16, d * 0.45), skin, (0, 0.0, 0), name="Neck"))
        kids.append(mr("box", (w * 0.44, h * 0.1, 0.03), "zombie_mouth", (0, cy - h * 0.3, cz + d * 0.45), (12, 0, 0), name="Mouth",
                       shadows=False))
        kids.append(mr("box", (w * 0.3, h * 0.22, 0.02), "zombie_flesh", (w * 0.28, cy + h * 0.3, cz + d * 0.2), (0, 60, 0),
                       name="Scalp", shadows=False))
        # Where the vomit comes from: the mouth, turned about (the stream turns it back to face forward).
        kids.append(obj("VomitPoint", (0, cy - h * 0.32, cz + d * 0.55), (0, 180, 0)))
    elif n == "Hips":
        if trousers:
            kids.append(mr("box", (w * 1.06, h * 1.05, d * 1.1), trousers, centre, name="ClothBelt"))
    elif n == "UpperArm":
        if shirt and side > 0:
            kids.append(mr("taperedBox", (w * 1.3, h * 0.55, d * 1.3), shirt, (0, -h * 0.28, 0), name="ClothSleeve", taper=(1.1, 1.1)))
        if not shirt and side < 0:
            kids.append(mr("box", (w * 0.6, h * 0.3, 0.02), "zombie_flesh", (w * 0.2, -h * 0.5, d * 0.52), name="Bite", shadows=False))
    elif n == "LowerArm":
        hw, hh, hd = b["hand"]
        kids.append(mr("taperedBox", (hw, hh, hd), skin, (0, -h - hh / 2, 0.01), name="Hand", taper=(0.8, 0.9)))
        for f in range(3):
            kids.append(mr("box", (hw * 0.22, hh * 0.5, hd * 0.7), skin, ((f - 1) * hw * 0.32, -h - hh * 1.1, 0.015),
                           (10, 0, 0), name=f"Finger{f + 1}", shadows=False))
    elif n == "UpperLeg":
        if trousers:
            kids.append(mr("taperedBox", (w * 1.15, h * 1.0, d * 1.15), trousers, centre, name="ClothTrouser", taper=(1.1, 1.1)))
    elif n == "LowerLeg":
        fw, fh, fd = b["foot"]
        if trousers and side > 0:
            # One trouser leg torn off above the knee shows the shin.
            kids.append(mr("taperedBox", (w * 1.2, h * 0.7, d * 1.2), trousers, (0, -h * 0.35, 0), name="ClothShin", taper=(1.15, 1.15)))
        kids.append(mr("box", (fw, fh, fd), "zombie_boot", (0, -h - fh / 2 + 0.01, fd * 0.22), name="Foot"))
    return obj(short(path), world[path], comps=[{"type": "FollowTransform", "target": path}], children=merge_pieces(kids))


# Merged groups are named for what they hold.
MERGED_NAMES = {"EyeLeft": "Eyes"}


def merge_pieces(kids):
    """The plain pieces of one bone that share a material become one mesh of pieces, at the bone's
    origin: the same look, drawn and culled as one (the skin of a forearm with its hand and fingers,
    the head with its jaw and neck, the two eyes). Clothing keeps objects of its own, to be put on
    and taken off one by one, but at the bone's origin too: a renderer that sits right on its bone
    costs the culling pass no matrix of its own. Pieces with children or other components stay as
    they are."""
    out, groups = [], {}
    for k in kids:
        comps = k.get("components", [])
        plain = len(comps) == 1 and comps[0]["type"] == "MeshRenderer" and not k.get("children") and "scale" not in k
        if not plain:
            out.append(k)
            continue
        mat = comps[0]["material"]
        if k["name"].startswith("Cloth"):
            mat = (mat, k["name"])  # a group of its own
        if mat not in groups:
            groups[mat] = []
            out.append(("group", mat))
        groups[mat].append(k)
    merged = []
    for item in out:
        if not isinstance(item, tuple):
            merged.append(item)
            continue
        members = groups[item[1]]
        if len(members) == 1:
            # One piece: its own shape, placed in the bone's frame.
            m = members[0]
            c = dict(m["components"][0])
            c["mesh"] = dict(c["mesh"])
            if any(abs(a) > 1e-9 for a in m.get("position", [0, 0, 0])):
                c["mesh"]["position"] = m["position"]
            if "rotation" in m:
                c["mesh"]["rotation"] = m["rotation"]
            merged.append(obj(m["name"], comps=[c]))
            continue
        pieces = []
        for m in members:
            mesh = m["components"][0]["mesh"]
            p = {"shape": mesh["shape"], "size": mesh["size"]}
            if "taper" in mesh:
                p["taper"] = mesh["taper"]
            if any(abs(a) > 1e-9 for a in m.get("position", [0, 0, 0])):
                p["position"] = m["position"]
            if "rotation" in m:
                p["rotation"] = m["rotation"]
            pieces.append(p)
        c = {k: v for k, v in members[0]["components"][0].items() if k != "castShadows"}
        c["mesh"] = {"pieces": pieces}
        if all(m["components"][0].get("castShadows", True) is False for m in members):
            c["castShadows"] = False
        first = members[0]["name"]
        merged.append(obj(MERGED_NAMES.get(first, first), comps=[c]))
    return merged


def bind_pose_positions(offsets):
    out = {}
    for path in BONES:
        parent = RIG[path][1]
        p = offsets[path]
        if parent:
            q = out[parent]
            p = (q[0] + p[0], q[1] + p[1], q[2] + p[2])
        out[path] = p
    return out


# ---- the zombie --------------------------------------------------------------------------------

def zombie(name, kind):
    b = kind["build"]
    s = kind["scale"]
    offsets = bone_offsets(b)
    world = bind_pose_positions(offsets)
    voice = kind["voice"]
    e = {"type": "Enemy", "facingAngle": 70, "weapon1": "Hips/Spine/RightUpperArm/RightLowerArm/Weapon1",
         "weapon2": "Hips/Spine/LeftUpperArm/LeftLowerArm/Weapon2", "characterCollider": ".",
         "normalSound1": voice + "_idle_a", "normalSound2": voice + "_idle_b",
         "attackSound1": voice + "_attack_a", "attackSound2": voice + "_attack_b",
         "chargeSound": voice + "_charge", "bloodSound": "blood_hit", "areaHitSound": "area_hit",
         "bloodSource": "BloodSource", "maxHealth": kind["health"][0]}
    e.update(kind["enemy"])
    if e.get("areaAttackPower"):
        e["groundHitParticle"] = "effects/GroundHit"
    if voice == "spitter":
        e["vomitParticle"] = "effects/Vomit"
        e["vomitSpawnPoint"] = "Body/Head/VomitPoint"
    parts = BONES
    die = {"type": "Die", "manualColliderDefinition": False, "useRagdoll": True, "useExplode": False,
           "mainCollider": ".", "ragdollCollider": parts, "ragdollRb": parts, "characterHips": "Hips",
           "mRenderer": "Body/Spine/Skin"}
    die.update(kind.get("die", {}))
    if die["useExplode"]:
        die["explodePart"] = "Body/Spine/Belly"
        die["explosionParticle"] = "effects/Explosion"
    a = kind["agent"]
    # The senses are authored in metres of the world: the root's scale is taken out again.
    detection, hearing = 14.0, 30.0
    root = {
        "name": name, "tag": "Enemy", "layer": LAYER_BODY,
        "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 70},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": r(a["radius"] / s * 0.9), "height": 1.8, "direction": 1},
            {"type": "NavMeshAgent", "speed": kind["enemy"]["normalSpeed"], "acceleration": a["acceleration"],
             "angularSpeed": a["angularSpeed"], "radius": a["radius"], "height": r(1.8 * s), "stoppingDistance": 0.5},
            {"type": "Animator", "controller": "zombie", "overrideSet": kind["overrides"]},
            {"type": "AudioSource", "minDistance": 2, "maxDistance": 40},
            e,
            {"type": "EnemyLevel", "enemy": ".", "zombieLevel": 1, "maxHealth": kind["health"]},
            die,
        ],
        "children": [
            rig_tree(kind),
            obj("Body", children=[piece(p, kind, offsets, world) for p in BONES]),
            obj("BloodSource", (0, 1.3, 0), comps=[{"type": "AudioSource", "minDistance": 2, "maxDistance": 30}]),
            dict(obj("Detection", (0, 1, 0), comps=[{"type": "SphereCollider", "isTrigger": True, "radius": r(detection / s)},
                                                     {"type": "DetectionEnemy", "enemy": "."}]), layer=LAYER_SENSES),
            dict(obj("Hearing", (0, 1, 0), comps=[{"type": "SphereCollider", "isTrigger": True, "radius": r(hearing / s)},
                                                   {"type": "EnemyHearDetection", "enemy": "."}]), layer=LAYER_SENSES),
        ],
    }
    if s != 1:
        root["scale"] = [s, s, s]
    return root


def zombie_header(name, kind):
    h = kind["health"]
    return (f"{name}: {kind['blurb']}\n"
            f"Health by level {h[0]} .. {h[-1]}; blows {kind['weapon'][0]} every {kind['weapon'][1]} s at most; "
            f"{'scale ' + str(kind['scale']) + '; ' if kind['scale'] != 1 else ''}voice {kind['voice']}_*.\n"
            "Root (tagged \"Enemy\", layer 11): living-body capsule, kinematic body, agent, animator, voice. Hips/...: the\n"
            "ragdoll bones (layer 12) with Weapon1/Weapon2 (layer 10) on the lower arms. Body/...: the visible pieces,\n"
            "following the bones. Detection and Hearing: trigger spheres (layer 10).\n" + GENERATED)


# ---- drops and looks ---------------------------------------------------------------------------

# What a kind leaves behind: (ammunition chance, cash chance) out of 100 for `EnemyDrop`, whose roll
# of 0..99 drops at or below the chance (so c drops c + 1 times in 100, 0 still once). Tougher kinds
# leave more; bosses always leave both.
DROPS = {
    "Walker": (22, 29), "Runner": (18, 31), "Leaper": (18, 31), "Spitter": (22, 31),
    "Brute": (45, 49), "Bloater": (30, 39),
    "BossBrute": (100, 100), "BossRunner": (100, 100), "BossBloater": (100, 100),
}

# Clothing a zombie may or may not wear (`RandomCloth`, even odds each); belts and trouser legs stay.
OPTIONAL_CLOTH = ("ClothShirt", "ClothStrip", "ClothSleeve", "ClothShin")
SKINS = ("zombie_skin_a", "zombie_skin_b")


def walk_paths(node, path=""):
    """(path below the root, object) for every object under `node`."""
    for c in node.get("children", []):
        p = c["name"] if not path else path + "/" + c["name"]
        yield p, c
        yield from walk_paths(c, p)


def add_variety(root, name, kind):
    """Drops on every kind; for the ordinary kinds one of the two skins and optional clothing."""
    ammo, cash = DROPS[name]
    root["components"].append({"type": "EnemyDrop", "ammoDrop": "items/AmmoBox", "cashDrop": "items/CashPickup",
                               "ammoDropChance": ammo, "cashDropChance": cash})
    if name.startswith("Boss"):
        return  # bosses keep the look of their kind, with their own red eyes
    skin_renderers, cloth = [], []
    for path, o in walk_paths(root):
        if not path.startswith("Body/"):
            continue
        if o["name"] in OPTIONAL_CLOTH:
            cloth.append(path)
        for c in o.get("components", []):
            if c["type"] == "MeshRenderer" and c.get("material") == kind["skin"]:
                skin_renderers.append(path)
    root["components"].append({"type": "RandomMaterial", "materialRenderer": skin_renderers,
                               "material1": SKINS[0], "material2": SKINS[1]})
    if cloth:
        root["components"].append({"type": "RandomCloth", "cloth": cloth})


# ---- effects -----------------------------------------------------------------------------------

def particles(**fields):
    p = {"type": "ParticleSystem", "looping": False, "playOnAwake": True, "rateOverTime": 0}
    p.update(fields)
    return p


def effects():
    # The longest-lived system sits on the root: when it is over, the root goes with its children.
    explosion = obj("Explosion", comps=[
        particles(duration=0.4, startLifetime=2.2, startSpeed=2.2, startSize=1.1, sizeOverLifetime=[0.6, 2.4],
                  startColor="#3c3530c0", endColor="#2a262400", gravity=-0.6, drag=1.2, shape="Sphere", radius=0.5,
                  bursts=[{"time": 0, "count": 14}, {"time": 0.15, "count": 10}], maxParticles=40, stopAction="Destroy"),
        {"type": "AudioSource", "clip": "bloater_burst", "playOnAwake": True, "minDistance": 4, "maxDistance": 80}],
        children=[
            obj("Fire", comps=[particles(duration=0.2, startLifetime=0.55, startSpeed=6.5, startSize=0.9,
                                         sizeOverLifetime=[1, 2.2], startColor="#ffd080ff", endColor="#ff400000",
                                         drag=2.5, shape="Sphere", radius=0.3, blend="Additive",
                                         bursts=[{"time": 0, "count": 36}], maxParticles=48)]),
            obj("Gore", comps=[particles(duration=0.1, startLifetime=1.3, startSpeed=7, startSize=0.14,
                                         sizeOverLifetime=[1, 0.7], startColor="#5a0a0aff", endColor="#3a040400",
                                         gravity=9.81, drag=0.3, shape="Sphere", radius=0.25,
                                         bursts=[{"time": 0, "count": 40}], maxParticles=48)]),
            obj("Bile", comps=[particles(duration=0.1, startLifetime=0.9, startSpeed=4, startSize=0.3,
                                         sizeOverLifetime=[1, 1.6], startColor="#8a8a30e0", endColor="#5a5a2000",
                                         gravity=6, drag=1, shape="Sphere", radius=0.3,
                                         bursts=[{"time": 0, "count": 16}], maxParticles=24)])])
    ground_hit = obj("GroundHit", comps=[
        particles(duration=0.2, startLifetime=1.0, startSpeed=0.6, startSize=0.8, sizeOverLifetime=[0.8, 2.0],
                  startColor="#8a7a62b0", endColor="#6a5e4a00", gravity=-0.3, drag=1, shape="Sphere", radius=0.6,
                  bursts=[{"time": 0, "count": 10}], maxParticles=16, stopAction="Destroy")],
        children=[
            # A ring of dust thrown out flat along the ground (the cone opens about the upward axis).
            obj("Ring", (0, 0.1, 0), (-90, 0, 0), comps=[particles(
                duration=0.1, startLifetime=0.8, startSpeed=6, startSize=0.45, sizeOverLifetime=[0.8, 2.2],
                startColor="#9a8a70d0", endColor="#7a6c5600", drag=3.5, shape="Cone", angle=88, radius=0.4,
                bursts=[{"time": 0, "count": 48}], maxParticles=56)]),
            obj("Debris", (0, 0.1, 0), (-90, 0, 0), comps=[particles(
                duration=0.1, startLifetime=0.7, startSpeed=4, startSize=0.09, startColor="#4a3e30ff",
                endColor="#3a302600", gravity=9.81, shape="Cone", angle=50, radius=0.3,
                bursts=[{"time": 0, "count": 20}], maxParticles=24)])])
    # The stream follows the mouth for 3 s, then lies where it is while its last drops fall; then
    # the effect is over and goes, and with it the harm of its Vomit.
    vomit = obj("Vomit", comps=[
        particles(duration=3.2, startLifetime=0.8, startSpeed=5.5, startSize=0.26, sizeOverLifetime=[0.8, 2.4],
                  startColor="#9aa040f0", endColor="#6a702800", gravity=9.81, drag=0.4, shape="Cone", angle=9,
                  radius=0.05, rateOverTime=120, maxParticles=120, stopAction="Destroy"),
        {"type": "Vomit"},
        {"type": "AudioSource", "clip": "vomit", "playOnAwake": True, "minDistance": 2, "maxDistance": 30}])
    return {"Explosion": (explosion, "The bloater's burst: fire, smoke, gore and bile, and its bang. Removes itself."),
            "GroundHit": (ground_hit, "The brute's area hit: a ring of dust along the ground and flying grit. Removes itself."),
            "Vomit": (vomit, "The spitter's vomit stream: hurts the player within 4 m (Vomit) while it exists.")}


# ---- scenes to look at -------------------------------------------------------------------------

ORDER = ["Walker", "Runner", "Leaper", "Spitter", "Brute", "Bloater", "BossBrute", "BossRunner", "BossBloater"]


def lineup():
    objects = [
        obj("Main Camera", (0, 1.7, -12.5), (3, 0, 0), tag="MainCamera",
            comps=[{"type": "Camera", "fieldOfView": 60, "farClipPlane": 200}, {"type": "AudioListener"}]),
        obj("Sun", None, (28, 35, 0), comps=[{"type": "Light", "color": "#ffb98a", "intensity": 1.25, "shadows": "Soft",
                                               "shadowStrength": 0.7}]),
        obj("Ground", (0, -0.05, 5), tag="Ground", comps=[
            {"type": "MeshRenderer", "isStatic": True, "material": "demo_ground", "mesh": {"shape": "box", "size": [60, 0.1, 40]}},
            {"type": "BoxCollider", "size": [60, 0.1, 40]}]),
    ]
    widths = [2.1 * KINDS[n]["scale"] + 0.15 for n in ORDER]
    x = -sum(widths) / 2
    for name, w in zip(ORDER, widths):
        x += w / 2
        objects.append({"template": "enemies/" + name, "name": name, "position": vec(x, 0, 0), "rotation": [0, 180, 0]})
        x += w / 2
    settings = {"render": {"ambient": "#5d5a7c", "ambientGround": "#3a3026", "fogColor": "#c98a66", "fogStart": 25,
                           "fogEnd": 90, "skyTop": "#262a52", "skyHorizon": "#d9906a"}}
    return {"settings": settings, "objects": objects}


def ragdolls():
    """The nine kinds in three rows under a camera looking down, all killed half a second in, all
    within 10 m of the camera so that none is removed unseen."""
    scene = lineup()
    objects = [o for o in scene["objects"] if "template" not in o]
    objects[0] = obj("Main Camera", (0, 7.5, -2.6), (58, 0, 0), tag="MainCamera",
                     comps=[{"type": "Camera", "fieldOfView": 60, "farClipPlane": 200}, {"type": "AudioListener"}])
    for i, name in enumerate(ORDER):
        x, z = (i % 3 - 1) * 3.2, (i // 3) * 3.0
        objects.append({"template": "enemies/" + name, "name": name, "position": vec(x, 0, z), "rotation": [0, 150 + 25 * i, 0]})
    objects.append(obj("Killer", comps=[{"type": "KillZombies", "delay": 0.5}]))
    return {"settings": scene["settings"], "objects": objects}


def effects_scene():
    """The three zombie effects side by side, each playing once from the first frame."""
    scene = lineup()
    objects = [o for o in scene["objects"] if "template" not in o]
    objects[0] = obj("Main Camera", (0, 1.6, -6.5), (6, 0, 0), tag="MainCamera",
                     comps=[{"type": "Camera", "fieldOfView": 60, "farClipPlane": 200}, {"type": "AudioListener"}])
    objects += [{"template": "effects/Explosion", "name": "Explosion", "position": [-3.2, 0.6, 0]},
                {"template": "effects/GroundHit", "name": "GroundHit", "position": [0, 0.02, 0]},
                {"template": "effects/Vomit", "name": "Vomit", "position": [2.2, 1.5, 0.5], "rotation": [0, 100, 0]}]
    return {"settings": scene["settings"], "objects": objects}


def main():
    write_materials()
    for name, kind in KINDS.items():
        root = zombie(name, kind)
        add_variety(root, name, kind)
        write_json(os.path.join("templates", "enemies", name + ".json"), root, zombie_header(name, kind))
    for name, (o, comment) in effects().items():
        write_json(os.path.join("templates", "effects", name + ".json"), o, f"{comment}\n{GENERATED}")
    write_json(os.path.join("scenes", "ZombieLineup.json"), lineup(),
               "The nine zombie kinds in a row at dusk, facing the camera, to look at:\n"
               "  shamble --offscreen --scene ZombieLineup --frames 60 --screenshot lineup.png\n" + GENERATED)
    write_json(os.path.join("scenes", "ZombieRagdolls.json"), ragdolls(),
               "The nine zombie kinds, killed 0.5 s in, fallen as ragdolls (the bloaters burst 3 s later):\n"
               "  shamble --offscreen --scene ZombieRagdolls --frames 150 --screenshot ragdolls.png\n" + GENERATED)
    write_json(os.path.join("scenes", "ZombieEffects.json"), effects_scene(),
               "The zombies' effects (burst, ground hit, vomit) playing once side by side:\n"
               "  shamble --offscreen --scene ZombieEffects --frames 15 --screenshot effects.png\n" + GENERATED)
    print("wrote %d zombies, %d effects, %d materials" % (len(KINDS), len(effects()), len(MATERIALS)))


if __name__ == "__main__":
    main()
