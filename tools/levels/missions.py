"""The campaign: 60 missions, 20 in each level scene (Level1 hosts 1-20, Level2 21-40, Level3
41-60). Written into the level scenes by build_levels.py, and their names and briefings into
assets/tables/missions.json for the menu.

Each mission is one row below: its name, a one-line briefing that says where to go and what waits
there, the area it is fought in (placed zombies stand round that point) and one to three trigger
spawners, each a (trigger point, source point) pair: walking into the trigger brings its group out
at the source, already after the player. The numbers rise with the mission number m (1-60):
  kill quota   5 .. 40                        (quota)
  reward       100 .. 1500, paid in full on the first pass and a third on a replay (reward)
  zombie level campaign 1: 1-8, 2: 6-14, 3: 11-20 (level; every zombie of the mission takes it)
  zombies      the quota and a spare or two, about 40 % placed and the rest in the spawners' groups
  kinds        walkers; runners, leapers (and spitters after the farm) from the fifth mission of each
               campaign; brutes and bloaters from the tenth; a boss in missions 10, 15 and 20 of each.
Health kits and ammunition boxes (the item templates, once they exist) lie where the area's first
zombies stood and, from the sixth mission of a campaign, on each later spawner's trigger and where
its group came from.

Each level has four overview cameras, named as the camera controller knows them (camShed,
camFences, camBridge, camTools); the farm's stand in level1.py (repeated below), the town's and the
harbour's are written here.
A mission opens on the camera that stands nearest its area for two seconds while the briefing shows.
"""
import math
import os

import pickups
from common import ASSETS, box_collider, obj, write_json

W, R, L, S, B, F = ("enemies/Walker", "enemies/Runner", "enemies/Leaper", "enemies/Spitter", "enemies/Brute",
                    "enemies/Bloater")
BOSSES = {10: "enemies/BossBrute", 15: "enemies/BossRunner", 20: "enemies/BossBloater"}
ITEMS = ("items/HealthKit", "items/AmmoBox")
# The layer of the zombies' sense volumes meets only the player's: a trigger there hears the
# player walk in and nobody else.
SENSE_LAYER = 10
PER_SCENE = 20
TRIGGER_SIZE = (8.0, 3.0, 8.0)

