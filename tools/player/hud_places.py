"""Where the player's HUD puts its round buttons and how far its items keep from the screen's edges.
build_player.py writes the HUD from these numbers; the level tutorial (tools/levels/tutorial.py)
draws its rings and arrows round the same places.

The rule behind the numbers. The HUD canvas matches width and height half and half, so it scales
by sqrt(W * H / (1280 * 720)) screen pixels per reference pixel, and a reference pixel is the same
size in millimetres on every screen of one glass size, whatever its resolution:
25.4 * sqrt(glass area in square inches / (1280 * 720)) mm. That is 0.105 mm on a 6.5-inch 20:9
phone (2400 x 1080 at about 405 dpi, or the 1280 x 600 frame a level renders stretched onto it),
0.095 mm on a 5.5-inch 16:9 phone (1280 x 720 at 267 dpi) and 0.18 mm on a 9.7-inch 4:3 tablet.
  - GAP: 44 reference pixels between any two button circles: 4.6 mm on the 6.5-inch phone (74 px at
    2400 x 1080, 72 px with a 90 px notch inset), still 4.2 mm on the 5.5-inch one, so a thumb
    meant for one button does not catch its neighbour.
  - EDGE: 40 reference pixels (4.2 mm on the 6.5-inch phone) between the safe area's left and right
    edges and anything drawn, badges included: clear of rounded corners, curved glass and the
    hand's grip on the phone's side.
"""

GAP = 44
EDGE = 40

# Centre (reference pixels from the canvas's bottom-right corner, x leftwards negative) and
# diameter of each round button: the fire button in the corner, reload (the charge attack takes its
# place with the machete) and melee on its left, grenade and medkit above it, switch beyond them.
BUTTONS = {
    "FireButton": ((-150, 150), 180),
    "ReloadButton": ((-334, 80), 100),
    "ChargeButton": ((-334, 80), 100),
    "MeleeButton": ((-360, 222), 100),
    "GrenadeButton": ((-252, 330), 100),
    "MedkitButton": ((-108, 330), 100),
    "SwitchButton": ((-400, 362), 100),
}

# The count badge on the grenade and medkit buttons: its size and the offset of its centre from the
# button's top-right corner.
BADGE = 44
BADGE_INSET = 8


def pos(name):
    return list(BUTTONS[name][0])


def size(name):
    return BUTTONS[name][1]
