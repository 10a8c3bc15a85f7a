#!/usr/bin/env python3
"""Writes assets/templates/player/Player.json: the player, its arms and weapons, and its HUD, and
assets/templates/state/GameController.json: the persistent game controller with a new player's
record, the counters, the weapon records (from the same table, weapon_table.py) and the ads manager.

    python3 tools/player/build_player.py            # from the repository root

--records prints the WeaponUpgrades component alone.
"""
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from weapon_table import W, AUTH, record
import hud_places

def mr(shape, size, color, pos=(0,0,0), rot=None, name="Part", emission=None, texture=None):
    mat = {"color": color}
    if emission: mat["emission"] = emission
    if texture: mat["texture"] = texture
    o = {"name": name, "position": list(pos), "components": [
        {"type": "MeshRenderer", "castShadows": False, "material": mat, "mesh": {"shape": shape, "size": list(size)}}]}
    if rot: o["rotation"] = list(rot)
    return o

# Gun colours stay a shade above black so the guns read against a dark ground at dusk; each gun has
# one lighter part (a steel slide, a wooden stock, a tan furniture) so its shape reads at a glance.
METAL = "#3b3e44"; DARK = "#27292e"; WOOD = "#7a4f2c"; OLIVE = "#55603d"; STEEL = "#8a8f96"
SLIDE = "#6d737b"; TAN = "#8c7a56"; BLACK = "#1c1d20"
BARREL = [90, 0, 0]


def sights(front_z, rear_z, top):
    return [mr("box", (0.008, 0.016, 0.012), BLACK, (0, top + 0.008, front_z), name="FrontSight"),
            mr("box", (0.03, 0.016, 0.012), BLACK, (0, top + 0.008, rear_z), name="RearSight")]


def trigger_guard(z, y):
    return [mr("box", (0.008, 0.008, 0.06), DARK, (0, y - 0.03, z), name="TriggerGuard"),
            mr("box", (0.006, 0.03, 0.008), STEEL, (0, y - 0.012, z - 0.006), (15, 0, 0), name="Trigger")]