# (name, briefing, area (x, z), area radius, [(trigger (x, z), source (x, z)), ...])
MISSIONS = {
    1: [
        ("The Yard", "Walkers are shuffling round the farmyard west of you. Put them down.",
         (-26, -20), 5, [((-24, -18), (-40, -4))]),
        ("Farmhouse Door", "Something is scratching at the farmhouse door to the south-west. Clear the porch.",
         (-36, -24), 5, [((-34, -26), (-52, -46))]),
        ("The Shed", "The shed north of the yard has company. Check inside and round the woodpile.",
         (-12, 14), 4, [((-12, 18), (-26, 32))]),
        ("Barn Dance", "The old red barn to the north-west is full of the dead. Clear the ground in front of it.",
         (-30, 22), 5, [((-30, 20), (-44, 40))]),
        ("Tool Yard", "The fenced tool yard by the tractor is crawling. Go in by the south gate.",
         (2, 40), 4, [((4, 34), (-12, 44))]),
        ("Bridge Crossing", "Cross the cart bridge to the east bank; they are waiting on the field track.",
         (28, 6), 4, [((8, 6), (36, 6))]),
        ("North Field", "Runners in the wheat north of the bridge. Go through the field gate.",
         (36, 26), 5, [((27, 22), (46, 44)), ((36, 28), (50, 18))]),
        ("South Field", "The south field has gone quiet. Too quiet. Sweep it row by row.",
         (38, -28), 5, [((27, -10), (46, -16)), ((38, -30), (50, -44))]),
        ("Footbridge", "Hold the footbridge over the creek in the south and clear both banks.",
         (26, -40), 4, [((6, -40), (-4, -50)), ((24, -40), (42, -46))]),
        ("The Paddock", "A brute leads a pack in the north paddock. Bring it down.",
         (-26, 47), 4, [((-14, 40), (-40, 52)), ((-24, 46), (-8, 54))]),
        ("Hay Barn Siege", "The west paddock by the hay cart is overrun. Take it back.",
         (-40, 4), 5, [((-30, 0), (-50, -6)), ((-40, 6), (-52, 20))]),
        ("Creek Bank", "They are coming up the creek bank south of the bridge. Stop them there.",
         (4, -14), 5, [((2, -10), (8, -30)), ((6, -22), (-6, -34))]),
        ("Back Of The Barn", "Swing round behind the barn to the far west and flush out what hides there.",
         (-53, 30), 4, [((-40, 12), (-54, 50)), ((-52, 28), (-52, 0))]),
        ("Long Way Round", "Cross the creek and clear the far corner of the north field.",
         (44, 46), 5, [((14, 6), (2, 16)), ((26, 22), (52, 36)), ((40, 46), (30, 50))]),
        ("Scarecrow", "A runner the size of a bull is loose by the scarecrow. Hunt it down.",
         (38, 33), 5, [((24, 6), (34, -2)), ((27, 40), (50, 52)), ((38, 32), (52, 24))]),
        ("Farmhouse Siege", "The dead have the farmhouse surrounded. Break the ring at its front.",
         (-40, -46), 5, [((-30, -30), (-52, -54)), ((-40, -44), (-24, -52)), ((-48, -26), (-56, -36))]),
        ("Tool Yard Raid", "They have come back to the tool yard in numbers. Clear it for good.",
         (2, 38), 3, [((6, 30), (-12, 36)), ((2, 40), (-14, 54)), ((9, 44), (-2, 56))]),
        ("Both Banks", "Fight your way over the bridge and down the east bank to the south field gate.",
         (30, -18), 4, [((8, 0), (-2, -20)), ((26, 4), (34, 16)), ((27, -14), (44, -6))]),
        ("Last Light", "Cross the footbridge and clear the far end of the south field before dark.",
         (46, -46), 4, [((8, -40), (-6, -52)), ((28, -40), (50, -34)), ((44, -46), (36, -57))]),
        ("Farmstead Falls", "Everything left on the farm is coming for the yard. Hold it.",
         (-20, 4), 5, [((-14, 2), (-40, -4)), ((0, 6), (4, 24)), ((-20, -16), (-30, -40))]),
    ],
    2: [
        ("Main Street", "Walkers block the main street north of the crossing. Clear the road.",
         (0, 30), 2, [((0, 24), (0, 46))]),
        ("The Crossing", "The cross street west of the crossing is full. Push them back.",
         (-18, 10), 3, [((-10, 12), (-40, 14))]),
        ("Petrol Station", "Check the petrol station to the south-east. Mind the pumps.",
         (24, -22), 4, [((12, -12), (40, -20))]),
        ("Back Alley", "Something moves in the back lane behind the western shops. Go and see.",
         (-21, -28), 2, [((-14, -28), (-21, -54))]),
        ("Cross Street East", "Clear the east end of the cross street, past the last shop.",
         (34, 12), 4, [((20, 12), (52, 10))]),
        ("South End", "The south end of the main street has filled up. Clear it to the town sign.",
         (0, -44), 2.5, [((0, -30), (0, -56))]),
        ("West Yards", "Go through the yard fence behind the west shops; the back lots are crawling.",
         (-32, -30), 3, [((-20, -30), (-50, -52)), ((-32, -30), (-50, -28))]),
        ("Northeast Yard", "The fenced yard in the north-east is overrun. Go in by its gate.",
         (32, 30), 3, [((14, 36), (4, 54)), ((32, 30), (54, 54))]),
        ("Forecourt", "They are back at the petrol station, behind the kiosk this time.",
         (20, -40), 4, [((8, -20), (-4, -54)), ((20, -36), (36, -52))]),
        ("Town Hall", "A brute holds the north-west corner of town. Take it down.",
         (-32, 40), 4, [((0, 32), (-20, 52)), ((-30, 36), (-40, 56))]),
        ("Shop Row East", "Clear the lots behind the eastern shops before they reach the street.",
         (30, -4), 4, [((20, 6), (50, 0)), ((30, -4), (40, -12))]),
        ("West End", "Walk the cross street to the far west end of town and clear it.",
         (-46, 8), 3, [((-20, 10), (-56, 20)), ((-46, 8), (-50, 0))]),
        ("Alleyways", "The narrow alleys between the western shops are full of them. Go in.",
         (-14, -12), 2, [((-4, -12), (-30, -6)), ((-14, -42), (-30, -44))]),
        ("East Yards", "Go through the fence into the yards in the south-east and clear them.",
         (52, -30), 4, [((36, -20), (56, -52)), ((50, -30), (56, -14)), ((20, -8), (34, -52))]),
        ("Market Square", "A giant runner is loose at the crossing. Stop it before it gets away.",
         (0, 12), 4, [((0, 4), (-30, 20)), ((10, 14), (40, 26)), ((0, 14), (0, 50))]),
        ("North Road", "Clear the main street all the way to the north edge of town.",
         (0, 50), 4, [((0, 36), (-14, 57)), ((0, 48), (14, 57)), ((-4, 52), (30, 57))]),
        ("Back Lots", "The back lots in the far south-west are their nest. Burn it out.",
         (-40, -50), 4, [((-20, -48), (-56, -30)), ((-40, -50), (-54, -56)), ((-30, -40), (-36, -24))]),
        ("Fuel Run", "Clear the way past the station to the south-east corner of town.",
         (30, -52), 4, [((10, -30), (0, -56)), ((28, -48), (40, -56)), ((36, -22), (40, -8))]),
        ("Barricades", "The barricades on the west cross street have fallen. Hold the street.",
         (-34, 18), 3, [((-12, 16), (-56, 30)), ((-30, 16), (-44, -2)), ((-6, 30), (-13, 36))]),
        ("Last Bus Out", "The bus leaves from the south end of town. Fight your way to it.",
         (0, -50), 2.5, [((0, -20), (-21, -36)), ((0, -40), (20, -56)), ((0, -50), (-30, -57))]),
    ],
    3: [
        ("The Quay", "Walkers on the quay north of you, by the crane. Clear the waterfront.",
         (0, -4), 4, [((0, -8), (-6, 4))]),
        ("Container Row", "The row of containers to the west hides a few of them. Flush them out.",
         (-30, -12), 3, [((-22, -12), (-46, -11))]),
        ("Middle Pier", "Something is waiting out on the middle pier. Walk out and end it.",
         (7, 28), 1, [((7, 12), (7, 37))]),
        ("Harbour Office", "The harbour office in the west is under siege. Clear its door.",
         (-40, -18), 3, [((-38, -12), (-54, -34))]),
        ("West Warehouse", "Go into the west warehouse by its back door and clear the floor.",
         (-20, -42), 3, [((-24, -31), (-38, -54))]),
        ("East Pier", "Runners on the east pier. Walk out and meet them.",
         (40, 30), 2, [((40, 10), (40, 45))]),
        ("West Pier", "The fishing boat's crew never left the west pier. Go and see.",
         (-40, 30), 2, [((-40, 10), (-40, 48)), ((-40, 30), (-30, 0))]),
        ("Crane Yard", "The yard under the crane is crawling. Clear it between the legs.",
         (-20, -6), 3, [((-8, -10), (-8, 4)), ((-20, 0), (-36, 4))]),
        ("Dockside East", "Clear the east end of the quay past the pallets.",
         (46, -16), 3, [((24, -10), (56, -40)), ((46, -16), (56, 4))]),
        ("East Warehouse", "A brute guards the east warehouse door. Bring it down.",
         (32, -33), 3, [((20, -24), (52, -40)), ((32, -32), (14, -50))]),
        ("Lamp Row", "They gather under the lamps south of the containers. Go and clear them.",
         (12, -30), 3, [((4, -24), (12, -54)), ((12, -32), (-4, -48))]),
        ("Fishing Boat", "Walk to the end of the west pier where the boat is tied up.",
         (-40, 44), 1, [((-40, 16), (-30, 4)), ((-40, 40), (-40, 50))]),
        ("Container Maze", "Clear the containers in the middle of the quay, one by one.",
         (15, -10), 3, [((4, -14), (30, -24)), ((16, -10), (10, 4))]),
        ("Night Shift", "Clear the back of the west warehouse along the south fence.",
         (-20, -54), 3, [((-8, -30), (-44, -48)), ((-20, -54), (0, -56)), ((-34, -40), (-54, -54))]),
        ("Trawler", "A giant runner came off the trawler onto the east pier. Hunt it down.",
         (40, 40), 2, [((40, 12), (52, -8)), ((40, 28), (40, 46)), ((30, 0), (56, -20))]),
        ("Quay Sweep", "Sweep the west end of the quay from the office to the pier.",
         (-50, 0), 3, [((-36, 0), (-56, -8)), ((-50, 2), (-54, -30)), ((-42, -8), (-40, 14))]),
        ("Crossfire", "They are closing in from both sides of the quay south of you. Stand your ground.",
         (0, -30), 3, [((-6, -30), (-20, -20)), ((6, -30), (22, -26)), ((0, -40), (0, -56))]),
        ("Three Piers", "Walk out on every pier and clear what waits at each end.",
         (7, 20), 1, [((-40, 14), (-40, 40)), ((7, 16), (7, 36)), ((40, 14), (40, 40))]),
        ("Warehouse Row", "Clear the lane between the warehouses along the south fence.",
         (6, -52), 3, [((-4, -48), (-20, -56)), ((14, -52), (30, -56)), ((6, -52), (-6, -57))]),
        ("Final Tide", "The whole harbour is coming for the quay. Survive and kill them all.",
         (0, 0), 3, [((0, -12), (-30, -30)), ((0, 0), (30, -20)), ((-4, 4), (7, 30))]),
    ],
}

