#!/usr/bin/env python3
"""Writes the main menu: the persistent menu canvas assets/templates/menu/CanvasMenu.json and the
menu's 3D scene assets/scenes/MainMenu.json.

    python3 tools/menu/build_menu.py            # from the repository root

The canvas (tagged "CanvasMenu") carries MenuButtons and its seven pages, laid out on the 1280x720
reference canvas scaled by the mean of width and height, so every page keeps to the middle 1100 x 640
reference pixels that stay on screen from 4:3 tablets to 20:9 phones; bars and corner widgets hang
from the screen's edges. Touch targets are at least 88 reference pixels tall. The pages:
  MainMenu         title, CAMPAIGN and ARENA, and WEAPONS, ITEMS, SETTINGS along the bottom
  MissionMapsMenu  the three campaigns as cards with the missions won of each -> MissionsMenu with
                   that campaign's list
  MissionsMenu     Campaign1..3: 20 MissionButtons each (mission numbers 1-60), lock colours and icons
  ArenaMenu        the three arenas as cards (LoadWave 1-3)
  ItemsMenu        grenade and medkit cards with their counts and a buy button (50 cash each)
  SettingsMenu     tabs: GAME (blood effects on/off, graphics quality low/medium/high), CONTROLS
                   (look sensitivity across and up-down, invert look, aim assist), HUD (left-handed,
                   frame time, EDIT and RESET HUD LAYOUT) and SOUND (music, effects, haptics); the
                   player's own settings go through ControlSettings on the canvas root into
                   settings.json and show what it holds
  UpgradesMenu     the weapon shop: eight weapon choices, the selected weapon's name, price, buy or
                   upgrade, equip to slot 1 or 2, and its statistics as numbers and bars; the
                   WeaponShopPanel on it hands these widgets to WeaponUpgrades on the game controller
The screen panel (Screen) darkens the 3D scene behind every page and carries what every page
shows: the cash counter at the top right and the free-cash offer beside it (shown by MenuButtons
only while the game controller has an ads manager).

Every button clicks. The scene: a farmyard at dusk lit and fogged like Level1, with its wind, a zombie figure ("MenuZombie", enemies/MenuZombie)
to the right of the main menu, and the weapon showcase in front of the camera with a model of each
weapon (WeaponShowcase hands it to the menu and the shop when the scene starts).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "levels"))
sys.path.insert(0, os.path.join(HERE, "..", "player"))
from common import FULL, SCREEN_WIDE, full, image, inst, obj, rect, write_json  # noqa: E402
from weapon_table import W  # noqa: E402

# The gun models of the player's arms, without running the player generator itself.
_src = open(os.path.join(HERE, "..", "player", "build_player.py")).read().split("\nOBJ = ")[0]
_ns = {"__file__": os.path.join(HERE, "..", "player", "build_player.py")}
exec(compile(_src, "build_player.py", "exec"), _ns)
gun_parts = _ns["gun_parts"]

# ---- palette ------------------------------------------------------------------------------------
ACCENT = "#d9bda4"      # the menu's highlight: chosen settings and open missions
ACCENT_DARK = "#1c1712"
PANEL = "#15181ce6"
PANEL_LIGHT = "#23272ef0"
RED = "#9e2b25"
GREEN = "#2f7a3a"
GOLD = "#f2c14e"
TEXT = "#f4efe9"
MUTED = "#a9a39c"
GREY = "#a8a8a8"
SHADE = "#07080ab8"

def backdrop(color):
    return obj("Backdrop", comps=[full(), SCREEN_WIDE, image(color)])


def stretch(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(s, size, align="MiddleCenter", color=TEXT, bold=True, **kw):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "bold": bold}
    c.update(kw)
    return c


def call(method, arg=None, target="."):
    a = {"target": target, "method": method}
    if arg is not None:
        a["arg"] = arg
    return a


def label(s, size, align="MiddleCenter", color=TEXT, inset=(0, 0, 0, 0), name="Label", **kw):
    """A text filling its parent, less `inset` (left, right, bottom, top) reference pixels."""
    l, r, b, t = inset
    return obj(name, comps=[stretch((0, 0), (1, 1), ((l - r) / 2, (b - t) / 2), (-(l + r), -(b + t))),
                            text(s, size, align, color, **kw)])


def icon_at(name, anchor, pos, size, color, obj_name="Icon"):
    return obj(obj_name, comps=[rect(anchor, pos, size, (0.5, 0.5)), image(color, icon=name)])


def button(name, anchor, pos, size, actions, caption, color=ACCENT, ink=ACCENT_DARK, icon=None, font=34,
           pivot=None, active=None, extra=(), radius=18, align=None):
    """A rounded touch button; with an icon the icon sits at the left and the caption after it."""
    kids = []
    if icon:
        h = size[1]
        kids.append(icon_at(icon, (0, 0.5), (h * 0.55, 0), (h * 0.56, h * 0.56), ink))
        kids.append(label(caption, font, align or "MiddleLeft", ink, inset=(h * 1.05, 12, 0, 0)))
    elif caption:
        kids.append(label(caption, font, align or "MiddleCenter", ink))
    kids += list(extra)
    return obj(name, active=active,
               comps=[rect(anchor, pos, size, pivot), image(color, "RoundedRectangle", raycast=True, cornerRadius=radius),
                      {"type": "Button", "onClick": actions}],
               children=kids)


def header(title, back_actions, title_name="Title"):
    """The page's back button and title along the top edge."""
    return [
        button("BackButton", (0, 1), (28, -22), (112, 92), back_actions, "", PANEL_LIGHT, TEXT, pivot=(0, 1),
               extra=[icon_at("back", (0.5, 0.5), (0, 0), (52, 52), TEXT)]),
        obj(title_name, comps=[rect((0, 1), (164, -22), (520, 92), (0, 1)), text(title, 46, "MiddleLeft")]),
    ]


