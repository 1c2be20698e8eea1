#!/usr/bin/env python3
"""Writes lesson a's package sources: the scene, narration texts with timing stand-ins, pictures.

Run from the repository root: python3 tools/render/vowel_lesson_a.py [MEDIA_DIR]
With MEDIA_DIR (a build's media folder) the animations wait for the spoken lines' real lengths;
without it they use an estimate from the text.
Narration lines are named by the lesson's clip fields (assets/narration/01a.json); the media
pipeline speaks them at build time as narration/01a/NAME.
Pictures are the shared art (art/emoji/NAME) where it has one; the writing steps place the built-in
stroke guides (strokes/NAME) on the letter drawn in the letters font. It prints the e2e moves that
write each stroke, for tests/e2e/lesson_a.1.steps.
"""
import json, os, subprocess, sys

from vowel_common import call, full, guide_file, idle_prompt, placed, rect, ref, stroke_script, text

PKG = "assets/packages/01a"
L = "lesson"  # the lesson object

# Narration: clip field -> text (what to do, then praise), in simple words for a five-year-old.
NARRATION = {
    "pinyin_a_line": "小朋友你好！看，这是字母 a。它一闪一闪的，用手指点一点它吧！",
    "pinyin_a_line2": "我们一起读：a——。轮到你啦，对着话筒大声说 a！如果不能说话，就点右下角的小手。",
    "pinyin_danyunmu_a_zhi_shandong": "a 在闪呀闪，快来点一点它。",
    "pinyin_danyunmu_a_zhi_fei": "哇，你点到了！a 飞起来啦！",
    "pinyin_danyunmu_a_zhi_speak": "张大嘴巴，a，a，a。",
    "yashui_what_Variant": "阿姨的阿，就是 a。你真棒！",
    "pinyin_shendiao": "a 有四个声调：一声平平 ā，二声上坡 á，三声拐弯 ǎ，四声下坡 à。",
    "py_huayihua": "从圆点开始，跟着线写。",
    "py_huayihua_1": "一声写好啦，真棒！",
    "py_huayihua_2": "二声写好啦，真棒！",
    "py_huayihua_3": "三声写好啦，真棒！",
    "py_huayihua_4": "四声也写好啦，你真厉害！",
    "danyunmu": "a 是单韵母，它自己就能读。",
    "py_4xian3ge": "从圆点开始，写一声。",
    "py_danyunmu_a_bihua": "我们来写 a。先选红色的颜料，点一点红色的颜料桶。",
    "py_danyunmu_a_bihua1": "第一笔，写一个左半圆。",
    "py_danyunmu_a_bihua2": "第二笔，写一条短短的竖。",
    "py_danyunmu_a_bihua1x": "第一笔写好啦，真棒！接着写第二笔。",
    "py_danyunmu_a_bihua2x": "a 写好啦，你真棒！",
    "py_mofashi_a_gohome": "大石头挡住了路，用手指把石头拖到坑里去吧！",
    "py_mofashi_a_gohome_drop": "石头掉进坑里啦！",
    "mofashi_tuo_a": "魔法师要带 a 回家，用手指把 a 拖到魔法师那里吧！",
    "sm_b_red_xuanzheyanliao": "对啦，就是红色！",
    "goodgame": "你真棒！今天学会了 a！下一课我们学 o。",
    "mcir__good": "读得真响亮，你真棒！",
    "micro_no": "声音再大一点，我们再读一次：a！",
    "touch_good1": "太棒了，a 回家啦！",
    "touch_good2": "真厉害，a 回家啦！",
    "touch_good3": "谢谢你帮 a 回家！",
    "a08_selectRight": "太棒了，石头搬走啦！下面藏着一声的声调符号，描一描它吧。",
}


