#!/usr/bin/env python3
"""Writes the literacy practice package scene (assets/packages/shizipindu) and its narration.

  gen_shizipindu.py PINYIN_TONEMARK ASSETS

Each character button is named by its spelled tiles and tone ("m-a3", a whole syllable "yu2"); its
picture template is named by what pinyin-tonemark prints for those letters and tone, so the
expected answer is exactly the label the tone buttons build. Every character has a picture and is
heard as its letter sound. The package version (package.json) is bumped by hand.
"""
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "media"))
import speech  # noqa: E402

# The lessons' keys in map order ("v" for ü): single vowels, initials, compound and nasal finals,
# whole syllables. A character is spelled from these pieces only: an initial and a final, a final
# alone, or a whole syllable as one tile (never built from its parts).
SINGLE_VOWELS = ["a", "o", "e", "i", "u", "ü"]
INITIALS = ["b", "p", "m", "f", "d", "l", "t", "n", "g", "k", "h", "j", "q", "x", "z", "c", "s",
            "zh", "ch", "sh", "r", "y", "w"]
FINALS = SINGLE_VOWELS + ["ai", "ei", "ui", "ao", "ou", "iu", "ie", "üe", "er", "an", "en", "in", "un", "ün",
                          "ang", "eng", "ing", "ong"]
WHOLE = ["zhi", "chi", "shi", "ri", "zi", "ci", "si", "yi", "wu", "yu", "ye", "yue", "yuan", "yin", "yun", "ying"]

# (character, tiles as the child spells it, tone, picture in assets/art)
CHARACTERS = [
    # animals
    ("马", "m-a", 3, "horse"), ("鸡", "j-i", 1, "chicken"), ("猫", "m-ao", 1, "cat"), ("牛", "n-iu", 2, "cow"),
    ("羊", "y-ang", 2, "sheep"), ("狗", "g-ou", 3, "dog"), ("兔", "t-u", 4, "rabbit"), ("龙", "l-ong", 2, "dragon"),
    ("鸭", "y-a", 1, "duck"), ("鹅", "e", 2, "goose"), ("蛙", "w-a", 1, "frog"), ("猴", "h-ou", 2, "monkey"),
    ("鹿", "l-u", 4, "deer"), ("虎", "h-u", 3, "tiger"), ("猪", "zh-u", 1, "pig"), ("蛇", "sh-e", 2, "snake"),
    ("鼠", "sh-u", 3, "mouse"), ("龟", "g-ui", 1, "turtle"), ("鱼", "yu", 2, "tropical_fish"), ("鹰", "ying", 1, "eagle"),
    # nature
    ("树", "sh-u", 4, "tree"), ("山", "sh-an", 1, "mountain"), ("水", "sh-ui", 3, "water"), ("风", "f-eng", 1, "wind"),
    ("草", "c-ao", 3, "grass"), ("星", "x-ing", 1, "star"), ("雨", "yu", 3, "rain"), ("月", "yue", 4, "moon"),
    ("云", "yun", 2, "cloud"), ("叶", "ye", 4, "leaf"), ("日", "ri", 4, "sun"),
    # the body and people
    ("口", "k-ou", 3, "mouth"), ("手", "sh-ou", 3, "hand"), ("耳", "er", 3, "ear"), ("眼", "y-an", 3, "eye"),
    ("牙", "y-a", 2, "tooth"), ("足", "z-u", 2, "foot"), ("心", "x-in", 1, "heart"), ("人", "r-en", 2, "person"),
    ("爸", "b-a", 4, "man"), ("妈", "m-a", 1, "aunt"),
    # food
    ("饭", "f-an", 4, "rice"), ("蛋", "d-an", 4, "egg"), ("奶", "n-ai", 3, "milk"), ("茶", "ch-a", 2, "hot_drink"),
    ("桃", "t-ao", 2, "peach"), ("梨", "l-i", 2, "pear"), ("糖", "t-ang", 2, "candy"),
    # things
    ("书", "sh-u", 1, "book"), ("门", "m-en", 2, "door"), ("车", "ch-e", 1, "truck"), ("灯", "d-eng", 1, "light_bulb"),
    ("伞", "s-an", 3, "umbrella"), ("球", "q-iu", 2, "ball"), ("笔", "b-i", 3, "pencil"), ("钟", "zh-ong", 1, "alarm_clock"),
    ("鼓", "g-u", 3, "drum"), ("帽", "m-ao", 4, "cap"), ("鞋", "x-ie", 2, "shoe"), ("袜", "w-a", 4, "socks"),
    ("屋", "wu", 1, "house"), ("纸", "zhi", 3, "paper"),
    # numbers
    ("一", "yi", 1, "number_1"), ("二", "er", 4, "number_2"), ("三", "s-an", 1, "number_3"), ("四", "si", 4, "number_4"),
    ("五", "wu", 3, "number_5"), ("六", "l-iu", 4, "number_6"), ("七", "q-i", 1, "number_7"), ("八", "b-a", 1, "number_8"),
    ("九", "j-iu", 3, "number_9"), ("十", "shi", 2, "number_10"),
]
PAGE = 18
PAGE_W, PAGE_H = 1300, 660
COLS, CELL_W, CELL_H = 6, 210, 220
TONE_MARKS = ["ˉ", "ˊ", "ˇ", "ˋ"]
UI = "Top/UI"
GAME = "Top/game/gameWindow"