# The overview cameras: (name, position above the ground, pitch, yaw).
CAMERAS = {
    1: [("camShed", (-14, 10, 0), 22, 340), ("camFences", (-14, 10, -6), 25, 225), ("camBridge", (2, 10, 2), 20, 90),
        ("camTools", (8, 10, 18), 25, 355)],  # as level1.py places them
    2: [("camShed", (10, 9, -8), 28, 130),      # over the petrol station
        ("camFences", (-20, 9, -18), 26, 235),  # over the western back yards
        ("camBridge", (6, 10, 2), 24, 300),     # over the crossing and the cross street
        ("camTools", (8, 10, 28), 22, 20)],     # up the main street to the north
    3: [("camShed", (-8, 10, -26), 26, 235),    # over the west warehouse
        ("camFences", (0, 10, -22), 30, 90),    # over the containers and the east warehouse
        ("camBridge", (0, 11, -24), 22, 0),     # over the quay and out to the piers
        ("camTools", (-6, 10, -10), 24, 290)],  # over the crane and the west quay
}


def number(level, k):
    return (level - 1) * PER_SCENE + k


def quota(m):
    return round(5 + 35 * (m - 1) / 59)


def reward(m):
    return int(round((100 + 1400 * (m - 1) / 59) / 10.0)) * 10


