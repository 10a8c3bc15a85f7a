"""Mission 1's tutorial, written into Level1 by build_levels.py: the object "Tutorial" with the
manager (TutorialManager, its marked spot, its marked zombie, the group for the grenade and the
goals that watch the player) and the hint canvas, both inactive until MissionController switches
them on for mission 1.

Eight steps, each a hint panel of one sentence with a ring round the control it names and an arrow
pointing at it; a step ends when the player has done what it asks:
  1 walk with the stick to the glowing marker in front of the start   (kind 0 TutorialObject)
  2 look around by dragging on the right half; the stick is blocked   (TutorialGoal Look)
    meanwhile, or a thumb still on the stick walks on and the hint is never tried
  3 shoot the marked zombie that steps out by the cart track          (kind 1 TutorialObject)
  4 reload                                                            (TutorialGoal Reload)
  5 switch weapons                                                    (TutorialGoal SwitchWeapon)
  6 a grenade at the group of three that comes out by the creek; the  (TutorialGoal ThrowGrenade)
    guns are blocked meanwhile, or the group is shot down before the hint can be followed
  7 heal with a medkit                                                (TutorialGoal Heal)
  8 "Kill all zombies" under the mission's counter, for the rest of the mission.
A goal that cannot be followed (no grenade left on a replay, a medkit at full health) lets the step
go after a few seconds. The tutorial's zombies count toward the mission's quota like any other, so
the quota is raised by their number: the yard's fight is still to come after the hints.

Every step's calls run again on every frame, so they only show and hide objects and set the two
blocks, all safe to repeat. They also keep the level canvas's pause button hidden: with the
tutorial on, the pause menu does nothing for the rest of the level, and its button would only take
the crosshair away.
"""
import math

import hud_places
from common import box_collider, material, obj, renderer
from hud import full, image, rect, text

ROOT = "Tutorial"
MANAGER = f"{ROOT}/TutorialManager"
CANVAS = f"{ROOT}/TutorialCanvas"
PAUSE_BUTTON = "Canvas/GameMenu/PauseButton"
# The layer of the zombies' sense volumes meets only the player's: the marker hears nobody else.
SENSE_LAYER = 10

material("tut_marker", "Ground", "#ffd84d", emission="#ffb000",
         comment="The tutorial's glowing marker")

RING = "#ffd84d"
PANEL = "#000000b8"

# Where the tutorial's things stand in Level1 (x, z): the marker 8 m ahead of the start, the
# marked zombie on the cart track toward the bridge, the group on the creek bank to the south-east.
MARKER = (-9.0, -2.3)
MARKED_ZOMBIE = ((0.0, 4.0), 240.0)
GROUP = [((2.0, -14.0), 300.0), ((4.5, -13.0), 300.0), ((3.5, -16.0), 300.0)]

STEPS = 8
KILLS = 1 + len(GROUP)  # the marked zombie and the group
WAIT_WHEN_IMPOSSIBLE = 6.0


def call(target, method, arg=None):
    a = {"target": target, "method": method}
    if arg is not None:
        a["arg"] = arg
    return a


def show(path, on=True):
    return call(path, "SetActive", on)


# ---- the hint panels -------------------------------------------------------------------------

def ring(anchor, pos, size):
    return obj("Ring", comps=[rect(anchor, pos, (size, size), (0.5, 0.5)),
                              image(RING, "Ring", ringThickness=0.09)])


def arrow(anchor, pos, direction, size=52, name="Arrow"):
    return obj(name, comps=[rect(anchor, pos, (size, size), (0.5, 0.5)), image(RING, icon="arrow_" + direction)])


def sentence(anchor, pos, size, pivot, words):
    line = text(words, 26)
    line["wrap"] = True
    return obj("Text", comps=[rect(anchor, pos, size, pivot), image(PANEL, "RoundedRectangle", cornerRadius=14)],
               children=[obj("Label", comps=[rect((0.5, 0.5), (0, 0), (size[0] - 28, size[1] - 8), (0.5, 0.5)), line])])


BR = (1, 0)  # the player's action buttons sit in the bottom-right corner
# The sentence at the bottom, just right of the stick, between it and the action buttons: clear of
# the mission's briefing at the top centre, of the counters and of every control, down to a 4:3
# screen's narrow canvas.
BOTTOM = dict(anchor=(0, 0), pos=(324, 22), size=(360, 112), pivot=(0, 0))


