#!/usr/bin/env python3
"""Writes the tracing practice package scene (assets/packages/bihuamiaohong) and its stroke
narration (assets/narration/bihuamiaohong.json) from the lesson list and the stroke guides."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")

TABS = [
    ("单韵母", ["a", "o", "e", "i", "u", "v"]),
    ("声母", ["b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "z", "c", "s", "zh", "ch",
              "sh", "r", "y", "w"]),
    ("复韵母", ["ai", "ei", "ui", "ao", "ou", "iu", "ie", "ve", "er"]),
    ("鼻韵母", ["an", "en", "in", "un", "vn", "ang", "eng", "ing", "ong"]),
    ("整体认读", ["zhi", "chi", "shi", "ri", "zi", "ci", "si", "yi", "wu", "yu", "ye", "yue", "yuan", "yin", "yun",
                "ying"]),
]
VERSION = 3  # the package's version: one more whenever what it holds changes
ORDINALS = ["一", "二", "三", "四", "五", "六", "七", "八", "九", "十"]
SHOWN = {"v": "ü"}


def shown(key):
    return "".join(SHOWN.get(c, c) for c in key)


def guide(letter):
    with open(os.path.join(ASSETS, "builtin", "strokes", letter + ".json"), encoding="utf-8") as f:
        return json.load(f)


WAYS = [  # (name, phrase, heading, where a bend goes on to)
    ("down", "从上往下", (0, -1), "往下"), ("up", "从下往上", (0, 1), "往上"), ("right", "从左往右", (1, 0), "往右"),
    ("left", "从右往左", (-1, 0), "往左"), ("downleft", "斜着往左下", (-0.7, -0.7), "往左下"),
    ("downright", "斜着往右下", (0.7, -0.7), "往右下"), ("upright", "斜着往右上", (0.7, 0.7), "往右上"),
    ("upleft", "斜着往左上", (-0.7, 0.7), "往左上")]
CORNER = math.radians(70)  # a turn sharper than this between two guide steps is a corner
HEAD = 0.3                 # how much of a piece, in x-heights, says which way it first goes


def length_of(points):
    return sum(math.dist(points[i], points[i + 1]) for i in range(len(points) - 1))


def way(points):
    """The way a piece of a stroke first goes: the nearest of WAYS to its first HEAD x-heights
    (of its last ones, given the piece backwards)."""
    at, run = points[-1], 0.0
    for i in range(len(points) - 1):
        run += math.dist(points[i], points[i + 1])
        if run >= HEAD:
            at = points[i + 1]
            break
    dx, dy = at[0] - points[0][0], at[1] - points[0][1]
    n = math.hypot(dx, dy) or 1
    return max(WAYS, key=lambda w: (dx * w[2][0] + dy * w[2][1]) / n / math.hypot(*w[2]))


def last_way(points):
    """The way a piece ends going."""
    name, _, (hx, hy), _ = way(points[::-1])
    return next(w for w in WAYS if w[2] == (-hx, -hy))


def pieces(points):
    """The stroke split at its corners."""
    out, start = [], 0
    for i in range(1, len(points) - 1):
        a = math.atan2(points[i][1] - points[i - 1][1], points[i][0] - points[i - 1][0])
        b = math.atan2(points[i + 1][1] - points[i][1], points[i + 1][0] - points[i][0])
        turn = abs((b - a + math.pi) % (2 * math.pi) - math.pi)
        if turn > CORNER:
            out.append(points[start:i + 1])
            start = i
    out.append(points[start:])
    return out


def motion(points):
    """A short Chinese phrase for how a stroke runs (grid units): each piece between corners by the
    way it first goes, a curved one bending on."""
    length = length_of(points)
    if len(points) <= 2 or length < 0.2:
        return "dot", "点一个点"
    if math.dist(points[0], points[-1]) < 0.25 * length:
        return "round", "画一个圈"
    names, phrases = [], []
    for k, piece in enumerate(pieces(points)):
        first, last = way(piece), last_way(piece)
        again = "" if k == 0 else "再"
        if k > 0 and first[0] == last[0] and length_of(piece) > 1.2 * math.dist(piece[0], piece[-1]):
            names.append("bend")  # a bow after a corner: which way it starts is said by the corner
            phrases.append("再弯一弯")
        elif first[0] != last[0] and length_of(piece) > 1.1 * math.dist(piece[0], piece[-1]):
            names.append(first[0] + "_" + last[0])
            phrases.append(again + first[1] + "，再弯着" + last[3])
        elif length_of(piece) > 1.2 * math.dist(piece[0], piece[-1]):
            names.append(first[0] + "_bend")
            phrases.append(again + first[1] + "，再弯一弯")
        else:
            names.append(first[0])
            phrases.append(again + first[1])
    return "_".join(names), "，".join(phrases)


def rect(pos=(0, 0), size=(100, 100), **kw):
    r = {"position": list(pos), "size": list(size)}
    r.update(kw)
    return r


def text(s, size, color="#3A2A10", font=None):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "raycastTarget": False}
    if font:
        t["font"] = font
    return t


def button(target, method, arg=None, component=None):
    call = {"target": {"ref": target}, "method": method}
    if arg is not None:
        call["arg"] = arg
    if component:
        call["component"] = component
    return call


UNIT = 3.0       # world units (100 px each) an x-height spans: letters at least 300 px high
BASELINE = -1.6  # where the letters stand
GAP = 0.3        # between the letters of a sound, in x-heights
REACH = 0.28     # how far the finger may be off a guide point, in x-heights
INK = "#E53935"


def line(name, points, width, color, order=0, **kw):
    r = {"type": "LineRenderer", "positions": [[round(x, 3), round(y, 3), 0] for x, y in points],
         "startWidth": width, "endWidth": kw.pop("end_width", width), "startColor": color,
         "endColor": kw.pop("end_color", color), "sortingOrder": order}
    r.update(kw)
    return {"name": name, "components": [r]}


def four_lines(left, right, heights):
    """The four-line writing grid under the letters, the baseline stronger."""
    top, x_height, base, bottom = (BASELINE + h * UNIT for h in heights)
    rules = [line("line%d" % (k + 1), [(left, y), (right, y)], 0.05 if k != 2 else 0.08,
                  "#90CAF9" if k != 2 else "#64B5F6", -55) for k, y in enumerate((top, x_height, base, bottom))]
    return {"name": "fourLines", "children": rules}


def template(key, lines, lesson_of):
    letters = list(key)
    guides = [guide(c) for c in letters]
    total = sum(g["width"] for g in guides) + GAP * (len(guides) - 1)
    assert total * UNIT <= 17.4, key + " is too wide for the window"
    x = -total * UNIT / 2
    strokes = []
    for g in guides:
        for s in g["strokes"]:
            strokes.append([(x + px * UNIT, BASELINE + py * UNIT) for px, py in s])
        x += (g["width"] + GAP) * UNIT
    margin = 0.9
    grid = four_lines(-total * UNIT / 2 - margin, total * UNIT / 2 + margin, guides[0]["lines"])
    path = "templates/zimu_" + key
    guide_objs, bihua, groups, route, audio = [], [], [], [], []
    for k, pts in enumerate(strokes):
        guide_objs.append(line("guide%d" % (k + 1), pts, 0.62, "#D7CCC8", -40))
        stroke = line("bihua%d" % (k + 1), pts, 0.36, INK, -30)
        stroke["components"] = [
            {"type": "Animator", "states": [{"name": "draw", "length": 1}]},
            {"type": "Button", "onClick": [button(path, "Next", component="pinyin.bihuamiaohong.Event"),
                                           button(path, "nextBiHua", component="drawController")]}] + stroke["components"]
        bihua.append(stroke)
        # The writing controller's point group stays empty: the page's finger follower reads the
        # stroke's points, numbered in order, from "route" (no colliders to overlap).
        groups.append({"name": "g"})
        route.append({"name": "s%d" % (k + 1), "children": [
            {"name": str(i), "transform": {"position": [round(px, 3), round(py, 3), 0]}}
            for i, (px, py) in enumerate(pts)]})
        kind, phrase = motion([((px - pts[0][0]) / UNIT, (py - pts[0][1]) / UNIT) for px, py in pts])
        name = "s%d_%s" % (k + 1, kind)
        lines[name] = "第%s笔，%s" % (ORDINALS[min(k, len(ORDINALS) - 1)], phrase)
        audio.append({"name": "n%d" % (k + 1), "components": [
            {"type": "AudioSource", "clip": "narration/bihuamiaohong/" + name, "playOnAwake": False}]})
    intro = "intro_" + key
    lines[intro] = "我们来描 %s，先看红点在哪里。" % shown(key)
    voices = [{"name": n, "components": [{"type": "AudioSource", "clip": "narration/bihuamiaohong/" + c,
                                           "playOnAwake": False}]}
              for n, c in (("intro", intro), ("good", "good"), ("done", "done"), ("again", "again"))]
    dot = [(0, 0), (0.01, 0)]
    # Drawn around the marker's own place, where the finger is to start (or go on).
    marker = {"name": "marker", "active": False, "children": [
        line("way", dot, 0.22, "#EF9A9A", -20, end_width=0.1, useWorldSpace=False),
        line("head", [(0, 0), (0.01, 0), (0.02, 0)], 0.14, "#E57373", -19, useWorldSpace=False),
        line("dot", dot, 0.75, INK, -10, useWorldSpace=False)]}
    demo = {"name": "demo", "active": False, "children": [
        line("ink", strokes[0], 0.36, "#FFB74D", -25),
        line("dot", dot, 0.6, "#FB8C00", -5)]}
    return {"name": "zimu_" + key, "active": False,
            "components": [{"type": "drawController"}, {"type": "pinyin.bihuamiaohong.Event"},
                           {"type": "pinyin.bihuamiaohong.Trace", "reach": round(REACH * UNIT, 3)}],
            "children": [grid, {"name": "guides", "children": guide_objs}, {"name": "bihua_list", "children": bihua},
                         {"name": "position", "children": groups}, {"name": "route", "children": route},
                         {"name": "Audio", "children": audio},
                         {"name": "Voice", "children": voices}, marker, demo]}


CELL = (170, 150)


def entry(key, lesson):
    face = lambda name, colour, label, at=(0, 0): {
        "name": name, "rect": rect((0, 0), CELL),
        "components": [{"type": "Image", "color": colour, "sprite": "art/scenes/button_small"}, {"type": "Button"}],
        "children": [{"name": "Text", "rect": rect(at, (CELL[0] - 10, CELL[1] - 50 if at != (0, 0) else CELL[1])),
                      "components": [label]}]}
    # The lock sits above the two lines that name the lesson, clear of them.
    locked = face("locked", "#D7CCC8", text("学完%s\n就能描" % lesson, 24, "#5D4037"), (0, -20))
    locked["children"].append({"name": "lock", "rect": rect((0, 46), (40, 40)),
                               "components": [{"type": "Image", "sprite": "art/emoji/locked", "raycastTarget": False}]})
    opened = face("open", "#FFD166", text(shown(key), 64, "#3A2A10", "letters"))
    return {"name": key, "rect": rect(size=CELL), "children": [locked, opened]}


def main():
    lines = {"tip": "这个字母还没有解锁，先去学这一课吧。", "board": "在框里随便画一画吧。",
             "enter": "选一个字母，跟着红点描一描吧。", "good": "描对了，真棒！", "done": "全都描完了，你真棒！",
             "again": "从红点开始，跟着箭头描哦。"}
    order = [k for _, keys in TABS for k in keys]
    lesson_names = {}
    # Lessons are package folders ("01a") or lesson files ("12l.json").
    for folder in ("packages", "lessons"):
        for n in sorted(os.listdir(os.path.join(ASSETS, folder))):
            n = n[:-5] if n.endswith(".json") else n
            if n[:2].isdigit():
                lesson_names[n[2:]] = n
    pages, tabs, refs = [], [], []
    for t, (title, keys) in enumerate(TABS):
        cells = []
        for i, k in enumerate(keys):
            col, row = i % 8, i // 8
            e = entry(k, "第%d课 %s" % (int(lesson_names[k][:2]), shown(k)))
            e["rect"]["position"] = [-665 + col * 190, 100 - row * 175]
            cells.append(e)
            refs.append({"ref": "page/grid/zm/tab%d/%s" % (t, k)})
        pages.append({"name": "tab%d" % t, "rect": rect(size=(1920, 1080)), "children": cells})
        tabs.append({"name": "type%d" % t, "rect": rect((-640 + t * 320, 360), (300, 100)),
                     "components": [{"type": "Image", "color": "#FFB74D", "sprite": "art/scenes/button_small"},
                                    {"type": "Button", "onClick": [button("page/grid", "dianji", t)]}],
                     "children": [{"name": "Text", "rect": rect(size=(300, 100)), "components": [text(title, 40)]}]})
    templates = [template(k, lines, lesson_names[k]) for k in order]
    grid = {"name": "grid", "rect": rect(size=(1920, 1080)),
            "components": [{"type": "pinyin.bihuamiaohong.Btn", "Button": refs, "FreeNumber": 6,
                            "close": {"ref": "page/close"}, "Tip": {"ref": "page/Tip"}},
                           {"type": "pinyin.bihuamiaohong.Types_Top", "zm": {"ref": "page/grid/zm"},
                            "types": {"ref": "page/grid/types"}}],
            "children": [{"name": "title", "rect": rect((0, 470), (900, 100)), "components": [text("描红练习", 60)]},
                         {"name": "zm", "rect": rect(size=(1920, 1080)), "children": pages},
                         {"name": "types", "rect": rect((0, -95), (1920, 1080)), "children": tabs},
                         {"name": "boardBtn", "rect": rect((800, 470), (220, 100)),
                          "components": [{"type": "Image", "color": "#81C784", "sprite": "art/scenes/button_small"},
                                         {"type": "Button", "onClick": [
                                             button("page/grid", "closeThis", component="pinyin.bihuamiaohong.Btn"),
                                             button("page", "gameObjectSetAciveTrue", {"ref": "board"}, component="_Timeline")]}],
                          "children": [{"name": "Text", "rect": rect(size=(220, 100)), "components": [text("画板", 44)]}]}]}
    page = {"name": "page", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Canvas", "sortingOrder": 1}, {"type": "openScenseByName"}, {"type": "_Timeline"},
                           {"type": "AudioSource", "clip": "narration/bihuamiaohong/enter"}],
            "children": [grid,
                         {"name": "close", "rect": rect((-820, 470), (220, 100)),
                          "components": [{"type": "Image", "color": "#F8BBD0", "sprite": "art/scenes/button_small"},
                                         {"type": "Button", "onClick": [button("page", "openScense", "pinyin_map")]}],
                          "children": [{"name": "Text", "rect": rect(size=(220, 100)), "components": [text("返回", 44)]}]},
                         {"name": "Tip", "rect": rect((0, 0), (900, 420)),
                          "components": [{"type": "Image", "sprite": "art/scenes/panel"},
                                         {"type": "AudioSource", "clip": "narration/bihuamiaohong/tip"}],
                          "children": [{"name": "Text", "rect": rect((0, 60), (800, 200)),
                                        "components": [text(lines["tip"], 44)]},
                                       {"name": "ok", "rect": rect((0, -120), (220, 100)),
                                        "components": [{"type": "Image", "color": "#FFD166",
                                                        "sprite": "art/scenes/button_small"},
                                                       {"type": "Button", "onClick": [
                                                           button("page/grid", "closeTip",
                                                                  component="pinyin.bihuamiaohong.Btn")]}],
                                        "children": [{"name": "Text", "rect": rect(size=(220, 100)),
                                                      "components": [text("知道了", 44)]}]}]}]}
    window = {"name": "window", "components": [
        {"type": "pinyin.bihuamiaohong.Game", "zimuPerfabAll": [{"ref": "templates/zimu_" + k} for k in order],
         "gameWindow": {"ref": "letter"}}],
        "children": [{"name": "frame", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                      "components": [{"type": "Canvas", "sortingOrder": 2}],
                      "children": [{"name": "title", "rect": rect((0, 470), (1200, 100)),
                                    "components": [text("跟着红点，一笔一笔描", 52)]},
                                   {"name": "back", "rect": rect((-820, 470), (220, 100)),
                                    "components": [{"type": "Image", "color": "#F8BBD0",
                                                    "sprite": "art/scenes/button_small"},
                                                   {"type": "Button", "onClick": [
                                                       button("window", "CloseGameObject",
                                                              component="pinyin.bihuamiaohong.Game")]}],
                                    "children": [{"name": "Text", "rect": rect(size=(220, 100)),
                                                  "components": [text("换一个", 40)]}]}]}]}
    box = [[-7, 3.6, 0], [7, 3.6, 0], [7, -4, 0], [-7, -4, 0]]
    board = {"name": "board", "active": False,
             "components": [{"type": "huaxian", "target": {"ref": "board/pen"}, "parentObj": {"ref": "board/lines"},
                             "posiObj": {"ref": "board/box"}, "padding": 0},
                            ],
             "children": [{"name": "box", "rect": rect((0, -0.2), (14, 7.6)), "components": [
                 {"type": "LineRenderer", "positions": box, "loop": True, "startWidth": 0.08, "endWidth": 0.08,
                  "startColor": "#8D6E63", "endColor": "#8D6E63"}]},
                          {"name": "pen", "active": False, "components": [
                              {"type": "LineRenderer", "startWidth": 0.2, "endWidth": 0.2}]},
                          {"name": "lines"},
                          {"name": "ui", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                           "components": [{"type": "Canvas", "sortingOrder": 2}],
                           "children": [
                               {"name": "title", "rect": rect((0, 470), (1000, 100)),
                                "components": [text(lines["board"], 48)]},
                               {"name": "clear", "rect": rect((820, 470), (220, 100)),
                                "components": [{"type": "Image", "color": "#FFD166",
                                                "sprite": "art/scenes/button_small"},
                                               {"type": "Button", "onClick": [
                                                   button("board", "Clear", component="huaxian")]}],
                                "children": [{"name": "Text", "rect": rect(size=(220, 100)),
                                              "components": [text("擦掉", 44)]}]},
                               {"name": "back", "rect": rect((-820, 470), (220, 100)),
                                "components": [{"type": "Image", "color": "#F8BBD0",
                                                "sprite": "art/scenes/button_small"},
                                               {"type": "Button", "onClick": [
                                                   button("board", "Clear", component="huaxian"),
                                                   button("page", "gameObjectSetAciveFalse", {"ref": "board"}, component="_Timeline"),
                                                   button("page/grid", "openThis",
                                                          component="pinyin.bihuamiaohong.Btn")]}],
                                "children": [{"name": "Text", "rect": rect(size=(220, 100)),
                                              "components": [text("返回", 44)]}]}]}]}
    scene = {"name": "bihuamiaohong", "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "background": "#FFF8E1"}]},
        page, window, {"name": "letter"}, board, {"name": "templates", "children": templates}]}
    out = os.path.join(ASSETS, "packages", "bihuamiaohong")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "bihuamiaohong.scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    with open(os.path.join(out, "package.json"), "w") as f:
        f.write('{"version": %d}\n' % VERSION)
    with open(os.path.join(ASSETS, "narration", "bihuamiaohong.json"), "w", encoding="utf-8") as f:
        json.dump({"lines": dict(sorted(lines.items()))}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
