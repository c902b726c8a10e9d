#!/usr/bin/env python3
"""Writes the game's skeletal animation files (JSON, see docs/animation-format.md) into
assets/animation/ and assets/animal/. The bones show frames of the generated atlases
(GameUI/cards.atlas.json, GameUI/ui.atlas.json, animation/effects.atlas.json).

Run from anywhere: python3 tools/animation/generate_animations.py
The output is deterministic (fixed seeds), so running it twice changes nothing."""

import json
import math
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2] / "assets"
FPS = 60
EFFECTS = "animation/effects.atlas.json"
CARDS = "GameUI/cards.atlas.json"
UI = "GameUI/ui.atlas.json"


def bone(name, parent=None, displays=None, **pose):
    b = {"name": name}
    if parent:
        b["parent"] = parent
    b.update({k: round(v, 2) if isinstance(v, float) else v for k, v in pose.items()})
    if displays:
        b["displays"] = displays
    return b


def key(frame, **values):
    k = {"frame": int(frame)}
    k.update({n: round(v, 2) if isinstance(v, float) else v for n, v in values.items()})
    return k


def movement(name, duration, bones, loop=False, blend=0):
    m = {"name": name, "duration": duration, "loop": loop, "blend": blend, "bones": {}}
    for bone_name, keys in bones.items():
        # A key past the end lands on the last frame: the pose the movement holds.
        keys = [dict(k, frame=min(max(k["frame"], 0), duration)) for k in keys]
        keys = sorted(keys, key=lambda k: k["frame"])
        merged = []
        for k in keys:
            if merged and merged[-1]["frame"] == k["frame"]:
                merged[-1].update(k)
            else:
                merged.append(dict(k))
        m["bones"][bone_name] = fill_between(merged)
    return m


def fill_between(keys):
    """The file format holds a left-out value at the previous key's; here a value left out
    between two keys that give it lies on the straight line between them, so overlapping
    tracks (a twinkle over a flight) combine the way they read."""
    for prop in ("x", "y", "scaleX", "scaleY", "rotation", "opacity"):
        given = [i for i, k in enumerate(keys) if prop in k]
        for a, b in zip(given, given[1:]):
            fa, fb = keys[a]["frame"], keys[b]["frame"]
            for i in range(a + 1, b):
                if keys[i].get("easing") == "step":
                    keys[i][prop] = keys[i - 1][prop]  # a step key holds what came before
                    continue
                t = (keys[i]["frame"] - fa) / (fb - fa)
                value = keys[a][prop] + (keys[b][prop] - keys[a][prop]) * t
                keys[i][prop] = round(value, 2) if isinstance(value, float) else value
    return keys


def write(path, armatures, atlases):
    doc = {"version": 1, "frameRate": FPS, "atlases": atlases, "armatures": armatures}
    out = ROOT / path
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(doc, indent=1) + "\n")


def twinkle(start, length, peak=1.0):
    """Scale and opacity keys of a sparkle that flashes once."""
    return [key(start, scaleX=0.0, scaleY=0.0, opacity=0, easing="easeOut"),
            key(start + length * 0.4, scaleX=peak, scaleY=peak, opacity=255, easing="easeIn"),
            key(start + length, scaleX=0.0, scaleY=0.0, opacity=0)]