def tonemark(tool, items):
    out = subprocess.run([tool], input="".join("{} {}\n".format(l, t) for l, t in items), capture_output=True,
                         text=True, check=True).stdout.splitlines()
    assert len(out) == len(items)
    return out


def button_name(spelled, tone):
    return "{}{}".format(spelled, tone)


def sound_key(spelled, tone):
    """The letter sound of the syllable, or None when the pipeline has none for it."""
    key = "{}{}".format(spelled.replace("-", "").replace("ü", "v"), tone)
    return key, speech.letter_syllable(key) is not None


def rect(x, y, w, h):
    return {"position": [x, y], "size": [w, h]}


def text(value, size, color="#2E2A33", font=""):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "raycastTarget": False}
    if font:
        c["font"] = font
    return c


def label(name, value, w, h, size, **kw):
    return {"name": name, "rect": rect(0, 0, w, h), "components": [text(value, size, **kw)]}


def ui_button(name, x, y, w, h, colour, target, method, caption="", arg=None, size=52):
    call = {"target": {"ref": target}, "method": method}
    if arg is not None:
        call["arg"] = arg
    o = {"name": name, "rect": rect(x, y, w, h),
         "components": [{"type": "Image", "color": colour}, {"type": "Button", "onClick": [call]}]}
    if caption:
        o["children"] = [label("Text", caption, w, h, size)]
    return o


def touch_button(name, x, y, w, h, colour, component, caption, size=72):
    return {"name": name, "rect": rect(x, y, w, h), "transform": {"position": [x, y, 0]},
            "components": [{"type": "Image", "color": colour, "raycastTarget": False},
                           {"type": "BoxCollider2D", "size": [w, h]}, component],
            "children": [label("caption", caption, w, h, size, font="letters")]}


def grid(columns, w, h):
    return {"type": "pinyin.shizipindu.Grid", "columns": columns, "cellWidth": w, "cellHeight": h}


def page(buttons, name):
    return {"name": name, "rect": rect(0, 0, PAGE_W, PAGE_H), "components": [grid(COLS, CELL_W, CELL_H)],
            "children": buttons}


def dot():
    return {"name": "dot", "rect": rect(0, 0, 30, 30), "components": [{"type": "Image", "color": "#FFFFFF"}]}


