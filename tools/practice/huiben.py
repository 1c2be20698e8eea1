#!/usr/bin/env python3
"""Writes the picture-book package scene (assets/packages/huiben), its composed pictures
(assets/packages/huiben/art/book) and its narration (assets/narration/huiben.json): a shelf of three
books, each page a picture above its words in Chinese with pinyin over every character, and after
the last page praise, reading again and the way back to the shelf. The package version
(package.json) is kept by hand: raise it when what this writes changes."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")

BOOKS = [
    ("小鸭子找妈妈", "duck", [
        ("duck", "小鸭子找妈妈。", "xiǎo yā zi zhǎo mā ma"),
        ("fish", "小鱼说：不是我。", "xiǎo yú shuō bú shì wǒ"),
        ("frog", "青蛙呱呱叫。", "qīng wā guā guā jiào"),
        ("book/bird_in_tree", "小鸟在树上。", "xiǎo niǎo zài shù shàng"),
        ("turtle", "乌龟爬呀爬。", "wū guī pá ya pá"),
        ("goose", "大鹅说：在那边。", "dà é shuō zài nà biān"),
        ("book/duck_mother", "鸭妈妈来了！", "yā mā ma lái le"),
        ("book/duck_happy", "小鸭子笑了。", "xiǎo yā zi xiào le"),
    ]),
    ("我爱吃水果", "apple", [
        ("apple", "一个大苹果。", "yí gè dà píng guǒ"),
        ("banana", "香蕉弯弯。", "xiāng jiāo wān wān"),
        ("grapes", "葡萄一串串。", "pú tao yí chuàn chuàn"),
        ("watermelon", "西瓜圆又圆。", "xī guā yuán yòu yuán"),
        ("strawberry", "草莓红红的。", "cǎo méi hóng hóng de"),
        ("book/rabbit_carrot", "兔子吃萝卜。", "tù zi chī luó bo"),
        ("book/monkey_banana", "猴子吃香蕉。", "hóu zi chī xiāng jiāo"),
        ("book/fruits", "多吃水果身体好。", "duō chī shuǐ guǒ shēn tǐ hǎo"),
    ]),
    ("下雨了", "rain", [
        ("sun", "太阳出来了。", "tài yáng chū lái le"),
        ("cloud", "白云飘呀飘。", "bái yún piāo ya piāo"),
        ("rain", "下雨了，哗啦啦。", "xià yǔ le huā lā lā"),
        ("book/umbrella_rain", "我打小雨伞。", "wǒ dǎ xiǎo yǔ sǎn"),
        ("frog", "青蛙跳一跳。", "qīng wā tiào yi tiào"),
        ("snail", "蜗牛慢慢爬。", "wō niú màn màn pá"),
        ("rainbow", "彩虹出来了。", "cǎi hóng chū lái le"),
        ("flower", "花儿开了。", "huār kāi le"),
    ]),
]
# Pictures of two or more emoji, drawn into the package folder (art/book/NAME): each part is an
# emoji picture placed by its left, top and side on the 32 x 32 grid.
COMPOSITES = {
    "bird_in_tree": [("tree", 0, 2, 30), ("bird", 17, 4, 12)],
    "duck_mother": [("duck", 0, 4, 24), ("duck", 20, 17, 12)],
    "duck_happy": [("duck", 2, 6, 24), ("heart", 20, 1, 10)],
    "rabbit_carrot": [("rabbit", 0, 4, 24), ("carrot", 18, 14, 14)],
    "monkey_banana": [("monkey", 0, 4, 24), ("banana", 18, 14, 14)],
    "fruits": [("apple", 1, 2, 15), ("banana", 16, 2, 15), ("grapes", 1, 16, 15), ("strawberry", 16, 16, 15)],
    "umbrella_rain": [("rain", 8, 0, 16), ("umbrella", 4, 10, 22)],
}
PUNCT = set("。，：！？、")
W, H = 740, 860  # one page
PICTURE = 660    # the picture's side, above the words band
BAND_Y, BAND_H = -H / 2 + 90, 150
PICTURE_Y = (H / 2 - 10 + BAND_Y + BAND_H / 2 + 10) / 2  # centred between the band and the top
# Rough advance of one pinyin letter at the pinyin font size; the tests measure the real text.
LETTER = 17
PY_SIZE, ZI_SIZE, ZI_STEP, GAP = 30, 54, 66, 24
END_LINE = "这本书读完啦，你真棒！"


def rect(pos=(0, 0), size=(100, 100), **kw):
    r = {"position": list(pos), "size": list(size)}
    r.update(kw)
    return r


def text(s, size, color="#3A2A10", font=None):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "raycastTarget": False}
    if font:
        t["font"] = font
    return t


def call(target, method, arg=None, component=None):
    c = {"target": {"ref": target}, "method": method}
    if arg is not None:
        c["arg"] = arg
    if component:
        c["component"] = component
    return c


def shown(path, visible):
    return call("huiben", "gameObjectSetAciveTrue" if visible else "gameObjectSetAciveFalse", {"ref": path},
                "_Timeline")


def words(page, hanzi, pinyin):
    """The words band of a page: each character under its syllable, every cell as wide as its
    syllable and a gap, so no syllable wraps or runs into the next."""
    syllables = pinyin.split()
    # An erhua 儿 is written on the syllable before it (huār) and carries none of its own.
    erhua = [i > 0 and c == "儿" for i, c in enumerate(hanzi)]
    chars = [c for c, er in zip(hanzi, erhua) if c not in PUNCT and not er]
    assert len(chars) == len(syllables), (hanzi, pinyin)
    it = iter(syllables)
    row = []
    for c, er in zip(hanzi, erhua):
        py = "" if c in PUNCT or er else next(it)
        width = ZI_STEP if not py else max(ZI_STEP, LETTER * len(py) + GAP)
        if c in PUNCT:
            width = ZI_STEP * 2 // 3
        row.append((c, py, width))
    # Evenly spaced characters when the widest syllable allows it.
    even = max(w for c, _, w in row if c not in PUNCT)
    if sum(ZI_STEP * 2 // 3 if c in PUNCT else even for c, _, _ in row) <= W - 48:
        row = [(c, py, w if c in PUNCT else even) for c, py, w in row]
    total = sum(w for _, _, w in row)
    assert total <= W - 48, (hanzi, total)
    cells, x = [], -total / 2
    for c, py, width in row:
        cx = x + width / 2
        cells.append({"name": "c", "rect": rect((round(cx), 0), (width, 130)), "children": [
            {"name": "py", "rect": rect((0, 38), (width, 50)), "components": [text(py, PY_SIZE, "#5D4037", "letters")]},
            {"name": "zi", "rect": rect((0, -22), (ZI_STEP, 70)), "components": [text(c, ZI_SIZE)]}]})
        x += width
    side = -W / 2 if page % 2 == 0 else W / 2
    return {"name": "page%d" % page, "active": False, "rect": rect((side, BAND_Y), (W - 40, BAND_H)),
            "children": [{"name": "band", "rect": rect((0, 0), (W - 40, BAND_H)),
                          "components": [{"type": "Image", "color": "#FFFDF5", "raycastTarget": False}]}] + cells}


def picture(name, side):
    """A page's picture: above the words band, in the middle of its half. The pictures are
    square, so the rectangle keeps their shape at rest and folds with its leaf in a turn."""
    return {"name": name, "rect": rect((side * W / 2, PICTURE_Y), (PICTURE, PICTURE)),
            "components": [{"type": "Image", "color": "#FFFFFF", "raycastTarget": False}]}


def leaf(name, page_name, on_right):
    """One leaf of paper pivoted at the spine, its picture on it: it folds about the spine."""
    pic = picture(page_name, 0)
    pic["rect"]["position"] = [0, PICTURE_Y]
    return {"name": name, "rect": {"position": [4 if on_right else -4, 0], "size": [W - 8, H],
                                   "pivot": [0, 0.5] if on_right else [1, 0.5]},
            "components": [{"type": "Image", "color": "#FFFFFF", "raycastTarget": False}],
            "children": [pic]}


def shadow(name, on_right):
    return {"name": name, "active": False,
            "rect": {"position": [4 if on_right else -4, 0], "size": [W - 8, H],
                     "pivot": [0, 0.5] if on_right else [1, 0.5]},
            "components": [{"type": "Image", "color": "#00000000", "raycastTarget": False}]}


def pages_of(path):
    """The book's images in drawing order; "left" serves the turn back, "right" the turn forward.
    A next leaf is the back of its half's turning leaf, so it lies on the other half."""
    objs = [
        picture("leftBottomPage_Appear", -1), picture("rightBottomPage_Appear", 1),
        shadow("leftPageShadow", False), shadow("rightPageShadow", True),
        leaf("leftTopCover_DisAppear", "leftTopPage_DisAppear", False),
        leaf("rightTopCover_DisAppear", "rightTopPage_DisAppear", True),
        leaf("leftNextCover", "leftNextPage", True), leaf("rightNextCover", "rightNextPage", False),
    ]
    for o in objs[:2]:
        o["active"] = False
    for o in objs[6:]:
        o["active"] = False
    fields = {}
    for o in objs:
        fields[o["name"]] = {"ref": "%s/pages/%s" % (path, o["name"])}
        for c in o.get("children", []):
            fields[c["name"]] = {"ref": "%s/pages/%s/%s" % (path, o["name"], c["name"])}
    return objs, fields


