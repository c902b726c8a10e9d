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


LANGUAGE = {}  # id -> English text, read from the language table by main()


def read_language(assets):
    path = os.path.join(assets, "csv", "language.csv")
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines()[3:]:
            cells = line.split(",")
            LANGUAGE[int(cells[0])] = cells[3]


def align_of(anchor):
    return {0: "left", 1: "right"}.get(anchor[0] if anchor else 0.5, "center")


def text(name, pos, text_id, size, color, box, anchor=None, **fields):
    """A label showing language-table text `text_id` in the player's language. The box is the
    room the text has in every language (the content check measures each against it); the
    anchor says where the box sits on `pos` and which way the text aligns in it. The English
    text is written too, for readers of the layout without the game's lookup."""
    assert text_id in LANGUAGE, "language id %d is not in the table" % text_id
    return node("Text", name, pos, None, text=LANGUAGE[text_id], textId=text_id, fontSize=size,
                color=color, area=box, hAlign=fields.pop("hAlign", align_of(anchor)),
                vAlign=fields.pop("vAlign", "center"), anchor=anchor, **fields)


def label(name, pos, value, size, color, box, anchor=None, **fields):
    """A label without words (numbers, signs) in a box, or filled by the code."""
    return node("Text", name, pos, None, text=value, fontSize=size, color=color, area=box,
                hAlign=align_of(anchor), vAlign="center", anchor=anchor, **fields)


def line_box(width, size):
    """A box for one line of text at the font size."""
    return [width, math.ceil(size * 1.2)]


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


def caption(text_id, name="caption", size=40, width=370, x=260):
    """The title on a ribbon (title_ribbon.png is 520 x 96; its band is 405 x 67)."""
    return text(name, (x, 52), text_id, size, CREAM, line_box(width, size))


def ribbon(width, height, text_id, children=None, size=40):
    """The title ribbon across the top edge of a dialog panel."""
    return image("ribbon", (width / 2, height - 8), frame("title_ribbon.png"),
                 [caption(text_id, size=size)] + (children or []))


def close_button(width, height):
    return button("btn_close", (width - 28, height - 28), "btn_close.png")


def button_label(text_id, name="label", size=36):
    """The word on a 260 x 96 button."""
    return text(name, (130, 50), text_id, size, CREAM, line_box(220, size))


def cost_children(text_id, with_ok=False):
    """The children of a play, retry or replay button: the caption ("ok" on a play button)
    and the price, which a ticket replaces by "free"."""
    out = []
    out.append(text("ok" if with_ok else "label", (84, 50), text_id, 34, CREAM,
                    line_box(136, 34)))
    out.append(text("cost", (186, 70), 205, 18, CREAM, line_box(96, 18)))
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
        text("tip", (W / 2, 190), 201, 28, CREAM, line_box(400, 28)),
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
            text("leveltitle", (64, 46), 202, 16, GOLD, line_box(110, 16)),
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
            # On the dark strip at the foot of the button: the price (the scene centres it at
            # x 52, at most 70 wide) and its coin after it, or "free" and the cards owned (at 74).
            image("coin", (97, 20), frame("jinbi_2.png"), scale=0.45),
            image("free", (34, 20), frame("free.png"), scale=0.45, visible=False),
            digits("num", (52, 20), 0, DIGITS_WHITE),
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
                label("colon", (0, 2), ":", 20, CREAM, line_box(10, 20)),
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
                label("num", (20, 16), "0", 20, CREAM, line_box(36, 20))]),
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
        # "Level 12" on the ribbon: the caption sits left, the number right of it.
        image("ribbon", (w / 2, h - 8), frame("title_ribbon.png"), [
            text("caption", (250, 52), 203, 40, CREAM, line_box(180, 40), anchor=[1, 0.5])]),
        digits("level", (w / 2 + 4, h - 4), 1, DIGITS_GOLD, anchor=[0, 0.5]),
        close_button(w, h),
        sliced("frame", (w / 2, 350), frame("panel_inner.png"), [470, 240], INNER_INSETS),
        image("image", (w / 2, 350), frame("level_image.png")),
        image("star1", (170, 520), frame("xingxing_2.png"), rotation=-12),
        image("star2", (w / 2, 548), frame("xingxing_2.png"), scale=1.2),
        image("star3", (430, 520), frame("xingxing_2.png"), rotation=12),
        button("btn_play", (w / 2, 118), "btn_green.png", cost_children(204, True)),
    ])
    return layout(dialog_root(bg))


