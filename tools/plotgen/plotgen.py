#!/usr/bin/env python3
"""Writes the built-in battle scripts res/quelt/data/plots/s_plot<NN>.json.

Run from the checkout's root:  python3 tools/plotgen/plotgen.py
The tiger battles (01, 02) are written by hand and left alone. Everything
here is deterministic: running it twice gives the same files. The JSON files
are what ships; this program only saves typing them.

Each battle is built from its row in BATTLES (map, round limit, weather,
the sizes of the three unit lists and how many of them start hidden, the key
general, the entries with equipment and with AI destinations or targets) and
from the opening it is given in OPENINGS. The event blocks follow one shape:
reinforcement waves, the key general's fall, victory when every enemy has
fallen, defeat when the leading player unit falls or the round limit passes.
"""
import json
import os
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLOTS = os.path.join(ROOT, "res", "quelt", "data", "plots")
TMX = os.path.join(ROOT, "res", "quelt", "tmx")

WEATHER = {
    1: ["晴", "晴", "阴", "晴", "阴"],
    2: ["晴", "晴", "雨", "阴", "雪"],
    3: ["雨", "阴", "豪雨", "雪", "雪"],
    4: ["阴", "晴", "雨", "阴", "雪"],
}

# index: rounds, weather pattern, prevailing, levelAdd, player (n, hidden),
# friend (n, hidden) or None, enemy (n, hidden, goes on), key, items, AI cells, AI targets
BATTLES = {
    "00": (99, 1, "晴", 0, (2, 2), (3, 3), (14, 0, False), 0, 6, 0, 0),
    "03": (20, 1, "雨", -2, (2, 0), None, (27, 18, False), 1, 2, 0, 0),
    "04": (99, 1, "普通", 0, (4, 0), None, (27, 0, False), 0, 0, 0, 0),
    "05": (20, 1, "普通", -2, (3, 0), None, (35, 4, False), 0, 7, 0, 0),
    "06": (20, 1, "晴", -2, (3, 0), None, (37, 0, False), 0, 3, 0, 0),
    "07": (20, 1, "晴", -2, (3, 0), None, (34, 15, False), 0, 3, 0, 0),
    "08": (20, 1, "晴", -2, (4, 0), None, (30, 2, False), 0, 3, 0, 0),
    "09": (20, 1, "普通", -2, (1, 0), (3, 0), (15, 0, False), 0, 0, 3, 0),
    "10": (20, 1, "晴", -2, (3, 0), (2, 0), (17, 0, False), 0, 1, 0, 3),
    "11": (20, 3, "雨", -2, (2, 0), (10, 0), (29, 0, False), 0, 4, 0, 0),
    "12": (20, 1, "普通", -2, (2, 0), None, (41, 31, False), 0, 0, 0, 9),
    "13": (20, 1, "普通", -2, (2, 0), (6, 3), (24, 0, False), 0, 10, 0, 0),
    "14": (20, 3, "雪", -2, (2, 0), (4, 0), (24, 0, False), 0, 7, 0, 0),
    "15": (25, 1, "普通", -2, (2, 0), None, (28, 6, False), 1, 4, 0, 0),
    "16": (25, 1, "普通", -2, (2, 0), (3, 1), (20, 0, False), 0, 3, 10, 0),
    "17": (25, 1, "普通", -2, (2, 0), (5, 4), (27, 0, False), 0, 5, 4, 0),
    "18": (25, 1, "普通", -2, (2, 0), None, (42, 0, False), 1, 7, 0, 0),
    "19": (25, 1, "普通", -2, (2, 0), None, (24, 0, False), 0, 2, 2, 0),
    "20": (25, 1, "普通", -2, (5, 0), None, (27, 0, False), 1, 5, 0, 0),
    "21": (25, 1, "普通", -2, (2, 0), None, (36, 0, True), 0, 2, 0, 0),
    "22": (25, 1, "晴", -2, (2, 0), (40, 12), (3, 2, False), 0, 1, 4, 1),
    "23": (25, 1, "小雪", -2, (2, 0), None, (37, 8, False), 1, 3, 0, 0),
    "24": (25, 2, "雨", -2, (2, 0), None, (34, 24, False), 1, 0, 0, 0),
    "25": (25, 1, "晴", -2, (1, 0), (4, 0), (22, 16, False), 1, 7, 0, 0),
    "26": (25, 1, "普通", -2, (2, 0), (3, 3), (36, 17, False), 1, 7, 0, 8),
    "27": (25, 1, "晴", -2, (4, 0), (16, 0), (28, 20, False), 0, 8, 0, 0),
    "28": (25, 1, "晴", -2, (2, 0), (16, 0), (28, 20, False), 0, 0, 0, 0),
    "29": (25, 2, "雨", -2, (2, 0), None, (36, 36, False), 1, 0, 0, 0),
    "30": (25, 1, "晴", -2, (2, 0), None, (22, 2, False), 0, 0, 0, 0),
    "31": (25, 2, "雪", -2, (2, 0), (1, 1), (26, 1, False), 1, 0, 0, 0),
    "32": (25, 1, "普通", -2, (2, 0), None, (38, 7, False), 1, 0, 0, 0),
    "33": (25, 2, "雨", -2, (2, 0), None, (24, 8, False), 1, 0, 8, 0),
    "34": (25, 1, "普通", -2, (2, 0), None, (44, 19, False), 1, 0, 4, 0),
    "35": (20, 1, "普通", -2, (2, 0), (20, 12), (6, 0, True), 0, 0, 6, 0),
    "36": (30, 1, "普通", -2, (2, 0), None, (38, 3, False), 0, 0, 0, 0),
    "37": (30, 1, "晴", -2, (2, 0), (4, 4), (32, 21, False), 0, 0, 0, 4),
    "38": (20, 4, "雨", -2, (2, 0), None, (41, 5, False), 0, 0, 0, 0),
    "39": (30, 1, "普通", -2, (2, 0), None, (48, 18, False), 0, 0, 0, 0),
    "40": (30, 1, "普通", -2, (2, 0), None, (66, 24, False), 0, 0, 0, 0),
    "41": (40, 1, "普通", -2, (2, 0), None, (35, 0, True), 1, 0, 0, 0),
    "42": (30, 1, "普通", -2, (2, 0), None, (46, 10, False), 0, 0, 0, 0),
    "43": (30, 1, "普通", -2, (2, 0), None, (48, 16, False), 1, 0, 0, 15),
    "44": (30, 1, "普通", -2, (2, 0), None, (45, 24, False), 1, 0, 0, 0),
    "45": (40, 1, "普通", -2, (2, 0), None, (34, 0, True), 0, 0, 0, 0),
    "46": (25, 1, "普通", -2, (1, 0), (20, 12), (6, 0, True), 0, 0, 6, 0),
    "47": (25, 1, "普通", -2, (2, 0), (13, 1), (32, 0, False), 0, 0, 1, 0),
    "48": (30, 1, "普通", -2, (2, 0), None, (30, 17, False), 0, 0, 0, 0),
    "49": (30, 1, "普通", -2, (2, 0), None, (67, 0, False), 1, 0, 0, 0),
    "50": (30, 1, "普通", -2, (2, 0), None, (62, 28, False), 1, 0, 0, 0),
    "51": (40, 1, "普通", -2, (2, 0), None, (74, 6, False), 1, 0, 0, 0),
    "52": (30, 2, "雨", -2, (2, 0), (1, 1), (20, 20, False), 0, 0, 0, 0),
    "53": (30, 1, "普通", -2, (2, 0), None, (41, 4, False), 0, 0, 0, 0),
    "54": (30, 1, "普通", -2, (2, 0), None, (60, 36, False), 0, 0, 0, 0),
    "55": (30, 1, "普通", -2, (2, 0), None, (62, 25, False), 0, 0, 2, 0),
    "56": (40, 3, "雨", -2, (2, 0), None, (36, 0, True), 0, 0, 0, 0),
    "57": (40, 2, "晴", -2, (2, 0), None, (33, 18, False), 0, 0, 0, 0),
}

