#!/usr/bin/env python3
"""Writes the picture-book package scene (assets/packages/huiben) and its page narration
(assets/narration/huiben.json): a shelf of three books, each page a picture with its words in
Chinese and pinyin over every character."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")

BOOKS = [
    ("小鸭子找妈妈", "duck", [
        ("duck", "小鸭子找妈妈。", "xiǎo yā zi zhǎo mā ma"),
        ("fish", "小鱼说：不是我。", "xiǎo yú shuō bú shì wǒ"),
        ("frog", "青蛙呱呱叫。", "qīng wā guā guā jiào"),
        ("bird", "小鸟在树上。", "xiǎo niǎo zài shù shàng"),
        ("turtle", "乌龟爬呀爬。", "wū guī pá ya pá"),
        ("goose", "大鹅说：在那边。", "dà é shuō zài nà biān"),
        ("chicken", "鸭妈妈来了！", "yā mā ma lái le"),
        ("heart", "小鸭子笑了。", "xiǎo yā zi xiào le"),
    ]),
    ("我爱吃水果", "apple", [
        ("apple", "一个大苹果。", "yí gè dà píng guǒ"),
        ("banana", "香蕉弯弯。", "xiāng jiāo wān wān"),
        ("grapes", "葡萄一串串。", "pú tao yí chuàn chuàn"),
        ("watermelon", "西瓜圆又圆。", "xī guā yuán yòu yuán"),
        ("strawberry", "草莓红红的。", "cǎo méi hóng hóng de"),
        ("rabbit", "兔子吃萝卜。", "tù zi chī luó bo"),
        ("monkey", "猴子吃香蕉。", "hóu zi chī xiāng jiāo"),
        ("smile", "多吃水果身体好。", "duō chī shuǐ guǒ shēn tǐ hǎo"),
    ]),
    ("下雨了", "rain", [
        ("sun", "太阳出来了。", "tài yáng chū lái le"),
        ("cloud", "白云飘呀飘。", "bái yún piāo ya piāo"),
        ("rain", "下雨了，哗啦啦。", "xià yǔ le huā lā lā"),
        ("umbrella", "我打小雨伞。", "wǒ dǎ xiǎo yǔ sǎn"),
        ("frog", "青蛙跳一跳。", "qīng wā tiào yi tiào"),
        ("snail", "蜗牛慢慢爬。", "wō niú màn màn pá"),
        ("rainbow", "彩虹出来了。", "cǎi hóng chū lái le"),
        ("flower", "花儿开了。", "huār kāi le"),
    ]),
]
PUNCT = set("。，：！？、")
W, H = 760, 880  # one page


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


def words(page, hanzi, pinyin):
    syllables = pinyin.split()
    # An erhua 儿 is written on the syllable before it (huār) and carries none of its own.
    erhua = [i > 0 and c == "儿" for i, c in enumerate(hanzi)]
    chars = [c for c, er in zip(hanzi, erhua) if c not in PUNCT and not er]
    assert len(chars) == len(syllables), (hanzi, pinyin)
    cells, it = [], iter(syllables)
    step = 64
    x = -step * (len(hanzi) - 1) / 2
    for c, er in zip(hanzi, erhua):
        py = "" if c in PUNCT or er else next(it)
        cells.append({"name": "c", "rect": rect((round(x), 0), (step, 130)), "children": [
            {"name": "py", "rect": rect((0, 38), (step + 16, 50)), "components": [text(py, 30, "#5D4037", "letters")]},
            {"name": "zi", "rect": rect((0, -22), (step, 70)), "components": [text(c, 54)]}]})
        x += step
    side = -W / 2 if page % 2 == 0 else W / 2
    return {"name": "page%d" % page, "active": False, "rect": rect((side, -H / 2 + 90), (W - 40, 150)),
            "children": [{"name": "band", "rect": rect((0, 0), (W - 40, 150)),
                          "components": [{"type": "Image", "color": "#FFFDF5", "raycastTarget": False}]}] + cells}


def image(name, anchor, pivot, colour="#FFFFFF"):
    return {"name": name, "rect": {"anchorMin": anchor, "anchorMax": anchor, "pivot": pivot, "size": [W, H]},
            "components": [{"type": "Image", "color": colour, "preserveAspect": True, "raycastTarget": False}]}


def book_panel(b, title, pages, lines):
    path = "huiben/book%d" % b
    clear = "#FFFFFF00"
    left, right, top = [1, 0.5], [0, 0.5], [0.5, 1]
    imgs = [
        image("leftNextPage", [0.5, 0.5], left, clear), image("rightNextPage", [0.5, 0.5], right, clear),
        image("leftNextCover", [0.5, 0.75], left, clear), image("rightNextCover", [0.5, 0.75], right, clear),
        image("leftBottomPage_Appear", top, left, clear), image("rightBottomPage_Appear", top, right, clear),
        image("leftTopCover_DisAppear", top, left, clear), image("rightTopCover_DisAppear", top, right, clear),
        image("leftTopPage_DisAppear", [0, 1], left), image("rightTopPage_DisAppear", [1, 1], right),
        image("leftPageShadow", [0.5, 0.5], left, "#00000000"), image("rightPageShadow", [0.5, 0.5], right, "#00000000"),
    ]
    # Resting places as the book resets them.
    for im in imgs:
        n = im["name"]
        pos = {"leftTopPage_DisAppear": [W, -H / 2], "rightTopPage_DisAppear": [-W, -H / 2]}.get(n)
        if pos is None and ("Bottom" in n or "TopCover" in n):
            pos = [0, -H / 2]
        im["rect"]["position"] = pos or [0, 0]
    fields = {im["name"]: {"ref": "%s/pages/%s" % (path, im["name"])} for im in imgs}
    voices, texts = [], []
    for p, (pic, hanzi, pinyin) in enumerate(pages):
        name = "b%d_p%d" % (b + 1, p + 1)
        lines[name] = hanzi
        voices.append({"name": name, "components": [
            {"type": "AudioSource", "clip": "narration/huiben/" + name, "playOnAwake": False}]})
        texts.append(words(p, hanzi, pinyin))
    nav = lambda name, x, label, method: {
        "name": name, "rect": rect((x, -480), (220, 100)),
        "components": [{"type": "Image", "color": "#FFD166", "sprite": "art/scenes/button_small"},
                       {"type": "Button", "onClick": [call(path, method, component="book")]}],
        "children": [{"name": "Text", "rect": rect(size=(220, 100)), "components": [text(label, 44)]}]}
    zone = lambda name, x: {"name": name, "rect": rect((x, 0), (W - 200, H)),
                            "components": [{"type": "Image", "color": "#FFFFFF00"}]}
    return {"name": "book%d" % b, "active": False, "rect": rect(size=(1920, 1080)),
            "components": [dict({"type": "book", "turningTime": 0.5,
                                 "sprites": ["art/emoji/" + pic for pic, _, _ in pages]}, **fields),
                           {"type": "InputControl", "Book": {"ref": path}},
                           {"type": "bookPages", "Book": {"ref": path}, "texts": {"ref": path + "/texts"},
                            "voices": {"ref": path + "/voices"}}],
            "children": [
                {"name": "paper", "rect": rect((0, 0), (2 * W + 40, H + 40)),
                 "components": [{"type": "Image", "color": "#E8D5B7", "raycastTarget": False}],
                 "children": [{"name": side, "rect": rect((x, 0), (W - 8, H)),
                               "components": [{"type": "Image", "color": "#FFFFFF", "raycastTarget": False}]}
                              for side, x in (("left", -W / 2), ("right", W / 2))]},
                {"name": "pages", "rect": rect((0, 0), (2 * W, H)), "children": imgs},
                {"name": "texts", "rect": rect((0, 0), (2 * W, H)), "children": texts},
                zone("LeftInductionZone", -W / 2 - 100), zone("RightInductionZone", W / 2 + 100),
                {"name": "title", "rect": rect((0, 490), (1000, 80)), "components": [text(title, 48)]},
                nav("left", -360, "上一页", "PageTurning_Left"), nav("right", 360, "下一页", "PageTurning_Right"),
                {"name": "shelf", "rect": rect((820, 480), (220, 100)),
                 "components": [{"type": "Image", "color": "#F8BBD0", "sprite": "art/scenes/button_small"},
                                {"type": "Button", "onClick": [
                                    call("huiben", "gameObjectSetAciveFalse", {"ref": path}, "_Timeline"),
                                    call("huiben", "gameObjectSetAciveTrue", {"ref": "huiben/shelf"}, "_Timeline")]}],
                 "children": [{"name": "Text", "rect": rect(size=(220, 100)), "components": [text("书架", 44)]}]},
                {"name": "voices", "children": voices}]}


def main():
    lines = {"shelf": "选一本书，我们一起读吧。"}
    covers, panels = [], []
    for b, (title, cover, pages) in enumerate(BOOKS):
        lines["title%d" % (b + 1)] = title
        covers.append({"name": "book%d" % b, "rect": rect((-560 + b * 560, 0), (420, 560)),
                       "components": [{"type": "Image", "color": "#FFE0B2", "sprite": "art/scenes/panel"},
                                      {"type": "Button", "onClick": [
                                          call("huiben", "gameObjectSetAciveFalse", {"ref": "huiben/shelf"},
                                               "_Timeline"),
                                          call("huiben", "gameObjectSetAciveTrue", {"ref": "huiben/book%d" % b},
                                               "_Timeline")]}],
                       "children": [{"name": "picture", "rect": rect((0, 60), (300, 300)),
                                     "components": [{"type": "Image", "sprite": "art/emoji/" + cover,
                                                     "preserveAspect": True, "raycastTarget": False}]},
                                    {"name": "Text", "rect": rect((0, -180), (400, 100)),
                                     "components": [text(title, 44)]}]})
        panels.append(book_panel(b, title, pages, lines))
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
    with open(os.path.join(out, "huiben.scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(os.path.join(out, "package.json"), "w") as f:
        f.write('{"version": 1}\n')
    with open(os.path.join(ASSETS, "narration", "huiben.json"), "w", encoding="utf-8") as f:
        json.dump({"lines": lines}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