def pause_dialog():
    w, h = 560, 640
    bg = dialog_panel([w, h], [
        ribbon(w, h, 206),
        button("closebtn", (w / 2, 440), "btn_green.png", [button_label(207)]),
        button("replaybtn", (w / 2, 310), "btn_orange.png", [
            text("label", (84, 50), 208, 34, CREAM, line_box(136, 34)),
            image("Image_12", (160, 46), frame("jinbi_2.png"), scale=0.55),
            digits("number", (212, 46), 0, DIGITS_WHITE, scale=0.8),
            image("free", (190, 50), frame("free.png"), visible=False),
        ]),
        button("exitgame", (w / 2, 180), "btn_blue.png", [button_label(209)]),
        button("musicbtn", (w - 70, 70), "btn_round.png", [
            image("icon", (45, 47), frame("shengying_2.png"))]),
    ])
    return layout(dialog_root(bg))


def reward_rows(rows, width, top):
    """Labelled coin rows of a reward panel: (language id of the label, number-label name)."""
    out = []
    for i, (text_id, name) in enumerate(rows):
        y = top - 52 * i
        last = i == len(rows) - 1
        size = 30 if last else 26
        out.append(text("label%d" % (i + 1), (40, y), text_id, size, GOLD if last else CREAM,
                        line_box(width - 230, size), anchor=[0, 0.5]))
        out.append(image("coin%d" % (i + 1), (width - 170, y), frame("jinbi_2.png"),
                         scale=0.7))
        out.append(digits(name, (width - 40, y), 0, DIGITS_GOLD if last else DIGITS_WHITE,
                          anchor=[1, 0.5], scale=0.8))
        if last and i > 0:
            out.append(image("divider", (width / 2, y + 28), frame("divider.png")))
    return out


def win_dialog():
    w, h = 640, 900
    rows = [(211, "num1"), (212, "num2"), (213, "num3"), (214, "num4")]
    bg = dialog_panel([w, h], [
        ribbon(w, h, 210),
        image("star1", (190, 740), frame("xingxing_2.png"), scale=1.3, rotation=-14),
        image("star2", (w / 2, 776), frame("xingxing_2.png"), scale=1.6),
        image("star3", (450, 740), frame("xingxing_2.png"), scale=1.3, rotation=14),
        sliced("rewardpanel", (w / 2, 410), frame("panel_inner.png"), [540, 420], INNER_INSETS,
               [image("image", (270, 330), frame("win_image.png"))]
               + reward_rows(rows, 540, 220)),
        button("btn_replay", (170, 100), "btn_orange.png", cost_children(208)),
        button("btn_next", (470, 100), "btn_green.png", [button_label(215)]),
    ])
    return layout(dialog_root(bg), atlases=(UI_ATLAS, CARD_ATLAS))


def fail_dialog():
    w, h = 620, 780
    rows = [(211, "num1"), (214, "num4")]
    bg = dialog_panel([w, h], [
        ribbon(w, h, 216),
        sliced("rewardpanel", (w / 2, 420), frame("panel_inner.png"), [520, 440], INNER_INSETS,
               [image("image", (260, 300), frame("fail_image.png"))]
               + reward_rows(rows, 520, 120)),
        button("btn_tomap", (165, 100), "btn_blue.png", [button_label(209)]),
        button("btn_retry", (455, 100), "btn_orange.png", cost_children(217)),
    ])
    return layout(dialog_root(bg))


def main_target(y, picture):
    """The main target of a challenge ("targe1"): a bullet picture and the text beside it."""
    return image("targe1", (126, y), frame(picture), [
        text("text", (44, 16), 7, 28, CREAM, line_box(400, 28), anchor=[0, 0.5])])


def challenge_start():
    w, h = 620, 760
    bg = dialog_panel([w, h], [
        ribbon(w, h, 218),
        digits("level", (w / 2, h - 100), 1, DIGITS_GOLD),
        close_button(w, h),
        image("crown", (w / 2, 565), frame("challenge.png"), scale=0.55),
        text("goals", (w / 2, 480), 219, 30, BROWN, line_box(400, 30)),
        sliced("frame", (w / 2, 300), frame("panel_inner.png"), [540, 300], INNER_INSETS),
        main_target(389, "sanjiao.png"),
        button("btn_play", (w / 2, 80), "btn_green.png", cost_children(204, True)),
    ])
    return layout(dialog_root(bg))


def challenge_streak():
    w, h = 600, 520
    bg = dialog_panel([w, h], [
        ribbon(w, h, 220),
        text("hint", (w / 2, 400), 221, 24, BROWN, [520, 70]),
        image("challenge", (w / 2, 330), frame("challenge_title.png")),
        button("okbtn", (w / 2, 70), "btn_green.png", [button_label(222)]),
    ])
    return layout(dialog_root(bg))