def gun_parts(i):
    """The pieces of firearm i in its own frame (forward +z, the hand at the origin), and the muzzle's
    distance ahead. Every long gun has barrel, receiver with its bolt or slide, magazine, grip and
    stock; the silhouettes differ where the weapons do."""
    p = []
    if i == 0:  # pistol: a light steel slide on a dark frame, the grip raked back
        p += [mr("box", (0.036, 0.038, 0.2), SLIDE, (0, 0.035, 0.04), name="Slide"),
              mr("box", (0.012, 0.006, 0.06), BLACK, (0.019, 0.04, 0.0), name="EjectionPort"),
              mr("box", (0.032, 0.026, 0.17), DARK, (0, 0.005, 0.035), name="Frame"),
              mr("cylinder", (0.016, 0.02, 0.016), BLACK, (0, 0.035, 0.14), BARREL, name="Barrel"),
              mr("box", (0.034, 0.11, 0.05), DARK, (0, -0.05, -0.035), (16, 0, 0), name="Grip"),
              mr("box", (0.036, 0.012, 0.054), BLACK, (0, -0.105, -0.05), (16, 0, 0), name="Magazine")]
        p += trigger_guard(0.03, 0.0) + sights(0.13, -0.05, 0.054)
        muzzle = 0.15
    elif i == 1:  # carbine: short, wooden stock and fore-end, a curved magazine
        p += [mr("box", (0.046, 0.06, 0.26), METAL, (0, 0.01, 0.06), name="Receiver"),
              mr("box", (0.02, 0.02, 0.04), SLIDE, (0.03, 0.025, 0.08), name="BoltHandle"),
              mr("box", (0.05, 0.05, 0.2), WOOD, (0, -0.005, 0.28), name="ForeEnd"),
              mr("cylinder", (0.02, 0.16, 0.02), BLACK, (0, 0.02, 0.46), BARREL, name="Barrel"),
              mr("box", (0.034, 0.13, 0.05), DARK, (0, -0.08, 0.12), (14, 0, 0), name="Magazine"),
              mr("box", (0.034, 0.09, 0.045), WOOD, (0, -0.055, -0.03), (18, 0, 0), name="Grip"),
              mr("box", (0.042, 0.085, 0.22), WOOD, (0, -0.025, -0.19), (-6, 0, 0), name="Stock")]
        p += trigger_guard(0.02, -0.02) + sights(0.5, -0.02, 0.04)
        muzzle = 0.54
    elif i == 2:  # pump shotgun: a long thick barrel over its magazine tube, a ribbed wooden pump
        p += [mr("box", (0.052, 0.065, 0.24), METAL, (0, 0.01, 0.03), name="Receiver"),
              mr("cylinder", (0.034, 0.5, 0.034), DARK, (0, 0.03, 0.4), BARREL, name="Barrel"),
              mr("cylinder", (0.028, 0.4, 0.028), METAL, (0, -0.005, 0.36), BARREL, name="MagazineTube"),
              mr("box", (0.058, 0.05, 0.16), WOOD, (0, -0.008, 0.34), name="Pump"),
              mr("box", (0.06, 0.008, 0.02), BLACK, (0, 0.018, 0.3), name="PumpRib1"),
              mr("box", (0.06, 0.008, 0.02), BLACK, (0, 0.018, 0.38), name="PumpRib2"),
              mr("box", (0.04, 0.1, 0.05), WOOD, (0, -0.06, -0.06), (24, 0, 0), name="Grip"),
              mr("box", (0.046, 0.1, 0.26), WOOD, (0, -0.04, -0.22), (-8, 0, 0), name="Stock")]
        p += trigger_guard(0.0, -0.02) + [mr("sphere", (0.012, 0.012, 0.012), STEEL, (0, 0.053, 0.64), name="Bead")]
        muzzle = 0.66
    elif i == 3:  # AR-15: carry rail and sight, a straight magazine, pistol grip, a tube stock
        p += [mr("box", (0.046, 0.07, 0.28), DARK, (0, 0.01, 0.05), name="Receiver"),
              mr("box", (0.052, 0.056, 0.22), METAL, (0, 0.012, 0.3), name="Handguard"),
              mr("cylinder", (0.02, 0.16, 0.02), BLACK, (0, 0.02, 0.48), BARREL, name="Barrel"),
              mr("box", (0.03, 0.03, 0.26), BLACK, (0, 0.06, 0.1), name="Rail"),
              mr("box", (0.012, 0.05, 0.02), BLACK, (0, 0.06, 0.4), name="FrontSightPost"),
              mr("box", (0.02, 0.014, 0.03), SLIDE, (0.028, 0.035, -0.02), name="ChargingHandle"),
              mr("box", (0.032, 0.14, 0.055), METAL, (0, -0.09, 0.11), (8, 0, 0), name="Magazine"),
              mr("box", (0.032, 0.09, 0.04), DARK, (0, -0.06, -0.04), (20, 0, 0), name="Grip"),
              mr("cylinder", (0.03, 0.14, 0.03), DARK, (0, 0.0, -0.14), BARREL, name="BufferTube"),
              mr("box", (0.04, 0.1, 0.08), DARK, (0, -0.02, -0.24), name="Stock")]
        p += trigger_guard(0.03, -0.025)
        muzzle = 0.57
    elif i == 4:  # revolver: a fat fluted cylinder, a long heavy barrel with its rib, a wooden grip
        p += [mr("box", (0.034, 0.05, 0.1), METAL, (0, 0.02, 0.0), name="Frame"),
              mr("cylinder", (0.062, 0.065, 0.062), STEEL, (0, 0.02, 0.03), BARREL, name="Cylinder"),
              mr("box", (0.064, 0.01, 0.05), METAL, (0, 0.02, 0.03), name="Flutes"),
              mr("cylinder", (0.03, 0.22, 0.03), STEEL, (0, 0.035, 0.17), BARREL, name="Barrel"),
              mr("box", (0.014, 0.016, 0.22), METAL, (0, 0.055, 0.17), name="Rib"),
              mr("box", (0.012, 0.03, 0.02), BLACK, (0, 0.06, -0.045), (-30, 0, 0), name="Hammer"),
              mr("box", (0.036, 0.12, 0.05), WOOD, (0, -0.06, -0.05), (22, 0, 0), name="Grip")]
        p += trigger_guard(0.02, -0.005) + sights(0.27, -0.04, 0.063)
        muzzle = 0.29
    elif i == 5:  # marksman rifle: a long wooden stock, a long thin barrel and a big scope
        p += [mr("box", (0.046, 0.055, 0.22), METAL, (0, 0.02, 0.04), name="Receiver"),
              mr("box", (0.05, 0.055, 0.36), WOOD, (0, -0.01, 0.2), name="ForeStock"),
              mr("box", (0.05, 0.1, 0.3), WOOD, (0, -0.035, -0.2), (-6, 0, 0), name="Stock"),
              mr("box", (0.04, 0.09, 0.05), WOOD, (0, -0.06, -0.02), (22, 0, 0), name="Grip"),
              mr("cylinder", (0.022, 0.34, 0.022), DARK, (0, 0.025, 0.52), BARREL, name="Barrel"),
              mr("cylinder", (0.05, 0.22, 0.05), BLACK, (0, 0.1, 0.06), BARREL, name="Scope"),
              mr("cylinder", (0.062, 0.05, 0.062), BLACK, (0, 0.1, 0.18), BARREL, name="ScopeBell"),
              mr("box", (0.014, 0.03, 0.02), DARK, (0, 0.065, 0.0), name="ScopeMount"),
              mr("box", (0.014, 0.03, 0.02), DARK, (0, 0.065, 0.12), name="ScopeMount2"),
              mr("box", (0.02, 0.014, 0.014), SLIDE, (0.035, 0.03, -0.03), name="BoltHandle"),
              mr("sphere", (0.022, 0.022, 0.022), SLIDE, (0.05, 0.03, -0.03), name="BoltKnob"),
              mr("box", (0.032, 0.05, 0.06), DARK, (0, -0.035, 0.07), name="Magazine")]
        p += trigger_guard(0.02, -0.02)
        muzzle = 0.7
    elif i == 6:  # drum shotgun: boxy, a big round drum under it, tan furniture
        p += [mr("box", (0.058, 0.08, 0.3), DARK, (0, 0.01, 0.05), name="Receiver"),
              mr("cylinder", (0.04, 0.26, 0.04), METAL, (0, 0.03, 0.34), BARREL, name="Barrel"),
              mr("box", (0.06, 0.05, 0.14), TAN, (0, -0.01, 0.28), name="ForeGrip"),
              mr("cylinder", (0.16, 0.07, 0.16), TAN, (0, -0.1, 0.1), (0, 90, 90), name="Drum"),
              mr("cylinder", (0.05, 0.072, 0.05), DARK, (0, -0.1, 0.1), (0, 90, 90), name="DrumHub"),
              mr("box", (0.04, 0.09, 0.045), TAN, (0, -0.06, -0.06), (20, 0, 0), name="Grip"),
              mr("box", (0.046, 0.1, 0.2), TAN, (0, -0.02, -0.22), name="Stock"),
              mr("box", (0.03, 0.02, 0.2), BLACK, (0, 0.06, 0.08), name="Rail")]
        p += trigger_guard(0.0, -0.03)
        muzzle = 0.49
    else:  # M60: a long heavy receiver, a perforated barrel jacket, a belt box, the bipod folded down
        p += [mr("box", (0.07, 0.09, 0.4), OLIVE, (0, 0.01, 0.06), name="Receiver"),
              mr("box", (0.074, 0.03, 0.18), DARK, (0, 0.07, 0.0), name="FeedCover"),
              mr("cylinder", (0.045, 0.26, 0.045), DARK, (0, 0.03, 0.38), BARREL, name="Jacket"),
              mr("cylinder", (0.026, 0.24, 0.026), BLACK, (0, 0.03, 0.6), BARREL, name="Barrel"),
              mr("box", (0.1, 0.11, 0.12), OLIVE, (-0.075, -0.04, 0.08), name="AmmoBox"),
              mr("box", (0.04, 0.012, 0.08), STEEL, (-0.04, 0.03, 0.06), (0, 0, 30), name="Belt"),
              mr("box", (0.026, 0.02, 0.08), SLIDE, (0.045, 0.0, 0.12), name="CockingHandle"),
              mr("box", (0.045, 0.1, 0.05), DARK, (0, -0.07, -0.02), (18, 0, 0), name="Grip"),
              mr("box", (0.05, 0.1, 0.24), OLIVE, (0, -0.02, -0.26), name="Stock"),
              mr("box", (0.03, 0.06, 0.02), DARK, (0, 0.06, 0.34), name="CarryHandle"),
              mr("box", (0.012, 0.14, 0.012), DARK, (0.03, -0.06, 0.52), (30, 0, 12), name="BipodR"),
              mr("box", (0.012, 0.14, 0.012), DARK, (-0.03, -0.06, 0.52), (30, 0, -12), name="BipodL")]
        p += trigger_guard(0.02, -0.035)
        muzzle = 0.72
    return p, muzzle


