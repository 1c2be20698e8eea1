#!/usr/bin/env python3
"""Writes the tone game practice package (assets/packages/pindu) and its narration.

  gen_pindu.py PINYIN_TONEMARK ASSETS

One round per letter group in map order, each spelled only with letters taught by then. Every
target syllable is named by what pinyin-tonemark prints for its letters and tone, so a name is
exactly the label the tone buttons build. Whole syllables (zi, ci, zhi, yu, wu, ye, ...) are read
as a whole, not spelled, so no round asks for one; their letters may still lie among the tiles.

The instruction plays once, in the first round, before its first target; every later target plays
when it is shown (a new round's first one too). Everything a child touches lies on the 1920 x 1080
screen, drawn above what it overlaps: the answer label over the white box, a dragged tile over the
buttons, the back button clear of the score bar. package.json keeps the package's own version:
raise it when the scene changes, so stored copies are fetched again.
"""
import json
import os
import subprocess
import sys

# (group title, tiles of the round with a distractor or two, targets as (letters as tiles spell them, tone))
ROUNDS = [
    ("单韵母", ["a", "o", "e", "i", "u", "ü"], [("a", 1), ("o", 2), ("e", 3), ("i", 4), ("ü", 3)]),
    ("b p m f", ["b", "p", "m", "f", "a", "o", "i", "u", "e"], [("ba", 1), ("po", 2), ("ma", 3), ("fu", 2), ("bi", 3)]),
    ("d t n l", ["d", "t", "n", "l", "a", "e", "i", "ü", "u"], [("da", 4), ("te", 4), ("ni", 3), ("lü", 4), ("ti", 2)]),
    ("g k h", ["g", "k", "h", "e", "u", "a", "i"], [("ge", 1), ("ku", 1), ("he", 2), ("ka", 3), ("hu", 4)]),
    ("j q x", ["j", "q", "x", "i", "ü", "u", "a"], [("ji", 1), ("qi", 2), ("xi", 3), ("jü", 4), ("xü", 1)]),
    ("z c s", ["z", "c", "s", "i", "a", "u", "e", "o"], [("za", 2), ("ca", 1), ("su", 4), ("ze", 2), ("cu", 1)]),
    ("zh ch sh r", ["zh", "ch", "sh", "r", "i", "e", "u", "a", "o"], [("zhu", 2), ("che", 1), ("shu", 1), ("re", 4), ("sha", 1)]),
    ("y w", ["y", "w", "a", "o", "ü", "u", "e", "i"], [("ya", 1), ("wo", 3), ("wa", 2), ("ya", 2), ("wa", 4)]),
]
# The whole syllables (整体认读音节) as tiles would spell them: read as a whole, never a target.
WHOLE_SYLLABLES = {"zhi", "chi", "shi", "ri", "zi", "ci", "si", "yi", "wu", "yü", "ye", "yüe", "yüan", "yin", "yün",
                   "ying"}
TONE_MARKS = ["ˉ", "ˊ", "ˇ", "ˋ"]


def tonemark(tool, items):
    out = subprocess.run([tool], input="".join("{} {}\n".format(l, t) for l, t in items), capture_output=True,
                         text=True, check=True).stdout.splitlines()
    assert len(out) == len(items)
    return out


def rect(x, y, w, h):
    return {"position": [x, y], "size": [w, h]}


def text(value, size, color="#2E2A33", font=""):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "raycastTarget": False}
    if font:
        c["font"] = font
    return c


def label(name, value, w, h, size, **kw):
    return {"name": name, "rect": rect(0, 0, w, h), "components": [text(value, size, **kw)]}


def touch_button(name, x, y, w, h, colour, component, caption, size=72):
    """A button pressed through its 2D collider (the tiles' physics layer)."""
    return {"name": name, "rect": rect(x, y, w, h), "transform": {"position": [x, y, 0]},
            "components": [{"type": "Image", "color": colour, "raycastTarget": False},
                           {"type": "BoxCollider2D", "size": [w, h]}, component],
            "children": [label("caption", caption, w, h, size, font="letters")]}


