#!/usr/bin/env python3
"""Puts the drawn scenes and pictures on the built-in scenes and templates. Only looks change:
sprites, tints, text fonts, sizes and positions of what is drawn; no object is added, removed or
renamed, and no behaviour is touched. Running it again changes nothing.

  tools/art/apply_looks.py [--repo DIR]

General rules, then per-screen choices (LOOKS below):
- a button (an object with a Button and a plain colour) gets the neutral button face, tinted by
  its colour; a box (a plain-colour Image at least 300 x 300 without a Button) gets the neutral
  panel, tinted by its colour;
- screen-wide overlays (a colour with transparency) stay as they are.
"""
import argparse
import json
import os

SCENES = ["assets/scenes/Welcome.json", "assets/scenes/pinyin_map.json"]
TEMPLATES = ["setting", "timeOut", "loading", "pinyin_down", "defen/xingxing", "defen/score", "Index/Canvas_pinyin_gengxin"]

WHITE = "#FFFFFF"
LETTERS_FONT = "letters"

# The stones of a map panel, in lesson order along the path: rows of seven, the middle row
# right to left (draw_scenes.py draws the path through these places).
COLUMNS = [-720, -480, -240, 0, 240, 480, 720]
ROWS = [200, -20, -240]

# Map decorations: object path under its panel -> picture.
MAP_PICTURES = {
    "pinyin_1map/huluobo": "art/emoji/carrot",
    "pinyin_1map/ji": "art/emoji/chick",
    "pinyin_1map/xiaotuzi": "art/emoji/rabbit",
    "pinyin_1map/eDeco/rest": "art/emoji/goose",
    "pinyin_1map/eDeco/tapped": "art/scenes/goose_tapped",
    "pinyin_1map/tree": "art/emoji/tree",
    "pinyin_1map/wuya": "art/emoji/crow",
    "pinyin_2map/yinghuochong/yhc": "art/emoji/bee",
    "pinyin_2map/yinghuochong/pinyin_map2_yinghuochong_fei": "art/scenes/bee_flying",
    "pinyin_2map/qingwa/qingwa_wait": "art/emoji/frog",
    "pinyin_2map/qingwa/pinyin_map2_qingwa0001": "art/emoji/frog",
    "pinyin_2map/hua/huajingzhi": "art/emoji/seedling",
    "pinyin_2map/hua/huakai": "art/emoji/flower",
    "pinyin_2map/daidai": "art/emoji/bear",
    "pinyin_2map/huaduo/closed": "art/emoji/clover",
    "pinyin_2map/huaduo/open": "art/emoji/blossom",
    "pinyin_2map/baoshi": "art/emoji/gem",
    "pinyin_3map/tree3": "art/emoji/tree",
}


def comp(node, kind):
    for c in node.get("components", []):
        if c.get("type") == kind:
            return c
    return None


def child(node, name):
    for c in node.get("children", []):
        if c.get("name") == name:
            return c
    raise KeyError(name)


def path(node, p):
    for part in p.split("/"):
        node = child(node, part)
    return node


def image(node, sprite, colour=WHITE, preserve=None):
    img = comp(node, "Image")
    if img is None:
        raise KeyError("no Image on " + node["name"])
    img["sprite"] = sprite
    img["color"] = colour
    if preserve is not None:
        img["preserveAspect"] = preserve


def rect(node, position=None, size=None):
    r = node.setdefault("rect", {})
    if position is not None:
        r["position"] = position
    if size is not None:
        r["size"] = size


def opaque(colour):
    return isinstance(colour, str) and colour.startswith("#") and len(colour) == 7


def general(node):
    """Neutral faces for plain buttons and boxes, tinted by their colour."""
    img = comp(node, "Image")
    size = node.get("rect", {}).get("size")
    if img is not None and "sprite" not in img and opaque(img.get("color")) and size and size[0] > 0 and size[1] > 0:
        w, h = size
        if comp(node, "Button") is not None:
            aspect = w / h
            img["sprite"] = ("art/scenes/button_round" if aspect < 1.4 else
                             "art/scenes/button_small" if aspect < 2.7 else "art/scenes/button")
        elif w >= 300 and h >= 300 and not any(comp(node, k) for k in ("ScrollView", "InputField", "Slider")):
            img["sprite"] = "art/scenes/panel_wide" if w / h > 2.2 else "art/scenes/panel"
    for c in node.get("children", []):
        general(c)