def panel(name, pages, extra=()):
    row_path = "{}/UiWindow/CenTer/{}/Panel/row".format(UI, name)
    return {"name": name, "rect": rect(0, -40, 1500, 860), "children": [
        {"name": "Panel", "rect": rect(0, 0, PAGE_W, 760), "components": [{"type": "pinyin.shizipindu.PageClip"}],
         "children": [
            {"name": "row", "rect": rect(0, 30, PAGE_W * max(len(pages), 1), PAGE_H),
             "components": [grid(1000, PAGE_W, PAGE_H)], "children": pages},
            {"name": "page", "rect": rect(0, -350, 80 * len(pages) - 50, 30), "components": [grid(1000, 80, 30)],
             "children": [dot() for _ in pages]},
        ]},
        ui_button("left", -720, 30, 110, 160, "#FFE5D9", UI, "leftButton", "<", {"ref": row_path}, 80),
        ui_button("right", 720, 30, 110, 160, "#FFE5D9", UI, "rightButton", ">", {"ref": row_path}, 80),
    ] + list(extra)}


def check_spelling(char, spelled):
    """Only pieces the lessons teach: initial + final, a final alone, or a whole syllable alone."""
    parts = spelled.split("-")
    if len(parts) == 1:
        ok = parts[0] in FINALS or parts[0] in WHOLE
    else:
        initial, final = parts
        # after j q x y, u stands for ü (ju, xue): a rule no lesson here spells
        ok = (len(parts) == 2 and initial in INITIALS and final in FINALS and
              not (initial in ("j", "q", "x", "y") and final.startswith("u")) and
              initial + final not in WHOLE)
    assert ok, "{} {}: not spelled from taught pieces".format(char, spelled)


def tile_font(letters):
    """Andika letters stay inside a 200-unit tile: about 0.55 of the size per letter."""
    return min(90, int(170 / (0.55 * len(letters))))


def empty_note():
    note = "还没有错字。\n去「看图」里拼一拼吧！"
    return {"name": "empty", "active": False, "rect": rect(0, 60, 1100, 500), "children": [
        {"name": "picture", "rect": rect(0, 130, 200, 200),
         "components": [{"type": "Image", "sprite": "art/emoji/thumbs_up", "preserveAspect": True,
                         "raycastTarget": False}]},
        {"name": "note", "rect": rect(0, -60, 1100, 160), "components": [text(note, 60)]},
        ui_button("play", 0, -220, 360, 120, "#B5E48C", UI, "ButtonOpenGameobject", "去拼字", 0, 60),
    ]}