# --- star shine on an earned star -------------------------------------------------------
def star_shine():
    bones = [bone("glow", displays=["fx_glow.png"], opacity=0, scaleX=0.6, scaleY=0.6),
             bone("burst", displays=["fx_burst.png"], opacity=0, scaleX=0.3, scaleY=0.3)]
    keys = {"glow": [key(0, opacity=0, scaleX=0.3, scaleY=0.3, easing="easeOut"),
                     key(8, opacity=255, scaleX=0.8, scaleY=0.8, easing="easeIn"),
                     key(50, opacity=0, scaleX=0.9, scaleY=0.9)],
            "burst": [key(0, opacity=0, scaleX=0.15, scaleY=0.15, rotation=0, easing="easeOut"),
                      key(10, opacity=220, scaleX=0.4, scaleY=0.4, easing="easeIn"),
                      key(50, opacity=0, scaleX=0.5, scaleY=0.5, rotation=60)]}
    for i in range(5):
        name = f"sparkle{i + 1}"
        angle = math.radians(i * 72 + 20)
        bones.append(bone(name, displays=["fx_sparkle.png"], opacity=0))
        keys[name] = twinkle(4 + i * 3, 30, 0.8) + [
            key(4 + i * 3, x=0.0, y=0.0, easing="easeOut"),
            key(34 + i * 3, x=44 * math.cos(angle), y=44 * math.sin(angle))]
    arm = {"name": "shenglixingxingliangbai", "bones": bones,
           "movements": [movement("Animation1", 50, keys)]}
    write("animation/shenglixingxingliangbai.csb", [arm], [EFFECTS])


# --- lights around the spin wheel -------------------------------------------------------
def wheel_lights():
    bones, keys = [], {}
    for i in range(12):
        angle = math.radians(90 - i * 30)
        name = f"bulb{i + 1}"
        bones.append(bone(name, displays=["fx_bulb_off.png", "fx_bulb_on.png"],
                          x=262 * math.cos(angle), y=262 * math.sin(angle)))
        first, second = (1, 0) if i % 2 == 0 else (0, 1)
        keys[name] = [key(0, display=first), key(15, display=second), key(30, display=second)]
    arm = {"name": "zhuanpan", "bones": bones,
           "movements": [movement("Animation1", 30, keys, loop=True)]}
    write("animation/zhuanpan.csb", [arm], [EFFECTS])


# --- fireworks in five colours ----------------------------------------------------------
def fireworks():
    colours = ["qingse", "honse", "huangse", "lvse", "zise"]  # cyan, red, yellow, green, purple
    sparks = [f"fx_spark_{i}.png" for i in range(1, 6)]
    streaks = [f"fx_streak_{i}.png" for i in range(1, 6)]
    bones = [bone("flash", displays=[f"fx_flash_{i}.png" for i in range(1, 6)], opacity=0)]
    count = 14
    for i in range(count):
        bones.append(bone(f"spark{i + 1}", displays=sparks, opacity=0))
        bones.append(bone(f"trail{i + 1}", displays=streaks, opacity=0))
    movements = []
    for index, name in enumerate(colours):
        rng = random.Random(index + 7)
        keys = {"flash": [key(0, display=index, opacity=0, scaleX=0.3, scaleY=0.3, easing="easeOut"),
                          key(5, opacity=255, scaleX=1.6, scaleY=1.6, easing="easeIn"),
                          key(24, opacity=0, scaleX=2.0, scaleY=2.0)]}
        for i in range(count):
            angle = 2 * math.pi * i / count + rng.uniform(-0.12, 0.12)
            reach = rng.uniform(120, 170)
            x, y = reach * math.cos(angle), reach * math.sin(angle)
            keys[f"spark{i + 1}"] = [
                key(0, display=index, x=0.0, y=0.0, opacity=0, scaleX=0.6, scaleY=0.6, easing="easeOut"),
                key(3, opacity=255, scaleX=2.0, scaleY=2.0, easing="easeOut"),
                key(30, x=x, y=y, scaleX=1.6, scaleY=1.6, easing="easeIn"),
                key(60, x=x * 1.1, y=y - 60, opacity=0, scaleX=0.6, scaleY=0.6)]
            # The trail points away from the centre (rotation is clockwise, 0 is up).
            rotation = 90 - math.degrees(angle)
            keys[f"trail{i + 1}"] = [
                key(0, display=index, x=0.0, y=0.0, rotation=rotation, opacity=0, scaleY=0.2,
                    easing="easeOut"),
                key(4, opacity=230, scaleX=1.5, scaleY=1.4, easing="easeOut"),
                key(24, x=x * 0.75, y=y * 0.75, opacity=0, scaleY=0.5)]
        movements.append(movement(name, 60, keys))
    arm = {"name": "yanhuabaozha", "bones": bones, "movements": movements}
    write("animation/yanhuabaozha.csb", [arm], [EFFECTS])


