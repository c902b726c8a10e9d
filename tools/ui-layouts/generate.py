#!/usr/bin/env python3
"""Writes the user-interface layout files of the game into assets/GameUI/.

    python3 tools/ui-layouts/generate.py [--out DIR] [--assets DIR]

Every screen is laid out for the 720 x 1280 design resolution. The files are JSON in the
engine's layout format (docs/layout-format.md) under the names the game loads. Picture names
are sprite frames ("frame") or image files ("file"); the art generator draws them at the
sizes noted in ART_SIZES so that the layouts and the pictures agree.
"""

import argparse
import json
import math
import os

W, H = 720, 1280
CARD_W, CARD_H = 78, 108

CREAM = [255, 246, 222]
BROWN = [96, 52, 22]
GOLD = [255, 214, 90]
RED = [178, 52, 30]

# Digit atlases: "/0123456789" in one row, first character "/".
DIGITS_WHITE = ("fonts/digits_white.png", 22, 30)
DIGITS_GOLD = ("fonts/digits_gold.png", 26, 36)
DIGITS_BROWN = ("fonts/digits_brown.png", 20, 28)

PANEL_INSETS = [40, 40, 16, 16]  # dialog_panel.png is 96 x 96
INNER_INSETS = [20, 20, 24, 24]  # panel_inner.png is 64 x 64


def node(kind, name=None, pos=None, children=None, **fields):
    out = {"type": kind}
    if name is not None:
        out["name"] = name
    if pos is not None:
        out["position"] = [round(pos[0], 1), round(pos[1], 1)]
    for key, value in fields.items():
        if value is None:
            continue
        out[key] = value
    if children:
        out["children"] = children
    return out


def frame(name):
    return {"frame": name}


def file(name):
    return {"file": name}


def image(name, pos, picture, children=None, **fields):
    return node("ImageView", name, pos, children, picture=picture, **fields)


def sliced(name, pos, picture, size, insets, children=None, **fields):
    return node("ImageView", name, pos, children, picture=picture, nineSlice=True,
                capInsets=insets, size=size, **fields)


def text(name, pos, value, size=28, color=None, **fields):
    return node("Text", name, pos, None, text=value, fontSize=size, color=color or CREAM,
                **fields)


def digits(name, pos, value, atlas=DIGITS_WHITE, **fields):
    path, w, h = atlas
    return node("TextAtlas", name, pos, None, text=str(value), atlas=file(path), itemWidth=w,
                itemHeight=h, firstChar="/", **fields)


def button(name, pos, picture, children=None, **fields):
    pressed = fields.pop("pressed", None)
    return node("Button", name, pos, children, normal=frame(picture),
                pressed=frame(pressed) if pressed else None, pressedZoom=-0.05, **fields)


def panel(name, pos, size, children=None, **fields):
    return node("Panel", name, pos, children, size=size, **fields)


def dialog_panel(size, children):
    """The dialog's "bg": a nine-slice panel centred on the window (the dialog base moves it
    there again and pops it in from scale 0)."""
    return sliced("bg", (W / 2, H / 2), frame("dialog_panel.png"), size, PANEL_INSETS,
                  children)


def ribbon(width, height, caption, children=None, caption_x=220):
    """The title ribbon across the top edge of a dialog panel."""
    return image("ribbon", (width / 2, height - 8), frame("title_ribbon.png"),
                 [text("caption", (caption_x, 52), caption, 40, CREAM)] + (children or []))


def close_button(width, height):
    return button("btn_close", (width - 28, height - 28), "btn_close.png")


def cost_children(caption, with_ok=False):
    """The children of a play, retry or replay button: the caption ("ok" on a play button)
    and the price, which a ticket replaces by "free"."""
    out = []
    caption_node = text("ok" if with_ok else "label", (84, 50), caption, 34, CREAM)
    out.append(caption_node)
    out.append(text("cost", (170, 70), "Cost", 18, GOLD))
    out.append(image("gold", (160, 40), frame("jinbi_2.png"), scale=0.55))
    out.append(digits("num", (212, 40), 0, DIGITS_WHITE, scale=0.8))
    out.append(image("free", (190, 50), frame("free.png"), visible=False))
    return out