def button(name, pos, size, label, colour, calls):
    return {"name": name, "rect": rect(pos, size),
            "components": [{"type": "Image", "color": colour, "sprite": "art/scenes/button_small"},
                           {"type": "Button", "onClick": calls}],
            "children": [{"name": "Text", "rect": rect(size=size), "components": [text(label, 44)]}]}


def ending(path):
    """After the last spread: praise, reading again, and the way back to the shelf."""
    to_shelf = [shown(path, False), shown("huiben/shelf", True), shown("huiben/back", True)]
    again = [shown(path, False), shown(path, True)]
    return {"name": "ending", "active": False, "rect": rect(size=(1920, 1080)),
            "components": [{"type": "Image", "color": "#00000066"},
                           {"type": "AudioSource", "clip": "narration/huiben/end"}],
            "children": [
                {"name": "card", "rect": rect((0, 0), (900, 620)),
                 "components": [{"type": "Image", "color": "#FFF8E1", "sprite": "art/scenes/panel"}],
                 "children": [
                     {"name": "picture", "rect": rect((0, 120), (260, 260)),
                      "components": [{"type": "Image", "sprite": "art/emoji/trophy", "preserveAspect": True,
                                      "raycastTarget": False}]},
                     {"name": "praise", "rect": rect((0, -60), (820, 90)), "components": [text(END_LINE, 52)]},
                     button("again", (-200, -200), (300, 110), "再读一遍", "#FFD166", again),
                     button("shelf", (200, -200), (300, 110), "回书架", "#F8BBD0", to_shelf)]}]}


