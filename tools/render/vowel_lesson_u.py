#!/usr/bin/env python3
"""Writes lesson u's package sources (assets/packages/05u) and narration (assets/narration/05u.json).

Run from the repository root: python3 tools/render/vowel_lesson_u.py [MEDIA_DIR] [--script]
With MEDIA_DIR (a build's media folder) the steps wait for the spoken lines' real lengths.
--script prints the writing moves for the lesson's end-to-end script.
"""
import json, sys
sys.dont_write_bytecode = True
sys.path.insert(0, __import__("os").path.dirname(__file__))
from vowel_common import *  # noqa

PKG, SET, KEY = "assets/packages/05u", "05u", "u"
G = "pinyin.pinyinIndex.danyunmu.u."

NARRATION = {
    # clip fields
    "dym_i_nilaiduyidu": "你来读一读：u！嘴巴圆圆的，往前噘。对着话筒大声说。如果不能说话，就点右下角的小手。",
    "dym_u_zhaoyizhao": "找一找，哪些是 u？用手指点一点所有的 u。",
    "dym_u_shengdiao": "u 有四个声调：一声 ū，二声 ú，三声 ǔ，四声 ù。仔细听哦。",
    "u_xieyixie_yanshi": "我们来写 u。先从上往下写，拐个弯再往上，然后写一条短竖。从红点开始，跟着线写。",
    "u_gohome": "乌鸦飞呀飞，要回家啦。乌鸦的乌，就是 u。用手指点一点 u 吧！",
    "pinyin_dianji": "点对啦！",
    "dym_u_1huayihua": "一声写好啦，平平的，真棒！",
    "dym_u_2huayihua": "二声写好啦，像上坡，真棒！",
    "dym_u_3huayihua": "三声写好啦，拐个弯，真棒！",
    "dym_u_4huayihua": "四声也写好啦，你真厉害！",
    "e_huayihua": "从圆点开始，写一声。",
    "v_bihua_1": "弯弯的一笔写好啦！再写一条短竖。",
    "v_bihua_2": "u 写好啦，你真棒！",
    "goodgame": "你真棒！今天学会了 u！下一课我们学 ü。",
    "mofashi_tuo_u": "魔法师醒啦。用手指按住 u，把它送到魔法师那里吧！",
    "mcir__good": "读得真响亮，你真棒！",
    "micro_no": "声音再大一点，我们再读一次：u！",
    # lines of the steps
    "touch_good1": "太棒了，u 回家啦！",
    "touch_good2": "真厉害，你帮 u 回家啦！",
    "touch_good3": "谢谢你帮 u 回家！",
}
CLIPS = [k for k in NARRATION if not k.startswith(("u01_", "touch_good"))]
N = {}


def nar(k):
    return f"narration/{SET}/{k}"


def anim():
    return {"type": G + "anim"}


def letter_button(name, x, y, size=240, color="#B3E5FC"):
    return {"name": name, "rect": rect(x, y, size, size), "components": [
        {"type": "Image", "color": color}, {"type": G + "zmClick"},
        button([call(f"{{path}}/{name}", "onBtnClick")])],
        "children": [{"name": "look", "rect": rect(0, 0, size, size), "components": [
            animator([state("hop", 1, curves=pulse("", 1, 0.08), loop=True)])],
            "children": [text("t", KEY, 0, 10, size, size, round(size * 0.75), letters=True)]}]}


def with_path(obj, path):
    return json.loads(json.dumps(obj).replace("{path}", path))


def step_video():
    return video_step(G, "u01_video", KEY, rendered_video("05u"), [], None, None)


def step_intro():
    s = f"{L}/u_intro"
    return {"name": "u_intro", "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "u03Main"}, animator([state("fly", 4, events=[(0.2, "u_gohome")], curves=[
            {"path": "crow", "property": "position.x", "keys": [[0, -900], [3, -420]]},
            {"path": "crow", "property": "position.y", "keys": [[0, 300], [1.5, 120], [3, 60]]}])]), anim()],
        "children": [bg("#E8EAF6"),
                     text("title", "乌鸦的乌：u", 0, 440, 1200, 120, 72),
                     image("crow", "art/emoji/crow", -420, 60, 420, 420, raycast=False),
                     text("word", "乌鸦  wū yā", -420, -260, 800, 140, 80),
                     {"name": "dym_u_BG", "rect": full(), "children": [
                         {"name": "uList", "rect": full(), "children": [
                             with_path(letter_button("u1", 420, 40, 360), f"{s}/dym_u_BG/uList")]}]}]}