UI_ATLAS = "GameUI/ui.atlas.json"
CARD_ATLAS = "GameUI/cards.atlas.json"  # faces, backs and the wild card


def layout(root, atlases=(UI_ATLAS,)):
    doc = {"version": 1}
    if atlases:
        doc["atlases"] = list(atlases)
    doc["root"] = root
    return doc


def scene_root(children):
    return node("Node", "root", None, children, size=[W, H])


def dialog_root(bg):
    return node("Node", "root", None, [bg], size=[W, H])


# [SECTION] scenes


def loading_scene():
    bg = image("bg", (W / 2, H / 2), file("bg/loading.png"), [
        image("logo", (W / 2, 820), file("bg/logo.png")),
        image("progressbarbg", (W / 2, 250), frame("loading_bar_bg.png"), [
            node("LoadingBar", "progressbar", (260, 22), picture=frame("loading_bar.png"),
                 percent=0, direction="leftToRight"),
        ]),
        text("tip", (W / 2, 190), "Loading...", 28, CREAM),
    ], size=[W, H], fitPicture=False)
    return layout(scene_root([backdrop(), bg]))


def backdrop():
    """A plain colour behind the 720 x 1280 background, for screens taller or wider than
    9:16 (the background is centred in the window, the layout's root is not)."""
    return panel("backdrop", (-400, -400), [W + 800, H + 800],
                 background={"color": [22, 74, 50], "opacity": 255}, z=-10)


def game_scene():
    area_y = 470
    children = [
        sliced("tray", (W / 2, 215), frame("panel_dark.png"), [W + 20, 440], INNER_INSETS),
        node("Node", "pokerArea", (0, area_y), size=[W, 720]),
        image("levelbg", (92, 1230), frame("level_plate.png"), [
            text("leveltitle", (64, 46), "LEVEL", 16, GOLD),
            digits("levelnum", (64, 22), 1, DIGITS_WHITE),
        ]),
        image("scorebg", (372, 1230), frame("score_bar_bg.png"), [
            node("LoadingBar", "scoreprogress", (150, 20), picture=frame("score_bar.png"),
                 percent=0),
            image("star1", (120, 22), frame("xingxing_2.png"), scale=0.7),
            image("star2", (190, 22), frame("xingxing_2.png"), scale=0.7),
            image("star3", (240, 22), frame("xingxing_2.png"), scale=0.7),
        ]),
        button("exitgame", (664, 1230), "btn_pause.png"),
        image("goldback", (130, 56), frame("gold_plate.png"), [
            image("Image_3", (26, 26), frame("jinbi_2.png")),
            digits("num", (112, 26), 0, DIGITS_WHITE),
        ]),
        # Hidden until the scene puts up a task (only once levels 2 and 3 are open).
        sliced("taskbg", (360, 470), frame("task_panel.png"), [270, 48], [16, 16, 32, 16],
               z=2, visible=False),
        image("icon1", (0, 0), frame("task_icon_1.png"), visible=False),
        image("icon2", (0, 0), frame("task_icon_2.png"), visible=False),
        image("icon3", (0, 0), frame("task_icon_3.png"), visible=False),
        button("wildpoker", (628, 330), "wildbtn.png", [
            image("yingzi", (58, 68), frame("btn_shadow_wild.png")),
            image("coin", (24, 18), frame("jinbi_2.png"), scale=0.5),
            image("free", (34, 18), frame("free.png"), scale=0.5, visible=False),
            digits("num", (52, 18), 0, DIGITS_WHITE, scale=0.7),
        ], z=2),
        button("undobtn", (96, 190), "btn_undo.png", [
            image("coin", (28, 14), frame("jinbi_2.png"), scale=0.45),
            digits("num", (60, 14), 0, DIGITS_WHITE, scale=0.7),
        ], visible=False),
        button("addpokerbtn", (270, 340), "btn_addpoker.png", [
            image("coin", (40, 18), frame("jinbi_2.png"), scale=0.5),
            digits("num", (80, 18), 0, DIGITS_WHITE, scale=0.75),
        ], visible=False, z=3),
        button("endgame", (480, 180), "btn_endgame.png", visible=False),
        button("btn_video", (630, 150), "btn_video_small.png", [
            digits("num", (48, 10), 0, DIGITS_GOLD, scale=0.55),
        ], visible=False),
        node("Node", "coinaward", (0, 0), [
            image("icon", (18, 20), frame("jinbi_2.png"), scale=0.6),
            digits("num", (74, 20), 0, DIGITS_GOLD, scale=0.8),
        ], size=[120, 40], visible=False),
    ]
    # The background keeps the design size whatever picture the level loads into it.
    bg = image("bg", (W / 2, H / 2), file("section/zhenmianbeijing_1.jpg"), children,
               size=[W, H], fitPicture=False)
    # The wild cards of the scene are built from the card atlas before any card layout.
    return layout(scene_root([backdrop(), bg]), atlases=(UI_ATLAS, CARD_ATLAS))