def ring_round(button):
    """A ring round one of the player's round buttons, where the HUD puts it (hud_places)."""
    return ring(BR, hud_places.pos(button), hud_places.size(button) + (25 if button == "FireButton" else 28))


def arrow_at(button, offset, direction, size):
    """An arrow beside a button, `offset` reference pixels from its centre, pointing at it."""
    x, y = hud_places.pos(button)
    return arrow(BR, (x + offset[0], y + offset[1]), direction, size)


def hint(n, words, *parts, where=BOTTOM):
    return obj(f"Step{n}", active=False, comps=[full()],
               children=[sentence(where["anchor"], where["pos"], where["size"], where["pivot"], words), *parts])


def hints():
    """The panels at the 1280 x 720 reference size, each anchored to the corner of its control so
    it keeps pointing at it on wider screens. Nothing here takes a touch."""
    return [
        hint(1, "Drag the stick to walk to the marker.",
             # Beside the stick, low enough to stay clear of the briefing on the widest screens and
             # short of the melee button on a 1280-wide canvas.
             ring((0, 0), (190, 170), 250), arrow((0, 0), (332, 170), "left", 40),
             where=dict(anchor=(0, 0), pos=(356, 170), size=(480, 84), pivot=(0, 0.5))),
        hint(2, "Drag on the right side of the screen to look around.",
             # In the free part of the right half: above the action buttons, below the pause button.
             ring((1, 0.5), (-170, 135), 120), arrow((1, 0.5), (-272, 135), "left", 56, "ArrowLeft"),
             arrow((1, 0.5), (-68, 135), "right", 56, "ArrowRight")),
        # The fire button's arrow comes from the upper right, between it and the medkit button:
        # right of it there is no room inside the screen's edge margin.
        hint(3, "Aim at the marked zombie and hold the fire button.",
             ring_round("FireButton"), arrow_at("FireButton", (87, 87), "down_left", 44)),
        hint(4, "Tap the reload button to fill your gun.",
             ring_round("ReloadButton"), arrow_at("ReloadButton", (-80, 62), "down_right", 44)),
        hint(5, "Tap the switch button to change weapons.",
             ring_round("SwitchButton"), arrow_at("SwitchButton", (0, 94), "down", 48)),
        hint(6, "Tap the grenade button to throw one at the group.",
             ring_round("GrenadeButton"), arrow_at("GrenadeButton", (0, 94), "down", 48)),
        hint(7, "Tap the medkit button to heal when you are hurt.",
             ring_round("MedkitButton"), arrow_at("MedkitButton", (0, 94), "down", 48)),
        # Under the mission's "<n> zombies left" at the top centre.
        hint(8, "Kill all zombies",
             arrow((0.5, 1), (0, -148), "up", 44),
             where=dict(anchor=(0.5, 1), pos=(0, -172), size=(420, 64), pivot=(0.5, 1))),
    ]


def canvas():
    # Sorted with the player's HUD (1) and made after it, so it draws over the controls but under
    # the level's canvas (2): the pause and result panels cover the hints. Laid out in the safe
    # area as the HUD is, so the rings stay round the buttons beside a notch.
    return obj("TutorialCanvas", active=False, comps=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 1,
         "respectSafeArea": True},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}], children=hints())


# ---- the world's part ------------------------------------------------------------------------

def marker(base_y):
    glow = obj("Glow", children=[
        obj("Disc", (0, 0.03, 0), comps=[renderer("cylinder", (1.8, 0.04, 1.8), "tut_marker", static=False,
                                                  shadows=False, segments=24)]),
        obj("Beam", (0, 1.5, 0), comps=[renderer("cylinder", (0.22, 3.0, 0.22), "tut_marker", static=False,
                                                 shadows=False, segments=10)])])
    o = obj("Marker", (MARKER[0], base_y, MARKER[1]), active=False, comps=[
        box_collider((2.0, 3.0, 2.0), (0, 1.5, 0), trigger=True),
        {"type": "TutorialObject", "objectNum": 0, "tutEvent": [
            call(MANAGER, "NextTutorial"), show(f"{MANAGER}/Marker/Glow", False)]}], children=[glow])
    o["layer"] = SENSE_LAYER
    return o