def seconds(name, text):
    media = sys.argv[1] if len(sys.argv) > 1 else None
    path = os.path.join(media, "narration", "01a", name + ".ogg") if media else None
    if path and os.path.isfile(path):
        out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
                             capture_output=True, text=True, check=True).stdout
        return round(float(out) + 0.3, 2)
    # An estimate: about four characters a second, plus a breath.
    return round(len(text) / 4.0 + 0.6, 2)


def image(name, sprite, x, y, w, h, extra_components=(), **extra):
    comp = {"type": "Image", "preserveAspect": True}
    if sprite:
        comp["sprite"] = sprite
    comp.update(extra.pop("image", {}))
    o = {"name": name, "rect": rect(x, y, w, h), "components": [comp, *extra_components]}
    o.update(extra)
    return o


def button(calls, interactable=True):
    b = {"type": "Button", "onClick": calls}
    if not interactable:
        b["interactable"] = False
    return b


def animator(states, parameters=None):
    a = {"type": "Animator", "states": states}
    if parameters:
        a["parameters"] = parameters
    return a


def events(*pairs):
    return [{"time": t, "method": m} for t, m in pairs]


ANIM = {"type": "pinyin.pinyinIndex.danyunmu.a.animContr"}
G = "pinyin.pinyinIndex.danyunmu.a."
N = {k: seconds(k, v) for k, v in NARRATION.items()}


def canvas(order=0):
    return {"type": "Canvas", "sortingOrder": order}


def next_btn(name="nextBtn"):
    # The step's own way on: an arrow in the lower right corner.
    return image(name, "art/emoji/pointer", 820, -420, 180, 140,
                 [{"type": G + "nextBtn"}, button([call(f"{L}/{{step}}/{name}", "onNext")])])


def with_step(obj, step):
    s = json.dumps(obj).replace("{step}", step)
    return json.loads(s)


# Guide points and stroke lines (world units, 100 px each; the view is 19.2 x 10.8), from the
# built-in stroke guides placed on the letters font.
def stroke(name, pts, handler_calls, color="#E53935"):
    return {"name": name, "components": [
        {"type": "Animator", "states": [{"name": "draw", "length": 1}]},
        {"type": "Button", "onClick": handler_calls},
        {"type": "LineRenderer", "positions": [[round(v, 3) for v in p] for p in pts],
         "startWidth": 0.32, "endWidth": 0.32, "startColor": color, "endColor": color}]}


def guide_line(pts):
    # The faint path the finger follows, in world space.
    return {"name": "line", "components": [
        {"type": "LineRenderer", "positions": [[round(v, 3) for v in p] for p in pts],
         "startWidth": 0.5, "endWidth": 0.5, "startColor": "#E0D6CC", "endColor": "#E0D6CC"}]}


def guide(pts, shown=True):
    # A stroke's touch points. Its faint path rides under the first point, so it shows only while
    # the writing controller has this stroke's group active.
    ps = [{"name": "p", "transform": {"position": [round(p[0], 3), round(p[1], 3), 0]},
           "components": [{"type": "CircleCollider2D", "radius": 0.45}, {"type": "drawOnclick"}]} for p in pts]
    ps[0]["children"] = [guide_line(pts)]
    g = {"name": "g", "children": ps}
    if not shown:
        g["active"] = False
    return g


def step_video():
    s = "step01_video"
    return {"name": s, "rect": full(), "components": [canvas()], "children": [
        image("bg", None, 0, 0, 1920, 1080, image={"color": "#1E2233", "raycastTarget": False}, rect=full()),
        {"name": "video", "rect": full(), "components": [
            {"type": G + "video.videoController", "clip": "video/01a/intro"},
            button([call(f"{L}/{s}/video", "openNextScense")], interactable=False)],
         "children": [{"name": "videoPlayer", "rect": rect(0, 40, 1600, 900), "components": [
             {"type": "Image", "color": "#FFFFFF"},
             {"type": "VideoPlayer", "playOnAwake": False}]}]},
        {"name": "control2", "rect": rect(0, -470, 600, 120), "children": [
            image("pinyin_stop", "pictures/pause", -120, 0, 110, 110,
                  [button([call(f"{L}/{s}/video", "videoPause")])])]},
        image("skip", "pictures/arrow", 820, -470, 180, 110, [button([call(f"{L}/{s}/video", "openControl")])]),
    ]}


