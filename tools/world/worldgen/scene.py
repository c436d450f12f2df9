"""Scene objects and the component writer.

Every engine component the world uses is written by one function below, so a renamed class
or field is fixed here and nowhere else. Objects are plain dicts in the engine's scene format
(docs/engine.md, "Scene files"); `write_scene` prints them the way people read them.
"""
import math

# ---- layers (scenes/project.json) ---------------------------------------------------------

GROUND = "Terreno"  # every floor and the terrain: the rescue ray and the spawner look for it
WOOD = "Madera"
ROCK = "Roca"
METAL = "Metal"
LEAVES = "Hojas"
WATER = "Water"
TRIGGERS = "Triggers"
DEFAULT = "Default"

LAYER_BITS = {"Default": 0, "Ignore Raycast": 2, "Water": 4, "Terreno": 6, "Metal": 7,
              "Hojas": 8, "Madera": 9, "Roca": 10, "Props": 15}

# ---- navigation areas of colliders (engine/physics/geometry.hpp) --------------------------

NAV_IGNORE = -1
NAV_OBSTACLE = 0
NAV_WALKABLE = 1

# ---- numbers ------------------------------------------------------------------------------


def num(v, digits=3):
    """A number as short as it can be written at `digits` decimals."""
    if isinstance(v, bool):
        return v
    if isinstance(v, int):
        return v
    r = round(float(v), digits)
    if r == int(r):
        return int(r)
    return r


def vec(v, digits=3):
    return [num(x, digits) for x in v]


# ---- components ---------------------------------------------------------------------------


def mesh_renderer(mesh, color, material=None):
    c = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if material:
        c["material"] = material
    return c


def box_collider(size, center=None, trigger=False, nav=None):
    c = {"type": "BoxCollider", "size": vec(size)}
    if center and any(abs(x) > 1e-9 for x in center):
        c["center"] = vec(center)
    if trigger:
        c["isTrigger"] = True
    if nav is not None and nav != NAV_WALKABLE:
        c["navArea"] = nav
    return c


def terrain_mesh(columns, rows, cell, heights):
    return {"type": "TerrainMesh", "columns": columns, "rows": rows, "cell": num(cell),
            "heights": [num(h, 2) for h in heights]}


TERRAIN_COLLIDER_SCALE = 200.0  # metres of a height sample of 1


def terrain_collider(resolution, extent, heights, nav=None):
    c = {"type": "TerrainCollider", "resolution": resolution,
         "size": vec((extent, TERRAIN_COLLIDER_SCALE, extent)),
         "heights": [num(h / TERRAIN_COLLIDER_SCALE, 5) for h in heights]}
    if nav is not None and nav != NAV_WALKABLE:
        c["navArea"] = nav
    return c


def kinematic_body():
    return {"type": "Rigidbody", "isKinematic": True, "useGravity": False}


def rescue_volume():
    """The game's rescue of items that fall out of the world (CuboRescatadorScript)."""
    return {"type": "CuboRescatadorScript"}


def point_light(color, intensity, light_range):
    # Light.type (point or directional) cannot be set from scene data yet: the component's
    # "type" key names the class. Point is its default.
    return {"type": "Light", "color": color, "intensity": num(intensity),
            "range": num(light_range)}


def render_settings(fog_color, fog_start, fog_end, ambient, sky_tint):
    return {"type": "SceneRenderSettings", "fog": True, "fogMode": 0, "fogColor": fog_color,
            "fogStart": num(fog_start), "fogEnd": num(fog_end), "ambient": ambient,
            "skyTint": sky_tint}


def camera(fov, near, far, background, main=True):
    return {"type": "Camera", "fieldOfView": num(fov, 4), "nearClipPlane": num(near),
            "farClipPlane": num(far), "clearMode": 1, "backgroundColor": background,
            "isMain": main}


def plain_settings(ambient, sky_tint):
    """Render settings without fog."""
    return {"type": "SceneRenderSettings", "fog": False, "ambient": ambient, "skyTint": sky_tint}


def nav_surface(settings, layers):
    mask = 0
    for name in layers:
        mask |= 1 << LAYER_BITS[name]
    c = {"type": "NavMeshSurface"}
    c.update({k: num(v) for k, v in settings.items()})
    c["layerMask"] = mask
    return c


def audio_source(clip, loop=False, play_on_awake=False, spatial=1.0, max_distance=60):
    return {"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": play_on_awake,
            "spatialBlend": num(spatial), "maxDistance": num(max_distance)}


def animator(controller):
    return {"type": "Animator", "controller": controller}


def bridge_controller():
    """The first bridge's collapse (PuenteRotoController); the story keeps it on until then."""
    return {"type": "PuenteRotoController"}


def story_line_box(dialogo_id, lines, story="@story", dialog="@dialogBox", lang="@gameServices"):
    """A trigger box that says one line once, recorded in StoryScript.Dialogos[dialogo_id]."""
    return {"type": "nuevoDialogoColisionStory", "story": story, "dialog": dialog, "lang": lang,
            "dialogoID": dialogo_id, "dialogoLangs": lines}


def text_label(text, color, height):
    return {"type": "TextLabel3D", "text": text, "color": color, "height": num(height)}


# ---- objects ------------------------------------------------------------------------------


