#!/usr/bin/env python3
"""Writes assets/templates/player/Player.json: the player, its arms and weapons, and its HUD.

    python3 tools/player/build_player.py            # from the repository root

The weapon records on the game controller come from the same table (weapon_table.py); write them
with --records, which prints the WeaponUpgrades component for assets/templates/state/GameController.json.
"""
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from weapon_table import W, AUTH, record

def mr(shape, size, color, pos=(0,0,0), rot=None, name="Part", emission=None, texture=None):
    mat = {"color": color}
    if emission: mat["emission"] = emission
    if texture: mat["texture"] = texture
    o = {"name": name, "position": list(pos), "components": [
        {"type": "MeshRenderer", "castShadows": False, "material": mat, "mesh": {"shape": shape, "size": list(size)}}]}
    if rot: o["rotation"] = list(rot)
    return o

# Gun colours stay a shade above black so the guns read against a dark ground at dusk.
METAL = "#3b3e44"; DARK = "#27292e"; WOOD = "#6b4529"; OLIVE = "#4a5236"; STEEL = "#8a8f96"
BARREL = [90, 0, 0]

def gun_parts(i):
    # (receiver size, barrel length, extras)
    p = []
    if i == 0:  # pistol
        p += [mr("box", (0.045, 0.05, 0.2), METAL, (0, 0.02, 0.02), name="Slide"),
              mr("box", (0.04, 0.11, 0.05), DARK, (0, -0.05, -0.04), (15, 0, 0), name="Grip")]
        muzzle = 0.13
    elif i == 1:  # carbine
        p += [mr("box", (0.05, 0.07, 0.3), OLIVE, (0, 0.01, 0.05), name="Receiver"),
              mr("cylinder", (0.025, 0.25, 0.025), DARK, (0, 0.02, 0.32), BARREL, name="Barrel"),
              mr("box", (0.035, 0.12, 0.05), DARK, (0, -0.08, 0.1), (10, 0, 0), name="Magazine"),
              mr("box", (0.04, 0.08, 0.18), OLIVE, (0, -0.01, -0.17), name="Stock")]
        muzzle = 0.45
    elif i == 2:  # pump shotgun
        p += [mr("box", (0.055, 0.07, 0.28), METAL, (0, 0.01, 0.02), name="Receiver"),
              mr("cylinder", (0.035, 0.45, 0.035), DARK, (0, 0.025, 0.38), BARREL, name="Barrel"),
              mr("box", (0.05, 0.045, 0.16), WOOD, (0, -0.025, 0.32), name="Pump"),
              mr("box", (0.045, 0.09, 0.22), WOOD, (0, -0.02, -0.2), (-8, 0, 0), name="Stock")]
        muzzle = 0.61
    elif i == 3:  # AR-15
        p += [mr("box", (0.05, 0.08, 0.32), DARK, (0, 0.01, 0.05), name="Receiver"),
              mr("cylinder", (0.022, 0.3, 0.022), METAL, (0, 0.02, 0.36), BARREL, name="Barrel"),
              mr("box", (0.03, 0.04, 0.14), DARK, (0, 0.07, 0.02), name="Rail"),
              mr("box", (0.035, 0.13, 0.05), METAL, (0, -0.09, 0.1), (12, 0, 0), name="Magazine"),
              mr("box", (0.045, 0.09, 0.2), DARK, (0, -0.02, -0.19), name="Stock")]
        muzzle = 0.51
    elif i == 4:  # revolver
        p += [mr("cylinder", (0.07, 0.06, 0.07), METAL, (0, 0.02, 0.02), BARREL, name="Cylinder"),
              mr("cylinder", (0.03, 0.2, 0.03), STEEL, (0, 0.035, 0.15), BARREL, name="Barrel"),
              mr("box", (0.04, 0.12, 0.05), WOOD, (0, -0.06, -0.04), (20, 0, 0), name="Grip")]
        muzzle = 0.25
    elif i == 5:  # marksman
        p += [mr("box", (0.05, 0.07, 0.36), WOOD, (0, 0, 0.02), name="Stock"),
              mr("cylinder", (0.024, 0.5, 0.024), DARK, (0, 0.02, 0.45), BARREL, name="Barrel"),
              mr("cylinder", (0.045, 0.24, 0.045), DARK, (0, 0.085, 0.06), BARREL, name="Scope"),
              mr("box", (0.03, 0.07, 0.04), DARK, (0, -0.06, 0.06), name="Magazine")]
        muzzle = 0.7
    elif i == 6:  # drum shotgun
        p += [mr("box", (0.06, 0.08, 0.3), DARK, (0, 0.01, 0.03), name="Receiver"),
              mr("cylinder", (0.04, 0.3, 0.04), METAL, (0, 0.03, 0.32), BARREL, name="Barrel"),
              mr("cylinder", (0.14, 0.07, 0.14), OLIVE, (0, -0.08, 0.08), (0, 0, 90), name="Drum"),
              mr("box", (0.045, 0.09, 0.2), DARK, (0, -0.02, -0.2), name="Stock")]
        muzzle = 0.47
    else:  # M60
        p += [mr("box", (0.07, 0.1, 0.42), OLIVE, (0, 0.01, 0.06), name="Receiver"),
              mr("cylinder", (0.03, 0.42, 0.03), DARK, (0, 0.03, 0.48), BARREL, name="Barrel"),
              mr("box", (0.09, 0.1, 0.12), OLIVE, (-0.06, -0.05, 0.08), name="AmmoBox"),
              mr("box", (0.05, 0.1, 0.22), OLIVE, (0, -0.02, -0.24), name="Stock"),
              mr("box", (0.012, 0.12, 0.012), DARK, (0.04, -0.08, 0.55), (20, 0, 20), name="BipodR"),
              mr("box", (0.012, 0.12, 0.012), DARK, (-0.04, -0.08, 0.55), (20, 0, -20), name="BipodL")]
        muzzle = 0.7
    return p, muzzle