def mascot_speaking(name, x, y, w, h, **extra):
    # The mascot saying the letter: the letter beside her mouth.
    return image(name, "art/emoji/mascot", x, y, w, h, children=[
        text("say", "a", round(w * 0.5), round(h * 0.02), 240, 240, 170, "#D81B60", letters=True)], **extra)


def step_intro():
    s = "step02_intro"
    fei_states = [{"name": "wait", "length": 1, "loop": True},
                  {"name": "fly", "length": 6.4, "clip": {"length": 6.4, "curves": [
                      {"path": "", "property": "position.y", "keys": [[0, 0], [1.2, 260], [2.4, 120]]},
                      {"path": "", "property": "rotation.z", "keys": [[0, 0], [1.2, 360]], "mode": "linear"},
                      {"path": "", "property": "scale.x", "keys": [[0, 1], [0.6, 1.3], [1.2, 1]]},
                      {"path": "", "property": "scale.y", "keys": [[0, 1], [0.6, 1.3], [1.2, 1]]}]},
                   "events": events((2.5, "yashuiSpeak"), (2.6, "speakA"),
                                    (2.6 + N["pinyin_danyunmu_a_zhi_speak"], "openVaeiant"),
                                    (2.7 + N["pinyin_danyunmu_a_zhi_speak"], "yashui_what_Variant"))}]
    return {"name": s, "active": False, "rect": full(),
            "components": [canvas(), {"type": G + "scense02Main"},
                           animator([{"name": "intro", "length": 1, "events": events((0.2, "a01"))}]), ANIM],
            "children": [
                image("bg", None, 0, 0, 1920, 1080, image={"color": "#FFF4E0", "raycastTarget": False}, rect=full()),
                image("yashui_zhayan", "art/emoji/mascot", -560, -120, 520, 620),
                text("pinyin_danyunmu_a_line", "点一点闪闪的 a", 0, 420, 1200, 140, 72, active=False),
                {"name": "pinyin_danyunmu_a_zhi_shandong", "rect": rect(280, 0, 420, 420), "components": [
                    {"type": "Image", "color": "#FFD54F"}, {"type": G + "aClick"},
                    animator([{"name": "flash", "length": 1, "loop": True, "clip": {"length": 1, "curves": [
                        {"path": "", "property": "scale.x", "keys": [[0, 1], [0.5, 1.12], [1, 1]]},
                        {"path": "", "property": "scale.y", "keys": [[0, 1], [0.5, 1.12], [1, 1]]}]}}]), ANIM],
                 "children": [text("a", "a", 0, 10, 420, 420, 300, letters=True),
                              idle_prompt("narration/01a/pinyin_danyunmu_a_zhi_shandong",
                                          f"{L}/{s}/pinyin_danyunmu_a_zhi_shandong")]},
                {"name": "pinyin_danyunmu_a_zhi_fei", "active": False, "rect": rect(280, 0, 420, 420), "components": [
                    {"type": "Image", "color": "#FFB74D", "raycastTarget": False},
                    {"type": "Animator", "states": fei_states, "parameters": {"stop": False, "star": False},
                     "transitions": [{"from": "wait", "to": "fly", "bool": "star", "value": True}]}, ANIM],
                 "children": [text("a", "a", 0, 10, 420, 420, 300, letters=True)]},
                mascot_speaking("yashui_speak", -560, -120, 520, 620, active=False),
                {"name": "yashui_what_Variant", "active": False, "rect": rect(0, 0, 1920, 1080), "components": [
                    animator([{"name": "show", "length": N["yashui_what_Variant"] + 0.8,
                               "events": events((N["yashui_what_Variant"] + 0.6, "openNextScense"))}]), ANIM],
                 "children": [image("ayi", "art/emoji/aunt", -300, -60, 500, 640),
                              text("word", "阿姨  ā yí", 380, 0, 800, 200, 110)]},
            ]}