def page(name, children):
    """A sub-menu page over a darker screen."""
    return obj(name, active=False, comps=[full()], children=[backdrop(SHADE)] + children)


def card(name, pos, size, actions, title, subtitle, icon, lines, accent=ACCENT, cta="PLAY"):
    """A tall choice card: icon, title, subtitle, a line or two, and a call-to-action strip."""
    w, h = size
    kids = [
        obj("Stripe", comps=[stretch((0, 1), (1, 1), (0, -5), (-36, 10), (0.5, 1)), image(accent, "RoundedRectangle", cornerRadius=5)]),
        icon_at(icon, (0.5, 1), (0, -88), (110, 110), accent),
        obj("Title", comps=[rect((0.5, 1), (0, -175), (w - 24, 54)), text(title, 38)]),
        obj("Subtitle", comps=[rect((0.5, 1), (0, -214), (w - 24, 32)), text(subtitle, 25, color=accent)]),
    ]
    for i, line in enumerate(lines):
        kids.append(obj("Line%d" % (i + 1), comps=[rect((0.5, 1), (0, -252 - 28 * i), (w - 30, 28)), text(line, 20, color=MUTED, bold=False)]))
    kids.append(obj("Go", comps=[stretch((0, 0), (1, 0), (0, 18), (-36, 70), (0.5, 0)), image(accent, "RoundedRectangle", cornerRadius=14)],
                    children=[label(cta, 32, color=ACCENT_DARK)]))
    return obj(name, comps=[rect((0.5, 0.5), pos, size), image(PANEL, "RoundedRectangle", raycast=True, cornerRadius=22),
                            {"type": "Button", "onClick": actions}], children=kids)


# ---- the pages ----------------------------------------------------------------------------------
def main_menu():
    kids = [
        # Reaching past the left edge of the safe area, so a notch's inset is shaded too.
        obj("LeftShade", comps=[stretch((0, 0), (0, 1), (-200, 0), (800, 0), (0, 0.5)), image("#06070999")])] + [
        # A soft edge: thin bands fading out.
        obj("LeftShadeFade%d" % k, comps=[stretch((0, 0), (0, 1), (600 + 16 * k, 0), (16, 0), (0, 0.5)),
                                          image("#060709%02x" % int(0x99 * (1 - (k + 1) / 17)))]) for k in range(16)] + [
        obj("Title", comps=[rect((0, 1), (52, -26), (640, 110), (0, 1)), text("SHAMBLE", 84, "MiddleLeft", ACCENT)]),
        obj("Subtitle", comps=[rect((0, 1), (58, -134), (640, 36), (0, 1)),
                               text("THE DEAD WALK AT DUSK", 26, "MiddleLeft", MUTED)]),
        button("CampaignButton", (0, 0.5), (52, 44), (470, 116), [call("ActivateMissionMapsMenu")], "CAMPAIGN",
               ACCENT, ACCENT_DARK, icon="map", font=44, pivot=(0, 0.5)),
        button("ArenaButton", (0, 0.5), (52, -90), (470, 116), [call("ActivateArenaMenu")], "ARENA",
               RED, TEXT, icon="skull", font=44, pivot=(0, 0.5)),
        button("WeaponsButton", (0, 0), (52, 32), (250, 96), [call("ActivateUpgradesMenu")], "WEAPONS",
               PANEL_LIGHT, TEXT, icon="weapon3", font=22, pivot=(0, 0)),
        button("ItemsButton", (0, 0), (314, 32), (250, 96), [call("ActivateItemsMenu")], "ITEMS",
               PANEL_LIGHT, TEXT, icon="grenade", font=22, pivot=(0, 0)),
        button("SettingsButton", (0, 0), (576, 32), (250, 96), [call("ActivateSettingsMenu")], "SETTINGS",
               PANEL_LIGHT, TEXT, icon="gear", font=22, pivot=(0, 0)),
    ]
    return obj("MainMenu", comps=[full()], children=kids)


SETTINGS_OF = ["FARMSTEAD", "SMALL TOWN", "HARBOUR"]


def arena_menu():
    kids = header("ARENA", [call("ActivateMainMenu")])
    for i in range(3):
        kids.append(card("ArenaButton%d" % (i + 1), ((i - 1) * 350, -34), (320, 420), [call("LoadWave", i + 1)],
                         "ARENA %d" % (i + 1), SETTINGS_OF[i], "skull", ["20 waves, bosses every 5th", "Survive as long as you can"],
                         accent="#e06a4f", cta="FIGHT"))
    return page("ArenaMenu", kids)


def mission_maps_menu():
    kids = header("CAMPAIGN", [call("ActivateMainMenu")])
    for i in range(3):
        first = 20 * i + 1
        c = card("CampaignButton%d" % (i + 1), ((i - 1) * 350, -34), (320, 420), [call("ActivateMissionsMenu", i + 1)],
                 "CAMPAIGN %d" % (i + 1), SETTINGS_OF[i], "map",
                 ["Missions %d-%d" % (first, first + 19), "0/20 CLEARED"], cta="MISSIONS")
        c["components"].append({"type": "CampaignProgress", "campaign": i + 1,
                                "progressText": "Screen/MissionMapsMenu/CampaignButton%d/Line2" % (i + 1)})
        kids.append(c)
    return page("MissionMapsMenu", kids)


