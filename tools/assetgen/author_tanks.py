#!/usr/bin/env python3
"""Authors the looks of the nine tank types: assets/art/tank_sprites.json and the view
templates assets/resources/tank1.json ... tank9.json.

Each tank type has its own colours and hull outline. A hull image is a strip of seven
64x80 frames, one per skin (1 to 7), the frame being the skin's markings; turrets are one
frame each (cannon, missile rack, spread gun). "tank_7_1" and "tank_7_2" are the two
painted hulls of type 7. A view template takes everything shared from "Tank/TankBase"
and adds its type's hull and turret. Run it again after changing a shape; the build turns
the sprite descriptions into PNGs.
"""
import json
import os
import re

W, H = 64, 80      # one hull frame, in pixels (top = the tank's front)
SKINS = 7

TYPES = {
    # type: body, dark (treads, details), light (deck highlight)
    1: ("#d04a3a", "#7a2a22", "#e8806f"),
    2: ("#3a8ad0", "#22507a", "#7ab4e6"),
    3: ("#4ab04a", "#2a6a2a", "#86d086"),
    4: ("#e0b040", "#8a6a20", "#f0d080"),
    5: ("#9a5ad0", "#5a2a80", "#c498ea"),
    6: ("#40c0c0", "#207070", "#88e0e0"),
    7: ("#e07a30", "#804010", "#f0a868"),
    8: ("#a0a4a8", "#505458", "#cfd2d5"),
    9: ("#44484e", "#16181a", "#70767e"),
}

TREAD = "#2b2b2b"
TREAD_LINE = "#5a5a5a"


def rect(x, y, w, h, color):
    return {"rect": [x, y, w, h], "color": color}


def poly(points, color):
    return {"polygon": [list(p) for p in points], "color": color}


def circle(x, y, r, color):
    return {"circle": [x, y, r], "color": color}


def line(x1, y1, x2, y2, w, color):
    return {"line": [x1, y1, x2, y2, w], "color": color}


def star(x, y, outer, inner, color):
    return {"star": [x, y, outer, inner, 5], "color": color}


def shift(shapes, dx):
    """Moves shapes right by dx pixels (frames of a strip)."""
    out = []
    for s in shapes:
        s = json.loads(json.dumps(s))
        if "rect" in s:
            s["rect"][0] += dx
        elif "circle" in s:
            s["circle"][0] += dx
        elif "ring" in s:
            s["ring"][0] += dx
        elif "star" in s:
            s["star"][0] += dx
        elif "polygon" in s:
            s["polygon"] = [[p[0] + dx, p[1]] for p in s["polygon"]]
        elif "line" in s:
            s["line"][0] += dx
            s["line"][2] += dx
        out.append(s)
    return out


# Hull outlines per type: tread width and the deck polygon (convex), in a 64x80 frame.
def hull_outline(t):
    if t == 1:   # light: narrow deck, thin treads
        return 11, [(16, 12), (48, 12), (48, 70), (16, 70)]
    if t == 2:   # sloped front
        return 12, [(22, 6), (42, 6), (50, 18), (50, 72), (14, 72), (14, 18)]
    if t == 3:   # wide deck over the treads
        return 12, [(12, 10), (52, 10), (54, 16), (54, 70), (10, 70), (10, 16)]
    if t == 4:   # chamfered all round
        return 12, [(20, 8), (44, 8), (50, 16), (50, 66), (44, 74), (20, 74), (14, 66), (14, 16)]
    if t == 5:   # arrow front
        return 12, [(32, 2), (50, 20), (50, 72), (14, 72), (14, 20)]
    if t == 6:   # long with an engine block behind
        return 11, [(17, 8), (47, 8), (47, 60), (52, 64), (52, 76), (12, 76), (12, 64), (17, 60)]
    if t == 7:   # heavy: broad treads, square deck
        return 15, [(17, 8), (47, 8), (49, 12), (49, 72), (15, 72), (15, 12)]
    if t == 8:   # long hull, front plate
        return 11, [(18, 4), (46, 4), (48, 10), (48, 76), (16, 76), (16, 10)]
    # 9: angular stealth deck
    return 12, [(32, 4), (48, 14), (52, 40), (48, 74), (16, 74), (12, 40), (16, 14)]