def step_read():
    s = "step03_read"
    t = N["pinyin_a_line2"]
    return with_step({"name": s, "active": False, "rect": full(),
                      "components": [canvas(), animator([{"name": "ask", "length": t + 0.5, "events": events(
                          (0.2, "a03"), (t + 0.3, "openMicro"))}]), ANIM],
                      "children": [
                          image("bg", None, 0, 0, 1920, 1080, image={"color": "#E8F5E9", "raycastTarget": False}, rect=full()),
                          mascot_speaking("yashui_speak", -600, -120, 480, 580),
                          text("say", "大声读：a", 200, 340, 1000, 160, 90),
                          # Above the recording panel, which shows below the middle while it listens.
                          text("a", "a", 200, 50, 500, 380, 300, letters=True),
                          image("micro", "pictures/micro", 600, 60, 140, 140),
                          next_btn()]}, s)


def step_tones():
    s = "step04_tones"
    t = N["pinyin_shendiao"]
    marks = ["ā", "á", "ǎ", "à"]
    kids = [image("bg", None, 0, 0, 1920, 1080, image={"color": "#E3F2FD", "raycastTarget": False}, rect=full()),
            text("title", "a 的四个声调", 0, 400, 1200, 140, 80)]
    curves = []
    for i, m in enumerate(marks):
        kids.append(text(f"tone{i + 1}", m, -630 + i * 420, 0, 380, 420, 280, color="#1565C0", letters=True))
        at = 1.0 + (t - 1.0) * i / 4
        curves.append({"path": f"tone{i + 1}", "property": "active", "mode": "constant", "keys": [[0, 0], [at, 1]]})
    length = t + N["danyunmu"] + 0.8
    return {"name": s, "active": False, "rect": full(),
            "components": [canvas(), animator([{"name": "tones", "length": length,
                                                "clip": {"length": length, "curves": curves},
                                                "events": events((0.2, "pinyin_shendiao"), (t + 0.3, "py_danyunmu_a_fei"),
                                                                 (length - 0.1, "openNextScense"))}]), ANIM],
            "children": kids}


GA = guide_file("a")


def letter_text(name, s, g, origin, unit, color="#A1887F66"):
    # The letter under its guide: letters font at emPerUnit x-heights, its baseline's left end at
    # origin. The text centres its line box in the rectangle; the baseline sits 0.824 x-heights
    # under the centre. Canvases draw over the world's strokes, so the letter is see-through.
    size = round(g["emPerUnit"] * unit * 100)
    cx = (origin[0] + g["width"] * unit / 2) * 100
    cy = (origin[1] + 0.824 * unit) * 100
    return text(name, s, round(cx), round(cy), round(g["width"] * unit * 100 + 200), round(size * 1.3), size, color,
                letters=True)
# Four letters a in a row, each with its tone mark over it (world units).
TONE_UNIT, TONE_BASE = 1.6, -1.9


def tone_origin(k):
    return (-6.3 + k * 3.6, TONE_BASE)


def tone_paths():
    out = []
    for k in range(4):
        gm = guide_file(f"tone{k + 1}")
        ox, base = tone_origin(k)
        cx = ox + GA["width"] * TONE_UNIT / 2
        out.append(placed(gm, 0, (cx - gm["width"] * TONE_UNIT / 2, base), TONE_UNIT))
    return out


TONE_PATHS = tone_paths()