def clip_key(letters, tone):
    return "letters/{}{}".format(letters.replace("ü", "v"), tone)


def round_object(index, title, tiles, targets, names):
    game = "rounds/round{}".format(index)
    answer_label = {"ref": game + "/Canvas/label", "component": "Text"}
    last = index == len(ROUNDS) - 1
    zi = []
    for i, ((letters, tone), name) in enumerate(zip(targets, names)):
        # Only the current target is shown; each plays when shown, except the first round's first,
        # which the confirm button plays after the instruction.
        zi.append({"name": name, "active": i == 0, "rect": rect(-560, 300, 260, 120),
                   "components": [{"type": "Image", "color": "#FFE08A"},
                                  {"type": "AudioSource", "clip": clip_key(letters, tone),
                                   "playOnAwake": i > 0 or index > 0},
                                  {"type": "Button", "onClick": [{"target": {"ref": game + "/Zi/" + name},
                                                                  "method": "play"}]}],
                   "children": [label("Text", "听一听", 260, 120, 48)]})
    holders = []
    step = 1600 / max(len(tiles), 1)
    for i, t in enumerate(tiles):
        x = -800 + step * (i + 0.5)
        holders.append({"name": "zimu{}".format(i), "transform": {"position": [x, -330, 0]}, "rect": rect(x, -330, 10, 10),
                        "children": [{"name": t, "rect": rect(0, 0, 150, 150),
                                      "components": [{"type": "Image", "color": "#BDE0FE", "raycastTarget": False},
                                                     {"type": "BoxCollider2D", "size": [150, 150], "isTrigger": True},
                                                     {"type": "Rigidbody2D", "gravityScale": 0},
                                                     {"type": "pindu.pindu_zimu"}],
                                      "children": [label("Text", t, 150, 150, 96, font="letters")]}]})
    tones = [touch_button("shengdiao{}".format(k + 1), 250 + 170 * k, 300, 150, 120, "#C7F9CC",
                          {"type": "pindu.pindu_ShengDiao", "text": answer_label}, TONE_MARKS[k], 96)
             for k in range(4)]
    next_ref = "rounds/goodgame" if last else "rounds/round{}".format(index + 1)
    confirm = touch_button("yes", 500, 40, 220, 140, "#95D5B2",
                           {"type": "pindu.pindu_yes", "Zi": {"ref": game + "/Zi"}, "ZiMu": {"ref": game + "/ZiMu"},
                            "text": answer_label, "Yes": {"ref": game + "/right"}, "No": {"ref": game + "/wrong"},
                            "TgameObject": {"ref": next_ref}, "FgameObject": {"ref": game}}, "确定", 56)
    confirm["children"] = [
        {"name": "rightSound", "components": [{"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_chime",
                                               "playOnAwake": False}]},
        {"name": "wrongSound", "components": [{"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_tryagain",
                                               "playOnAwake": False}]},
    ] + confirm["children"]
    clear = touch_button("clear", 760, 40, 220, 140, "#FFB4A2",
                         {"type": "pindu.pindu_no", "text": answer_label, "ZiMu": {"ref": game + "/ZiMu"}}, "清除", 56)
    # The instruction, once: on the first round's confirm holder (the confirm button's parent).
    controls = {"name": "controls", "rect": rect(0, 0, 1920, 1080), "children": [confirm]}
    if index == 0:
        controls["components"] = [{"type": "AudioSource", "clip": "narration/pindu/instruction"}]
    # Drawn in child order: the white box under the answer label; the tiles over the buttons, so a
    # dragged tile stays in sight; the feedback (in the free band under the box) over everything.
    title_object = label("title", "拼一拼：" + title, 900, 100, 56)
    title_object["rect"] = rect(0, 470, 900, 100)
    return {
        "name": "round{}".format(index), "active": index == 0, "rect": rect(0, 0, 1920, 1080),
        "children": [
            {"name": "Text", "transform": {"position": [-150, 60, 0]}, "rect": rect(-150, 60, 660, 200),
             "components": [{"type": "Image", "color": "#FFFFFF", "raycastTarget": False},
                            {"type": "BoxCollider2D", "size": [660, 200], "isTrigger": True},
                            {"type": "pindu_text"}]},
            {"name": "Canvas", "rect": rect(-150, 60, 10, 10),
             "children": [{"name": "label", "rect": rect(0, 0, 640, 180),
                           "components": [text("", 120, font="letters")]}]},
            title_object,
            {"name": "Zi", "children": zi},
        ] + tones + [
            controls,
            clear,
            {"name": "ZiMu", "children": holders},
            {"name": "right", "active": False, "rect": rect(-150, -150, 600, 160),
             "components": [text("真棒！", 110, "#2D6A4F"),
                            {"type": "AudioSource", "clip": "narration/pindu/right"}]},
            {"name": "wrong", "active": False, "rect": rect(-150, -150, 600, 160),
             "components": [text("再试一次", 110, "#C1121F"),
                            {"type": "AudioSource", "clip": "narration/pindu/wrong"}]},
        ]}