def hull_base(t, body=None, dark=None, light=None):
    b, d, l = TYPES[t]
    body, dark, light = body or b, dark or d, light or l
    tw, deck = hull_outline(t)
    shapes = [rect(2, 4, tw, 72, TREAD), rect(W - 2 - tw, 4, tw, 72, TREAD)]
    for y in range(8, 76, 6):  # tread links
        shapes.append(line(3, y, 1 + tw, y, 1.5, TREAD_LINE))
        shapes.append(line(W - 1 - tw, y, W - 3, y, 1.5, TREAD_LINE))
    shapes.append(poly(deck, dark))
    inner = [(x + (2 if x < 32 else -2 if x > 32 else 0), y + (2 if y < 40 else -2)) for x, y in deck]
    shapes.append(poly(inner, body))
    shapes.append(rect(24, 62, 16, 6, dark))          # engine grille
    shapes.append(line(26, 64, 38, 64, 1, light))
    shapes.append(line(26, 66, 38, 66, 1, light))
    shapes.append(rect(22, 16, 20, 3, light))         # glacis highlight
    return shapes


def skin_marks(t, s):
    """What tells skin s of a type apart: nothing, stripes, camouflage, chevrons, a star, trim."""
    b, d, l = TYPES[t]
    if s == 1:
        return []
    if s == 2:
        return [rect(17, 36, 30, 8, "#ffffffb0")]
    if s == 3:
        return [rect(24, 10, 4, 62, "#ffffffa0"), rect(36, 10, 4, 62, "#ffffffa0")]
    if s == 4:
        return [circle(22, 26, 5, d), circle(40, 34, 6, d), circle(26, 50, 5, d), circle(42, 58, 4, d),
                circle(34, 20, 3, l)]
    if s == 5:
        return [poly([(18, 30), (32, 20), (46, 30), (46, 36), (32, 26), (18, 36)], "#ffd23f"),
                poly([(18, 44), (32, 34), (46, 44), (46, 50), (32, 40), (18, 50)], "#ffd23f")]
    if s == 6:
        return [star(32, 42, 11, 5, "#fff4c0")]
    return [line(17, 12, 47, 12, 2, "#ffd700"), line(17, 70, 47, 70, 2, "#ffd700"),
            line(17, 12, 17, 70, 2, "#ffd700"), line(47, 12, 47, 70, 2, "#ffd700"),
            circle(32, 42, 4, "#ffd700")]


# Turrets: 48x96 images centred on the turret ring (24, 48); the barrel points up.
TW, TH = 48, 96


def turret_ring(t, body, dark):
    if t in (2, 4, 8):   # square turrets
        return [rect(11, 35, 26, 26, dark), rect(13, 37, 22, 22, body)]
    if t in (5, 9):      # faceted turrets
        return [poly([(24, 33), (38, 41), (38, 57), (24, 63), (10, 57), (10, 41)], dark),
                poly([(24, 36), (35, 42), (35, 56), (24, 61), (13, 56), (13, 42)], body)]
    return [circle(24, 48, 13, dark), circle(24, 48, 11, body)]


def cannon(t):
    b, d, l = TYPES[t]
    length = BARREL[t]
    width = 7 if t in (3, 7, 8) else 5
    top = 48 - 12 - length
    return [rect(24 - width / 2 - 1, top, width + 2, length + 4, d),
            rect(24 - width / 2, top + 1, width, length + 2, l),
            rect(24 - width / 2 - 2, top - 2, width + 4, 5, d)] + turret_ring(t, b, d) + [circle(24, 48, 4, d)]


def missile_rack(t):
    b, d, l = TYPES[t]
    shapes = [rect(10, 22, 28, 34, d), rect(12, 24, 24, 30, b)]
    for x in (17, 31):
        for y in (30, 44):
            shapes += [circle(x, y, 5, d), circle(x, y, 3, "#e8e8e8"), circle(x, y - 1, 1.5, "#d03020")]
    return shapes + [rect(20, 54, 8, 8, d)]


def spread_gun(t):
    b, d, l = TYPES[t]
    shapes = []
    for angle_x in (-10, 0, 10):
        shapes.append(line(24, 46, 24 + angle_x, 12, 6, d))
        shapes.append(line(24, 44, 24 + angle_x * 0.95, 14, 3.5, l))
    return shapes + turret_ring(t, b, d) + [circle(24, 48, 5, d)]


def painted_tank7(name):
    if name == "tank_7_1":   # tiger stripes
        shapes = hull_base(7)
        for x in range(16, 50, 8):
            shapes.append(line(x, 14, x + 6, 26, 3, "#1a1008"))
            shapes.append(line(x + 4, 40, x - 2, 54, 3, "#1a1008"))
        return shapes
    # tank_7_2: winter white with grey patches
    shapes = hull_base(7, body="#e8eef2", dark="#8898a4", light="#ffffff")
    shapes += [circle(24, 30, 6, "#a8b4bc"), circle(40, 46, 7, "#a8b4bc"), circle(28, 56, 5, "#a8b4bc")]
    return shapes


