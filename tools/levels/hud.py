"""The level's canvas (the object tagged "Canvas"), one template for all three levels:
assets/templates/hud/LevelCanvas.json.

The player brings its own HUD (stick, look area, fire and action buttons, health, weapon panel,
counts, crosshair, blood); this canvas holds what belongs to the level and its game mode: the wave
text and zombies left at the top centre, the cash line and pickup notice and the pause button at the
top right, and the pause and end-of-game menus. Layout at the 1280 x 720 reference size, in the
space the player's HUD leaves free (its panels take the top left, the bottom corners and the
centre). It sorts above the player's HUD so the pause button takes presses through the player's
full-screen look area and the menus cover the controls. The panels the pause and end-of-game code
switches are GameMenu (the level's part of the HUD in play), PauseMenu and GameEndMenu. Names are
what the arena, mission and pause components reference by path.

The canvas root carries PauseMenu; its buttons call it: the pause button and RESUME PauseGame, MAIN
MENU GoMainMenu, NEXT MISSION GoNextMission (shown only after a won mission with one after it).
PauseMenu hides the player's own HUD with GameMenu; it finds it under the object tagged "Player".
"""
import hud_places
from common import FULL, SCREEN_WIDE, full, image, obj, rect, write_json

# The top-right items keep the player's HUD's margin from the safe area's right edge, clear of the
# phone's rounded corner and the hand's grip: the pause button, and left of it the cash line.
EDGE = hud_places.EDGE
CASH_RIGHT = -(EDGE + 96 + 20)

def backdrop(color):
    """A full-screen shade that also takes the presses meant for the HUD below it."""
    return obj("Backdrop", comps=[full(), SCREEN_WIDE, image(color, raycast=True)])


def text(s, size, align="MiddleCenter", color="#ffffff", bold=True):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "bold": bold}


# Figures over the 3D view carry a dark outline, so they read on a bright sky, fog and lit windows.
OUTLINE = {"outlineColor": "#000000d0", "outlineWidth": 2}


def hud_text(s, size, align="MiddleCenter", color="#ffffff", bold=True):
    return {**text(s, size, align, color, bold), **OUTLINE}


def kill_counter():
    """The kill count in play, arena and mission alike: a skull and the number, right of the wave
    panel at the top centre. It swells briefly at each kill."""
    return obj("KillCounter", comps=[rect((0.5, 1), (250, -14), (200, 60)),
                                     {"type": "KillCounter", "pauseMenu": ".", "killText": "GameMenu/KillCounter/Count",
                                      "popScale": 1.35, "popTime": 0.3}], children=[
        obj("Skull", comps=[rect((0, 0.5), (0, 0), (44, 44), (0, 0.5)), image("#000000a0", icon="skull")]),
        obj("SkullFace", comps=[rect((0, 0.5), (2, 0), (40, 40), (0, 0.5)), image("#f0f0f0", icon="skull")]),
        obj("Count", comps=[rect((0, 0.5), (54, 0), (140, 56), (0, 0.5)), hud_text("0", 40, "MiddleLeft")])])


def game_music():
    """The level's music and its stings: two sources inside the head, driven by GameMusic on the
    canvas root (the loop by level scene, quiet under the effects)."""
    return obj("Music", comps=[{"type": "AudioSource", "spatial": False, "loop": True, "ignoreTimeScale": True}], children=[
        obj("Stings", comps=[{"type": "AudioSource", "spatial": False, "ignoreTimeScale": True}])])


GAME_MUSIC = {"type": "GameMusic", "music": "Music", "stings": "Music/Stings", "pauseMenu": ".",
              "levelMusic": ["music_level1", "music_level2", "music_level3"], "waveSting": "sting_wave",
              "victorySting": "sting_victory", "defeatSting": "sting_defeat", "volume": 0.4, "stingVolume": 0.7,
              "endFade": 1.5}


def calls(method):
    """A button's click action on the canvas's PauseMenu (the template's root)."""
    return {"type": "Button", "onClick": [{"target": ".", "method": method}]}


def panel_button(name, pos, label, color, method):
    # 96 reference pixels tall: a comfortable thumb target at 720p and above.
    return obj(name, comps=[rect((0.5, 0.5), pos, (420, 96), (0.5, 0.5)),
                            image(color, "RoundedRectangle", raycast=True, cornerRadius=18), calls(method)],
               children=[obj("Label", comps=[full(), text(label, 40)])])