def step_tonemarks():
    s = "step05_tonemarks"
    handlers = ["shengdiao1", "shnegdiao2", "shnegdiao3", "shnegdiao4"]
    ask = N["py_4xian3ge"] + 0.4
    letters = [letter_text(f"a{k + 1}", "a", GA, tone_origin(k), TONE_UNIT) for k in range(4)]
    return {"name": s, "active": False, "components": [
        {"type": G + "a04.bihuaCallBack"}, {"type": "drawController"},
        animator([{"name": "ask", "length": ask + 0.2, "events": events((0.2, "py_4xian3ge"), (ask, "setDrawEnable"))}]),
        ANIM],
        "children": [
            {"name": "ui", "rect": full(), "components": [canvas(-1)], "children": [
                # The writing steps draw their strokes in the world, below any canvas: no backdrop here.
                text("title", "给 a 戴上声调帽子", 0, 430, 1200, 120, 72), *letters]},
            {"name": "bihua_list", "children": [stroke(f"mark{i + 1}", p, [call(f"{L}/{s}", handlers[i])])
                                                for i, p in enumerate(TONE_PATHS)]},
            {"name": "position", "children": [guide(p, i == 0) for i, p in enumerate(TONE_PATHS)]},
        ]}


# The letter to write, centred a little right of the buckets.
A_UNIT, A_ORIGIN = 3.4, (-1.4, -2.4)
A_ROUND, A_STEM = (placed(GA, k, A_ORIGIN, A_UNIT) for k in range(2))


def step_bucket():
    s = "step06_write"
    colours = ["red", "green", "yellow", "blue", "purple"]
    kids = [# The writing steps draw their strokes in the world, below any canvas: no backdrop here.
            text("title", "选红色的颜料，写一写 a", 0, 440, 1400, 120, 72)]
    for i, c in enumerate(colours):
        name = f"tong_{c}"
        kids.append(image(name, f"pictures/bucket_{c}", -820, 300 - i * 170, 150, 150,
                          [{"type": G + "tongClick"}, button([call(f"{L}/{s}/ui/{name}", "onTongClick")])]))
    kids.append(letter_text("letter", "a", GA, A_ORIGIN, A_UNIT))
    # Until the red paint is chosen (tongClick hides it).
    kids.append(idle_prompt("narration/01a/py_danyunmu_a_bihua", f"{L}/{s}/ui/tong_red"))
    return {"name": s, "active": False, "components": [
        {"type": G + "scense04Main"}, {"type": G + "a07.bihuaCallBack"}, {"type": "drawController"},
        animator([{"name": "ask", "length": 1, "events": events((0.2, "py_danyunmu_a_bihua"))}]), ANIM],
        "children": [
            {"name": "ui", "rect": full(), "components": [canvas(-1)], "children": kids},
            {"name": "bihua_list", "children": [
                stroke("bihua1", A_ROUND, [call(f"{L}/{s}", "bihua1Comp")]),
                stroke("bihua2", A_STEM, [call(f"{L}/{s}", "bihua2Comp")])]},
            {"name": "position", "children": [guide(A_ROUND), guide(A_STEM, False)]},
        ]}


# Under the rock: a letter a whose first tone mark is to be written.
ROCK_UNIT, ROCK_ORIGIN = 1.6, (-4.0 - GA["width"] * 0.8, -0.5)
ROCK_MARK = placed(guide_file("tone1"), 0, (-4.0 - guide_file("tone1")["width"] * 0.8, -0.5), ROCK_UNIT)