def mission_button(n):
    at = "Screen/MissionsMenu/Campaign%d/Grid/MissionButton%d/" % ((n - 1) // 20 + 1, n)
    return obj("MissionButton%d" % n, comps=[
        rect((0.5, 0.5), (0, 0), (196, 100)), image(GREY, "RoundedRectangle", raycast=True, cornerRadius=16),
        {"type": "Button", "onClick": [call("LoadMission", n)]},
        {"type": "MissionButton", "missionNumber": n, "nameText": at + "Name", "lockIcon": at + "Lock",
         "passedIcon": at + "Passed"}],
        children=[
            obj("Number", comps=[rect((0, 1), (14, -2), (120, 46), (0, 1)), text(str(n), 36, "MiddleLeft", ACCENT_DARK)]),
            obj("Name", comps=[rect((0, 0), (14, 6), (174, 44), (0, 0)),
                               text("MISSION %d" % n, 16, "LowerLeft", "#2a241e", wrap=True)]),
            icon_at("lock", (1, 1), (-28, -28), (34, 34), "#1d1d1d", "Lock"),
            icon_at("check", (1, 1), (-28, -28), (34, 34), "#245c2c", "Passed"),
        ])


def missions_menu():
    lists = []
    for c in range(3):
        buttons = []
        for k in range(20):
            n = 20 * c + k + 1
            col, row = k % 5, k // 5
            b = mission_button(n)
            b["components"][0]["anchoredPosition"] = [(col - 2) * 210, 165 - row * 112]
            buttons.append(b)
        grid = obj("Grid", comps=[rect((0.5, 0.5), (0, -44), (1040, 436))], children=buttons)
        title = obj("Title", comps=[rect((0, 1), (164, -22), (620, 92), (0, 1)),
                                    text("CAMPAIGN %d  \u00b7  %s" % (c + 1, SETTINGS_OF[c]), 40, "MiddleLeft")])
        lists.append(obj("Campaign%d" % (c + 1), active=(c == 0), comps=[full()], children=[title, grid]))
    kids = header("", [call("ActivateMissionMapsMenu")], title_name="Header") + lists
    return page("MissionsMenu", kids)


def item_card(name, x, icon, title, blurb, count_name, buy):
    return obj(name, comps=[rect((0.5, 0.5), (x, -30), (440, 440)), image(PANEL, "RoundedRectangle", cornerRadius=22)], children=[
        icon_at(icon, (0.5, 1), (0, -100), (130, 130), ACCENT),
        obj("Title", comps=[rect((0.5, 1), (0, -196), (400, 54)), text(title, 40)]),
        obj("Blurb", comps=[rect((0.5, 1), (0, -238), (400, 32)), text(blurb, 22, color=MUTED, bold=False)]),
        obj("Owned", comps=[rect((0.5, 1), (-62, -276), (160, 44)), text("OWNED", 26, "MiddleRight", MUTED)]),
        obj(count_name, comps=[rect((0.5, 1), (82, -276), (110, 50)), text("0", 40, "MiddleLeft", TEXT)]),
        button("BuyButton", (0.5, 0), (0, 24), (360, 96), [call(buy)], "", GREEN, TEXT, extra=[
            obj("Caption", comps=[rect((0.5, 0.5), (-70, 0), (160, 60)), text("BUY", 38, "MiddleCenter")]),
            icon_at("cash", (0.5, 0.5), (40, 0), (52, 52), GOLD, "CashIcon"),
            obj("Price", comps=[rect((0.5, 0.5), (112, 0), (90, 60)), text("50", 36, "MiddleLeft", GOLD)])]),
    ])


def items_menu():
    kids = header("ITEMS", [call("ActivateMainMenu")]) + [
        item_card("Grenades", -240, "grenade", "GRENADE", "Throw it into the crowd", "GrenadeCount", "BuyGrenade"),
        item_card("Medkits", 240, "medkit", "MEDKIT", "Patches you up mid-fight", "MedkitCount", "BuyMedkit"),
        obj("Note", comps=[rect((0.5, 0), (0, 14), (900, 30), (0.5, 0)),
                           text("Up to 5 of each come along into every fight", 22, color=MUTED, bold=False)]),
    ]
    return page("ItemsMenu", kids)


def choice_row(title, y, options):
    """A settings row: its name at the left and a button per option."""
    kids = [obj("Name", comps=[rect((0, 0.5), (28, 0), (360, 60), (0, 0.5)), text(title, 32, "MiddleLeft")])]
    for i, (name, caption, method, arg) in enumerate(options):
        kids.append(button(name, (0, 0.5), (400 + i * 216, 0), (200, 96), [call(method, arg)], caption,
                           GREY, ACCENT_DARK, font=30, pivot=(0, 0.5)))
    return obj(title.title().replace(" ", ""), comps=[rect((0.5, 0.5), (0, y), (1060, 130)),
                                                       image(PANEL, "RoundedRectangle", cornerRadius=22)], children=kids)


SP = "Screen/SettingsMenu/"
# The player's own settings live on ControlSettings on the canvas root; the switches and steppers
# below call it and show what it keeps.
CONTROLS = "."
ROW_W, ROW_H, HALF_W = 1060, 116, 522
ROW_Y = [38, -98, -234]  # the three rows of a tab, under the tab bar
TABS = [("GameTab", "GAME", "gear"), ("ControlsTab", "CONTROLS", "crosshair"), ("HudTab", "HUD", "fire"),
        ("SoundTab", "SOUND", "speaker")]
# The GAME tab is the blood and quality rows themselves (their paths are the menu's), the others a
# holder each.
GAME_ROWS = ["BloodEffects", "Graphics", "Note"]
TAB_PAGES = [GAME_ROWS, ["Controls"], ["Hud"], ["Sound"]]


def name_block(title, sub, width):
    """A row's name and a muted line under it, at the row's left."""
    return [obj("Name", comps=[rect((0, 0.5), (28, 14), (width, 40), (0, 0.5)), text(title, 28, "MiddleLeft")]),
            obj("Sub", comps=[rect((0, 0.5), (28, -22), (width, 28), (0, 0.5)), text(sub, 19, "MiddleLeft", MUTED, bold=False)])]


def stepper_row(name, y, title, sub, setting, step):
    """A number: its value, - and + buttons and a bar between them that a finger can drag."""
    at = SP + "%s/%s/" % (TAB_OF[name], name)
    kids = name_block(title, sub, 320) + [
        obj("Value", comps=[rect((0, 0.5), (456, 0), (110, 60), (1, 0.5)), text("", 34, "MiddleRight", ACCENT)]),
        button("Minus", (0, 0.5), (476, 0), (88, 88), [call("Step", -1, target=at + "Bar")], "\u2212", PANEL_LIGHT, TEXT,
               font=44, pivot=(0, 0.5)),
        button("Plus", (0, 0.5), (944, 0), (88, 88), [call("Step", 1, target=at + "Bar")], "+", PANEL_LIGHT, TEXT,
               font=44, pivot=(0, 0.5)),
        obj("Bar", comps=[rect((0, 0.5), (580, 0), (348, 88), (0, 0.5)), image("#ffffff03", raycast=True),
                          {"type": "Slider", "minValue": 0, "maxValue": 1, "fill": at + "Bar/Track/Fill"},
                          {"type": "SettingStepper", "setting": setting, "step": step, "controls": CONTROLS,
                           "valueText": at + "Value", "bar": at + "Bar", "minusButton": at + "Minus", "plusButton": at + "Plus",
                           "knob": at + "Bar/Track/Knob"}],
            children=[obj("Track", comps=[stretch((0, 0.5), (1, 0.5), (0, 0), (-12, 16)), image("#2d3138", "RoundedRectangle", cornerRadius=8)],
                          children=[obj("Fill", comps=[full(), image(ACCENT, "RoundedRectangle", cornerRadius=8, fillMethod="Horizontal",
                                                                     fillAmount=0)]),
                                    obj("Knob", comps=[rect((0, 0.5), (0, 0), (40, 40), (0.5, 0.5)), image(TEXT, "Circle")])])]),
    ]
    return obj(name, comps=[rect((0.5, 0.5), (0, y), (ROW_W, ROW_H)), image(PANEL, "RoundedRectangle", cornerRadius=22)], children=kids)


def switch_row(name, x, y, title, sub, setting):
    """An on/off choice: the whole half row is the switch's touch target."""
    at = SP + "%s/%s/" % (TAB_OF[name], name)
    track = obj("Track", comps=[rect((1, 0.5), (-110, 0), (104, 54), (1, 0.5)), image(GREY, "RoundedRectangle", cornerRadius=27)],
                children=[obj("Knob", comps=[rect((0, 0.5), (0, 0), (54, 54), (0, 0.5))], children=[
                    obj("Dot", comps=[full(8), image(TEXT, "Circle")])])])
    kids = name_block(title, sub, 300) + [
        track, obj("State", comps=[rect((1, 0.5), (-24, 0), (76, 50), (1, 0.5)), text("OFF", 26, "MiddleRight", TEXT)])]
    return obj(name, comps=[rect((0.5, 0.5), (x, y), (HALF_W, ROW_H)), image(PANEL, "RoundedRectangle", raycast=True, cornerRadius=22),
                            {"type": "Button", "onClick": [call("Toggle", target=at.rstrip("/"))]},
                            {"type": "SettingSwitch", "setting": setting, "controls": CONTROLS, "track": at + "Track",
                             "knob": at + "Track/Knob", "stateText": at + "State", "onColor": ACCENT, "offColor": "#4a4d52"}],
               children=kids)


# Which tab holder each row of the player's settings sits in.
TAB_OF = {"LookX": "Controls", "LookY": "Controls", "InvertLook": "Controls", "AimAssist": "Controls",
          "LeftHanded": "Hud", "FrameTime": "Hud", "Music": "Sound", "Effects": "Sound", "Haptics": "Sound"}


def tab_bar():
    """GAME, CONTROLS, HUD and SOUND under the title; a tab shows its rows and lights itself alone."""
    tabs = []
    for k, (name, caption, icon) in enumerate(TABS):
        acts = []
        for j, rows in enumerate(TAB_PAGES):
            acts += [call("SetActive", j == k, target=SP + r) for r in rows]
            acts.append(call("SetActive", j == k, target=SP + "Tabs/%s/Selected" % TABS[j][0]))
        # The lit face of the tab, laid out like the button's own icon and caption, over them.
        lit = obj("Selected", active=(k == 0), comps=[full(), image(ACCENT, "RoundedRectangle", cornerRadius=18)], children=[
            icon_at(icon, (0, 0.5), (88 * 0.55, 0), (88 * 0.56, 88 * 0.56), ACCENT_DARK),
            label(caption, 24, "MiddleLeft", ACCENT_DARK, inset=(88 * 1.05, 12, 0, 0))])
        tabs.append(button(name, (0, 0.5), (k * 270, 0), (250, 88), acts, caption, PANEL_LIGHT, TEXT, icon=icon, font=24,
                           pivot=(0, 0.5), extra=[lit]))
    return obj("Tabs", comps=[rect((0.5, 0.5), (-530, 156), (1060, 88), (0, 0.5))], children=tabs)


def tab_holder(name, rows):
    return obj(name, active=False, comps=[full()], children=rows)


def settings_menu():
    half = (HALF_W + 16) / 2
    controls = tab_holder("Controls", [
        stepper_row("LookX", ROW_Y[0], "LOOK SENSITIVITY X", "Turning left and right", "lookSensitivityX", 0.1),
        stepper_row("LookY", ROW_Y[1], "LOOK SENSITIVITY Y", "Looking up and down", "lookSensitivityY", 0.1),
        switch_row("InvertLook", -half, ROW_Y[2], "INVERT LOOK", "Drag up to look down", "invertLook"),
        switch_row("AimAssist", half, ROW_Y[2], "AIM ASSIST", "Steadier sights on a zombie", "aimAssist"),
    ])
    hud = tab_holder("Hud", [
        switch_row("LeftHanded", -half, ROW_Y[0], "LEFT-HANDED", "Fire and aim on the left", "leftHanded"),
        switch_row("FrameTime", half, ROW_Y[0], "FRAME TIME", "Milliseconds per frame", "showFrameTime"),
        button("EditHudLayout", (0.5, 0.5), (-half, ROW_Y[1]), (HALF_W, ROW_H), [call("OpenHudLayoutEditor")], "EDIT HUD LAYOUT",
               ACCENT, ACCENT_DARK, icon="switch", font=30, radius=22),
        button("ResetHudLayout", (0.5, 0.5), (half, ROW_Y[1]), (HALF_W, ROW_H), [call("ResetHudLayout")], "RESET HUD LAYOUT",
               PANEL_LIGHT, TEXT, icon="reload", font=30, radius=22),
        obj("Note", comps=[rect((0.5, 0.5), (0, ROW_Y[2] + 20), (1000, 34)),
                           text("Drag the fire button, the stick and the rest where your thumbs want them", 22, color=MUTED, bold=False)]),
    ])
    sound = tab_holder("Sound", [
        stepper_row("Music", ROW_Y[0], "MUSIC", "Menu and level music", "musicVolume", 0.1),
        stepper_row("Effects", ROW_Y[1], "EFFECTS", "Shots, zombies and the rest", "effectsVolume", 0.1),
        stepper_row("Haptics", ROW_Y[2], "HAPTICS", "Strength of the vibration", "hapticsVolume", 0.1),
    ])
    kids = header("SETTINGS", [call("ActivateMainMenu")]) + [
        tab_bar(),
        choice_row("BLOOD EFFECTS", 30, [("BloodOn", "ON", "BloodEffects", True), ("BloodOff", "OFF", "BloodEffects", False)]),
        choice_row("GRAPHICS", -115, [("QualityLow", "LOW", "SetQuality", 0), ("QualityMedium", "MEDIUM", "SetQuality", 1),
                                      ("QualityHigh", "HIGH", "SetQuality", 2)]),
        obj("Note", comps=[rect((0.5, 0.5), (0, -225), (1000, 34)),
                           text("Higher quality adds shadows, effects and reflections; lower runs cooler", 22, color=MUTED, bold=False)]),
        controls, hud, sound,
    ]
    return page("SettingsMenu", kids)


STATS = [("Damage", "DAMAGE"), ("RateOfFire", "FIRE RATE"), ("Range", "RANGE"), ("ClipSize", "CLIP SIZE"),
         ("Accuracy", "ACCURACY")]
SHORT = ["P9", "MX", "PUMP", "AR-15", "MAGNUM", "MARKSMAN", "DRUM", "M60"]


def stat_row(key, caption, y):
    return obj(key, comps=[rect((0.5, 1), (0, y), (272, 66), (0.5, 1))], children=[
        obj("Caption", comps=[rect((0, 1), (0, 0), (180, 34), (0, 1)), text(caption, 22, "MiddleLeft", MUTED)]),
        obj("Value", comps=[rect((1, 1), (0, 0), (110, 34), (1, 1)), text("0", 26, "MiddleRight")]),
        obj("Bar", comps=[rect((0.5, 0), (0, 10), (272, 16), (0.5, 0)), image("#2d3138", "RoundedRectangle", cornerRadius=8),
                          {"type": "Slider", "minValue": 0, "maxValue": 1, "fill": "Screen/UpgradesMenu/Stats/%s/Bar/Fill" % key}],
            children=[obj("Fill", comps=[full(), image(ACCENT, "RoundedRectangle", cornerRadius=8, fillMethod="Horizontal",
                                                       fillAmount=0)])]),
    ])


def upgrades_menu():
    P = "Screen/UpgradesMenu/"
    choices = []
    for i in range(8):
        col, row = i % 2, i // 2
        choices.append(obj("Weapon%d" % i, comps=[
            rect((0, 1), (col * 160, -row * 110), (150, 100), (0, 1)), image(PANEL_LIGHT, "RoundedRectangle", raycast=True, cornerRadius=16),
            {"type": "Button", "onClick": [call("ActivateWeapon", i, target="Screen/UpgradesMenu")]}], children=[
            obj("Icon", comps=[rect((0.5, 0.5), (0, 10), (124, 54)), image(TEXT, icon="weapon%d" % i)]),
            obj("Name", comps=[rect((0.5, 0), (0, 4), (146, 26), (0.5, 0)), text(SHORT[i], 17, color=TEXT)]),
            icon_at("lock", (1, 1), (-20, -20), (26, 26), "#ffffffb0", "Lock"),
            obj("Slot", comps=[rect((0, 1), (8, -4), (30, 30), (0, 1)), text("", 22, "UpperLeft", GOLD)]),
        ]))
    left = obj("Choices", comps=[rect((0, 0.5), (28, 190), (310, 430), (0, 1))], children=choices)

    stats = [obj("LevelCaption", comps=[rect((0.5, 1), (-60, -16), (170, 34), (0.5, 1)), text("LEVEL", 22, "MiddleLeft", MUTED)])]
    for p in range(3):
        stats.append(obj("Pip%d" % (p + 1), comps=[rect((0.5, 1), (60 + p * 36, -22), (28, 22), (0.5, 1)),
                                                   image("#4a4d52", "RoundedRectangle", cornerRadius=6)]))
    for k, (key, caption) in enumerate(STATS):
        stats.append(stat_row(key, caption, -62 - k * 72))
    right = obj("Stats", comps=[rect((1, 0.5), (-28, 190), (310, 430), (1, 1)), image(PANEL, "RoundedRectangle", cornerRadius=22)],
                children=stats)

    centre = [
        obj("WeaponName", comps=[rect((0.5, 1), (0, -150), (420, 56)), text("P9 Pistol", 42, color=TEXT)]),
        obj("Slot1Text", comps=[rect((0.5, 0), (-96, 276), (186, 30), (0.5, 0)), text("1 : ", 20, color=MUTED, bold=False)]),
        obj("Slot2Text", comps=[rect((0.5, 0), (96, 276), (186, 30), (0.5, 0)), text("2 : ", 20, color=MUTED, bold=False)]),
        button("Equip1Button", (0.5, 0), (-96, 182), (186, 88), [call("EquipWeapon", 1, target="Screen/UpgradesMenu")], "EQUIP 1",
               PANEL_LIGHT, TEXT, font=28, pivot=(0.5, 0)),
        button("Equip2Button", (0.5, 0), (96, 182), (186, 88), [call("EquipWeapon", 2, target="Screen/UpgradesMenu")], "EQUIP 2",
               PANEL_LIGHT, TEXT, font=28, pivot=(0.5, 0)),
        obj("Price", comps=[rect((0.5, 0), (0, 128), (400, 44), (0.5, 0))], children=[
            icon_at("cash", (0.5, 0.5), (-56, 0), (40, 40), GOLD, "CashIcon"),
            obj("CostText", comps=[rect((0.5, 0.5), (-24, 0), (300, 44), (0, 0.5)), text("0", 34, "MiddleLeft", GOLD)])]),
        button("BuyButton", (0.5, 0), (0, 24), (378, 96), [call("BuyWeapon", target="Screen/UpgradesMenu")], "BUY", GREEN, TEXT,
               font=40, pivot=(0.5, 0)),
        button("UpgradeButton", (0.5, 0), (0, 24), (378, 96), [call("UpgradeWeapon", target="Screen/UpgradesMenu")], "UPGRADE",
               ACCENT, ACCENT_DARK, font=40, pivot=(0.5, 0), active=False),
    ]
    panel = {
        "type": "WeaponShopPanel",
        "nameText": P + "WeaponName", "costText": P + "Price/CostText", "totalCashText": "Screen/TopBar/CashPill/Value",
        "weapon1text": P + "Slot1Text", "weapon2text": P + "Slot2Text",
        "damageText": P + "Stats/Damage/Value", "rateOfFireText": P + "Stats/RateOfFire/Value", "rangeText": P + "Stats/Range/Value",
        "clipSizeText": P + "Stats/ClipSize/Value", "accuracyText": P + "Stats/Accuracy/Value",
        "damageSlider": P + "Stats/Damage/Bar", "rateOfFireSlider": P + "Stats/RateOfFire/Bar", "rangeSlider": P + "Stats/Range/Bar",
        "clipSizeSlider": P + "Stats/ClipSize/Bar", "accuracySlider": P + "Stats/Accuracy/Bar",
        "upgradeWeapon": P + "UpgradeButton", "buyWeapon": P + "BuyButton",
        "choices": [P + "Choices/Weapon%d" % i for i in range(8)],
        "choiceLocks": [P + "Choices/Weapon%d/Lock" % i for i in range(8)],
        "choiceSlots": [P + "Choices/Weapon%d/Slot" % i for i in range(8)],
        "levelPips": [P + "Stats/Pip%d" % (p + 1) for p in range(3)], "priceIcon": P + "Price/CashIcon",
        "equipButtons": [P + "Equip1Button", P + "Equip2Button"],
        "choiceColor": PANEL_LIGHT, "selectedColor": "#6b5a4b", "pipOff": "#4a4d52", "pipOn": GOLD,
    }
    kids = header("WEAPONS", [call("ActivateMainMenu")]) + [left, right] + centre
    # The shop page itself is not shaded: the turning weapon shows through its middle.
    return obj("UpgradesMenu", active=False, comps=[full(), panel], children=kids)


def top_bar():
    return obj("TopBar", comps=[full()], children=[
        obj("CashPill", comps=[rect((1, 1), (-28, -24), (250, 84), (1, 1)), image(PANEL, "RoundedRectangle", cornerRadius=42)],
            children=[icon_at("cash", (0, 0.5), (50, 0), (52, 52), GOLD, "Icon"),
                      obj("Value", comps=[stretch((0, 0), (1, 1), (22, 0), (-80, 0)), text("0", 38, "MiddleRight", GOLD)])]),
        button("FreeCashButton", (1, 1), (-296, -22), (250, 88), [call("WatchRewardVideo")], "FREE CASH", GREEN, TEXT,
               icon="video", font=22, pivot=(1, 1), active=False),
    ])


CLICK = {"target": ".", "method": "PlayOneShot", "arg": "ui_click"}


def with_clicks(o):
    """Every button of the tree clicks (the canvas root's audio source) before it acts."""
    for c in o.get("components", []):
        if c.get("type") == "Button":
            c["onClick"] = [CLICK] + c["onClick"]
    for ch in o.get("children", []):
        with_clicks(ch)
    return o


def canvas():
    menus = {
        "mainMenu": "MainMenu", "upgradesMenu": "UpgradesMenu", "arenaMenu": "ArenaMenu", "itemsMenu": "ItemsMenu",
        "settingsMenu": "SettingsMenu", "missionsMenu": "MissionsMenu", "missionMapsMenu": "MissionMapsMenu",
        "campaign1": "MissionsMenu/Campaign1", "campaign2": "MissionsMenu/Campaign2", "campaign3": "MissionsMenu/Campaign3",
        "grenadeCountText": "ItemsMenu/Grenades/GrenadeCount", "medkitCountText": "ItemsMenu/Medkits/MedkitCount",
        "bloodOn": "SettingsMenu/BloodEffects/BloodOn", "bloodOff": "SettingsMenu/BloodEffects/BloodOff",
        "qualityLow": "SettingsMenu/Graphics/QualityLow", "qualityMedium": "SettingsMenu/Graphics/QualityMedium",
        "qualityHigh": "SettingsMenu/Graphics/QualityHigh",
    }
    menus = {k: "Screen/" + v for k, v in menus.items()}
    menus.update({
        "totalCashText": "Screen/TopBar/CashPill/Value", "screenPanel": "Screen",
        "freeCashButton": "Screen/TopBar/FreeCashButton"})
    root = obj("CanvasMenu", tag="CanvasMenu", comps=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "respectSafeArea": True},
        {"type": "RectTransform", **FULL},
        {"type": "MenuButtons", **menus},
        {"type": "ControlSettings"},
        {"type": "AudioSource", "spatial": False, "ignoreTimeScale": True, "volume": 0.8}],
        # The pages lie on the screen panel, so hiding it outside the menu hides them all; the cash
        # counter comes last to stay on top of every page.
        children=[obj("Screen", comps=[full()], children=add_tutorial([
            backdrop("#05060840"), main_menu(), mission_maps_menu(), missions_menu(), arena_menu(), items_menu(),
            settings_menu(), upgrades_menu(), top_bar()]))])
    return with_clicks(root)