# Each gun is turned a little in, toward the crosshair, and canted, so the camera sees its left flank
# (slide, bolt, magazine, stock) rather than the back of the receiver.
GUN_TURN = [0, -8, -4]

OBJ = "Camera/Recoil/Sway/Arms"
HOLDER = OBJ + "/WeaponHolder"

def muzzle_flash():
    return {"type": "ParticleSystem", "duration": 0.06, "looping": False, "playOnAwake": False,
            "startLifetime": 0.06, "startSpeed": 1.5, "startSize": 0.05, "sizeOverLifetime": [1, 1.8],
            "startColor": "#ffd27aff", "endColor": "#ff8a2000", "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 6}], "shape": "Cone", "radius": 0.01, "angle": 18,
            "simulationSpace": "Local", "blend": "Additive", "maxParticles": 24}

def flash_star():
    """Crossed thin quads that glow while the muzzle flash plays: seen from behind they make a star
    (a new turn and size each shot, see MuzzleFlashStar), with a brief light."""
    petals = [mr("box", (0.018, 0.15 if k % 2 == 0 else 0.1, 0.002), "#ffe6a0", (0, 0, 0), (0, 0, 30 * k),
                 name="Petal%d" % (k + 1), emission="#ffc860") for k in range(6)]
    core = mr("sphere", (0.06, 0.06, 0.09), "#fff4d0", (0, 0, 0.02), name="Core", emission="#ffe8b0")
    # The flash lights the hands, the gun and what is near for the frames it shows.
    light = {"type": "PointLight", "color": "#ffc278", "intensity": 2.5, "range": 5}
    return {"name": "Star", "active": False, "components": [light], "children": petals + [core]}


# Where each gun throws out its spent cases (its ejection port), or None (the revolver keeps them).
EJECTOR = {0: (0.03, 0.045, 0.0), 1: (0.035, 0.03, 0.08), 2: (0.035, 0.03, 0.05), 3: (0.035, 0.035, 0.06),
           4: None, 5: (0.035, 0.03, -0.02), 6: (0.04, 0.035, 0.08), 7: (0.045, 0.03, 0.1)}


def shell_ejector(i):
    """Brass cases thrown up and to the right, falling away under gravity."""
    at = EJECTOR[i]
    if at is None:
        return None
    big = i in (2, 6, 7)
    return {"name": "Ejector", "position": list(at), "rotation": [-40, 80, 0], "components": [
        {"type": "ParticleSystem", "duration": 0.1, "looping": False, "playOnAwake": False, "rateOverTime": 0,
         "startLifetime": 0.7, "startSpeed": 2.4, "startSize": 0.03 if big else 0.02, "sizeOverLifetime": [1, 1],
         "startColor": "#b01c1cff" if i in (2, 6) else "#d4a53cff", "endColor": "#8a6a2080", "gravity": 9.81,
         "shape": "Cone", "radius": 0.002, "angle": 12, "randomness": 0.3, "simulationSpace": "World", "maxParticles": 12}]}


def weapon(i):
    parts, mz = gun_parts(i)
    a = AUTH[i]
    name = W[i][0]
    return {"name": "Weapon%d" % i, "rotation": GUN_TURN, "components": [{
        "type": "WeaponStats", "weaponController": ".", "recoil": "Camera/Recoil",
        "muzzleFlash": "%s/Weapon%d/Muzzle" % (HOLDER, i), "bulletTracerPosition": "%s/Weapon%d/Muzzle" % (HOLDER, i),
        "fireSound": "weapon%d_shot" % i, "reloadSound": "weapon%d_reload_a" % i, "reloadSound2": "weapon%d_reload_b" % i,
        "weaponNumber": i, "weaponName": name, "gunIcon": "HUD/WeaponPanel/Icon%d" % i,
        "bulletSpread": a["spread"], "weaponPower": a["power"], "fireRate": a["fireRate"], "fireSpeed": a["fireSpeed"],
        "animatorController": a["overrides"]}],
        "children": parts + [{"name": "Muzzle", "position": [0, 0.025, mz], "components": [muzzle_flash(),
            dict({"type": "MuzzleFlashStar", "flash": "%s/Weapon%d/Muzzle" % (HOLDER, i), "star": "%s/Weapon%d/Muzzle/Star" % (HOLDER, i),
                  "minScale": 0.8, "maxScale": 1.3}, **({"shells": "%s/Weapon%d/Ejector" % (HOLDER, i)} if EJECTOR[i] else {}))],
            "children": [flash_star()]}] + ([shell_ejector(i)] if EJECTOR[i] else [])}