def book_panel(b, title, pages, lines):
    path = "huiben/book%d" % b
    imgs, fields = pages_of(path)
    voices, texts = [], []
    for p, (pic, hanzi, pinyin) in enumerate(pages):
        name = "b%d_p%d" % (b + 1, p + 1)
        lines[name] = hanzi
        voices.append({"name": name, "components": [
            {"type": "AudioSource", "clip": "narration/huiben/" + name, "playOnAwake": False}]})
        texts.append(words(p, hanzi, pinyin))
    nav = lambda name, x, label, method: button(name, (x, -480), (220, 100), label, "#FFD166",
                                                [call(path, method, component="book")])
    zone = lambda name, x: {"name": name, "rect": rect((x, 0), (W - 200, H)),
                            "components": [{"type": "Image", "color": "#FFFFFF00"}]}
    art = lambda pic: ("art/" if pic.startswith("book/") else "art/emoji/") + pic
    return {"name": "book%d" % b, "active": False, "rect": rect(size=(1920, 1080)),
            "components": [dict({"type": "book", "turningTime": 0.5,
                                 "sprites": [art(pic) for pic, _, _ in pages]}, **fields),
                           {"type": "InputControl", "Book": {"ref": path}},
                           {"type": "bookPages", "Book": {"ref": path}, "texts": {"ref": path + "/texts"},
                            "voices": {"ref": path + "/voices"}, "ending": {"ref": path + "/ending"}}],
            "children": [
                {"name": "paper", "rect": rect((0, 0), (2 * W + 40, H + 40)),
                 "components": [{"type": "Image", "color": "#E8D5B7", "raycastTarget": False}],
                 "children": [{"name": side, "rect": rect((x, 0), (W - 8, H)),
                               "components": [{"type": "Image", "color": "#FFFFFF", "raycastTarget": False}]}
                              for side, x in (("left", -W / 2), ("right", W / 2))]},
                {"name": "pages", "rect": rect((0, 0), (2 * W, H)), "children": imgs},
                {"name": "spine", "rect": rect((0, 0), (6, H)),
                 "components": [{"type": "Image", "color": "#D7C3A0", "raycastTarget": False}]},
                {"name": "texts", "rect": rect((0, 0), (2 * W, H)), "children": texts},
                zone("LeftInductionZone", -W / 2 - 100), zone("RightInductionZone", W / 2 + 100),
                {"name": "title", "rect": rect((0, 495), (1000, 80)), "components": [text(title, 48)]},
                nav("left", -360, "上一页", "PageTurning_Left"), nav("right", 360, "下一页", "PageTurning_Right"),
                button("shelf", (820, 490), (200, 90), "书架", "#F8BBD0",
                       [shown(path, False), shown("huiben/shelf", True), shown("huiben/back", True)]),
                {"name": "voices", "children": voices},
                ending(path)]}