def zombie(name, template, at, yaw, base_y, comps=None, children=None):
    o = {"template": template, "name": name, "position": [at[0], base_y, at[1]], "rotation": [0, yaw, 0]}
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def marked_zombie(base_y):
    (x, z), yaw = MARKED_ZOMBIE
    path = f"{MANAGER}/MarkedZombie"
    # A glowing post over its head, seen across the yard, and a ring of light round its feet.
    sign = obj("Sign", children=[
        obj("Post", (0, 2.9, 0), comps=[renderer("cylinder", (0.4, 1.1, 0.4), "tut_marker", static=False,
                                                 shadows=False, segments=12)]),
        obj("Disc", (0, 0.03, 0), comps=[renderer("cylinder", (1.4, 0.04, 1.4), "tut_marker", static=False,
                                                  shadows=False, segments=20)])])
    o = zombie("MarkedZombie", "enemies/Walker", (x, z), yaw, base_y, children=[sign], comps=[
        {"type": "TutorialObject", "objectNum": 1, "tutEvent": [call(MANAGER, "NextTutorial"), show(f"{path}/Sign", False)]}])
    o["active"] = False
    return o


def group(base_y):
    return obj("Group", active=False, children=[
        zombie(f"Zombie{i + 1}", "enemies/Walker", at, yaw, base_y) for i, (at, yaw) in enumerate(GROUP)])


def goal(name, kind, **extra):
    c = {"type": "TutorialGoal", "goal": kind, "waitWhenImpossible": WAIT_WHEN_IMPOSSIBLE,
         "onDone": [call(MANAGER, "NextTutorial")]}
    c.update(extra)
    return obj(name, active=False, comps=[c])


def goals():
    return obj("Goals", children=[
        goal("Look", "Look", lookDegrees=120), goal("Reload", "Reload"), goal("Switch", "SwitchWeapon"),
        goal("Grenade", "ThrowGrenade"), goal("Heal", "Heal")])


# What each step switches on beside its hint, and whether the stick and the guns are blocked.
STEP_PLAN = {
    1: dict(on=["Marker"], move=True, fire=True),
    2: dict(on=["Goals/Look"], move=False, fire=True),
    3: dict(on=["MarkedZombie"], move=True, fire=True),
    4: dict(on=["Goals/Reload"], move=True, fire=True),
    5: dict(on=["Goals/Switch"], move=True, fire=True),
    6: dict(on=["Group", "Goals/Grenade"], move=True, fire=False),
    7: dict(on=["Goals/Heal"], move=True, fire=True),
    8: dict(on=[], move=True, fire=True),
}


def step_calls(n):
    p = STEP_PLAN[n]
    calls = [show(f"{CANVAS}/Step{k}", k == n) for k in range(1, STEPS + 1)]
    calls += [show(f"{MANAGER}/{thing}") for thing in p["on"]]
    calls += [call(MANAGER, "StopControlls", not p["move"]), call(MANAGER, "StopFireControll", not p["fire"])]
    # The tutorial turns the pause menu off for the level: its button would only hide the crosshair.
    calls.append(show(PAUSE_BUTTON, False))
    return calls


def manager(base_y):
    return obj("TutorialManager", active=False, comps=[
        {"type": "TutorialManager", "forMainMenu": False, "tutNum": 1,
         "tutEvent": [step_calls(n) for n in range(1, STEPS + 1)]}],
        children=[marker(base_y), marked_zombie(base_y), group(base_y), goals()])


def add_to_level1(objects, controller, base_y):
    """Appends the tutorial to Level1's objects (after the player, whose HUD it draws over) and
    hands it to the mission controller, which switches it on for mission 1."""
    assert sorted(STEP_PLAN) == list(range(1, STEPS + 1))
    assert math.hypot(MARKER[0] - MARKED_ZOMBIE[0][0], MARKER[1] - MARKED_ZOMBIE[0][1]) > 8
    objects.append(obj(ROOT, children=[manager(base_y), canvas()]))
    controller["tutorialManager"] = MANAGER
    controller["tutorialCanvas"] = CANVAS
    # The tutorial's zombies count toward mission 1's quota; on top of the quota, so that "Kill
    # all zombies" still leaves the yard's walkers to be fought once the hints are done.
    controller["missionEnemyCount"][0] += KILLS