def main():
    tool, assets = sys.argv[1], sys.argv[2]
    rounds = []
    for i, (title, tiles, targets) in enumerate(ROUNDS):
        for letters, _ in targets:
            assert all(part in tiles for part in letters_split(letters, tiles)), letters
            assert letters not in WHOLE_SYLLABLES, letters + " is a whole syllable"
        rounds.append(round_object(i, title, tiles, targets, tonemark(tool, targets)))
    rounds.append({"name": "goodgame", "active": False, "rect": rect(0, 0, 1920, 1080),
                   "components": [{"type": "AudioSource", "clip": "narration/pindu/finish"}],
                   "children": [label("Text", "全部拼对啦！", 1200, 200, 110)]})
    scene = {"name": "pindu", "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 540}]},
        {"name": "rounds", "rect": rect(0, 0, 1920, 1080),
         "components": [{"type": "Canvas", "renderMode": 2}, {"type": "GoodGame"}],
         "children": [{"name": "background", "rect": rect(0, 0, 1920, 1080),
                       "components": [{"type": "Image", "color": "#FFF7E6", "raycastTarget": False}]}] + rounds},
        {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "openScenseByName"}],
         # Top right: the score bar holds the top left corner.
         "children": [{"name": "backBtn", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "position": [-140, -80],
                                                   "size": [220, 110]},
                       "components": [{"type": "Image", "color": "#F8BBD0"},
                                      {"type": "Button", "onClick": [{"target": {"ref": "Canvas"},
                                                                      "method": "openScense", "arg": "pinyin_map"}]}],
                       "children": [label("Text", "返回", 220, 110, 52)]}]},
        {"name": "score", "template": "framwork/perfab/defen/score"},
        {"name": "xingxing", "template": "framwork/perfab/defen/xingxing"},
    ]}
    folder = os.path.join(assets, "packages", "pindu")
    with open(os.path.join(folder, "pindu.scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    # The version is the package's own: stored copies update only when it grows.
    version_file = os.path.join(folder, "package.json")
    if not os.path.exists(version_file):
        with open(version_file, "w", encoding="utf-8") as f:
            f.write('{\n "version": 1\n}\n')
    narration = {"lines": {
        "instruction": "听一听，把字母拖进白色的框里拼出音节，再点声调，最后点确定。",
        "right": "拼对了，真棒！",
        "wrong": "不对哦，再试一次。",
        "finish": "全部拼对啦，你真厉害！",
    }}
    with open(os.path.join(assets, "narration", "pindu.json"), "w", encoding="utf-8") as f:
        json.dump(narration, f, ensure_ascii=False, indent=1)
        f.write("\n")


def letters_split(letters, tiles):
    """The tiles that spell letters, longest tile first."""
    parts, at = [], 0
    while at < len(letters):
        part = max((t for t in tiles if letters.startswith(t, at)), key=len, default=None)
        assert part, letters
        parts.append(part)
        at += len(part)
    return parts


if __name__ == "__main__":
    main()
