#!/usr/bin/env python3
"""Writes the explanatory video of lesson a: its scene, description, picture and narration texts.

Run from the repository root: python3 tools/render/video_lesson_a.py
The build plays assets/videos/01a/intro.scene.json with pinyin-render and encodes it with the
narration lines of assets/narration/01a_video.json (build_videos.py).
"""
import json
import os

OUT = "assets/videos/01a"
SECONDS = 20

# Narration: line -> (start in seconds, text), simple words for a five-year-old.
NARRATION = {
    "hello": (0.5, "小朋友你好！今天我们认识字母 a。"),
    "mouth": (5.5, "读 a 的时候，嘴巴张得大大的。"),
    "ayi": (10.8, "阿姨的阿，就是 a。"),
    "together": (15.3, "我们一起读：a，a，a！"),
}

MOUTH = ('<svg xmlns="http://www.w3.org/2000/svg" width="300" height="240" viewBox="0 0 300 240">'
         '<ellipse cx="150" cy="120" rx="140" ry="110" fill="#E53935"/>'
         '<ellipse cx="150" cy="122" rx="112" ry="86" fill="#5D1A1A"/>'
         '<path d="M70 62 Q150 40 230 62 L222 86 Q150 70 78 86 Z" fill="#FFFFFF"/>'
         '<ellipse cx="150" cy="176" rx="70" ry="32" fill="#F48FB1"/></svg>')


def rect(x, y, w, h):
    return {"position": [x, y], "size": [w, h]}


def full():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def image(name, sprite, x, y, w, h, **image):
    return {"name": name, "rect": rect(x, y, w, h), "components": [
        {"type": "Image", "sprite": sprite, "preserveAspect": True, "raycastTarget": False, **image}]}


def text(name, s, x, y, w, h, size, color, **extra):
    return {"name": name, "rect": rect(x, y, w, h), "components": [
        {"type": "Text", "text": s, "fontSize": size, "color": color, "raycastTarget": False, **extra}]}


def curve(path, prop, *keys, mode=None):
    c = {"path": path, "property": prop, "keys": [list(k) for k in keys]}
    if mode:
        c["mode"] = mode
    return c


def clip():
    pulse = [(t + d, v) for t in (16.0, 17.0, 18.0) for d, v in ((0, 1), (0.25, 1.25), (0.5, 1))]
    return {"length": SECONDS, "curves": [
        # The girl walks in and sways while she talks.
        curve("girl", "position.x", (0, -1300), (1.4, -600)),
        curve("girl", "rotation.z", *[(0.5 * i, (6 if i % 2 else -6) if 3 <= i <= 38 else 0) for i in range(41)]),
        # The letter pops up, grows when it is read, and hops when everyone reads it.
        curve("letter", "scale.x", (0, 0), (1.8, 0), (2.6, 1), *pulse),
        curve("letter", "scale.y", (0, 0), (1.8, 0), (2.6, 1), *pulse),
        curve("letter", "position.y", (0, 120), (15.3, 120), (16.0, 200), (19.0, 200)),
        # The open mouth, while the line about it is spoken.
        curve("mouth", "alpha", (0, 0), (5.5, 0), (6.2, 1), (10.2, 1), (10.8, 0)),
        curve("mouth", "scale.x", (6.2, 1), (6.9, 1.15), (7.6, 1), (8.3, 1.15), (9.0, 1)),
        curve("mouth", "scale.y", (6.2, 1), (6.9, 1.2), (7.6, 1), (8.3, 1.2), (9.0, 1)),
        # The aunt comes in, with her name under her.
        curve("aunt", "position.x", (0, 1400), (10.8, 1400), (12.0, 600)),
        curve("ayi", "alpha", (0, 0), (12.0, 0), (12.6, 1)),
        curve("ayi", "position.x", (0, 600)),
    ]}


def scene():
    return {"name": "video_01a_intro", "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "background": "#BFE6FF"}]},
        {"name": "video", "rect": full(), "components": [
            {"type": "Canvas", "sortingOrder": 0},
            {"type": "Animator", "states": [{"name": "play", "length": SECONDS, "clip": clip()}]}],
         "children": [
             image("sky", "art/scenes/sky", 0, 0, 1920, 1080),
             image("hills", "art/scenes/hills", 0, -340, 1920, 400),
             image("girl", "art/emoji/mascot", -1300, -130, 520, 520),
             image("mouth", "pictures/mouth", 600, 100, 420, 336, color="#FFFFFF00"),
             image("aunt", "art/emoji/aunt", 1400, 80, 440, 440),
             text("ayi", "阿姨", 600, -210, 400, 150, 110, "#5D4037"),
             text("letter", "a", 60, 120, 520, 520, 440, "#E53935", font="letters"),
         ]},
    ]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(data)


def main():
    write(f"{OUT}/intro.scene.json", json.dumps(scene(), ensure_ascii=False, indent=1) + "\n")
    write(f"{OUT}/intro.json", json.dumps({
        "scene": "intro.scene.json", "seconds": SECONDS, "fps": 25, "size": [960, 540],
        "narration": [{"clip": f"narration/01a_video/{k}", "at": at} for k, (at, _) in NARRATION.items()]},
        ensure_ascii=False, indent=1) + "\n")
    write(f"{OUT}/pictures/mouth.svg", MOUTH)
    write("assets/narration/01a_video.json",
          json.dumps({"lines": {k: t for k, (_, t) in NARRATION.items()}}, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