SKIN = "#c89a7c"; SLEEVE = "#3b4a3a"
def bone(name, pos, rot, length, color, children):
    return {"name": name, "position": pos, "rotation": rot, "children":
            [mr("box", (0.075, 0.075, length), color, (0, 0, length / 2), name="Mesh")] + children}

# The machete: a broad steel blade with a darker spine and an angled tip, a guard and a wrapped
# wooden grip, long along +z of the hand; the idle clip holds it forward with its flat to the eye.
machete = {"name": "Machete", "components": [{
    "type": "WeaponStats", "weaponController": ".", "recoil": "Camera/Recoil", "weaponNumber": 0, "weaponName": "Machete",
    "gunIcon": "HUD/WeaponPanel/IconMelee", "fireRate": 0, "fireSpeed": 1, "animatorController": "weapon_machete"}],
    "children": [mr("box", (0.032, 0.036, 0.13), WOOD, (0, 0, 0), name="Handle"),
                 mr("box", (0.036, 0.04, 0.02), BLACK, (0, 0, -0.03), name="Wrap1"),
                 mr("box", (0.036, 0.04, 0.02), BLACK, (0, 0, 0.02), name="Wrap2"),
                 mr("box", (0.02, 0.085, 0.014), DARK, (0, 0.005, 0.07), name="Guard"),
                 mr("box", (0.008, 0.07, 0.4), STEEL, (0, 0.005, 0.275), name="Blade"),
                 mr("box", (0.01, 0.012, 0.4), METAL, (0, 0.037, 0.275), name="Spine"),
                 mr("box", (0.008, 0.05, 0.08), STEEL, (0, -0.002, 0.48), (-28, 0, 0), name="Tip")]}


def machete_edge():
    """The blade's cutting volume (layer 13, which meets only zombie parts): a trigger a little
    longer and much thicker than the steel, so that a swing at a zombie in arm's reach meets it, on a
    kinematic body of its own so that it follows the swinging hand instead of the player's body."""
    return {"name": "Edge", "layer": 13, "position": [0, 0.01, 0.3], "components": [
        {"type": "Rigidbody", "mass": 1, "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "isTrigger": True, "size": [0.2, 0.3, 0.75]},
        {"type": "PlayerMeleeWeapon", "main": ".", "damage": 45, "powerfulDamage": 110, "threshold": 0.4,
         "forcePower": 40, "impactEffectBlood": "effects/ImpactBlood"}]}


machete["children"].append(machete_edge())

# The thrown grenade. Mass, drag and the throw's force go together: a level throw from the hand
# meets flat ground about 15 m ahead and comes to rest within a metre (measured: lands 14.9 m, rests
# 15.3 m); looking down throws shorter (30 degrees: 11 m, 42: 9 m, 55: 5.5 m), looking up hardly
# farther. The force acts for one physics step (0.02 s): v = force x 0.02 / mass = 50 m/s, and the
# strong drag stands for the tumble and the ground's grip, which would otherwise let a grenade thrown
# that hard skid on for 20 m.
GRENADE_MASS = 0.4
GRENADE_THROW_FORCE = 1000
GRENADE_LAYER = 14  # meets the level and the zombies, not the player who throws it


def grenade_throwable():
    lamp = mr("sphere", (0.035, 0.035, 0.035), "#ff2a1a", (0, 0.075, 0.0), name="Lamp", emission="#ff3020")
    return {"name": "GrenadeThrowable", "layer": GRENADE_LAYER, "components": [
        {"type": "Rigidbody", "mass": GRENADE_MASS, "drag": 3.5, "angularDrag": 2.5},
        {"type": "BoxCollider", "size": [0.08, 0.11, 0.08]},
        {"type": "AudioSource", "minDistance": 1.5, "maxDistance": 25},
        {"type": "Grenade", "powerfulDamage": 250, "weakDamage": 100, "powerfulDamageRange": 3.5,
         "weakDamageRange": 7, "explodeTimer": 3, "explodeForce": 4000,
         "explosionParticle": "effects/GrenadeExplosion", "explosionSound": "explosion"},
        {"type": "GrenadeFuse", "lamp": "Lamp", "tickSound": "grenade_tick", "firstInterval": 0.5,
         "lastInterval": 0.1, "flash": 0.07}],
        "children": [mr("sphere", (0.08, 0.1, 0.08), OLIVE, name="Body"),
                     mr("box", (0.02, 0.04, 0.02), STEEL, (0, 0.055, 0), name="Cap"),
                     mr("box", (0.012, 0.09, 0.02), STEEL, (0.03, 0.02, 0), (0, 0, -12), name="Lever"), lamp]}


grenade_header = """// The thrown hand grenade (layer 14): a small body that tumbles to rest, its Grenade (3 s fuse, 250
// damage within 3.5 m, 100 within 7 m, the blast effects/GrenadeExplosion and the "explosion" bang)
// and its fuse, a red lamp that flashes with a tick, faster as the blast nears. Spawned at the hand by
// the weapon controller's InstantiateGrenade.
// Written by tools/player/build_player.py; change it there.
"""
grenade_model = {"name": "Grenade", "children": [mr("sphere", (0.07, 0.08, 0.07), OLIVE, name="Body"),
                 mr("box", (0.015, 0.03, 0.015), STEEL, (0, 0.05, 0), name="Pin")]}

# The whole rig sits a little left of and above where the clips pose it, turned a few degrees in, so
# that every weapon shows its flank between the crosshair and the HUD's switch and reload buttons
# (the clips key only the bones below, never Arms itself).
arms = {"name": "Arms", "position": [-0.08, 0.04, 0], "rotation": [0, -3, 0], "children": [
    {"name": "WeaponHolder", "position": [0.18, -0.2, 0.45], "children": [weapon(i) for i in range(8)]},
    bone("RightUpperArm", [0.22, -0.28, 0.05], [5, -10, 0], 0.28, SLEEVE, [
        bone("RightLowerArm", [0, 0, 0.28], [0, 0, 0], 0.26, SLEEVE, [
            {"name": "RightHand", "position": [0, 0, 0.26], "children": [
                mr("box", (0.08, 0.05, 0.1), SKIN, (0, 0, 0.03), name="Mesh"),
                {"name": "MeleeHolder", "position": [0, 0.02, 0.06], "children": [machete]}]}])]),
    bone("LeftUpperArm", [-0.22, -0.28, 0.05], [5, 28, 0], 0.28, SLEEVE, [
        bone("LeftLowerArm", [0, 0, 0.28], [0, 0, 0], 0.26, SLEEVE, [
            {"name": "LeftHand", "position": [0, 0, 0.26], "children": [
                mr("box", (0.08, 0.05, 0.1), SKIN, (0, 0, 0.03), name="Mesh"),
                {"name": "GrenadeHolder", "position": [0, 0.03, 0.06], "children": [grenade_model]}]}])])]}

# ---- HUD ----
def rt(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot, "anchoredPosition": pos, "sizeDelta": size}
def img(color, **kw):
    d = {"type": "Image", "color": color}; d.update(kw); return d
def text(s, size, **kw):
    d = {"type": "Text", "text": s, "fontSize": size}; d.update(kw); return d
# Figures over the 3D view carry a dark outline: white on a lit window or a bright sky is unreadable
# without one.
OUTLINE = {"outlineColor": "#000000d0", "outlineWidth": 2}
def hud_text(s, size, **kw):
    return text(s, size, **OUTLINE, **kw)
FILL = rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])
def icon(name, inset, color="#ffe9b0", obj="Icon"):
    return {"name": obj, "components": [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-inset, -inset]),
                                         img(color, shape="Icon", icon=name, raycastTarget=False)]}