def main():
    tool, assets = sys.argv[1], sys.argv[2]
    for char, spelled, _, art in CHARACTERS:
        check_spelling(char, spelled)
        assert os.path.exists(os.path.join(assets, "art", "emoji", art + ".svg")), art
    names = tonemark(tool, [(spelled.replace("-", ""), tone) for _, spelled, tone, _ in CHARACTERS])
    seen = set()
    tu_buttons, zi_buttons, pictures = [], [], []
    for (char, spelled, tone, art), toned in zip(CHARACTERS, names):
        bname = button_name(spelled, tone)
        assert bname not in seen, bname
        seen.add(bname)
        click = {"type": "Button", "onClick": [{"target": {"ref": UI}, "method": "gameButtonClick"}]}
        sprite = "art/emoji/" + art
        face = {"name": "picture", "rect": rect(0, 0, 170, 170),
                "components": [{"type": "Image", "sprite": sprite, "preserveAspect": True, "raycastTarget": False}]}
        tu_buttons.append({"name": bname, "rect": rect(0, 0, 190, 200),
                           "components": [{"type": "Image", "color": "#FFFFFF"}, click], "children": [face]})
        zi_buttons.append({"name": bname, "rect": rect(0, 0, 190, 200),
                           "components": [{"type": "Image", "color": "#FFFFFF"}, click],
                           "children": [label("Text", char, 190, 200, 120)]})
        key, letter_sound = sound_key(spelled, tone)
        assert letter_sound, key
        # The card left of the box: the picture above the character, tap to hear it again.
        pictures.append({"name": toned, "rect": rect(-600, 170, 340, 440),
                         "components": [{"type": "Image", "color": "#FFFFFF"},
                                        {"type": "AudioSource", "clip": "letters/" + key, "playOnAwake": True},
                                        {"type": "Button", "onClick": [{"target": {"ref": "self"}, "method": "play"}]}],
                         "children": [{"name": "picture", "rect": rect(0, 70, 260, 260),
                                       "components": [{"type": "Image", "sprite": sprite, "preserveAspect": True,
                                                       "raycastTarget": False}]},
                                      {"name": "char", "rect": rect(0, -140, 300, 130),
                                       "components": [text(char, 110)]}]})
    for p in pictures:
        p["components"][2]["onClick"][0]["target"] = {"ref": "Top/templates/pictures/" + p["name"]}
    tiles = []
    for _, spelled, _, _ in CHARACTERS:
        for t in spelled.split("-"):
            if t not in tiles:
                tiles.append(t)
    holders = [{"name": "zimu" + t, "rect": rect(0, 0, 10, 10),
                "children": [{"name": t, "rect": rect(0, 0, 200, 150),
                              "components": [{"type": "Image", "color": "#FFD6A5" if t in WHOLE else "#BDE0FE",
                                              "raycastTarget": False},
                                             {"type": "BoxCollider2D", "size": [200, 150], "isTrigger": True},
                                             {"type": "Rigidbody2D", "gravityScale": 0},
                                             {"type": "pindu.pindu_zimu"}],
                              "children": [label("Text", t, 200, 150, tile_font(t), font="letters")]}]} for t in tiles]

    def pages(buttons):
        return [page(buttons[i:i + PAGE], "page{}".format(i // PAGE)) for i in range(0, len(buttons), PAGE)]

    answer_label = {"ref": GAME + "/Canvas/label", "component": "Text"}
    tones = [touch_button("shengdiao{}".format(k + 1), -255 + 170 * k, 330, 150, 120, "#C7F9CC",
                          {"type": "pindu.pindu_ShengDiao", "text": answer_label}, TONE_MARKS[k], 96) for k in range(4)]
    game_window = {"name": "gameWindow", "rect": rect(0, 0, 1920, 1080), "children": [
        {"name": "how", "rect": rect(0, 465, 1100, 90), "components": [text("把字母拖进白框，点声调，再点「确定」", 50)]},
        # the box first, so the label is drawn over it
        {"name": "Text", "transform": {"position": [0, 130, 0]}, "rect": rect(0, 130, 640, 200),
         "components": [{"type": "Image", "color": "#FFFFFF", "raycastTarget": False},
                        {"type": "BoxCollider2D", "size": [640, 200], "isTrigger": True}, {"type": "pindu_text"}]},
        {"name": "Canvas", "rect": rect(0, 0, 10, 10),
         "children": [{"name": "label", "rect": rect(0, 130, 620, 180), "components": [text("", 120, font="letters")]}]},
        {"name": "zi", "rect": rect(0, 0, 10, 10)},
        {"name": "hint", "active": False, "rect": rect(-600, -110, 340, 100),
         "components": [text("", 80, "#1D3557", font="letters")]},
        {"name": "zimu", "transform": {"position": [0, -330, 0]}, "rect": rect(0, -330, 10, 10)},
    ] + tones + [
        {"name": "yes", "active": False, "rect": rect(150, -110, 900, 110),
         "components": [text("真棒！", 90, "#2D6A4F"), {"type": "AudioSource", "clip": "narration/shizipindu/right"}]},
        {"name": "error", "active": False, "rect": rect(230, -110, 1100, 110),
         "components": [text("不对哦，看看左边的拼音，再拼一次", 60, "#C1121F"),
                        {"type": "AudioSource", "clip": "narration/shizipindu/wrong"}]},
        dict(ui_button("Go", 600, 190, 240, 130, "#95D5B2", "Top/game", "Go", "", None), children=[
            {"name": "rightSound", "components": [{"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_chime",
                                                   "playOnAwake": False}]},
            {"name": "wrongSound", "components": [{"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_tryagain",
                                                   "playOnAwake": False}]},
            label("Text", "确定", 240, 130, 60)]),
        ui_button("clear", 600, 30, 240, 110, "#FFB4A2", "Top/game", "cleanText", "清除"),
        ui_button("close", 790, 465, 240, 100, "#FFE5D9", "Top/game", "closeGame", "换一个", None, 50),
    ]}
    ui_window = {"name": "UiWindow", "rect": rect(0, 0, 1920, 1080), "children": [
        {"name": "CenTer", "rect": rect(0, 0, 1920, 1080), "children": [
            panel("tu", pages(tu_buttons)), panel("zi", pages(zi_buttons)), panel("cuowu", [], [empty_note()])]},
        ui_button("tabTu", -400, 470, 260, 100, "#B5E48C", UI, "ButtonOpenGameobject", "看图", 0),
        ui_button("tabZi", 0, 470, 260, 100, "#BFD8BD", UI, "ButtonOpenGameobject", "认字", 1),
        ui_button("tabCuowu", 400, 470, 260, 100, "#FFB3C1", UI, "ButtonOpenGameobject", "错字", 2),
    ]}
    scene = {"name": "shizipindu", "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 540}]},
        {"name": "Top", "rect": rect(0, 0, 1920, 1080),
         "components": [{"type": "Canvas", "renderMode": 2}, {"type": "pinyin.shizipindu.Top", "Tip": {"ref": "Top/Tip"}}],
         "children": [
             {"name": "background", "rect": rect(0, 0, 1920, 1080),
              "components": [{"type": "Image", "color": "#FFF7E6", "raycastTarget": False}]},
             {"name": "UI", "rect": rect(0, 0, 1920, 1080),
              "components": [{"type": "pinyin.shizipindu.uiEvent",
                              "window": {"ref": "Top/templates/window"}, "cuowupage": {"ref": "Top/templates/dot"},
                              "tuButtonAll": [{"ref": "{}/UiWindow/CenTer/tu/Panel/row/page{}/{}".format(
                                  UI, i // PAGE, b["name"])} for i, b in enumerate(tu_buttons)]}],
              "children": [ui_window]},
             {"name": "game", "rect": rect(0, 0, 1920, 1080),
              "components": [{"type": "pinyin.shizipindu.game",
                              "gameZiMu": [{"ref": "Top/templates/tiles/" + h["name"]} for h in holders],
                              "gameZi": [{"ref": "Top/templates/pictures/" + p["name"]} for p in pictures]}],
              "children": [game_window]},
             {"name": "Tip", "rect": rect(0, -480, 1400, 90),
              "components": [text("点图片或汉字，拼出它的拼音", 60),
                             {"type": "AudioSource", "clip": "narration/shizipindu/tip"}]},
             {"name": "templates", "active": False, "children": [
                 page([], "window"), dot(), {"name": "tiles", "children": holders},
                 {"name": "pictures", "children": pictures}]},
         ]},
        {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "openScenseByName"}],
         "children": [{"name": "backBtn", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "position": [140, -80],
                                                   "size": [220, 110]},
                       "components": [{"type": "Image", "color": "#F8BBD0"},
                                      {"type": "Button", "onClick": [{"target": {"ref": "Canvas"},
                                                                      "method": "openScense", "arg": "pinyin_map"}]}],
                       "children": [label("Text", "返回", 220, 110, 52)]}]},
    ]}
    folder = os.path.join(assets, "packages", "shizipindu")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "shizipindu.scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    lines = {"tip": "点图片或汉字，拼出它的拼音，再点确定。", "right": "拼对了，真棒！",
             "wrong": "不对哦。看看左边的拼音，听一听，再拼一次。"}
    with open(os.path.join(assets, "narration", "shizipindu.json"), "w", encoding="utf-8") as f:
        json.dump({"lines": lines}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