# --- dialog titles ----------------------------------------------------------------------
def banner_shine(file, name):
    """A light sweep and sparkles over a dialog's title ribbon, which carries its own caption."""
    bones = [bone("sweep", displays=["fx_sweep.png"], x=-190.0, opacity=0, z=1, scaleY=0.62)]
    keys = {"sweep": [key(0, x=-190.0, opacity=0, easing="easeInOut"),
                      key(8, x=-150.0, opacity=230, easing="easeInOut"),
                      key(40, x=150.0, opacity=230, easing="easeInOut"),
                      key(48, x=190.0, opacity=0), key(60, x=190.0, opacity=0)]}
    spots = [(-180, 26), (175, 30), (-140, -30), (200, -22)]
    for i, (x, y) in enumerate(spots):
        n = f"sparkle{i + 1}"
        bones.append(bone(n, displays=["fx_sparkle.png"], x=float(x), y=float(y), opacity=0, z=2))
        keys[n] = twinkle(10 + i * 10, 22, 1.2)
    arm = {"name": name, "bones": bones, "movements": [movement("Animation1", 60, keys)]}
    write(file, [arm], [EFFECTS])


def celebration(file, name, frame, rays, wobble, title_y, scale):
    """A word that pops over a dialog's picture, with rays and sparkles around it."""
    bones = []
    if rays:
        bones.append(bone("rays", displays=["fx_burst.png"], opacity=0, y=title_y * 0.3, scaleX=1.2,
                          scaleY=0.9))
    bones.append(bone("title", displays=[frame], y=title_y, z=1, scaleX=scale, scaleY=scale))
    keys = {"title": [key(0, scaleX=0.0, scaleY=0.0, opacity=0, rotation=0, easing="easeOut"),
                      key(12, scaleX=scale * 1.15, scaleY=scale * 1.15, opacity=255, easing="easeInOut"),
                      key(18, scaleX=scale, scaleY=scale)]}
    if wobble:
        keys["title"] += [key(18, rotation=0, easing="easeInOut"), key(30, rotation=-4, easing="easeInOut"),
                          key(42, rotation=4, easing="easeInOut"), key(54, rotation=0)]
    keys["title"].append(key(60))
    if rays:
        keys["rays"] = [key(0, opacity=0, rotation=0, easing="easeOut"), key(14, opacity=200),
                        key(60, opacity=0, rotation=45)]
    spots = [(-150, 40), (140, 46), (-110, -50), (160, -30)]
    for i, (x, y) in enumerate(spots):
        n = f"sparkle{i + 1}"
        bones.append(bone(n, displays=["fx_sparkle.png"], x=float(x), y=float(y), opacity=0, z=2))
        keys[n] = twinkle(12 + i * 8, 22)
    arm = {"name": name, "bones": bones, "movements": [movement("Animation1", 60, keys)]}
    write(file, [arm], [EFFECTS])


# --- clouds over the first locked chapter -----------------------------------------------
def clouds():
    rng = random.Random(3)
    bones, keys = [], {}
    places = [(-250, 60), (0, 90), (250, 60), (-300, -120), (-60, -90), (180, -130),
              (320, -60), (-180, -260), (80, -250), (300, -280)]
    for i, (x, y) in enumerate(places):
        n = f"cloud{i + 1}"
        s = rng.uniform(1.1, 1.5)
        bones.append(bone(n, displays=[f"fx_cloud_{i % 3 + 1}.png"], x=float(x), y=float(y),
                          scaleX=s, scaleY=s, z=i % 3))
        away = -1 if x < 0 else 1
        keys[n] = [key(0, x=float(x), opacity=255, easing="easeIn"),
                   key(20 + i * 3, x=float(x) + away * 20, easing="easeIn"),
                   key(90, x=float(x) + away * 520, y=float(y) + rng.uniform(-40, 40), opacity=0)]
    arm = {"name": "1yunwu", "bones": bones, "movements": [movement("Animation1", 90, keys)]}
    write("animation/1yunwu/1yunwu.csb", [arm], [EFFECTS])