# Further enemies of the lists that go on past their given size.
MORE_ENEMIES = {"21": 4, "35": 2, "41": 5, "45": 6, "46": 2, "56": 4}

NAMES = {
    "00": "初阵之战", "03": "雨夜突围", "04": "山寨之战", "05": "黄沙渡口", "06": "青石岭之战",
    "07": "富户庄园", "08": "北关夜袭", "09": "护送撤退", "10": "火烧敌营", "11": "雨中渡河",
    "12": "伏兵之谷", "13": "商队护卫", "14": "雪原会战", "15": "夺取要塞", "16": "白水滩",
    "17": "援军之约", "18": "铁壁关", "19": "荒村之战", "20": "五将破阵", "21": "长坡追击",
    "22": "乱军解围", "23": "小雪岭", "24": "雨幕伏击", "25": "孤将救援", "26": "鹰嘴崖",
    "27": "江畔大战", "28": "芦苇荡", "29": "迷雾沼泽", "30": "攻城门", "31": "雪原突袭",
    "32": "古道争锋", "33": "雨中奇袭", "34": "断桥之战", "35": "孤城守卫", "36": "东岭会战",
    "37": "密林援军", "38": "暴雨渡口", "39": "西原决战", "40": "千军大战", "41": "蜀道险关",
    "42": "风水阵", "43": "围攻主将", "44": "土城之战", "45": "咸阳平原", "46": "单骑救援",
    "47": "海岸营救", "48": "扬州城下", "49": "水寨之战", "50": "海盗来袭", "51": "襄城决战",
    "52": "分身之将", "53": "荒原追击", "54": "伏兵连环", "55": "穷追不舍", "56": "雨夜血战",
    "57": "最终决战",
}

