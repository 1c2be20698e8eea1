#!/usr/bin/env python3
"""Writes the letter runner's six group packages (assets/packages/GROUP) and their voices
(assets/narration/GROUP.json) from the group table below.

    tools/runner/make_groups.py [--assets DIR]
"""
import argparse
import json
import os

GROUPS = [
    ("danyunmu", "单韵母", ["a", "o", "e", "i", "u", "v"]),
    ("shenmu", "声母", ["b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x",
                       "zh", "ch", "sh", "r", "z", "c", "s", "y", "w"]),
    ("fuyunmu", "复韵母", ["ai", "ei", "ui", "ao", "ou", "iu", "ie", "ve", "er"]),
    ("qianbiyunmu", "前鼻韵母", ["an", "en", "in", "un", "vn"]),
    ("houbiyunmu", "后鼻韵母", ["ang", "eng", "ing", "ong"]),
    ("zhengtiyinjie", "整体认读音节", ["zhi", "chi", "shi", "ri", "zi", "ci", "si", "yi", "wu", "yu",
                                   "ye", "yue", "yuan", "yin", "yun", "ying"]),
]

# Targets of one round, drawn from the group: one row of birds, each letter asked once.
ROUND_SIZE = 6


# Letters as shown: v is ü.
def shown(key):
    return key.replace("v", "ü")


def pos(x, y, z=0):
    return {"position": [x, y, z]}


def sprite_obj(name, sprite, x, y, scale, extra=None, children=None, active=True):
    o = {"name": name, "transform": {"position": [x, y, 0], "scale": [scale, scale, 1]},
         "components": [{"type": "SpriteRenderer", "sprite": sprite}] + (extra or [])}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def bob(path, amount, length):
    return {"path": path, "property": "position.y", "mode": "smooth",
            "keys": [[0, 0], [length / 2, amount], [length, 0]]}


BEAR_SCALE = 0.55  # the body sprite's scale; the curves set it, so they start from it


def bear_animator():
    # Positions are relative to the bear's body child "body" so the driver may move the bear.
    b = BEAR_SCALE
    return {"type": "Animator", "defaultState": "idle",
            "parameters": {"idel": True, "pao": False, "ku": False, "xiao": False},
            "states": [
                {"name": "idle", "loop": True, "clip": {"length": 1.2, "curves": [
                    {"path": "body", "property": "scale.y", "keys": [[0, b], [0.6, b * 1.04], [1.2, b]]}]}},
                {"name": "run", "loop": True, "clip": {"length": 0.4, "curves": [
                    bob("body", 0.08, 0.4),
                    {"path": "body", "property": "rotation.z", "keys": [[0, -6], [0.2, 6], [0.4, -6]]}]}},
                {"name": "laugh", "clip": {"length": 1.2, "curves": [
                    bob("body", 0.25, 0.6),
                    {"path": "body", "property": "scale.x", "keys": [[0, b], [0.3, b * 1.12], [0.6, b], [1.2, b]]},
                    {"path": "face", "property": "sprite", "sprites": [[0, "art/emoji/party"], [1.1, "art/emoji/party"]]},
                    {"path": "face", "property": "active", "mode": "constant", "keys": [[0, 1], [1.19, 0]]}],
                    "events": [{"time": 1.19, "method": "bearAnimator"}]}},
                {"name": "cry", "clip": {"length": 1.2, "curves": [
                    {"path": "body", "property": "rotation.z", "keys": [[0, 0], [0.3, 8], [0.6, -8], [0.9, 8], [1.2, 0]]},
                    {"path": "face", "property": "sprite", "sprites": [[0, "art/emoji/rain"]]},
                    {"path": "face", "property": "active", "mode": "constant", "keys": [[0, 1], [1.19, 0]]}],
                    "events": [{"time": 1.19, "method": "bearAnimator"}]}},
            ],
            "transitions": [
                {"from": "*", "to": "run", "bool": "pao", "value": True},
                {"from": "*", "to": "laugh", "bool": "xiao", "value": True},
                {"from": "*", "to": "cry", "bool": "ku", "value": True},
                # Back to idle when the move-on clears the flag, so the next laugh or cry starts
                # afresh (and fires its event) even when the bear needs no run to reach the bird.
                {"from": "run", "to": "idle", "bool": "pao", "value": False},
                {"from": "laugh", "to": "idle", "bool": "xiao", "value": False},
                {"from": "cry", "to": "idle", "bool": "ku", "value": False},
            ]}