def rim(th):
    return {"name": "Rim", "components": [FILL, img("#ffffff90", shape="Ring", ringThickness=th, raycastTarget=False)]}
def button(name, handler, iconName, extra=None, active=True):
    pos, size = hud_places.pos(name), hud_places.size(name)
    o = {"name": name, "components": [rt([1, 0], [1, 0], [0.5, 0.5], pos, [size, size]),
                                       img("#00000080", shape="Circle"),
                                       {"type": "Button", "onPress": [{"target": "HUD", "method": handler, "arg": True}],
                                        "onRelease": [{"target": "HUD", "method": handler, "arg": False}]}],
         "children": [rim(0.08), icon(iconName, size * 0.46)] + (extra or [])}
    if not active: o["active"] = False
    return o
def count_badge(name):
    inset, size = hud_places.BADGE_INSET, hud_places.BADGE
    return {"name": name, "components": [rt([1, 1], [1, 1], [0.5, 0.5], [-inset, -inset], [size, size]), img("#000000c0", shape="Circle", raycastTarget=False)],
            "children": [{"name": "Text", "components": [FILL, hud_text("0", 26, bold=True)]}]}

def head_hit_marker():
    """A head hit: a larger gold cross on a dark one, with a skull above it, unlike the body hit's small red cross."""
    def cross(name, size, color):
        return {"name": name, "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [size, size]),
                                              img(color, shape="Icon", icon="close", raycastTarget=False)]}
    return {"name": "HeadHitMarker", "active": False, "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [0, 0])],
            "children": [cross("Shadow", 58, "#000000a0"), cross("Cross", 48, "#ffd23a"),
                         {"name": "Skull", "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 52], [34, 34]),
                                                          img("#ffd23a", shape="Icon", icon="skull", raycastTarget=False)]}]}

arm = lambda n, size: {"name": n, "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], size), img("#ffffffe0", raycastTarget=False)]}
crosshair = {"name": "Crosshair", "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [0, 0]),
    {"type": "TheCrosshair", "defaultSpread": 14, "resizeable": True, "resizedSpread": 35, "resizeSpeed": 6,
     "LeftCrosshair": "HUD/Crosshair/Left", "RightCrosshair": "HUD/Crosshair/Right",
     "UpCrosshair": "HUD/Crosshair/Up", "DownCrosshair": "HUD/Crosshair/Down"}],
    "children": [arm("Left", [16, 3]), arm("Right", [16, 3]), arm("Up", [3, 16]), arm("Down", [3, 16]),
                 {"name": "HitMarker", "active": False, "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [30, 30]),
                                                                       img("#ff3b30", shape="Icon", icon="close", raycastTarget=False)]},
                 head_hit_marker()]}

# Blood splashes at low health: small and faint, towards the edges, so they tint the view without
# hiding a button (the low-health frame below does the main work).
blood = {"name": "Blood", "components": [FILL], "children": [
    {"name": "Blood%d" % (k + 1), "active": False, "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], p, s),
                                                                  img("#6a0a0a48", shape="Circle", raycastTarget=False)]}
    for k, (p, s) in enumerate([([0, 250], [300, 200]), ([-520, 40], [220, 300]), ([540, 60], [200, 280])])]}


SCREEN_WIDE = {"type": "Canvas", "respectSafeArea": False}


def low_health():
    """The low-health frame: a dark red vignette over the whole view, pulsing with the heartbeat."""
    return {"name": "LowHealth", "components": [FILL, SCREEN_WIDE,
        {"type": "LowHealthEffect", "playerHealth": ".", "vignette": "HUD/LowHealth/Frame", "audioSource": ".",
         "heartbeatSound": "heartbeat", "lowHealth": 25, "slowBeat": 1.0, "fastBeat": 0.55, "maxAlpha": 0.85}],
        "children": [{"name": "Frame", "active": False, "components": [
            FILL, img("#7a0000", shape="Vignette", ringThickness=0.45, raycastTarget=False)]}]}


