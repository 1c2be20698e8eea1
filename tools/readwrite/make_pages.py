#!/usr/bin/env python3
"""Writes the read and write page package (assets/packages/duyidu) and its voices
(assets/narration/duyidu.json, xieyixie.json). Both pages are one scene with a read half and a
write half, in one package: the read page opens it on the read half, the write page on the write
half. Every letter of the runner groups is on both halves, in group order, with its picture
(assets/art/manifest.json) and its sound letters/KEY. The letters are drawn from the stroke guides
(assets/builtin/strokes); the write half checks the child's strokes against the same guides.

    tools/readwrite/make_pages.py [--assets DIR]
"""
import argparse
import importlib.util
import json
import os
import re
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))

CELL = 480  # width of one letter cell on the strip (the strip snaps to it)
VIEW = 4 * CELL  # the strip shows four whole cards at rest, the screen's width
CARD = 400  # a card on the strip
WRITE_W, WRITE_H = 1200, 600  # the write-over picture, in pixels (100 to a world unit)


def runner_letters():
    """Every letter of the runner groups, in group order."""
    spec = importlib.util.spec_from_file_location("make_groups", os.path.join(HERE, "..", "runner", "make_groups.py"))
    groups = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(groups)
    return [k for _, _, keys in groups.GROUPS for k in keys]


def shown(key):
    return key.replace("v", "ü")


# --- pictures -----------------------------------------------------------------------------

