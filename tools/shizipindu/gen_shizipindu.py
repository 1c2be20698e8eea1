#!/usr/bin/env python3
"""Writes the literacy practice package (assets/packages/shizipindu) and its narration.

  gen_shizipindu.py PINYIN_TONEMARK ASSETS

Each character button is named by its spelled letters and tone ("m-a3"); its picture template is
named by what pinyin-tonemark prints for those letters and tone, so the expected answer is exactly
the label the tone buttons build. A character's sound is its letter sound when the media pipeline
speaks that syllable, else a narration line saying the character.
"""
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "media"))
import speech  # noqa: E402

# (character, tiles as the child spells it, tone, picture in assets/art or "")
CHARACTERS = [
    ("鱼", "y-u", 2, "tropical_fish"), ("马", "m-a", 3, ""), ("鸡", "j-i", 1, "chicken"), ("猫", "m-ao", 1, "cat"),
    ("牛", "n-iu", 2, "cow"), ("羊", "y-ang", 2, "sheep"), ("鸟", "n-iao", 3, "bird"), ("狗", "g-ou", 3, "dog"),
    ("兔", "t-u", 4, "rabbit"), ("龙", "l-ong", 2, "dragon"), ("鸭", "y-a", 1, "duck"), ("鹅", "e", 2, "goose"),
    ("熊", "x-iong", 2, "bear"), ("蛙", "w-a", 1, "frog"), ("花", "h-ua", 1, "flower"), ("树", "sh-u", 4, "tree"),
    ("山", "sh-an", 1, "mountain"), ("水", "sh-ui", 3, ""), ("火", "h-uo", 3, ""), ("日", "r-i", 4, "sun"),
    ("月", "y-ue", 4, "moon"), ("云", "y-un", 2, "cloud"), ("雨", "y-u", 3, "rain"), ("风", "f-eng", 1, ""),
    ("草", "c-ao", 3, "grass"), ("叶", "y-e", 4, "leaf"), ("星", "x-ing", 1, "star"), ("雪", "x-ue", 3, "snowflake"),
    ("土", "t-u", 3, ""), ("田", "t-ian", 2, ""), ("口", "k-ou", 3, ""), ("手", "sh-ou", 3, ""),
    ("耳", "er", 3, "ear"), ("目", "m-u", 4, ""), ("头", "t-ou", 2, ""), ("心", "x-in", 1, "heart"),
    ("牙", "y-a", 2, ""), ("足", "z-u", 2, ""), ("眼", "y-an", 3, ""), ("爸", "b-a", 4, ""),
    ("妈", "m-a", 1, ""), ("哥", "g-e", 1, ""), ("弟", "d-i", 4, ""), ("姐", "j-ie", 3, ""),
    ("妹", "m-ei", 4, ""), ("人", "r-en", 2, ""), ("我", "w-o", 3, ""), ("你", "n-i", 3, ""),
    ("米", "m-i", 3, ""), ("瓜", "g-ua", 1, "watermelon"), ("果", "g-uo", 3, "apple"), ("茶", "ch-a", 2, "hot_drink"),
    ("饭", "f-an", 4, ""), ("蛋", "d-an", 4, ""), ("奶", "n-ai", 3, ""), ("一", "y-i", 1, ""),
    ("二", "er", 4, ""), ("三", "s-an", 1, ""), ("四", "s-i", 4, ""), ("五", "w-u", 3, ""),
    ("六", "l-iu", 4, ""), ("七", "q-i", 1, ""), ("八", "b-a", 1, ""), ("九", "j-iu", 3, ""),
    ("十", "sh-i", 2, ""), ("红", "h-ong", 2, ""), ("绿", "l-ü", 4, "clover"), ("白", "b-ai", 2, ""),
    ("黑", "h-ei", 1, ""), ("书", "sh-u", 1, "book"), ("门", "m-en", 2, "door"), ("车", "ch-e", 1, "truck"),
    ("大", "d-a", 4, ""), ("小", "x-iao", 3, ""),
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


def panel(name, pages, x_tab):
    row_path = "{}/UiWindow/CenTer/{}/Panel/row".format(UI, name)
    return {"name": name, "rect": rect(0, -40, 1500, 860), "children": [
        {"name": "Panel", "rect": rect(0, 0, PAGE_W, 760), "children": [
            {"name": "row", "rect": rect(0, 30, PAGE_W * max(len(pages), 1), PAGE_H),
             "components": [grid(1000, PAGE_W, PAGE_H)], "children": pages},
            {"name": "page", "rect": rect(0, -350, 80 * len(pages) - 50, 30), "components": [grid(1000, 80, 30)],
             "children": [dot() for _ in pages]},
        ]},
        ui_button("left", -720, 30, 110, 160, "#FFE5D9", UI, "leftButton", "<", {"ref": row_path}, 80),
        ui_button("right", 720, 30, 110, 160, "#FFE5D9", UI, "rightButton", ">", {"ref": row_path}, 80),
    ]}


def main():
    tool, assets = sys.argv[1], sys.argv[2]
    names = tonemark(tool, [(spelled.replace("-", ""), tone) for _, spelled, tone, _ in CHARACTERS])
    seen = set()
    tu_buttons, zi_buttons, pictures, narration = [], [], [], {}
    for (char, spelled, tone, art), toned in zip(CHARACTERS, names):
        bname = button_name(spelled, tone)
        assert bname not in seen, bname
        seen.add(bname)
        click = {"type": "Button", "onClick": [{"target": {"ref": UI}, "method": "gameButtonClick"}]}
        face = ({"name": "picture", "rect": rect(0, 10, 170, 170),
                 "components": [{"type": "Image", "sprite": "art/emoji/" + art, "preserveAspect": True,
                                 "raycastTarget": False}]} if art else label("picture", char, 170, 170, 120))
        tu_buttons.append({"name": bname, "rect": rect(0, 0, 190, 200),
                           "components": [{"type": "Image", "color": "#FFFFFF"}, click], "children": [face]})
        zi_buttons.append({"name": bname, "rect": rect(0, 0, 190, 200),
                           "components": [{"type": "Image", "color": "#FFFFFF"}, click],
                           "children": [label("Text", char, 190, 200, 120)]})
        key, letter_sound = sound_key(spelled, tone)
        if letter_sound:
            clip = "letters/" + key
        else:
            clip = "narration/shizipindu/" + key
            narration[key] = char
        picture = [{"name": "picture", "rect": rect(0, 0, 300, 300),
                    "components": [{"type": "Image", "sprite": "art/emoji/" + art, "preserveAspect": True,
                                    "raycastTarget": False}]}] if art else []
        pictures.append({"name": toned, "rect": rect(-560, 250, 320, 420),
                         "components": [{"type": "AudioSource", "clip": clip, "playOnAwake": True},
                                        {"type": "Button", "onClick": [{"target": {"ref": "self"}, "method": "play"}]}],
                         "children": picture + [{"name": "char", "rect": rect(0, -180, 300, 140),
                                                 "components": [text(char, 120)]}]})
    for p in pictures:
        p["components"][1]["onClick"][0]["target"] = {"ref": "Top/templates/pictures/" + p["name"]}
    tiles = []
    for _, spelled, _, _ in CHARACTERS:
        for t in spelled.split("-"):
            if t not in tiles:
                tiles.append(t)
    holders = [{"name": "zimu" + t, "rect": rect(0, 0, 10, 10),
                "children": [{"name": t, "rect": rect(0, 0, 150, 150),
                              "components": [{"type": "Image", "color": "#BDE0FE", "raycastTarget": False},
                                             {"type": "BoxCollider2D", "size": [150, 150], "isTrigger": True},
                                             {"type": "Rigidbody2D", "gravityScale": 0},
                                             {"type": "pindu.pindu_zimu"}],
                              "children": [label("Text", t, 150, 150, 90, font="letters")]}]} for t in tiles]

    def pages(buttons):
        return [page(buttons[i:i + PAGE], "page{}".format(i // PAGE)) for i in range(0, len(buttons), PAGE)]

    answer_label = {"ref": GAME + "/Canvas/label", "component": "Text"}
    tones = [touch_button("shengdiao{}".format(k + 1), 250 + 170 * k, 300, 150, 120, "#C7F9CC",
                          {"type": "pindu.pindu_ShengDiao", "text": answer_label}, TONE_MARKS[k], 96) for k in range(4)]
    game_window = {"name": "gameWindow", "rect": rect(0, 0, 1920, 1080), "children": [
        {"name": "Canvas", "rect": rect(-150, 60, 10, 10),
         "children": [{"name": "label", "rect": rect(-150, 60, 640, 180), "components": [text("", 120, font="letters")]}]},
        {"name": "Text", "transform": {"position": [-150, 60, 0]}, "rect": rect(-150, 60, 660, 200),
         "components": [{"type": "Image", "color": "#FFFFFF", "raycastTarget": False},
                        {"type": "BoxCollider2D", "size": [660, 200], "isTrigger": True}, {"type": "pindu_text"}]},
        {"name": "zi", "rect": rect(0, 0, 10, 10)},
        {"name": "zimu", "transform": {"position": [0, -330, 0]}, "rect": rect(0, -330, 10, 10)},
    ] + tones + [
        {"name": "yes", "active": False, "rect": rect(0, 200, 600, 160),
         "components": [text("真棒！", 110, "#2D6A4F"), {"type": "AudioSource", "clip": "narration/shizipindu/right"}]},
        {"name": "error", "active": False, "rect": rect(0, 200, 600, 160),
         "components": [text("记下来，下次再认", 90, "#C1121F"),
                        {"type": "AudioSource", "clip": "narration/shizipindu/wrong"}]},
        dict(ui_button("Go", 500, 40, 220, 140, "#95D5B2", "Top/game", "Go", "", None), children=[
            {"name": "rightSound", "components": [{"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_chime",
                                                   "playOnAwake": False}]},
            {"name": "wrongSound", "components": [{"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_tryagain",
                                                   "playOnAwake": False}]},
            label("Text", "确定", 220, 140, 56)]),
        ui_button("clear", 760, 40, 220, 140, "#FFB4A2", "Top/game", "cleanText", "清除"),
    ]}
    ui_window = {"name": "UiWindow", "rect": rect(0, 0, 1920, 1080), "children": [
        {"name": "CenTer", "rect": rect(0, 0, 1920, 1080), "children": [
            panel("tu", pages(tu_buttons), 0), panel("zi", pages(zi_buttons), 1), panel("cuowu", [], 2)]},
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
    with open(os.path.join(folder, "package.json"), "w", encoding="utf-8") as f:
        f.write('{\n "version": 1\n}\n')
    lines = {"tip": "点图片或汉字，拼出它的拼音，再点确定。", "right": "拼对了，真棒！", "wrong": "记下来，下次再认一认。"}
    lines.update(narration)
    with open(os.path.join(assets, "narration", "shizipindu.json"), "w", encoding="utf-8") as f:
        json.dump({"lines": lines}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
