"""What every level carries for the device and the player's graphics quality: the object with
FPSDisplay (the screen size, 60 frames a second, the frame-time line), the scene's colour grade for
the camera's post-processing, and the layout markers (the player start and the arena spawn points
carry a mesh one sees when editing, hidden in play by DisableRenderer)."""
from common import material, obj

material("prop_marker", "Wall", "#ff30c0", emission="#401030", comment="Layout marker, hidden in play")

# The tone of each level once tone-mapped (high quality only): warm dusk, a grey-violet town
# evening, a cold night harbour.
GRADES = {
    "Level1": {"gradeTint": "#fff0dc", "gradeSaturation": 1.05, "gradeContrast": 1.05},
    "Level2": {"gradeTint": "#f2eef8", "gradeSaturation": 0.9, "gradeContrast": 1.1},
    "Level3": {"gradeTint": "#d8e4ff", "gradeSaturation": 0.85, "gradeContrast": 1.12},
}


def grade(level_name):
    return dict(GRADES[level_name])


def settings_objects():
    return [obj("DeviceSettings", comps=[{"type": "FPSDisplay"}])]


def marker_components():
    return [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": [0.4, 1.8, 0.4], "position": [0, 0.9, 0]},
             "material": "prop_marker", "castShadows": False, "receiveShadows": False},
            {"type": "DisableRenderer"}]


def mark_points(objects):
    """Gives the player start and every spawn point its hidden marker."""
    for o in objects:
        name = o.get("name", "")
        if name == "PlayerStart" or (name.startswith("SpawnPoint") and name[10:].isdigit()):
            o.setdefault("components", []).extend(marker_components())
        mark_points(o.get("children", []))
