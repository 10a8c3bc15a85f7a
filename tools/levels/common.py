"""Building blocks for the level scenes: objects, renderers, colliders, materials, buildings, fences.

Every level collider sits on an object tagged by what it is made of ("Wall", "Ground", "Wood"), so
the shot effects can pick the impact by tag. The tag follows the material: each material below is
registered with its tag, and `solid` tags its object from the material it draws with.
"""
import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# How every level bakes its navigation mesh. The walkable slope is kept below the roofs' pitch and
# islands smaller than minRegionArea (tops of crates, cars, containers; the hollow inside a closed
# container) are dropped, so only the ground one can reach stays on the mesh.
NAV_SETTINGS = {"agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.4, "agentSlope": 35, "cellSize": 0.25,
                "cellHeight": 0.05, "minRegionArea": 40, "mergeRegionArea": 20, "tileSize": 0}

# name -> (material fields, surface tag)
MATERIALS = {}


def material(name, tag, color, texture="none", scale=1.0, emission=None, transparency=0.0, comment=""):
    m = {"color": color}
    if texture != "none":
        m["texture"] = texture
        m["textureScale"] = scale
    if emission:
        m["emission"] = emission
    if transparency:
        m["transparency"] = transparency
    MATERIALS[name] = (m, tag, comment)
    return name


def tag_of(mat):
    return MATERIALS[mat][1]


def r(v, nd=3):
    out = round(v, nd)
    return int(out) if out == int(out) else out


def vec(*v):
    return [r(x) for x in v]