# ---- the first visit's tutorial ---------------------------------------------------------------
TUTORIAL_INK = "#ffd84d"


def add_tutorial(pages):
    """A new player's way to mission 1: a hint on the main page at CAMPAIGN, on the campaign map at
    the farm's card and in its mission list at mission 1. Each is a main-menu TutorialManager of
    one step on its own page, with its hint panel under it, so a hint shows only with its page; it
    runs while the record's firstTime is set (until the first mission is won) and hides itself,
    with its hint, from then on."""
    def hint(path, anchor, text_pos, text_size, pivot, words, arrow_pos, arrow_dir, arrow_size=44, font=24):
        line = text(words, font, color=TEXT)
        line["wrap"] = True
        panel = obj("Hint", active=False, children=[
            obj("Text", comps=[rect(anchor, text_pos, text_size, pivot), image("#000000c8", "RoundedRectangle", cornerRadius=14)],
                children=[obj("Label", comps=[stretch((0, 0), (1, 1), (0, 0), (-24, -6)), line])]),
            icon_at("arrow_" + arrow_dir, anchor, arrow_pos, (arrow_size, arrow_size), TUTORIAL_INK, "Arrow")])
        return obj("Tutorial", comps=[full(), {"type": "TutorialManager", "forMainMenu": True, "tutNum": 1,
                                               "tutEvent": [[{"target": path + "/Hint", "method": "SetActive", "arg": True}]]}],
                   children=[panel])

    by_name = {p["name"]: p for p in pages}
    by_name["MainMenu"]["children"].append(hint(
        "Screen/MainMenu/Tutorial", (0, 0.5), (586, 44), (620, 64), (0, 0.5),
        "Tap CAMPAIGN to play your first mission.", (556, 44), "left"))
    by_name["MissionMapsMenu"]["children"].append(hint(
        # Under the farm's card, inside the 640 reference pixels every screen shows.
        "Screen/MissionMapsMenu/Tutorial", (0.5, 0.5), (-260, -292), (540, 44), (0.5, 0.5),
        "Tap the farmstead to see its missions.", (-350, -257), "up", 28, font=22))
    campaign1 = next(c for c in by_name["MissionsMenu"]["children"] if c["name"] == "Campaign1")
    campaign1["children"].append(hint(
        "Screen/MissionsMenu/Campaign1/Tutorial", (0.5, 0.5), (-390, 206), (560, 52), (0, 0.5),
        "Tap mission 1 to start the tutorial.", (-420, 200), "down", 40))
    return pages