def obj(oid, name=None, pos=None, rot=None, scale=None, layer=None, tag=None, active=True,
        components=None, children=None, template=None):
    o = {"id": oid}
    if template:
        o["template"] = template
    if name and name != oid:
        o["name"] = name
    if layer:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = vec(pos)
    if rot is not None and any(abs(a) > 1e-9 for a in rot):
        o["rotation"] = vec(rot, 2)
    if scale is not None and any(abs(s - 1) > 1e-9 for s in scale):
        o["scale"] = vec(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(oid, center, size, color, layer=DEFAULT, yaw=0.0, pitch=0.0, roll=0.0, solid=True,
        nav=NAV_OBSTACLE, name=None, visible=True, active=True, trigger=False):
    """A box of `size` centred at `center`, turned by yaw (then pitch and roll), with a box
    collider of the same size when solid. Walkable boxes pass nav=NAV_WALKABLE."""
    comps = []
    if visible:
        comps.append(mesh_renderer("box", color))
    if solid or trigger:
        comps.append(box_collider((1, 1, 1), trigger=trigger, nav=None if trigger else nav))
    return obj(oid, name, pos=center, rot=(pitch, yaw, roll), scale=size, layer=layer,
               components=comps, active=active)


def shape(oid, mesh, center, size, color, yaw=0.0, pitch=0.0, layer=DEFAULT, name=None):
    """A built-in mesh without a collider (decoration)."""
    return obj(oid, name, pos=center, rot=(pitch, yaw, 0), scale=size, layer=layer,
               components=[mesh_renderer(mesh, color)])


def template(oid, name, pos, yaw=0.0, scale=None, obj_name=None, active=True):
    return obj(oid, obj_name, pos=pos, rot=(0, yaw, 0), scale=scale, template=name,
               active=active)


# ---- writing ------------------------------------------------------------------------------

WRAP = 110


def _dump(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, (int, float)):
        return repr(v)
    if isinstance(v, str):
        import json
        return json.dumps(v, ensure_ascii=False)
    if isinstance(v, list):
        return "[" + ", ".join(_dump(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{ " + ", ".join(_dump(k) + ": " + _dump(x) for k, x in v.items()) + " }"
    raise TypeError(v)


def _component(c, ind, rows):
    """A component on one line; long number arrays (heights) one grid row per line."""
    plain = {k: v for k, v in c.items() if not (isinstance(v, list) and len(v) > 16)}
    long = {k: v for k, v in c.items() if k not in plain}
    if not long:
        return ind + _dump(c)
    lines = [ind + "{ " + ", ".join(_dump(k) + ": " + _dump(v) for k, v in plain.items()) + ","]
    keys = list(long)
    for n, k in enumerate(keys):
        values = long[k]
        width = rows.get(k) or 16
        lines.append(ind + "  " + _dump(k) + ": [")
        for i in range(0, len(values), width):
            chunk = ", ".join(_dump(x) for x in values[i:i + width])
            end = "," if i + width < len(values) else ""
            lines.append(ind + "    " + chunk + end)
        lines.append(ind + "  ]" + ("," if n + 1 < len(keys) else " }"))
    return "\n".join(lines)


def _object(o, ind):
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    text = ind + "{ " + ", ".join(_dump(k) + ": " + _dump(v) for k, v in head.items())
    comps = o.get("components", [])
    kids = o.get("children", [])
    if not comps and not kids:
        return text + " }"
    parts = [text + ","]
    if comps:
        one = ind + '  "components": [' + ", ".join(_dump(c) for c in comps) + "]"
        if len(one) <= WRAP and all(len(c) < 8 for c in comps):
            parts.append(one + ("," if kids else ""))
        else:
            rows = {}
            for c in comps:
                if "columns" in c:
                    rows["heights"] = c["columns"]
                if "resolution" in c:
                    rows["heights"] = c["resolution"]
            parts.append(ind + '  "components": [')
            for i, c in enumerate(comps):
                end = "," if i + 1 < len(comps) else ""
                parts.append(_component(c, ind + "    ", rows) + end)
            parts.append(ind + "  ]" + ("," if kids else ""))
    if kids:
        parts.append(ind + '  "children": [')
        for i, k in enumerate(kids):
            parts.append(_object(k, ind + "    ") + ("," if i + 1 < len(kids) else ""))
        parts.append(ind + "  ]")
    parts.append(ind + "}")
    return "\n".join(parts)


def qualify(objects, prefix=""):
    """Children get ids under their parent's ("tavern.body"): ids are unique scene-wide.
    Ids that already hold a dot were chosen to be unique and stay as they are."""
    for o in objects:
        if prefix and "." not in o["id"]:
            o["id"] = prefix + "." + o["id"]
        if "children" in o and "template" not in o:
            qualify(o["children"], o["id"])
    return objects


def write_scene(objects, comment, include=None):
    qualify(objects)
    lines = ["// " + line if line else "//" for line in comment.strip().splitlines()]
    lines.append("{")
    if include:
        lines.append('  "include": [')
        for i, f in enumerate(include):
            lines.append("    " + _dump(f) + ("," if i + 1 < len(include) else ""))
        lines.append("  ]" + ("," if objects else ""))
    if objects:
        lines.append('  "objects": [')
        for i, o in enumerate(objects):
            lines.append(_object(o, "    ") + ("," if i + 1 < len(objects) else ""))
        lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def write_template(root, comment):
    lines = ["// " + line for line in comment.strip().splitlines()]
    lines.append(_object(root, ""))
    return "\n".join(lines) + "\n"