def win_challenge():
    w, h = 620, 900
    bg = dialog_panel([w, h], [
        ribbon(w, h, 223, size=34),
        image("image", (w / 2, 640), frame("win_image.png")),
        sliced("frame", (w / 2, 290), frame("panel_inner.png"), [540, 320], INNER_INSETS),
        main_target(379, "gou_1.png"),
        button("btn_next", (w / 2, 70), "btn_green.png", [button_label(215)]),
    ])
    return layout(dialog_root(bg))


def win_challenge_gold():
    w, h = 640, 860
    rows = [(211, "num1"), (225, "num2"), (214, "num4")]
    bg = dialog_panel([w, h], [
        ribbon(w, h, 224),
        sliced("rewardpanel", (w / 2, 440), frame("panel_inner.png"), [540, 500], INNER_INSETS,
               [image("image", (270, 360), frame("win_image.png"))]
               + reward_rows(rows, 540, 180)),
        button("btn_replay", (170, 100), "btn_orange.png", cost_children(208)),
        button("btn_next", (470, 100), "btn_green.png", [button_label(215)]),
    ])
    return layout(dialog_root(bg), atlases=(UI_ATLAS, CARD_ATLAS))


def fail_challenge():
    w, h = 620, 880
    bg = dialog_panel([w, h], [
        ribbon(w, h, 226),
        image("image", (w / 2, 640), frame("fail_image.png")),
        sliced("frame", (w / 2, 290), frame("panel_inner.png"), [540, 290], INNER_INSETS),
        main_target(359, "gou_2.png"),
        button("btn_tomap", (165, 80), "btn_blue.png", [button_label(209)]),
        button("btn_retry", (455, 80), "btn_orange.png", cost_children(217)),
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


# Language texts of the shorter-bonus reward, by its number of days.
BOOST_DAYS_TEXT = {1: 236}


def amount_label(kind, amount, w):
    """The amount under a day's reward: gold as a number, cards and tickets as a count, the
    shorter bonus in days (words, so a language text)."""
    pos, size = (w / 2, 22), 22
    if kind == 4:
        assert amount in BOOST_DAYS_TEXT, "no language text for %d days of shorter bonus" % amount
        return text("amount", pos, BOOST_DAYS_TEXT[amount], size, BROWN, line_box(w - 16, size))
    value = ("%d" % amount) if kind == 1 else "\u00d7%d" % amount
    return label("amount", pos, value, size, BROWN, line_box(w - 16, size))


def day_cell(day, pos, size, reward):
    kind, amount = reward
    w, h = size
    return sliced("day%d" % day, pos, frame("day_cell.png"), [w, h], [20, 20, 24, 24], [
        image("light", (w / 2, h / 2), frame("day_light.png"), z=-1, visible=False),
        text("title", (w / 2, h - 22), 228 + day, 22, BROWN, line_box(w - 16, 22)),
        image("reward", (w / 2, h / 2 + 4), frame(SIGNIN_PICTURES.get(kind, "jinbidui.png")),
              scale=0.8),
        amount_label(kind, amount, w),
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
        ribbon(w, h, 227),
        close_button(w, h),
        text("hint", (w / 2, 700), 228, 24, BROWN, [w - 80, 64]),
    ] + cells + [
        button("btn_signin", (w / 2, 110), "btn_green.png", [button_label(237)]),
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
        marks.append(text("text%d" % i, (x, 0), 238 + i, 22, CREAM, line_box(120, 22), z=2))
        marks.append(image("lock%d" % i, (x, 0), frame("tier_lock.png"), z=3, visible=False))
    bg = dialog_panel([w, h], [
        image("title", (w / 2, h - 8), frame("title_ribbon.png"), [caption(238)]),
        # Filled with the counts by the dialog.
        text("des", (w / 2, h - 110), 301, 26, BROWN, line_box(w - 80, 26)),
        text("des1", (w / 2, h - 150), 302, 24, RED, line_box(w - 80, 24)),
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
        image("title", (w / 2, h - 8), frame("title_ribbon.png"), [caption(243)]),
        text("des", (w / 2, h - 130), 303, 28, BROWN, line_box(w - 80, 28)),  # filled with S
        text("starlabel", (60, 400), 244, 28, BROWN, line_box(240, 28), anchor=[0, 0.5]),
        sliced("right", (420, 400), frame("panel_inner.png"), [220, 64], INNER_INSETS, [
            image("coin", (30, 32), frame("jinbi_2.png"), scale=0.5),
            digits("num", (200, 32), 0, DIGITS_WHITE, anchor=[1, 0.5], scale=0.8),
        ]),
        text("baselabel", (60, 320), 245, 28, BROWN, line_box(240, 28), anchor=[0, 0.5]),
        sliced("base", (420, 320), frame("panel_inner.png"), [220, 64], INNER_INSETS, [
            image("coin", (30, 32), frame("jinbi_2.png"), scale=0.5),
            digits("num", (200, 32), 2000, DIGITS_WHITE, anchor=[1, 0.5], scale=0.8),
        ]),
        image("divider", (w / 2, 272), frame("divider.png")),
        text("totallabel", (60, 226), 214, 32, RED, line_box(240, 32), anchor=[0, 0.5]),
        image("totalcoin", (360, 226), frame("jinbi_2.png"), scale=0.6),
        digits("total", (510, 226), 2000, DIGITS_GOLD, anchor=[1, 0.5]),
        button("btn_collect", (w / 2, 96), "btn_green.png", [button_label(237)]),
    ])
    return layout(dialog_root(bg))


def task_dialog():
    w, h = 640, 980
    bg = dialog_panel([w, h], [
        ribbon(w, h, 246),
        close_button(w, h),
        text("hint", (w / 2, h - 100), 247, 24, BROWN, line_box(w - 80, 24)),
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
        # Filled with a task's own description and progress by the dialog.
        text("des", (100, h / 2), 101, 24, BROWN, [290, 84], anchor=[0, 0.5]),
        image("reward", (420, h / 2), frame("jinbi_2.png"), [
            digits("num", (50, 20), 0, DIGITS_BROWN, anchor=[0, 0.5], scale=0.8)]),
        image("completed", (505, h / 2), frame("task_completed.png"), visible=False),
        image("received", (505, h / 2), frame("task_received.png"), visible=False),
        image("tick", (420, h / 2), frame("tick.png"), visible=False),
    ])
    return layout(node("Node", "root", None, [item], size=[w, h]))


def rank_dialog():
    w, h = 640, 1000
    row_w, row_h = 580, 100
    # The rank stands in the middle of its medal's disc (the ribboned medals hang lower).
    medal = lambda name, picture, y: image(name, (50, row_h / 2), frame(picture), [
        digits("num", (32, y), 1, DIGITS_BROWN, scale=0.8)], visible=False)
    item = sliced("item", (w / 2, 700), frame("rank_item.png"), [row_w, row_h],
                  [24, 24, 16, 16], [
        medal("first", "medal_1.png", 20),
        medal("second", "medal_2.png", 20),
        medal("third", "medal_3.png", 20),
        medal("rank", "medal_rank.png", 32),
        image("picture", (140, row_h / 2), file("tou_3.png")),
        # Auto-sized: the dialog shrinks a long name to 230 wide.
        node("Text", "name", (196, row_h / 2), text="", fontSize=28, color=BROWN,
             anchor=[0, 0.5]),
        # The score beside a star, in digits as large as the rank's.
        image("stars", (456, row_h / 2), frame("xingxing_1.png"), [
            digits("num", (54, 24), 0, DIGITS_BROWN, anchor=[0, 0.5], scale=1.25)], scale=0.8),
    ], visible=False)
    bg = dialog_panel([w, h], [
        ribbon(w, h, 248),
        close_button(w, h),
        sliced("frame", (w / 2, 560), frame("panel_inner.png"), [600, 640], INNER_INSETS),
        node("ListView", "list", (30, 250), size=[row_w, 620], direction="vertical",
             innerSize=[row_w, 620], gravity="center", scrollBar={"visible": False,
                                                                   "opacity": 0}),
        item,
        text("content", (w / 2, 640), 8, 28, CREAM, [520, 160]),
        button("connectbtn", (w / 2, 460), "btn_green.png", [button_label(9, "text", 34)]),
        sliced("mine", (w / 2, 160), frame("rank_item.png"), [row_w, 110], [24, 24, 16, 16]),
        text("mybest", (60, 160), 11, 28, BROWN, line_box(200, 28), anchor=[0, 0.5]),
        digits("myrank", (300, 160), 0, DIGITS_BROWN, scale=1.2),
        image("star", (470, 160), frame("xingxing_1.png"), [
            digits("num", (54, 24), 0, DIGITS_BROWN, anchor=[0, 0.5], scale=1.2)], scale=0.8),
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
    read_language(args.assets)
    out_dir = os.path.join(args.out, "GameUI")
    os.makedirs(out_dir, exist_ok=True)
    for name, doc in all_layouts(args.assets).items():
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