def emoji_body(name):
    with open(os.path.join(ASSETS, "art", "emoji", name + ".svg"), encoding="utf-8") as f:
        svg = f.read()
    assert 'viewBox="0 0 32 32"' in svg, name
    return svg[svg.index(">") + 1:svg.rindex("</svg>")]


def write_composites(out):
    folder = os.path.join(out, "art", "book")
    os.makedirs(folder, exist_ok=True)
    for name, parts in sorted(COMPOSITES.items()):
        body = "".join('<g transform="translate(%g %g) scale(%g)">%s</g>' % (x, y, side / 32, emoji_body(p))
                       for p, x, y, side in parts)
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 32 32">'
                    + body + "</svg>\n")


def main():
    lines = {"shelf": "选一本书，我们一起读吧。"}
    covers, panels = [], []
    for b, (title, cover, pages) in enumerate(BOOKS):
        lines["title%d" % (b + 1)] = title
        covers.append({"name": "book%d" % b, "rect": rect((-560 + b * 560, 0), (420, 560)),
                       "components": [{"type": "Image", "color": "#FFE0B2", "sprite": "art/scenes/panel"},
                                      {"type": "Button", "onClick": [
                                          shown("huiben/shelf", False), shown("huiben/back", False),
                                          shown("huiben/book%d" % b, True)]}],
                       "children": [{"name": "picture", "rect": rect((0, 60), (300, 300)),
                                     "components": [{"type": "Image", "sprite": "art/emoji/" + cover,
                                                     "preserveAspect": True, "raycastTarget": False}]},
                                    {"name": "Text", "rect": rect((0, -180), (400, 100)),
                                     "components": [text(title, 44)]}]})
        panels.append(book_panel(b, title, pages, lines))
    lines["end"] = END_LINE
    shelf = {"name": "shelf", "rect": rect(size=(1920, 1080)),
             "components": [{"type": "AudioSource", "clip": "narration/huiben/shelf"}],
             "children": [{"name": "title", "rect": rect((0, 440), (1200, 100)),
                           "components": [text(lines["shelf"], 56)]}] + covers}
    root = {"name": "huiben", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Canvas"}, {"type": "openScenseByName"}, {"type": "_Timeline"}],
            "children": [shelf] + panels + [
                {"name": "back", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "position": [140, -80],
                                          "size": [220, 100]},
                 "components": [{"type": "Image", "color": "#F8BBD0", "sprite": "art/scenes/button_small"},
                                {"type": "Button", "onClick": [call("huiben", "openScense", "pinyin_map")]}],
                 "children": [{"name": "Text", "rect": rect(size=(220, 100)), "components": [text("返回", 44)]}]}]}
    scene = {"name": "huiben", "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "background": "#FFF3E0"}]}, root]}
    out = os.path.join(ASSETS, "packages", "huiben")
    os.makedirs(out, exist_ok=True)
    write_composites(out)
    with open(os.path.join(out, "huiben.scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(os.path.join(ASSETS, "narration", "huiben.json"), "w", encoding="utf-8") as f:
        json.dump({"lines": lines}, f, ensure_ascii=False, indent=1)
        f.write("\n")

if __name__ == "__main__":
    main()