def obj(name, pos=None, rot=None, tag=None, comps=None, children=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None and any(abs(a) > 1e-6 for a in rot):
        o["rotation"] = vec(*rot)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def inst(template, name=None, pos=None, yaw=0.0, tag=None):
    o = {"template": template}
    if name:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if pos is not None:
        o["position"] = vec(*pos)
    if yaw:
        o["rotation"] = vec(0, yaw, 0)
    return o


def mesh(shape, size, **extra):
    if shape == "plane" and len(size) == 2:
        size = (size[0], 0, size[1])  # planes are authored by width and depth
    m = {"shape": shape, "size": vec(*size)}
    for k, v in extra.items():
        m[k] = [r(x) for x in v] if isinstance(v, (list, tuple)) else v
    return m


def renderer(shape, size, mat, static=True, shadows=True, **extra):
    c = {"type": "MeshRenderer", "mesh": mesh(shape, size, **extra), "material": mat}
    if static:
        c["isStatic"] = True
    if not shadows:
        c["castShadows"] = False
    return c


def box_collider(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": vec(*size)}
    if center is not None:
        c["center"] = vec(*center)
    if trigger:
        c["isTrigger"] = True
    return c


def mesh_collider(shape, size, **extra):
    return {"type": "MeshCollider", "mesh": mesh(shape, size, **extra)}


# Closed blocks taller than a zombie get their collider in storeys no taller than this: the floor
# inside a closed box would otherwise be a walkable room on the navigation mesh (the bake sees
# surfaces, not solids). A storey lower than the agent height leaves nothing to stand in.
STOREY = 1.5


def storey_colliders(size, center_y=0.0):
    w, h, d = size
    if h <= 1.8:
        return [box_collider(size, (0, center_y, 0) if center_y else None)]
    n = max(2, math.ceil(h / STOREY))
    step = h / n
    bottom = center_y - h / 2
    return [box_collider((w, step, d), (0, bottom + step * (i + 0.5), 0)) for i in range(n)]


def solid(name, pos, size, mat, yaw=0.0, shape="box", collide=True, static=True, shadows=True, closed=True,
          tag=None, children=None, **extra):
    """A piece of level geometry: its renderer and (unless collide is False) its collider."""
    comps = [renderer(shape, size, mat, static=static, shadows=shadows, **extra)]
    if collide:
        if shape == "box":
            comps += storey_colliders(size) if closed else [box_collider(size)]
        else:
            comps.append(mesh_collider(shape, size, **extra))
    return obj(name, pos, (0, yaw, 0), tag=tag or (tag_of(mat) if collide else None), comps=comps,
               children=children)


def visual(name, pos, size, mat, yaw=0.0, shape="box", shadows=True, rot=None, static=True, **extra):
    return obj(name, pos, rot if rot else (0, yaw, 0), comps=[renderer(shape, size, mat, static=static, shadows=shadows, **extra)])


def apron(mat, y, half=60.0, reach=200.0):
    """Ground beyond the bounds, a ring round the play area, so the level's edge fades into the fog
    rather than ending (and leaves whatever lies inside, such as a creek, alone)."""
    w = reach * 2
    d = reach - half
    c = half + d / 2
    return obj("Apron", children=[
        visual("North", (0, y, c), (w, d), mat, shape="plane", shadows=False),
        visual("South", (0, y, -c), (w, d), mat, shape="plane", shadows=False),
        visual("West", (-c, y, 0), (d, half * 2), mat, shape="plane", shadows=False),
        visual("East", (c, y, 0), (d, half * 2), mat, shape="plane", shadows=False)])


def bound(name, p0, p1, height=4.0, base=0.0, thickness=1.0):
    """An invisible wall from p0 to p1 (x, z) standing on `base`."""
    (x0, z0), (x1, z1) = p0, p1
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    return obj(name, ((x0 + x1) / 2, base + height / 2, (z0 + z1) / 2), (0, yaw, 0), tag="Wall",
               comps=[box_collider((thickness, height, length + thickness))])


ROOF_LIFT = 0.1  # metres, two bake cells


def gable_roof(name, y, w, d, mat, overhang=0.35, pitch=0.45):
    """A ridge roof on walls w x d whose top is y. Its slopes are steeper than the walkable slope,
    so nothing lands on the navigation mesh up there."""
    rw, rd = w + 2 * overhang, d + 2 * overhang
    if rw >= rd:
        h, taper = pitch * rd * 2 * 0.5, (1, 0.02)
    else:
        h, taper = pitch * rw * 2 * 0.5, (0.02, 1)
    h = max(h, 0.8)
    # The collider floats a little above the walls: a roof's hollow sitting straight on the block's
    # top would make the block's top a walkable loft under the ridge.
    # The bake takes every face of a collider for a possible floor, so the hollow of the roof gets
    # floors of its own every storey's height: no room in there is tall enough to stand in.
    comps = [mesh_collider("taperedBox", (rw, h, rd), taper=taper)]
    y_slab = STOREY
    while y_slab < h - 0.2:
        shrink = 1 - (y_slab + 0.1) / h
        size = (rw, 0.1, rd * shrink - 0.05) if taper[0] == 1 else (rw * shrink - 0.05, 0.1, rd)
        if min(size[0], size[2]) > 0.3:
            comps.append(box_collider(size, (0, -h / 2 + y_slab + 0.05, 0)))
        y_slab += STOREY
    shell = obj("Shell", (0, ROOF_LIFT, 0), tag=tag_of(mat), comps=comps)
    return obj(name, (0, y + h / 2, 0), comps=[renderer("taperedBox", (rw, h, rd), mat, taper=taper)], children=[shell])


def building(name, pos, w, d, h, wall_mat, roof_mat, yaw=0.0, windows=(), doors=(), pitch=0.45, extras=()):
    """A closed building: a block of walls, a ridge roof, and facade details (renderers only).
    windows/doors: (face, offset along the face, width, height, bottom, material) with face one of
    'front' (-z), 'back' (+z), 'left' (-x), 'right' (+x)."""
    children = [gable_roof("Roof", h / 2, w, d, roof_mat, pitch=pitch)]
    for i, (face, off, ww, wh, bottom, mat) in enumerate(list(windows) + list(doors)):
        children.append(facade_panel(f"Detail{i + 1}", face, off, ww, wh, bottom, mat, w, d, h))
    children += list(extras)
    return solid(name, (pos[0], pos[1] + h / 2, pos[2]), (w, h, d), wall_mat, yaw=yaw, children=children)


def facade_panel(name, face, off, ww, wh, bottom, mat, w, d, h, depth=0.08):
    y = -h / 2 + bottom + wh / 2
    if face == "front":
        p, s = (off, y, -d / 2 - depth / 2), (ww, wh, depth)
    elif face == "back":
        p, s = (off, y, d / 2 + depth / 2), (ww, wh, depth)
    elif face == "left":
        p, s = (-w / 2 - depth / 2, y, off), (depth, wh, ww)
    else:
        p, s = (w / 2 + depth / 2, y, off), (depth, wh, ww)
    # Windows and doors repeat in a few sizes: instanced by mesh, a draw call per size in view.
    return visual(name, p, s, mat, shadows=False, static=False)


def open_building(name, pos, w, d, h, wall_mat, roof_mat, doors, yaw=0.0, thickness=0.3, pitch=0.45,
                  lintel_mat=None, children=()):
    """A building one can walk into: four walls with doorways, a ridge roof. doors: (face, offset,
    width), face as in `building`. Doorways are 2.4 m high."""
    door_h = 2.4
    parts = []
    faces = {
        "front": ((0, -d / 2), w, True),
        "back": ((0, d / 2), w, True),
        "left": ((-w / 2, 0), d, False),
        "right": ((w / 2, 0), d, False),
    }
    n = 0
    for face, ((cx, cz), length, along_x) in faces.items():
        gaps = sorted((off, dw) for f, off, dw in doors if f == face)
        start = -length / 2
        cuts = []
        for off, dw in gaps:
            cuts.append((start, off - dw / 2))
            start = off + dw / 2
        cuts.append((start, length / 2))
        for a, b in cuts:
            if b - a < 0.05:
                continue
            mid, ln = (a + b) / 2, b - a
            if along_x:
                p, s = (cx + mid, h / 2, cz), (ln + (thickness if a == -length / 2 or b == length / 2 else 0), h, thickness)
            else:
                p, s = (cx, h / 2, cz + mid), (thickness, h, ln)
            n += 1
            parts.append(solid(f"Wall{n}", p, s, wall_mat, closed=False))
        for off, dw in gaps:
            lh = h - door_h
            if along_x:
                p, s = (cx + off, door_h + lh / 2, cz), (dw, lh, thickness)
            else:
                p, s = (cx, door_h + lh / 2, cz + off), (thickness, lh, dw)
            n += 1
            parts.append(solid(f"Lintel{n}", p, s, lintel_mat or wall_mat, closed=False))
    parts.append(gable_roof("Roof", h, w, d, roof_mat, pitch=pitch))
    parts += list(children)
    return obj(name, pos, (0, yaw, 0), children=parts)


def fence(name, p0, p1, mat, height=1.15, post_every=2.5, base=0.0):
    """A post-and-rail fence from p0 to p1 (x, z): one collider along its length, posts and two rails."""
    (x0, z0), (x1, z1) = p0, p1
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    kids = []
    posts = max(1, round(length / post_every))
    for i in range(posts + 1):
        z = -length / 2 + length * i / posts
        kids.append(visual(f"Post{i + 1}", (0, height / 2, z), (0.14, height, 0.14), mat, static=False))
    for j, y in enumerate((height * 0.45, height * 0.85)):
        kids.append(visual(f"Rail{j + 1}", (0, y, 0), (0.06, 0.14, length), mat))
    return obj(name, ((x0 + x1) / 2, base, (z0 + z1) / 2), (0, yaw, 0), tag=tag_of(mat),
               comps=[box_collider((0.2, height, length), (0, height / 2, 0))], children=kids)


def fence_path(name, points, mat, gaps=(), **kw):
    """Fences along a polyline; `gaps` lists (segment index, from, to) stretches (metres along the
    segment) left open as gates."""
    out = []
    for i in range(len(points) - 1):
        (x0, z0), (x1, z1) = points[i], points[i + 1]
        length = math.hypot(x1 - x0, z1 - z0)
        ux, uz = (x1 - x0) / length, (z1 - z0) / length
        cuts, start = [], 0.0
        for seg, a, b in sorted(g for g in gaps if g[0] == i):
            cuts.append((start, a))
            start = b
        cuts.append((start, length))
        for k, (a, b) in enumerate(cuts):
            if b - a < 0.5:
                continue
            out.append(fence(f"{name}{i + 1}{chr(97 + k)}", (x0 + ux * a, z0 + uz * a), (x0 + ux * b, z0 + uz * b), mat, **kw))
    return out


def spawn_points(points, start, yaw, base_y, fog_end, name="SpawnPoint"):
    """Arena spawn points, checked to lie out of the start view: outside the start camera's field of
    view (60 degrees vertical at 16:9, with 15 degrees to spare) or beyond the fog."""
    half_h = math.degrees(math.atan(math.tan(math.radians(30)) * 16 / 9))
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    out = []
    for i, (x, z) in enumerate(points):
        dx, dz = x - start[0], z - start[2]
        dist = math.hypot(dx, dz)
        ang = math.degrees(math.acos(max(-1, min(1, (dx * fx + dz * fz) / dist))))
        assert ang > half_h + 15 or dist > fog_end, f"{name}{i + 1} at {x},{z} is in the start view ({ang:.0f} deg)"
        out.append(obj(f"{name}{i + 1}", (x, base_y, z)))
    return out


def dumps(v, indent=0, width=110):
    """JSON with small values on one line and big ones spread out, so the files read and diff well."""
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(v, (dict, list)) or not v:
        return flat
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(v, list):
        items = [inner + dumps(x, indent + 2, width) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + dumps(x, indent + 2, width).lstrip() for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write_json(path, doc, header):
    text = "".join(f"// {line}\n" if line else "//\n" for line in header.splitlines())
    text += dumps(doc) + "\n"
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def write_materials(prefix_comment="written by tools/levels/build_levels.py"):
    for name, (fields, tag, comment) in MATERIALS.items():
        write_json(os.path.join("materials", name + ".json"), fields,
                   f"{comment or name} (surface tag \"{tag}\"; {prefix_comment})")


# UI pieces for the canvases (the HUD, the menu): rectangles in reference pixels on a 1280x720 layout.
FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def rect(anchor, pos, size, pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot else anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full(inset=0):
    c = {"type": "RectTransform", **FULL}
    if inset:
        c["sizeDelta"] = [-inset, -inset]
    return c


# The canvas fits its layout into the screen's safe area (clear of a phone's notch and corners);
# a backdrop carries a canvas of its own that ignores it, so a shade still reaches every edge.
SCREEN_WIDE = {"type": "Canvas", "respectSafeArea": False}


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
