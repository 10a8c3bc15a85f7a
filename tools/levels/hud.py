"""The in-level HUD canvas (the object tagged "Canvas"), one template for all three levels:
assets/templates/hud/LevelCanvas.json.

Layout at the 1280 x 720 reference size: stick bottom-left; fire bottom-right with reload, switch,
melee, charge, grenade and medkit around it; health, weapon and counts top-left; wave or zombies
left top-centre; cash and pause top-right. Touch targets are at least 88 px tall. The panels the
pause and end-of-game code switches are GameMenu (the HUD in play), PauseMenu and GameEndMenu.
Names are what the player, weapon, arena and mission components reference by path.
"""
from common import obj, write_json

FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def rect(anchor, pos, size, pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot else anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full(inset=0):
    c = {"type": "RectTransform", **FULL}
    if inset:
        c["sizeDelta"] = [-inset, -inset]
    return c


def image(color, shape=None, icon=None, raycast=False, **kw):
    c = {"type": "Image", "color": color}
    if shape:
        c["shape"] = shape
    if icon:
        c["shape"] = "Icon"
        c["icon"] = icon
    if not raycast:
        c["raycastTarget"] = False
    c.update(kw)
    return c


def text(s, size, align="MiddleCenter", color="#ffffff", bold=True):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "bold": bold}


def round_button(name, anchor, pos, diameter, icon, extra_children=(), icon_name="Icon"):
    inset = round(diameter * 0.48)
    kids = [
        obj("Rim", comps=[full(), image("#ffffff90", "Ring", ringThickness=0.07)]),
        obj(icon_name, comps=[full(inset), image("#ffe9b0", icon=icon)]),
    ] + list(extra_children)
    return obj(name, comps=[rect(anchor, pos, (diameter, diameter), (0.5, 0.5)),
                            image("#00000080", "Circle", raycast=True), {"type": "Button"}], children=kids)


def panel_button(name, pos, label, color):
    return obj(name, comps=[rect((0.5, 0.5), pos, (380, 96), (0.5, 0.5)),
                            image(color, "RoundedRectangle", raycast=True, cornerRadius=18), {"type": "Button"}],
               children=[obj("Label", comps=[full(), text(label, 38)])])


def counter(name, pos, icon, value):
    return obj(name, comps=[rect((0, 1), pos, (130, 48))], children=[
        obj("Icon", comps=[rect((0, 0.5), (0, 0), (44, 44), (0, 0.5)), image("#ffe9b0", icon=icon)]),
        obj("Count", comps=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                             "anchoredPosition": [52, 0], "sizeDelta": [-52, 0]}, text(value, 30, "MiddleLeft")])])


