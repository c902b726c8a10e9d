#!/usr/bin/env python3
"""Writes the nine game tables into assets/csv/ and two plans for the art and level tools.

Regenerate after changing a rule below (Python 3, standard library only):

    python3 tools/tables/generate_tables.py

The build does not run this; the CSV files it writes are committed. Everything is a pure
function of the rules here, so running it twice gives the same bytes. Check the result with
the content check (`velloran_content_check`).

Also written, for the content generators that draw the chapter pictures and build the level
layouts, and for the level lab that measures them:
    tools/tables/chapter_pictures.csv  chapter, picture file, width, height
    tools/tables/level_plan.csv        level, layout file, planned layout cards, stock, start card,
                                       the win rate the good-player bot should reach, and whether
                                       the level is a deliberate peak of difficulty

Read when present:
    tools/tables/level_tuning.csv      level, stock cards, star thresholds, as the level lab tuned
                                       them to the targets of the plan on the current layouts
                                       (velloran_level_lab --tune tools/tables/level_tuning.csv)

The order of work after changing the plan or the shapes: this script, velloran_levels, the lab's
--tune, this script again (now with the tuning), and the lab's report.
"""

import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CSV_DIR = os.path.join(ROOT, "assets", "csv")
PLAN_DIR = os.path.dirname(os.path.abspath(__file__))
TUNING = os.path.join(PLAN_DIR, "level_tuning.csv")

# Chapters: (first level, last level, number of challenge levels). Where a chapter ends is
# fixed by the chapter groups that unlock the map: winning 52 opens chapters 3 and 4, 92
# opens 5 and 6, 125 opens 7 and 8, 170 opens 9 and 10, 215 opens 11 to 13, 258 opens 14.
# Chapter 15 is content for a coming update: no win unlocks it yet.
CHAPTERS = [
    (1, 24, 2), (25, 52, 3), (53, 72, 3), (73, 92, 3), (93, 108, 3),
    (109, 125, 3), (126, 147, 3), (148, 170, 3), (171, 192, 3), (193, 215, 3),
    (216, 230, 3), (231, 244, 3), (245, 258, 3), (259, 280, 3), (281, 300, 3),
]
FIRST_CHALLENGE = 10001
TUTORIAL_LEVELS = (1, 2, 3)

# Map geometry: every chapter picture is as wide as the map; the level buttons climb it
# along a wave that continues from one chapter into the next.
PICTURE_WIDTH = 720
MARGIN = 110  # from the picture's lower and upper edge to the first and last button
STEP_Y = 100  # height between two levels
WAVE_X = 200  # the wave's swing to each side of the middle
WAVE_PERIOD = 8  # levels per full swing

# The three tutorial levels keep their first layouts small and their start cards fixed, so
# the tutorials can point at a known playable card.
TUTORIAL_PLAN = {1: (12, 12, 6), 2: (16, 12, 9), 3: (20, 14, 4)}  # cards, stock, start card


def round_to(value, step):
    return int(step * math.floor(value / step + 0.5))


def picture_height(levels):
    return 2 * MARGIN + (levels - 1) * STEP_Y


def wave_x(global_index):
    return PICTURE_WIDTH / 2 + WAVE_X * math.sin(global_index * 2 * math.pi / WAVE_PERIOD)


def fmt_point(x, y):
    return "%d|%d" % (round(x), round(y))


def join(values):
    return "|".join(str(v) for v in values)