def briefing_panel():
    """The mission's name and briefing, under the counter for the first seconds of a mission,
    clear of the player's weapon panel on the left."""
    line = text("", 24, color="#ffffff", bold=False)
    line["wrap"] = True
    return obj("BriefingPanel", active=False, comps=[rect((0.5, 1), (0, -126), (600, 136)),
                                                     image("#000000a0", "RoundedRectangle", cornerRadius=14)], children=[
        obj("Title", comps=[rect((0.5, 1), (0, -6), (580, 46)), text("MISSION 1", 34, color="#ffe28a")]),
        obj("Briefing", comps=[rect((0.5, 0), (0, 8), (570, 78)), line])])


def canvas():
    top = [
        obj("WavePanel", comps=[rect((0.5, 1), (0, -14), (380, 60))], children=[
            obj("WaveText", comps=[full(), hud_text("Wave 1/20", 44)])]),
        # The mission's counter: hidden until a mission game has a controller that fills it, so an
        # arena never shows a stale "0 zombies left" under its wave number.
        obj("RemainingZombiesPanel", active=False, comps=[rect((0.5, 1), (0, -78), (380, 44))], children=[
            obj("RemainingZombiesText", comps=[full(), hud_text("0 zombies left", 30, color="#e0e0e0")])]),
        obj("PauseButton", comps=[rect((1, 1), (-EDGE, -24), (96, 96)), image("#00000080", "RoundedRectangle", raycast=True, cornerRadius=16),
                                  calls("PauseGame")], children=[
            obj("Icon", comps=[full(44), image("#ffffff", icon="pause")])]),
    ]
    game_menu = obj("GameMenu", comps=[full()], children=top + [briefing_panel(), kill_counter()])

    pause = obj("PauseMenu", active=False, comps=[full()], children=[backdrop("#000000b0"),
        obj("Title", comps=[rect((0.5, 0.5), (0, 130), (600, 100)), text("PAUSED", 72)]),
        panel_button("ResumeButton", (0, -10), "RESUME", "#2c6e2a", "PauseGame"),
        panel_button("MainMenuButton", (0, -130), "MAIN MENU", "#8a2e26", "GoMainMenu")])
    end = obj("GameEndMenu", active=False, comps=[full()], children=[backdrop("#000000c0"),
        obj("SurviveWaveText", comps=[rect((0.5, 0.5), (0, 190), (1000, 90)), text("SURVIVED FOR 1 WAVES", 60)]),
        obj("KillCountText", comps=[rect((0.5, 0.5), (0, 100), (800, 56)), text("0 ZOMBIES KILLED", 40, color="#e0e0e0")]),
        obj("CashCountText", comps=[rect((0.5, 0.5), (0, 40), (800, 56)), text("0 CASH EARNED", 40, color="#ffe28a")]),
        panel_button("NextMissionButton", (0, -210), "NEXT MISSION", "#2c6e2a", "GoNextMission"),
        panel_button("MainMenuButton", (0, -90), "MAIN MENU", "#8a2e26", "GoMainMenu")])
    # The cash line and the pickup notice stay where the counters look for them: straight under the
    # canvas, left of the pause button; the wave panels end short of them.
    cash = obj("CashText", comps=[rect((1, 1), (CASH_RIGHT, -28), (320, 50)), hud_text("Cash : 0", 34, "MiddleRight", "#ffe28a"),
                                  {"type": "AssaignText", "num": 0, "assaignedText": "CashText"}])
    # The notice's animator pops the amount up while PickupItemText holds its "state" at 1
    # (tools/items/build_items.py writes the controller and its clips).
    pickup = obj("PickupNotice", comps=[rect((1, 1), (CASH_RIGHT, -84), (220, 56)),
                                        {"type": "Animator", "controller": "pickup_notice"}], children=[
        obj("Text", comps=[full(), hud_text("+0", 40, "MiddleRight", "#ffd84d")])])
    return obj("Canvas", tag="Canvas", comps=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 2,
         "respectSafeArea": True},
        {"type": "RectTransform", **FULL},
        {"type": "PickupItemText", "pickup": "PickupNotice", "pickupText": "PickupNotice/Text"},
        # The player's HUD and crosshair come with the player's own template; PauseMenu finds them
        # through the object tagged "Player" when the level starts.
        {"type": "PauseMenu", "pauseMenu": "PauseMenu", "gameMenu": "GameMenu", "gameEndMenu": "GameEndMenu",
         "nextMissionButton": "GameEndMenu/NextMissionButton", "cashEarned": 0,
         "surviveWaveText": "GameEndMenu/SurviveWaveText", "killCountText": "GameEndMenu/KillCountText",
         "cashCountText": "GameEndMenu/CashCountText"}, GAME_MUSIC],
        children=[game_menu, cash, pickup, pause, end, game_music()])


def write():
    write_json("templates/hud/LevelCanvas.json", canvas(),
               __doc__.strip() + "\nWritten by tools/levels/build_levels.py (hud.py); change it there.")