def haptics():
    """Vibration: a strong short pulse at a blow, a light tick at a kill."""
    return {"name": "Haptics", "components": [{"type": "HapticFeedback", "playerHealth": ".", "minDamage": 2,
            "hitStrength": 0.7, "hitSeconds": 0.12, "killStrength": 0.35, "killSeconds": 0.05}]}


def damage_indicator():
    """Red arcs on a ring just inside the screen's edge, one per recent attacker's direction."""
    arcs = [{"name": "Arc%d" % (k + 1), "active": False, "components": [
        rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-60, -60]),
        img("#e01010d8", shape="Ring", ringThickness=0.09, fillMethod="Radial360", fillAmount=0.17, raycastTarget=False)]}
        for k in range(4)]
    return {"name": "DamageIndicator", "components": [FILL, SCREEN_WIDE,
        {"type": "DamageIndicator", "playerHealth": ".", "view": "Camera", "cameraKick": "Camera",
         "arcs": ["HUD/DamageIndicator/Arc%d" % (k + 1) for k in range(4)],
         "fadeTime": 1.0, "arcSpan": 60, "arcAlpha": 0.85, "searchRadius": 20, "kickDamage": 2}], "children": arcs}

# The top-left panels keep hud_places.EDGE from the left edge: the heart hangs 46 left of the bar.
LEFT = hud_places.EDGE
health = {"name": "HealthBar", "components": [rt([0, 1], [0, 1], [0, 1], [LEFT + 46, -24], [340, 34]), img("#000000a0", shape="RoundedRectangle", cornerRadius=8)],
          "children": [{"name": "Heart", "components": [rt([0, 0.5], [0, 0.5], [1, 0.5], [-6, 0], [40, 40]), img("#e04040", shape="Icon", icon="heart", raycastTarget=False)]},
                       {"name": "Fill", "components": [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-8, -8]), img("#0f8e00", fillMethod="Horizontal", raycastTarget=False)]}]}

weapon_panel = {"name": "WeaponPanel", "components": [rt([0, 1], [0, 1], [0, 1], [LEFT, -72], [340, 150])],
    "children": [{"name": "Icon%d" % i, "active": False, "components": [rt([0, 1], [0, 1], [0, 1], [0, 0], [170, 60]), img("#f2f2f2", shape="Icon", icon="weapon%d" % i, raycastTarget=False)]} for i in range(8)] +
    [{"name": "IconMelee", "active": False, "components": [rt([0, 1], [0, 1], [0, 1], [0, 0], [170, 60]), img("#f2f2f2", shape="Icon", icon="melee", raycastTarget=False)]},
     {"name": "WeaponName", "components": [rt([0, 1], [0, 1], [0, 1], [0, -62], [340, 30]), hud_text("", 24, alignment="MiddleLeft", bold=True)]}]}

# The clip and reserve counts sit on a dark plate, as the health bar does: the pale reserve figure
# alone, even outlined, washed out against Level1's orange horizon and any bright sky. The plate
# ends short of a mission's briefing panel at the top centre of a 1280-wide canvas; the slots hold
# the widest counts ("150 / 150" and "450", the LMG at level 3).
firearm_texts = [
     {"name": "AmmoPlate", "components": [rt([0, 1], [0, 1], [0, 1], [LEFT, -164], [290, 52]),
                                          img("#000000b0", shape="RoundedRectangle", cornerRadius=10, raycastTarget=False)]},
     {"name": "ClipText", "components": [rt([0, 1], [0, 1], [0, 1], [LEFT + 12, -168], [196, 44]), hud_text("0 / 0", 36, alignment="MiddleLeft", bold=True)]},
     {"name": "AmmoText", "components": [rt([0, 1], [0, 1], [0, 1], [LEFT + 212, -172], [72, 40]), hud_text("0", 28, alignment="MiddleLeft", color="#b4e6ff", bold=True)]}]