# --- the map's treasure chest opening ---------------------------------------------------
def chest():
    coins = [f"fx_coin_{i}.png" for i in range(1, 5)]
    bones = [bone("glow", displays=["fx_burst.png"], opacity=0, y=20.0),
             # The chest itself matches the map's closed chest picture (140 wide at the same scale).
             bone("chest", scaleX=0.47, scaleY=0.47),
             bone("body", "chest"),
             bone("base", "body", ["chest_base.png"], y=-40.0, z=1),
             bone("lid", "body", ["chest_lid.png"], y=70.0, z=2)]
    keys = {"body": [key(0, rotation=0, scaleX=1.0, scaleY=1.0)],
            "glow": [key(0, opacity=0), key(26, opacity=0, scaleX=0.3, scaleY=0.3, easing="easeOut"),
                     key(40, opacity=255, scaleX=1.1, scaleY=1.1),
                     key(96, opacity=0, scaleX=1.3, scaleY=1.3, rotation=40)],
            "lid": [key(0, x=0.0, y=70.0, rotation=0, opacity=255),
                    key(24, x=0.0, y=70.0, rotation=0, opacity=255, easing="easeOut"),
                    key(36, y=170.0, x=-60.0, rotation=-35, opacity=255, easing="easeIn"),
                    key(70, y=120.0, x=-110.0, rotation=-50, opacity=0)],
            "base": [key(0, opacity=255), key(80, opacity=255), key(96, opacity=0)]}
    # Shaking before it opens.
    body = keys["body"]
    for i, f in enumerate(range(2, 24, 4)):
        body.append(key(f, rotation=(6 if i % 2 == 0 else -6), easing="easeInOut"))
    body += [key(24, rotation=0, scaleX=1.0, scaleY=1.0, easing="easeOut"),
             key(30, scaleX=1.12, scaleY=0.9, easing="easeInOut"), key(38, scaleX=1.0, scaleY=1.0)]
    rng = random.Random(5)
    for i in range(6):
        n = f"coin{i + 1}"
        # The coin flies on its bone; a child bone only turns it, so the flight's keys stay apart.
        bones.append(bone(n, opacity=0, z=3, scaleX=0.9, scaleY=0.9))
        bones.append(bone(n + "spin", n, coins))
        start = 28 + i * 3
        x = rng.uniform(-110, 110)
        keys[n] = [key(0, opacity=0, easing="step"), key(start, x=0.0, y=10.0, opacity=255, easing="easeOut"),
                   key(start + 22, x=x * 0.7, y=rng.uniform(140, 190), easing="easeIn"),
                   key(start + 44, x=x, y=rng.uniform(20, 70), opacity=0)]
        keys[n + "spin"] = [key(f, display=(f // 4 + i) % 4) for f in range(0, 96, 4)]
    for i, (x, y) in enumerate([(-80, 100), (75, 130), (0, 170), (100, 40)]):
        n = f"sparkle{i + 1}"
        bones.append(bone(n, displays=["fx_sparkle.png"], x=float(x), y=float(y), opacity=0, z=4))
        keys[n] = twinkle(36 + i * 8, 30, 1.6)
    arm = {"name": "xiangzi", "bones": bones, "movements": [movement("Animation1", 96, keys)]}
    write("animation/xiangzidonghua/xiangzi.csb", [arm], [EFFECTS])


# --- the card's own effects -------------------------------------------------------------
def card():
    bones = [bone("glow", displays=["fx_card_glow.png"], opacity=0, z=-1),
             bone("card", z=0),
             bone("shadow", "card", ["card_shadow.png"], x=3.0, y=-3.0, z=-1),
             bone("back", "card", ["card_back.png"], z=0),
             bone("front", "card", ["card_front.png"], z=1),
             bone("face", "front", ["A_1_1.png"], x=-23.0, y=34.0, z=1),
             bone("suit_1", "front", ["A_type1_1.png"], x=7.0, y=-18.0, z=1)]

    def face_up(frame):
        return {"front": [key(frame, opacity=255)], "back": [key(frame, opacity=0)]}

    def face_down(frame):
        return {"front": [key(frame, opacity=0)], "back": [key(frame, opacity=255)]}

    def flip(duration, to_face, lift):
        half = duration // 2
        before = face_down if to_face else face_up
        after = face_up if to_face else face_down
        keys = {"card": [key(0, scaleX=1.0, scaleY=1.0, rotation=0, x=0.0, y=0.0, easing="easeIn"),
                         key(half, scaleX=0.0, scaleY=lift, easing="easeOut"),
                         key(duration, scaleX=1.0, scaleY=1.0)],
                "glow": [key(0, opacity=0)]}
        for part, k in before(0).items():
            keys[part] = k + [key(half - 1, easing="step")]
        for part, k in after(half).items():
            keys[part] += k
        return keys

    deal = {"card": [key(0, scaleX=1.15, scaleY=1.15, rotation=0, x=0.0, y=0.0, easing="easeInOut"),
                     key(42, scaleX=1.0, scaleY=1.0)],
            "glow": [key(0, opacity=0)]}
    deal.update(face_down(0))

    miss = {"card": [key(0, rotation=0, scaleX=1.0, scaleY=1.0, x=0.0, y=0.0, easing="easeInOut"),
                     key(8, rotation=-6, scaleX=1.08, scaleY=1.08, easing="easeInOut"),
                     key(16, rotation=6, easing="easeInOut"), key(24, rotation=-6, easing="easeInOut"),
                     key(32, rotation=4, easing="easeInOut"),
                     key(48, rotation=0, scaleX=1.0, scaleY=1.0)],
            "glow": [key(0, opacity=0, easing="easeOut"), key(10, opacity=255, easing="easeInOut"),
                     key(30, opacity=160, easing="easeInOut"), key(48, opacity=0)]}
    miss.update(face_up(0))

    error = {"card": [key(0, x=0.0, y=0.0, rotation=0, scaleX=1.0, scaleY=1.0)],
             "glow": [key(0, opacity=0)]}
    for i, f in enumerate(range(3, 21, 3)):
        error["card"].append(key(f, x=(-6.0 if i % 2 == 0 else 6.0) * (1 - f / 24)))
    error["card"].append(key(24, x=0.0))
    error.update(face_up(0))

    def spin(face):
        keys = {"card": [key(0, rotation=0, x=0.0, y=0.0, scaleX=1.0, scaleY=1.0), key(40, rotation=360)],
                "glow": [key(0, opacity=0)]}
        keys.update(face_up(0) if face else face_down(0))
        return keys

    movements = [
        movement("kaijupaifeiru_1", 42, deal),
        movement("dishangfangpaidhua", 20, flip(20, True, 1.08)),
        movement("dixiafangpaidhua", 30, flip(30, True, 1.15)),
        movement("huipaidonghua", 20, flip(20, False, 1.05)),
        movement("paidoudongtishichi", 48, miss),
        movement("bukedianjipai", 24, error),
        movement("zhengmianpaifangzhuang", 40, spin(True), loop=True),
        movement("fangmianpaifangzhuang", 40, spin(False), loop=True),
    ]
    arm = {"name": "shibaipaisanfei3", "bones": bones, "movements": movements}
    write("animal/shibaipaisanfei3/shibaipaisanfei3.csb", [arm], [CARDS, EFFECTS])


# --- pointing hands ---------------------------------------------------------------------
def tap_keys(hx, hy, dx, dy, duration, ring_x, ring_y):
    return {"hand": [key(0, x=hx, y=hy, scaleX=None, easing="easeInOut"),
                     key(duration * 0.25, x=hx + dx, y=hy + dy, easing="easeInOut"),
                     key(duration * 0.5, x=hx, y=hy),
                     key(duration, x=hx, y=hy)],
            "ring": [key(0, x=ring_x, y=ring_y, opacity=0, scaleX=0.2, scaleY=0.2),
                     key(duration * 0.25, opacity=255, scaleX=0.3, scaleY=0.3, easing="easeOut"),
                     key(duration * 0.75, opacity=0, scaleX=0.8, scaleY=0.8),
                     key(duration, opacity=0)]}


def strip_none(keys):
    for ks in keys.values():
        for k in ks:
            for name in [n for n, v in k.items() if v is None]:
                del k[name]
    return keys


def tutorial_hand():
    # The fingertip sits about (45, 89) from the origin: the card the hand points at.
    bones = [bone("ring", displays=["fx_ring.png"], opacity=0, x=45.0, y=89.0),
             bone("hand", displays=["fx_hand.png"], x=28.0, y=40.0, z=1)]
    slide = {"hand": [key(0, x=0.0, y=-10.0, opacity=0, easing="easeOut"),
                      key(20, x=28.0, y=40.0, opacity=255, easing="easeInOut"),
                      key(40, x=28.0, y=40.0)],
             "ring": [key(0, opacity=0), key(20, opacity=0, scaleX=0.2, scaleY=0.2, easing="easeOut"),
                      key(40, opacity=0, scaleX=0.8, scaleY=0.8)]}
    slide["ring"][2]["opacity"] = 0
    slide["ring"].insert(2, key(26, opacity=255, scaleX=0.35, scaleY=0.35, easing="easeOut"))
    tap = strip_none(tap_keys(28.0, 40.0, 8.0, 12.0, 48, 45.0, 89.0))
    arm = {"name": "shuzhichuodonghua", "bones": bones,
           "movements": [movement("Animation1", 40, slide, loop=True),
                         movement("Animation2", 48, tap, loop=True)]}
    write("animal/shuzhichuodonghua/shuzhichuodonghua.csb", [arm], [EFFECTS])


def hint_hand():
    # Mirrored hand: the fingertip points up and left, about (-35, 48) from the origin.
    bones = [bone("ring", displays=["fx_ring.png"], opacity=0, x=-35.0, y=48.0),
             bone("hand", displays=["fx_hand.png"], x=-18.0, y=0.0, scaleX=-1.0, z=1)]
    tap = strip_none(tap_keys(-18.0, 0.0, -8.0, 12.0, 48, -35.0, 48.0))
    arm = {"name": "zhuye_shoushi_coco", "bones": bones,
           "movements": [movement("Animation1", 48, tap, loop=True)]}
    write("animal/zhuye_shoushi_coco/zhuye_shoushi_coco.csb", [arm], [EFFECTS])


# --- coins raining down from the top of the screen ---------------------------------------
def coin_rain():
    rng = random.Random(11)
    coins = [f"fx_coin_{i}.png" for i in range(1, 5)]
    bones, keys = [], {}
    for i in range(16):
        n = f"coin{i + 1}"
        x = rng.uniform(-330, 330)
        bones.append(bone(n, x=x, y=60.0, opacity=0))
        bones.append(bone(n + "spin", n, coins))
        start = rng.randint(0, 30)
        fall = rng.randint(50, 60)
        keys[n] = [key(0, opacity=0, easing="step"), key(start, y=60.0, opacity=255, rotation=0, easing="easeIn"),
                   key(start + fall, y=-1350.0, rotation=rng.choice([-1, 1]) * 180, opacity=255),
                   key(min(start + fall + 1, 90), opacity=0)]
        keys[n + "spin"] = [key(f, display=(f // 5 + i) % 4) for f in range(0, 90, 5)]
    arm = {"name": "jinbidiaoluo", "bones": bones, "movements": [movement("Animation1", 90, keys)]}
    write("animal/jinbidiaoluo/jinbidiaoluo.csb", [arm], [EFFECTS])


# --- the task list's "claim" highlight ----------------------------------------------------
def claim():
    bones = [bone("frame", displays=["fx_frame_glow.png"], scaleX=2.9, scaleY=1.08, opacity=120)]
    keys = {"frame": [key(0, opacity=110, easing="easeInOut"), key(30, opacity=255, easing="easeInOut"),
                      key(60, opacity=110)]}
    for i, (x, y) in enumerate([(-270, 40), (265, -38), (150, 50)]):
        n = f"sparkle{i + 1}"
        bones.append(bone(n, displays=["fx_sparkle.png"], x=float(x), y=float(y), opacity=0, z=1))
        keys[n] = twinkle(i * 18, 26)
    arm = {"name": "danqianlinqu_coco", "bones": bones,
           "movements": [movement("Animation1", 60, keys, loop=True)]}
    write("animation/danqianlinqu_coco/danqianlinqu_coco.csb", [arm], [EFFECTS])


# --- the wild card's glow ---------------------------------------------------------------
def wild_glow():
    bones = [bone("glow", displays=["fx_card_glow.png"], opacity=0),
             bone("burst", displays=["fx_burst.png"], opacity=0, z=1),
             bone("ring", displays=["fx_ring.png"], opacity=0, z=1)]
    spots = [(-30, 44), (32, 20), (-20, -40), (28, -48)]
    for i, (x, y) in enumerate(spots):
        bones.append(bone(f"sparkle{i + 1}", displays=["fx_sparkle.png"], x=float(x), y=float(y),
                          opacity=0, z=2))

    def idle(strength):
        keys = {"glow": [key(0, opacity=int(110 * strength), easing="easeInOut"),
                         key(30, opacity=int(255 * strength), easing="easeInOut"),
                         key(60, opacity=int(110 * strength))],
                "burst": [key(0, opacity=0)], "ring": [key(0, opacity=0)]}
        for i in range(len(spots)):
            keys[f"sparkle{i + 1}"] = twinkle(i * 14, 24, 0.8)
        return keys

    land = {"glow": [key(0, opacity=255), key(30, opacity=160)],
            "burst": [key(0, opacity=0, scaleX=0.2, scaleY=0.2, rotation=0, easing="easeOut"),
                      key(8, opacity=255, scaleX=0.7, scaleY=0.7),
                      key(30, opacity=0, scaleX=1.0, scaleY=1.0, rotation=30)],
            "ring": [key(0, opacity=255, scaleX=0.3, scaleY=0.3, easing="easeOut"),
                     key(24, opacity=0, scaleX=1.4, scaleY=1.4), key(30, opacity=0)]}
    for i, (x, y) in enumerate(spots):
        land[f"sparkle{i + 1}"] = [key(0, x=0.0, y=0.0, opacity=255, scaleX=1.0, scaleY=1.0, easing="easeOut"),
                                   key(24, x=x * 2.2, y=y * 2.2, opacity=0, scaleX=0.3, scaleY=0.3),
                                   key(30, x=float(x), y=float(y), opacity=0)]
    arm = {"name": "pai_wannengpai_coco", "bones": bones,
           "movements": [movement("wnp_1", 60, idle(1.0), loop=True),
                         movement("wnp_2", 30, land),
                         movement("wnp_3", 60, idle(0.8), loop=True)]}
    write("animal/pai_wannengpai_coco/pai_wannengpai_coco.csb", [arm], [EFFECTS])


def main():
    star_shine()
    wheel_lights()
    fireworks()
    banner_shine("animation/bailydonghua/bailydonghua.csb", "bailydonghua")
    banner_shine("animation/hourlydonghua/hourlydonghua.csb", "hourlydonghua")
    celebration("animation/fantisticdonghua/fantisticdonghua.csb", "fantisticdonghua",
                "title_fantastic.png", True, False, 70.0, 0.8)
    celebration("animation/trydonghua/trydonghua.csb", "trydonghua", "title_try.png", False, True,
                70.0, 0.8)
    clouds()
    chest()
    card()
    tutorial_hand()
    hint_hand()
    coin_rain()
    claim()
    wild_glow()


if __name__ == "__main__":
    main()