class Lcg:
    """A small generator of its own, so the tables do not depend on Python's random."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, bound):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % bound


# ---------------------------------------------------------------------------------------
# Level rules. d is the level's difficulty: the chapter index (0 for chapter 1) plus the
# level's place inside its chapter (0 at its first level, 1 at its last).


def difficulty(chapter, first, last, level):
    span = max(1, last - first)
    return (chapter - 1) + (level - first) / span


def layout_cards(level, d):
    if level in TUTORIAL_PLAN:
        return TUTORIAL_PLAN[level][0]
    wobble = (level * 7) % 3 - 1  # neighbouring levels differ a little
    return max(22, min(40, round(24 + 0.9 * d + wobble)))


# How hard a level should play: the share of its deals the level lab's good-player bot wins,
# falling evenly from 0.8 at the first level to 0.3 at the last. The last level of each
# chapter from the second on is a deliberate peak, a little harder than its neighbours; a
# challenge level plays a little harder than the level that opens it.
FIRST_TARGET = 0.80
LAST_TARGET = 0.30
PEAK_DROP = 0.12
CHALLENGE_DROP = 0.05


def target_win_rate(d, peak=False):
    span = len(CHAPTERS)
    rate = FIRST_TARGET - (FIRST_TARGET - LAST_TARGET) * min(d, span) / span
    return round(rate - (PEAK_DROP if peak else 0), 3)


def help_after(chapter):
    """Dead draws before the stock help: it comes sooner in the first chapters."""
    return 2 + (chapter - 1) // 4


def read_tuning():
    """level -> (stock cards, star thresholds, dead draws before the help) from the lab's
    tuning, when there is one."""
    tuning = {}
    if not os.path.exists(TUNING):
        return tuning
    with open(TUNING, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for line in lines[1:]:
        if not line.strip():
            continue
        level, stock, stars, help_draws = line.split(",")[:4]
        tuning[int(level)] = (int(stock), [int(v) for v in stars.split("|")], int(help_draws))
    return tuning


def stock_cards(level, cards, d):
    if level in TUTORIAL_PLAN:
        return TUTORIAL_PLAN[level][1]
    return max(12, min(30, round(cards * (0.85 - 0.025 * d))))


def star_thresholds(cards):
    # About 150, 230 and 320 points a card: short combos, steady play, long combos with
    # stock cards left over.
    s1 = round_to(cards * 150, 500)
    s2 = round_to(cards * 230 + 1000, 500)
    s3 = round_to(cards * 320 + 2500, 500)
    return [s1, max(s2, s1 + 500), max(s3, s2 + 1000)]


def level_row(level, chapter, pos, d, cards, stock, unlock, stars=None, help_draws=None):
    tutorial = level in TUTORIAL_PLAN
    price = 0 if tutorial else round_to(100 + 110 * d, 50)
    base_pass = round_to(150 + 120 * d, 10)
    if tutorial:
        passgold = [50 + 50 * level]
    elif level % 3 == 0:
        passgold = [round_to(base_pass * 0.8, 10), round_to(base_pass * 1.3, 10)]
    else:
        passgold = [base_pass]
    undo = round_to(20 + 8 * chapter, 10)
    return [
        level, chapter, pos, join(stars or star_thresholds(cards)), "level_%d" % level, price,
        1 + chapter // 4,  # pokergold
        10 + 3 * chapter,  # poolpoker
        round_to(100 + 40 * chapter, 10),  # combonum
        round_to(300 + 80 * d, 50),  # buypokerprice
        round_to(200 + 50 * d, 50),  # wildprice
        join([undo, 2 * undo, 3 * undo, 4 * undo]),
        join(passgold), 0, "LevelData/LevelData_%d.csb" % level,
        TUTORIAL_PLAN[level][2] if tutorial else 0,
        help_draws or help_after(chapter),  # numprobability
        stock, unlock,
    ]


# ---------------------------------------------------------------------------------------
# Challenge goals. A goal is met by consecutive collects, and consecutive collects differ
# by one rank, so two neighbouring steps that both name a rank name neighbouring ranks.


def neighbour(face, delta):
    return (face - 1 + delta) % 13 + 1


def make_goal(rng, chapter, steps, run_allowed=True):
    kind = rng.next(5 if chapter >= 3 else 3)
    if kind == 3 and not run_allowed:
        kind = 1  # one run of given ranks per level: two at once are hardly ever dealt
    faces, suits, colors = [0] * steps, [0] * steps, [0] * steps
    if kind == 0:  # alternate colours
        first = rng.next(2) + 1
        colors = [first if i % 2 == 0 else 3 - first for i in range(steps)]
    elif kind == 1:  # one colour all along
        colors = [rng.next(2) + 1] * steps
    elif kind == 2:  # a long run of any cards
        faces, suits, colors = [0] * (steps + 3), [0] * (steps + 3), [0] * (steps + 3)
    elif kind == 3:  # a climbing or falling run of ranks, three at most
        start, delta = rng.next(13) + 1, 1 if rng.next(2) == 0 else -1
        steps = min(steps, 3)
        faces, suits, colors = ([neighbour(start, delta * i) for i in range(steps)], [0] * steps,
                                [0] * steps)
    else:  # a rank, then cards of one colour (one suit in a row is out of reach too often)
        faces[0] = rng.next(13) + 1
        colors = [0] + [rng.next(2) + 1] * (steps - 1)
    return faces, suits, colors


# The level lab checks the goals on deals that perfect play wins: with longer goals, or
# three long ones at once, the later challenge levels could hardly ever be won.
def goal_count(chapter, k):
    if chapter <= 4:
        return 1
    if chapter <= 10:
        return 1 + (k + chapter) % 2
    return 2 + (k + chapter) % 2


def goal_steps(chapter, k, count):
    return min(3 if count == 3 else 4, 2 + (chapter + k) // 5)


# ---------------------------------------------------------------------------------------


def build():
    rng = Lcg(20240613)
    tuning = read_tuning()
    sections, chapters, goals, treasures, plan, pictures = [], [], [], [], [], []
    challenge_id = FIRST_CHALLENGE
    goal_id = 1
    treasure_id = 1
    for chapter, (first, last, challenge_count) in enumerate(CHAPTERS, start=1):
        count = last - first + 1
        height = picture_height(count)
        tex = "section/chapter_%d.png" % chapter
        pictures.append([chapter, tex, PICTURE_WIDTH, height])

        def position(level):
            return wave_x(level - 1), MARGIN + (level - first) * STEP_Y

        # Challenge levels open from levels where the wave swings furthest, so their
        # buttons fit on the other side of the path.
        openers = []
        for k in range(challenge_count):
            target = first + round((k + 1) * (count - 1) / (challenge_count + 0.5))
            candidates = [lv for lv in range(first + 1, last + 1) if (lv - 1) % (WAVE_PERIOD // 2)
                          == WAVE_PERIOD // 4 and lv not in openers and lv not in TUTORIAL_LEVELS]
            openers.append(min(candidates, key=lambda lv: (abs(lv - target), lv)))
        openers.sort()
        unlocks = {}
        challenge_ids = []
        for k, opener in enumerate(openers):
            unlocks[opener] = challenge_id
            challenge_ids.append((challenge_id, opener, k))
            challenge_id += 1

        chest_levels = [first + count // 2, last]
        chapter_treasures = []
        for level in chest_levels:
            x, y = position(level)
            treasures.append([treasure_id, fmt_point(x + 45, y + 100),
                              round_to(300 + 150 * chapter, 50), level])
            chapter_treasures.append(treasure_id)
            treasure_id += 1

        for level in range(first, last + 1):
            d = difficulty(chapter, first, last, level)
            cards = layout_cards(level, d)
            stock, stars, help_draws = stock_cards(level, cards, d), None, None
            if level in tuning:
                tuned_stock, stars, help_draws = tuning[level]
                if level not in TUTORIAL_PLAN:
                    stock = tuned_stock
                else:
                    help_draws = None
            peak = chapter >= 2 and level == last
            x, y = position(level)
            sections.append(level_row(level, chapter, fmt_point(x, y), d, cards, stock,
                                      unlocks.get(level, 0), stars, help_draws))
            plan.append([level, "LevelData/LevelData_%d.csb" % level, cards, stock,
                         sections[-1][15], target_win_rate(d, peak), 1 if peak else 0])

        for cid, opener, k in challenge_ids:
            d = difficulty(chapter, first, last, opener)
            cards = layout_cards(opener, d) + 2
            stock = min(34, stock_cards(opener, cards, d) + 4)
            stars, help_draws = None, None
            if cid in tuning:
                stock, stars, help_draws = tuning[cid]
            ox, oy = position(opener)
            ids = []
            count = goal_count(chapter, k)
            run_allowed = True
            for _ in range(count):
                steps = goal_steps(chapter, k, count)
                faces, suits, colors = make_goal(rng, chapter, steps, run_allowed)
                run_allowed = run_allowed and not any(faces[1:])
                award = round_to(100 * len(faces) * (1 + chapter / 5), 50)
                goals.append([goal_id, join(faces), join(suits), join(colors), award])
                ids.append(goal_id)
                goal_id += 1
            row = level_row(opener, chapter, fmt_point(PICTURE_WIDTH - ox, oy), d, cards,
                            stock, 0, stars, help_draws)
            base_pass = round_to(300 + 200 * d, 10)
            row[0] = cid
            row[4] = "challenge_%d" % (cid - 10000)
            row[5] = round_to(row[5] * 1.5, 50)
            row[12] = join([base_pass, 2 * base_pass])
            row[13] = join(ids)
            row[14] = "LevelData/LevelData_%d.csb" % cid
            if help_draws is None:
                row[16] = max(2, row[16] - 1)
            sections.append(row)
            plan.append([cid, row[14], cards, stock, 0, round(target_win_rate(d) - CHALLENGE_DROP, 3), 0])

        chapters.append([chapter, tex, first, last, join(c[0] for c in challenge_ids),
                         join(chapter_treasures)])
    return sections, chapters, goals, treasures, plan, pictures


TASKS = [
    # id, combo, awardtype, awardnum, probability
    [1, 5, 1, 0, 50],
    [2, 6, 2, 2, 30],
    [3, 7, 3, 1, 20],
]

DAILY_TASKS = [
    # id, target_type, target_num, reward_type, reward_num, des
    [1, 1, 3, 1, 300, 101],
    [2, 2, 1, 1, 300, 102],
    [3, 3, 1, 1, 200, 103],
    [4, 4, 1, 2, 1, 104],
    [5, 5, 1, 1, 200, 105],
    [6, 6, 5, 2, 2, 106],
]

SIGNIN = [
    # day, reward_type (1 gold, 2 wild cards, 3 tickets, 4 days of shorter bonus), amount, picture
    [1, 1, 300, "jinbidui.png"],
    [2, 2, 1, "wildcard.png"],
    [3, 1, 600, "jinbidui.png"],
    [4, 3, 1, "rounds.png"],
    [5, 1, 1000, "jinbidui.png"],
    [6, 4, 1, "bonus.png"],
    [7, 1, 2000, "jinbidui.png"],
]

# Wheel slots land with the odds 20, 25, 20, 20, 10 and 5 percent; the rare slots pay most.
# Kinds: 1 days of shorter bonus, 2 gold, 3 wild cards, 4 tickets.
REWARDS = [
    [1, 0, [2, 2, 3, 2, 4, 1], [200, 100, 1, 300, 1, 1]],
    [2, 5, [2, 2, 3, 2, 4, 1], [400, 200, 1, 600, 1, 1]],
    [3, 15, [2, 2, 3, 2, 4, 1], [800, 400, 2, 1200, 2, 2]],
    [4, 30, [2, 2, 3, 2, 4, 1], [1500, 800, 3, 2500, 3, 3]],
]
SLOT_ODDS = [20, 25, 20, 20, 10, 5]

# id, note, simplified Chinese, English, traditional Chinese. No cell may hold a comma (the
# Chinese texts use the full-width "，"). Every word the player sees is a row here: texts the
# code shows by id, texts the layouts name by id (tools/ui-layouts), and the words the art
# generator draws into pictures (tools/art), each in the three languages. Numbers are filled
# in for "%d" in order, or for "%2$d" by place, so each language can order them its own way.
LANGUAGE = [
    # Shown by the code.
    [1, "toast when a price cannot be paid", "金币不足！", "Not enough gold!", "金幣不足！"],
    [7, "main target of a challenge level", "清除所有卡牌", "Clear all the cards", "清除所有卡牌"],
    [8, "leaderboard before connecting", "连接排行榜，看看你的全球排名。",
     "Connect to the leaderboard to see how you rank among players worldwide.",
     "連接排行榜，看看你的全球排名。"],
    [9, "leaderboard connect button", "连接", "Connect", "連接"],
    [11, "leaderboard own best", "我的最佳", "My best", "我的最佳"],
    [101, "daily task 1 (target; progress; target)", "赢得%d个关卡（%d/%d）",
     "Win %d levels (%d/%d)", "贏得%d個關卡（%d/%d）"],
    [102, "daily task 2 (target; progress; target)", "三星通过%d个关卡（%d/%d）",
     "Win a level with three stars (%2$d/%3$d)", "三星通過%d個關卡（%d/%d）"],
    [103, "daily task 3 (target; progress; target)", "完成%d次四连击（%d/%d）",
     "Collect four cards in a row (%2$d/%3$d)", "完成%d次四連擊（%d/%d）"],
    [104, "daily task 4 (target; progress; target)", "购买%d次额外卡牌（%d/%d）",
     "Buy extra cards (%2$d/%3$d)", "購買%d次額外卡牌（%d/%d）"],
    [105, "daily task 5 (target; progress; target)", "使用%d张万能牌（%d/%d）",
     "Use a wild card (%2$d/%3$d)", "使用%d張萬能牌（%d/%d）"],
    [106, "daily task 6 (progress; count of the other tasks)", "完成其他所有任务（%d/%d）",
     "Complete all other tasks (%d/%d)", "完成其他所有任務（%d/%d）"],
    [301, "spin wheel: completed challenges (count)", "已完成挑战：%d",
     "Challenges completed: %d", "已完成挑戰：%d"],
    [302, "spin wheel: challenges to the next tier (count)", "再完成%d个挑战即可升级奖励！",
     "Only %d more to unlock better rewards!", "再完成%d個挑戰即可升級獎勵！"],
    [303, "hourly bonus: the player's stars (count)", "已收集星星：%d", "Stars collected: %d",
     "已收集星星：%d"],
    [501, "tutorial: collecting", "点击比底部的牌大一或小一的牌",
     "Tap a card one higher or one lower than the card at the bottom of the screen",
     "點擊比底部的牌大一或小一的牌"],
    [502, "tutorial: undo after a missed card", "你错过了一张可以收集的牌！点这里撤销！",
     "You missed a playable card! Tap here to undo!", "你錯過了一張可以收集的牌！點這裡撤銷！"],
    [503, "tutorial: the wild card", "金色万能牌可以收集桌面上的任意一张牌",
     "The golden card can collect any card on the board", "金色萬能牌可以收集桌面上的任意一張牌"],
    [504, "tutorial: the combo task", "连续收集多张牌即可获得奖励",
     "Collect multiple cards in a row to get bonuses", "連續收集多張牌即可獲得獎勵"],
    # Named by the layouts.
    [201, "loading scene", "加载中…", "Loading...", "載入中…"],
    [202, "card play: above the level number", "关卡", "LEVEL", "關卡"],
    [203, "start dialog title before the level number", "关卡", "Level", "關卡"],
    [204, "play button", "开始", "Play", "開始"],
    [205, "above a price", "消耗", "Cost", "消耗"],
    [206, "pause dialog title", "暂停", "Paused", "暫停"],
    [207, "pause dialog: back to the game", "继续", "Continue", "繼續"],
    [208, "replay button", "重玩", "Replay", "重玩"],
    [209, "to-map button", "地图", "Map", "地圖"],
    [210, "win dialog title", "过关啦！", "Level Complete!", "過關啦！"],
    [211, "reward row: gold from the collected cards", "收集卡牌", "Cards collected",
     "收集卡牌"],
    [212, "reward row: gold for the win", "过关奖励", "Level bonus", "過關獎勵"],
    [213, "reward row: gold for new stars", "星星奖励", "Star bonus", "星星獎勵"],
    [214, "reward row: the sum", "总计", "Total", "總計"],
    [215, "next button", "下一关", "Next", "下一關"],
    [216, "fail dialog title", "牌用完了", "Out of Cards", "牌用完了"],
    [217, "retry button", "重试", "Retry", "重試"],
    [218, "challenge start title; the challenge banner", "挑战", "Challenge", "挑戰"],
    [219, "challenge start: above the goals", "目标", "Goals", "目標"],
    [220, "challenge goals title", "挑战目标", "Challenge Goals", "挑戰目標"],
    [221, "challenge goals: how to meet them", "连续收集这些牌，中途不要从牌堆抽牌",
     "Collect these cards in a row without drawing from the stock",
     "連續收集這些牌，中途不要從牌堆抽牌"],
    [222, "confirm button", "确定", "OK", "確定"],
    [223, "challenge won title", "挑战成功！", "Challenge Complete!", "挑戰成功！"],
    [224, "challenge rewards title", "奖励", "Rewards", "獎勵"],
    [225, "reward row: gold of the challenge", "挑战奖金", "Challenge gold", "挑戰獎金"],
    [226, "challenge lost title", "挑战失败", "Challenge Failed", "挑戰失敗"],
    [227, "sign-in title", "每日签到", "Daily Sign-in", "每日簽到"],
    [228, "sign-in hint", "每天回来，奖励越来越丰厚！", "Come back every day for a bigger reward!",
     "每天回來，獎勵越來越豐厚！"],
] + [[228 + day, "sign-in cell of day %d" % day, "第%d天" % day, "Day %d" % day, "第%d天" % day]
     for day in range(1, 8)] + [
    [236, "sign-in reward: one day of the faster hourly bonus", "1天", "1 day", "1天"],
    [237, "collect button", "领取", "Collect", "領取"],
    [238, "spin wheel title", "每日转盘", "Daily Spin", "每日轉盤"],
] + [[238 + tier, "spin wheel tier mark %d" % tier, "%d级" % tier, "Tier %d" % tier, "%d級" % tier]
     for tier in range(1, 5)] + [
    [243, "hourly bonus title", "每小时奖励", "Hourly Bonus", "每小時獎勵"],
    [244, "hourly bonus: gold for the stars", "星星 × 10", "Stars × 10", "星星 × 10"],
    [245, "hourly bonus: the fixed gift", "每小时礼包", "Hourly gift", "每小時禮包"],
    [246, "task dialog title", "每日任务", "Daily Tasks", "每日任務"],
    [247, "task dialog hint", "任务每天重置", "Tasks reset every day", "任務每天重置"],
    [248, "leaderboard title", "排行榜", "Leaderboard", "排行榜"],
    [249, "leaderboard row before its name arrives", "玩家", "Player", "玩家"],
    # Drawn into pictures by the art generator (a picture per language).
    [401, "tag on a price that a ticket pays", "免费", "FREE", "免費"],
    [402, "on the wild card", "万能", "WILD", "萬能"],
    [403, "under the challenge picture", "目标", "GOAL", "目標"],
    [404, "challenge goals all met", "已完成", "COMPLETED", "已完成"],
    [405, "card play: end the game", "结束游戏", "End Game", "結束遊戲"],
    [406, "hourly bonus ready", "领取", "READY", "領取"],
    [407, "spin button", "抽奖", "SPIN", "抽獎"],
    [408, "task reward ready", "领取", "Claim", "領取"],
    [409, "task reward taken", "已领", "Done", "已領"],
    [410, "win celebration", "太棒了！", "Fantastic!", "太棒了！"],
    [411, "fail celebration", "再试一次", "Try Again", "再試一次"],
]

HEADERS = {
    "section": (
        ["id", "chapter", "scenepos", "stars", "ymeng", "gold", "pokergold", "poolpoker",
         "combonum", "buypokerprice", "wildprice", "undoprice", "passgold", "ChallengeID",
         "leveldata", "startpoker", "numprobability", "pokernum", "unlocklevel"],
        ["int", "int", "point", "int list", "text", "int", "int", "int", "int", "int", "int",
         "int list", "int list", "int list", "text", "int", "int", "int", "int"],
        ["level id (challenge levels above 10000)", "chapter id", "button in the chapter picture",
         "one|two|three stars", "analytics name", "price to play", "gold per card x combo",
         "coins per stock card left x place", "coin task gold", "five extra cards",
         "wild card", "undo 1|2|3|4 and later", "win gold: value or min|max",
         "challenge goal ids or 0", "layout file", "first waste rank or 0 random",
         "dead draws before help", "stock cards", "challenge level opened by a win"]),
    "chapter": (
        ["id", "tex", "startid", "endid", "challengeid", "treasureid"],
        ["int", "text", "int", "int", "int list", "int list"],
        ["chapter id", "map picture (width x height in tools/tables/chapter_pictures.csv)",
         "first level", "last level", "challenge level ids", "treasure ids"]),
    "challenge": (
        ["id", "faces", "suits", "colors", "award"],
        ["int", "int list", "int list", "int list", "int"],
        ["goal id", "rank per step or 0", "suit per step or 0",
         "colour per step: 1 black 2 red 0 any", "gold value"]),
    "task": (
        ["id", "combo", "awardtype", "awardnum", "probability"],
        ["int", "int", "int", "int", "int"],
        ["task id", "cards in a row", "1 coins 2 extra stock cards 3 wild cards",
         "cards for types 2 and 3", "percent; rows 1 to 3 add up to 100"]),
    "dailytask": (
        ["id", "target_type", "target_num", "reward_type", "reward_num", "des"],
        ["int", "int", "int", "int", "int", "int"],
        ["task id", "1 wins 2 three-star wins 3 combos of four 4 extra cards 5 wild card 6 all",
         "target", "1 gold 2 wild cards", "amount", "language id of the description"]),
    "signin": (
        ["day", "reward_type", "reward_num", "file"],
        ["int", "int", "int", "text"],
        ["day 1 to 7", "1 gold 2 wild cards 3 tickets 4 shorter bonus days", "amount",
         "reward picture"]),
    "treasure": (
        ["id", "scenepos", "gold", "unlocklevel"],
        ["int", "point", "int", "int"],
        ["chest id", "informative position", "gold in the chest", "level carrying the chest"]),
    "language": (
        ["id", "des", "CH", "EN", "TW"],
        ["int", "text", "text", "text", "text"],
        ["text id", "note for authors", "simplified Chinese", "English", "traditional Chinese"]),
    "reward": (
        ["id", "unlocknum", "rewardtype", "rewardnum", "probability"],
        ["int", "int", "int list", "int list", "int list"],
        ["tier 1 to 4", "completed challenges needed",
         "six slots: 0 none 1 shorter bonus days 2 gold 3 wild cards 4 tickets",
         "six amounts", "slot odds for authors"]),
}


def write_csv(path, header, rows):
    lines = [",".join(str(c) for c in line) for line in header]
    lines += [",".join(str(c) for c in row) for row in rows]
    for line in lines:
        assert "\n" not in line and len(line.encode("utf-8")) < 4096, line
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    sections, chapters, goals, treasures, plan, pictures = build()
    assert sum(t[4] for t in TASKS) == 100
    tables = {
        "section": sections,
        "chapter": chapters,
        "challenge": goals,
        "task": TASKS,
        "dailytask": DAILY_TASKS,
        "signin": SIGNIN,
        "treasure": treasures,
        "language": sorted(LANGUAGE),
        "reward": [[i, u, join(t), join(n), join(SLOT_ODDS)] for i, u, t, n in REWARDS],
    }
    os.makedirs(CSV_DIR, exist_ok=True)
    ids = [row[0] for row in LANGUAGE]
    assert len(ids) == len(set(ids)), "language ids repeat"
    for name, rows in tables.items():
        for row in rows:
            assert len(row) == len(HEADERS[name][0]), (name, row)
            assert all("," not in str(c) for c in row), (name, row)
        write_csv(os.path.join(CSV_DIR, name + ".csv"), HEADERS[name], rows)
    write_csv(os.path.join(PLAN_DIR, "chapter_pictures.csv"),
              [["chapter", "tex", "width", "height"]], pictures)
    write_csv(os.path.join(PLAN_DIR, "level_plan.csv"),
              [["level", "leveldata", "cards", "pokernum", "startpoker", "target", "peak"]], plan)


if __name__ == "__main__":
    main()
