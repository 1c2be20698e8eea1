#!/usr/bin/env python3
"""Writes the animated videos of the sample lesson and of lessons o, e, i, u and ü: scenes,
descriptions, mouth pictures and narration texts.

Run from the repository root: python3 tools/render/video_scenes.py
The build plays each assets/videos/SET/NAME.scene.json with pinyin-render and encodes it with
its narration (build_videos.py). Scenes are laid out on a 1920 x 1080 canvas.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from video_lesson_a import curve, full, image, text, write  # noqa: E402

FPS = 25
SIZE = [960, 540]


def panel(name, colour):
    """A full-frame plain colour."""
    return {"name": name, "rect": full(), "components": [
        {"type": "Image", "color": colour, "raycastTarget": False}]}


def appear(path, at, fade=0.2):
    """Hidden until at, then shown over fade seconds."""
    return curve(path, "alpha", (0, 0), (at, 0), (at + fade, 1))


def bob(path, start, end, y, lift=20, period=1.0):
    """Gentle up-and-down from start to end around y."""
    keys, t, up = [(0, y)], start, True
    while t <= end:
        keys.append((t, y + (lift if up else 0)))
        t, up = t + period / 2, not up
    return curve(path, "position.y", *keys)


def breathe(path, start, end, grow=1.04, period=2.0):
    keys, t, big = [(0, 1)], start, False
    while t <= end:
        keys.append((t, grow if big else 1))
        t, big = t + period / 2, not big
    return [curve(path, "scale.x", *keys), curve(path, "scale.y", *keys)]


def scene(name, background, seconds, curves, children):
    return {"name": name, "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "background": background}]},
        {"name": "video", "rect": full(), "components": [
            {"type": "Canvas", "sortingOrder": 0},
            {"type": "Animator", "states": [{"name": "play", "length": seconds,
                                             "clip": {"length": seconds, "curves": curves}}]}],
         "children": children}]}


def description(scene_file, seconds, narration):
    return {"scene": scene_file, "seconds": seconds, "fps": FPS, "size": SIZE,
            "narration": [{"clip": c, "at": at} for c, at in narration]}


# ---- the sample lesson: three pictures, one after another on their own colours ----

SAMPLE_SECONDS = 6
SAMPLE_SHOTS = [("mascot", "#FFE27A", 0), ("aunt", "#B8F0D8", 2), ("smile", "#FFC8DD", 4)]


def sample():
    children, curves = [], []
    for i, (picture, colour, at) in enumerate(SAMPLE_SHOTS):
        children += [panel(f"shot{i}", colour), image(f"picture{i}", f"art/emoji/{picture}", 0, 0, 756, 756)]
        if at > 0:
            curves += [appear(f"shot{i}", at - 0.1), appear(f"picture{i}", at - 0.1)]
        end = SAMPLE_SHOTS[i + 1][2] if i + 1 < len(SAMPLE_SHOTS) else SAMPLE_SECONDS
        curves += [bob(f"picture{i}", at + 0.2, end, 0)] + breathe(f"picture{i}", at + 0.2, end)
    return (scene("video_sample_story", SAMPLE_SHOTS[0][1], SAMPLE_SECONDS, curves, children),
            description("story.scene.json", SAMPLE_SECONDS, [("narration/sample/step_video", 0.3)]))


# ---- lessons o and e: the animal, its sound, the mouth, and the letter read together ----

MOUTH_O = ('<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="0 0 300 300">'
           '<circle cx="150" cy="150" r="140" fill="#E53935"/>'
           '<circle cx="150" cy="150" r="100" fill="#5D1A1A"/>'
           '<ellipse cx="150" cy="205" rx="52" ry="26" fill="#F48FB1"/></svg>')
MOUTH_E = ('<svg xmlns="http://www.w3.org/2000/svg" width="360" height="200" viewBox="0 0 360 200">'
           '<ellipse cx="180" cy="100" rx="170" ry="70" fill="#E53935"/>'
           '<ellipse cx="180" cy="102" rx="138" ry="40" fill="#5D1A1A"/>'
           '<path d="M60 78 Q180 62 300 78 L294 92 Q180 80 66 92 Z" fill="#FFFFFF"/></svg>')

MOUTH_I = ('<svg xmlns="http://www.w3.org/2000/svg" width="380" height="160" viewBox="0 0 380 160">'
           '<ellipse cx="190" cy="80" rx="180" ry="56" fill="#E53935"/>'
           '<ellipse cx="190" cy="80" rx="150" ry="22" fill="#5D1A1A"/>'
           '<rect x="60" y="66" width="260" height="28" rx="8" fill="#FFFFFF"/>'
           '<line x1="60" y1="80" x2="320" y2="80" stroke="#E0E0E0" stroke-width="3"/></svg>')
MOUTH_U = ('<svg xmlns="http://www.w3.org/2000/svg" width="260" height="260" viewBox="0 0 260 260">'
           '<circle cx="130" cy="130" r="120" fill="#E53935"/>'
           '<circle cx="130" cy="130" r="90" fill="#C62828"/>'
           '<circle cx="130" cy="130" r="42" fill="#5D1A1A"/></svg>')
MOUTH_V = ('<svg xmlns="http://www.w3.org/2000/svg" width="220" height="220" viewBox="0 0 220 220">'
           '<circle cx="110" cy="110" r="100" fill="#E53935"/>'
           '<circle cx="110" cy="110" r="72" fill="#C62828"/>'
           '<circle cx="110" cy="110" r="26" fill="#5D1A1A"/></svg>')

VOWELS = {
    "02o": {"letter": "o", "animal": "rooster", "word": "公鸡", "sound": "喔 喔 喔", "background": "#FFF1C9",
            "mouth": MOUTH_O, "mouth_size": (380, 380), "seconds": 16,
            "lines": {"hello": (0.3, "看，大公鸡在唱歌！"),
                      "crow": (4.2, "喔，喔，喔！喔喔的喔，就是 o。"),
                      "mouth": (8.2, "读 o 的时候，嘴巴圆圆的。"),
                      "together": (11.6, "我们一起读：o，o，o！")}},
    "03e": {"letter": "e", "animal": "goose", "word": "大白鹅", "sound": "鹅 鹅 鹅", "background": "#D9F2FF",
            "mouth": MOUTH_E, "mouth_size": (460, 256), "seconds": 20,
            "lines": {"hello": (0.3, "看，小河里游来一只大白鹅！"),
                      "goose": (5.8, "鹅，鹅，鹅！白鹅的鹅，就是 e。"),
                      "mouth": (10.1, "读 e 的时候，嘴巴扁扁的，半张开。"),
                      "together": (15.2, "我们一起读：e，e，e！")}},
    "04i": {"letter": "i", "animal": "shirt", "word": "衣服", "sound": "衣 衣 衣", "background": "#FFF0F5",
            "mouth": MOUTH_I, "mouth_size": (520, 220), "seconds": 20,
            "lines": {"hello": (0.3, "看，这是一件漂亮的衣服！"),
                      "word": (5.6, "衣服的衣，就是 i。"),
                      "mouth": (10.1, "读 i 的时候，嘴巴扁扁的，牙齿对齐。"),
                      "together": (15.2, "我们一起读：i，i，i！")}},
    "05u": {"letter": "u", "animal": "crow", "word": "乌鸦", "sound": "乌 乌 乌", "background": "#E8F5E9",
            "mouth": MOUTH_U, "mouth_size": (300, 300), "seconds": 20,
            "lines": {"hello": (0.3, "看，树上飞来一只乌鸦！"),
                      "word": (5.6, "乌鸦的乌，就是 u。"),
                      "mouth": (10.1, "读 u 的时候，嘴巴圆圆的，向前突出。"),
                      "together": (15.2, "我们一起读：u，u，u！")}},
    "06v": {"letter": "ü", "animal": "fish", "word": "小鱼", "sound": "鱼 鱼 鱼", "background": "#E0F7FA",
            "mouth": MOUTH_V, "mouth_size": (240, 240), "seconds": 22,
            "lines": {"hello": (0.3, "看，水里游来一条小鱼！"),
                      "word": (4.8, "小鱼的鱼，就是 ü。"),
                      "mouth": (8.5, "读 ü 的时候，嘴巴小小的，像吹口哨。"),
                      "together": (16.7, "我们一起读：ü，ü，ü！")}},
}


def vowel(set_name, v):
    seconds, lines = v["seconds"], v["lines"]
    at = [t for t, _ in lines.values()]
    mw, mh = v["mouth_size"]
    pulse = [(t + d, s) for t in (at[3] + 0.8, at[3] + 1.8, at[3] + 2.8) for d, s in ((0, 1), (0.25, 1.25), (0.5, 1))]
    curves = [
        # The animal comes in and calls, bobbing while its sound shows.
        curve("animal", "position.x", (0, -1400), (1.5, -480)),
        bob("animal", 1.5, seconds, -80, lift=30, period=0.8),
        appear("sound", at[1]),
        curve("sound", "scale.x", (at[1], 0.6), (at[1] + 0.4, 1)),
        curve("sound", "scale.y", (at[1], 0.6), (at[1] + 0.4, 1)),
        curve("sound", "alpha", (0, 0), (at[1], 0), (at[1] + 0.3, 1), (at[2] - 0.4, 1), (at[2], 0)),
        # The letter pops up with the sound and hops when everyone reads it.
        curve("letter", "scale.x", (0, 0), (at[1] + 1.5, 0), (at[1] + 2.2, 1), *pulse),
        curve("letter", "scale.y", (0, 0), (at[1] + 1.5, 0), (at[1] + 2.2, 1), *pulse),
        # The mouth while its line is spoken.
        curve("mouth", "alpha", (0, 0), (at[2], 0), (at[2] + 0.6, 1), (at[3] - 0.5, 1), (at[3], 0)),
        *breathe("mouth", at[2] + 0.6, at[3] - 0.5, grow=1.12, period=1.4),
    ]
    children = [
        image("sky", "art/scenes/sky", 0, 0, 1920, 1080),
        image("hills", "art/scenes/hills", 0, -340, 1920, 400),
        image("animal", f"art/emoji/{v['animal']}", -1400, -80, 560, 560),
        text("word", v["word"], -480, -420, 600, 150, 100, "#5D4037"),
        text("sound", v["sound"], -480, 300, 700, 150, 110, "#E65100"),
        image("mouth", "pictures/mouth", 480, 120, mw, mh, color="#FFFFFF00"),
        text("letter", v["letter"], 480, 120, 520, 520, 440, "#E53935", font="letters"),
    ]
    # The mouth and the letter share a place: the letter comes back once the mouth is gone.
    curves.append(curve("letter", "alpha", (0, 1), (at[2], 1), (at[2] + 0.3, 0), (at[3] - 0.3, 0), (at[3], 1)))
    return (scene(f"video_{set_name}_intro", v["background"], seconds, curves, children),
            description("intro.scene.json", seconds, [(f"narration/{set_name}_video/{k}", t)
                                                      for k, (t, _) in lines.items()]))


def dump(data):
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def main():
    s, d = sample()
    write("assets/videos/sample/story.scene.json", dump(s))
    write("assets/videos/sample/story.json", dump(d))
    for set_name, v in VOWELS.items():
        s, d = vowel(set_name, v)
        write(f"assets/videos/{set_name}/intro.scene.json", dump(s))
        write(f"assets/videos/{set_name}/intro.json", dump(d))
        write(f"assets/videos/{set_name}/pictures/mouth.svg", v["mouth"])
        write(f"assets/narration/{set_name}_video.json", dump({"lines": {k: t for k, (_, t) in v["lines"].items()}}))


if __name__ == "__main__":
    main()