# ---- the 3D scene -------------------------------------------------------------------------------
CAMERA = (0, 1.3, -10)
# The guns of the arms are 0.25-1.1 m long; in the showcase each long gun is drawn 0.8 m long and
# the short ones at most 2.4 times their size, so they read alike without crowding the panels.
SHOWCASE_LENGTH = 0.8
SHOWCASE_MAX_SCALE = 2.4


def length_span(parts):
    """The front-to-back extent of a gun's parts (barrels and scopes lie along it as cylinders)."""
    lo, hi = 1e9, -1e9
    for p in parts:
        z = p["position"][2]
        m = p["components"][0]["mesh"]
        half = (m["size"][1] if m["shape"] == "cylinder" and p.get("rotation", [0])[0] == 90 else m["size"][2]) / 2
        lo, hi = min(lo, z - half), max(hi, z + half)
    return lo, hi


def weapon_model(i):
    """A gun of the arms, turning about its own middle."""
    parts, _ = gun_parts(i)
    lo, hi = length_span(parts)
    s = round(min(SHOWCASE_MAX_SCALE, SHOWCASE_LENGTH / (hi - lo)), 3)
    return {"name": "Model%d" % i, "active": i == 0, "rotation": [0, 90, 0], "scale": [s, s, s],
            "children": [{"name": "Parts", "position": [0, 0, -round((lo + hi) / 2, 3)], "children": parts}]}