def map_button():
    """The section button template ("item"), cloned for every level of a chapter."""
    return button("item", (0, 0), "curbutton.png", [
        image("shadow", (50, 44), frame("btn_shadow.png"), z=-1),
        image("shadowcur", (50, 48), frame("btn_shadow_cur.png"), z=-1, visible=False),
        digits("level_text", (50, 67), 1, DIGITS_BROWN),
        image("star1", (24, 26), frame("xingxing_2.png"), scale=0.42, rotation=-18),
        image("star2", (50, 18), frame("xingxing_2.png"), scale=0.46),
        image("star3", (76, 26), frame("xingxing_2.png"), scale=0.42, rotation=18),
        image("identification", (50, 140), frame("identification.png"), z=5, visible=False),
    ], visible=False, swallowTouches=False)


def section_scene():
    head_h = 120
    head = sliced("head", (0, H - head_h), frame("head_bar.png"), [W, head_h], INNER_INSETS, [
        image("goldback", (150, 58), frame("gold_plate.png"), [
            image("gold", (26, 26), frame("jinbi_2.png")),
            digits("num", (112, 26), 15000, DIGITS_WHITE),
        ]),
        button("btn_bonus", (440, 60), "btn_bonus.png", [
            node("Node", "time", (48, 12), [
                digits("min", (-18, 0), "00", DIGITS_WHITE, scale=0.6),
                text("colon", (0, 2), ":", 20, CREAM),
                digits("sec", (18, 0), "00", DIGITS_WHITE, scale=0.6),
            ]),
            image("bonus", (48, 12), frame("bonus_ready.png"), visible=False),
        ]),
        button("btn_video", (590, 60), "btn_video.png", [
            digits("num", (48, 10), 2000, DIGITS_GOLD, scale=0.55),
        ], visible=False),
    ], anchor=[0, 0], z=10)
    menu = panel("menupanel", (0, H - 400 - 200), [120, 400], [
        button("btn_signin", (62, 330), "btn_signin.png", [
            image("tip", (84, 84), frame("tip_dot.png"), visible=False)]),
        button("btn_task", (62, 200), "btn_task.png", [
            image("tip", (84, 84), frame("tip_dot.png"), visible=False)]),
        button("btn_rank", (62, 70), "btn_rank.png", [
            image("tip", (84, 84), frame("tip_dot.png"), visible=False)]),
    ], z=10)
    children = [
        panel("list", (0, 0), [W, H], visible=False),
        map_button(),
        button("toptag", (W / 2, H - 50), "arrow_up.png", visible=False, z=10),
        button("bottomtag", (W / 2, 50), "arrow_down.png", visible=False, z=10),
        menu,
        head,
        button("btn_app", (55, 205), "btn_app.png", [
            image("box", (80, 82), frame("tip_box.png"), [
                text("num", (20, 16), "0", 20, CREAM)]),
        ], visible=False, z=10),
        node("Node", "coinaward", (0, 0), [
            image("icon", (18, 20), frame("jinbi_2.png"), scale=0.6),
            digits("num", (74, 20), 0, DIGITS_GOLD, scale=0.8),
        ], size=[120, 40], visible=False, z=10),
    ]
    root = node("Node", "root", None, [backdrop()] + children, size=[W, H])
    return layout(root)