OBJ = "Camera/Recoil/Sway/Arms"
HOLDER = OBJ + "/WeaponHolder"

def muzzle_flash():
    return {"type": "ParticleSystem", "duration": 0.06, "looping": False, "playOnAwake": False,
            "startLifetime": 0.06, "startSpeed": 1.5, "startSize": 0.07, "sizeOverLifetime": [1, 1.8],
            "startColor": "#ffd27aff", "endColor": "#ff8a2000", "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 6}], "shape": "Cone", "radius": 0.01, "angle": 18,
            "simulationSpace": "Local", "blend": "Additive", "maxParticles": 24}

def weapon(i):
    parts, mz = gun_parts(i)
    a = AUTH[i]
    name = W[i][0]
    return {"name": "Weapon%d" % i, "components": [{
        "type": "WeaponStats", "weaponController": ".", "recoil": "Camera/Recoil",
        "muzzleFlash": "%s/Weapon%d/Muzzle" % (HOLDER, i), "bulletTracerPosition": "%s/Weapon%d/Muzzle" % (HOLDER, i),
        "fireSound": "weapon%d_shot" % i, "reloadSound": "weapon%d_reload_a" % i, "reloadSound2": "weapon%d_reload_b" % i,
        "weaponNumber": i, "weaponName": name, "gunIcon": "HUD/WeaponPanel/Icon%d" % i,
        "bulletSpread": a["spread"], "weaponPower": a["power"], "fireRate": a["fireRate"], "fireSpeed": a["fireSpeed"],
        "animatorController": a["overrides"]}],
        "children": parts + [{"name": "Muzzle", "position": [0, 0.025, mz], "components": [muzzle_flash()]}]}

SKIN = "#c89a7c"; SLEEVE = "#3b4a3a"
def bone(name, pos, rot, length, color, children):
    return {"name": name, "position": pos, "rotation": rot, "children":
            [mr("box", (0.075, 0.075, length), color, (0, 0, length / 2), name="Mesh")] + children}