def emoji_body(assets, sprite):
    with open(os.path.join(assets, sprite + ".svg"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)">(.*)</svg>', text, re.S)
    return float(m.group(1)), m.group(3)


def guides(assets, key):
    out = []
    for c in key:
        with open(os.path.join(assets, "builtin", "strokes", c + ".json"), encoding="utf-8") as f:
            out.append(json.load(f))
    return out


def letter_paths(gs, left, baseline, unit, gap=0.3):
    """SVG polylines of the letters' strokes: the first letter's left edge at x = left, the
    baseline at y = baseline, unit pixels to a guide unit."""
    paths, x = [], left
    for g in gs:
        for s in g["strokes"]:
            pts = " ".join("{:.1f},{:.1f}".format(x + px * unit, baseline - py * unit) for px, py in s)
            paths.append(pts)
        x += (g["width"] + gap) * unit
    return paths


def letters_width(gs, gap=0.3):
    return sum(g["width"] for g in gs) + gap * (len(gs) - 1)


def polylines(paths, colour, width):
    return ['<polyline points="{}" fill="none" stroke="{}" stroke-width="{:.1f}" stroke-linecap="round" '
            'stroke-linejoin="round"/>'.format(p, colour, width) for p in paths]


def doc(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{b}\n</svg>\n'
            .format(w=w, h=h, b="\n".join(body)))


CARD_COLOURS = ["#FFE0EC", "#FFF1C9", "#DDF4D3", "#D9ECFF", "#EADCFF", "#FFE3D1"]


def card(assets, key, picture, index):
    """A letter card: the picture at the top, the letter under it."""
    grid, body = emoji_body(assets, picture)
    s = 190 / grid
    gs = guides(assets, key)
    top, bottom = gs[0]["lines"][0], gs[0]["lines"][-1]
    unit = min(150 / (top - bottom), 330 / letters_width(gs))
    left = 200 - letters_width(gs) * unit / 2
    baseline = 372 + bottom * unit
    return doc(400, 400, [
        '<rect x="8" y="14" width="384" height="380" rx="48" fill="#C9B79C"/>',
        '<rect x="8" y="6" width="384" height="380" rx="48" fill="{}"/>'.format(CARD_COLOURS[index % 6]),
        '<g transform="translate(105 14) scale({:.4f})">{}</g>'.format(s, body)]
        + polylines(letter_paths(gs, left, baseline, unit), "#3A2A10", 0.17 * unit))


def write_picture(assets, key):
    """The letter to write over: light strokes on the four lines."""
    gs = guides(assets, key)
    lines = gs[0]["lines"]
    unit = min(500 / (lines[0] - lines[-1]), 1080 / letters_width(gs))
    baseline = WRITE_H / 2 + (lines[0] + lines[-1]) / 2 * unit
    left = WRITE_W / 2 - letters_width(gs) * unit / 2
    body = ['<rect x="0" y="0" width="{}" height="{}" rx="36" fill="#FFFFFF"/>'.format(WRITE_W, WRITE_H)]
    for i, y in enumerate(lines):
        body.append('<line x1="30" y1="{y:.1f}" x2="{x2}" y2="{y:.1f}" stroke="{c}" stroke-width="4"/>'.format(
            y=baseline - y * unit, x2=WRITE_W - 30, c="#E57373" if i == 2 else "#90CAF9"))
    body += polylines(letter_paths(gs, left, baseline, unit), "#D7CCC8", 0.2 * unit)
    return doc(WRITE_W, WRITE_H, body)


# --- scene --------------------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), **kw):
    r = {"position": list(pos), "size": list(size)}
    r.update(kw)
    return r


FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def text(s, size, colour="#3A2A10"):
    return {"type": "Text", "text": s, "fontSize": size, "color": colour, "raycastTarget": False}


def call(target, method, arg=None, component=None):
    c = {"target": {"ref": target}, "method": method}
    if arg is not None:
        c["arg"] = arg
    if component:
        c["component"] = component
    return c


def button(name, label, pos, size, colour, calls=None, extra=None, sprite="art/scenes/button_small", font=44):
    comps = [{"type": "Image", "color": colour, "sprite": sprite}]
    if calls is not None:
        comps.append({"type": "Button", "onClick": calls})
    comps += extra or []
    return {"name": name, "rect": rect(pos, size), "components": comps,
            "children": [{"name": "Text", "rect": rect(size=size), "components": [text(label, font)]}]}


def read_half(keys):
    first = -VIEW / 2 + CELL / 2
    items = []
    for i, k in enumerate(keys):
        path = "page/duyidu/zmList/zmScroll/Viewport/Content/zm_" + k
        items.append({"name": "zm_" + k, "rect": rect((first + i * CELL, 0), (CARD, CARD)),
                      "components": [{"type": "Image", "color": "#FFFFFF", "sprite": "art/readwrite/card_" + k},
                                     {"type": "Button", "onClick": [call(path, "onButnClick")]},
                                     {"type": "pinyin.readWrite.read.saveSound", "zmSound": "letters/" + k}]})
    strip = {"name": "zmList", "rect": rect((0, -30), (VIEW, 460)),
             "components": [{"type": "Image", "color": "#FFFFFF00"},
                            {"type": "pinyin.readWrite.main", "zmSizeW": CELL}],
             "children": [
                 {"name": "aoeiuv_BG", "rect": rect((0, 0), (VIEW, 440)),
                  "components": [{"type": "Image", "color": "#FFFFFF80", "raycastTarget": False}]},
                 {"name": "zmScroll", "rect": rect((0, 0), (VIEW, 440)), "children": [
                     {"name": "Viewport", "rect": rect((0, 0), (VIEW, 440)), "children": [
                         {"name": "Content", "rect": rect((0, 0), (CELL * len(keys), 440)),
                          "children": items}]}]}]}
    popup_path = "page/duyidu/readPanel"
    # The card sits at (0, -20). While a recording runs, the microphone panel (order 120) dims the
    # screen and shows its box low in the middle and its praise above the picture; the meter and
    # the close button live on a canvas over it, at the top of the card where neither reaches.
    meter = {"name": "meter", "rect": rect((-100, 355), (640, 44)),
             "components": [{"type": "pinyin.readWrite.read.microCallback"}],
             "children": [{"name": "map", "rect": rect(size=(640, 44)),
                           "components": [{"type": "Animator", "defaultState": "level", "states": [
                               {"name": "level", "clip": {"length": 1, "curves": [
                                   {"path": "bar", "property": "fillAmount", "mode": "linear",
                                    "keys": [[0, 0.02], [1, 1]]}]}}]}],
                           "children": [
                               # The track takes presses, so a press on the meter does nothing.
                               {"name": "track", "rect": rect(size=(640, 44)),
                                "components": [{"type": "Image", "color": "#E0D6CC"}]},
                               {"name": "bar", "rect": rect(size=(640, 44)),
                                "components": [{"type": "Image", "color": "#7ED321", "imageType": 3,
                                                "fillAmount": 0.02, "raycastTarget": False}]}]}]}
    top = {"name": "top", "rect": rect(size=(1400, 820)),
           "components": [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 130}],
           "children": [
               meter,
               button("close", "关闭", (560, 320), (200, 100), "#F8BBD0",
                      [call("page", "closeReadPanel", component="pinyin.readWrite.readMain")]),
           ]}
    card = {"name": "card", "rect": rect((0, -20), (1400, 820)),
            "components": [{"type": "Image", "color": "#FFFFFF", "sprite": "art/scenes/panel"}],
            "children": [
                {"name": "frame", "rect": rect((0, 70), (420, 420)), "children": [
                    {"name": "picture", "rect": rect(size=(420, 420)),
                     "components": [{"type": "Image", "color": "#FFFFFF", "preserveAspect": True,
                                     "raycastTarget": False}]}]},
                button("prev", "◀", (-520, 70), (180, 180), "#8FD3F4", None,
                       [{"type": "pinyin.readWrite.read.prevNext", "buttonType": "prev"}], "art/scenes/button_round", 80),
                button("next", "▶", (520, 70), (180, 180), "#8FD3F4", None,
                       [{"type": "pinyin.readWrite.read.prevNext", "buttonType": "next"}], "art/scenes/button_round", 80),
                button("play", "听一听", (-240, -300), (320, 120), "#FFD166",
                       [call(popup_path + "/bg/card/play", "play")],
                       [{"type": "pinyin.readWrite.read.playSound"}]),
                button("micro", "跟我读", (240, -300), (320, 120), "#A0E7A0",
                       [call(popup_path + "/bg/card/micro", "onBtnClick")],
                       [{"type": "pinyin.readWrite.read.openMicro"}]),
                top,
            ]}
    popup = {"name": "readPanel", "active": False, "rect": FULL,
             "components": [{"type": "AudioSource", "clip": "narration/duyidu/popup"}],
             "children": [{"name": "bg", "rect": FULL, "components": [{"type": "Image", "color": "#00000080"}],
                           "children": [card]}]}
    return {"name": "duyidu", "rect": FULL,
            "components": [{"type": "Canvas", "sortingOrder": 1},
                           {"type": "AudioSource", "clip": "narration/duyidu/intro"}],
            "children": [
                {"name": "background", "rect": FULL,
                 "components": [{"type": "Image", "color": "#FFFFFF", "sprite": "art/scenes/sky"}]},
                {"name": "title", "rect": rect((0, 330), (1400, 100)),
                 "components": [text("左右滑一滑，点一个字母", 56)]},
                strip, popup]}