def welcome(objects):
    canvas = next(o for o in objects if o["name"] == "Canvas")
    image(child(canvas, "background"), "art/scenes/welcome")
    title = comp(child(canvas, "title"), "Text")
    title["color"] = "#B8461B"


def stone(lesson_node, lesson):
    item = child(lesson_node, "item")
    image(child(item, "btn"), "art/scenes/stones/" + lesson)
    label = child(item, "label")
    rect(label, position=[0, -28], size=[190, 90])
    text = comp(label, "Text")
    text["fontSize"] = 62
    text["font"] = LETTERS_FONT
    number = child(item, "number")
    rect(number, position=[0, -76], size=[190, 34])
    comp(number, "Text")["fontSize"] = 24
    played = child(item, "played")
    image(played, "art/emoji/star", preserve=True)
    comp(child(played, "Text"), "Text")["color"] = [0, 0, 0, 0]


def pinyin_map(objects):
    maps = next(o for o in objects if o["name"] == "maps")
    for n, panel in enumerate(c for c in maps["children"] if c["name"].startswith("pinyin_")):
        image(child(panel, "background"), "art/scenes/map{}".format(n + 1))
        lessons = [c for c in panel["children"] if c["name"].startswith("lesson_")]
        for i, lesson in enumerate(lessons):
            row, col = divmod(i, 7)
            x = COLUMNS[col] if row % 2 == 0 else COLUMNS[6 - col]
            rect(lesson, position=[x, ROWS[row]])
            stone(lesson, lesson["name"][len("lesson_"):])
    for p, sprite in MAP_PICTURES.items():
        node = path(maps, p)
        image(node, sprite, preserve=True)
        if any(c["name"] == "Text" for c in node.get("children", [])):
            label = child(node, "Text")
            rect(label, position=[0, -62], size=[190, 40])
            comp(label, "Text")["fontSize"] = 26


def setting(root):
    panel = child(root, "Panel")
    image(panel, "art/scenes/settings")
    image(path(panel, "jzyz/box"), "art/scenes/gate_box")
    for p in ("introduce", "report"):
        image(child(panel, p), "art/scenes/sky")


def time_out(root):
    panel = child(root, "timeOutPanel")
    image(panel, "art/scenes/timeout")
    image(child(panel, "timeJzyz"), "art/scenes/gate_box_time")


def star_screen(root):
    panel = child(root, "panel")
    image(panel, "art/scenes/star_screen")
    image(child(panel, "box"), "art/scenes/star_box")


def score(root):
    p = child(root, "Panel")
    image(path(p, "defen"), "art/scenes/button_small", colour="#FFF4D6")
    star = path(p, "defen/py_wujiaoxing")
    image(star, "art/emoji/star", preserve=True)
    comp(child(star, "Text"), "Text")["color"] = [0, 0, 0, 0]
    image(child(p, "wujiaoxing"), "art/emoji/star", preserve=True)


SPECIAL = {"setting": setting, "timeOut": time_out, "defen/xingxing": star_screen, "defen/score": score}


def write(file, data):
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    with open(file, encoding="utf-8") as f:
        if f.read() == text:
            return False
    with open(file, "w", encoding="utf-8") as f:
        f.write(text)
    return True


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--repo", default=os.path.dirname(os.path.dirname(here)))
    args = ap.parse_args()
    changed = []
    for rel in SCENES:
        file = os.path.join(args.repo, rel)
        with open(file, encoding="utf-8") as f:
            scene = json.load(f)
        {"Welcome": welcome, "pinyin_map": pinyin_map}[scene["name"]](scene["objects"])
        for o in scene["objects"]:
            general(o)
        if write(file, scene):
            changed.append(rel)
    for name in TEMPLATES:
        rel = "assets/builtin/framwork/perfab/{}.json".format(name)
        file = os.path.join(args.repo, rel)
        with open(file, encoding="utf-8") as f:
            root = json.load(f)
        if name in SPECIAL:
            SPECIAL[name](root)
        general(root)
        if write(file, root):
            changed.append(rel)
    print("apply_looks: {} files changed".format(len(changed)))
    for c in changed:
        print("  " + c)


if __name__ == "__main__":
    main()