def box_animator():
    return {"type": "Animator", "defaultState": "shut",
            "parameters": {"open": False, "close": False},
            "states": [
                {"name": "shut", "loop": True, "clip": {"length": 1, "curves": [
                    {"path": "lid", "property": "rotation.z", "keys": [[0, 0], [1, 0]]}]}},
                {"name": "opening", "clip": {"length": 0.4, "curves": [
                    {"path": "lid", "property": "rotation.z", "keys": [[0, 0], [0.4, 50]]},
                    {"path": "lid", "property": "position.y", "keys": [[0, 0.3], [0.4, 0.55]]}]}},
                {"name": "closing", "next": "shut", "clip": {"length": 0.4, "curves": [
                    {"path": "lid", "property": "rotation.z", "keys": [[0, 50], [0.4, 0]]},
                    {"path": "lid", "property": "position.y", "keys": [[0, 0.55], [0.4, 0.3]]}]}},
            ],
            "transitions": [
                {"from": "*", "to": "opening", "bool": "open", "value": True},
                {"from": "opening", "to": "closing", "bool": "close", "value": True},
            ]}


def label(text, size, scale=0.01, width=None, position=(0, 0)):
    # A world-space text: 1 / scale canvas units are one world unit of its parent.
    return {"name": "Text", "transform": {"position": [position[0], position[1], 0], "scale": [scale, scale, 1]},
            "rect": {"position": [0, 0], "size": [width or size * 3, size * 1.4]},
            "components": [{"type": "Canvas", "renderMode": 2},
                           {"type": "Text", "text": text, "fontSize": size, "color": "#2E2A33",
                            "font": "letters", "raycastTarget": False}]}


# The bird row in world units (the camera shows 6.4 x 3.6): birds under the title, each with its
# letter and, below it, the picture of the letter's word.
BIRD_Y = 0.85
PICTURE_Y = -0.45      # the "letter" object: the word's picture
PICTURE_SCALE = 0.3
LETTER_Y = -0.02       # the written letter, over the picture
LETTER_FONT = 0.3      # world units


def bird(group, k, letters, manifest, count):
    x = -(count - 1) / 2 + (k - 1) * 1.0  # the row centred
    key = letters[(k - 1) % len(letters)] if letters else "a"
    text_scale = LETTER_FONT / 48 / PICTURE_SCALE
    written = label(shown(key), 48, text_scale, 48 * 2.8,
                    (0, round((LETTER_Y - PICTURE_Y) / PICTURE_SCALE, 3)))
    return {"name": "{}{}".format(group, k), "transform": pos(x, BIRD_Y),
            "children": [
                sprite_obj("body", "art/emoji/bird", 0, 0.36, 0.3),
                {"name": "letter", "transform": {"position": [0, PICTURE_Y, 0],
                                                 "scale": [PICTURE_SCALE, PICTURE_SCALE, 1]},
                 "components": [{"type": "SpriteRenderer", "sprite": picture(key, manifest)}],
                 "children": [written]},
                {"name": "box_anim", "transform": pos(0, 0.1), "components": [box_animator()],
                 "children": [sprite_obj("lid", "art/emoji/sparkles", 0, 0.3, 0.12)]},
                {"name": "tap", "transform": pos(0, -0.25),
                 # A trigger: the prize dropped at the tap falls through the row.
                 "components": [{"type": "BoxCollider2D", "size": [0.9, 0.95], "isTrigger": True},
                                {"type": "pingyin.letterClick"}]},
            ]}


def picture(key, manifest):
    entry = manifest.get("letters", {}).get(key)
    return entry["picture"] if entry else "art/emoji/star"


def prize(name, sprite):
    return {"name": name, "active": False, "transform": {"position": [0, 1, 0], "scale": [0.45, 0.45, 1]},
            "components": [{"type": "SpriteRenderer", "sprite": sprite},
                           {"type": "BoxCollider2D", "size": [1.28, 1.28], "enabled": False}]}


def ui_text(name, text, x, y, size, w=300, h=90, color="#2E2A33"):
    return {"name": name, "rect": {"position": [x, y], "size": [w, h]},
            "components": [{"type": "Text", "text": text, "fontSize": size, "color": color,
                            "raycastTarget": False}]}


INK = "#2E2A33"     # text on the buttons
BUTTON = "#FFD54F"  # the buttons' tint: they stand out from the white panel and the clouds


def button(name, text, x, y, method, target="score", icon=None, w=260):
    # A little above the middle: the button's lower edge is its shadow.
    children = [ui_text("Text", text, 30 if icon else 0, 6, 40, w - 80 if icon else w - 20, 80, INK)]
    if icon:
        children.insert(0, {"name": "icon", "rect": {"position": [-w / 2 + 50, 2], "size": [64, 64]},
                            "components": [{"type": "Image", "sprite": icon, "color": "#FFFFFF",
                                            "raycastTarget": False}]})
    return {"name": name, "rect": {"position": [x, y], "size": [w, 100]},
            "components": [{"type": "Image", "sprite": "art/scenes/button_small", "color": BUTTON},
                           {"type": "Button", "onClick": [{"target": {"ref": target}, "method": method}]}],
            "children": children}