def voice(name, clip):
    return {"name": name, "components": [{"type": "AudioSource", "clip": clip, "playOnAwake": False}]}


def write_half(keys):
    pictures = [{"name": "zm_" + k, "components": [{"type": "SpriteRenderer", "sprite": "art/readwrite/write_" + k}]}
                for k in keys]
    half = {"name": "xieyixie", "active": False,
            "components": [{"type": "AudioSource", "clip": "narration/xieyixie/intro"},
                           {"type": "pinyin.readWrite.write.writePad", "area": {"ref": "page/xieyixie/box"},
                            "pen": {"ref": "page/xieyixie/pen"}, "strokes": {"ref": "page/xieyixie/strokes"},
                            "guide": {"ref": "page/xieyixie/guide"}, "done": {"ref": "page/xieyixie/ui/done"},
                            "voiceGood": {"ref": "page/xieyixie/good"},
                            "voiceAgain": {"ref": "page/xieyixie/again"}}],
            "children": [
                {"name": "background", "transform": {"position": [0, 0, 5]},
                 "components": [{"type": "SpriteRenderer", "sprite": "art/scenes/sky"}]},
                {"name": "pictures", "active": False, "children": pictures},
                {"name": "zm", "transform": {"position": [0, -0.4, 2]},
                 "components": [{"type": "SpriteRenderer", "sprite": "art/readwrite/write_" + keys[0]}]},
                # The writing area: the picture's rectangle.
                {"name": "box", "rect": rect((0, -0.4), (WRITE_W / 100, WRITE_H / 100))},
                {"name": "pen", "active": False,
                 "components": [{"type": "LineRenderer", "startWidth": 0.3, "endWidth": 0.3,
                                 "startColor": "#1E3A8A", "endColor": "#1E3A8A", "sortingOrder": 8}]},
                {"name": "strokes"},
                {"name": "guide"},
                voice("good", "narration/xieyixie/good"),
                voice("again", "narration/xieyixie/again"),
                {"name": "ui", "rect": FULL, "components": [{"type": "Canvas", "sortingOrder": 1}],
                 "children": [
                     {"name": "title", "rect": rect((0, 380), (1000, 100)),
                      "components": [text("从红点开始，沿着小点写", 56)]},
                     {"name": "done", "active": False, "rect": rect((560, 300), (300, 110)),
                      "components": [{"type": "Image", "color": "#7ED321", "sprite": "art/scenes/button_small",
                                      "raycastTarget": False}],
                      "children": [{"name": "Text", "rect": rect(size=(300, 110)),
                                    "components": [text("写对啦！", 52, "#FFFFFF")]}]},
                     button("prev", "上一个", (-640, -430), (260, 110), "#8FD3F4", None,
                            [{"type": "pinyin.readWrite.write.prevNext", "buttonType": "prev"}]),
                     button("clear", "擦掉", (0, -430), (260, 110), "#FFD166",
                            [call("page", "clearDraw", component="pinyin.readWrite.readMain")]),
                     button("next", "下一个", (640, -430), (260, 110), "#8FD3F4", None,
                            [{"type": "pinyin.readWrite.write.prevNext", "buttonType": "next"}]),
                 ]}]}
    return half