def step_rock():
    s = "step07_rock"
    return {"name": s, "active": False, "components": [
        {"type": G + "a08.a08main", "selectRight": "narration/01a/a08_selectRight"},
        {"type": "touchControl", "TLObj": ref(f"{L}/{s}/ui/hole/TL"), "BRObj": ref(f"{L}/{s}/ui/hole/BR")},
        {"type": "drawController"},
        animator([{"name": "ask", "length": 1, "events": events((0.2, "py_mofashi_a_gohome"))}]), ANIM],
        "children": [
            {"name": "ui", "rect": full(), "components": [canvas(-1)], "children": [
                # The writing steps draw their strokes in the world, below any canvas: no backdrop here.
                text("title", "把石头拖到坑里", 0, 440, 1200, 120, 72),
                image("hole", "pictures/hole", 560, 100, 460, 260, [], children=[
                    {"name": "TL", "rect": rect(-230, 130, 4, 4)}, {"name": "BR", "rect": rect(230, -130, 4, 4)}]),
                # Where the finger ends so that the rock, riding above it, lands in the hole.
                {"name": "goal", "rect": rect(560, -280, 10, 10)},
                letter_text("mark", "a", GA, ROCK_ORIGIN, ROCK_UNIT),
                image("rock", "art/emoji/rock", -400, 60, 460, 380,
                      [button([call(f"{L}/{s}", "rockIsClick")]), {"type": "iTouch", "canvas": ref(f"{L}/{s}/ui")}],
                      children=[{"name": "look", "rect": rect(0, 0, 10, 10), "components": [
                          animator([{"name": "idle", "length": 1, "loop": True}])]},
                          idle_prompt("narration/01a/py_mofashi_a_gohome", f"{L}/{s}/ui/rock")])]},
            {"name": "bihua_list", "children": [stroke("mark1", ROCK_MARK, [
                call("score", "createXing"), call(L, "addTap"), call(L, "nextScense")])]},
            {"name": "position", "children": [guide(ROCK_MARK, False)]},
        ]}


def step_drag():
    s = "step08_drag"
    return {"name": s, "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "a09.a09Main"},
        {"type": "touchControl", "TLObj": ref(f"{L}/{s}/box/TL"), "BRObj": ref(f"{L}/{s}/box/BR")},
        {"type": "Timeline", "duration": 2, "playOnAwake": False,
         "signals": [{"time": 1.6, "calls": [call(f"{L}/{s}", "GameObjectNext")]}]},
        {"type": "_Timeline", "TgameObject": ref(f"{L}/goodgame"), "FgameObject": ref(f"{L}/{s}")}],
        "children": [
            image("bg", None, 0, 0, 1920, 1080, image={"color": "#E0F7FA", "raycastTarget": False}, rect=full()),
            text("title", "把 a 拖到魔法师那里", 0, 440, 1400, 120, 72),
            image("mofashi", "art/emoji/magician", 560, -60, 440, 600),
            {"name": "box", "rect": rect(560, -60, 440, 600), "children": [
                {"name": "TL", "rect": rect(-220, 300, 4, 4)}, {"name": "BR", "rect": rect(220, -300, 4, 4)}]},
            {"name": "targetPosi", "rect": rect(560, 300, 10, 10)},
            # Where the finger ends so that the letter, riding above it, reaches the magician.
            {"name": "goal", "rect": rect(560, -360, 10, 10)},
            image("mofashi_juhe", "art/emoji/sparkles", 560, 380, 320, 320, active=False),
            text("py_mofashi_a_comp", "a 回家啦！", 0, 300, 900, 160, 96, color="#00838F", active=False),
            image("letter", None, -560, -60, 300, 300, [
                button([call(f"{L}/{s}/letter", "touchComp"), call(f"{L}/{s}", "TimelineBegin")]),
                {"type": "iTouch", "canvas": ref(f"{L}/{s}")},
                {"type": G + "a09.touchCallback", "targetPosi": ref(f"{L}/{s}/targetPosi")}],
                  image={"color": "#FFB3BA"},
                  children=[{"name": "look", "rect": rect(0, 0, 10, 10), "components": [
                      animator([{"name": "idle", "length": 1, "loop": True}])]},
                            text("key", "a", 0, 10, 300, 300, 220, letters=True),
                            idle_prompt("narration/01a/mofashi_tuo_a", f"{L}/{s}/letter")]),
        ]}


def step_goodgame():
    return {"name": "goodgame", "active": False, "rect": full(), "components": [canvas()], "children": [
        {"name": "say", "rect": rect(0, 0, 10, 10), "components": [
            animator([{"name": "bye", "length": 1, "events": events((0.2, "nextClassCanvas"), (0.3, "nextClassTip"))}]),
            ANIM]},
        text("py_zhaohuan_o", "下一课：o", 0, -460, 900, 120, 64, active=False)]}