def step_read():
    s = f"{L}/u_read"
    ask = N["dym_i_nilaiduyidu"]
    return {"name": "u_read", "active": False, "rect": full(), "components": [
        canvas(), animator([state("ask", ask + 1, events=[(0.3, "dym_i_nilaiduyidu"), (ask + 0.4, "openMicro")])]),
        anim()], "children": [
        bg("#E8F5E9"),
        image("duoduo", "art/emoji/mascot", -600, -80, 480, 480, raycast=False),
        text("say", "大声读：u", 200, 340, 1000, 160, 90),
        # Above the recording panel, which shows below the middle while it listens.
        text("u", KEY, 200, 50, 500, 380, 300, letters=True),
        image("micro", "art/emoji/speaker", 600, 60, 140, 140, raycast=False),
        image("nextBtn", "art/emoji/pointer", 820, -420, 180, 150,
              [{"type": G + "nextBtn"}, button([call(f"{s}/nextBtn", "nextBtnClick")])])]}


TONE_UNIT, TONE_BASE = 1.6, -1.6


def tone_origin(k):
    return (-6.4 + k * 4.0, TONE_BASE)


def tone_strokes():
    gl = guide_file(KEY)
    out = []
    for k in range(4):
        gm = guide_file(f"tone{k + 1}")
        ox, oy = tone_origin(k)
        cx = ox + gl["width"] * TONE_UNIT / 2
        out.append(placed(gm, 0, (cx - gm["width"] * TONE_UNIT / 2, oy), TONE_UNIT))
    return out


def step_tonemarks():
    s = f"{L}/u05_tonemarks"
    gl = guide_file(KEY)
    ui = [text("title", "给 u 戴上声调帽子", 0, 440, 1200, 120, 72)]
    under = [letter_lines(f"u{k + 1}", gl, tone_origin(k), TONE_UNIT) for k in range(4)]
    return {"name": "u05_tonemarks", "active": False, "components": [
        {"type": G + "u05.scense05Main"}, {"type": G + "u05.bihuaCallBack"}, {"type": "drawController"}],
        "children": writing_children(tone_strokes(), ["shendiao1", "shendiao2", "shendiao3", "shendiao4"], s, ui,
                                     "#FFF8E1", under)}


LETTER_UNIT, LETTER_ORIGIN = 3.0, (-1.75, -2.0)


def letter_strokes():
    g = guide_file(KEY)
    return [placed(g, k, LETTER_ORIGIN, LETTER_UNIT) for k in range(len(g["strokes"]))]


def step_write():
    s = f"{L}/u08_write"
    ui = [text("title", "写一写 u", 0, 440, 1200, 120, 72)]
    return {"name": "u08_write", "active": False, "components": [
        {"type": G + "u08.scense08Main"}, {"type": G + "u08.bihuaCallBack"}, {"type": "drawController"},
        animator([state("ask", 1, events=[(0.1, "u_xieyixie_yanshi")])]), anim()],
        "children": writing_children(letter_strokes(), ["shendiao1", "shendiao2"], s, ui, "#F3E5F5")}


def step_find():
    s = f"{L}/u03_find"
    spots = [(-640, 180), (-220, -220), (240, 200), (660, -180)]
    others = [("o", -300, 230), ("a", 300, -230), ("e", 700, 250), ("i", -700, -250)]
    return {"name": "u03_find", "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "u03Main"}, animator([state("ask", 1, events=[(0.2, "dym_u_zhaoyizhao")])]), anim()],
        "children": [bg("#FFFDE7"), text("title", "点一点所有的 u", 0, 440, 1200, 120, 72),
                     {"name": "dym_u_BG", "rect": full(), "children": [
                         # Look-alikes: a tap on one is a wrong answer (a shake, a gentle sound).
                         *[dict(text(f"x{k}", c, x, y, 200, 200, 150, "#9E9E9E", letters=True),
                                components=[{"type": "Text", "text": c, "fontSize": 150, "color": "#9E9E9E",
                                             "font": "letters", "raycastTarget": True}, {"type": "wrongAnswer"},
                                            button([call(f"{s}/dym_u_BG/x{k}", "shake")])])
                           for k, (c, x, y) in enumerate(others)],
                         {"name": "uList", "rect": full(), "children": [
                             with_path(letter_button(f"u{k}", x, y), f"{s}/dym_u_BG/uList")
                             for k, (x, y) in enumerate(spots, start=1)]}]},
                     idle_prompt(nar("dym_u_zhaoyizhao"), f"{s}/dym_u_BG/uList/u1")]}