def zombie_level(level, k):
    lo, hi = {1: (1, 8), 2: (6, 14), 3: (11, 20)}[level]
    return lo + round((hi - lo) * (k - 1) / 19)


def kinds(level, k):
    """The ordinary kinds of mission k of a campaign, drawn in turn."""
    pool = [W]
    if k >= 5:
        pool += [R, W, L] + ([S] if level >= 2 else [])
    if k >= 10:
        pool += [B, W, F]
    return pool


def templates_present(names):
    return all(os.path.exists(os.path.join(ASSETS, "templates", n + ".json")) for n in names)


def items_present():
    return templates_present(ITEMS)


def ring(centre, radius, count, phase=0.0):
    if count == 1 and radius <= 1.5:
        return [centre]
    return [(centre[0] + radius * math.sin(phase + 2 * math.pi * i / count),
             centre[1] + radius * math.cos(phase + 2 * math.pi * i / count)) for i in range(count)]


def block(source, toward, count, spacing=1.2, across=3):
    """A group's spawn points: rows of three, 1.2 m apart, from the source back toward the
    trigger, so a group on a pier or in a lane stays on it."""
    dx, dz = toward[0] - source[0], toward[1] - source[1]
    d = math.hypot(dx, dz) or 1.0
    ux, uz = dx / d, dz / d
    out = []
    for i in range(count):
        row, col = divmod(i, across)
        side = (col - (across - 1) / 2) * spacing
        out.append((source[0] + ux * row * spacing + uz * side, source[1] + uz * row * spacing - ux * side))
    return out