def canvas():
    # Low-health blood: splashes the health code shows below a quarter of health (it moves the
    # first to a random place each time); the others keep these places.
    blood = [obj(f"Blood{i}", active=False, comps=[rect((0.5, 0.5), pos, size, (0.5, 0.5)), image(c, "Circle")])
             for i, (pos, size, c) in enumerate((((-380, 120), (560, 420), "#70000090"), ((380, -90), (620, 460), "#600000a0"),
                                                 ((40, 230), (480, 300), "#80000080")), start=1)]
    # The look area: dragging anywhere not covered by a control turns the view.
    look = obj("LookArea", comps=[full(), image("#00000000", raycast=True)])
    stick = obj("Stick", comps=[
        rect((0, 0), (0, 0), (520, 420)), image("#00000000", raycast=True),
        {"type": "Joystick", "mode": "Floating", "handleRange": 80, "deadZone": 0.12,
         "background": "GameMenu/Stick/Background", "handle": "GameMenu/Stick/Background/Handle"}], children=[
        obj("Background", comps=[rect((0, 0), (190, 170), (220, 220), (0.5, 0.5)), image("#00000060", "Circle")], children=[
            obj("Rim", comps=[full(), image("#ffffff80", "Ring", ringThickness=0.05)]),
            obj("Handle", comps=[rect((0.5, 0.5), (0, 0), (96, 96)), image("#ffffffb0", "Circle")])])])
    cooldown = obj("CooldownFill", comps=[full(), image("#000000b0", "Circle", fillMethod="Radial360", fillAmount=0)])
    buttons = [
        # The fire button shows a bullet with a firearm in hand and the knife with the melee weapon.
        round_button("FireButton", (1, 0), (-150, 150), 180, "fire", icon_name="BulletIcon", extra_children=[
            obj("KnifeIcon", active=False, comps=[full(86), image("#ffe9b0", icon="melee")])]),
        round_button("ReloadButton", (1, 0), (-320, 80), 100, "reload"),
        round_button("SwitchButton", (1, 0), (-440, 80), 100, "switch"),
        round_button("MeleeButton", (1, 0), (-330, 200), 100, "melee"),
        round_button("ChargeButton", (1, 0), (-330, 320), 100, "charge"),
        round_button("GrenadeButton", (1, 0), (-210, 330), 100, "grenade"),
        round_button("MedkitButton", (1, 0), (-90, 330), 100, "medkit", [cooldown]),
    ]
    health = [
        obj("HealthIcon", comps=[rect((0, 1), (24, -22), (44, 44)), image("#d8342c", icon="heart")]),
        # The health code sets the fill's amount and colour.
        obj("HealthBar", comps=[rect((0, 1), (80, -26), (340, 36)), image("#00000090", "RoundedRectangle", cornerRadius=8)],
            children=[obj("Fill", comps=[full(8), image("#0f8e00", "RoundedRectangle", cornerRadius=6, fillMethod="Horizontal", fillAmount=1)])]),
    ]
    weapon = obj("WeaponPanel", comps=[rect((0, 1), (24, -76), (400, 64))], children=[
        obj("WeaponIcon", comps=[rect((0, 0.5), (0, 0), (110, 56), (0, 0.5)), image("#ffe9b0", icon="weapon0")]),
        obj("WeaponName", comps=[rect((0, 1), (122, 0), (270, 30), (0, 1)), text("P9 Pistol", 24, "MiddleLeft", "#d8d8d8")]),
        obj("ClipText", comps=[rect((0, 0), (122, 0), (150, 36), (0, 0)), text("12 / 12", 32, "MiddleLeft")]),
        obj("ReserveIcon", comps=[rect((0, 0), (276, 6), (24, 24), (0, 0)), image("#bdbdbd", icon="fire")]),
        obj("ReserveText", comps=[rect((0, 0), (302, 0), (96, 36), (0, 0)), text("48", 26, "MiddleLeft", "#bdbdbd")]),
    ])
    counts = [counter("GrenadeCount", (24, -150), "grenade", "2"), counter("MedkitCount", (164, -150), "medkit", "2")]
    top = [
        obj("WavePanel", comps=[rect((0.5, 1), (0, -14), (480, 60))], children=[
            obj("WaveText", comps=[full(), text("Wave 1/20", 44)])]),
        obj("RemainingZombiesPanel", comps=[rect((0.5, 1), (0, -78), (480, 44))], children=[
            obj("RemainingZombiesText", comps=[full(), text("0 zombies left", 30, color="#e0e0e0")])]),
        obj("PauseButton", comps=[rect((1, 1), (-20, -16), (96, 96)), image("#00000080", "RoundedRectangle", raycast=True, cornerRadius=16),
                                  {"type": "Button"}], children=[
            obj("Icon", comps=[full(44), image("#ffffff", icon="pause")])]),
    ]
    arms = [obj(n, comps=[rect((0.5, 0.5), p, s), image("#ffffffd0")]) for n, p, s in (
        ("LeftCrosshair", (-22, 0), (18, 4)), ("RightCrosshair", (22, 0), (18, 4)),
        ("UpCrosshair", (0, 22), (4, 18)), ("DownCrosshair", (0, -22), (4, 18)))]
    crosshair = obj("Crosshair", comps=[rect((0.5, 0.5), (0, 0), (80, 80))], children=arms + [
        obj("HitMarker", active=False, comps=[rect((0.5, 0.5), (0, 0), (40, 40)), image("#ff3b30", icon="close")])])
    game_menu = obj("GameMenu", comps=[full()], children=[look] + blood + [stick] + buttons + health + [weapon] + counts + top + [crosshair])

    pause = obj("PauseMenu", active=False, comps=[full(), image("#000000b0", raycast=True)], children=[
        obj("Title", comps=[rect((0.5, 0.5), (0, 130), (600, 100)), text("PAUSED", 72)]),
        panel_button("ResumeButton", (0, -10), "RESUME", "#2c6e2a"),
        panel_button("MainMenuButton", (0, -130), "MAIN MENU", "#5a2a26")])
    end = obj("GameEndMenu", active=False, comps=[full(), image("#000000c0", raycast=True)], children=[
        obj("SurviveWaveText", comps=[rect((0.5, 0.5), (0, 190), (1000, 90)), text("SURVIVED FOR 1 WAVES", 60)]),
        obj("KillCountText", comps=[rect((0.5, 0.5), (0, 100), (800, 56)), text("0 ZOMBIES KILLED", 40, color="#e0e0e0")]),
        obj("CashCountText", comps=[rect((0.5, 0.5), (0, 40), (800, 56)), text("0 CASH EARNED", 40, color="#ffe28a")]),
        panel_button("NextMissionButton", (0, -80), "NEXT MISSION", "#2c6e2a"),
        panel_button("MainMenuButton", (0, -200), "MAIN MENU", "#5a2a26")])
    # The cash line and the pickup notice stay where the counters look for them: straight under the
    # canvas, beside the HUD panel.
    cash = obj("CashText", comps=[rect((1, 1), (-136, -28), (320, 50)), text("Cash : 0", 34, "MiddleRight", "#ffe28a"),
                                  {"type": "AssaignText", "num": 0, "assaignedText": "CashText"}])
    pickup = obj("PickupNotice", comps=[rect((1, 1), (-136, -84), (220, 56))], children=[
        obj("Text", comps=[full(), text("+0", 40, "MiddleRight", "#ffd84d")])])
    return obj("Canvas", tag="Canvas", comps=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
        {"type": "RectTransform", **FULL},
        {"type": "PickupItemText", "pickup": "PickupNotice", "pickupText": "PickupNotice/Text"}],
        children=[game_menu, cash, pickup, pause, end])


def write():
    write_json("templates/hud/LevelCanvas.json", canvas(),
               __doc__.strip() + "\nWritten by tools/levels/build_levels.py (hud.py); change it there.")