machete = {"name": "Machete", "components": [{
    "type": "WeaponStats", "weaponController": ".", "recoil": "Camera/Recoil", "weaponNumber": 0, "weaponName": "Machete",
    "gunIcon": "HUD/WeaponPanel/IconMelee", "fireRate": 0, "fireSpeed": 1, "animatorController": "weapon_machete"}],
    "children": [mr("box", (0.03, 0.03, 0.12), WOOD, (0, 0, 0), name="Handle"),
                 mr("box", (0.008, 0.06, 0.42), STEEL, (0, 0.01, 0.27), name="Blade")]}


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
FILL = rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])
def icon(name, inset, color="#ffe9b0", obj="Icon"):
    return {"name": obj, "components": [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-inset, -inset]),
                                         img(color, shape="Icon", icon=name, raycastTarget=False)]}
def rim(th):
    return {"name": "Rim", "components": [FILL, img("#ffffff90", shape="Ring", ringThickness=th, raycastTarget=False)]}
def button(name, pos, size, handler, iconName, extra=None, active=True):
    o = {"name": name, "components": [rt([1, 0], [1, 0], [0.5, 0.5], pos, [size, size]),
                                       img("#00000080", shape="Circle"),
                                       {"type": "Button", "onPress": [{"target": "HUD", "method": handler, "arg": True}],
                                        "onRelease": [{"target": "HUD", "method": handler, "arg": False}]}],
         "children": [rim(0.08), icon(iconName, size * 0.46)] + (extra or [])}
    if not active: o["active"] = False
    return o
def count_badge(name):
    return {"name": name, "components": [rt([1, 1], [1, 1], [0.5, 0.5], [-8, -8], [44, 44]), img("#000000c0", shape="Circle", raycastTarget=False)],
            "children": [{"name": "Text", "components": [FILL, text("0", 26, bold=True)]}]}

arm = lambda n, size: {"name": n, "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], size), img("#ffffffe0", raycastTarget=False)]}
crosshair = {"name": "Crosshair", "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [0, 0]),
    {"type": "TheCrosshair", "defaultSpread": 14, "resizeable": True, "resizedSpread": 35, "resizeSpeed": 6,
     "LeftCrosshair": "HUD/Crosshair/Left", "RightCrosshair": "HUD/Crosshair/Right",
     "UpCrosshair": "HUD/Crosshair/Up", "DownCrosshair": "HUD/Crosshair/Down"}],
    "children": [arm("Left", [16, 3]), arm("Right", [16, 3]), arm("Up", [3, 16]), arm("Down", [3, 16]),
                 {"name": "HitMarker", "active": False, "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [30, 30]),
                                                                       img("#ff3b30", shape="Icon", icon="close", raycastTarget=False)]}]}

blood = {"name": "Blood", "components": [FILL], "children": [
    {"name": "Blood%d" % (k + 1), "active": False, "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], p, s),
                                                                  img("#6a0a0ab0", shape="Circle", raycastTarget=False)]}
    for k, (p, s) in enumerate([([0, 0], [520, 420]), ([-430, 200], [420, 300]), ([450, -180], [460, 340])])]}

health = {"name": "HealthBar", "components": [rt([0, 1], [0, 1], [0, 1], [70, -24], [340, 34]), img("#000000a0", shape="RoundedRectangle", cornerRadius=8)],
          "children": [{"name": "Heart", "components": [rt([0, 0.5], [0, 0.5], [1, 0.5], [-6, 0], [40, 40]), img("#e04040", shape="Icon", icon="heart", raycastTarget=False)]},
                       {"name": "Fill", "components": [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-8, -8]), img("#0f8e00", fillMethod="Horizontal", raycastTarget=False)]}]}

weapon_panel = {"name": "WeaponPanel", "components": [rt([0, 1], [0, 1], [0, 1], [24, -72], [340, 150])],
    "children": [{"name": "Icon%d" % i, "active": False, "components": [rt([0, 1], [0, 1], [0, 1], [0, 0], [170, 60]), img("#f2f2f2", shape="Icon", icon="weapon%d" % i, raycastTarget=False)]} for i in range(8)] +
    [{"name": "IconMelee", "active": False, "components": [rt([0, 1], [0, 1], [0, 1], [0, 0], [170, 60]), img("#f2f2f2", shape="Icon", icon="melee", raycastTarget=False)]},
     {"name": "WeaponName", "components": [rt([0, 1], [0, 1], [0, 1], [0, -62], [340, 30]), text("", 24, alignment="MiddleLeft", bold=True)]}]}