# [SECTION] level dialogs


def start_dialog():
    w, h = 600, 660
    bg = dialog_panel([w, h], [
        # "Level 12" on the ribbon: the caption moves left to make room for the number.
        ribbon(w, h, "Level", caption_x=175),
        digits("level", (w / 2 + 70, h - 4), 1, DIGITS_GOLD),
        close_button(w, h),
        sliced("frame", (w / 2, 350), frame("panel_inner.png"), [470, 240], INNER_INSETS),
        image("image", (w / 2, 350), frame("level_image.png")),
        image("star1", (170, 520), frame("xingxing_2.png"), rotation=-12),
        image("star2", (w / 2, 548), frame("xingxing_2.png"), scale=1.2),
        image("star3", (430, 520), frame("xingxing_2.png"), rotation=12),
        button("btn_play", (w / 2, 118), "btn_green.png", cost_children("Play", True)),
    ])
    return layout(dialog_root(bg))


def pause_dialog():
    w, h = 560, 640
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Paused"),
        button("closebtn", (w / 2, 440), "btn_green.png", [
            text("label", (130, 50), "Continue", 34, CREAM)]),
        button("replaybtn", (w / 2, 310), "btn_orange.png", [
            text("label", (84, 50), "Replay", 34, CREAM),
            image("Image_12", (160, 46), frame("jinbi_2.png"), scale=0.55),
            digits("number", (212, 46), 0, DIGITS_WHITE, scale=0.8),
            image("free", (190, 50), frame("free.png"), visible=False),
        ]),
        button("exitgame", (w / 2, 180), "btn_blue.png", [
            text("label", (130, 50), "Map", 34, CREAM)]),
        button("musicbtn", (w - 70, 70), "btn_round.png", [
            image("icon", (45, 47), frame("shengying_2.png"))]),
    ])
    return layout(dialog_root(bg))


def reward_rows(rows, width, top):
    """Labelled coin rows of a reward panel: (label, number-label name)."""
    out = []
    for i, (caption, name) in enumerate(rows):
        y = top - 52 * i
        last = i == len(rows) - 1
        out.append(text("label%d" % (i + 1), (40, y), caption, 26 if not last else 30,
                        GOLD if last else CREAM, anchor=[0, 0.5]))
        out.append(image("coin%d" % (i + 1), (width - 170, y), frame("jinbi_2.png"),
                         scale=0.5))
        out.append(digits(name, (width - 40, y), 0, DIGITS_GOLD if last else DIGITS_WHITE,
                          anchor=[1, 0.5], scale=0.8))
        if last and i > 0:
            out.append(image("divider", (width / 2, y + 28), frame("divider.png")))
    return out


def win_dialog():
    w, h = 640, 900
    rows = [("Cards collected", "num1"), ("Level bonus", "num2"), ("Star bonus", "num3"),
            ("Total", "num4")]
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Level Complete!"),
        image("star1", (190, 740), frame("xingxing_2.png"), scale=1.3, rotation=-14),
        image("star2", (w / 2, 776), frame("xingxing_2.png"), scale=1.6),
        image("star3", (450, 740), frame("xingxing_2.png"), scale=1.3, rotation=14),
        sliced("rewardpanel", (w / 2, 410), frame("panel_inner.png"), [540, 420], INNER_INSETS,
               [image("image", (270, 330), frame("win_image.png"))]
               + reward_rows(rows, 540, 220)),
        button("btn_replay", (170, 100), "btn_orange.png", cost_children("Replay")),
        button("btn_next", (470, 100), "btn_green.png", [
            text("label", (130, 50), "Next", 36, CREAM)]),
    ])
    return layout(dialog_root(bg), atlases=(UI_ATLAS, CARD_ATLAS))