PX = 64 / 2.6  # pixels per world unit of the hull and turret images
BARREL = {1: 28, 2: 32, 3: 36, 4: 30, 5: 38, 6: 34, 7: 30, 8: 44, 9: 40}
TURRET_HEIGHT = 0.4   # the turret stands over the hull
SHADOW = [0.3, -0.02, -0.3]  # where the shadow copies fall (world units, from the model)


def sprite_renderer(sprite, size, order, **extra):
    c = {"type": "SpriteRenderer", "sprite": sprite, "size": size, "sortingOrder": order}
    c.update(extra)
    return c


def view_template(t):
    columns = 1 if t == 7 else SKINS
    hull_size = [round(W / PX, 3), round(H / PX, 3)]
    turret_size = [round(TW / PX, 3), round(TH / PX, 3)]
    # The skin tile picks the hull's frame; type 7 has one frame and painted skins instead.
    frames = {"columns": columns, "columnProperty": "_Tile"} if columns > 1 else {}
    hull = sprite_renderer(f"Tank/hull_{t}", hull_size, 11, **frames, tilingProperty="",
                           textureProperty="_Texture", mixColorProperty="_InvincibleColor,_HitColor")
    hull_shadow = sprite_renderer(f"Tank/hull_{t}", hull_size, 10, columns=columns, tilingProperty="",
                                  color="#00000060")
    if columns == 1:
        del hull_shadow["columns"]

    def model(name, kind, shown):
        sprite = f"Tank/{kind}_{t}"
        return {"name": name, "active": shown,
                "components": [sprite_renderer(sprite, turret_size, 13, tilingProperty="",
                                               mixColorProperty="_InvincibleColor,_HitColor")],
                "children": [{"name": "Shadow",
                              "transform": {"position": [SHADOW[0], round(SHADOW[1] - TURRET_HEIGHT, 3), SHADOW[2]]},
                              "components": [sprite_renderer(sprite, turret_size, 12, tilingProperty="",
                                                             color="#00000060")]}]}

    muzzle = round((12 + BARREL[t] + 2) / PX, 3)
    return {
        "template": "Tank/TankBase",
        "name": f"tank{t}",
        "children": [
            {"name": "Hull", "components": [hull]},
            {"name": "HullShadow", "transform": {"position": SHADOW}, "components": [hull_shadow]},
            {"name": "TankTurret", "transform": {"position": [0, TURRET_HEIGHT, 0]},
             "children": [{"name": "paota", "children": [
                 # A new tank shows the cannon until its shell kind first changes.
                 model("Paodan", "paodan", True), model("Daodan", "daodan", False),
                 model("Sandan", "sandan", False),
                 {"name": "Muzzle", "transform": {"position": [0, 0, muzzle]}}]}]},
        ],
    }


def write_json(path, value):
    text = json.dumps(value, ensure_ascii=False, indent=2)
    # Vectors on one line.
    text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]",
                  text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def main():
    sprites = []
    for t in TYPES:
        if t == 7:
            hull = hull_base(7)
            sprites.append({"path": "Tank/hull_7", "size": [W, H], "shapes": hull})
        else:
            strip = []
            for s in range(1, SKINS + 1):
                strip += shift(hull_base(t) + skin_marks(t, s), (s - 1) * W)
            sprites.append({"path": f"Tank/hull_{t}", "size": [W * SKINS, H], "shapes": strip})
        sprites.append({"path": f"Tank/paodan_{t}", "size": [TW, TH], "shapes": cannon(t)})
        sprites.append({"path": f"Tank/daodan_{t}", "size": [TW, TH], "shapes": missile_rack(t)})
        sprites.append({"path": f"Tank/sandan_{t}", "size": [TW, TH], "shapes": spread_gun(t)})
    for name in ("tank_7_1", "tank_7_2"):
        sprites.append({"path": name, "size": [W, H], "shapes": painted_tank7(name)})
    # The range ring of the player's tank, lying on the ground.
    sprites.append({"path": "Tank/range", "size": [128, 128],
                    "shapes": [{"ring": [64, 64, 60, 63], "color": "#ffffff"},
                               {"circle": [64, 64, 60], "color": "#ffffff18"}]})
    here = os.path.dirname(os.path.abspath(__file__))
    assets = os.path.join(here, "..", "..", "assets")
    for t in TYPES:
        write_json(os.path.join(assets, "resources", f"tank{t}.json"), view_template(t))
    out = os.path.join(assets, "art", "tank_sprites.json")
    with open(out, "w", encoding="utf-8") as f:
        f.write('{"sprites": [\n')
        f.write(",\n".join(json.dumps(s, ensure_ascii=False, separators=(",", ":")) for s in sprites))
        f.write("\n]}\n")


if __name__ == "__main__":
    main()