firearm_texts = [
     {"name": "ClipText", "components": [rt([0, 1], [0, 1], [0, 1], [24, -168], [240, 44]), text("0 / 0", 36, alignment="MiddleLeft", bold=True)]},
     {"name": "AmmoText", "components": [rt([0, 1], [0, 1], [0, 1], [274, -172], [90, 40]), text("0", 28, alignment="MiddleLeft", color="#c8c8c8")]}]

stick = {"name": "Stick", "components": [rt([0, 0], [0, 0], [0, 0], [0, 0], [520, 420]), img("#00000000"),
    {"type": "Joystick", "mode": "Floating", "handleRange": 80, "deadZone": 0.12, "background": "HUD/Stick/Background", "handle": "HUD/Stick/Background/Handle"}],
    "children": [{"name": "Background", "components": [rt([0, 0], [0, 0], [0.5, 0.5], [190, 170], [220, 220]), img("#00000060", shape="Circle", raycastTarget=False)],
                  "children": [rim(0.05), {"name": "Handle", "components": [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [96, 96]), img("#ffffffb0", shape="Circle", raycastTarget=False)]}]}]}

look = {"name": "LookArea", "components": [FILL, img("#00000000"), {"type": "FixedTouchField"}]}

fire = {"name": "FireButton", "components": [rt([1, 0], [1, 0], [0.5, 0.5], [-150, 150], [180, 180]), img("#000000a0", shape="Circle"),
    {"type": "Button", "onPress": [{"target": "HUD", "method": "FireButton", "arg": True}], "onRelease": [{"target": "HUD", "method": "FireButton", "arg": False}]},
    {"type": "FixedTouchField"}, {"type": "FireButton", "background": "HUD/FireButton/Rim"}],
    "children": [{"name": "Rim", "components": [FILL, img("#ffffffc0", shape="Ring", ringThickness=0.06, raycastTarget=False)]},
                 icon("fire", 86, obj="BulletIcon"), icon("melee", 86, obj="KnifeIcon")]}
fire["children"][2]["active"] = False

medkit_extra = [{"name": "CoolDown", "components": [FILL, img("#000000b0", shape="Circle", fillMethod="Radial360", fillAmount=0, raycastTarget=False)]},
                count_badge("Count")]
hud = {"name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 1},
                                     {"type": "ButtonController"}],
       "children": [look, blood, stick, crosshair, health, weapon_panel, fire,
                    {"name": "Firearm", "components": [FILL], "children": [button("ReloadButton", [-310, 90], 100, "ReloadButton", "reload")] + firearm_texts},
                    # The switch sits in the grenade and medkit row: lower left it covered the gun.
                    button("SwitchButton", [-330, 330], 100, "ChangeWeaponButton", "switch"),
                    button("MeleeButton", [-310, 210], 100, "ChangeWeaponMeleeButton", "melee"),
                    # Shown with the machete only, in the place of the reload button (hidden then).
                    button("ChargeButton", [-310, 90], 100, "ChargeAttackButton", "charge", active=False),
                    button("GrenadeButton", [-210, 320], 100, "GrenadeButton", "grenade", [count_badge("Count")]),
                    button("MedkitButton", [-90, 320], 100, "HealButton", "medkit", medkit_extra)]}

camera = {"name": "Camera", "tag": "MainCamera", "position": [0, 0.7, 0], "components": [
    {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 200},
    {"type": "AudioListener"},
    {"type": "CameraMovement", "axes": "MouseY", "sensitivityXFire": 0.08, "sensitivityYFire": 0.08,
     "sensitivityXNormal": 0.15, "sensitivityYNormal": 0.15, "minimumY": -60, "maximumY": 60,
     "playerHealth": ".", "weaponController": ".", "touchField": "HUD/LookArea", "fireTouchField": "HUD/FireButton"}],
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
      "crosshairHitImage": "HUD/Crosshair/HitMarker", "weaponNameText": "HUD/WeaponPanel/WeaponName",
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
// buttons, crosshair with hit marker, health bar, blood, weapon name and icon.
// The bone names under Arms are those of rigs/player_arms, which the player clips key.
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