# Simple pictures of our own.
def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n'


BUCKETS = {"red": "#E53935", "green": "#43A047", "yellow": "#FDD835", "blue": "#1E88E5", "purple": "#8E24AA"}


# Pictures of our own where the shared art has none (the shared art is art/emoji/NAME).
PICTURES = {
    "arrow": svg(180, 140, '<rect x="4" y="4" width="172" height="132" rx="30" fill="#8FD3F4"/>'
                 '<path d="M50 45 L50 95 L95 95 L95 120 L140 70 L95 20 L95 45 Z" fill="#FFFFFF"/>'),
    "pause": svg(110, 110, '<circle cx="55" cy="55" r="52" fill="#F5A623"/>'
                 '<rect x="33" y="28" width="15" height="54" fill="#FFFFFF"/><rect x="62" y="28" width="15" height="54" fill="#FFFFFF"/>'),
    "play": svg(110, 110, '<circle cx="55" cy="55" r="52" fill="#F5A623"/><path d="M40 28 L85 55 L40 82 Z" fill="#FFFFFF"/>'),
    "micro": svg(140, 140, '<rect x="50" y="15" width="40" height="70" rx="20" fill="#43A047"/>'
                 '<path d="M35 70 Q70 120 105 70" stroke="#43A047" stroke-width="8" fill="none"/>'
                 '<rect x="65" y="100" width="10" height="25" fill="#43A047"/>'),
    "hole": svg(460, 260, '<ellipse cx="230" cy="130" rx="225" ry="120" fill="#5D4037"/>'
                '<ellipse cx="230" cy="145" rx="190" ry="90" fill="#3E2723"/>'),
}
for c, col in BUCKETS.items():
    PICTURES[f"bucket_{c}"] = svg(150, 150, f'<path d="M25 40 L125 40 L110 140 L40 140 Z" fill="{col}" '
                                  'stroke="#424242" stroke-width="5"/><ellipse cx="75" cy="40" rx="50" ry="14" '
                                  f'fill="{col}" stroke="#424242" stroke-width="5"/>')


def scene():
    clips = {k: f"narration/01a/{k}" for k in NARRATION if not k.startswith(("touch_good", "a08_"))}
    main = {"type": G + "main", **clips,
            "touchComp": ["narration/01a/touch_good1", "narration/01a/touch_good2", "narration/01a/touch_good3"],
            "videoPlaySprite": "pictures/play", "videoPauseSprite": "pictures/pause"}
    lesson = {"name": L, "components": [main, {"type": "AudioSource", "playOnAwake": False}], "children": [
        step_video(), step_intro(), step_read(), step_tones(), step_tonemarks(), step_bucket(), step_rock(),
        step_drag(), step_goodgame()]}
    return {"name": "01a", "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "background": "#FFF8E1"}]},
        lesson,
        {"name": "score", "template": "framwork/perfab/defen/score"},
        {"name": "xingxing", "template": "framwork/perfab/defen/xingxing"},
        {"name": "videoControl", "template": "framwork/perfab/defen/videoControl"}]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(data)


def main():
    write(f"{PKG}/01a.scene.json", json.dumps(scene(), ensure_ascii=False, indent=1) + "\n")
    write("assets/narration/01a.json", json.dumps({"lines": NARRATION}, ensure_ascii=False, indent=1) + "\n")
    for k, v in PICTURES.items():
        write(f"{PKG}/pictures/{k}.svg", v)
    # The e2e moves that write each stroke along its guide points (tests/e2e/lesson_a.1.steps).
    for name, strokes in (("step05_tonemarks", TONE_PATHS), ("step06_write", [A_ROUND, A_STEM]),
                          ("step07_rock", [ROCK_MARK])):
        print("\n".join(stroke_script(f"{L}/{name}", strokes)))


if __name__ == "__main__":
    main()