def fail_dialog():
    w, h = 620, 780
    rows = [("Cards collected", "num1"), ("Total", "num4")]
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Out of Cards"),
        sliced("rewardpanel", (w / 2, 420), frame("panel_inner.png"), [520, 440], INNER_INSETS,
               [image("image", (260, 300), frame("fail_image.png"))]
               + reward_rows(rows, 520, 120)),
        button("btn_tomap", (165, 100), "btn_blue.png", [
            text("label", (130, 50), "Map", 36, CREAM)]),
        button("btn_retry", (455, 100), "btn_orange.png", cost_children("Retry")),
    ])
    return layout(dialog_root(bg))


def main_target(y, picture):
    """The main target of a challenge ("targe1"): a bullet picture and the text beside it."""
    return image("targe1", (126, y), frame(picture), [
        text("text", (44, 16), "Clear all the cards", 28, CREAM, anchor=[0, 0.5])])


def challenge_start():
    w, h = 620, 760
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Challenge"),
        digits("level", (w / 2, h - 100), 1, DIGITS_GOLD),
        close_button(w, h),
        image("crown", (w / 2, 565), frame("challenge.png"), scale=0.55),
        text("goals", (w / 2, 480), "Goals", 30, BROWN),
        sliced("frame", (w / 2, 300), frame("panel_inner.png"), [540, 300], INNER_INSETS),
        main_target(389, "sanjiao.png"),
        button("btn_play", (w / 2, 80), "btn_green.png", cost_children("Play", True)),
    ])
    return layout(dialog_root(bg))


def challenge_streak():
    w, h = 600, 520
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Challenge Goals"),
        text("hint", (w / 2, 400), "Collect these cards in a row,\nwithout drawing from the stock",
             24, BROWN, area=[520, 70], hAlign="center"),
        image("challenge", (w / 2, 330), frame("challenge_title.png")),
        button("okbtn", (w / 2, 70), "btn_green.png", [
            text("label", (130, 50), "OK", 36, CREAM)]),
    ])
    return layout(dialog_root(bg))


def win_challenge():
    w, h = 620, 900
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Challenge Complete!"),
        image("image", (w / 2, 640), frame("win_image.png")),
        sliced("frame", (w / 2, 290), frame("panel_inner.png"), [540, 320], INNER_INSETS),
        main_target(379, "gou_1.png"),
        button("btn_next", (w / 2, 70), "btn_green.png", [
            text("label", (130, 50), "Next", 36, CREAM)]),
    ])
    return layout(dialog_root(bg))


def win_challenge_gold():
    w, h = 640, 860
    rows = [("Cards collected", "num1"), ("Challenge gold", "num2"), ("Total", "num4")]
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Rewards"),
        sliced("rewardpanel", (w / 2, 440), frame("panel_inner.png"), [540, 500], INNER_INSETS,
               [image("image", (270, 360), frame("win_image.png"))]
               + reward_rows(rows, 540, 180)),
        button("btn_replay", (170, 100), "btn_orange.png", cost_children("Replay")),
        button("btn_next", (470, 100), "btn_green.png", [
            text("label", (130, 50), "Next", 36, CREAM)]),
    ])
    return layout(dialog_root(bg), atlases=(UI_ATLAS, CARD_ATLAS))


def fail_challenge():
    w, h = 620, 880
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Challenge Failed"),
        image("image", (w / 2, 640), frame("fail_image.png")),
        sliced("frame", (w / 2, 290), frame("panel_inner.png"), [540, 290], INNER_INSETS),
        main_target(359, "gou_2.png"),
        button("btn_tomap", (165, 80), "btn_blue.png", [
            text("label", (130, 50), "Map", 36, CREAM)]),
        button("btn_retry", (455, 80), "btn_orange.png", cost_children("Retry")),
    ])
    return layout(dialog_root(bg))


# [SECTION] reward dialogs

SIGNIN_PICTURES = {1: "jinbidui.png", 2: "wildcard.png", 3: "rounds.png", 4: "bonus.png"}