def scene():
    ground = obj("Ground", tag="Ground", pos=(0, -0.05, 10), comps=[
        {"type": "MeshRenderer", "isStatic": True, "material": "l1_grass", "mesh": {"shape": "box", "size": [80, 0.1, 60]}}])
    path = obj("Path", pos=(0.8, 0.0, 0), rot=(0, 8, 0), comps=[
        {"type": "MeshRenderer", "isStatic": True, "material": "l1_dirt", "mesh": {"shape": "box", "size": [3.2, 0.04, 40]}}])
    props = [
        inst("props/tree_pine", "Pine1", (-7.5, 0, 9)), inst("props/tree_pine", "Pine2", (6.8, 0, 14)),
        inst("props/tree_round", "Tree1", (10.5, 0, 6), yaw=40), inst("props/tree_pine", "Pine3", (-12, 0, 18)),
        inst("props/tree_round", "Tree2", (-3.5, 0, 22), yaw=10), inst("props/tree_pine", "Pine4", (2.5, 0, 26)),
        inst("props/hay_bale", "Hay1", (-4.2, 0, 0.5), yaw=20), inst("props/hay_bale", "Hay2", (-5.4, 0, 2.2), yaw=70),
        inst("props/crate_stack", "Crates", (4.6, 0, 1.5), yaw=-15), inst("props/drum_rust", "Drum", (3.4, 0, -2.0)),
        inst("props/lamp_post_warm", "Lamp", (3.6, 0, -0.4), yaw=200), inst("props/car_grey", "Wreck", (-6.5, 0, 6), yaw=-35),
        inst("props/pallets", "Pallets", (-2.6, 0, 3.5), yaw=12),
    ]
    # The menu's own figure (enemies/MenuZombie): a walker's look that idles and groans without
    # hunting anybody, and hands itself to the menu with its AssaignZombie.
    zombie = inst("enemies/MenuZombie", "MenuZombie", (2.15, 0, -5.6), yaw=205)
    showcase = obj("WeaponShowcase", pos=(0, 1.47, -8.2), comps=[
        {"type": "WeaponShowcase", "models": ["WeaponShowcase/Model%d" % i for i in range(8)]}],
        children=[weapon_model(i) for i in range(8)])
    return {
        "settings": {"render": {"ambient": "#6a6688", "ambientGround": "#3a3026", "fogColor": "#c4866a", "fogStart": 14,
                                "fogEnd": 55, "skyTop": "#27295a", "skyHorizon": "#e0905e"}},
        "objects": [
            {"template": "state/GameController"},
            obj("Main Camera", tag="MainCamera", pos=CAMERA, rot=(2, 0, 0), comps=[
                {"type": "Camera", "fieldOfView": 60, "farClipPlane": 120}, {"type": "AudioListener"}]),
            # The menu's theme, quiet under the buttons' clicks; the music volume of the settings sets it.
            obj("MenuMusic", comps=[{"type": "AudioSource", "clip": "music_menu", "volume": 0.4, "loop": True,
                                     "playOnAwake": True, "spatial": False, "ignoreTimeScale": True,
                                     "music": True}]),
            obj("Sun", rot=(28, 40, 0), comps=[
                {"type": "Light", "color": "#ffb98a", "intensity": 1.2, "shadows": "Soft", "shadowStrength": 0.65}]),
            obj("Ambience", comps=[{"type": "AudioSource", "clip": "ambience_level1", "loop": True, "playOnAwake": True,
                                    "spatial": False, "volume": 0.5}]),
            ground, path] + props + [zombie, showcase, {"template": "menu/CanvasMenu"}],
    }


def write():
    doc = __doc__.strip()
    write_json("templates/menu/CanvasMenu.json", canvas(), doc + "\nWritten by tools/menu/build_menu.py; change it there.")
    write_json("scenes/MainMenu.json", scene(),
               "The main menu's scene: the game controller (first made here on a normal start), a farmyard at dusk\n"
               "with the menu's zombie and the weapon showcase, and the menu canvas.\n"
               "Written by tools/menu/build_menu.py; change it there.")


if __name__ == "__main__":
    write()