MUSIC = ["Track3", "Track5", "Track6", "Track7", "Track8"]

# The player's named companions; they never stand on the enemy side.
COMPANIONS = ["Pastrel", "Helvane", "Junessa", "Rennoth"]
LEADER = "Kestrin"

# Generic kinds: every battle fights infantry and archers plus a theme.
THEMES = [
    ["骑兵"], ["骑兵", "炮兵"], ["贼兵"], ["弓骑兵", "骑兵"], ["武术家"], ["西凉骑兵", "骑兵"],
    ["驯虎师", "驯熊师"], ["炮兵", "策士"], ["贼兵", "道士"], ["弓骑兵", "风水士"], ["骑兵", "武道家"],
    ["木人"], ["海盗"], ["海盗", "炮兵"], ["骑兵", "粮草队"], ["弓骑兵", "驯虎师"],
]
THEME_OF = {"05": ["黄巾军", "贼兵"], "06": ["百姓", "贼兵"], "44": ["土偶", "炮兵"], "54": ["土偶", "骑兵"],
            "47": ["海盗"], "49": ["海盗", "弓骑兵"], "50": ["海盗"], "42": ["风水士", "骑兵"]}
FRIEND_KINDS = ["步兵", "弓兵", "骑兵", "弓骑兵"]

WEAPONS = ["钢剑", "钢枪", "铁弓", "大剑", "长枪"]
ARMOURS = ["铁铠", "铜铠", "战斗服", "铜盾"]
ACCESSORIES = ["三略", "六韬", "铁盔", "琥珀指环"]


def general_names():
    rows = json.load(open(os.path.join(ROOT, "res", "quelt", "data", "general.json"), encoding="utf-8"))
    return [n for n in rows if n.isascii() and n not in COMPANIONS and n != LEADER]


