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
ORDINALS = ["一", "二", "三", "四", "五", "六", "七", "八", "九", "十"]
SHOWN = {"v": "ü"}


def shown(key):
    return "".join(SHOWN.get(c, c) for c in key)


def guide(letter):
    with open(os.path.join(ASSETS, "builtin", "strokes", letter + ".json"), encoding="utf-8") as f:
        return json.load(f)


def motion(points):
    """A short Chinese phrase for how a stroke runs."""
    if len(points) <= 2:
        return "dot", "点一个点"
    (x0, y0), (x1, y1) = points[0], points[-1]
    length = sum(math.dist(points[i], points[i + 1]) for i in range(len(points) - 1))
    chord = math.dist(points[0], points[-1])
    if chord < 0.25 * length:
        return "round", "画一个圈"
    dx, dy = x1 - x0, y1 - y0
    curved = length > 1.25 * chord
    if abs(dy) >= abs(dx):
        base = ("down", "从上往下") if dy < 0 else ("up", "从下往上")
    else:
        base = ("right", "从左往右") if dx > 0 else ("left", "从右往左")
    if curved:
        return base[0] + "_bend", base[1] + "，再弯一弯"
    return base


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


def template(key, lines, lesson_of):
    letters = list(key)
    guides = [guide(c) for c in letters]
    gap = 0.35
    total = sum(g["width"] for g in guides) + gap * (len(guides) - 1)
    unit = min(2.6, 13.0 / total)
    x = -total * unit / 2
    base_y = -1.3
    strokes = []
    for g in guides:
        for s in g["strokes"]:
            strokes.append([(x + px * unit, base_y + py * unit) for px, py in s])
        x += (g["width"] + gap) * unit
    path = "templates/zimu_" + key
    guide_objs, bihua, groups, audio = [], [], [], []
    for k, pts in enumerate(strokes):
        positions = [[round(px, 3), round(py, 3), 0] for px, py in pts]
        guide_objs.append({"name": "guide%d" % (k + 1), "components": [
            {"type": "LineRenderer", "positions": positions, "startWidth": 0.5, "endWidth": 0.5,
             "startColor": "#E0D6CC", "endColor": "#E0D6CC"}]})
        bihua.append({"name": "bihua%d" % (k + 1), "components": [
            {"type": "Animator", "states": [{"name": "draw", "length": 1}]},
            {"type": "Button", "onClick": [button(path, "Next", component="pinyin.bihuamiaohong.Event"),
                                           button(path, "nextBiHua", component="drawController")]},
            {"type": "LineRenderer", "positions": positions, "startWidth": 0.32, "endWidth": 0.32,
             "startColor": "#E53935", "endColor": "#E53935"}]})
        groups.append({"name": "g", "children": [
            {"name": "p", "transform": {"position": [round(px, 3), round(py, 3), 0]},
             "components": [{"type": "CircleCollider2D", "radius": round(0.18 * unit, 3)}, {"type": "drawOnclick"}]}
            for px, py in pts]})
        kind, phrase = motion(pts)
        name = "s%d_%s" % (k + 1, kind)
        lines[name] = "第%s笔，%s" % (ORDINALS[min(k, len(ORDINALS) - 1)], phrase)
        audio.append({"name": "n%d" % (k + 1), "components": [
            {"type": "AudioSource", "clip": "narration/bihuamiaohong/" + name, "playOnAwake": False}]})
    return {"name": "zimu_" + key, "active": False,
            "components": [{"type": "drawController"}, {"type": "pinyin.bihuamiaohong.Event"}],
            "children": [{"name": "guides", "children": guide_objs}, {"name": "bihua_list", "children": bihua},
                         {"name": "position", "children": groups}, {"name": "Audio", "children": audio}]}


def entry(key, lesson):
    face = lambda name, colour, label, size: {
        "name": name, "rect": rect((0, 0), (150, 130)),
        "components": [{"type": "Image", "color": colour, "sprite": "art/scenes/button_small"}, {"type": "Button"}],
        "children": [{"name": "Text", "rect": rect((0, 0), (150, 130)), "components": [label]}]}
    locked = face("locked", "#D7CCC8", text("学完%s\n就能描" % lesson, 24, "#5D4037"), 24)
    locked["children"].append({"name": "lock", "rect": rect((52, 42), (40, 40)),
                               "components": [{"type": "Image", "sprite": "art/emoji/locked", "raycastTarget": False}]})
    opened = face("open", "#FFD166", text(shown(key), 64, "#3A2A10", "letters"), 64)
    return {"name": key, "rect": rect(size=(150, 130)), "children": [locked, opened]}


def main():
    lines = {"tip": "这个字母还没有解锁，先去学这一课吧。", "board": "在框里随便画一画吧。"}
    order = [k for _, keys in TABS for k in keys]
    lesson_names = {}
    for n in sorted(os.listdir(os.path.join(ASSETS, "packages"))):
        if n[:2].isdigit():
            lesson_names[n[2:]] = n
    pages, tabs, refs = [], [], []
    for t, (title, keys) in enumerate(TABS):
        cells = []
        for i, k in enumerate(keys):
            col, row = i % 8, i // 8
            e = entry(k, "第%d课 %s" % (int(lesson_names[k][:2]), shown(k)))
            e["rect"]["position"] = [-630 + col * 180, 180 - row * 160]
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
                         {"name": "types", "rect": rect(size=(1920, 1080)), "children": tabs},
                         {"name": "boardBtn", "rect": rect((800, 470), (220, 100)),
                          "components": [{"type": "Image", "color": "#81C784", "sprite": "art/scenes/button_small"},
                                         {"type": "Button", "onClick": [
                                             button("page/grid", "closeThis", component="pinyin.bihuamiaohong.Btn"),
                                             button("page", "gameObjectSetAciveTrue", {"ref": "board"}, component="_Timeline")]}],
                          "children": [{"name": "Text", "rect": rect(size=(220, 100)), "components": [text("画板", 44)]}]}]}
    page = {"name": "page", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Canvas", "sortingOrder": 1}, {"type": "openScenseByName"}, {"type": "_Timeline"}],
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
                                    "components": [text("跟着红线，一笔一笔描", 52)]},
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
        f.write('{"version": 1}\n')
    with open(os.path.join(ASSETS, "narration", "bihuamiaohong.json"), "w", encoding="utf-8") as f:
        json.dump({"lines": dict(sorted(lines.items()))}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