stick = {"name": "Stick", "components": [rt([0, 0], [0, 0], [0, 0], [0, 0], [520, 420]), img("#00000000"),
    {"type": "Joystick", "mode": "Floating", "handleRange": 80, "deadZone": 0.12, "background": "HUD/Stick/Background", "handle": "HUD/Stick/Background/Handle"}],
    "children": [{"name": "Background", "components": [rt([0, 0], [0, 0], [0.5, 0.5], [190, 170], [220, 220]), img("#00000060", shape="Circle", raycastTarget=False)],
                  "children": [rim(0.05), {"name": "Handle", "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [96, 96]), img("#ffffffb0", shape="Circle", raycastTarget=False)]}]}]}

look = {"name": "LookArea", "components": [FILL, img("#00000000"), {"type": "FixedTouchField"}]}

fire = {"name": "FireButton", "components": [rt([1, 0], [1, 0], [0.5, 0.5], hud_places.pos("FireButton"), [hud_places.size("FireButton")] * 2), img("#000000a0", shape="Circle"),
    {"type": "Button", "onPress": [{"target": "HUD", "method": "FireButton", "arg": True}], "onRelease": [{"target": "HUD", "method": "FireButton", "arg": False}]},
    {"type": "FixedTouchField"}, {"type": "FireButton", "background": "HUD/FireButton/Rim"}],
    "children": [{"name": "Rim", "components": [FILL, img("#ffffffc0", shape="Ring", ringThickness=0.06, raycastTarget=False)]},
                 icon("fire", 86, obj="BulletIcon"), icon("melee", 86, obj="KnifeIcon")]}
fire["children"][2]["active"] = False

medkit_extra = [{"name": "CoolDown", "components": [FILL, img("#000000b0", shape="Circle", fillMethod="Radial360", fillAmount=0, raycastTarget=False)]},
                count_badge("Count")]
# The HUD fits into the screen's safe area (clear of a phone's notch and corners); the vignette and
# the damage arcs carry a canvas of their own that ignores it, so they still frame the whole view.
hud = {"name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 1,
                                      "respectSafeArea": True},
                                     {"type": "ButtonController"}],
       "children": [look, low_health(), blood, damage_indicator(), haptics(), stick, crosshair, health, weapon_panel, fire,
                    {"name": "Firearm", "components": [FILL], "children": [button("ReloadButton", "ReloadButton", "reload")] + firearm_texts},
                    # The switch sits beyond the grenade and medkit row: lower left it covered the gun.
                    button("SwitchButton", "ChangeWeaponButton", "switch"),
                    button("MeleeButton", "ChangeWeaponMeleeButton", "melee"),
                    # Shown with the machete only, in the place of the reload button (hidden then).
                    button("ChargeButton", "ChargeAttackButton", "charge", active=False),
                    button("GrenadeButton", "GrenadeButton", "grenade", [count_badge("Count")]),
                    button("MedkitButton", "HealButton", "medkit", medkit_extra)]}

def camera_post_processing():
    """The camera's post-processing stack, switched on at high quality only by PostProcessSettings:
    bloom from lamps and lit windows, the filmic curve and the level's grade, a vignette, smoothing."""
    return [{"type": "PostProcessStack", "bloomThreshold": 0.75, "bloomIntensity": 1.6, "bloomRadius": 1.6,
             "exposure": 1.0, "vignette": 0.3, "antiAliasing": True},
            {"type": "PostProcessSettings", "postProcess": "Camera"}]


camera = {"name": "Camera", "tag": "MainCamera", "position": [0, 0.7, 0], "components": [
    {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.03, "farClipPlane": 200},
    {"type": "AudioListener"},
    {"type": "CameraKick", "pitch": 3.5, "roll": 2.5, "fullDamage": 20, "recovery": 0.25},
    {"type": "CameraMovement", "axes": "MouseY", "sensitivityXFire": 0.08, "sensitivityYFire": 0.08,
     "sensitivityXNormal": 0.15, "sensitivityYNormal": 0.15, "minimumY": -60, "maximumY": 60,
     "playerHealth": ".", "weaponController": ".", "touchField": "HUD/LookArea", "fireTouchField": "HUD/FireButton"},
    *camera_post_processing()],
    "children": [
        {"name": "Recoil", "components": [{"type": "Recoil", "Speed": 12}], "children": [
            {"name": "Sway", "components": [{"type": "WeaponSway", "swayX": 0.12, "swayY": 0.12, "Speed": 6, "touchField": "HUD/LookArea"}],
             "children": [arms]},
            {"name": "ShotDirection"}]},
        {"name": "AimVolume", "layer": 9, "position": [0, 0, 12], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 2.0, 24]}, {"type": "AimEnemyDetector"}]}]}

# Shots pass the player's own body (8) and aim volume (9), the zombies' sense and attack volumes (10),
# their living-body capsules (11), the machete's cutting volume (13) and grenades in flight (14): they
# hit body parts (12) and the level.
SHOT_MASK = ~((1 << 8) | (1 << 9) | (1 << 10) | (1 << 11) | (1 << 13) | (1 << 14))
wc = {"type": "WeaponController", "crosshair": "HUD/Crosshair", "recoil": "Camera/Recoil", "hitLayerMask": SHOT_MASK,
      "bulletTracer": "effects/BulletTracer", "impactEffect": "effects/ImpactWall", "impactEffectBlood": "effects/ImpactBlood",
      "impactEffectGround": "effects/ImpactGround", "impactEffectWood": "effects/ImpactWood",
      "crosshairHitImage": "HUD/Crosshair/HitMarker", "crosshairHeadHitImage": "HUD/Crosshair/HeadHitMarker",
      "headShotSound": "head_shot", "weaponNameText": "HUD/WeaponPanel/WeaponName",
      "bulletSpawnPoint": "Camera/Recoil", "bulletSpawnRotateTransform": "Camera/Recoil/ShotDirection",
      "weaponChangeSound": "weapon_switch", "takeHitSound": "player_hit", "meleeWeaponSwingSound": "melee_swing",
      "curAmmoText": "HUD/Firearm/AmmoText", "clipAmmoText": "HUD/Firearm/ClipText",
      "weapons": ["%s/Weapon%d" % (HOLDER, i) for i in range(8)],
      "meleeWeapon": OBJ + "/RightUpperArm/RightLowerArm/RightHand/MeleeHolder/Machete",
      "grenade": OBJ + "/LeftUpperArm/LeftLowerArm/LeftHand/GrenadeHolder/Grenade",
      "grenadeThrowable": "player/GrenadeThrowable", "grenadeThrowForce": GRENADE_THROW_FORCE,
      "grenadeKitCountText": "HUD/GrenadeButton/Count/Text",
      "healAmount": 40, "healTimerAmount": 5, "healTimerImage": "HUD/MedkitButton/CoolDown",
      "healthKitCountText": "HUD/MedkitButton/Count/Text", "healSound": "medkit",
      "reloadButtonObject": "HUD/Firearm", "chargeAttackButtonObject": "HUD/ChargeButton",
      "bulletButtonImage": "HUD/FireButton/BulletIcon", "knifeButtonImage": "HUD/FireButton/KnifeIcon",
      "canFire": True}