def score_panel():
    return {"name": "score", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Canvas"}, {"type": "pingyin.scoreCompute"}, {"type": "readDown"}],
            "children": [{
                "name": "Panel", "active": False,
                "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                "components": [{"type": "Image", "color": "#00000080"}],
                "children": [{
                    "name": "Image", "rect": {"position": [0, 0], "size": [900, 640]},
                    "components": [{"type": "Image", "sprite": "art/scenes/panel", "color": "#FFFFFF"}],
                    "children": [
                        ui_text("title", "成绩", 0, 240, 60),
                        {"name": "right", "rect": {"position": [-200, 120], "size": [300, 90]},
                         "children": [ui_text("label", "答对", -60, 0, 44, 160),
                                      ui_text("Text", "0", 80, 0, 44, 120)]},
                        {"name": "error", "rect": {"position": [200, 120], "size": [300, 90]},
                         "children": [ui_text("label", "答错", -60, 0, 44, 160),
                                      ui_text("Text", "0", 80, 0, 44, 120)]},
                        {"name": "sum", "rect": {"position": [0, 20], "size": [300, 90]},
                         "children": [ui_text("label", "总数", -60, 0, 44, 160),
                                      ui_text("score", "0", 80, 0, 44, 120)]},
                        ui_text("score", "0分", 0, -90, 72, 600, 110, "#D0482E"),
                        button("close", "关闭", -180, -230, "closeScoreComput"),
                        button("nextBtn", "下一组", 180, -230, "OpenNextSense"),
                    ]}]}]}


def scene(group, title, letters, manifest):
    n = "narration/{}/".format(group)
    # A bird for each target of a round: six, or the whole group when it is smaller.
    count = min(len(letters), ROUND_SIZE)
    birds = [bird(group, k, letters, manifest, count) for k in range(1, count + 1)]
    bear = {"name": "player", "transform": pos(-2.2, -1.05),
            "components": [bear_animator(), {"type": "AudioSource", "playOnAwake": False},
                           {"type": "BoxCollider2D", "size": [0.7, 0.5], "offset": [0, 0.1]},
                           {"type": "pingyin.player",
                            "zmList": letters,
                            "zmSpritList": [picture(k, manifest) for k in letters],
                            "zmSoundList": ["letters/" + k for k in letters],
                            "roundSize": ROUND_SIZE,
                            "starSound": [n + "intro"],
                            "birdClickAudioYes": [n + "right"],
                            "birdClickAudioNo": [n + "wrong"],
                            "yesSprite": "art/emoji/thumbs_up",
                            "noSprite": "art/emoji/rain"}],
            "children": [sprite_obj("body", "art/emoji/bear", 0, 0, BEAR_SCALE),
                         {"name": "face", "active": False, "transform": {"position": [0.35, 0.45, 0],
                                                                        "scale": [0.2, 0.2, 1]},
                          "components": [{"type": "SpriteRenderer", "sprite": "art/emoji/party"}]}]}
    prizes = [prize("yes_star", "art/emoji/star"), prize("yes_apple", "art/emoji/apple"),
              prize("yes_gem", "art/emoji/gem"), prize("no_rock", "art/emoji/rock"),
              prize("no_snail", "art/emoji/snail")]
    # The caption stays on one line above her, inside the right edge.
    girl = {"name": "girl", "transform": pos(2.2, -0.95),
            "children": [sprite_obj("figure", "art/emoji/aunt", 0, 0, 0.6),
                         label("听一听，找一找", 26, 0.01, 230, (-0.3, 0.62))]}
    nxt = {"name": "next", "active": False, "transform": pos(0, -0.2),
           "children": [
               {"name": "hei", "transform": {"position": [0, 0, 1], "scale": [0.9, 0.9, 1]},
                "components": [{"type": "SpriteRenderer", "sprite": "art/emoji/sparkles", "color": "#FFFFFF60"},
                               {"type": "Animator", "parameters": {"play": False}, "states": [
                                   {"name": "show", "loop": True, "clip": {"length": 2, "curves": [
                                       {"path": "", "property": "rotation.z", "mode": "linear",
                                        "keys": [[0, 0], [2, 360]]}]}}]}]},
               {"name": "ku", "transform": {"position": [0, 0, 0], "scale": [0.45, 0.45, 1]},
                "components": [{"type": "SpriteRenderer", "sprite": "art/emoji/glowing_star"},
                               {"type": "Animator", "parameters": {"play": False}, "states": [
                                   {"name": "show", "clip": {"length": 0.5, "curves": [
                                       {"path": "", "property": "scale.x", "keys": [[0, 0.5], [0.5, 0.8]]},
                                       {"path": "", "property": "scale.y", "keys": [[0, 0.5], [0.5, 0.8]]}]}}]}]},
           ]}
    root = {"name": "runner", "children": [
        # Both a little wider than the camera's 6.4 x 3.6, so no edge of the window shows through.
        {"name": "background", "transform": {"position": [0, 0, 5], "scale": [0.34, 0.34, 1]},
         "components": [{"type": "SpriteRenderer", "sprite": "art/scenes/sky"}]},
        {"name": "ground", "transform": {"position": [0, -1.55, 4], "scale": [0.34, 0.2, 1]},
         "components": [{"type": "SpriteRenderer", "sprite": "art/scenes/grass"}]},
        bear,
        {"name": "bird", "components": [{"type": "pingyin.birdMain"}], "children": birds},
        girl, nxt,
        {"name": "jiangpin", "children": prizes},
    ]}
    title_canvas = {"name": "titleBar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                    "components": [{"type": "Canvas"}],
                    "children": [
                        ui_text("title", "小熊接礼物：" + title, 0, 485, 44, 900, 80),
                        # Back to the group menu, and the target's sound once more.
                        button("back", "返回", -800, 470, "closeScoreComput", w=220),
                        button("replay", "再听", 790, 470, "replaySound", "runner/player",
                               "art/emoji/speaker", 240)]}
    return {"name": group, "objects": [
        {"name": "Main Camera", "transform": pos(0, 0, -10),
         "components": [{"type": "Camera", "orthographicSize": 1.8}]},
        root, title_canvas, score_panel()]}