def scene(keys):
    tabs = {"name": "tabs", "rect": FULL, "components": [{"type": "Canvas", "sortingOrder": 3}],
            "children": [
                button("back", "地图", (-820, 470), (200, 100), "#F8BBD0",
                       [call("page", "openScense", "pinyin_map", "openScenseByName")]),
                button("readTab", "读一读", (520, 470), (240, 100), "#FFD166",
                       [call("tabs/readTab", "openScense")],
                       [{"type": "pinyin.readWrite.toggoleReadWrite", "buttonType": 0}]),
                button("writeTab", "写一写", (790, 470), (240, 100), "#A0E7A0",
                       [call("tabs/writeTab", "openScense")],
                       [{"type": "pinyin.readWrite.toggoleReadWrite", "buttonType": 1}]),
            ]}
    page = {"name": "page",
            "components": [{"type": "pinyin.readWrite.readMain",
                            "readListParent": {"ref": "page/duyidu/zmList/zmScroll/Viewport/Content"},
                            "readPanel": {"ref": "page/duyidu/readPanel"},
                            "prevButton": {"ref": "page/duyidu/readPanel/bg/card/prev"},
                            "nextButton": {"ref": "page/duyidu/readPanel/bg/card/next"},
                            "writeListParent": {"ref": "page/xieyixie/pictures"},
                            "writeRenderZm": {"ref": "page/xieyixie/zm"},
                            "drawLIstParent": {"ref": "page/xieyixie/strokes"}},
                           {"type": "AudioSource", "playOnAwake": False},
                           {"type": "_Timeline"}, {"type": "openScenseByName"}],
            "children": [read_half(keys), write_half(keys)]}
    return {"name": "duyidu", "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "background": "#FFF8E1"}]},
        page, tabs]}


# Each line says what to do next in a few words: under five seconds.
NARRATION = {
    "duyidu": {
        "intro": "滑一滑，点一个字母。",
        "popup": "先听一听，再跟我读。",
    },
    "xieyixie": {
        "intro": "从红点开始，写一写。",
        "again": "从红点开始，再写一次。",
        "good": "写对啦！真棒！",
    },
}


def write_json(path, data, compact=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if compact:
            json.dump(data, f, ensure_ascii=False, separators=(",", ":"))
        else:
            json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.join(HERE, "..", "..", "assets"))
    args = ap.parse_args()
    assets = args.assets
    with open(os.path.join(assets, "art", "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)["letters"]
    keys = runner_letters()
    pkg = os.path.join(assets, "packages", "duyidu")
    art = os.path.join(pkg, "art", "readwrite")
    if os.path.isdir(art):
        shutil.rmtree(art)
    for i, k in enumerate(keys):
        write_text(os.path.join(art, "card_" + k + ".svg"), card(assets, k, manifest[k]["picture"], i))
        write_text(os.path.join(art, "write_" + k + ".svg"), write_picture(assets, k))
    write_json(os.path.join(pkg, "duyidu.scene.json"), scene(keys), compact=True)
    # The version is the package's own: stored copies update only when it grows.
    version_file = os.path.join(pkg, "package.json")
    if not os.path.exists(version_file):
        write_json(version_file, {"version": 1})
    for name, lines in NARRATION.items():
        write_json(os.path.join(assets, "narration", name + ".json"), {"lines": lines})
    # The write page had a package of its own holding the same scene.
    old = os.path.join(assets, "packages", "xieyixie")
    if os.path.isdir(old):
        shutil.rmtree(old)


if __name__ == "__main__":
    main()