def yaw_towards(p, q):
    return round(math.degrees(math.atan2(q[0] - p[0], q[1] - p[1])) % 360, 1)


def plan(level, k):
    """The mission's zombies: the placed ones and each spawner's group (template names)."""
    name, briefing, area, radius, spawners = MISSIONS[level][k - 1]
    q = quota(number(level, k))
    total = q + 1 + q // 12
    pool = kinds(level, k)
    order = [pool[i % len(pool)] for i in range(total)]
    boss = BOSSES.get(k)
    if boss:
        order[-1] = boss  # the boss comes with the last group
    placed_n = max(2, round(total * 0.4))
    placed, rest = order[:placed_n], order[placed_n:]
    groups = [[] for _ in spawners]
    for i, t in enumerate(rest):
        groups[min(len(groups) - 1, i * len(groups) // max(1, len(rest)))].append(t)
    return placed, groups


def mission_object(level, k, base_y, start):
    name, briefing, area, radius, spawners = MISSIONS[level][k - 1]
    m = number(level, k)
    lvl = zombie_level(level, k)
    placed, groups = plan(level, k)
    children = []
    posts = ring(area, radius, len(placed), phase=0.4 * k)
    spawn_places = []
    for i, (t, (x, z)) in enumerate(zip(placed, posts)):
        o = {"template": t, "name": f"Zombie{i + 1}", "position": [round(x, 2), base_y, round(z, 2)]}
        o["rotation"] = [0, yaw_towards((x, z), (start[0], start[2])), 0]
        children.append(o)
    for s, ((tx, tz), (sx, sz)) in enumerate(spawners):
        group = groups[s]
        points = block((sx, sz), (tx, tz), len(group))
        spawn_places.append(points)
        spawn_points = [obj(f"Spawn{i + 1}", (x - tx, 0, z - tz)) for i, (x, z) in enumerate(points)]
        path = f"Missions/Mission{m:02d}/Spawner{s + 1}"
        comp = {"type": "EnemySpawner", "zombieLevel": lvl,
                "SpawnLocation": [f"{path}/Spawn{i + 1}" for i in range(len(group))],
                "enemyRotation": [[0, yaw_towards(p, (tx, tz)), 0] for p in points],
                "enemy": list(group)}
        children.append(obj(f"Spawner{s + 1}", (tx, base_y, tz), comps=[
            box_collider(TRIGGER_SIZE, (0, TRIGGER_SIZE[1] / 2, 0), trigger=True), comp], children=spawn_points))
        children[-1]["layer"] = SENSE_LAYER
    if items_present():
        children += item_objects(level, k, base_y, posts, spawn_places)
    return obj(f"Mission{m:02d}", active=False, children=children)


def item_objects(level, k, base_y, posts, groups):
    """A health kit and an ammunition box where the first placed zombies stood, to be had once the
    area's first fight is over; from the sixth mission of a campaign another pair for each later
    spawner: the kit on its trigger, the box where its group came from. (Places the level test
    finds on the walkable ground already.)"""
    name, briefing, area, radius, spawners = MISSIONS[level][k - 1]
    spots = [posts[0], posts[1 % len(posts)]]
    if k >= 6:
        for s, ((tx, tz), _) in enumerate(spawners[1:], 1):
            spots += [(tx, tz), groups[s][-1]]
    out = []
    for i, (x, z) in enumerate(spots):
        t = ITEMS[i % 2]
        out.append({"template": t, "name": f"{t.split('/')[1]}{i // 2 + 1}",
                    "position": [round(x, 2), round(base_y + pickups.FLOAT, 2), round(z, 2)]})
    return out


def camera_for(level, area):
    """The camera that sees the area best: the one whose view points most nearly at it, from not too
    near (it would look past it) and not too far (the fog)."""
    def score(cam):
        name, (x, y, z), pitch, yaw = cam
        dx, dz = area[0] - x, area[1] - z
        dist = math.hypot(dx, dz)
        off = abs((math.degrees(math.atan2(dx, dz)) - yaw + 180) % 360 - 180)
        reach = y / math.tan(math.radians(pitch))  # where the view's centre meets the ground
        return off + 1.5 * abs(dist - reach) + (1000 if dist < 6 else 0)
    return min(CAMERAS[level], key=score)[0]


def camera_objects(level, base_y):
    def cam(name, pos, pitch, yaw):
        return obj(name, (pos[0], base_y + pos[1], pos[2]), (pitch, yaw, 0), active=False,
                   comps=[{"type": "Camera", "fieldOfView": 55, "farClipPlane": 200, "depth": 1}])
    return [cam(*c) for c in CAMERAS[level]]


CAMERA_FIELDS = (("CameraShed", "camShed"), ("CameraFences", "camFences"), ("CameraBridge", "camBridge"),
                 ("CameraTools", "camTools"))


def add_to_scene(level, objects, base_y, start, canvas="Canvas"):
    """Puts the level's missions, their controller and the overview cameras into the scene's object
    list: the cameras' object ("SceneCameras", switched off until a mission's overview) carries the
    camera controller; "Missions" holds the 20 inactive content objects; the controller's object
    (tagged "MissionController") gets its tables."""
    cams = next((o for o in objects if o.get("name") == "SceneCameras"), None)
    if cams is None:
        cams = obj("SceneCameras", children=camera_objects(level, base_y))
        objects.append(cams)
    cams["active"] = False
    cams.setdefault("components", []).append(
        {"type": "CameraController", **{f: f"SceneCameras/{n}" for f, n in CAMERA_FIELDS}})
    objects.append(obj("Missions", children=[mission_object(level, k, base_y, start) for k in range(1, PER_SCENE + 1)]))
    rows = MISSIONS[level]
    return {
        "type": "MissionController",
        "decreaseNum": (level - 1) * PER_SCENE,
        "mission": [f"Missions/Mission{number(level, k):02d}" for k in range(1, PER_SCENE + 1)],
        "zombieLevel": [zombie_level(level, k) for k in range(1, PER_SCENE + 1)],
        "missionNumber": 0,
        "remainingZombiesText": f"{canvas}/GameMenu/RemainingZombiesPanel/RemainingZombiesText",
        "remainingZombiesPanel": f"{canvas}/GameMenu/RemainingZombiesPanel",
        "missionEnemyCount": [quota(number(level, k)) for k in range(1, PER_SCENE + 1)],
        "missionCashCount": [reward(number(level, k)) for k in range(1, PER_SCENE + 1)],
        "gameEnded": False,
        "missionName": [r[0] for r in rows],
        "missionBriefing": [r[1] for r in rows],
        "missionCamera": [camera_for(level, r[2]) for r in rows],
        "cameraController": "SceneCameras",
        "briefingPanel": f"{canvas}/GameMenu/BriefingPanel",
        "briefingTitleText": f"{canvas}/GameMenu/BriefingPanel/Title",
        "briefingText": f"{canvas}/GameMenu/BriefingPanel/Briefing",
        "briefingSeconds": 4.0,
        "overviewSeconds": 2.0,
    }


def check():
    assert sorted(MISSIONS) == [1, 2, 3]
    for level, rows in MISSIONS.items():
        assert len(rows) == PER_SCENE, f"Level{level}: {len(rows)} missions"
        names = [r[0] for r in rows]
        assert len(set(names)) == len(names), f"Level{level}: a name twice"
        for k, (name, briefing, area, radius, spawners) in enumerate(rows, 1):
            assert 1 <= len(spawners) <= 3, f"mission {number(level, k)}: {len(spawners)} spawners"
            placed, groups = plan(level, k)
            assert all(groups), f"mission {number(level, k)}: a spawner without zombies"
            assert len(placed) + sum(map(len, groups)) >= quota(number(level, k))
            assert len(name) <= 20 and len(briefing) <= 100, f"mission {number(level, k)}: text too long"


def write_table():
    missions = []
    for level in (1, 2, 3):
        for k, row in enumerate(MISSIONS[level], 1):
            missions.append({"number": number(level, k), "name": row[0], "briefing": row[1]})
    write_json("tables/missions.json", {"missions": missions},
               "The campaign's 60 missions: number, name and one-line briefing, for the menu.\n"
               "Written by tools/levels/build_levels.py (missions.py); change them there, not here.")
