#!/usr/bin/env python3
"""Writes a placeholder content package source for each of the 63 lessons.

Usage: tools/gen_placeholder_lessons.py [OUT_DIR]   (default: assets/packages)

Each folder NAME/ gets NAME.scene.json (the lesson key in big text, the lesson number and a
"返回地图" button back to the map) and package.json. Existing files are overwritten.
"""
import json
import os
import sys

# Lesson keys in map order; the scene name is the two-digit place followed by the key.
KEYS = [
    "a", "o", "e", "i", "u", "v",
    "b", "p", "m", "f", "d", "l", "t", "n", "g", "k", "h", "j", "q", "x", "z", "c", "s",
    "zh", "ch", "sh", "r", "y", "w",
    "ai", "ei", "ui", "ao", "ou", "iu", "ie", "ve", "er", "an", "en", "in", "un", "vn",
    "ang", "eng", "ing", "ong",
    "zhi", "chi", "shi", "ri", "zi", "ci", "si", "yi", "wu", "yu", "ye", "yue", "yuan", "yin",
    "yun", "ying",
]

# (last lesson number of the group, background, panel, button) pastel colours per group:
# single vowels, initials, compound and nasal finals, whole-syllable readings.
GROUPS = [
    (6, "#FCE4EC", "#FFF8FA", "#F8BBD0"),
    (29, "#E3F2FD", "#F7FBFF", "#BBDEFB"),
    (47, "#E8F5E9", "#F7FCF7", "#C8E6C9"),
    (63, "#FFF8E1", "#FFFDF5", "#FFE082"),
]
DARK = "#2E2A33"


def rect(size, position=(0, 0), anchor=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor),
            "position": list(position), "size": list(size)}


def full_rect():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def text(name, value, size, font, position=(0, 0)):
    return {"name": name, "rect": rect(size, position),
            "components": [{"type": "Text", "text": value, "fontSize": font, "color": DARK}]}


def scene(number, key):
    name = "%02d%s" % (number, key)
    background, panel, button = next(g[1:] for g in GROUPS if number <= g[0])
    return {
        "name": name,
        "objects": [
            {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera"}]},
            {"name": "Canvas", "rect": full_rect(),
             "components": [{"type": "Canvas"}, {"type": "openScenseByName"}],
             "children": [
                 {"name": "background", "rect": full_rect(),
                  "components": [{"type": "Image", "color": background}]},
                 {"name": "panel", "rect": rect((900, 620), (0, -20)),
                  "components": [{"type": "Image", "color": panel}],
                  "children": [
                      text("key", key, (860, 360), 260, (0, 60)),
                      text("number", "第%d课" % number, (860, 120), 64, (0, -220)),
                  ]},
                 {"name": "backBtn", "rect": rect((320, 120), (200, -100), (0, 1)),
                  "components": [
                      {"type": "Image", "color": button},
                      {"type": "Button", "onClick": [
                          {"target": {"ref": "Canvas"}, "method": "openScense",
                           "arg": "pinyin_map"}]}],
                  "children": [text("Text", "返回地图", (320, 120), 44)]},
             ]},
        ],
    }


def write(path, data):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "packages")
    assert len(KEYS) == 63
    for number, key in enumerate(KEYS, start=1):
        s = scene(number, key)
        folder = os.path.join(out, s["name"])
        os.makedirs(folder, exist_ok=True)
        write(os.path.join(folder, s["name"] + ".scene.json"), s)
        write(os.path.join(folder, "package.json"), {"version": 1})
    print("wrote %d lesson packages under %s" % (len(KEYS), out))


if __name__ == "__main__":
    main()