def map_starts(map_no):
    """{group: {index: (col, row)}} of a map's start objects, and its size."""
    root = ET.parse(os.path.join(TMX, f"{map_no}.tmx")).getroot()
    w = int(root.get("tilewidth"))
    h = int(root.get("tileheight"))
    out = {}
    for g in root.iter("objectgroup"):
        out[g.get("name")] = {int(o.get("name")): (int(float(o.get("x")) // w) + 1, int(float(o.get("y")) // h) + 1)
                              for o in g.iter("object")}
    return out


def cmd(name, *args):
    item = {"cmd": name}
    if args:
        item["args"] = list(args)
    return item


def var_test(true=None, false=None):
    r = {}
    if true:
        r["trueConditions"] = true
    if false:
        r["falseConditions"] = false
    return cmd("VarTest", r)


class Battle:
    def __init__(self, index, pool):
        self.index = index
        self.n = int(index)
        (self.rounds, self.pattern, self.prevailing, self.level_add, self.player, self.friend, self.enemy,
         self.key, self.items, self.cells, self.targets) = BATTLES[index]
        self.map_no = self.n
        self.starts = map_starts(self.map_no)
        self.pool = pool[(self.n * 11) % len(pool):] + pool[:(self.n * 11) % len(pool)]
        self.counters = {}
        self.music = MUSIC[self.n % len(MUSIC)]

    def named(self):
        return self.pool.pop(0)

    def generic(self, kind):
        self.counters[kind] = self.counters.get(kind, 0) + 1
        return f"{kind}{self.counters[kind]}"

    # ---- unit lists ----

    def build_players(self):
        n, hidden = self.player
        if self.index in ("00", "04"):
            uids = ["主角"] + COMPANIONS[: n - 1]
        elif self.index == "25":
            uids = ["Pastrel"]
        elif self.index == "46":
            uids = ["Helvane"]
        else:
            uids = [LEADER] + COMPANIONS[: n - 1]
        players = [{"uid": u} for u in uids]
        if self.index == "00":
            for e, level in zip(players, (1, 3)):
                e.update({"isHide": True, "level": level, "wuqiId": "默认装备"})
        if self.index in ("25", "46"):
            players[0]["scriptIndex"] = 0
        self.players = players

    def build_friends(self):
        self.friends = None
        if self.friend is None:
            return
        n, hidden = self.friend
        named = n if self.index == "00" else max(1, n // 4) if n else 0
        friends = []
        if self.index == "35":
            named -= 1
        for i in range(n):
            if self.index == "35" and i == n - 1:
                friends.append({"uid": COMPANIONS[0], "aiType": "主动出击"})
                continue
            if i < named:
                friends.append({"uid": self.named(), "aiType": "主动出击", "levelAdd": 2 + 2 * (i % 2 == 0)})
            elif self.index == "11" and i == n - 1:
                friends.append({"uid": "文官01", "aiType": "坚守原地"})
            else:
                kind = FRIEND_KINDS[i % len(FRIEND_KINDS)]
                friends.append({"uid": self.generic(kind), "aiType": ["主动出击", "坚守原地", "被动出击"][i % 3]})
        for e in friends[n - hidden:]:
            e["isHide"] = True
        self.friends = friends

    def build_enemies(self):
        n, hidden, more = self.enemy
        total = n + MORE_ENEMIES.get(self.index, 0)
        named_friends = sum(1 for e in self.friends or [] if e["uid"].isascii() and e["uid"] not in COMPANIONS)
        named = max(2, total // 4, self.items - named_friends - (2 if self.index == "00" else 0), self.key)
        if self.index == "00":
            named = 1
        named = min(named, total)
        kinds = ["步兵", "弓兵"] + THEME_OF.get(self.index, THEMES[self.n % len(THEMES)])
        enemies = []
        for i in range(total):
            if self.index == "52" and i < 4:
                if i == 0:
                    self.copy_of = self.named()
                enemies.append({"uid": f"{self.copy_of}{i + 1}", "aiType": "主动出击", "levelAdd": 4})
            elif i < named:
                e = {"uid": self.named(), "aiType": ["坚守原地", "主动出击", "被动出击"][i % 3],
                     "levelAdd": 4 if i % 2 == 0 else 2}
                enemies.append(e)
            else:
                j = i - named
                kind = kinds[j % len(kinds)]
                if (self.index, j) in (("19", 0), ("42", 0), ("49", 0)):
                    uid = {"19": "步兵", "42": "风水士", "49": "弓骑兵"}[self.index]
                elif self.index in ("07", "08") and j == 1:
                    uid = "富豪01"
                else:
                    uid = self.generic(kind)
                e = {"uid": uid, "aiType": ["主动出击", "坚守原地", "被动出击"][j % 3]}
                if self.index == "00":
                    e["levelAdd"] = -1
                elif self.index == "50" and uid.startswith("海盗"):
                    e["levelAdd"] = -7
                elif self.index == "08" and j == 2:
                    e["levelAdd"] = 2
                enemies.append(e)
        if self.key:
            enemies[0]["isKeyGeneral"] = True
            enemies[0]["aiType"] = "坚守原地"
        # Reinforcements stand at the end of the list, but never the key
        # general of a battle with visible enemies.
        for e in enemies[n - hidden:n] if hidden < n else enemies[:n]:
            e["isHide"] = True
        self.enemies = enemies

    def give_items(self):
        left = self.items - (2 if self.index == "00" else 0)
        holders = [e for e in (self.friends or []) if e["uid"].isascii() and e["uid"] not in COMPANIONS]
        holders += [e for e in self.enemies if e["uid"].isascii()]
        for k, e in enumerate(holders[:left]):
            e["wuqiId"] = WEAPONS[(self.n + k) % len(WEAPONS)]
            if k % 2 == 0:
                e["fangjuId"] = ARMOURS[(self.n + k) % len(ARMOURS)]
            if k % 3 == 1:
                e["shipinId"] = ACCESSORIES[(self.n + k) % len(ACCESSORIES)]
        assert left <= len(holders), self.index

    def give_ai_args(self):
        player_starts = self.starts["playerBegin"]
        spare = [player_starts[i] for i in sorted(player_starts) if i >= len(self.players)]
        if self.cells:
            if self.index == "22":
                # The allied host marches on the enemy's camp.
                enemy_starts = self.starts["enemyAIBegin"]
                movers = [e for e in self.friends if not e["uid"].isascii() and not e.get("isHide")]
                for k, e in enumerate(movers[: self.cells]):
                    col, row = enemy_starts[len(self.enemies) + k]
                    e["aiType"] = "到指定点"
                    e["aiArgs"] = {"fixRow": row, "fixCol": col}
            elif self.index == "09":
                # The friends flee to the exit on the top row.
                for k, e in enumerate(self.friends[: self.cells]):
                    e["aiType"] = "逃至指定点"
                    e["aiArgs"] = {"fixRow": 1, "fixCol": 17 + k}
            else:
                movers = [e for e in self.enemies if not e["uid"].isascii() and not e.get("isHide")]
                movers += [e for e in self.enemies if not e["uid"].isascii() and e.get("isHide")]
                for k, e in enumerate(movers[: self.cells]):
                    col, row = spare[k % len(spare)]
                    e["aiType"] = "到指定点"
                    e["aiArgs"] = {"fixRow": row, "fixCol": col}
                assert len(movers) >= self.cells, self.index
        if self.targets:
            lead = self.players[0]["uid"]
            movers = [e for e in self.enemies if not e["uid"].isascii() and "aiArgs" not in e]
            for e in movers[: self.targets]:
                e["aiType"] = "攻击武将"
                e["aiArgs"] = {"fixTarget": lead}
            assert len(movers) >= self.targets, self.index

    # ---- texts ----

    def lead(self):
        return self.players[0]["uid"]

    def foe(self):
        visible = [e for e in self.enemies if e["uid"].isascii() and not e.get("isHide")]
        return visible[0]["uid"] if visible else None

    def key_uid(self):
        return next((e["uid"] for e in self.enemies if e.get("isKeyGeneral")), None)

    def win_text(self, goal_lines, lose_lines, limit):
        nums = "一二三四五"
        lines = ["胜利条件"]
        lines += [f"{nums[i]}、{g}" for i, g in enumerate(goal_lines)]
        lines += ["", "失败条件"]
        lose = lose_lines + [f"回合数超过{limit}。"]
        lines += [f"{nums[i]}、{g}" for i, g in enumerate(lose)]
        return "\n".join(lines)

    def condition(self):
        goals = ["歼灭所有敌军。"]
        if self.index == "03":
            goals = [f"击败{self.key_uid()}。"]
        elif self.index == "09":
            goals = ["友军撤至北方出口。", "歼灭所有敌军。"]
        elif self.index == "15":
            goals = ["占领要塞。", "歼灭所有敌军。"]
        loses = [f"{self.lead()}阵亡。"]
        if self.index == "09":
            loses.append(f"{self.friends[0]['uid']}阵亡。")
        limit = 20 if self.index in ("00", "04") else self.rounds
        return cmd("BattleWinCondition", self.win_text(goals, loses, limit))

    def goal(self):
        if self.index == "03":
            return f"击败{self.key_uid()}！"
        if self.index == "09":
            return "掩护友军撤至北方出口！"
        if self.index == "15":
            return "攻占要塞！"
        return "歼灭所有敌军！"

    def staging(self):
        lead, foe = self.lead(), self.foe()
        block = [cmd("Dialog", lead, "敌军就在前方，众将随我出击！")]
        if foe:
            block += [cmd("FaceToFace", foe, lead), cmd("Dialog", foe, "来得正好，今日便叫你有来无回！")]
        block.append(cmd("Dialog", lead, "休要猖狂，看我破你阵势！"))
        return block

    # ---- openings ----

    def tail(self, var=True):
        """The common end of an opening: condition, goal, battle flag, menu."""
        out = [self.condition(), cmd("ShowBattleWinCondition", self.goal())]
        if var:
            out.append(cmd("VarSet", f"Var5{self.index}", True))
        out.append(cmd("ShowMenu", True))
        return out

    def opening(self):
        i = self.index
        lead, foe = self.lead(), self.foe()
        if i == "00":
            return [cmd("Delay", 5), cmd("PlayMusic", "Track8"), self.condition(), cmd("VarSet", "Var500", True),
                    cmd("ShowMenu", True)]
        if i == "03":
            key = self.key_uid()
            runners = [self.enemy_at(28, r) for r in (10, 11, 12)]
            block = [
                cmd("GeneralAction", key, "prepareAttack"),
                cmd("Dialog", key, "雨夜之中，谁敢闯我营寨？"),
                cmd("Dialog", lead, "我等只求突围，挡路者死！"),
                cmd("FaceToFace", key, lead),
                cmd("Dialog", key, "好大的口气，给我拿下！"),
                cmd("Dialog", runners[0], "这雨太大了，我们先撤吧……"),
                cmd("FaceToFace", runners[0], key),
                cmd("Dialog", key, "临阵脱逃者斩！"),
                cmd("GeneralAction", runners[0], "defense"),
                cmd("Dialog", runners[0], "快跑！"),
                cmd("GeneralChangeDirection", runners[0], "left"),
                cmd("GeneralsDisappear", ["enemy"], 28, 10, 28, 12),
            ]
            return [cmd("PlayMusic", "Track6"), block] + self.tail()[:2] + [
                cmd("HighlightGeneral", key), cmd("VarSet", "Var503", True), cmd("ShowMenu", True)]
        if i == "04":
            g1, g2 = [e["uid"] for e in self.enemies if not e["uid"].isascii()][:2]
            block = [
                cmd("GeneralAction", lead, "dizzy"),
                cmd("Dialog", g1, "抓住他了！这小子跑不掉了！"),
                cmd("GeneralAction", lead, "defense"),
                cmd("Dialog", lead, "想抓我？没那么容易！"),
                cmd("GeneralAction", g2, "prepareAttack"),
                cmd("Dialog", g2, "兄弟们一起上！"),
                cmd("GeneralAction", lead, "stand"),
                cmd("Dialog", lead, "来吧，让你们见识我的厉害！"),
            ]
            return [cmd("PlayMusic", "Track3"), block, self.condition(), cmd("ShowBattleWinCondition", "歼灭所有敌军！"),
                    cmd("VarSet", "Var11", False), cmd("ShowMenu", True)]
        if i == "08":
            a, b = self.enemies[0]["uid"], self.enemies[1]["uid"]
            block = [cmd("FaceToFace", a, lead)]
            lines = [(a, "什么人？竟敢夜闯北关！"), (lead, "取你关隘之人！"), (b, "将军，敌军不多，一鼓可破！"),
                     (a, "传令，全军迎敌！"), (lead, "趁敌未稳，速速进攻！"), (b, "放箭！放箭！"),
                     (a, "守住关口，不许后退！"), (lead, "冲过去！"), (b, "挡住他们！")]
            actors = [a, lead, b, a, lead, b]
            acts = ["prepareAttack", "prepareAttack", "defense", "doubleAttack", "stand", "stand"]
            for k, (who, line) in enumerate(lines):
                block.append(cmd("Dialog", who, line))
                if k < 6:
                    block.append(cmd("GeneralAction", actors[k], acts[k]))
            return [cmd("PlayMusic", "Track5"), block, self.condition(), cmd("ShowBattleWinCondition", "歼灭所有敌军！"),
                    cmd("VarSet", "Var508", True), cmd("ShowMenu", True)]
        if i == "09":
            f = self.friends[0]["uid"]
            block = [cmd("GeneralAction", f, "dizzy"), cmd("Dialog", f, "追兵太多，我军快撑不住了……"),
                     cmd("FaceToFace", lead, f), cmd("Dialog", lead, "将军莫慌，我来接应！"),
                     cmd("Dialog", f, "多谢！北方出口便是生路。"), cmd("Dialog", lead, "我替你断后，速往北走！"),
                     cmd("Dialog", foe, "休想逃走！"), cmd("FaceToFace", foe, lead), cmd("Dialog", foe, "一个也别放过！"),
                     cmd("Dialog", lead, "有我在此，谁敢上前！"), cmd("GeneralAction", lead, "prepareAttack"),
                     cmd("Dialog", f, "全军向北撤退！"), cmd("Dialog", foe, "给我追！"), cmd("Dialog", lead, "来吧！"),
                     cmd("Dialog", f, "一定要活着出去。"), cmd("Dialog", lead, "放心，我随后就到。")]
            return [cmd("PlayMusic", "Track7"), block] + self.tail()[:2] + [
                cmd("HighlightGeneral", f), cmd("HighlightRange", 17, 1, 20, 1, False), cmd("VarSet", "Var509", True),
                cmd("ShowMenu", True)]
        if i == "10":
            fires = [(8, 6), (9, 5), (9, 6), (10, 5), (9, 7), (10, 6), (9, 8), (10, 7), (11, 6), (12, 6), (10, 13),
                     (11, 14), (11, 13), (12, 14), (12, 13), (12, 12), (13, 13), (21, 14), (21, 13), (20, 14), (21, 12),
                     (20, 13), (19, 14), (20, 12), (19, 13), (20, 11), (19, 12), (18, 13), (19, 5), (20, 6), (18, 5),
                     (19, 6), (20, 7), (17, 6), (18, 6), (19, 7), (20, 8)]
            return [[cmd("AddFire", c, r) for c, r in fires], cmd("PlayMusic", self.music), self.staging()] + self.tail()
        if i == "14":
            return [cmd("PlayMusic", "Track3"), [cmd("Dialog", lead, "好大的雪，敌军竟在此处设伏。"),
                                                  cmd("Dialog", foe, "冻死你们之前，先尝尝我的刀！")],
                    cmd("PlayMusic", "Track5")] + self.tail()
        if i == "15":
            block = [cmd("FaceToFace", lead, foe), cmd("Dialog", lead, "拿下这座要塞，大军便可长驱直入。"),
                     cmd("Dialog", foe, "要塞坚固，你们休想踏进一步！")]
            return [cmd("PlayMusic", "Track7"), block] + self.tail()[:2] + [
                cmd("HighlightRange", 30, 19, 30, 19, False), cmd("VarSet", "Var515", True), cmd("ShowMenu", True)]
        if i == "19":
            block = [cmd("Dialog", lead, "这村子静得出奇……"), cmd("FaceToFace", foe, lead),
                     cmd("Dialog", foe, "等你多时了！"), cmd("Dialog", lead, "果然有埋伏，众将小心！")]
            return [cmd("PlayMusic", "Track3"), block] + self.tail()
        if i == "20":
            block = [cmd("GeneralAction", lead, "circle"), cmd("Dialog", lead, "五将齐心，定能破此阵！"),
                     cmd("Dialog", foe, "区区五人，也敢来闯我大阵？")]
            return [cmd("PlayMusic", "Track3"), block] + self.tail()
        if i in ("30", "31", "33", "52"):
            return self.equip_opening()
        return [cmd("PlayMusic", self.music), self.staging()] + self.tail()

    def equip_opening(self):
        i = self.index
        named = [e["uid"] for e in self.enemies if e["uid"].isascii()]
        d = "默认装备"
        if i == "30":
            equips = [cmd("GeneralEquipsSet", named[0], d, 0, "铁铠", 0, d),
                      cmd("GeneralEquipsSet", named[1], d, 0, d, 0, "六韬"),
                      cmd("GeneralEquipsSet", named[2], d, 0, d, 0, "铁盔")]
            gates = [cmd("AddObstacle", f"Gate-{g}", True, "城门", c, r)
                     for g, (c, r) in zip((39, 41, 43, 45), ((8, 5), (8, 6), (15, 13), (16, 13)))]
            return [equips] + gates + [cmd("PlayMusic", self.music), self.staging()] + self.tail()
        if i == "31":
            equips = [cmd("GeneralEquipsSet", named[0], d, 0, d, 0, "三略"),
                      cmd("GeneralEquipsSet", named[1], d, 0, d, 0, "琥珀指环")]
            block = [cmd("FaceToFace", self.lead(), self.foe()), cmd("Dialog", self.foe(), "雪原之上，便是你的葬身之地！"),
                     cmd("Dialog", self.lead(), "速战速决，不可恋战！")]
            return [equips, cmd("PlayMusic", "Track5"), block] + self.tail()
        if i == "33":
            equips = [cmd("GeneralEquipsSet", named[0], d, 0, d, 0, "六韬"),
                      cmd("GeneralEquipsSet", named[1], d, 0, "铜铠", 0, d),
                      cmd("GeneralEquipsSet", named[2], d, 0, "战斗服", 0, d)]
            return [equips, cmd("PlayMusic", self.music), self.staging()] + self.tail()
        # "52": the four copies of one general share one equipment.
        equips = [cmd("GeneralEquipsSet", f"{self.copy_of}{k}", "大剑", 0, "铁铠", 0, "三略") for k in range(1, 5)]
        block = [cmd("Dialog", self.lead(), "雨中似有人影晃动……"), cmd("Dialog", self.lead(), "众将小心，敌军就藏在雨幕之中！")]
        return [equips, cmd("PlayMusic", self.music), block] + self.tail()

    def enemy_at(self, col, row):
        for idx, cell in self.starts["enemyAIBegin"].items():
            if cell == (col, row):
                return self.enemies[idx]["uid"]
        raise SystemExit(f"s_plot{self.index}: no enemy start at ({col}, {row})")

    # ---- event blocks ----

    def blocks(self):
        i = self.index
        lead = self.lead()
        out = []
        wave_vars = []
        hidden_enemies = [e["uid"] for e in self.enemies if e.get("isHide")]
        if i == "00":
            f = [e["uid"] for e in self.friends]
            out.append([
                cmd("RoundsTest", 1, "="), cmd("SideTest", "敌军阶段"), var_test(false=["Var11"]),
                [cmd("GeneralShow", f[0]), cmd("GeneralShow", f[1]), cmd("GeneralShow", f[2]),
                 cmd("Dialog", f[0], "贼兵在此作乱，随我来！"), cmd("Dialog", f[1], "是！"),
                 cmd("Dialog", f[2], "前面好像有人被围住了。"), cmd("Dialog", f[0], "先救人，再破贼！"),
                 cmd("Dialog", f[1], "遵命！"),
                 cmd("RoleMove", f[0], "down", 12, 3), cmd("RoleMove", f[1], "down", 11, 3),
                 cmd("RoleMove", f[2], "down", 10, 3), cmd("VarSet", "Var11", True)]])
            # The player's two units come out with their rescuers.
            out.append([var_test(true=["Var11"], false=["Var12"]),
                        [cmd("GeneralShow", self.players[0]["uid"]), cmd("GeneralShow", self.players[1]["uid"]),
                         cmd("Dialog", lead, "多谢相救！我也来助一臂之力！"), cmd("VarSet", "Var12", True)]])
        if hidden_enemies:
            all_hidden = len(hidden_enemies) == len(self.enemies)
            waves = [hidden_enemies[: (len(hidden_enemies) + 1) // 2], hidden_enemies[(len(hidden_enemies) + 1) // 2:]] \
                if all_hidden and len(hidden_enemies) > 1 else [hidden_enemies]
            for w, uids in enumerate(waves):
                var = f"Var{20 + w}"
                wave_vars.append(var)
                round_no = 1 if all_hidden and w == 0 else (5 if all_hidden else 4)
                speaker = uids[0]
                show = [cmd("GeneralShow", u) for u in uids]
                line = "伏兵杀出！" if w == 0 and all_hidden else "敌军援兵到了！"
                body = show + [cmd("Dialog", speaker, "杀啊！"), cmd("Tip", line), cmd("VarSet", var, True)]
                out.append([cmd("RoundsTest", round_no, ">="), var_test(false=[var]), body])
                # When the field is cleared early, the wave comes at once.
                if round_no > 1:
                    out.append([cmd("BattleWinTest"), var_test(false=[var]), json.loads(json.dumps(body))])
        hidden_friends = [e["uid"] for e in self.friends or [] if e.get("isHide") and e["uid"] not in
                          [p["uid"] for p in self.players]]
        if hidden_friends and i != "00":
            body = [cmd("GeneralShow", u) for u in hidden_friends]
            body += [cmd("Dialog", hidden_friends[0], "援军到了，我们来助你！"), cmd("VarSet", "Var22", True)]
            out.append([cmd("RoundsTest", 3, ">="), var_test(false=["Var22"]), body])
        key = self.key_uid()
        win = [cmd("Dialog", lead, "我军大获全胜！"), cmd("VarSet", f"Var3{i}", True), cmd("BattleOver"),
               cmd("VarSet", "Var0", True)]
        if i == "03":
            # The goal is the key general: his fall ends the battle.
            out.append([cmd("GeneralPropTest", key, "HPCur", 0, "="), var_test(false=["Var0"]),
                        [cmd("Dialog", lead, "敌将已败，趁势突围！")] + win[1:]])
        elif key:
            out.append([cmd("GeneralPropTest", key, "HPCur", 0, "="), var_test(false=["Var30"]),
                        [cmd("Dialog", lead, "敌将已被击败，乘胜追击！"), cmd("VarSet", "Var30", True)]])
        if i == "09":
            out.append([cmd("EnterRangeTest", ["friend"], 17, 1, 20, 1), var_test(false=["Var0"]),
                        [cmd("Dialog", self.friends[0]["uid"], "终于脱险了，多谢相救！")] + win[1:]])
        if i == "15":
            out.append([cmd("EnterTileTest", ["player"], 30, 19), var_test(false=["Var0"]),
                        [cmd("Dialog", lead, "要塞已被我军攻占！")] + win[1:]])
        out.append([cmd("BattleWinTest"), var_test(true=wave_vars or None, false=["Var0"]), win])
        lose = [cmd("Tip", "主将阵亡，战斗失败"), cmd("BattleOver"), cmd("BattleLose"), cmd("VarSet", "Var1", True)]
        out.append([cmd("BattleLoseTest"), var_test(false=["Var1"]), lose])
        if i == "09":
            f = self.friends[0]["uid"]
            out.append([cmd("GeneralPropTest", f, "HPCur", 0, "="), var_test(false=["Var1"]),
                        [cmd("Tip", "友军主将阵亡，战斗失败")] + lose[1:]])
        out.append([cmd("RoundsTest", self.rounds + 1, ">="), var_test(false=["Var2"]),
                    [cmd("Tip", "回合数已尽，战斗失败"), cmd("BattleOver"), cmd("BattleLose"), cmd("VarSet", "Var2", True)]])
        return out

    def script(self):
        self.build_players()
        self.build_friends()
        self.build_enemies()
        self.give_items()
        self.give_ai_args()
        prepare = {
            "battleName": NAMES[self.index],
            "levelAdd": self.level_add,
            "mapId": f"{self.map_no}.tmx",
            "maxRounds": self.rounds,
            "weatherStart": WEATHER[self.pattern],
            "weatherType": [self.prevailing],
            "playerGeneralList": self.players,
            "enemyGeneralList": self.enemies,
        }
        if self.friends is not None:
            prepare["friendGeneralList"] = self.friends
        return {"battlePrepare": prepare, "battleStartPlot": self.opening(), "battleMiddlePlot": self.blocks()}


# ---- output in the layout of the hand-written scripts ----

def flat(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def is_item_list(v):
    return isinstance(v, list) and v and all(isinstance(x, (dict, list)) for x in v)


def emit(v, indent):
    pad = "  " * indent
    if isinstance(v, dict) and (indent == 0 or "battleName" in v):
        parts = [f'{pad}  {json.dumps(k, ensure_ascii=False)}: {emit(x, indent + 1).lstrip()}' for k, x in v.items()]
        return pad + "{\n" + ",\n".join(parts) + "\n" + pad + "}"
    if is_item_list(v):
        parts = [emit(x, indent + 1) for x in v]
        return pad + "[\n" + ",\n".join(parts) + "\n" + pad + "]"
    return pad + flat(v)


def main():
    pool = general_names()
    for index in BATTLES:
        text = emit(Battle(index, list(pool)).script(), 0) + "\n"
        with open(os.path.join(PLOTS, f"s_plot{index}.json"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