def read_signin(assets):
    rows = {}
    path = os.path.join(assets, "csv", "signin.csv")
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()[3:]
    for line in lines:
        day, kind, amount, _ = line.split(",")
        rows[int(day)] = (int(kind), int(amount))
    return rows


def day_cell(day, pos, size, reward):
    kind, amount = reward
    label = ("%d" % amount) if kind == 1 else ("x%d" % amount if kind in (2, 3) else
                                                "%d day" % amount)
    w, h = size
    return sliced("day%d" % day, pos, frame("day_cell.png"), [w, h], [20, 20, 24, 24], [
        image("light", (w / 2, h / 2), frame("day_light.png"), z=-1, visible=False),
        text("title", (w / 2, h - 22), "Day %d" % day, 22, BROWN),
        image("reward", (w / 2, h / 2 + 4), frame(SIGNIN_PICTURES.get(kind, "jinbidui.png")),
              scale=0.8),
        text("amount", (w / 2, 22), label, 22, BROWN),
        image("Image_28", (w / 2, h / 2), frame("day_taken.png"), z=2, visible=False),
        image("tick", (w - 26, 26), frame("tick.png"), z=3, visible=False),
        sliced("highlight", (w / 2, h / 2), frame("day_highlight.png"), [w + 12, h + 12],
               [20, 20, 24, 24], z=4, visible=False),
    ], tag=day)


def sign_in_dialog(assets):
    w, h = 660, 860
    rewards = read_signin(assets)
    cells = []
    cw, ch = 140, 180
    for i in range(4):
        cells.append(day_cell(i + 1, (93 + 158 * i, 560), (cw, ch), rewards[i + 1]))
    for i in range(2):
        cells.append(day_cell(i + 5, (93 + 158 * i, 350), (cw, ch), rewards[i + 5]))
    cells.append(day_cell(7, (488, 350), (298, ch), rewards[7]))
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Daily Sign-in"),
        close_button(w, h),
        text("hint", (w / 2, 700), "Come back every day for a bigger reward!", 24, BROWN),
    ] + cells + [
        button("btn_signin", (w / 2, 110), "btn_green.png", [
            text("label", (130, 50), "Collect", 36, CREAM)]),
    ])
    return layout(dialog_root(bg))


def daily_dialog():
    w, h = 680, 1040
    radius = 190
    slots = []
    for n in range(1, 7):
        angle = math.radians(90 - 60 * (n - 1))
        x = 280 + radius * math.cos(angle)
        y = 280 + radius * math.sin(angle)
        slots.append(image("reward%d" % n, (x, y), frame("jinbidui.png"), [
            image("select", (40, 40), frame("slot_select.png"), z=-1, visible=False),
            digits("num", (40, -12), "/0", DIGITS_WHITE, scale=0.7),
        ], z=1))
    marks = []
    for i in range(1, 5):
        x = 100 + 160 * (i - 1)
        marks.append(image("badge%d" % i, (x, 0), frame("tier_badge.png")))
        marks.append(image("sel%d" % i, (x, 0), frame("tier_sel.png"), z=1, visible=False))
        marks.append(text("text%d" % i, (x, 0), "Tier %d" % i, 22, CREAM, z=2))
        marks.append(image("lock%d" % i, (x, 0), frame("tier_lock.png"), z=3, visible=False))
    bg = dialog_panel([w, h], [
        image("title", (w / 2, h - 8), frame("title_ribbon.png"), [
            text("caption", (220, 52), "Daily Spin", 40, CREAM)]),
        text("des", (w / 2, h - 110), "You have complete 0 challenge", 26, BROWN),
        text("des1", (w / 2, h - 150), "", 24, RED),
        image("turntable", (w / 2, 500), file("turntable/turntable1.png"), slots + [
            image("pointer", (280, 280), frame("spin_pointer.png"), z=3),
            button("btn_spin", (280, 280), "btn_spin.png", z=4),
        ], size=[560, 560], fitPicture=False),
        node("Node", "tag", (0, 130), marks),
    ])
    return layout(dialog_root(bg))