player = {"name": "Player", "tag": "Player", "layer": 8, "components": [
    {"type": "Rigidbody", "mass": 10, "drag": 1.5, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
    {"type": "CapsuleCollider", "center": [0, -0.1, 0], "radius": 0.35, "height": 1.8},
    {"type": "AudioSource", "spatial": False},
    {"type": "Animator", "controller": "player", "overrideSet": "weapon_pistol", "rigRoot": OBJ},
    {"type": "PlayerHealth", "crosshair": "HUD/Crosshair", "healthBar": "HUD/HealthBar/Fill",
     "bloodImage": ["HUD/Blood/Blood1", "HUD/Blood/Blood2", "HUD/Blood/Blood3"], "maxHealth": 100},
    {"type": "PlayerMovement", "joystick": "HUD/Stick", "joystickControl": True, "crosshair": "HUD/Crosshair",
     "recoil": "Camera/Recoil", "forwardSpeed": 6, "normalSpeed": 4, "speed": 4},
    {"type": "CameraMovement", "axes": "MouseX", "sensitivityXFire": 0.08, "sensitivityYFire": 0.08,
     "sensitivityXNormal": 0.15, "sensitivityYNormal": 0.15, "playerHealth": ".", "weaponController": ".",
     "touchField": "HUD/LookArea", "fireTouchField": "HUD/FireButton"},
    wc], "children": [camera, hud]}

header = """// The player: body (tagged "Player", layer 8) with its physics body, movement, health, the weapon
// controller, the arms' animator and the audio source; the camera (tagged "MainCamera", with the
// listener) turns the pitch, the body the yaw. Under the camera the shot origin (Recoil) carries the
// swaying arms with the eight firearms by weapon number, the machete in the right hand and the
// grenade in the left; ShotDirection is the shot's direction and AimVolume (layer 9) the aim volume,
// a trigger along the view 24 m deep. Shots leave layers 8 to 11 out (player, aim volume, zombie
// senses and living bodies) and spawn the effects/ tracer and impacts. The HUD canvas rides along:
// stick, look area, fire button (also the drag area for aiming while firing), reload (with the clip
// and reserve counts, shown with a firearm in hand), switch, melee, charge, grenade and medkit
// buttons, crosshair with hit and head-hit markers, health bar, blood, the low-health frame, the
// damage-direction arcs, weapon name and icon.
// The bone names under Arms are those of rigs/player_arms, which the player clips key.
// Written by tools/player/build_player.py; change it there.
"""
# ---- the game controller ------------------------------------------------------------------

def save_data():
    """A new player's record: 500 cash, the two starter weapons bought and equipped, two grenades,
    two medkits, mission 1 unlocked, firstTime set."""
    return {"type": "SaveData", "deleteData": False, "saveSettingsForEditor": False, "cash": 500,
            "weaponLevel": [0] * 8, "unlocked": [i < 2 for i in range(8)], "passedLevel": [False] * 60,
            "weapon1": 0, "weapon2": 1, "grenadeCount": 2, "medkitCount": 2, "bloodEffects": True,
            "qualityLevel": 1, "unlockedLevel": [i == 0 for i in range(60)], "firstTime": True}

def player_stats():
    return {"type": "PlayerStats", "cash": 500, "grenadeCount": 2, "medkitCount": 2}

def weapon_upgrades():
    return {"type": "WeaponUpgrades", "weapon1": 0, "weapon2": 1, "weapon": [record(i, 0, i < 2) for i in range(8)]}

def ads_manager():
    """The application and ad unit identifiers the game asks the advertising service for. These are
    the local SDK's; a phone build puts the identifiers of its own account here."""
    return {"type": "AdsManager", "appId": "shamble-local-app", "rewardedId": "shamble-local/rewarded",
            "interstitialId": "shamble-local/interstitial", "interstitialId2": "shamble-local/interstitial-2",
            "bannerId": "shamble-local/banner"}

def game_controller():
    return {"name": "GameController", "tag": "GameController",
            "components": [save_data(), player_stats(), weapon_upgrades(), ads_manager()]}

def dump_compact(v, indent=0):
    """JSON with lists of plain values and small records on one line, wrapped at 20 values."""
    pad = "  " * indent
    flat = lambda x: not isinstance(x, (list, dict)) or (isinstance(x, list) and all(not isinstance(e, (list, dict)) for e in x))
    if isinstance(v, dict):
        if all(flat(x) for x in v.values()) and len(v) <= 16 and not any(isinstance(x, list) and len(x) > 20 for x in v.values()):
            return json.dumps(v)
        items = [pad + "  " + json.dumps(k) + ": " + dump_compact(x, indent + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(e, (list, dict)) for e in v):
            if len(v) <= 20:
                return json.dumps(v)
            rows = [", ".join(json.dumps(e) for e in v[i:i + 10]) for i in range(0, len(v), 10)]
            return "[\n" + ",\n".join(pad + "  " + r for r in rows) + "\n" + pad + "]"
        return "[\n" + ",\n".join(pad + "  " + dump_compact(e, indent + 1) for e in v) + "\n" + pad + "]"
    return json.dumps(v)

controller_header = """// The persistent game controller: the player record and the counters. Every scene that may be the
// first to need them carries an instance; the first one made lives on and later copies remove
// themselves. The values are a new player's: 500 cash, the two starter weapons (0 and 1) bought and
// equipped, two grenades, two medkits, mission 1 unlocked and firstTime set. PlayerStats repeats
// SaveData's cash and counts; WeaponUpgrades holds the eight weapon records (balance: damage about
// 20 % up per level, recoil down, clip and reserve up a little) with SaveData's levels, unlocks and
// slots. AdsManager names the application and ad units for the advertising service.
// Written by tools/player/build_player.py; change it there.
"""

if "--records" in sys.argv:
    print(json.dumps({"type": "WeaponUpgrades", "weapon1": 0, "weapon2": 1,
                      "weapon": [record(i, 0, i < 2) for i in range(8)]}, indent=2))
else:
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "templates", "player", "Player.json")
    with open(out, "w") as f:
        f.write(header + json.dumps(player, indent=1) + "\n")
    with open(os.path.join(os.path.dirname(out), "GrenadeThrowable.json"), "w") as f:
        f.write(grenade_header + json.dumps(grenade_throwable(), indent=1) + "\n")
    if len(sys.argv) <= 1:
        with open(os.path.join(root, "assets", "templates", "state", "GameController.json"), "w") as f:
            f.write(controller_header + dump_compact(game_controller()) + "\n")