def step_say():
    return {"name": "u02_say", "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "microCallback"}, animator([state("ask", 1, events=[(0.1, "dym_i_nilaiduyidu")])]),
        anim()], "children": [
        bg("#E0F2F1"),
        image("duoduo", "art/emoji/mascot", -500, -80, 420, 420, raycast=False),
        text("t", "大声读：u", 200, 250, 900, 160, 90),
        text("letter", "u", 200, 50, 400, 260, 220, "#D81B60", letters=True),
        image("track", None, 200, -150, 600, 60, raycast=False, color="#CFD8DC"),  # the meter's empty bar
        {"name": "map", "rect": rect(200, -150, 600, 60), "components": [
            {"type": "Image", "color": "#26A69A", "raycastTarget": False},
            animator([state("level", 1, curves=[{"path": "", "property": "scale.x",
                                                 "keys": [[0, 0.05], [1, 1]], "mode": "linear"}])])]},
        listening(200, -330)]}


def step_drag():
    s = f"{L}/u09_drag"
    return drag_step(G, "u09_drag", KEY, G + "u09.touchCallback", KEY, None, extra_kids=[
        image("u_mofashi_gohome1", "art/emoji/sleeping", 560, -60, 440, 440, raycast=False),
        image("u_mofashi_gohome2", "art/emoji/magician", 560, -60, 440, 600, raycast=False, active=False)])


def step_drag_with_wake():
    st = step_drag()
    # The sleeping magician wakes: an event on the sleeper swaps it for the one standing.
    for c in st["children"]:
        if c["name"] == "u_mofashi_gohome1":
            c["components"] += [animator([state("wake", 1, events=[(0.5, "gohomeExchange")])]), anim()]
    return st


def step_goodgame():
    return {"name": "goodgame", "active": False, "rect": full(), "components": [canvas(), {"type": G + "goodgame"}],
            "children": [text("next", "下一课：ü", 0, -460, 900, 120, 64, letters=True)]}


def scene():
    main = {"type": G + "main", **{k: nar(k) for k in CLIPS},
            "touchComp": [nar("touch_good1"), nar("touch_good2"), nar("touch_good3")]}
    steps = [step_video(), step_intro(), step_read(),
             tones_step(G, "u_tones", KEY, ["ū", "ú", "ǔ", "ù"], "dym_u_shengdiao", N["dym_u_shengdiao"], KEY,
                        ask_text=NARRATION["dym_u_shengdiao"]),
             step_tonemarks(), step_write(), step_find(), step_say(), step_drag_with_wake(), step_goodgame()]
    return {"name": SET, "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
        {"name": L, "components": [main, {"type": "AudioSource", "playOnAwake": False}], "children": steps},
        *framework_objects()]}


def main():
    media = next((a for a in sys.argv[1:] if not a.startswith("--")), None)
    N.update({k: seconds(media, SET, k, v) for k, v in NARRATION.items()})
    if "--script" in sys.argv:
        print("\n".join(stroke_script(f"{L}/u05_tonemarks", tone_strokes())))
        print("\n".join(stroke_script(f"{L}/u08_write", letter_strokes())))
        return
    sc = scene()
    write(f"{PKG}/{SET}.scene.json", json.dumps(sc, ensure_ascii=False, indent=1) + "\n")
    for k, v in PAPERS.items():
        write(f"{PKG}/pictures/{k}.svg", v)
    write(f"assets/narration/{SET}.json", json.dumps({"lines": NARRATION}, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