def bonus_dialog():
    w, h = 600, 680
    bg = dialog_panel([w, h], [
        image("title", (w / 2, h - 8), frame("title_ribbon.png"), [
            text("caption", (220, 52), "Hourly Bonus", 40, CREAM)]),
        text("des", (w / 2, h - 130), "You have collected 0 stars!", 28, BROWN),
        text("starlabel", (60, 400), "Stars x 10", 28, BROWN, anchor=[0, 0.5]),
        sliced("right", (420, 400), frame("panel_inner.png"), [220, 64], INNER_INSETS, [
            image("coin", (30, 32), frame("jinbi_2.png"), scale=0.5),
            digits("num", (200, 32), 0, DIGITS_WHITE, anchor=[1, 0.5], scale=0.8),
        ]),
        text("baselabel", (60, 320), "Hourly gift", 28, BROWN, anchor=[0, 0.5]),
        sliced("base", (420, 320), frame("panel_inner.png"), [220, 64], INNER_INSETS, [
            image("coin", (30, 32), frame("jinbi_2.png"), scale=0.5),
            digits("num", (200, 32), 2000, DIGITS_WHITE, anchor=[1, 0.5], scale=0.8),
        ]),
        image("divider", (w / 2, 272), frame("divider.png")),
        text("totallabel", (60, 226), "Total", 32, RED, anchor=[0, 0.5]),
        image("totalcoin", (360, 226), frame("jinbi_2.png"), scale=0.6),
        digits("total", (510, 226), 2000, DIGITS_GOLD, anchor=[1, 0.5]),
        button("btn_collect", (w / 2, 96), "btn_green.png", [
            text("label", (130, 50), "Collect", 36, CREAM)]),
    ])
    return layout(dialog_root(bg))


def task_dialog():
    w, h = 640, 980
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Daily Tasks"),
        close_button(w, h),
        text("hint", (w / 2, h - 100), "Tasks start again every day", 24, BROWN),
        sliced("frame", (w / 2, 470), frame("panel_inner.png"), [600, 780], INNER_INSETS),
        node("ListView", "list", (40, 90), size=[560, 760], direction="vertical",
             innerSize=[560, 760], bounce=True, gravity="center",
             scrollBar={"visible": False, "opacity": 0}),
    ])
    return layout(dialog_root(bg))


def task_item():
    w, h = 560, 112
    item = sliced("bg", (w / 2, h / 2), frame("task_item.png"), [w, h], [24, 24, 16, 16], [
        image("icon", (52, h / 2), frame("task_icon.png")),
        text("des", (100, h / 2), "Win 3 levels (0/3)", 24, BROWN, area=[290, 84],
             hAlign="left", vAlign="center", anchor=[0, 0.5]),
        image("reward", (420, h / 2), frame("jinbi_2.png"), [
            digits("num", (60, 27), 0, DIGITS_BROWN, anchor=[0, 0.5], scale=0.8)]),
        image("completed", (505, h / 2), frame("task_completed.png"), visible=False),
        image("received", (505, h / 2), frame("task_received.png"), visible=False),
        image("tick", (420, h / 2), frame("tick.png"), visible=False),
    ])
    return layout(node("Node", "root", None, [item], size=[w, h]))