def menu():
    """The group menu: the six groups as stops on a path and the bear walking to the tapped one."""
    stops = [(-720, -300), (-430, -60), (-140, -260), (150, -20), (440, -240), (720, 20)]
    children = [
        {"name": "background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "Image", "sprite": "art/scenes/map2", "color": "#FFFFFF"}]},
        ui_text("title", "小熊接礼物", 0, 440, 64, 800, 100),
    ]
    for (group, title, _), (x, y) in zip(GROUPS, stops):
        children.append({
            "name": group, "rect": {"position": [x, y], "size": [220, 220]},
            "components": [{"type": "Image", "sprite": "art/scenes/button_round", "color": "#FFFFFF"},
                           {"type": "menue.groupButton"}, {"type": "readDown"},
                           {"type": "Button", "onClick": [{"target": {"ref": "menue/" + group},
                                                           "method": "onClick"}]}],
            "children": [ui_text("Text", title, 0, 0, 32, 210, 120, INK)]})
    children.append({"name": "walker", "rect": {"position": [-720, -120], "size": [160, 160]},
                     "components": [{"type": "Image", "sprite": "art/emoji/bear", "color": "#FFFFFF",
                                     "raycastTarget": False},
                                    {"type": "menue.player"}]})
    children.append({"name": "back", "rect": {"position": [-800, 440], "size": [200, 90]},
                     "components": [{"type": "Image", "sprite": "art/scenes/button_small", "color": BUTTON},
                                    {"type": "openScenseByName"},
                                    {"type": "Button", "onClick": [{"target": {"ref": "menue/back"},
                                                                    "method": "openScense",
                                                                    "arg": "pinyin_map"}]}],
                     "children": [ui_text("Text", "地图", 0, 0, 40, 180, 80, INK)]})
    return {"name": "menue", "objects": [
        {"name": "Main Camera", "transform": pos(0, 0, -10), "components": [{"type": "Camera"}]},
        {"name": "menue", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "Canvas"}], "children": children}]}


def narration(title):
    return {"lines": {
        "intro": "复习{}。听声音，点小鸟。".format(title),
        "right": "答对了，真棒！",
        "wrong": "不对哦，没关系，继续加油。",
    }}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    args = ap.parse_args()
    with open(os.path.join(args.assets, "art", "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    for group, title, letters in GROUPS:
        pkg = os.path.join(args.assets, "packages", group)
        write(os.path.join(pkg, group + ".scene.json"), scene(group, title, letters, manifest))
        # Version 3: rounds of six, the back and replay controls, the row laid out inside the
        # camera (stored copies of 2 must update).
        write(os.path.join(pkg, "package.json"), {"version": 3})
        write(os.path.join(args.assets, "narration", group + ".json"), narration(title))
    write(os.path.join(args.assets, "scenes", "menue.json"), menu())


if __name__ == "__main__":
    main()