def rank_dialog():
    w, h = 640, 1000
    row_w, row_h = 580, 100
    medal = lambda name, picture: image(name, (50, row_h / 2), frame(picture), [
        digits("num", (32, 24), 1, DIGITS_BROWN, scale=0.8)], visible=False)
    item = sliced("item", (w / 2, 700), frame("rank_item.png"), [row_w, row_h],
                  [24, 24, 16, 16], [
        medal("first", "medal_1.png"),
        medal("second", "medal_2.png"),
        medal("third", "medal_3.png"),
        medal("rank", "medal_rank.png"),
        image("picture", (140, row_h / 2), file("tou_3.png")),
        text("name", (196, row_h / 2), "Player", 28, BROWN, anchor=[0, 0.5]),
        image("stars", (470, row_h / 2), frame("xingxing_1.png"), [
            digits("num", (46, 22), 0, DIGITS_BROWN, anchor=[0, 0.5], scale=0.8)],
              scale=0.6),
    ], visible=False)
    bg = dialog_panel([w, h], [
        ribbon(w, h, "Leaderboard"),
        close_button(w, h),
        sliced("frame", (w / 2, 560), frame("panel_inner.png"), [600, 640], INNER_INSETS),
        node("ListView", "list", (30, 250), size=[row_w, 620], direction="vertical",
             innerSize=[row_w, 620], gravity="center", scrollBar={"visible": False,
                                                                   "opacity": 0}),
        item,
        text("content", (w / 2, 640), "Connect to see how you rank among other players.", 28,
             CREAM, area=[520, 160], hAlign="center", vAlign="center"),
        button("connectbtn", (w / 2, 460), "btn_green.png", [
            text("text", (130, 50), "Connect", 34, CREAM)]),
        sliced("mine", (w / 2, 160), frame("rank_item.png"), [row_w, 110], [24, 24, 16, 16]),
        text("mybest", (60, 160), "My best", 28, BROWN, anchor=[0, 0.5]),
        digits("myrank", (290, 160), 0, DIGITS_BROWN),
        image("star", (460, 160), frame("xingxing_1.png"), [
            digits("num", (46, 22), 0, DIGITS_BROWN, anchor=[0, 0.5], scale=0.8)],
              scale=0.6),
    ])
    return layout(dialog_root(bg))


# [SECTION] cards


def poker_front():
    # The card's "bg" is taken out of this file and placed at (0, 0) of the card, so the
    # card's position is the centre of its picture.
    bg = image("bg", (0, 0), frame("card_front.png"), [
        image("yingzi", (CARD_W / 2 + 3, CARD_H / 2 - 3), frame("card_shadow.png"), z=-1),
        image("num", (16, 88), frame("A_1_1.png")),
        image("suit_s", (16, 64), frame("A_type1_1.png"), scale=0.4),
        image("suit_b", (46, 36), frame("A_type1_1.png")),
    ])
    return layout(node("Node", "root", None, [bg]), atlases=(CARD_ATLAS,))


def poker_back():
    back = image("back", (0, 0), frame("card_back.png"), [
        image("yingzi", (CARD_W / 2 + 3, CARD_H / 2 - 3), frame("card_shadow.png"), z=-1),
    ])
    return layout(node("Node", "root", None, [back]), atlases=(CARD_ATLAS,))


def all_layouts(assets):
    return {
        "LoadingScene.csb": loading_scene(),
        "SectionScene.csb": section_scene(),
        "GameScene.csb": game_scene(),
        "StartDialog.csb": start_dialog(),
        "pausedialog.csb": pause_dialog(),
        "WinDialog.csb": win_dialog(),
        "FailDialog.csb": fail_dialog(),
        "ChallengeStart.csb": challenge_start(),
        "challengeStrak.csb": challenge_streak(),
        "WinChallenge.csb": win_challenge(),
        "WinChallengeGold.csb": win_challenge_gold(),
        "FailChallenge.csb": fail_challenge(),
        "SignInDialog.csb": sign_in_dialog(assets),
        "DailyDialog.csb": daily_dialog(),
        "BonusDialog.csb": bonus_dialog(),
        "TaskDialog.csb": task_dialog(),
        "TaskItem.csb": task_item(),
        "RankDialog.csb": rank_dialog(),
        "poker_A.csb": poker_front(),
        "poker_back.csb": poker_back(),
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    assets = os.path.join(here, "..", "..", "assets")
    parser.add_argument("--out", default=assets, help="where GameUI/ is written")
    parser.add_argument("--assets", default=assets, help="where the tables are read")
    args = parser.parse_args()
    out_dir = os.path.join(args.out, "GameUI")
    os.makedirs(out_dir, exist_ok=True)
    for name, doc in all_layouts(args.assets).items():
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
